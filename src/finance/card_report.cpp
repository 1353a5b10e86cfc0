#include "finance/card_report.h"

#include "app/list_filters.h"
#include "app/totals_row.h"
#include "data/sql_functions.h"

namespace cardreport {

namespace {

const QString usable = QStringLiteral("正常");
const QString blocked = QStringLiteral("停用");

// Each movement on or after the first day, marked when it lies after the
// range (on or after the day after its end).
const QString movementsFrom =
    QStringLiteral("(select hy_no,kje,bcxfe,bcjf,coalesce(flmc,'') as fl,"
                   "case when sk_date>=:jsrq then 1 else 0 end as later from hyxfmx where sk_date>=:ksrq) x");

// Per card: the card parts from the first day on and after the range, the
// points after it, and the range's top-ups, charges and transfers.
const QString perCard =
    QStringLiteral("(select hy_no,sum(kje) as kje_from,sum(case when later=1 then kje else 0 end) as kje_after,"
                   "sum(case when later=1 then bcjf else 0 end) as jf_after,"
                   "sum(case when later=0 and fl='充值' then -kje else 0 end) as czje,"
                   "sum(case when later=0 and fl='补卡' then -kje else 0 end) as bkje,"
                   "sum(case when later=0 and fl not in ('充值','补卡') then kje else 0 end) as kfje,"
                   "sum(case when later=0 and fl not in ('充值','补卡') then bcxfe else 0 end) as xfje,"
                   "sum(case when later=0 and fl not in ('充值','补卡') then bcjf else 0 end) as bqjf from ") +
    movementsFrom + QStringLiteral(" group by hy_no) m");

const QString summarySelect =
    QStringLiteral("select a.hy_no,a.hylx,b.khmc,case when coalesce(a.hybj,0)=0 then '正常' else '停用' end as hyzt,"
                   "coalesce(a.hykje,0)+coalesce(m.kje_from,0) as qcye,coalesce(m.czje,0) as czje,"
                   "coalesce(m.kfje,0) as kfje,coalesce(m.bkje,0) as bkje,"
                   "coalesce(a.hykje,0)+coalesce(m.kje_after,0) as qmye,coalesce(m.xfje,0) as xfje,"
                   "coalesce(m.bqjf,0) as bqjf,coalesce(a.hyljjf,0)-coalesce(m.jf_after,0) as qmjf "
                   "from hykjl a left join khinfo b on a.khcode=b.khcode left join ") +
    perCard + QStringLiteral(" on m.hy_no=a.hy_no where (a.fk_date is null or a.fk_date<:jsrq2)");

// The filter's conditions on the card and its owner.
QString cardConditions(const Filter& f, SqlParams& params) {
    QString sql = listfilters::fragmentConditions(
        {{QStringLiteral("a.hy_no"), f.card}, {QStringLiteral("b.khmc"), f.customer}}, QStringLiteral("f"), params);
    if (!f.kind.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.hylx=:lx");
        params.insert(QStringLiteral("lx"), f.kind.trimmed());
    }
    if (f.state == State::Usable)
        sql += QStringLiteral(" and coalesce(a.hybj,0)=0");
    else if (f.state == State::Blocked)
        sql += QStringLiteral(" and coalesce(a.hybj,0)<>0");
    return sql;
}

// The amounts to the cent, halves to even, as the engines' round() gives
// them; rounded here rather than in the statement, where the server would
// call its own rounding function for every card and amount.
void roundAmounts(SqlTable& t) {
    for (const char* column : {"qcye", "czje", "kfje", "bkje", "qmye", "xfje"}) {
        const int c = t.columnIndex(QLatin1String(column));
        for (QVariantList& row : t.rows)
            row[c] = roundDecimal(row[c].toDouble(), 2, Halves::ToEven);
    }
}

// The totals row with the number of cards beside the caption.
void appendTotals(SqlTable& t) {
    QVariantList totals = totalsrow::of(t, {QStringLiteral("qcye"), QStringLiteral("czje"), QStringLiteral("kfje"),
                                            QStringLiteral("bkje"), QStringLiteral("qmye"), QStringLiteral("xfje"),
                                            QStringLiteral("bqjf"), QStringLiteral("qmjf")});
    totals[1] = QStringLiteral("%1 张").arg(t.rowCount());
    t.rows << totals;
}

}  // namespace

QStringList stateNames() { return {QStringLiteral("全部"), usable, blocked}; }

State stateOf(const QString& name) {
    if (name == usable)
        return State::Usable;
    if (name == blocked)
        return State::Blocked;
    return State::All;
}

SqlTable summary(const Db& db, const Filter& f) {
    SqlParams params = listfilters::dateRange(f.from, f.to);
    params.insert(QStringLiteral("jsrq2"), params.value(QStringLiteral("jsrq")));
    const QString sql = summarySelect + cardConditions(f, params) + QStringLiteral(" order by a.hy_no");
    SqlTable t = db.select(sql, params);
    roundAmounts(t);
    appendTotals(t);
    return t;
}

QStringList kinds(const Db& db) {
    const SqlTable t =
        db.select(QStringLiteral("select distinct hylx from hykjl where coalesce(hylx,'')<>'' order by hylx"));
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << t.text(r, QStringLiteral("hylx"));
    return out;
}

}  // namespace cardreport
