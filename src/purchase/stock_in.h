#pragma once
// Stock-in ("配件入库"): parts received from a supplier into one warehouse.
// The document is edited in a StockInDocument (header, lines, totals) and
// written by complete() in one posting: the number of kind "RK" is drawn
// inside it, every line raises its stock row through the stock service, the
// header goes to rkmxsum and the lines to rkmx. A direct stock-in never
// touches payables (yfbj 0, the supplier's balance unchanged).
//
// Amounts: a line's amount is qty x price rounded to cents (halves away from
// zero); the document's amount is the sum of its lines, its tax the rate
// times that sum rounded to cents, its total the two added. The totals are
// always those of the lines the document holds at completion.

#include "app/document.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "masterdata/parts.h"
#include "purchase/purchase_fields.h"
#include "reports/print_data.h"
#include "stock/stock_service.h"

#include <QDate>
#include <optional>

namespace stockin {

// A part the catalogue did not hold when the line was made (an imported
// line): created, with the line's texts and cost, when the stock-in
// completes, so a discarded document leaves no part behind.
struct NewPart {
    Decimal wdprice;  // reference price
    QString pinpai;   // brand
    QString hplace;   // storage place
};

struct Line : purchase::LinePart {
    Decimal rkqty;  // received
    Decimal rkdj;   // unit price without tax
    stock::Prices prices;
    std::optional<NewPart> newPart;
    // qty x price in cents, halves away from zero.
    Decimal amount() const;
};

// The catalogue draft of a line's new part: the line's code, name, origin,
// unit, series and model, the reference price, brand and place it came
// with, in use, the line's price as its cost. The catalogue's checks and
// insert take it, so an imported part meets the same limits as one typed
// into the parts editor.
parts::PartDraft newPartDraft(const Line& line);

// The supplier's fields come first; the screen fills them from its party field.
struct Header : purchase::SupplierFields {
    QString number;  // shown while editing; drawn again at completion
    QDate date;
    QString remark;
    QString fplb;                    // invoice type; empty while none is chosen
    std::optional<Decimal> taxRate;  // its rate
    QString purchaser;
    std::optional<int> kfcode;  // the warehouse; none while none is chosen
    QString kfname;
};

struct Totals {
    int lines = 0;
    Decimal amount;  // hjjine
    Decimal tax;     // she
    Decimal total;   // hjjine_hs
};

// The totals of lines by their own amount(): the sum, the rate times the
// sum in cents (halves away from zero), the two added.
template <class L>
Totals totalsOf(const Header& header, const QList<L>& lines) {
    Totals t;
    t.lines = int(lines.size());
    for (const L& l : lines)
        t.amount += l.amount();
    t.tax = Decimal::productRound2(header.taxRate.value_or(Decimal()), t.amount);
    t.total = t.amount + t.tax;
    return t;
}
inline Totals totals(const Header& header, const QList<Line>& lines) { return totalsOf(header, lines); }
// The same part (code and origin, trimmed) is one line of a document.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "入库配件记录数：3条，合计金额：99.99元，税额：17元，总金额：116.99元。"; a
// return says "退库".
QString totalsText(const Totals& totals, const QString& kind = QStringLiteral("入库"));
inline const QString emptyTotalsText =
    QStringLiteral("入库配件记录数：0 条，合计金额：0 元，税额：0 元，总金额：0 元。");

// --- what the screen lists and looks up ---

// Warehouses, invoice types and purchasers come from masterdata/lookups.h.
// The supplier list's names (at most 100).
QStringList supplierNames(const Db& db);
// The command entries before the names: they open the supplier editor or
// the picker and are never a supplier's name.
inline const QString newSupplierEntry = QStringLiteral("...< 新增供应商 >...");
inline const QString findSupplierEntry = QStringLiteral("...< 查询供应商 >...");
bool isSupplierCommand(const QString& text);

using Supplier = purchase::SupplierFields;
Supplier supplierFromRow(const QVariantMap& row);
// The one supplier of exactly this name; a name no supplier has, or several
// have, is refused with a message saying what to do.
Posted<Supplier> supplierByName(const Db& db, const QString& name);
// The supplier picker's rows: every supplier whose code, name or mnemonic
// holds the search text (filter field edtgys), by code.
ListQuery supplierPickerQuery();

// The parts grid: every part in use matching the search text (code, name,
// mnemonic, origin) with its stock in the warehouse (empty when it has no
// stock row there); in the cost-layer mode once per cost layer. Bound
// parameter :kfid is the warehouse; the filter field is edttj.
ListQuery partSearchQuery(int kfcode);

// What the line editor opens with for a part of the grid.
struct LineStart {
    Line line;            // texts of the part; prices filled; qty 0
    double stockQty = 0;  // edtkc
    QString tongyong;
    QString wdprice;  // reference price as text
};
// From the part's stock row in the warehouse when it has one (the grid row's
// columns), otherwise from its catalogue row (found by code and origin alone,
// so a part without a reference price is found as well).
LineStart lineStart(const Db& db, const QVariantMap& gridRow);

// The line editor's check of its input: quantity above 0, price above 0
// ("入库数量、入库单价不能为0。"), prices 0 or above.
Outcome checkLine(const Line& line);
inline const QString alreadyInDocument = QStringLiteral("此配件已存在于入库单中。");

// Prices from the warehouse's bands for each line: a band [ks_je, js_je]
// holding the unit price sets each price whose factor is not 0 to the
// factor times the price, in cents halves to even; overlapping bands: the
// later row wins.
void applyBands(const Db& db, const QString& kfname, QList<Line>& lines);
// factor x price, exactly, rounded to cents halves to even.
Decimal bandPrice(Decimal price, double factor);

// Whether the part is on a stock-in that waits to be executed.
bool inPendingStockIn(const Db& db, const QString& pjcode, const QString& parea);

// --- completion ---

// What completion refuses before anything is asked or written: no line
// ("请输入配件信息。"), a header without supplier, invoice type, number, date or
// warehouse, a line without key, a quantity not above 0, a price below 0,
// the same part twice.
Outcome checkDocument(const Header& header, const QList<Line>& lines);
// The line checks every document received into or returned from stock
// makes, with the document's word for its quantity and price ("入库", a
// return's "退库"): a quantity above 0 and a price not below 0; with the
// part's code and origin, both given first.
Outcome checkQuantityAndPrice(Decimal qty, Decimal price, const QString& kind = QStringLiteral("入库"));
Outcome checkLineEntry(const QString& pjcode, const QString& parea, Decimal qty, Decimal price,
                       const QString& kind = QStringLiteral("入库"));

// Writes the document: checks the header ("供应商、发票类型、入库单号、入库日期、需入库
// 仓库不能为空。") and every line, then under the write lock the supplier and
// warehouse must still exist, the number is drawn, the stock rows raised,
// header and lines stored. Gives the number written.
Posted<QString> complete(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorName);

// How a stored document is filed: posted (rkjd 0), or waiting to be executed
// (rkjd 1: made from a purchase order, cg_no, with its payable mark yfbj).
struct Filing {
    int rkjd = 0;
    QString cgNo;
    int yfbj = 0;
};
// Storing a stock-in or a return to supplier inside its posting: the header
// with the totals given (a return's are negative), and a line with its exact
// amount qty x price and the unrounded tax on it.
void insertHeader(const Db& db, const Header& header, const Totals& totals, const QString& number,
                  const QString& operatorName, const Filing& filing = {});
void insertLine(const Db& db, const Line& line, const QString& number, Decimal rate);
// Writes the header (totals from the lines) and the lines under the number,
// inside the caller's posting; the stock is moved by the caller.
void storeDocument(const Db& db, const Header& header, const QList<Line>& lines, const QString& number,
                   const QString& operatorName, const Filing& filing = {});

inline const QString supplierGone = QStringLiteral("供应商已不存在，可能已被其他操作员删除，请重新选择。");
// What a stock-in or a return to supplier owes the supplier, as a payable
// entry under the document's number; a return's amount is negative.
struct PayableEntry {
    QString number;
    QString gcode;
    QString gname;
    QVariant date;   // the document's date as it is stored
    Decimal amount;  // without tax
};
// Inside the caller's posting: the supplier's running payable moved by the
// amount, and the entry recorded (settled, jqbj 1). Refused with
// supplierGone, writing nothing, when no supplier has the code.
Outcome enterPayable(const Db& db, const PayableEntry& entry);

// --- a stored document ---

struct Stored {
    SqlTable header;  // rkmxsum row
    SqlTable lines;   // rkmx rows
    QString kfname;
    bool isReturn = false;  // a return to supplier (negative quantities)
};
Stored load(const Db& db, const QString& number);
// The posted stock-in and return documents (rkjd 0) to open in the viewer,
// newest first; the filter field edttj matches the number or the supplier.
ListQuery storedDocumentsQuery();
QString storedTotalsText(const Stored& stored);
// The print of a stored document: the stock-in template of its invoice kind
// ("入库单（增值票）" above a rate of 0), the title given, the warehouse name and
// the amount in words.
printing::PrintRequest printRequest(const Stored& stored, const QString& title = QStringLiteral("入 库 单"));

}  // namespace stockin
