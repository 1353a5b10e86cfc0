/*
 * Builds, checks and posts workshop requisitions and their returns against a repair order, and
 * turns stored ones into totals text and a print request. Lines come either from rows of the parts
 * grid or from stored requisition rows. checkRequisition or checkReturn validates the header and
 * rejects duplicate lines before completeRequisition or completeReturn runs inside posting::run.
 * Inside the posting, the order's state is read again, an "LL" number is drawn, stock is lowered
 * or raised through outgoing, and the lines and then the header are inserted. The header amount is
 * the sum of what outgoing::insertLine returns for each line.
 */
#include "sales/requisitions.h"

#include "data/numbering.h"
#include "data/posting.h"
#include "data/text_helpers.h"
#include "repair/order_states.h"
#include "sales/outgoing.h"
#include "sales/sales.h"
#include "stock/stock_service.h"

namespace requisition {

namespace {

// Wraps a Decimal in a QVariant so it can be bound as an SQL parameter, as insertHeader does for
// the amount.
QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// Reads a column as trimmed text; a column the row lacks yields an empty string.
QString t(const QVariantMap& row, const char* column) { return row.value(QLatin1String(column)).toString().trimmed(); }

// Fills only what outgoing::readPart reads, plus costprice (0 when absent); the callers set the
// warehouse and the price themselves.
Line partOfRow(const QVariantMap& row) {
    Line l;
    outgoing::readPart(l, row);
    l.costprice = row.value(QStringLiteral("costprice")).toDouble();
    return l;
}

// Message handed to outgoing::issueLines, used when a stock row holds less than a line asks for.
const QString stockShortage = QStringLiteral("库存数小于领料数，请修正后领料。");

}  // namespace

// The line amount is qty × price rounded to cents by productRound2e; for example 3 × 3.33 gives
// 9.99.
Decimal Line::amount() const { return Decimal::productRound2e(qty, price); }

// The braces follow Order's member order (wx_no, khcode, khmc, lxr1, cpcode), so reordering the
// struct would silently swap these fields.
Order orderFromRow(const QVariantMap& row) {
    return {t(row, "wx_no"), t(row, "khcode"), t(row, "khmc"), t(row, "lxr1"), t(row, "cpcode")};
}

Totals totals(const Header&, const QList<Line>& lines) {
    Totals s;
    s.lines = int(lines.size());
    for (const Line& l : lines)
        s.amount += l.amount();
    return s;
}

// The warehouse must match exactly, while part code and origin are compared trimmed. Two lines
// that both lack a cost layer compare equal on it, so without cost layers a part appears once per
// warehouse. With cost layers, a different cost (compared as an exact double) makes a separate
// line.
bool sameLine(const Line& a, const Line& b) {
    return a.kfcode == b.kfcode && a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed() &&
           a.costLayer == b.costLayer;
}

namespace {
// Prefixes the kind word to the count and the summed amount.
QString totalsText(const QString& kind, const Totals& s) {
    return kind + QStringLiteral("配件记录数：%1 条，金额合计：%2 元。").arg(s.lines).arg(s.amount.toString());
}
}  // namespace

QString requisitionTotalsText(const Totals& s) { return totalsText(QStringLiteral("领料"), s); }
QString returnTotalsText(const Totals& s) { return totalsText(QStringLiteral("退料"), s); }

// ---------------------------------------------------------------- lines of a requisition

ListQuery partSearchQuery(int kfcode) {
    // Passes the screen's labels, the text filter name, its hint, the zero-stock option's label,
    // and the two price columns that lineFromStockRow chooses between.
    return outgoing::partSearchQuery(kfcode, {QStringLiteral("车系："),
                                              QStringLiteral("车型："),
                                              QStringLiteral("edttj"),
                                              QStringLiteral("其他条件可以是：配件编号、名称、助记码。"),
                                              QStringLiteral("查询包括库存数量为零的"),
                                              {QStringLiteral("llprice"), QStringLiteral("dlprice")}});
}

// claim selects the claim price dlprice, otherwise llprice is used. In cost-layer mode the stock
// row's cost becomes the line's costLayer, which keeps the line distinct under sameLine. The
// quantity is left at its default.
Line lineFromStockRow(const QVariantMap& row, int kfcode, bool claim, bool costLayers) {
    Line l = partOfRow(row);
    l.kfcode = kfcode;
    l.price = Decimal::fromVariant(row.value(claim ? QStringLiteral("dlprice") : QStringLiteral("llprice")));
    if (costLayers)
        l.costLayer = l.costprice;
    return l;
}

// Looks up the same customer's earlier price for the part among requisitions only.
Decimal lastPrice(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea) {
    return outgoing::lastPrice(db, outgoing::requisitionKind(), khcode, pjcode, parea);
}

Outcome checkRequisitionLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor) {
    // The same rule and message as the counter sale.
    return sales::checkSaleLine(qty, price, stockQty, floor);
}

// ---------------------------------------------------------------- completion

namespace {

// Rejects a document in which two lines are equal under sameLine.
Outcome checkLines(const QList<Line>& lines) { return outgoing::checkLines(lines, sameLine); }

// The order must still be 在修: another workstation may have settled or
// voided it since the screen was opened.
Outcome orderStillInRepair(const Db& db, const QString& wxNo) {
    // Reads the order's current state (wxjd) fresh from the database rather than from what the
    // screen loaded.
    const SqlTable rows = db.select(QStringLiteral("select wxjd from wx_receive where wx_no=:wxh"),
                                    {{QStringLiteral("wxh"), wxNo.trimmed()}});
    // No row means the order was deleted after the screen was opened.
    if (rows.isEmpty())
        return Outcome::failure(QStringLiteral("维修单%1已不存在。").arg(wxNo.trimmed()));
    // The shared transition table decides whether a requisition may act on this state; its refusal
    // text is passed on unchanged.
    const repair::OrderTransition allowed =
        repair::orderTransition(repair::OrderAction::Requisition, rows.text(0, QStringLiteral("wxjd")));
    return allowed.allowed ? Outcome::success() : Outcome::failure(allowed.refusal);
}

// Every text is trimmed except the drawn number and the operator. The amount is the caller's sum
// of the stored lines, so for a return it is whatever insertLine returned with sign -1.
void insertHeader(const Db& db, const Header& h, Decimal amount, const QString& number, const QString& op) {
    db.exec(QStringLiteral("insert into pjllmxsum(ll_no,ll_date,khmc,khcode,cpcode,wx_no,lldjine,jbr,llremark,czy)\n"
                           " values(:dh,:rq,:khm,:khh,:cp,:wxh,:je,:jbr,:bz,:cz)"),
            {{QStringLiteral("dh"), number},
             {QStringLiteral("rq"), sqltext::dateText(h.date)},
             {QStringLiteral("khm"), h.order.khmc.trimmed()},
             {QStringLiteral("khh"), h.order.khcode.trimmed()},
             {QStringLiteral("cp"), h.order.cpcode.trimmed()},
             {QStringLiteral("wxh"), h.order.wx_no.trimmed()},
             {QStringLiteral("je"), dec(amount)},
             {QStringLiteral("jbr"), h.jbr.trimmed()},
             {QStringLiteral("bz"), h.remark.trimmed()},
             {QStringLiteral("cz"), op}});
}

}  // namespace

// Requires an order number, the person who fetched the parts, at least one line and a valid date,
// and only then checks for duplicate lines.
Outcome checkRequisition(const Header& h, const QList<Line>& lines) {
    if (h.order.wx_no.trimmed().isEmpty() || h.jbr.trimmed().isEmpty() || lines.isEmpty() || !h.date.isValid())
        return Outcome::failure(QStringLiteral("维修单号、领料人、领料日期、领料数据不能为空。"));
    return checkLines(lines);
}

// The plain checks run before posting::run, so a document that fails them never reaches the number
// series or the stock.
Posted<QString> completeRequisition(Database& db, const Header& h, const QList<Line>& lines,
                                    const QString& operatorName) {
    if (Outcome o = checkRequisition(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("领料失败，单据未保存。"), [&]() -> Posted<QString> {
        if (Outcome o = orderStillInRepair(db, h.order.wx_no); !o)
            return Posted<QString>::failure(o.message);
        // The number is drawn only after the order has been accepted.
        const QString number = takeDocumentNumber(db, QStringLiteral("LL"));
        // Checked again here, under the lock: another workstation may have
        // taken the stock since the line was typed.
        const Posted<QList<double>> costs = outgoing::issueLines(db, lines, stockShortage);
        // On success, costs.value holds one cost per line, in the order of lines.
        if (!costs)
            return Posted<QString>::failure(costs.message);
        Decimal amount;
        // costs.value.at(i) belongs to lines.at(i), so the stored cost of each line is the cost of
        // the stock row at issue time, not the cost shown while editing; sign 1 stores the line as
        // issued.
        for (int i = 0; i < lines.size(); ++i)
            amount += outgoing::insertLine(db, outgoing::requisitionKind(), lines.at(i), number, 1, costs.value.at(i));
        // The header goes in last because its amount is the sum returned by the line inserts.
        insertHeader(db, h, amount, number, operatorName);
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------------- returns

ListQuery returnSearchQuery(const QString& wxNo) {
    // Filters the requisition lines by the order's wx_no. The column list supplies what
    // lineFromRequisitionRow and the grid read.
    return outgoing::returnSearchQuery(
        outgoing::requisitionKind(),
        {QStringLiteral("coalesce(c.kfname,'') as kfname,a.pjcode,a.pjname,a.parea,a.llprice,a.llqty,a.units,"
                        "a.lljine,a.ll_no,b.wx_no,b.khmc,b.ll_date,b.khcode,a.chexing,a.chexi,b.jbr,b.czy,a.kfcode,"
                        "b.cpcode,a.costprice,a.hplace,a.rk_no"),
         QStringLiteral("wx_no"), wxNo, QStringLiteral("领料日期："), false, QStringLiteral("输入配件编号、名称查询")});
}

// Nets every requisition and return line of the part for this order across all warehouses.
Decimal netIssued(const Db& db, const QString& wxNo, const QString& pjcode, const QString& parea) {
    return outgoing::netQuantity(db, outgoing::requisitionKind(), QStringLiteral("wx_no"), wxNo, pjcode, parea);
}

// The warehouse and the price come from the stored row. costLayer stays empty, so return lines of
// a part merge per warehouse under sameLine.
Line lineFromRequisitionRow(const QVariantMap& row) {
    Line l = partOfRow(row);
    l.kfcode = row.value(QStringLiteral("kfcode")).toInt();
    l.price = Decimal::fromVariant(row.value(QStringLiteral("llprice")));
    return l;
}

Decimal returnedInDocument(const QList<Line>& lines, const QString& pjcode, const QString& parea) {
    return outgoing::quantityOfPart(lines, pjcode, parea);
}

// For example, with 5 issued and 3 already in the document, a quantity of 3 makes 6 and is
// refused, while 2 is accepted. A quantity of zero or less is always refused.
Outcome checkReturnLine(Decimal qty, Decimal alreadyInDocument, Decimal issued) {
    if (qty <= Decimal() || qty + alreadyInDocument > issued)
        return Outcome::failure(overReturn);
    return Outcome::success();
}

// Requires the same fields as checkRequisition, although its message names only some of them.
Outcome checkReturn(const Header& h, const QList<Line>& lines) {
    if (h.order.wx_no.trimmed().isEmpty() || h.jbr.trimmed().isEmpty() || lines.isEmpty() || !h.date.isValid())
        return Outcome::failure(QStringLiteral("退料人、退料日期、退料配件不能为空。"));
    return checkLines(lines);
}

Posted<QString> completeReturn(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    if (Outcome o = checkReturn(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("退料失败，单据未保存。"), [&]() -> Posted<QString> {
        if (Outcome o = orderStillInRepair(db, h.order.wx_no); !o)
            return Posted<QString>::failure(o.message);
        // Each part at most what was issued to the order net, over every
        // warehouse and every line of this return; another workstation may
        // have brought some of it back meanwhile.
        const Outcome within = outgoing::checkReturnedParts(
            lines,
            [&](const QString& pjcode, const QString& parea) { return netIssued(db, h.order.wx_no, pjcode, parea); },
            [](Decimal issued) { return overReturn + QStringLiteral("：") + issued.toString(); });
        if (!within)
            return Posted<QString>::failure(within.message);
        // Returns draw from the same "LL" series as requisitions; stored documents tell the two
        // apart by isReturn.
        const QString number = takeDocumentNumber(db, QStringLiteral("LL"));
        // Read once per posting so that every line is given back in the same mode.
        const bool layers = stock::costLayers(db);
        // Every stock row is raised before any line is stored, so a line that fails stops the
        // posting before any document rows are written.
        for (const Line& l : lines) {
            // A row made again takes the prices the part has in another row.
            const Outcome back = outgoing::giveBackLine(db, l, layers);
            if (!back)
                return Posted<QString>::failure(back.message);
        }
        Decimal amount;
        // Sign -1 stores quantity and amount negated. The cost is the line's own costprice from
        // the requisition row.
        for (const Line& l : lines)
            amount += outgoing::insertLine(db, outgoing::requisitionKind(), l, number, -1, l.costprice);
        insertHeader(db, h, amount, number, operatorName);
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------------- stored documents

Stored load(const Db& db, const QString& number) { return outgoing::load(db, outgoing::requisitionKind(), number); }

QString storedTitle(const Stored& s) { return s.isReturn ? QStringLiteral("退 料 单") : QStringLiteral("领 料 单"); }

QString storedTotalsText(const Stored& s) {
    const QString kind = s.isReturn ? QStringLiteral("退料") : QStringLiteral("领料");
    // An empty header shows 0 instead of reading row 0.
    const double amount = s.header.isEmpty() ? 0.0 : s.header.number(0, QStringLiteral("lldjine"));
    // The record count comes from the stored lines, not from the header.
    return kind + QStringLiteral("配件记录数：%1条，合计金额：%2元。").arg(s.lines.rowCount()).arg(numberText(amount));
}

// The dataset and text names (frxllsum, frxllmx, Memo1, Memo28) are the ones the 领料单 template
// binds.
printing::PrintRequest printRequest(const Stored& s) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("领料单");
    r.data.dataSets.insert(QStringLiteral("frxllsum"), s.header);
    r.data.dataSets.insert(QStringLiteral("frxllmx"), s.lines);
    r.data.texts.insert(QStringLiteral("Memo1"), storedTitle(s));
    // The amount in words is positive for a return too.
    const Decimal amount = s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("lldjine"));
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(amount.isNegative() ? -amount : amount));
    return r;
}

}  // namespace requisition
