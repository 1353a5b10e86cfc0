#pragma once
// What a query screen computes beside its rows, as plain logic the screen
// only shows: the totals line over every row the filters select (not only
// the rows fetched into the grid so far), and the check of the filters
// before a query runs. Reports and summaries to come describe their totals
// the same way, or give a function of their own.
//
//   QueryTotals totals = querytotals::sums(cashier::receiptQuery(), "收银单记录数：",
//                                          {{"khssk", "实收金额"}, {"khqk", "欠款金额"}});
//   totals(db, values)   // "收银单记录数：2 条，实收金额：700，欠款金额：300。"
//   {{"xsjine", "总金额", " 元"}} gives "…，总金额：18 元。"

#include "app/list_query.h"
#include "data/outcome.h"

#include <QList>
#include <QString>
#include <functional>

// One summed column of the totals line.
struct QueryTotal {
    QString column;   // a money or quantity column of the query's result
    QString caption;  // its name in the line
    QString unit{};   // written after the sum (" 元"), when the line names one
};

// The totals line for the filters' values; reads the database and raises
// SqlError (DecimalOverflow when a sum does not fit).
using QueryTotals = std::function<QString(const Db& db, const ListFilterValues& values)>;

namespace querytotals {
// The count of the rows and the exact sum of each column over them, in one
// statement: "<countCaption>2 条，实收金额：700，欠款金额：300。".
QueryTotals sums(const ListQuery& query, const QString& countCaption, const QList<QueryTotal>& columns);
// The one statement such a line is read from: the count and the sums of the
// query's rows under the filters (n, s0, s1, ...).
SqlStatement statement(const ListQuery& query, const ListFilterValues& values, const QList<QueryTotal>& columns);
// The filters a query refuses to run with: a date range (switched on) whose
// start lies after its end ("请选择日期段。").
Outcome checkFilters(const ListQuery& query, const ListFilterValues& values);
}  // namespace querytotals
