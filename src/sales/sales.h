#pragma once
// Parts sale ("配件销售") and sales return ("配件退货"): parts sold to a
// customer over the counter and parts a customer brings back. Both are
// stored in pjxsmxsum (header) and pjxsmx (lines) under a number of kind
// "XS"; a return has negative quantities and amounts. Neither posts to
// receivables.
//
// A sale is edited in a SaleDocument and written by completeSale() in one
// posting: the number is drawn inside it, every line lowers its stock row
// through the stock service (refused, with nothing stored and the number not
// used up, when another workstation took the stock since the line was
// typed), then header and lines are stored. A return is written by
// completeReturn(): every part may be returned at most as often as the
// customer bought it net of earlier returns, over all warehouses, checked
// under the lock; every line raises its stock row through stock::giveBack,
// which makes the row again when it was deleted meanwhile.
//
// Amounts: a line's amount is qty x price in cents, halves to even; its tax
// the rate times its amount in cents, halves away from zero; the
// document's amount is the sum of its lines, its tax the rate times that sum
// in cents (halves away), its total the two added. The sale's cost is the
// sum of qty x cost of each line in cents (halves to even); the return's
// cost is that sum unrounded.

#include "app/document.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"
#include "sales/outgoing.h"

#include <QDate>
#include <optional>

namespace sales {

struct Line {
    int kfcode = 0;  // the warehouse sold from (-1: sold without passing through stock)
    QString pjcode, pjname, parea, units, chexi, chexing, hplace, rk_no;
    Decimal qty;           // xsqty, above 0 while editing (a return stores it negated)
    Decimal price;         // xsprice, without tax
    double costprice = 0;  // the stock row's cost when the line was entered
    // In the cost-layer mode the line is the stock row of this cost; the
    // same part may then be a line once per cost.
    std::optional<double> costLayer;
    // xsjine: qty x price in cents, halves to even.
    Decimal amount() const;
};

struct Header {
    QString number;  // shown while editing; drawn again at completion
    QDate date;
    QString khcode;  // the chosen customer; empty while none is chosen
    QString khmc, lxr1, phone, qqcode;
    QString fplx;                    // invoice type; empty while none is chosen
    std::optional<Decimal> taxRate;  // its rate
    QString jbr;                     // salesman
    QString remark;
    std::optional<int> kfcode;  // the sale's warehouse (the return has none)
    QString kfname;
};

struct Totals {
    int lines = 0;
    Decimal amount;   // xsdjine
    Decimal tax;      // she
    Decimal total;    // xsdjine_hs
    double cost = 0;  // xscbe
};

// The sale's totals (cost of each line in cents, halves to even).
Totals saleTotals(const Header& header, const QList<Line>& lines);
// The return's totals (cost unrounded), all positive.
Totals returnTotals(const Header& header, const QList<Line>& lines);
// A line's tax at a rate: rate x amount in cents, halves away from zero.
Decimal lineTax(const Line& line, Decimal rate);
// Warehouse, part (code and origin, trimmed) and, in the cost-layer mode, cost.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newSaleDocument(QObject* parent = nullptr) { return new Document(saleTotals, sameLine, parent); }
inline Document* newReturnDocument(QObject* parent = nullptr) { return new Document(returnTotals, sameLine, parent); }

// "销售配件记录数：3条，合计金额：9.99元，税额：1.3元，总金额：11.29元。"
QString saleTotalsText(const Totals& totals);
QString returnTotalsText(const Totals& totals);

// --- customers ---

struct Customer {
    QString khcode, khmc, lxr1, phone, qqcode;
};
// From a khinfo row: the phone is lxphone1 when it holds one, else handset1.
Customer customerFromRow(const QVariantMap& row);
// The one customer of exactly this name; a name nobody has, or several
// have, is refused with a message saying what to do.
Posted<Customer> customerByName(const Db& db, const QString& name);
// The first 100 customer names of the customer list.
QStringList customerNames(const Db& db);
// The entries of the customer list that run a command, never names.
inline const QString newCustomerEntry = QStringLiteral("  <新增客户......>");
inline const QString findCustomerEntry = QStringLiteral("  <查询客户......>");
bool isCommandEntry(const QString& text);
// The customer picker's rows: code, name or mnemonic holding the text (edtkh).
ListQuery customerPickerQuery();

// The salesmen, warehouses and invoice types of the header come from
// masterdata/lookups.h.

// --- the sale's lines ---

// The parts grid of the sale: the stock rows of the warehouse with their
// parts, matching series (cbcx), model (cbcxing) and a text (edtqttj: code,
// name or mnemonic); rows holding nothing only with chc0 ticked.
ListQuery partSearchQuery(int kfcode);

// The customer's last sale price of a part (0 when never sold to him).
Decimal lastPrice(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea);
// The operator's price deviation (czytab.pjfd, percent), 0 when none.
int operatorDeviation(const Db& db, const QString& operatorNumber);
// The lowest price a part of this cost may be sold at: the cost raised by
// the deviation, in cents halves to even; none when the deviation is 0.
std::optional<Decimal> priceFloor(double costprice, int deviationPercent);
// The sale editor's check: quantity above 0 and not above the stock, price
// not below the floor (a cent of tolerance).
Outcome checkSaleLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor);
inline const QString alreadySold = QStringLiteral("此配件已存在销售单中。");

// A line for a row of the parts grid (quantity 0, the retail or wholesale price).
Line lineFromStockRow(const QVariantMap& row, int kfcode, bool wholesale, bool costLayers);

// The lines of a stored quotation as sale lines, amounts rounded as the
// sale rounds; with its customer.
struct QuotationImport {
    bool found = false;
    QString czy;  // the quotation's author
    Customer customer;
    QList<Line> lines;
};
QuotationImport loadQuotation(const Db& db, const QString& number);

// --- completion ---

Outcome checkSale(const Header& header, const QList<Line>& lines);
Posted<QString> completeSale(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorName);

// --- returns ---

// The customer's sale lines to return from (the return's search grid): only
// the chosen customer's documents, date range (derq1/derq2), warehouse
// (cbck by name) and text (edttj: code or name).
ListQuery returnSearchQuery(const QString& khcode);
// What the customer bought of a part, net of his returns, over all warehouses.
Decimal netBought(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea);
// The return line of a sale line (quantity 0).
Line lineFromSaleRow(const QVariantMap& row);
// The return editor's check of a quantity: above 0, and the document's
// quantity of the part (other lines of any warehouse included) not above
// what the customer bought net.
Outcome checkReturnLine(Decimal qty, Decimal alreadyInDocument, Decimal bought);
QString overReturnMessage(Decimal bought);
// The quantity of a part the document already returns (every warehouse).
Decimal returnedInDocument(const QList<Line>& lines, const QString& pjcode, const QString& parea);
inline const QString alreadyReturned = QStringLiteral("此配件已存在于退货单中。");

Outcome checkReturn(const Header& header, const QList<Line>& lines);
Posted<QString> completeReturn(Database& db, const Header& header, const QList<Line>& lines,
                               const QString& operatorName);

// --- part information ---

SqlTable partRecord(const Db& db, const QString& pjcode, const QString& parea);
// Every receipt of the part: number, supplier, date, quantity, price and
// price with tax (hsdj).
SqlTable partReceipts(const Db& db, const QString& pjcode, const QString& parea);
// Every sale and requisition of the part whose customer holds the text (ck_no,
// khmc, ck_date, ckqty, ckdj), by date.
SqlTable partIssues(const Db& db, const QString& pjcode, const QString& parea, const QString& customer = {});

// --- a stored document ---

// The pjxsmxsum row and the pjxsmx rows.
using Stored = outgoing::Stored;
Stored load(const Db& db, const QString& number);
QString storedTotalsText(const Stored& stored);
// The print of a stored sale or return: the sale template of its invoice
// kind, the title, the amount in words of the total with tax (positive for
// a return).
printing::PrintRequest printRequest(const Stored& stored);

}  // namespace sales
