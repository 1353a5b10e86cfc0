/*
 * Builds ListFilter descriptions and bound parameters shared by the document queries. fragment and
 * anyFragment write a LIKE condition with a backslash escape clause, and its parameter has the
 * filter's own name; activeCondition in the query later binds the trimmed text to that parameter
 * through likeContains. bindDateRange binds a half-open day range under two names.
 * fragmentConditions appends ad-hoc column/text conditions straight onto a statement and its
 * parameters.
 */
#include "app/list_filters.h"

namespace listfilters {
// With name "cbcx" and column "chexi" the condition reads "chexi like :cbcx escape '\'", and only
// the kind differs from a plain text filter.
ListFilter fragment(const QString& name, const QString& caption, const QString& column, ListFilter::Kind kind) {
    ListFilter f = ListFilter::text(name, caption,
                                    column + QStringLiteral(" like :") + name + QStringLiteral(" escape '\\'"), {name});
    f.kind = kind;
    return f;
}

// One shared parameter serves every column: with columns {a, b} and name n the condition is "(a
// like :n escape '\' or b like :n escape '\')".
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

void bindDateRange(SqlParams& params, const QDate& from, const QDate& to, const QString& fromName,
                   const QString& toName) {
    params.insert(fromName, sqltext::dateText(from));
    params.insert(toName, sqltext::dateText(to.addDays(1)));
}

SqlParams dateRange(const QDate& from, const QDate& to) {
    SqlParams params;
    bindDateRange(params, from, to);
    return params;
}

QString fragmentConditions(const QList<std::pair<QString, QString>>& fragments, const QString& prefix,
                           SqlParams& params) {
    QString sql;
    int i = 0;
    for (const auto& [column, text] : fragments) {
        // The index advances before the blank check, so each name keeps its place in the list:
        // with prefix "f" and only the second of three texts filled, only f1 is written and bound.
        const QString p = prefix + QString::number(i++);
        if (text.trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" and %1 like :%2").arg(column, p) + QLatin1String(sqltext::likeEscape);
        params.insert(p, sqltext::likeContains(text.trimmed()));
    }
    return sql;
}
}  // namespace listfilters
