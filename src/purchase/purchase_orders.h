#pragma once
// Purchase orders ("采购单"): which parts are to be bought from a supplier, in
// what quantity and at what price. An order moves no stock and posts no
// payables; it is stored as a header in stockordermx and lines in stockorder,
// numbered from the kind "CG". Its author can reopen and change it, or
// delete it (header and lines in one transaction).
//
// An order turns into a pending stock-in (rkmxsum.rkjd = 1, cg_no set): the
// stock-in document with the order's lines, written but not yet received.
// Executing it raises the stock through the stock service at the moving
// average cost, posts the payable when its yfbj is 1 (softsetup.jhyfbj when
// it was made) and marks it posted; it can be executed once only, however
// many workstations try.
//
// Amounts: a line's amount is qty x price rounded to cents, halves to even;
// the order's total is the plain sum of the rounded line amounts.

#include "app/document.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "purchase/purchase_fields.h"
#include "reports/print_data.h"

#include <QDate>
#include <optional>

namespace purchaseorder {

struct Line : purchase::LinePart {
    QString pinpai;
    Decimal mbzsl;  // quantity per package
    Decimal cgqty;  // ordered
    Decimal cgdj;   // unit price
    // qty x price in cents, halves to even.
    Decimal amount() const;
};

// The supplier's fields come first; the screen fills them from its party field.
struct Header : purchase::SupplierFields {
    QString number;        // shown while editing; a new order draws its own at saving
    QString date;          // cg_date of a stored order; empty for a new one
    QString storedNumber;  // the order being changed; empty for a new one
    QString remark;
    QString purchaser;
};

struct Totals {
    int lines = 0;
    Decimal amount;  // cgdhj
};

Totals totals(const Header& header, const QList<Line>& lines);
// The same part (code and origin, trimmed) is one line of an order.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "采购配件记录数：3条，合计金额：99.99元。"
QString totalsText(int lines, Decimal amount);
inline QString totalsText(const Totals& t) { return totalsText(t.lines, t.amount); }

inline const QString alreadyInOrder = QStringLiteral("采购单中已存在此配件。");
inline const QString notAuthor = QStringLiteral("非本操作员。");

// The line editor's check: quantity and price above 0
// ("采购数量，采购单价不能为零。"), each within its limit.
Outcome checkLine(const Line& line);
// What saving refuses before anything is asked or written: no line, no
// supplier or purchaser ("供应商名称、采购员不能为空。"), a bad line, the same
// part twice.
Outcome checkOrder(const Header& header, const QList<Line>& lines);

// Saves a new order (number "CG" drawn, dated now) or changes the stored
// one (same number and date; header and lines rewritten; only its author).
// Gives the number written.
Posted<QString> save(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorName);
// Deletes an order and its lines in one posting; only its author.
Outcome remove(Database& db, const QString& number, const QString& operatorName);

// --- stored orders ---

struct Stored {
    SqlTable header;  // stockordermx row
    SqlTable lines;   // stockorder rows
};
Stored load(const Db& db, const QString& number);
// A stored order as a document header and lines to change.
Header headerOf(const Stored& stored);
QList<Line> linesOf(const Stored& stored);
QString storedTotalsText(const Stored& stored);

// The orders of the query screen and the open dialog: number (edtdh),
// supplier code (edtgysh), supplier name or mnemonic (edtgysm), order date
// (derq1 to derq2, both days included); newest first. Only orders whose
// supplier still exists are listed.
ListQuery orderQuery();

// The parts to order from: every part (in use only while chcsy is ticked)
// of the series (cbcx) and model (cbcxing) typed or chosen, matching the
// search text (edttj: code, name, mnemonic, origin) with its
// safety stock and its stock in the warehouse, or in all warehouses when
// kfcode is none.
// xsqty is the quantity issued from there (sales and requisitions, returns
// taken off) on the days from issuedFrom to issuedTo.
ListQuery partSearchQuery(std::optional<int> kfcode, const QDate& issuedFrom, const QDate& issuedTo);
// A line of the parts grid's row, quantity 0 and the reference price.
Line lineFromPart(const QVariantMap& row);
// Past receipts of the part: number, supplier, quantity, price, date; newest first.
SqlTable receiptHistory(const Db& db, const QString& pjcode, const QString& parea);

printing::PrintRequest printRequest(const Stored& stored);

// --- pending stock-in from an order, and its execution ---

struct PendingDraft {
    QString orderNumber;
    std::optional<int> kfcode;  // the warehouse to receive into
    QString fplb;               // invoice type and its rate
    std::optional<Decimal> taxRate;
};

// Writes the order's lines as a stock-in waiting to be executed (rkjd 1,
// cg_no the order's number, yfbj from softsetup.jhyfbj); moves no stock.
// Gives its number.
Posted<QString> makePendingStockIn(Database& db, const PendingDraft& draft, const QString& operatorName);

// Executes a pending stock-in: under the write lock its flag is read again
// and set with a statement that must change exactly one row before any
// stock moves, so a second execution is refused. Lines with a quantity not
// above 0 or a negative price are refused before anything is written. Each
// line raises its stock row at the stored amount (an existing row keeps its
// requisition price); with yfbj 1 the supplier's balance rises by hjjine
// and a payable entry is written.
Outcome executePending(Database& db, const QString& number, const QString& operatorName);
// Deletes a pending stock-in, header and lines, in one posting; only its author.
Outcome deletePending(Database& db, const QString& number, const QString& operatorName);
// The pending stock-ins with their warehouse name, by number.
ListQuery pendingQuery();

inline const QString notDocumentAuthor = QStringLiteral("非本单据操作员。");

}  // namespace purchaseorder
