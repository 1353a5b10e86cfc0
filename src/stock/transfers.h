#pragma once
// Transfers between warehouses ("配件调拨"), in two steps. A document is
// composed on the transfer tab (lines from the stock rows of a source
// warehouse, the source may change between lines) and saved with its
// target warehouse: save() writes the lines to dbmx as pending (bj 1) under
// a number of kind "DB" and changes no stock. Later execute() moves the
// stock of every line: out of the line's source row (in the cost-layer mode
// only the layer the line was composed from) and into the target at the
// cost it left with, and marks the document executed (bj 0). Until then its
// quantities may be corrected; afterwards they may not, and executing it a
// second time (another workstation, a double click) moves nothing.
//
// Amounts: dbhj = dbjg x dbqty and dbjine = dbdj x dbqty, each rounded to
// cents with halves to the even neighbour.

#include "app/document.h"
#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"
#include "stock/stock_service.h"

#include <optional>

namespace transfer {

struct Line {
    int ykfcode = 0;  // the source warehouse
    QString pjcode, pjname, parea, units, chexi, chexing, hplace;
    QString rk_no;           // of the source stock row
    double dbdj = 0;         // cost price of the source stock row, as kept
    Decimal dbqty;           // quantity
    Decimal dbjg;            // transfer price, not below the cost
    stock::Prices prices;    // retail, wholesale, requisition and agent price for the target
    Decimal dbhj() const;    // transfer amount
    Decimal dbjine() const;  // cost amount
};

struct Header {
    QString number;              // shown while composing; drawn again when saved
    QString dateTime;            // "yyyy-MM-dd hh:mm:ss"
    std::optional<int> xkfcode;  // the target; none while none is chosen
    QString remark;
};

struct Totals {
    int lines = 0;
    Decimal amount;  // sum of dbhj
};

Totals totals(const Header& header, const QList<Line>& lines);
// The same part (code and origin) from the same source warehouse is one line.
bool sameLine(const Line& a, const Line& b);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "调拨配件记录数：2 条，金额合计：45 元。"
QString totalsText(const Totals& totals);

// --- composing ---

// The stock rows of the source warehouse holding more than 0, with the
// part's texts, by series (cbcx), model (cbcxing) and a text (edtqttj: code,
// name or mnemonic).
ListQuery partSearchQuery(int kfcode);
// A line of a search row (quantity 0, transfer price = the cost).
Line lineFromStockRow(const QVariantMap& row, int kfcode);

// The line editor's check: a transfer price not 0 and not below the cost, a
// quantity above 0 and not above the stock shown.
Outcome checkLine(const Line& line, double stockQty);
inline const QString lineRefused =
    QStringLiteral("调拨价格不能为0，调拨价格不能小于成本价。调拨数量不能为空或0，调拨数不能大于库存数。");
inline const QString alreadyInDocument = QStringLiteral("此配件已存在调拨单中。");
inline const QString sameWarehouse = QStringLiteral("同仓库不能调拨。");

// --- saving ---

// Refusals before the question: no line, no target ("请选择目标库。"), any
// line whose source is the target ("同仓库不能调拨。"), a line out of range.
Outcome checkDocument(const Header& header, const QList<Line>& lines);
// Writes the lines as pending under a fresh number; gives the number.
Posted<QString> save(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorName);

// --- executing ---

struct Pending {
    QString number;
    int ykfcode = 0;
    int xkfcode = 0;
};
// One entry per pending document number, source and target.
QList<Pending> pendingDocuments(const Db& db);
// The lines of a document, in the order they were written.
SqlTable documentLines(const Db& db, const QString& number);
// "    本单调拨合计金额：45 元。"
QString executionStatus(const SqlTable& lines);

struct QuantityChange {
    int ykfcode = 0;
    QString pjcode, parea;
    Decimal dbqty;
};
// Corrects quantities of a pending document (amounts follow); a quantity
// not above 0 is refused ("数量输入错误，请检查。"), as is a document already
// executed.
Outcome correctQuantities(Database& db, const QString& number, const QList<QuantityChange>& changes);
inline const QString alreadyExecuted = QStringLiteral("此调拨单已执行或已不存在，请刷新后再操作。");

// Executes a pending document in one posting: the pending flag is taken
// first (a second execution finds none and moves nothing), then every line
// leaves its source and enters the target; a line short of stock stops the
// whole document with nothing moved.
Outcome execute(Database& db, const QString& number);

// --- the query and a stored document ---

// Transfer lines, pending and executed; filters cbyck, cbmbck (names),
// edtdh, edtpjh, edtpjm, edtcd, edtczy and the date range derq1-derq2.
ListQuery linesQuery();
QueryTotals linesTotals();

struct Stored {
    SqlTable lines;
    QString ykfname, xkfname;
    bool isEmpty() const { return lines.isEmpty(); }
};
Stored load(const Db& db, const QString& number);
QString storedTotalsText(const Stored& stored);
printing::PrintRequest printRequest(const Stored& stored);

}  // namespace transfer
