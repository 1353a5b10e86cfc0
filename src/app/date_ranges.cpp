/*
 * Turns a Span into a from/to pair of dates seen from today by the program's clock, and lists the
 * offered spans with their captions.
 */
#include "app/date_ranges.h"
#include "data/seams.h"

namespace dateranges {

Range of(Span span, const QDate& today) {
    switch (span) {
    case Span::Today: return {today, today};
    case Span::ThisMonth: return {QDate(today.year(), today.month(), 1), today};
    case Span::LastMonth: {
        // Stepping back a month from the first day turns January into December of the year before.
        // One month forward and one day back then gives that month's last day, whatever its
        // length.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case Span::ThisYear: return {QDate(today.year(), 1, 1), today};
    }
    return {today, today};
}

QDate today() { return seams::clock().now().date(); }

Range initial() { return of(Span::ThisMonth, today()); }

const QList<SpanChoice>& choices() {
    static const QList<SpanChoice> all = {{Span::Today, QStringLiteral("今天")},
                                          {Span::ThisMonth, QStringLiteral("本月")},
                                          {Span::LastMonth, QStringLiteral("上月")},
                                          {Span::ThisYear, QStringLiteral("本年")}};
    return all;
}

}  // namespace dateranges
