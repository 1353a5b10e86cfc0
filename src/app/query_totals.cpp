/*
 * Builds the totals line of a query screen from one aggregate statement that wraps the filtered
 * query. statement does the wrapping, sums turns it into a function the screen calls with its
 * filter values, and checkFilters refuses reversed date ranges before any query runs.
 */
#include "app/query_totals.h"

#include "data/money.h"

#include <QDate>

namespace querytotals {

SqlStatement statement(const ListQuery& query, const ListFilterValues& values, const QList<QueryTotal>& columns) {
    SqlStatement rows = query.filtered(values);
    QString sql = QStringLiteral("select count(*) as n");
    for (int i = 0; i < columns.size(); ++i)
        sql += QStringLiteral(", sum(\"%1\") as s%2").arg(columns[i].column).arg(i);
    rows.sql = sql + QStringLiteral(" from (") + rows.sql + QStringLiteral("\n) t");
    return rows;
}

QueryTotals sums(const ListQuery& query, const QString& countCaption, const QList<QueryTotal>& columns) {
    // Captures its arguments by value, so the returned function can outlive them.
    return [query, countCaption, columns](const Db& db, const ListFilterValues& values) {
        const SqlStatement total = statement(query, values, columns);
        const SqlTable t = db.select(total.sql, total.params);
        QString line =
            countCaption + QString::number(t.value(0, QStringLiteral("n")).toLongLong()) + QStringLiteral(" 条");
        for (int i = 0; i < columns.size(); ++i)
            line +=
                QStringLiteral("，%1：%2%3")
                    .arg(columns[i].caption, t.decimal(0, QStringLiteral("s%1").arg(i)).toString(), columns[i].unit);
        return line + QStringLiteral("。");
    };
}

Outcome checkFilters(const ListQuery& query, const ListFilterValues& values) {
    for (const ListFilter& f : query.filters) {
        // Only switched-on date ranges are checked; a range with a missing or invalid date, or
        // equal dates, passes.
        if (f.kind != ListFilter::Kind::DateRange || !query.isSwitchedOn(f, values))
            continue;
        const QVariantList range = values.value(f.name).toList();
        if (range.size() == 2 && range[0].toDate().isValid() && range[1].toDate().isValid() &&
            range[0].toDate() > range[1].toDate())
            return Outcome::failure(QStringLiteral("请选择日期段。"));
    }
    return Outcome::success();
}

}  // namespace querytotals
