#pragma once
// Filter builders the document queries share.

#include "app/list_query.h"

namespace listfilters {
// A literal fragment of `column` (like "%text%" with the wildcards escaped),
// bound to a parameter named after the field.
ListFilter fragment(const QString& name, const QString& caption, const QString& column,
                    ListFilter::Kind kind = ListFilter::Kind::Text);
}  // namespace listfilters
