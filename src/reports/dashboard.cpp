/*
 * Computes the dashboard's figures. figures() first lays out twelve month slots starting at
 * firstMonth(), then fills repair and counter revenue from two month-grouped reads built by
 * byMonth. It then adds the workshop's open orders by state, the stock alarm's count and the sum
 * of the customers' positive balances. Each figure is a separate statement on the given
 * connection. A month that a read returns nothing for keeps its empty amount.
 */
#include "reports/dashboard.h"

#include "app/list_filters.h"
#include "stock/stock_alarm.h"

namespace dashboard {

namespace {

// The yyyy-MM prefix of a stored date text. Rows are grouped by calendar month on this prefix, and
// addInto matches the same text to find each month's slot.
const QString monthOf = QStringLiteral("substr(%1,1,7)");

// The bounds are bound as :ksrq and :jsrq from listfilters::dateRange. The upper bound is compared
// with <, so whether `last` itself is included depends on the :jsrq value dateRange binds.
SqlTable byMonth(const Db& db, const QString& dateColumn, const QString& amount, const QString& from,
                 const QString& where, const QDate& first, const QDate& last) {
    const QString month = monthOf.arg(dateColumn);
    return db.select(QStringLiteral("select %1 as ym,sum(%2) as je from %3 where %4 and %5>=:ksrq and %5<:jsrq"
                                    " group by %1 order by %1")
                         .arg(month, amount, from, where, dateColumn),
                     listfilters::dateRange(first, last));
}

// Adds each month's amount of `t` to the month's slot.
void addInto(QList<MonthRevenue>& months, const SqlTable& t, Decimal MonthRevenue::*field) {
    // Every result row is compared with every slot by its yyyy-MM text. A month outside the twelve
    // slots is dropped, and a matched amount is rounded to cents as it is stored.
    for (int r = 0; r < t.rowCount(); ++r)
        for (MonthRevenue& m : months)
            if (m.month.toString(QStringLiteral("yyyy-MM")) == t.text(r, QStringLiteral("ym")))
                m.*field = t.decimal(r, QStringLiteral("je")).round2();
}

}  // namespace

// Goes back eleven months from the current month's first day: a `today` in month 12 gives the
// first of month 1 of the same year, and a `today` in month 3 gives the first of month 4 of the
// year before.
QDate firstMonth(const QDate& today) { return QDate(today.year(), today.month(), 1).addMonths(-11); }

SqlTable repairRevenueByMonth(const Db& db, const QDate& from, const QDate& to) {
    // Only orders in state 已结 count, each placed in its settlement month, and the join keeps an
    // expense row only when a reception row with the same wx_no exists.
    return byMonth(db, QStringLiteral("b.js_date"), QStringLiteral("b.sum_jine"),
                   QStringLiteral("wx_receive a join wx_expense b on a.wx_no=b.wx_no"), QStringLiteral("b.jszt='已结'"),
                   from, to);
}

SqlTable counterRevenueByMonth(const Db& db, const QDate& from, const QDate& to) {
    // The documents' own totals: one row per sale instead of its lines.
    return byMonth(db, QStringLiteral("b.xs_date"), QStringLiteral("b.xsdjine"), QStringLiteral("pjxsmxsum b"),
                   QStringLiteral("1=1"), from, to);
}

SqlTable workshopOrders(const Db& db) {
    // Settled and cancelled orders are excluded by their literal state text, so every other wxjd
    // value gets a row of its own.
    return db.select(QStringLiteral("select wxjd,count(*) as n from wx_receive where wxjd<>'已结' and wxjd<>'作废'"
                                    " group by wxjd order by wxjd"));
}

int partsBelowSafetyStock(const Db& db) { return stockalarm::count(db); }

Decimal receivablesDue(const Db& db) {
    return Decimal::fromVariant(db.scalar(QStringLiteral("select sum(khysk) from khinfo where khysk>0")));
}

Figures figures(const Db& db, const QDate& today) {
    Figures f;
    const QDate first = firstMonth(today);
    // The slots exist before any read, so months without business still show up in oldest-first
    // order with empty amounts.
    for (int i = 0; i < 12; ++i)
        f.months << MonthRevenue{first.addMonths(i), {}, {}};
    addInto(f.months, repairRevenueByMonth(db, first, today), &MonthRevenue::repair);
    addInto(f.months, counterRevenueByMonth(db, first, today), &MonthRevenue::counter);
    const SqlTable orders = workshopOrders(db);
    for (int r = 0; r < orders.rowCount(); ++r)
        f.orders.append({orders.text(r, QStringLiteral("wxjd")), orders.value(r, QStringLiteral("n")).toInt()});
    f.partsBelowSafetyStock = partsBelowSafetyStock(db);
    f.receivables = receivablesDue(db);
    return f;
}

}  // namespace dashboard
