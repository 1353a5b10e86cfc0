#pragma once
// The query behind a list screen, as data: the rows it lists, the filters a
// person sets and the condition each adds, the key that identifies a row and
// the columns it may be sorted by. From that and the filters' current values
// it writes the statements the list runs: one page of rows in the chosen
// order, the capped count, and all rows for an export. No widgets here; the
// list screen builds its filter fields from the same description and tests
// compose and run the statements directly.
//
//   ListQuery q;
//   q.from = "select * from khinfo";
//   q.filters = {ListFilter::text("edtkhm", "客户名称：",
//                     "(khmc like :m escape '\\' or khpinyin like :py escape '\\')", {"m", "py"})};
//   q.keyColumns = {"khcode"};
//   ListModel rows(db, q); rows.setFilterValue("edtkhm", "张"); rows.reload();
//
// Conditions are written over the columns of `from`'s result (the statement
// wraps it as a subquery), only by the program: a filter's value is always a
// bound parameter. A filter that is not set (an empty text, the "all" entry
// of a choice, an unticked check box) adds nothing, so an empty list screen
// is a plain scan the engine can serve from an index in the chosen order.
//
// Paging: rows come in pages ordered by the sort column and then the key
// columns. With a key, the next page starts after the last row's values
// (keyset paging: every page costs the same however deep the list is); a
// list without a key pages by offset.

#include "data/sql.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <optional>

struct ListFilter {
    enum class Kind {
        Text,        // a line edit; the condition binds "%text%" (literal) while the text is not empty
        Choice,      // a list of entries; binds the entry (exact) unless the first, "all" entry is chosen
        TextChoice,  // an editable list; binds "%text%" like Text (the entries only help typing)
        DateRange,   // two dates, both days included: a range on the date column itself
                     // (column >= start and column < the day after the end), so an index serves it
        Check,       // a check box; adds its condition while ticked (or, inverted, while not ticked)
    };

    Kind kind = Kind::Text;
    QString name;         // object name of the filter field (DateRange: of its start date)
    QString caption;      // its label
    QString endName;      // DateRange: object name of the end date field
    QString endCaption;   // DateRange: its label ("至")
    QString condition;    // SQL over the result columns
    QStringList params;   // the condition's parameters (without colon): every one gets the value;
                          // DateRange: the first gets the start date, the second the end date
    QStringList choices;  // Choice/TextChoice entries
    QString toolTip;
    bool inverted = false;  // Check: the condition applies while the box is NOT ticked
    bool initiallyChecked = false;
    // The Check filter whose tick switches this filter on ("接待日期" ticked
    // before its two dates count); empty: always on. A Check filter that only
    // switches others on has an empty condition.
    QString switchedBy;

    static ListFilter text(const QString& name, const QString& caption, const QString& condition,
                           const QStringList& params);
    static ListFilter textChoice(const QString& name, const QString& caption, const QString& condition,
                                 const QStringList& params);
    static ListFilter choice(const QString& name, const QString& caption, const QString& condition,
                             const QStringList& params, const QStringList& entries);
    // Rows whose `column` (a date or date-time stored as "yyyy-mm-dd…") falls
    // on a day from the start to the end date; the parameters are named
    // apart when a query has two ranges.
    static ListFilter dateRange(const QString& name, const QString& caption, const QString& endName,
                                const QString& endCaption, const QString& column,
                                const QString& fromParam = QStringLiteral("ksrq"),
                                const QString& toParam = QStringLiteral("jsrq"));
    static ListFilter check(const QString& name, const QString& caption, const QString& condition,
                            bool inverted = false);
};

// The value of each filter field by its name: a QString for the text kinds
// and choices, QVariantList{QDate, QDate} for a date range, bool for a check.
using ListFilterValues = QHash<QString, QVariant>;

struct ListSort {
    QString column;  // a result column; empty: the key order
    bool descending = false;
};

struct SqlStatement {
    QString sql;
    SqlParams params;
};

struct ListQuery {
    QString from;           // the listed rows, without order by
    SqlParams fixedParams;  // parameters of `from` itself
    QList<ListFilter> filters;
    QStringList keyColumns;       // unique key of a row; empty: page by offset
    ListSort defaultSort;         // order when the person has not chosen one
    QStringList sortableColumns;  // columns a title click may sort by (the list's grid columns)

    const ListFilter* filter(const QString& name) const;
    // Whether the filter takes part for these values: it is not switched
    // off by an unticked check box (its own value may still leave it unset).
    bool isSwitchedOn(const ListFilter& f, const ListFilterValues& values) const;
    bool canSortBy(const QString& column) const;

    // The filtered rows, unordered: "select * from (from) q where ...".
    SqlStatement filtered(const ListFilterValues& values) const;
    // One page: at most `limit` rows in the sort order, after the row whose
    // sort and key values are `after` (sort column first, then the keys; an
    // empty list starts at the top) or, without a key, from `offset`.
    // With `after`, rows equal to it are included again: the caller skips
    // the ones it already holds, so rows that repeat a key are not lost.
    SqlStatement page(const ListFilterValues& values, const ListSort& sort, const QVariantList& after, int offset,
                      int limit) const;
    // Every filtered row in the sort order (the export).
    SqlStatement all(const ListFilterValues& values, const ListSort& sort) const;
    // The number of filtered rows, counted up to cap + 1 at most.
    SqlStatement count(const ListFilterValues& values, int cap) const;

    // The order actually used: the given column when it may be sorted by,
    // else the default.
    ListSort effectiveSort(const ListSort& requested) const;
    // Columns whose values continue a keyset page, in order (empty when the
    // list pages by offset).
    QStringList cursorColumns(const ListSort& sort) const;
};
