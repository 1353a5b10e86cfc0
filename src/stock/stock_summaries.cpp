#include "stock/stock_summaries.h"

#include "app/list_filters.h"
#include "app/totals_row.h"
#include "data/sql_functions.h"

namespace stocksummary {

namespace {

// A date range as bound: the start day and the day after the end, so
// "yyyy-MM-dd hh:mm:ss" texts of the last day fall inside and an index on
// the date column serves the condition.
SqlParams rangeParams(int kfcode, const QDate& from, const QDate& to) {
    SqlParams params = listfilters::dateRange(from, to);
    params.insert(QStringLiteral("kfh"), kfcode);
    return params;
}

// Every sum per part once: the current stock folds the part's cost layers,
// so a movement is never repeated for each layer. For the first rows %1
// limits the parts read, taken in key order from the warehouse's stock rows
// and the parts that moved, and %2 joins the stock to those parts, so only
// their own stock rows are read; for the whole summary both are empty (a
// join of every stock row with every part costs far more than reading the
// warehouse's stock once).
const QString summaryStatement = QStringLiteral(
    "with rk as (select a.pjcode,a.parea,sum(a.rkqty) as rks,round(sum(a.rkqty*a.rkdj),2) as rkje\n"
    " from rkmx a join rkmxsum b on a.rk_no=b.rk_no\n"
    " where b.kfcode=:kfh and coalesce(b.rkjd,0)<>1 and b.rk_date>=:ksrq and b.rk_date<:jsrq\n"
    " group by a.pjcode,a.parea),\n"
    "ck as (select c.pjcode,c.parea,sum(c.qty) as cks,round(sum(c.je),2) as ckje from (\n"
    " select a.pjcode,a.parea,a.xsqty as qty,round(a.xsqty*a.costprice,2) as je\n"
    " from pjxsmx a join pjxsmxsum b on a.xs_no=b.xs_no\n"
    " where a.kfcode=:kfh and b.xs_date>=:ksrq and b.xs_date<:jsrq\n"
    " union all\n"
    " select a.pjcode,a.parea,a.llqty as qty,round(a.llqty*a.costprice,2) as je\n"
    " from pjllmx a join pjllmxsum b on a.ll_no=b.ll_no\n"
    " where a.kfcode=:kfh and b.ll_date>=:ksrq and b.ll_date<:jsrq) c\n"
    " group by c.pjcode,c.parea),\n"
    "dc as (select pjcode,parea,sum(dbqty) as dcs,round(sum(dbqty*dbdj),2) as dcje from dbmx\n"
    " where ykfcode=:kfh and coalesce(bj,0)=0 and db_date>=:ksrq and db_date<:jsrq group by pjcode,parea),\n"
    "dr as (select pjcode,parea,sum(dbqty) as drs,round(sum(dbqty*dbdj),2) as drje from dbmx\n"
    " where xkfcode=:kfh and coalesce(bj,0)=0 and db_date>=:ksrq and db_date<:jsrq group by pjcode,parea),\n"
    "xz as (select pjcode,parea,sum(xzh_qty-xzq_qty) as xzs from kcxz\n"
    " where kfcode=:kfh and xz_date>=:ksrq and xz_date<:jsrq group by pjcode,parea),\n"
    // The parts: the warehouse's stock rows and the parts that moved.
    "moved as (select pjcode,parea from rk union select pjcode,parea from ck\n"
    " union select pjcode,parea from dc union select pjcode,parea from dr union select pjcode,parea from xz),\n"
    "stocked as (select distinct pjcode,parea from pjkctabx where kfcode=:kfh order by pjcode,parea %1),\n"
    "parts as (select pjcode,parea from (select pjcode,parea from stocked\n"
    " union select pjcode,parea from moved) u order by pjcode,parea %1),\n"
    "kc as (select k.pjcode,k.parea,sum(k.qty) as jcs,sum(k.qty*k.costprice) as val,max(k.costprice) as maxcost\n"
    " from pjkctabx k %2 where k.kfcode=:kfh\n"
    " group by k.pjcode,k.parea)\n"
    // The opening figures: the stock now less what came in plus what went
    // out (rounded by roundedOpenings). A part stays when any of its amounts is
    // not zero; the others never leave the engine.
    "select pjcode,pjname,parea,\n"
    " coalesce(jcs,0)-coalesce(drs,0)+coalesce(dcs,0)+coalesce(cks,0)-coalesce(rks,0)-coalesce(xzs,0) as qcs,\n"
    " coalesce(jcje,0)-coalesce(drje,0)+coalesce(dcje,0)+coalesce(ckje,0)-coalesce(rkje,0)-coalesce(xzje,0) as qcje,\n"
    " rks,rkje,cks,ckje,dcs,dcje,drs,drje,xzs,xzje,jcs,jcje from (\n"
    "select p.pjcode,n.pjname,p.parea,rk.rks,rk.rkje,ck.cks,ck.ckje,dc.dcs,dc.dcje,dr.drs,dr.drje,xz.xzs,\n"
    " round(xz.xzs*coalesce(kc.val/nullif(kc.jcs,0),kc.maxcost,0),2) as xzje,\n"
    " kc.jcs,round(kc.val,2) as jcje\n"
    "from parts p\n"
    " left join rk on rk.pjcode=p.pjcode and rk.parea=p.parea\n"
    " left join ck on ck.pjcode=p.pjcode and ck.parea=p.parea\n"
    " left join dc on dc.pjcode=p.pjcode and dc.parea=p.parea\n"
    " left join dr on dr.pjcode=p.pjcode and dr.parea=p.parea\n"
    " left join xz on xz.pjcode=p.pjcode and xz.parea=p.parea\n"
    " left join kc on kc.pjcode=p.pjcode and kc.parea=p.parea\n"
    " left join pjdata n on n.pjcode=p.pjcode and n.parea=p.parea) s\n"
    "where coalesce(rkje,0)<>0 or coalesce(ckje,0)<>0 or coalesce(dcje,0)<>0 or coalesce(drje,0)<>0\n"
    " or coalesce(xzje,0)<>0 or coalesce(jcje,0)<>0\n"
    "order by pjcode,parea");

// The rows of the statement, first rows or whole, with the opening figures
// rounded as the engines' round() does (quantities to 4 places, amounts to
// the cent): the server would call its rounding function for every part on
// an expression of this size.
SqlTable roundedOpenings(SqlTable rows) {
    const int qcs = rows.columnIndex(QStringLiteral("qcs"));
    const int qcje = rows.columnIndex(QStringLiteral("qcje"));
    for (QVariantList& row : rows.rows) {
        row[qcs] = roundDecimal(row.at(qcs).toDouble(), 4, Halves::ToEven);
        row[qcje] = roundDecimal(row.at(qcje).toDouble(), 2, Halves::ToEven);
    }
    return rows;
}

QVariant shown(const QVariant& value) { return value.isNull() ? QVariant() : QVariant(value.toDouble()); }

}  // namespace

const QList<QPair<QString, QString>>& summaryColumns() {
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("pjcode"), QStringLiteral("配件编号")}, {QStringLiteral("pjname"), QStringLiteral("配件名称")},
        {QStringLiteral("parea"), QStringLiteral("产地")},      {QStringLiteral("qcs"), QStringLiteral("期初数")},
        {QStringLiteral("qcje"), QStringLiteral("期初金额")},   {QStringLiteral("rks"), QStringLiteral("入库数")},
        {QStringLiteral("rkje"), QStringLiteral("入库金额")},   {QStringLiteral("cks"), QStringLiteral("出库数")},
        {QStringLiteral("ckje"), QStringLiteral("出库金额")},   {QStringLiteral("dcs"), QStringLiteral("调出数")},
        {QStringLiteral("dcje"), QStringLiteral("调出金额")},   {QStringLiteral("drs"), QStringLiteral("调入数")},
        {QStringLiteral("drje"), QStringLiteral("调入金额")},   {QStringLiteral("xzs"), QStringLiteral("修正数")},
        {QStringLiteral("xzje"), QStringLiteral("修正金额")},   {QStringLiteral("jcs"), QStringLiteral("结存数")},
        {QStringLiteral("jcje"), QStringLiteral("结存金额")}};
    return columns;
}

QVariantList totalRow(const SqlTable& rows) {
    // The amounts summed (the opening amount too), no quantities.
    QStringList amounts;
    for (const QString& column : rows.columns)
        if (column.endsWith(QLatin1String("je")))
            amounts << column;
    return totalsrow::of(rows, amounts);
}

SqlTable summary(const Db& db, int kfcode, const QDate& from, const QDate& to) {
    SqlTable out =
        roundedOpenings(db.select(summaryStatement.arg(QString(), QString()), rangeParams(kfcode, from, to)));
    out.rows << totalRow(out);
    return out;
}

SqlTable firstRows(const Db& db, int kfcode, const QDate& from, const QDate& to, int parts) {
    SqlParams params = rangeParams(kfcode, from, to);
    params.insert(QStringLiteral("ts"), parts);
    return roundedOpenings(
        db.select(summaryStatement.arg(QStringLiteral("limit :ts"),
                                       QStringLiteral("join parts p on p.pjcode=k.pjcode and p.parea=k.parea")),
                  params));
}

// --- the movements of one part ---

namespace {

const QString movementStatement =
    QStringLiteral("select dh,zy,rsl,csl,rq from (\n"
                   " select a.rk_no as dh,b.gname as zy,a.rkqty as rsl,null as csl,b.rk_date as rq\n"
                   " from rkmx a join rkmxsum b on a.rk_no=b.rk_no\n"
                   " where a.pjcode=:pjh and a.parea=:cd and b.kfcode=:kfh and coalesce(b.rkjd,0)<>1\n"
                   " union all\n"
                   " select a.xs_no,b.khmc,null,a.xsqty,b.xs_date from pjxsmx a join pjxsmxsum b on a.xs_no=b.xs_no\n"
                   " where a.pjcode=:pjh and a.parea=:cd and a.kfcode=:kfh\n"
                   " union all\n"
                   " select a.ll_no,b.khmc,null,a.llqty,b.ll_date from pjllmx a join pjllmxsum b on a.ll_no=b.ll_no\n"
                   " where a.pjcode=:pjh and a.parea=:cd and a.kfcode=:kfh\n"
                   " union all\n"
                   " select db_no,'',dbqty,null,db_date from dbmx\n"
                   " where pjcode=:pjh and parea=:cd and xkfcode=:kfh and coalesce(bj,0)=0\n"
                   " union all\n"
                   " select db_no,'',null,dbqty,db_date from dbmx\n"
                   " where pjcode=:pjh and parea=:cd and ykfcode=:kfh and coalesce(bj,0)=0\n"
                   " union all\n"
                   " select xz_no,'库存修正',case when xzh_qty>=xzq_qty then xzh_qty-xzq_qty end,\n"
                   "  case when xzh_qty<xzq_qty then xzq_qty-xzh_qty end,xz_date from kcxz\n"
                   " where pjcode=:pjh and parea=:cd and kfcode=:kfh) m\n"
                   "order by rq,dh");

}  // namespace

const QList<QPair<QString, QString>>& movementColumns() {
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("dh"), QStringLiteral("单号")},    {QStringLiteral("zy"), QStringLiteral("摘要")},
        {QStringLiteral("rsl"), QStringLiteral("入库数")}, {QStringLiteral("csl"), QStringLiteral("出库数")},
        {QStringLiteral("jcs"), QStringLiteral("结存数")}, {QStringLiteral("rq"), QStringLiteral("日期")}};
    return columns;
}

SqlTable movements(const Db& db, int kfcode, const QString& pjcode, const QString& parea) {
    const SqlParams part{{QStringLiteral("kfh"), kfcode},
                         {QStringLiteral("pjh"), pjcode.trimmed()},
                         {QStringLiteral("cd"), parea.trimmed()}};
    const Decimal current = Decimal::fromVariant(db.scalar(
        QStringLiteral("select coalesce(sum(qty),0) from pjkctabx where pjcode=:pjh and parea=:cd and kfcode=:kfh"),
        part));
    const SqlTable rows = db.select(movementStatement, part);
    SqlTable out;
    for (const auto& column : movementColumns())
        out.columns << column.first;
    // Counted back from the stock now: the last movement leaves the stock
    // row's quantity, each earlier one what the next started from.
    QList<Decimal> balances(rows.rowCount());
    Decimal after = current;
    for (int r = rows.rowCount() - 1; r >= 0; --r) {
        balances[r] = after;
        after = after - rows.decimal(r, QStringLiteral("rsl")) + rows.decimal(r, QStringLiteral("csl"));
    }
    for (int r = 0; r < rows.rowCount(); ++r)
        out.rows << QVariantList{rows.text(r, QStringLiteral("dh")),
                                 rows.text(r, QStringLiteral("zy")),
                                 shown(rows.value(r, QStringLiteral("rsl"))),
                                 shown(rows.value(r, QStringLiteral("csl"))),
                                 balances.at(r).toDouble(),
                                 rows.text(r, QStringLiteral("rq"))};
    out.rows << QVariantList{
        QStringLiteral("当前库存数："), QVariant(), QVariant(), QVariant(), current.toDouble(), QVariant()};
    return out;
}

// --- slow and fast movers ---

namespace {

// The analysis of slow and fast movers, for both engines.
const QString moverStatement = QStringLiteral(
    "with received as (select distinct a.pjcode,a.parea from rkmx a join rkmxsum b on a.rk_no=b.rk_no\n"
    " where b.kfcode=:kfh and coalesce(b.rkjd,0)<>1 and a.rkqty>0 and b.rk_date>=:rksrq and b.rk_date<:rjsrq),\n"
    "issues as (select x.pjcode,x.parea,count(*) as cs from (\n"
    " select a.pjcode,a.parea from pjxsmx a join pjxsmxsum b on a.xs_no=b.xs_no\n"
    " where a.kfcode=:kfh and a.xsqty>0 and b.xs_date>=:cksrq and b.xs_date<:cjsrq\n"
    " union all\n"
    " select a.pjcode,a.parea from pjllmx a join pjllmxsum b on a.ll_no=b.ll_no\n"
    " where a.kfcode=:kfh and a.llqty>0 and b.ll_date>=:cksrq and b.ll_date<:cjsrq) x\n"
    " group by x.pjcode,x.parea),\n"
    "depots as (select kfcode,max(kfname) as kfname from depot group by kfcode)\n"
    "select k.pjcode,p.pjname,k.parea,k.qty,k.costprice,p.chexing,p.chexi,p.hplace,d.kfname,k.kfcode\n"
    "from pjkctabx k\n"
    " join received r on r.pjcode=k.pjcode and r.parea=k.parea\n"
    " left join issues i on i.pjcode=k.pjcode and i.parea=k.parea\n"
    " left join pjdata p on p.pjcode=k.pjcode and p.parea=k.parea\n"
    " left join depots d on d.kfcode=k.kfcode\n"
    "where k.kfcode=:kfh and %1\n"
    "order by k.pjcode,k.parea");

}  // namespace

Posted<int> parseCount(const QString& text, const QString& field) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Posted<int>::failure(moverInputRefused);
    bool ok = false;
    const int count = trimmed.toInt(&ok);
    if (!ok)
        return Posted<int>::failure(field + QStringLiteral("“") + trimmed +
                                    QStringLiteral("”不是整数，请输入大于0的整数。"));
    if (count <= 0)
        return Posted<int>::failure(moverInputRefused);
    return Posted<int>::success(count);
}

SqlTable movers(const Db& db, Movers kind, const MoverFilter& filter, int count) {
    const QString condition =
        kind == Movers::Slow ? QStringLiteral("coalesce(i.cs,0)<:cl") : QStringLiteral("coalesce(i.cs,0)>:cl");
    SqlParams params{{QStringLiteral("kfh"), filter.kfcode}, {QStringLiteral("cl"), count}};
    listfilters::bindDateRange(params, filter.receivedFrom, filter.receivedTo, QStringLiteral("rksrq"),
                               QStringLiteral("rjsrq"));
    listfilters::bindDateRange(params, filter.issuedFrom, filter.issuedTo, QStringLiteral("cksrq"),
                               QStringLiteral("cjsrq"));
    return db.select(moverStatement.arg(condition), params);
}

const QList<QPair<QString, QString>>& moverColumns() {
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("pjcode"), QStringLiteral("配件编号")},  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
        {QStringLiteral("parea"), QStringLiteral("产地")},       {QStringLiteral("qty"), QStringLiteral("库存数")},
        {QStringLiteral("costprice"), QStringLiteral("成本价")}, {QStringLiteral("chexing"), QStringLiteral("车型")},
        {QStringLiteral("chexi"), QStringLiteral("车系")},       {QStringLiteral("hplace"), QStringLiteral("货位")},
        {QStringLiteral("kfname"), QStringLiteral("仓库")}};
    return columns;
}

}  // namespace stocksummary
