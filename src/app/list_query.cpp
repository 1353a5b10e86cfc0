#include "app/list_query.h"

SqlTable ListQuery::run(const Db& db, const QHash<QString, QString>& filterTexts) const {
    SqlParams params = fixedParams;
    for (const auto& [param, field] : likeParams)
        params.insert(param, sqltext::likeContains(filterTexts.value(field).trimmed()));
    return db.select(statement, params);
}
