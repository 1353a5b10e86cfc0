#include "stock/stock_summaries.h"

#include "app/list_filters.h"
#include "app/totals_row.h"
#include "data/sql_functions.h"

#include <algorithm>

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

// The sums per part of each source of movements over the date range
// ({movements}) and of the warehouse's stock now ({stock}), which the
// whole summary and its totals share.
const QString movementSums = QStringLiteral(
    "rk as (select a.pjcode,a.parea,sum(a.rkqty) as rks,round(sum(a.rkqty*a.rkdj),2) as rkje\n"
    " from rkmx a{join} rkmxsum b\n"
    " where a.rk_no=b.rk_no{bound:a} and b.kfcode=:kfh and coalesce(b.rkjd,0)<>1\n"
    " and b.rk_date>=:ksrq and b.rk_date<:jsrq\n"
    " group by a.pjcode,a.parea),\n"
    "ck as (select c.pjcode,c.parea,sum(c.qty) as cks,round(sum(c.je),2) as ckje from (\n"
    " select a.pjcode,a.parea,a.xsqty as qty,round(a.xsqty*a.costprice,2) as je\n"
    " from pjxsmx a{join} pjxsmxsum b\n"
    " where a.xs_no=b.xs_no{bound:a} and a.kfcode=:kfh and b.xs_date>=:ksrq and b.xs_date<:jsrq\n"
    " union all\n"
    " select a.pjcode,a.parea,a.llqty as qty,round(a.llqty*a.costprice,2) as je\n"
    " from pjllmx a{join} pjllmxsum b\n"
    " where a.ll_no=b.ll_no{bound:a} and a.kfcode=:kfh and b.ll_date>=:ksrq and b.ll_date<:jsrq) c\n"
    " group by c.pjcode,c.parea),\n"
    "dc as (select d.pjcode,d.parea,sum(d.dbqty) as dcs,round(sum(d.dbqty*d.dbdj),2) as dcje from dbmx d\n"
    " where d.ykfcode=:kfh{bound:d} and coalesce(d.bj,0)=0 and d.db_date>=:ksrq and d.db_date<:jsrq\n"
    " group by d.pjcode,d.parea),\n"
    "dr as (select d.pjcode,d.parea,sum(d.dbqty) as drs,round(sum(d.dbqty*d.dbdj),2) as drje from dbmx d\n"
    " where d.xkfcode=:kfh{bound:d} and coalesce(d.bj,0)=0 and d.db_date>=:ksrq and d.db_date<:jsrq\n"
    " group by d.pjcode,d.parea),\n"
    "xz as (select x.pjcode,x.parea,sum(x.xzh_qty-x.xzq_qty) as xzs from kcxz x\n"
    " where x.kfcode=:kfh{bound:x} and x.xz_date>=:ksrq and x.xz_date<:jsrq group by x.pjcode,x.parea)");
const QString stockSums = QStringLiteral(
    "kc as (select k.pjcode,k.parea,sum(k.qty) as jcs,sum(k.qty*k.costprice) as val,max(k.costprice) as maxcost\n"
    " from pjkctabx k{kcparts} where k.kfcode=:kfh{bound:k}\n"
    " group by k.pjcode,k.parea)");
// A part's correction valued at its average cost (its highest cost while
// it has no stock) and its stock valued, each rounded to the cent.
const QString correctionAmount = QStringLiteral("round(xz.xzs*coalesce(kc.val/nullif(kc.jcs,0),kc.maxcost,0),2)");
const QString stockAmount = QStringLiteral("round(kc.val,2)");

// Every sum per part once: the current stock folds the part's cost layers,
// so a movement is never repeated for each layer. The statement has three
// shapes (see shaped()). The whole summary reads each source by its date
// range and the warehouse's stock once: a join of every stock row with
// every part costs far more. The first rows limit the parts ({limit}),
// taken in key order from the warehouse's stock rows and the parts that
// moved, and read the stock of those parts only ({kcparts}). When the last
// of those parts is known, every source is read up to it instead
// ({bound:...}): each document line through its part's index, then its
// header ({join} "cross join" keeps SQLite reading the lines first; the
// server takes that order from its statistics), so the first parts of a
// large shop never read a month of its documents.
const QString summaryStatement = QStringLiteral(
    "with {movements},\n"
    // The parts: the warehouse's stock rows and the parts that moved.
    "moved as (select pjcode,parea from rk union select pjcode,parea from ck\n"
    " union select pjcode,parea from dc union select pjcode,parea from dr union select pjcode,parea from xz),\n"
    "stocked as (select distinct pjcode,parea from pjkctabx where kfcode=:kfh order by pjcode,parea{limit}),\n"
    "parts as (select pjcode,parea from (select pjcode,parea from stocked\n"
    " union select pjcode,parea from moved) u order by pjcode,parea{limit}),\n"
    "{stock}\n"
    // The opening figures: the stock now less what came in plus what went
    // out (rounded by roundedOpenings). A part stays when any of its amounts is
    // not zero; the others never leave the engine.
    "select pjcode,pjname,parea,\n"
    " coalesce(jcs,0)-coalesce(drs,0)+coalesce(dcs,0)+coalesce(cks,0)-coalesce(rks,0)-coalesce(xzs,0) as qcs,\n"
    " coalesce(jcje,0)-coalesce(drje,0)+coalesce(dcje,0)+coalesce(ckje,0)-coalesce(rkje,0)-coalesce(xzje,0) as qcje,\n"
    " rks,rkje,cks,ckje,dcs,dcje,drs,drje,xzs,xzje,jcs,jcje from (\n"
    "select p.pjcode,n.pjname,p.parea,rk.rks,rk.rkje,ck.cks,ck.ckje,dc.dcs,dc.dcje,dr.drs,dr.drje,xz.xzs,\n"
    " {xzje} as xzje,\n"
    " kc.jcs,{jcje} as jcje\n"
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

// The whole number nearest to x, the same on both engines: a cast to bigint
// rounds on the server but cuts off the fraction in the file, and the
// correction turns either into the nearest. At a half the engines may still
// differ; no caller uses the result there.
QString nearestWhole(const QString& x) {
    return QStringLiteral("(cast(%1 as bigint)+case when %1-cast(%1 as bigint)>0.5 then 1"
                          " when %1-cast(%1 as bigint)<-0.5 then -1 else 0 end)")
        .arg(x);
}

// The sum in cents of an amount already rounded to the cent, over `from`.
QString centsSum(const QString& amount, const QString& from) {
    return QStringLiteral("(select cast(coalesce(sum(%1),0) as bigint) from (select (%2)*100 as c from %3) s)")
        .arg(nearestWhole(QStringLiteral("c")), amount, from);
}

// The stock amount in cents: each part's value rounded to the cent as the
// summary rounds it. round() costs a call of the program's function per
// part (on the server 200,000 of them take half a second), yet a value
// whose cents are not within a thousandth of a half has but one nearest
// cent, whatever digits the rounding reads: only the others (and values
// too large for that certainty) are rounded with round().
QString stockCents() {
    return QStringLiteral("(select cast(coalesce(sum(case when abs(c-n)<0.499 then n else %1 end),0) as bigint) from\n"
                          "  (select val,c,case when abs(c)<1e11 then %2 end as n from\n"
                          "   (select val,val*100 as c from (select sum(k.qty*k.costprice) as val from pjkctabx k\n"
                          "    where k.kfcode=:kfh and k.pjcode is not null and k.parea is not null\n"
                          "    group by k.pjcode,k.parea) v) v) kc)")
        .arg(nearestWhole(QStringLiteral("({jcje})*100")), nearestWhole(QStringLiteral("c")));
}

// The amounts of the row "合计" on their own, without a row per part: each
// part's amount as the whole summary rounds it, summed in whole cents so
// the sum is exact on both engines (a sum of 200,000 floating amounts is
// not). A part whose code or origin is null has no row in the summary (its
// joins never match) and is left out here as well. The opening amount
// follows from these in the program, as each part's does from its own.
// The stock is read twice, each time for what it is needed: its value per
// part alone for the stock amount (the summary's three figures per part
// cost twice as much on a large warehouse), and the stock of the corrected
// parts only, through their keys, to value the corrections.
const QString& totalsStatement() {
    static const QString statement = [] {
        const QString keyed = QStringLiteral(" where pjcode is not null and parea is not null");
        QStringList columns;
        for (const char* source : {"rk", "ck", "dc", "dr"}) {
            const QString column = QLatin1String(source) + QStringLiteral("je");
            columns << centsSum(column, QLatin1String(source) + keyed) + QStringLiteral(" as ") + column;
        }
        columns << centsSum(QStringLiteral("{xzje}"),
                            QStringLiteral("xz join kc on kc.pjcode=xz.pjcode and kc.parea=xz.parea")) +
                       QStringLiteral(" as xzje")
                << stockCents() + QStringLiteral(" as jcje");
        QString corrected = stockSums;
        corrected.replace(QLatin1String("{bound:k}"),
                          QLatin1String(" and (k.pjcode,k.parea) in (select pjcode,parea from xz)"));
        return QStringLiteral("with {movements},\n") + corrected + QStringLiteral("\nselect ") +
               columns.join(QStringLiteral(",\n "));
    }();
    return statement;
}

// A statement with the shared pieces in place, in one of its shapes (see
// summaryStatement); the totals are read in the whole summary's shape.
enum class Shape { Whole, First, FirstUpToPart };
QString shaped(const QString& statement, Shape shape) {
    const bool first = shape != Shape::Whole;
    const bool bounded = shape == Shape::FirstUpToPart;
    QString out = statement;
    out.replace(QLatin1String("{movements}"), movementSums);
    out.replace(QLatin1String("{stock}"), stockSums);
    out.replace(QLatin1String("{xzje}"), correctionAmount);
    out.replace(QLatin1String("{jcje}"), stockAmount);
    out.replace(QLatin1String("{limit}"), first ? QStringLiteral(" limit :ts") : QString());
    out.replace(QLatin1String("{join}"), bounded ? QStringLiteral(" cross join") : QStringLiteral(","));
    out.replace(QLatin1String("{kcparts}"),
                first && !bounded ? QStringLiteral(" join parts p on p.pjcode=k.pjcode and p.parea=k.parea")
                                  : QString());
    for (const char* alias : {"a", "d", "x", "k"})
        out.replace(QStringLiteral("{bound:%1}").arg(QLatin1String(alias)),
                    bounded ? QStringLiteral(" and (%1.pjcode,%1.parea)<=(:pk,:pa)").arg(QLatin1String(alias))
                            : QString());
    return out;
}

// The warehouse's first `parts` stocked parts in key order (fewer when it
// has fewer): pjcode, parea.
SqlTable firstStockedParts(const Db& db, int kfcode, int parts) {
    return db.select(QStringLiteral("select pjcode,parea from pjkctabx where kfcode=:kfh group by pjcode,parea\n"
                                    "order by pjcode,parea limit :n"),
                     {{QStringLiteral("kfh"), kfcode}, {QStringLiteral("n"), std::max(parts, 0)}});
}

// The stock-in, sales and requisition lines of the parts up to row `last`
// of `parts` in key order (every warehouse, every day) are few: read through
// the parts' index they cost less than a large shop's month read by date.
// Counted up to the limit only.
constexpr int fewLines = 20000;
bool fewLinesUpTo(const Db& db, const SqlTable& parts, int last) {
    const SqlParams bound{{QStringLiteral("pk"), parts.value(last, QStringLiteral("pjcode"))},
                          {QStringLiteral("pa"), parts.value(last, QStringLiteral("parea"))},
                          {QStringLiteral("cap"), fewLines}};
    QStringList counts;
    for (const char* table : {"rkmx", "pjxsmx", "pjllmx"})
        counts << QStringLiteral(
                      "(select count(*) from (select 1 from %1 where (pjcode,parea)<=(:pk,:pa) limit :cap) l)")
                      .arg(QLatin1String(table));
    return db.scalar(QStringLiteral("select ") + counts.join(QLatin1Char('+')), bound).toInt() < fewLines;
}

// Binds :pk and :pa to the last of the warehouse's first `parts` stocked
// parts when it has that many and the parts up to it have few document
// lines: the first rows of the summary are all among the parts up to it,
// as that many parts with stock already are. A stocked part whose code or
// origin is null is no bound: the engines sort nulls at different ends.
bool boundFirstParts(const Db& db, int kfcode, int parts, SqlParams& params) {
    const SqlTable stocked = firstStockedParts(db, kfcode, parts);
    if (parts < 1 || stocked.rowCount() < parts)
        return false;
    const QVariant code = stocked.value(parts - 1, QStringLiteral("pjcode"));
    const QVariant origin = stocked.value(parts - 1, QStringLiteral("parea"));
    if (code.isNull() || origin.isNull() || !fewLinesUpTo(db, stocked, parts - 1))
        return false;
    params.insert(QStringLiteral("pk"), code);
    params.insert(QStringLiteral("pa"), origin);
    return true;
}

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
    SqlTable out = roundedOpenings(db.select(shaped(summaryStatement, Shape::Whole), rangeParams(kfcode, from, to)));
    out.rows << totalRow(out);
    return out;
}

QVariantList totals(const Db& db, int kfcode, const QDate& from, const QDate& to) {
    const SqlTable sums = db.select(shaped(totalsStatement(), Shape::Whole), rangeParams(kfcode, from, to));
    const auto amount = [&sums](const char* column) {
        return Decimal::quotient(sums.decimal(0, QLatin1String(column)), Decimal::fromInt(100), 2);
    };
    const Decimal opening =
        amount("jcje") - amount("drje") + amount("dcje") + amount("ckje") - amount("rkje") - amount("xzje");
    SqlTable row;
    for (const auto& column : summaryColumns())
        row.columns << column.first;
    QVariantList out(row.columns.size());
    out[0] = totalsrow::caption;
    out[row.columnIndex(QStringLiteral("qcje"))] = opening.toDouble();
    for (const char* column : {"rkje", "ckje", "dcje", "drje", "xzje", "jcje"})
        out[row.columnIndex(QLatin1String(column))] = amount(column).toDouble();
    return out;
}

SqlTable firstRows(const Db& db, int kfcode, const QDate& from, const QDate& to, int parts) {
    SqlParams params = rangeParams(kfcode, from, to);
    params.insert(QStringLiteral("ts"), parts);
    const bool bounded = boundFirstParts(db, kfcode, parts, params);
    return roundedOpenings(db.select(shaped(summaryStatement, bounded ? Shape::FirstUpToPart : Shape::First), params));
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

// The analysis of slow and fast movers, for both engines. The whole result
// reads the stock-ins of the first range and the issues of the second by
// date; {condition} compares a part's issues with the count.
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
    "select {columns}\n"
    "from pjkctabx k\n"
    " join received r on r.pjcode=k.pjcode and r.parea=k.parea\n"
    " left join issues i on i.pjcode=k.pjcode and i.parea=k.parea\n"
    " left join pjdata p on p.pjcode=k.pjcode and p.parea=k.parea\n"
    " left join depots d on d.kfcode=k.kfcode\n"
    "where k.kfcode=:kfh and {condition}(coalesce(i.cs,0))\n"
    "order by {order}");

// The first rows: the warehouse's first :ts stocked parts in key order,
// each asked on its own through the parts' indexes whether it came in in
// the first range and how often it went out in the second (the cross joins
// keep SQLite reading a part's lines first, then their headers). However
// large the shop, that is the lines of :ts parts.
const QString firstMoverStatement = QStringLiteral(
    "with stocked as (select pjcode,parea from pjkctabx where kfcode=:kfh\n"
    " group by pjcode,parea order by pjcode,parea limit :ts),\n"
    "chosen as (select s.pjcode,s.parea from stocked s\n"
    " where exists(select 1 from rkmx a cross join rkmxsum b where a.rk_no=b.rk_no\n"
    "  and a.pjcode=s.pjcode and a.parea=s.parea and b.kfcode=:kfh and coalesce(b.rkjd,0)<>1 and a.rkqty>0\n"
    "  and b.rk_date>=:rksrq and b.rk_date<:rjsrq)\n"
    " and {condition}((select count(*) from pjxsmx a cross join pjxsmxsum b where a.xs_no=b.xs_no\n"
    "  and a.pjcode=s.pjcode and a.parea=s.parea and a.kfcode=:kfh and a.xsqty>0\n"
    "  and b.xs_date>=:cksrq and b.xs_date<:cjsrq)\n"
    " +(select count(*) from pjllmx a cross join pjllmxsum b where a.ll_no=b.ll_no\n"
    "  and a.pjcode=s.pjcode and a.parea=s.parea and a.kfcode=:kfh and a.llqty>0\n"
    "  and b.ll_date>=:cksrq and b.ll_date<:cjsrq))),\n"
    "depots as (select kfcode,max(kfname) as kfname from depot group by kfcode)\n"
    "select {columns}\n"
    "from chosen c cross join pjkctabx k\n"
    " left join pjdata p on p.pjcode=k.pjcode and p.parea=k.parea\n"
    " left join depots d on d.kfcode=k.kfcode\n"
    "where k.pjcode=c.pjcode and k.parea=c.parea and k.kfcode=:kfh\n"
    "order by {order}");

// A mover statement for the kind: the columns, the comparison of the
// issues with :cl, and the order, which puts a part's cost layers in one
// fixed order so the first rows are the start of the whole result.
QString moverQuery(const QString& statement, Movers kind) {
    QString out = statement;
    out.replace(
        QLatin1String("{columns}"),
        QLatin1String("k.pjcode,p.pjname,k.parea,k.qty,k.costprice,p.chexing,p.chexi,p.hplace,d.kfname,k.kfcode"));
    out.replace(QLatin1String("{order}"), QLatin1String("k.pjcode,k.parea,k.rk_no,k.costprice,k.qty"));
    const QString condition = kind == Movers::Slow ? QStringLiteral(":cl>") : QStringLiteral(":cl<");
    out.replace(QLatin1String("{condition}"), condition);
    return out;
}

SqlParams moverParams(const MoverFilter& filter, int count) {
    SqlParams params{{QStringLiteral("kfh"), filter.kfcode}, {QStringLiteral("cl"), count}};
    listfilters::bindDateRange(params, filter.receivedFrom, filter.receivedTo, QStringLiteral("rksrq"),
                               QStringLiteral("rjsrq"));
    listfilters::bindDateRange(params, filter.issuedFrom, filter.issuedTo, QStringLiteral("cksrq"),
                               QStringLiteral("cjsrq"));
    return params;
}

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
    return db.select(moverQuery(moverStatement, kind), moverParams(filter, count));
}

SqlTable firstMovers(const Db& db, Movers kind, const MoverFilter& filter, int count, int parts) {
    // Each part is asked through all its lines, of every day: parts with
    // many lines are read fewer at a time.
    const SqlTable stocked = firstStockedParts(db, filter.kfcode, parts);
    int read = stocked.rowCount();
    while (read > 1 && !fewLinesUpTo(db, stocked, read - 1))
        read = std::max(1, read / 4);
    SqlParams params = moverParams(filter, count);
    params.insert(QStringLiteral("ts"), read);
    return db.select(moverQuery(firstMoverStatement, kind), params);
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
