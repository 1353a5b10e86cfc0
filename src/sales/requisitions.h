#pragma once
// Workshop requisition ("领料单") and requisition return ("退料单"): parts
// issued from stock to a repair order and parts the workshop brings back
// unused. Both are stored in pjllmxsum (header) and pjllmx (lines) under a
// number of kind "LL"; a return has negative quantities and amounts. The
// repair settlement reads them through the order number (wx_no).
//
// A requisition is edited in a Document and written by completeRequisition()
// in one posting: the order must still be 在修 (read again under the lock),
// the number is drawn inside it, every line lowers its stock row through the
// stock service (refused, with nothing stored, when the row holds less than
// the line now), then lines and header are stored. The cost of each line is
// the cost of the stock row it was taken from at that moment.
//
// A return is written by completeReturn(): the order must still be 在修;
// each part may come back at most as often as it was issued to the order
// net of earlier returns, over all warehouses and all lines of the return,
// checked under the lock; each line raises its stock row through
// stock::giveBack, which makes the row again with the cost the part left
// with when the row was deleted meanwhile.
//
// Amounts: a line's amount is qty x price in cents, halves to even, for both
// kinds; the header's amount is the sum of the stored lines, so a return's
// header and its lines never disagree by a cent.

#include "app/document.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"
#include "sales/outgoing.h"

#include <QDate>
#include <optional>

namespace requisition {

struct Line {
    int kfcode = 0;  // the warehouse issued from (returned to)
    QString pjcode, pjname, parea, units, chexi, chexing, hplace, rk_no;
    Decimal qty;           // llqty, above 0 while editing (a return stores it negated)
    Decimal price;         // llprice: requisition price, or claim price
    double costprice = 0;  // the stock row's cost when the line was entered
    // In the cost-layer mode a requisition line is the stock row of this
    // cost; the same part may then be a line once per cost. Return lines
    // carry none: a part comes back once per warehouse.
    std::optional<double> costLayer;
    // lljine: qty x price in cents, halves to even.
    Decimal amount() const;
};

// What the screens take from the repair order chosen in the ledger.
struct Order {
    QString wx_no, khcode, khmc, lxr1, cpcode;
};
Order orderFromRow(const QVariantMap& row);

struct Header {
    QString number;  // shown while editing; drawn again at completion
    QDate date;
    Order order;
    QString jbr;  // the person who fetched (领料人) or brought back (退料人) the parts
    QString remark;
};

struct Totals {
    int lines = 0;
    Decimal amount;  // sum of the lines' amounts, positive
};

Totals totals(const Header& header, const QList<Line>& lines);
// Warehouse, part (code and origin, trimmed) and cost layer.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "领料配件记录数：3 条，金额合计：9.99 元。"
QString requisitionTotalsText(const Totals& totals);
QString returnTotalsText(const Totals& totals);

// --- the requisition's lines ---

// The parts grid: the stock rows of the warehouse with their parts,
// matching series (cbcx), model (cbcxing) and a text (edttj: code, name or
// mnemonic); rows holding nothing only with chc0 ticked.
ListQuery partSearchQuery(int kfcode);
// A line for a row of the parts grid (quantity 0, the requisition price or,
// for a claim requisition, the claim price).
Line lineFromStockRow(const QVariantMap& row, int kfcode, bool claim, bool costLayers);
// The customer's last requisition price of a part (0 when none).
Decimal lastPrice(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea);
// The editor's check: quantity above 0 and not above the stock, price not
// below the floor of the operator's deviation (sales::priceFloor).
Outcome checkRequisitionLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor);
inline const QString alreadyInRequisition = QStringLiteral("此配件已存在销售单中。");

Outcome checkRequisition(const Header& header, const QList<Line>& lines);
Posted<QString> completeRequisition(Database& db, const Header& header, const QList<Line>& lines,
                                    const QString& operatorName);

// --- returns ---

// The order's requisition lines (earlier returns included, negative), in a
// date range (derq1/derq2) and matching a text (edttj: code or name). Found
// by the order's number alone, so a customer renamed since still finds them.
ListQuery returnSearchQuery(const QString& wxNo);
// What was issued of a part to the order net of its returns, all warehouses.
Decimal netIssued(const Db& db, const QString& wxNo, const QString& pjcode, const QString& parea);
// The return line of a requisition row (quantity 0, its price).
Line lineFromRequisitionRow(const QVariantMap& row);
// The quantity of a part the document already brings back (every warehouse).
Decimal returnedInDocument(const QList<Line>& lines, const QString& pjcode, const QString& parea);
// The return editor's check: above 0, and with the document's other lines
// of the part not above what was issued net.
Outcome checkReturnLine(Decimal qty, Decimal alreadyInDocument, Decimal issued);
inline const QString overReturn = QStringLiteral("数量不能为零，且退料数量不能大于总领料数量");
inline const QString alreadyInReturn = QStringLiteral("此配件已存在于退料单中。");

Outcome checkReturn(const Header& header, const QList<Line>& lines);
Posted<QString> completeReturn(Database& db, const Header& header, const QList<Line>& lines,
                               const QString& operatorName);

// --- a stored document ---

// The pjllmxsum row and the pjllmx rows.
using Stored = outgoing::Stored;
Stored load(const Db& db, const QString& number);
QString storedTitle(const Stored& stored);  // "领 料 单" / "退 料 单"
// "领料配件记录数：2条，合计金额：30元。"
QString storedTotalsText(const Stored& stored);
// The print on the 领料单 template: the title and the amount in words of the
// header's amount, positive for a return.
printing::PrintRequest printRequest(const Stored& stored);

}  // namespace requisition
