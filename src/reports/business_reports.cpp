#include "reports/business_reports.h"

#include "app/list_filters.h"
#include "app/totals_row.h"
#include "data/sql_functions.h"

namespace bizreports {

namespace {

// One kind of outgoing document: its line and header tables and columns.
struct Side {
    const char* lines;
    const char* header;
    const char* key;
    const char* qty;
    const char* amount;
    const char* date;
};
const Side salesSide{"pjxsmx", "pjxsmxsum", "xs_no", "xsqty", "xsjine", "xs_date"};
const Side requisitionSide{"pjllmx", "pjllmxsum", "ll_no", "llqty", "lljine", "ll_date"};

QList<Side> sidesOf(Source source) {
    switch (source) {
    case Source::Sales: return {salesSide};
    case Source::Requisitions: return {requisitionSide};
    case Source::Both: break;
    }
    return {salesSide, requisitionSide};
}

QString rangeCondition(const QString& column, const QString& suffix) {
    return QStringLiteral(" and %1>=:ksrq%2 and %1<:jsrq%2").arg(column, suffix);
}

// The grouped figures of one side: `groups` (columns of a = lines, b =
// header), sl, cb (unrounded) and je. Parameters are suffixed by the side's
// number so the two sides of a union never share one.
QString sideSelect(const Side& s, const QString& groups, const ProfitFilter& f, int n, SqlParams& params) {
    const QString sfx = QString::number(n);
    QString sql = QStringLiteral("select %1,sum(a.%2) as sl,sum(a.%2*a.costprice) as cb,sum(a.%3) as je"
                                 " from %4 a join %5 b on a.%6=b.%6 where a.kfcode=:kfid%7")
                      .arg(groups, QLatin1String(s.qty), QLatin1String(s.amount), QLatin1String(s.lines),
                           QLatin1String(s.header), QLatin1String(s.key), sfx);
    params.insert(QStringLiteral("kfid") + sfx, f.warehouse);
    sql += listfilters::fragmentConditions({{QStringLiteral("a.chexi"), f.series},
                                            {QStringLiteral("a.chexing"), f.model},
                                            {QStringLiteral("a.pjname"), f.part},
                                            {QStringLiteral("b.khmc"), f.customer}},
                                           QStringLiteral("f%1_").arg(sfx), params);
    sql += rangeCondition(QStringLiteral("b.") + QLatin1String(s.date), sfx);
    listfilters::bindDateRange(params, f.from, f.to, QStringLiteral("ksrq") + sfx, QStringLiteral("jsrq") + sfx);
    return sql + QStringLiteral(" group by ") + groups;
}

// Two sums added as the statement's sum() adds them: a null counts as nothing.
QVariant summed(const QVariant& a, const QVariant& b) {
    if (a.isNull())
        return b;
    return b.isNull() ? a : QVariant(a.toDouble() + b.toDouble());
}

// The groups of every side added up per group key (`keys` as the sides name
// them, `outer` the same columns in the union's result). Each side's cost
// is rounded to cents (halves to even) before the sides are added. The
// rounding is done here rather than in the statement: the server's round
// is a function of the program's that runs once per group and keeps the
// server from reading the lines in parallel.
SqlTable profitGroups(const Db& db, const ProfitFilter& f, const QString& keys, const QString& outer) {
    SqlParams params;
    QStringList parts;
    const QList<Side> sides = sidesOf(f.source);
    for (int i = 0; i < sides.size(); ++i)
        parts << sideSelect(sides[i], keys, f, i, params);
    // The sides' groups in key order, so a key's groups of both sides are neighbours.
    const SqlTable sided = db.select(
        QStringLiteral("select * from (%2) e order by %1").arg(outer, parts.join(QStringLiteral(" union all "))),
        params);
    const int keyCount = int(sided.columns.size()) - 3;
    const int sl = keyCount, cb = keyCount + 1, je = keyCount + 2;
    SqlTable groups;
    groups.columns = sided.columns;
    for (const QVariantList& row : sided.rows) {
        QVariantList side = row;
        if (!row[cb].isNull())
            side[cb] = roundDecimal(row[cb].toDouble(), 2, Halves::ToEven);
        if (!groups.rows.isEmpty() && groups.rows.last().mid(0, keyCount) == row.mid(0, keyCount)) {
            QVariantList& group = groups.rows.last();
            for (int c : {sl, cb, je})
                group[c] = summed(group[c], side[c]);
        } else {
            groups.rows << side;
        }
    }
    return groups;
}

// Adds lr and lrl to every group, leaves out zero amounts when asked, and
// appends the totals row under the column `captionColumn`.
SqlTable withProfit(const SqlTable& groups, bool dropZeroAmount, const QString& captionColumn) {
    SqlTable out;
    out.columns = groups.columns;
    out.columns << QStringLiteral("lr") << QStringLiteral("lrl");
    for (int r = 0; r < groups.rowCount(); ++r) {
        const Decimal cost = groups.decimal(r, QStringLiteral("cb")).round2();
        const Decimal amount = groups.decimal(r, QStringLiteral("je")).round2();
        if (dropZeroAmount && amount == Decimal())
            continue;
        const Decimal profit = amount - cost;
        QVariantList row = groups.rows[r];
        row[groups.columnIndex(QStringLiteral("cb"))] = cost.toDouble();
        row[groups.columnIndex(QStringLiteral("je"))] = amount.toDouble();
        row << profit.toDouble() << rate(profit, amount).toDouble();
        out.rows << row;
    }
    // The rows hold the figures to the cent, so their sums are exact.
    QVariantList totals = totalsrow::of(out, {QStringLiteral("cb"), QStringLiteral("je"), QStringLiteral("lr")},
                                        out.columnIndex(captionColumn));
    const Decimal amount = Decimal::fromVariant(totals[out.columnIndex(QStringLiteral("je"))]);
    const Decimal profit = Decimal::fromVariant(totals[out.columnIndex(QStringLiteral("lr"))]);
    totals[out.columnIndex(QStringLiteral("lrl"))] = rate(profit, amount).toDouble();
    out.rows << totals;
    return out;
}

// Appends the totals row: the caption in the first column and the sum of
// each of `summed` (the other columns stay empty).
SqlTable withSums(SqlTable table, const QStringList& summed) {
    totalsrow::append(table, summed);
    return table;
}

// The rows behind one row of a report: the statement binds the range and
// the one value `name` of the row chosen.
SqlTable rowsBehind(const Db& db, const QString& sql, const QString& name, const QString& value, const QDate& from,
                    const QDate& to) {
    SqlParams params = listfilters::dateRange(from, to);
    params.insert(name, value);
    return db.select(sql, params);
}

// Orders settled in the range (wx_expense b).
const QString settledInRange = QStringLiteral("b.jszt='已结'") + rangeCondition(QStringLiteral("b.js_date"), {});

// Requisition amounts per order from requisitions dated in the range.
const QString requisitionsPerOrder =
    QStringLiteral("(select s.wx_no,round(sum(m.llqty*m.llprice),2) as llje,round(sum(m.llqty*m.costprice),2) as llcb"
                   " from pjllmxsum s join pjllmx m on s.ll_no=m.ll_no where s.wx_no<>''%1 group by s.wx_no) o")
        .arg(rangeCondition(QStringLiteral("s.ll_date"), {}));
const QString openOrder = QStringLiteral("a.wxjd<>'已结' and a.wxjd<>'作废'");

// An order's business category; one without (null or empty) counts as "".
const QString businessCategory = QStringLiteral("coalesce(a.ywflmc,'')");

// The charges of the orders settled in the range (a = wx_receive, b = wx_expense).
const QString settledCharges =
    QStringLiteral("sum(b.gsf) as gsf,sum(b.llf) as llf,sum(b.wjgf) as wjgf,sum(b.qtfy) as qtfy,sum(b.she) as she,"
                   "sum(b.yhjine) as yhjine,sum(b.sum_jine) as ysjine,sum(b.cbe) as cbe,sum(b.sjjine) as ssjine");

// Settled orders per value of `group` (named `name` in the result): the
// count lc and the charges, then the totals row.
SqlTable settledGroups(const Db& db, const QString& group, const QString& name, const QDate& from, const QDate& to) {
    const QString sql = QStringLiteral("select %1 as %2,count(a.wx_no) as lc,%3 from wx_receive a join wx_expense b"
                                       " on a.wx_no=b.wx_no where %4 group by %1 order by %1")
                            .arg(group, name, settledCharges, settledInRange);
    SqlTable t = db.select(sql, listfilters::dateRange(from, to));
    return withSums(t, t.columns.mid(1));
}

// The orders settled in the range whose `group` is `value`, with their charges.
SqlTable settledOrdersOf(const Db& db, const QString& group, const QString& value, const QDate& from, const QDate& to) {
    return rowsBehind(db,
                      QStringLiteral("select a.wx_no,a.khmc,a.cpcode,a.wx_date,b.js_date,b.gsf,b.llf,b.wjgf,b.qtfy,"
                                     "b.she,b.yhjine,b.sum_jine as ysjine,b.cbe,b.sjjine as ssjine"
                                     " from wx_receive a join wx_expense b on a.wx_no=b.wx_no"
                                     " where %1=:fl and %2 order by a.wx_no")
                          .arg(group, settledInRange),
                      QStringLiteral("fl"), value, from, to);
}

// Appends lr (the amounts less the costs, each group's cost rounded to
// cents) and lrl to every row, then the totals row: the caption in the first
// column, the sums of the costs, amounts and `alsoSummed`, and the rate of
// the summed profit.
SqlTable withProfitOf(const SqlTable& groups, const QStringList& costs, const QStringList& amounts,
                      const QStringList& alsoSummed = {}) {
    SqlTable out;
    out.columns = groups.columns;
    out.columns << QStringLiteral("lr") << QStringLiteral("lrl");
    const QStringList summed = costs + amounts + alsoSummed;
    for (int r = 0; r < groups.rowCount(); ++r) {
        QVariantList row = groups.rows[r];
        Decimal cost, amount;
        for (int i = 0; i < summed.size(); ++i) {
            const Decimal v = groups.decimal(r, summed[i]).round2();
            row[groups.columnIndex(summed[i])] = v.toDouble();
            if (i < costs.size())
                cost += v;
            else if (i < costs.size() + amounts.size())
                amount += v;
        }
        row << (amount - cost).toDouble() << rate(amount - cost, amount).toDouble();
        out.rows << row;
    }
    // The rows hold the figures to the cent, so their sums are exact.
    QVariantList totals = totalsrow::of(out, summed + QStringList{QStringLiteral("lr")});
    Decimal amountSum;
    for (const QString& column : amounts)
        amountSum += Decimal::fromVariant(totals[out.columnIndex(column)]);
    const Decimal profitSum = Decimal::fromVariant(totals[out.columnIndex(QStringLiteral("lr"))]);
    totals[out.columnIndex(QStringLiteral("lrl"))] = rate(profitSum, amountSum).toDouble();
    out.rows << totals;
    return out;
}

QString vehicleColumn(Vehicle by) {
    return by == Vehicle::Series ? QStringLiteral("chexi") : QStringLiteral("chexing");
}

// Sales lines of the range (a = pjxsmx, b = pjxsmxsum).
const QString salesInRange = QStringLiteral(" from pjxsmx a join pjxsmxsum b on a.xs_no=b.xs_no where 1=1") +
                             rangeCondition(QStringLiteral("b.xs_date"), {});

// The movement figures of the range summed per key, one row per key and
// kind of document: the stock-in amount, sale cost and amount, requisition
// cost and amount (the others 0). Stock-ins count when posted (rkjd 0).
// Each kind is summed before the three are put together, so the lines are
// grouped where they are read. `key` names the key column of the lines
// (a.chexi) or, for the warehouse, is empty: a stock-in's warehouse is its
// header's, an issue's its line's. With `warehouse` only that warehouse's
// movements count. Each branch binds its parameters under its own names
// (ksrq0 ... jsrq2, kfh0 ... kfh2).
QString movements(const QString& key, const QString& keyName, std::optional<int> warehouse, const QDate& from,
                  const QDate& to, SqlParams& params) {
    struct Branch {
        const char *lines, *header, *number, *date, *figures, *posted, *warehouse;
    };
    static const Branch branches[] = {
        {"rkmx", "rkmxsum", "rk_no", "rk_date", "sum(a.rkjine),0.0,0.0,0.0,0.0", " and b.rkjd=0", "b.kfcode"},
        {"pjxsmx", "pjxsmxsum", "xs_no", "xs_date", "0.0,sum(a.xsqty*a.costprice),sum(a.xsjine),0.0,0.0", "",
         "a.kfcode"},
        {"pjllmx", "pjllmxsum", "ll_no", "ll_date", "0.0,0.0,0.0,sum(a.llqty*a.costprice),sum(a.lljine)", "",
         "a.kfcode"}};
    QStringList selects;
    for (int i = 0; i < 3; ++i) {
        const Branch& b = branches[i];
        const QString n = QString::number(i);
        const QString keyColumn = key.isEmpty() ? QLatin1String(b.warehouse) : key;
        QString sql = QStringLiteral("select %1 as %2,%3 from %4 a join %5 b on a.%6=b.%6 where 1=1%7%8")
                          .arg(keyColumn, keyName, QLatin1String(b.figures), QLatin1String(b.lines),
                               QLatin1String(b.header), QLatin1String(b.number), QLatin1String(b.posted),
                               rangeCondition(QStringLiteral("b.") + QLatin1String(b.date), n));
        listfilters::bindDateRange(params, from, to, QStringLiteral("ksrq") + n, QStringLiteral("jsrq") + n);
        if (warehouse) {
            sql += QStringLiteral(" and %1=:kfh%2").arg(QLatin1String(b.warehouse), n);
            params.insert(QStringLiteral("kfh") + n, *warehouse);
        }
        selects << sql + QStringLiteral(" group by ") + keyColumn;
    }
    // The first branch names the columns of the union.
    selects[0].replace(QStringLiteral("sum(a.rkjine),0.0,0.0,0.0,0.0"),
                       QStringLiteral("sum(a.rkjine) as rkcb,0.0 as xscb,0.0 as xsje,0.0 as llcb,0.0 as llje"));
    return QStringLiteral("with m as (%1) ").arg(selects.join(QStringLiteral(" union all ")));
}
const QString movementSums =
    QStringLiteral("sum(m.rkcb) as rkcb,sum(m.xscb) as xscb,sum(m.xsje) as xsje,sum(m.llcb) as llcb,"
                   "sum(m.llje) as llje");

SqlTable withMovementProfit(const SqlTable& groups) {
    return withProfitOf(groups, {QStringLiteral("xscb"), QStringLiteral("llcb")},
                        {QStringLiteral("xsje"), QStringLiteral("llje")}, {QStringLiteral("rkcb")});
}

// "记录共计：3条"
QString countText(int count) { return QStringLiteral("记录共计：%1条").arg(count); }

}  // namespace

QStringList sourceNames() { return {QStringLiteral("销售+领料"), QStringLiteral("销售"), QStringLiteral("领料")}; }

Source sourceOf(const QString& name) {
    const int i = int(sourceNames().indexOf(name));
    return i == 1 ? Source::Sales : i == 2 ? Source::Requisitions : Source::Both;
}

Decimal rate(Decimal profit, Decimal amount) {
    if (amount == Decimal())
        return Decimal();
    return Decimal::quotient(profit * Decimal::fromInt(100), amount, 2, Decimal::Halves::ToEven);
}

SqlTable partProfit(const Db& db, const ProfitFilter& filter) {
    const SqlTable groups = profitGroups(db, filter, QStringLiteral("a.pjcode,a.pjname,a.parea"),
                                         QStringLiteral("e.pjcode,e.pjname,e.parea"));
    SqlTable ordered;
    ordered.columns = {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("parea"),
                       QStringLiteral("sl"),     QStringLiteral("cb"),     QStringLiteral("je")};
    for (int r = 0; r < groups.rowCount(); ++r) {
        QVariantList row;
        for (const QString& c : ordered.columns)
            row << groups.value(r, c);
        ordered.rows << row;
    }
    return withProfit(ordered, true, QStringLiteral("pjcode"));
}

SqlTable customerProfit(const Db& db, const ProfitFilter& filter) {
    ProfitFilter f = filter;
    f.series.clear();
    f.model.clear();
    f.part.clear();
    const SqlTable groups = profitGroups(db, f, QStringLiteral("b.khmc"), QStringLiteral("e.khmc"));
    return withProfit(groups, false, QStringLiteral("khmc"));
}

SqlTable mechanicLabour(const Db& db, const QDate& from, const QDate& to) {
    const QString sql =
        QStringLiteral("select c.wx_man as xm,sum(c.man_haur) as gshj,sum(c.wxgsjine) as gsfhj,count(*) as wxtc from"
                       " (select a.wx_man,a.wx_no,sum(a.man_haur) as man_haur,sum(a.wxgsjine) as wxgsjine"
                       " from wx_xmtab a join wx_expense b on a.wx_no=b.wx_no join wx_receive r on a.wx_no=r.wx_no"
                       " where %1 group by a.wx_man,a.wx_no) c group by c.wx_man order by c.wx_man")
            .arg(settledInRange);
    return withSums(db.select(sql, listfilters::dateRange(from, to)),
                    {QStringLiteral("gshj"), QStringLiteral("gsfhj"), QStringLiteral("wxtc")});
}

SqlTable mechanicItems(const Db& db, const QString& mechanic, const QDate& from, const QDate& to) {
    return rowsBehind(db,
                      QStringLiteral("select a.xmdm,a.xmmc,a.man_haur,a.wxgsjine,a.wxwg_date,a.wx_no,r.cpcode"
                                     " from wx_xmtab a join wx_receive r on r.wx_no=a.wx_no"
                                     " join wx_expense b on b.wx_no=a.wx_no where a.wx_man=:xm and %1"
                                     " order by a.wx_no,a.xmdm")
                          .arg(settledInRange),
                      QStringLiteral("xm"), mechanic, from, to);
}

SqlTable settledCategories(const Db& db, const QDate& from, const QDate& to) {
    return settledGroups(db, QStringLiteral("a.flmc"), QStringLiteral("flmc"), from, to);
}

SqlTable settledBusinessCategories(const Db& db, const QDate& from, const QDate& to) {
    return settledGroups(db, businessCategory, QStringLiteral("ywflmc"), from, to);
}

SqlTable openCategories(const Db& db, const QDate& from, const QDate& to) {
    const QString sql = QStringLiteral("select a.flmc,count(a.wx_no) as lc,sum(o.llje) as llf,sum(o.llcb) as cbe"
                                       " from wx_receive a join %1 on o.wx_no=a.wx_no where %2"
                                       " group by a.flmc order by a.flmc")
                            .arg(requisitionsPerOrder, openOrder);
    SqlTable t = db.select(sql, listfilters::dateRange(from, to));
    return withSums(t, t.columns.mid(1));
}

SqlTable settledCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to) {
    return settledOrdersOf(db, QStringLiteral("a.flmc"), category, from, to);
}

SqlTable settledBusinessCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to) {
    const SqlTable orders = settledOrdersOf(db, businessCategory, category, from, to);
    return withSums(orders, orders.columns.mid(orders.columnIndex(QStringLiteral("gsf"))));
}

SqlTable openCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to) {
    return rowsBehind(db,
                      QStringLiteral("select a.wx_no,a.khmc,a.cpcode,a.wx_date,a.wxjd,o.llje as llf,o.llcb as cbe"
                                     " from wx_receive a join %1 on o.wx_no=a.wx_no"
                                     " where a.flmc=:flmc and %2 order by a.wx_no")
                          .arg(requisitionsPerOrder, openOrder),
                      QStringLiteral("flmc"), category, from, to);
}

SqlTable salesmanProfit(const Db& db, const QString& salesman, const QDate& from, const QDate& to) {
    SqlParams params = listfilters::dateRange(from, to);
    const QString sql =
        QStringLiteral("select b.jbr,sum(a.xsqty*a.costprice) as xscb,sum(a.xsjine) as xsje") + salesInRange +
        listfilters::fragmentConditions({{QStringLiteral("b.jbr"), salesman}}, QStringLiteral("f"), params) +
        QStringLiteral(" group by b.jbr order by b.jbr");
    return withProfitOf(db.select(sql, params), {QStringLiteral("xscb")}, {QStringLiteral("xsje")});
}

SqlTable salesmanByVehicle(const Db& db, const QString& salesman, Vehicle by, const QDate& from, const QDate& to) {
    const QString column = vehicleColumn(by);
    const QString sql =
        QStringLiteral("select a.%1,sum(a.xsqty*a.costprice) as xscb,sum(a.xsjine) as xsje").arg(column) +
        salesInRange + QStringLiteral(" and b.jbr=:xm group by a.%1 order by a.%1").arg(column);
    return withProfitOf(rowsBehind(db, sql, QStringLiteral("xm"), salesman, from, to), {QStringLiteral("xscb")},
                        {QStringLiteral("xsje")});
}

SqlTable partsSummary(const Db& db, const QDate& from, const QDate& to) {
    SqlParams params;
    const QString sql = movements({}, QStringLiteral("kfcode"), std::nullopt, from, to, params) +
                        QStringLiteral("select c.kfname as ckmc,m.kfcode,%1 from m left join (select kfcode,"
                                       "min(kfname) as kfname from depot group by kfcode) c on m.kfcode=c.kfcode"
                                       " group by m.kfcode,c.kfname order by m.kfcode")
                            .arg(movementSums);
    return withMovementProfit(db.select(sql, params));
}

SqlTable partsSummaryByVehicle(const Db& db, int warehouse, Vehicle by, const QDate& from, const QDate& to) {
    const QString name = by == Vehicle::Series ? QStringLiteral("cx") : QStringLiteral("cxing");
    SqlParams params;
    const QString sql = movements(QStringLiteral("a.") + vehicleColumn(by), name, warehouse, from, to, params) +
                        QStringLiteral("select m.%1,%2 from m group by m.%1 order by m.%1").arg(name, movementSums);
    return withMovementProfit(db.select(sql, params));
}

}  // namespace bizreports

namespace costcheck {

SqlTable settledOrders(const Db& db, const OrderFilter& f) {
    SqlParams params = listfilters::dateRange(f.from, f.to);
    const QString sql = QStringLiteral("select a.wx_no,a.cpcode,a.khmc,b.js_date from wx_receive a join wx_expense b"
                                       " on a.wx_no=b.wx_no where ") +
                        bizreports::settledInRange +
                        listfilters::fragmentConditions({{QStringLiteral("a.cpcode"), f.plate},
                                                         {QStringLiteral("a.wx_no"), f.order},
                                                         {QStringLiteral("a.khmc"), f.customer}},
                                                        QStringLiteral("f"), params);
    return db.select(sql + QStringLiteral(" order by a.wx_no"), params);
}

SqlTable issuedParts(const Db& db, const QString& order) {
    SqlTable t = db.select(QStringLiteral("select a.ll_no,a.pjcode,a.pjname,a.parea,a.llqty,a.units,a.costprice,"
                                          "a.llprice,round(a.llqty*a.costprice,2) as cbje,a.lljine"
                                          " from pjllmx a join pjllmxsum b on a.ll_no=b.ll_no where b.wx_no=:wxdh"
                                          " order by b.ll_date,a.ll_no"),
                           {{QStringLiteral("wxdh"), order}});
    return bizreports::withSums(t, {QStringLiteral("cbje"), QStringLiteral("lljine")});
}

}  // namespace costcheck

namespace reconciliation {

namespace {

const QString depotNames = QStringLiteral(
    " left join (select kfcode,min(kfname) as kfname from depot group by kfcode) c on a.kfcode=c.kfcode");

// The totals row of a reconciliation: the caption, the count in the second
// column and the given sums.
void appendTotals(SqlTable& t, int count, const QList<std::pair<QString, Decimal>>& sums) {
    QVariantList totals = totalsrow::of(t, {});
    totals[1] = bizreports::countText(count);
    for (const auto& [column, sum] : sums)
        totals[t.columnIndex(column)] = sum.toDouble();
    t.rows << totals;
}

}  // namespace

SqlTable stockIns(const Db& db, const PurchaseFilter& f) {
    SqlParams params = listfilters::dateRange(f.from, f.to);
    QString sql = QStringLiteral("select a.rk_no,a.gname,a.gcode,a.fplb,a.shl,a.hjjine,a.she,a.hjjine_hs,a.rk_date,"
                                 "a.kfcode,c.kfname,a.cg_name,a.czy,a.rkremark from rkmxsum a") +
                  depotNames + QStringLiteral(" where a.rkjd=0") +
                  bizreports::rangeCondition(QStringLiteral("a.rk_date"), {}) +
                  listfilters::fragmentConditions({{QStringLiteral("a.rk_no"), f.number},
                                                   {QStringLiteral("a.gname"), f.supplier},
                                                   {QStringLiteral("a.fplb"), f.invoiceType}},
                                                  QStringLiteral("f"), params);
    if (f.warehouse) {
        sql += QStringLiteral(" and a.kfcode=:kfid");
        params.insert(QStringLiteral("kfid"), *f.warehouse);
    }
    SqlTable t = db.select(sql + QStringLiteral(" order by a.rk_date,a.rk_no"), params);
    QList<std::pair<QString, Decimal>> sums = {
        {QStringLiteral("hjjine"), {}}, {QStringLiteral("she"), {}}, {QStringLiteral("hjjine_hs"), {}}};
    for (auto& [column, sum] : sums)
        for (int r = 0; r < t.rowCount(); ++r)
            sum += t.decimal(r, column);
    const int count = t.rowCount();
    appendTotals(t, count, sums);
    return t;
}

SqlTable sales(const Db& db, const SalesFilter& f) {
    SqlParams params = listfilters::dateRange(f.from, f.to);
    const QString where = QStringLiteral(" where 1=1") + bizreports::rangeCondition(QStringLiteral("a.xs_date"), {}) +
                          listfilters::fragmentConditions({{QStringLiteral("a.xs_no"), f.number},
                                                           {QStringLiteral("a.khmc"), f.customer},
                                                           {QStringLiteral("a.fplx"), f.invoiceType}},
                                                          QStringLiteral("f"), params);
    SqlTable t = db.select(
        QStringLiteral("select distinct a.xs_no,a.khmc,a.khcode,a.fplx,a.shl,a.xscbe,a.xsdjine,a.she,a.xsdjine_hs,"
                       "a.xs_date,a.jbr,a.czy,a.xsremark,c.kfcode from pjxsmxsum a join pjxsmx c on a.xs_no=c.xs_no") +
            where + QStringLiteral(" order by a.xs_date,a.xs_no,c.kfcode"),
        params);
    // The totals count and add up the headers alone, once per document.
    const SqlTable headers =
        db.select(QStringLiteral("select a.xscbe,a.xsdjine,a.she,a.xsdjine_hs from pjxsmxsum a") + where, params);
    QList<std::pair<QString, Decimal>> sums = {{QStringLiteral("xscbe"), {}},
                                               {QStringLiteral("xsdjine"), {}},
                                               {QStringLiteral("she"), {}},
                                               {QStringLiteral("xsdjine_hs"), {}}};
    for (int r = 0; r < headers.rowCount(); ++r) {
        const bool isReturn = headers.decimal(r, QStringLiteral("xsdjine")) < Decimal();
        for (auto& [column, sum] : sums) {
            const Decimal value = headers.decimal(r, column);
            sum += column == QStringLiteral("xscbe") && isReturn ? -value : value;
        }
    }
    appendTotals(t, headers.rowCount(), sums);
    return t;
}

}  // namespace reconciliation
