#pragma once
// The figures of the workbench's dashboard: what the owner looks at first
// each morning. Each is one read of the documents, computed the way the
// business reports compute it, so the dashboard and a report over the same
// range never disagree:
//   - revenue per month of the last twelve months: repair = 应收金额 of the
//     orders settled in the month (the repair-category report's ysjine),
//     counter = the totals of the sales dated in the month, returns
//     negative (the sales reconciliation's xsdjine);
//   - the orders in the workshop (neither settled nor cancelled) by state;
//   - the stock rows below their part's safety stock (the stock alarm's list);
//   - what customers owe (their positive balances, as the receivables list).
// Each is one statement an index serves (the document dates, the balance),
// so the figures stay quick on a shop of a million document lines.
// Nothing here is written.

#include "data/money.h"
#include "data/sql.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

namespace dashboard {

struct MonthRevenue {
    QDate month;  // its first day
    Decimal repair, counter;
};

struct Figures {
    QList<MonthRevenue> months;             // twelve, oldest first, months without business included
    QList<std::pair<QString, int>> orders;  // state (wxjd), count, by state
    int partsBelowSafetyStock = 0;
    Decimal receivables;
};

// The first day of the oldest of the twelve months ending with `today`'s.
QDate firstMonth(const QDate& today);

// Revenue per month of the days from..to (both included): month (yyyy-MM), je.
SqlTable repairRevenueByMonth(const Db& db, const QDate& from, const QDate& to);
SqlTable counterRevenueByMonth(const Db& db, const QDate& from, const QDate& to);
// wxjd, n for the orders neither settled nor cancelled.
SqlTable workshopOrders(const Db& db);
int partsBelowSafetyStock(const Db& db);
Decimal receivablesDue(const Db& db);

// All of them for the twelve months up to `today`.
Figures figures(const Db& db, const QDate& today);

}  // namespace dashboard

Q_DECLARE_METATYPE(dashboard::Figures)
