#pragma once
// Filter builders the document queries share.

#include "app/list_query.h"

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
}  // namespace listfilters
