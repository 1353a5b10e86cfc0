#include "app/list_filters.h"

namespace listfilters {
ListFilter fragment(const QString& name, const QString& caption, const QString& column, ListFilter::Kind kind) {
    ListFilter f = ListFilter::text(name, caption,
                                    column + QStringLiteral(" like :") + name + QStringLiteral(" escape '\\'"), {name});
    f.kind = kind;
    return f;
}
}  // namespace listfilters
