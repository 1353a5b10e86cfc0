#pragma once
// The date ranges a query screen offers: every query opens on the current
// month (its first day to today, by the program's clock), and a short choice
// widens or moves the range in one step (今天, 本月, 上月, 本年).

#include <QDate>
#include <QList>
#include <QString>

namespace dateranges {

enum class Span { Today, ThisMonth, LastMonth, ThisYear };

struct Range {
    QDate from;
    QDate to;
};

// The range of a span seen from `today`. This month and this year end today;
// last month is the whole previous calendar month.
Range of(Span span, const QDate& today);
// Today by the program's clock.
QDate today();
// The range a query opens with: the first day of the current month to today.
Range initial();

struct SpanChoice {
    Span span;
    QString caption;
};
// The spans offered, in the order offered, with their captions.
const QList<SpanChoice>& choices();

}  // namespace dateranges
