/*
 * Composes, saves, executes and lists warehouse transfer documents, stored as dbmx lines sharing
 * one number. Lines are built from stock rows and checked one by one, then the whole document is
 * checked and saved in one posting under a new DB number, every line pending (bj 1). While a
 * document is pending its quantities can be changed, with both amounts worked out again. execute()
 * first clears the pending flag on all of the document's lines, then issues each line from its
 * source and receives it into its target through the stock service, all in one posting. The list,
 * its totals, load and print read dbmx whatever the flag.
 */
#include "stock/transfers.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "data/costs.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/sql.h"
#include "sales/outgoing.h"

namespace transfer {

namespace {

QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// Prefix naming a line for the user: index 0 with code " A1 " gives "第1行（A1）：".
QString lineLabel(int index, const Line& l) {
    return QStringLiteral("第%1行（%2）：").arg(index + 1).arg(l.pjcode.trimmed());
}

// The name of a warehouse number (empty when it is gone).
QString warehouseName(const Db& db, const QVariant& kfcode) {
    // When a number appears in more than one depot row, order by rowid puts the earliest row first
    // for scalar.
    return db
        .scalar(QStringLiteral("select kfname from depot where kfcode=:kfh order by rowid"),
                {{QStringLiteral("kfh"), kfcode}})
        .toString()
        .trimmed();
}

bool warehouseExists(const Db& db, int kfcode) {
    return db.exists(QStringLiteral("select kfcode from depot where kfcode=:kfh"), {{QStringLiteral("kfh"), kfcode}});
}

// Shared tail of the dbmx statements: each caller puts its select list in front and may append
// more conditions after :dh.
const QString documentFilter = QStringLiteral(" from dbmx where db_no=:dh");

// The number is trimmed before binding, so a padded number from a screen still finds its lines.
SqlParams numberParam(const QString& number) { return {{QStringLiteral("dh"), number.trimmed()}}; }

}  // namespace

// The transfer amount: transfer price dbjg times quantity, through productRound2e.
Decimal Line::dbhj() const { return Decimal::productRound2e(dbjg, dbqty); }
// The cost amount: quantity times the cost dbdj, which is kept as a double, rounded to two places
// with halves to even.
Decimal Line::dbjine() const { return Decimal::productOfDouble(dbqty, dbdj, 2, Decimal::Halves::ToEven); }

// The header is not read. The count is the number of lines, and the amount sums each line's dbhj,
// worked out from its price and quantity.
Totals totals(const Header&, const QList<Line>& lines) {
    Totals t;
    t.lines = int(lines.size());
    for (const Line& l : lines)
        t.amount += l.dbhj();
    return t;
}

// Lines are the same when they take the same part (trimmed code and origin) from the same source.
// Price is not compared, so a part cannot appear twice from one warehouse even at two costs.
bool sameLine(const Line& a, const Line& b) {
    return a.ykfcode == b.ykfcode && a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed();
}

QString totalsText(const Totals& t) {
    return QStringLiteral("调拨配件记录数：%1 条，金额合计：%2 元。").arg(t.lines).arg(t.amount.toString());
}

// ---------------------------------------------------------------- composing

ListQuery partSearchQuery(int kfcode) {
    // Starts from the sales part search for the warehouse, with this screen's captions, the
    // condition box edtqttj and its hint, and costprice among the extra columns.
    ListQuery q = outgoing::partSearchQuery(kfcode, {QStringLiteral("配件车系："),
                                                     QStringLiteral("配件车型："),
                                                     QStringLiteral("edtqttj"),
                                                     QStringLiteral("条件可以是：配件编号、名称、型号、规格。"),
                                                     QString(),
                                                     {QStringLiteral("costprice")}});
    // Only rows holding something can be moved: there is no switch for the others.
    q.filters.removeIf([](const ListFilter& f) { return f.kind == ListFilter::Kind::Check; });
    // Joined with "and" to the conditions the inherited from text already ends with; there, b is
    // the stock row.
    q.from += QStringLiteral(" and b.qty>0");
    return q;
}

Line lineFromStockRow(const QVariantMap& row, int kfcode) {
    auto d = [&](const char* c) { return Decimal::fromVariant(row.value(QLatin1String(c))); };
    Line l;
    outgoing::readPart(l, row);
    l.ykfcode = kfcode;
    // The transfer price starts equal to the cost, the lowest price checkLine accepts. The cost
    // stays a double in dbdj, while dbjg is its Decimal form.
    l.dbdj = row.value(QStringLiteral("costprice")).toDouble();
    l.dbjg = Decimal::fromDouble(l.dbdj);
    // The four selling prices travel with the line, so the target warehouse receives them when the
    // transfer is executed.
    l.prices = {d("xsprice"), d("pfprice"), d("llprice"), d("dlprice")};
    return l;
}

Outcome checkLine(const Line& l, double stockQty) {
    // Refused when the transfer price is zero, negative or below the cost, or when the quantity is
    // zero, negative or more than the stock row holds; for example, stock 5 with quantity 6 is
    // refused.
    if (l.dbjg <= Decimal() || l.dbjg < Decimal::fromDouble(l.dbdj) || l.dbqty <= Decimal() ||
        l.dbqty > Decimal::fromDouble(stockQty))
        return Outcome::failure(lineRefused);
    using fieldrules::Measure;
    return fieldrules::checkLimits({{Measure::Quantity, QStringLiteral("调拨数量"), l.dbqty},
                                    {Measure::Money, QStringLiteral("调拨价格"), l.dbjg},
                                    {Measure::Money, QStringLiteral("调拨金额"), l.dbhj()},
                                    {Measure::Money, QStringLiteral("零售价"), l.prices.xsprice},
                                    {Measure::Money, QStringLiteral("批发价"), l.prices.pfprice},
                                    {Measure::Money, QStringLiteral("代理价"), l.prices.dlprice}});
}

// ---------------------------------------------------------------- saving

Outcome checkDocument(const Header& h, const QList<Line>& lines) {
    // Checks run in this order and the first failure is returned: no lines, no target, then, line
    // by line, a source equal to the target, a non-positive quantity or price, or a repeat of an
    // earlier line.
    if (lines.isEmpty())
        return Outcome::failure(QStringLiteral("请输入配件信息。"));
    if (!h.xkfcode)
        return Outcome::failure(QStringLiteral("请选择目标库。"));
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        // Every line keeps its own source: each one is compared with the target.
        if (l.ykfcode == *h.xkfcode)
            return Outcome::failure(sameWarehouse);
        if (l.dbqty <= Decimal() || l.dbjg <= Decimal())
            return Outcome::failure(lineLabel(i, l) + lineRefused);
        // Each line is compared only with the lines before it, so the later line of a pair is
        // named: lines at index 0 and 2 with code A1 give "第3行（A1）：" followed by
        // alreadyInDocument.
        for (int j = 0; j < i; ++j)
            if (sameLine(lines.at(j), l))
                return Outcome::failure(lineLabel(i, l) + alreadyInDocument);
    }
    return Outcome::success();
}

namespace {

void insertLine(const Db& db, const Header& h, const Line& l, const QString& number, const QString& op) {
    // Every line is stored pending (bj 1) with hplace empty. dbjine and dbhj are worked out here,
    // and the header's date, target and remark are repeated on each line.
    db.exec(QStringLiteral("insert into dbmx(db_no,db_date,ykfcode,xkfcode,pjcode,parea,pjname,chexi,chexing,units,"
                           "hplace,rk_no,dbqty,dbdj,dbjine,dbjg,dbhj,xsprice,pfprice,llprice,dlprice,dbremark,czy,bj) "
                           "values(:dh,:rq,:ykf,:xkf,:pjh,:cd,:pjm,:cx,:cxing,:dw,'',:rk,:sl,:dj,:je,:jg,:hj,:xs,:pf,"
                           ":ll,:dl,:bz,:czy,1)"),
            {{QStringLiteral("dh"), number},
             {QStringLiteral("rq"), h.dateTime},
             {QStringLiteral("ykf"), l.ykfcode},
             {QStringLiteral("xkf"), *h.xkfcode},
             {QStringLiteral("pjh"), l.pjcode.trimmed()},
             {QStringLiteral("cd"), l.parea.trimmed()},
             {QStringLiteral("pjm"), l.pjname.trimmed()},
             {QStringLiteral("cx"), l.chexi.trimmed()},
             {QStringLiteral("cxing"), l.chexing.trimmed()},
             {QStringLiteral("dw"), l.units.trimmed()},
             {QStringLiteral("rk"), l.rk_no.trimmed()},
             {QStringLiteral("sl"), dec(l.dbqty)},
             {QStringLiteral("dj"), l.dbdj},
             {QStringLiteral("je"), dec(l.dbjine())},
             {QStringLiteral("jg"), dec(l.dbjg)},
             {QStringLiteral("hj"), dec(l.dbhj())},
             {QStringLiteral("xs"), dec(l.prices.xsprice)},
             {QStringLiteral("pf"), dec(l.prices.pfprice)},
             {QStringLiteral("ll"), dec(l.prices.llprice)},
             {QStringLiteral("dl"), dec(l.prices.dlprice)},
             {QStringLiteral("bz"), h.remark.trimmed()},
             {QStringLiteral("czy"), op}});
}

}  // namespace

Posted<QString> save(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    // The document is checked before posting::run is entered, so a refused document does no
    // database work.
    if (Outcome o = checkDocument(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        // Inside the posting, the target warehouse and each line's part in its source are checked
        // again, since either may have been removed after the lines were composed.
        if (!warehouseExists(db, *h.xkfcode))
            return Posted<QString>::failure(stock::warehouseGone);
        for (const Line& l : lines)
            if (const Outcome o = stock::checkStillExist(db, l.pjcode, l.parea, l.ykfcode); !o)
                return Posted<QString>::failure(o.message);
        // The number is taken only after every check has passed, and all lines share it.
        const QString number = takeDocumentNumber(db, QStringLiteral("DB"));
        for (const Line& l : lines)
            insertLine(db, h, l, number, operatorName);
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------------- executing

QList<Pending> pendingDocuments(const Db& db) {
    // Rows are distinct by number, source and target, so a document whose lines come from two
    // warehouses is listed once for each source, ordered by number and then source.
    const SqlTable rows =
        db.select(QStringLiteral("select distinct db_no,ykfcode,xkfcode from dbmx where bj=:bj order by db_no,ykfcode"),
                  {{QStringLiteral("bj"), 1}});
    QList<Pending> pending;
    for (int r = 0; r < rows.rowCount(); ++r)
        pending.append({rows.text(r, QStringLiteral("db_no")), rows.value(r, QStringLiteral("ykfcode")).toInt(),
                        rows.value(r, QStringLiteral("xkfcode")).toInt()});
    return pending;
}

// Returns every line of the number, whatever its flag, in the order the lines were inserted.
SqlTable documentLines(const Db& db, const QString& number) {
    return db.select(QStringLiteral("select *") + documentFilter + QStringLiteral(" order by rowid"),
                     numberParam(number));
}

QString executionStatus(const SqlTable& lines) {
    Decimal sum;
    for (int r = 0; r < lines.rowCount(); ++r)
        sum += lines.decimal(r, QStringLiteral("dbhj"));
    return QStringLiteral("    本单调拨合计金额：") + sum.toString() + QStringLiteral(" 元。");
}

Outcome correctQuantities(Database& db, const QString& number, const QList<QuantityChange>& changes) {
    // Every change is checked before anything is written: one non-positive quantity, or one out of
    // limits, refuses the whole set.
    for (const QuantityChange& c : changes)
        if (c.dbqty <= Decimal())
            return Outcome::failure(QStringLiteral("数量输入错误，请检查。"));
    for (const QuantityChange& c : changes)
        if (Outcome o = fieldrules::checkLimits({{fieldrules::Measure::Quantity, QStringLiteral("调拨数量"), c.dbqty}});
            !o)
            return o;
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Outcome {
        // Only pending lines are read. If none are found, the document has been executed or was
        // never saved, and the change is refused as alreadyExecuted.
        const SqlTable lines = db.select(QStringLiteral("select ykfcode,pjcode,parea,dbdj,dbjg") + documentFilter +
                                             QStringLiteral(" and bj=1"),
                                         numberParam(number));
        if (lines.isEmpty())
            return Outcome::failure(alreadyExecuted);
        for (const QuantityChange& c : changes) {
            for (int r = 0; r < lines.rowCount(); ++r) {
                // A change applies to the lines with its source and its trimmed code and origin. A
                // change that matches no pending line writes nothing and is not reported.
                if (lines.value(r, QStringLiteral("ykfcode")).toInt() != c.ykfcode ||
                    lines.text(r, QStringLiteral("pjcode")) != c.pjcode.trimmed() ||
                    lines.text(r, QStringLiteral("parea")) != c.parea.trimmed())
                    continue;
                // A scratch Line carries the new quantity with the stored cost and transfer price,
                // so dbhj and dbjine are worked out by the same rules as at saving.
                Line l;
                l.dbqty = c.dbqty;
                l.dbdj = lines.number(r, QStringLiteral("dbdj"));
                l.dbjg = lines.decimal(r, QStringLiteral("dbjg"));
                db.exec(QStringLiteral("update dbmx set dbqty=:sl,dbhj=:hj,dbjine=:je where db_no=:dh and bj=1 "
                                       "and ykfcode=:ykf and pjcode=:pjh and parea=:cd"),
                        {{QStringLiteral("sl"), dec(l.dbqty)},
                         {QStringLiteral("hj"), dec(l.dbhj())},
                         {QStringLiteral("je"), dec(l.dbjine())},
                         {QStringLiteral("dh"), number.trimmed()},
                         {QStringLiteral("ykf"), c.ykfcode},
                         {QStringLiteral("pjh"), c.pjcode.trimmed()},
                         {QStringLiteral("cd"), c.parea.trimmed()}});
            }
        }
        return Outcome::success();
    });
}

namespace {

// One line out of its source and into the target.
Outcome moveLine(const Db& db, const SqlTable& lines, int r, bool layers) {
    const QString pjcode = lines.text(r, QStringLiteral("pjcode"));
    const QString parea = lines.text(r, QStringLiteral("parea"));
    const int source = lines.value(r, QStringLiteral("ykfcode")).toInt();
    const int target = lines.value(r, QStringLiteral("xkfcode")).toInt();
    // Checked again on the stored line; a refusal here fails the whole execution.
    if (source == target)
        return Outcome::failure(sameWarehouse);
    // The part must still exist in both the source and the target warehouse before anything moves.
    for (int kfcode : {source, target})
        if (const Outcome o = stock::checkStillExist(db, pjcode, parea, kfcode); !o)
            return o;
    const Decimal qty = lines.decimal(r, QStringLiteral("dbqty"));
    // No cost layer is named by default. The message is what the issue reports when the source
    // holds less than the line's quantity.
    stock::Issue out{pjcode, parea, source, qty, std::nullopt, QStringLiteral("库存数小于调拨数，请修正后调拨。")};
    // In the cost-layer mode the line names its layer by the cost it was composed from.
    if (layers)
        out.costLayer = lines.number(r, QStringLiteral("dbdj"));
    const Posted<stock::Issued> issued = stock::issue(db, out);
    if (!issued)
        return Outcome::failure(issued.message);
    const stock::Prices prices{lines.decimal(r, QStringLiteral("xsprice")), lines.decimal(r, QStringLiteral("pfprice")),
                               lines.decimal(r, QStringLiteral("llprice")),
                               lines.decimal(r, QStringLiteral("dlprice"))};
    // The target receives the goods at the cost the issue reports, not at the transfer price dbjg,
    // together with the line's selling prices, its rk_no and the layer mode.
    return stock::arrive(db, {pjcode, parea, target, qty, issued.value.costprice, prices,
                              lines.text(r, QStringLiteral("rk_no")), layers});
}

}  // namespace

Outcome execute(Database& db, const QString& number) {
    return posting::run(db, QStringLiteral("确认调拨失败。"), [&]() -> Outcome {
        // Read again under the write lock: only what is still pending moves.
        const SqlTable lines =
            db.select(QStringLiteral("select *") + documentFilter + QStringLiteral(" and bj=1 order by rowid"),
                      numberParam(number));
        if (lines.isEmpty())
            return Outcome::failure(alreadyExecuted);
        // The flag is taken before any stock moves, and must change exactly
        // the lines just read; anything else rolls the whole posting back.
        const int taken = db.exec(QStringLiteral("update dbmx set bj=0 where db_no=:dh and bj=1"), numberParam(number));
        if (taken != lines.rowCount())
            return Outcome::failure(alreadyExecuted);
        // The mode is read once, so every line of the document moves under the same setting.
        const bool layers = stock::costLayers(db);
        // Lines move in rowid order; the first failure returns at once, and the remaining lines
        // are not tried.
        for (int r = 0; r < lines.rowCount(); ++r)
            if (const Outcome o = moveLine(db, lines, r, layers); !o)
                return o;
        return Outcome::success();
    });
}

// ---------------------------------------------------------------- query and stored documents

namespace {

ListFilter fragment(const char* name, const char* caption, const char* column) {
    return listfilters::fragment(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
}

// A warehouse chosen by name for any column. The parameter takes the filter's name, and the
// condition matches the lowest kfcode with that trimmed name, leaving out -1.
ListFilter warehouse(const char* name, const char* caption, const char* column) {
    const QString param = QLatin1String(name);
    return ListFilter::choice(param, QString::fromUtf8(caption),
                              QLatin1String(column) +
                                  QStringLiteral("=(select min(d.kfcode) from depot d where trim(d.kfname)=:") + param +
                                  QStringLiteral(" and d.kfcode<>-1)"),
                              {param}, {});
}

}  // namespace

ListQuery linesQuery() {
    ListQuery q;
    // Warehouse names come from subselects using min, so a number held by several depot rows still
    // gives one name, and a number that no longer exists gives null.
    q.from = QStringLiteral("select a.db_no,a.units,a.pjcode,a.pjname,a.parea,a.dbdj,a.dbqty,a.dbjine,a.dbjg,a.dbhj,"
                            "a.ykfcode,a.xkfcode,a.db_date,a.czy,a.dbremark,a.bj,"
                            "(select min(c.kfname) from depot c where c.kfcode=a.ykfcode) as ykfname,"
                            "(select min(c.kfname) from depot c where c.kfcode=a.xkfcode) as xkfname from dbmx a");
    q.filters = {warehouse("cbyck", "调出仓库：", "ykfcode"),
                 warehouse("cbmbck", "调入仓库：", "xkfcode"),
                 fragment("edtdh", "调拨单号：", "db_no"),
                 fragment("edtpjh", "配件编号：", "pjcode"),
                 fragment("edtpjm", "配件名称：", "pjname"),
                 fragment("edtcd", "产地：", "parea"),
                 fragment("edtczy", "操作员：", "czy"),
                 ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("调拨日期："), QStringLiteral("derq2"),
                                       QStringLiteral("至"), QStringLiteral("db_date"))};
    // A line is keyed by number, source, code and origin, the same fields sameLine treats as one
    // line within a document.
    q.keyColumns = {QStringLiteral("db_no"), QStringLiteral("ykfcode"), QStringLiteral("pjcode"),
                    QStringLiteral("parea")};
    q.sortableColumns = {QStringLiteral("db_no"),   QStringLiteral("pjcode"), QStringLiteral("pjname"),
                         QStringLiteral("parea"),   QStringLiteral("dbqty"),  QStringLiteral("dbhj"),
                         QStringLiteral("db_date"), QStringLiteral("czy")};
    return q;
}

QueryTotals linesTotals() {
    // Counts the matching lines and sums quantity, transfer amount and cost amount under their
    // captions.
    return querytotals::sums(linesQuery(), QStringLiteral("调拨记录数："),
                             {{QStringLiteral("dbqty"), QStringLiteral("数量")},
                              {QStringLiteral("dbhj"), QStringLiteral("调拨金额")},
                              {QStringLiteral("dbjine"), QStringLiteral("成本金额")}});
}

Stored load(const Db& db, const QString& number) {
    Stored s;
    // The names come from the first line's source and target. A number with no lines gives empty
    // names.
    s.lines = documentLines(db, number);
    if (!s.lines.isEmpty()) {
        s.ykfname = warehouseName(db, s.lines.value(0, QStringLiteral("ykfcode")));
        s.xkfname = warehouseName(db, s.lines.value(0, QStringLiteral("xkfcode")));
    }
    return s;
}

// Same text as totalsText, but from the stored rows: the row count and the sum of the stored dbhj.
QString storedTotalsText(const Stored& s) {
    Decimal sum;
    for (int r = 0; r < s.lines.rowCount(); ++r)
        sum += s.lines.decimal(r, QStringLiteral("dbhj"));
    return QStringLiteral("调拨配件记录数：%1 条，金额合计：%2 元。").arg(s.lines.rowCount()).arg(sum.toString());
}

printing::PrintRequest printRequest(const Stored& s) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("调拨单");
    // The document's own fields (number, date, operator, remark) are those of its first line.
    r.data.dataSets.insert(QStringLiteral("frxsum"), s.lines);
    r.data.dataSets.insert(QStringLiteral("frxmx"), s.lines);
    // Memo1 holds the title; Memo3 and Memo4 take the source and target names that load() read.
    r.data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("调 拨 单"));
    r.data.texts.insert(QStringLiteral("Memo3"), s.ykfname);
    r.data.texts.insert(QStringLiteral("Memo4"), s.xkfname);
    return r;
}

}  // namespace transfer
