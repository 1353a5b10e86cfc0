#include "app/list_filters.h"

namespace listfilters {
ListFilter fragment(const QString& name, const QString& caption, const QString& column, ListFilter::Kind kind) {
    ListFilter f = ListFilter::text(name, caption,
                                    column + QStringLiteral(" like :") + name + QStringLiteral(" escape '\\'"), {name});
    f.kind = kind;
    return f;
}

ListFilter anyFragment(const QString& name, const QString& caption, const QStringList& columns) {
    QStringList each;
    for (const QString& column : columns)
        each << column + QStringLiteral(" like :") + name + QStringLiteral(" escape '\\'");
    return ListFilter::text(name, caption, QLatin1Char('(') + each.join(QStringLiteral(" or ")) + QLatin1Char(')'),
                            {name});
}

QList<ListFilter> seriesAndModel(const QString& seriesCaption, const QString& modelCaption) {
    return {fragment(QStringLiteral("cbcx"), seriesCaption, QStringLiteral("chexi"), ListFilter::Kind::TextChoice),
            fragment(QStringLiteral("cbcxing"), modelCaption, QStringLiteral("chexing"), ListFilter::Kind::TextChoice)};
}
}  // namespace listfilters
