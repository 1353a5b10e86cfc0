#pragma once
// Filter builders the document queries share.

#include "app/list_query.h"

#include <QDate>
#include <utility>

namespace listfilters {
// A literal fragment of `column` (like "%text%" with the wildcards escaped),
// bound to a parameter named after the field.
ListFilter fragment(const QString& name, const QString& caption, const QString& column,
                    ListFilter::Kind kind = ListFilter::Kind::Text);
// A text found as a literal fragment of any of the columns.
ListFilter anyFragment(const QString& name, const QString& caption, const QStringList& columns);
// The series (cbcx) and model (cbcxing) lists of a part search, as fragments.
QList<ListFilter> seriesAndModel(const QString& seriesCaption = QStringLiteral("车系："),
                                 const QString& modelCaption = QStringLiteral("车型："));

// Binds a date range as the stored date texts: the first day as `fromName`
// and the day after the last as `toName`, for the condition
//   column>=:fromName and column<:toName
// so the last day's "yyyy-MM-dd hh:mm:ss" texts fall inside and an index on
// the date serves it.
void bindDateRange(SqlParams& params, const QDate& from, const QDate& to,
                   const QString& fromName = QStringLiteral("ksrq"), const QString& toName = QStringLiteral("jsrq"));
// The range alone, bound as ksrq and jsrq.
SqlParams dateRange(const QDate& from, const QDate& to);

// " and column like :p escape '\'" for every fragment (column, typed text)
// whose text is not blank, bound as a trimmed literal fragment. The
// parameters are named `prefix` and the fragment's place in the list, so a
// statement built of several lists gives each its own prefix.
QString fragmentConditions(const QList<std::pair<QString, QString>>& fragments, const QString& prefix,
                           SqlParams& params);
}  // namespace listfilters
