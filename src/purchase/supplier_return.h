#pragma once
// Return to supplier ("退库单"): parts sent from one warehouse back to a
// supplier. It is kept in the stock-in tables as a negative stock-in: a
// header in rkmxsum and a line per part in rkmx with negative quantities
// and amounts, numbered from the stock-in's kind "RK". While it is edited
// its quantities and amounts are positive; complete() writes it in one
// posting: every line lowers its stock row through the stock service (in
// the cost-layer mode the row of the line's price), and with the setting
// softsetup.jhyfbj = 1 the supplier's payable balance falls by the amount
// without tax and a negative payable entry is recorded.
//
// Amounts: a line's amount is qty x price rounded to cents with halves to
// even; the return's amount is the sum of its lines, its tax the rate times
// that sum rounded to cents (halves away from zero), its total the two
// added. The header stores the three negated.

#include "app/document.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "purchase/stock_in.h"

#include <optional>

namespace supplierreturn {

// The header is that of a stock-in: number, date, supplier, invoice type
// and rate, purchaser, remark, warehouse.
using Header = stockin::Header;
using Totals = stockin::Totals;

struct Line : purchase::LinePart {
    Decimal rkqty;  // returned, positive while edited
    Decimal rkdj;   // return price without tax
    // In the cost-layer mode: the cost of the stock row the line was chosen
    // from, so two layers of one part may be two lines.
    std::optional<double> layer;
    // qty x price in cents, halves to even.
    Decimal amount() const;
};

Totals totals(const Header& header, const QList<Line>& lines);
// The same part (code and origin, trimmed) and, in the cost-layer mode, the
// same layer is one line of a return.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "退库配件记录数：2条，合计金额：100元，税额：17元，总金额：117元。"
QString totalsText(const Totals& totals);

// --- what the screen lists ---

// The stock grid: the stock rows of the warehouse holding something, with
// their parts, by series (cbcx), model (cbcxing) and a text (edttj: code,
// name, mnemonic or origin); in the cost-layer mode one row per layer.
// Bound parameter :kfid is the warehouse.
ListQuery stockSearchQuery(int kfcode);

// What the line editor opens with for a row of the stock grid.
struct LineStart {
    Line line;             // the part; quantity 0, price the row's cost
    double stockQty = 0;   // edtkc
    double costprice = 0;  // edtcbj
    QString wdprice;       // reference price as text
};
LineStart lineStart(const QVariantMap& stockRow, bool costLayers);

// The line editor's check: quantity and price above 0, the quantity no more
// than the stock shown ("退库数量、退库单价不能为零，且退库数量不能大于库存数。").
Outcome checkLine(const Line& line, double stockQty);
inline const QString alreadyInReturn = QStringLiteral("此配件已存在退库单中。");

// --- completion ---

// What completion refuses before anything is asked or written: no line
// ("请输入配件信息。"), a header without supplier, invoice type, date or
// warehouse ("供应商、发票类型、退库日期、仓库不能为空。"), a line without key,
// a quantity not above 0, a negative price, the same line twice.
Outcome checkDocument(const Header& header, const QList<Line>& lines);
// No supplier: neither a code nor a typed name (a list's command entry is no name).
bool supplierMissing(const Header& header);

// Writes the return under the write lock: the supplier (by its code, or by
// a name that exactly one supplier has) and the warehouse must exist, the
// number is drawn, each line lowers its stock row - a row holding less than
// the line ("配件编号：…\r配件产地：…\r的配件，库存数小于退库数，请修正后退库。")
// refuses the whole return with nothing stored and the number not used -
// then the header and lines go in and, with jhyfbj = 1, the payables.
// Gives the number written.
Posted<QString> complete(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorName);

// The end of the shortage message.
inline const QString shortageText = QStringLiteral("库存数小于退库数，请修正后退库。");

// The print of a stored return: the stock-in templates titled "退 库 单".
printing::PrintRequest printRequest(const Db& db, const QString& number);

}  // namespace supplierreturn
