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
    " from pjkctabx k where k.kfcode=:kfh{bound:k}\n"
    " group by k.pjcode,k.parea)");
// A part's correction valued at its average cost (its highest cost while
// it has no stock) and its stock valued, each rounded to the cent.
const QString correctionAmount = QStringLiteral("round(xz.xzs*coalesce(kc.val/nullif(kc.jcs,0),kc.maxcost,0),2)");
const QString stockAmount = QStringLiteral("round(kc.val,2)");

// Every sum per part once: the current stock folds the part's cost layers,
// so a movement is never repeated for each layer. The whole summary reads
// each source by its date range and the warehouse's stock once: a join of
// every stock row with every part costs far more. A page of the summary
// reads the parts in a range of keys ({bound:...}): when the range's parts
// have few document lines, each line through its part's index, then its
// header ({join} "cross join" keeps SQLite reading the lines first; the
// server takes that order from its statistics), so a page of a large shop
// never reads a month of its documents.
const QString summaryStatement = QStringLiteral(
    "with {movements},\n"
    // The parts: the warehouse's stock rows and the parts that moved.
    "moved as (select pjcode,parea from rk union select pjcode,parea from ck\n"
    " union select pjcode,parea from dc union select pjcode,parea from dr union select pjcode,parea from xz),\n"
    // Each in key order: so SQLite works each out once instead of
    // folding it into the joins below, which would cost minutes.
    "stocked as (select distinct k.pjcode,k.parea from pjkctabx k where k.kfcode=:kfh{bound:k}\n"
    " order by k.pjcode,k.parea),\n"
    "parts as (select pjcode,parea from (select pjcode,parea from stocked\n"
    " union select pjcode,parea from moved) u order by pjcode,parea),\n"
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
    " left join pjdata n on n.pjcode=p.pjcode and n.parea=p.parea{bound:n}) s\n"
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

// A range of part keys: after one key (none: from the first part), up to
// and including another (none: to the last), bound as :lk, :la and :pk,
// :pa. `indexed`: the range's parts have few document lines, read through
// the parts' index. The whole summary is the range without ends.
struct KeyRange {
    std::optional<PartKey> after, upTo;
    bool indexed = false;
    void bind(SqlParams& params) const {
        if (after) {
            params.insert(QStringLiteral("lk"), after->code);
            params.insert(QStringLiteral("la"), after->origin);
        }
        if (upTo) {
            params.insert(QStringLiteral("pk"), upTo->code);
            params.insert(QStringLiteral("pa"), upTo->origin);
        }
    }
    // The condition on the key columns of `alias`. The code is compared on
    // its own as well: the server estimates how many rows a comparison of
    // both columns leaves from the code alone and as if each end left half,
    // and would read a whole table for a range of a few parts.
    QString condition(const QString& alias) const {
        QString out;
        if (after)
            out += QStringLiteral(" and %1.pjcode>=:lk and (%1.pjcode,%1.parea)>(:lk,:la)").arg(alias);
        if (upTo)
            out += QStringLiteral(" and %1.pjcode<=:pk and (%1.pjcode,%1.parea)<=(:pk,:pa)").arg(alias);
        return out;
    }
};

// A statement with the shared pieces in place, over a range of parts; the
// totals are read over every part.
QString shaped(const QString& statement, const KeyRange& range = {}) {
    QString out = statement;
    out.replace(QLatin1String("{movements}"), movementSums);
    out.replace(QLatin1String("{stock}"), stockSums);
    out.replace(QLatin1String("{xzje}"), correctionAmount);
    out.replace(QLatin1String("{jcje}"), stockAmount);
    out.replace(QLatin1String("{join}"), range.indexed ? QStringLiteral(" cross join") : QStringLiteral(","));
    for (const char* alias : {"a", "d", "x", "k", "n"})
        out.replace(QStringLiteral("{bound:%1}").arg(QLatin1String(alias)), range.condition(QLatin1String(alias)));
    return out;
}

// The key of the warehouse's `n`-th stocked part after `after` in key
// order; none when fewer follow. A part whose code or origin is null has
// no row in any result (its joins never match) and ends no page: the
// engines sort nulls at different ends.
std::optional<PartKey> nthStockedPart(const Db& db, int kfcode, const std::optional<PartKey>& after, int n) {
    const KeyRange range{after, std::nullopt};
    SqlParams params{{QStringLiteral("kfh"), kfcode}, {QStringLiteral("n"), std::max(n - 1, 0)}};
    range.bind(params);
    const SqlTable rows = db.select(
        QStringLiteral("select k.pjcode,k.parea from pjkctabx k\n"
                       " where k.kfcode=:kfh and k.pjcode is not null and k.parea is not null") +
            range.condition(QStringLiteral("k")) +
            QStringLiteral("\n group by k.pjcode,k.parea order by k.pjcode,k.parea limit 1 offset :n"),
        params);
    if (rows.rowCount() == 0)
        return std::nullopt;
    return PartKey{rows.value(0, QStringLiteral("pjcode")), rows.value(0, QStringLiteral("parea"))};
}

// The stock-in, sales and requisition lines of the parts in the range
// (every warehouse, every day) are few: read through the parts' index they
// cost less than a large shop's month read by date. Counted up to the
// limit only.
constexpr int fewLines = 20000;
bool fewLinesIn(const Db& db, const KeyRange& range) {
    SqlParams params{{QStringLiteral("cap"), fewLines}};
    range.bind(params);
    QStringList counts;
    for (const char* table : {"rkmx", "pjxsmx", "pjllmx"})
        counts << QStringLiteral("(select count(*) from (select 1 from %1 l where 1=1%2 limit :cap) l)")
                      .arg(QLatin1String(table), range.condition(QStringLiteral("l")));
    return db.scalar(QStringLiteral("select ") + counts.join(QLatin1Char('+')), params).toInt() < fewLines;
}

// The parts of the page after `after`: the warehouse's next `parts`
// stocked parts and every part that moved among them, or fewer stocked
// parts when their document lines are many (down to one); every part to
// the last when fewer are stocked.
KeyRange pageRange(const Db& db, int kfcode, const std::optional<PartKey>& after, int parts) {
    KeyRange range{after, std::nullopt};
    for (int n = std::max(parts, 1);; n = std::max(1, n / 4)) {
        range.upTo = nthStockedPart(db, kfcode, after, n);
        range.indexed = fewLinesIn(db, range);
        if (range.indexed || n == 1)
            return range;
    }
}

// The opening figures of a summary row rounded as the engines' round()
// does (quantities to 4 places, amounts to the cent): the server would call
// its rounding function for every part on an expression of this size.
void roundOpenings(QVariantList& row) {
    constexpr int qcs = 3, qcje = 4;  // the statement's columns
    row[qcs] = roundDecimal(row.at(qcs).toDouble(), 4, Halves::ToEven);
    row[qcje] = roundDecimal(row.at(qcje).toDouble(), 2, Halves::ToEven);
}

SqlTable roundedOpenings(SqlTable rows) {
    for (QVariantList& row : rows.rows)
        roundOpenings(row);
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

void forEachSummaryRow(const Db& db, int kfcode, const QDate& from, const QDate& to,
                       const std::function<bool(const QVariantList&)>& row,
                       const std::function<void(const QStringList&)>& columns) {
    // The amounts (the opening amount too) are summed as the rows pass for
    // the row "合计"; the quantities are not.
    QList<int> amounts;
    QList<Decimal> sums;
    int width = 0;
    bool going = true;
    db.forEach(
        shaped(summaryStatement), rangeParams(kfcode, from, to),
        [&](const QVariantList& values) {
            QVariantList shown = values;
            roundOpenings(shown);
            for (int i = 0; i < amounts.size(); ++i)
                sums[i] += Decimal::fromVariant(shown.at(amounts.at(i)));
            going = row(shown);
            return going;
        },
        [&](const QStringList& names) {
            width = int(names.size());
            for (int c = 0; c < width; ++c)
                if (names.at(c).endsWith(QLatin1String("je"), Qt::CaseInsensitive))
                    amounts << c;
            sums.fill(Decimal(), amounts.size());
            if (columns)
                columns(names);
        });
    if (!going)
        return;
    QVariantList total(width);
    total[0] = totalsrow::caption;
    for (int i = 0; i < amounts.size(); ++i)
        total[amounts.at(i)] = sums.at(i).toDouble();
    row(total);
}

SqlTable summary(const Db& db, int kfcode, const QDate& from, const QDate& to) {
    SqlTable out;
    forEachSummaryRow(
        db, kfcode, from, to,
        [&out](const QVariantList& row) {
            out.rows << row;
            return true;
        },
        [&out](const QStringList& names) { out.columns = names; });
    return out;
}

QVariantList totals(const Db& db, int kfcode, const QDate& from, const QDate& to) {
    const SqlTable sums = db.select(shaped(totalsStatement()), rangeParams(kfcode, from, to));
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

PartPage summaryPage(const Db& db, int kfcode, const QDate& from, const QDate& to,
                     const std::optional<PartKey>& after, int parts) {
    const KeyRange range = pageRange(db, kfcode, after, parts);
    SqlParams params = rangeParams(kfcode, from, to);
    range.bind(params);
    return {roundedOpenings(db.select(shaped(summaryStatement, range), params)), range.upTo};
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

// A page: the warehouse's stocked parts in a range of keys ({bound}), each
// asked on its own through the parts' indexes whether it came in in the
// first range and how often it went out in the second (the cross joins
// keep SQLite reading a part's lines first, then their headers). However
// large the shop, that is the lines of the page's parts.
const QString moverPageStatement = QStringLiteral(
    "with stocked as (select k.pjcode,k.parea from pjkctabx k where k.kfcode=:kfh{bound}\n"
    " group by k.pjcode,k.parea),\n"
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
    "where k.pjcode=c.pjcode and k.parea=c.parea and k.kfcode=:kfh{bound}\n"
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

void forEachMover(const Db& db, Movers kind, const MoverFilter& filter, int count,
                  const std::function<bool(const QVariantList&)>& row) {
    db.forEach(moverQuery(moverStatement, kind), moverParams(filter, count), row);
}

PartPage moverPage(const Db& db, Movers kind, const MoverFilter& filter, int count,
                   const std::optional<PartKey>& after, int parts) {
    // Each part is asked through all its lines, of every day: parts with
    // many lines are read fewer at a time.
    const KeyRange range = pageRange(db, filter.kfcode, after, parts);
    SqlParams params = moverParams(filter, count);
    range.bind(params);
    QString statement = moverQuery(moverPageStatement, kind);
    statement.replace(QLatin1String("{bound}"), range.condition(QStringLiteral("k")));
    return {db.select(statement, params), range.upTo};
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
