#pragma once
// The query behind a list screen: one statement with named parameters, and
// which filter field binds which parameter. Every filter value is bound as a
// literal "contains" pattern (sqltext::likeContains), so the statement must
// write each such condition as   column like :p escape '\'   .
// No widgets here: the list screen hands over the filter texts by field
// name, tests call run() directly.
//
// Usage:
//   ListQuery q;
//   q.statement = "select * from gysinfo where (gname like :gysm escape '\\' or gpinyin like :py escape '\\')"
//                 " and glxr like :lxr escape '\\'";
//   q.likeParams = {{"gysm", "edtgys"}, {"py", "edtgys"}, {"lxr", "edtlxr"}};
//   SqlTable rows = q.run(dm(), {{"edtgys", "汽配"}, {"edtlxr", ""}});
// Fixed values (not from a filter) go into q.fixedParams.

#include "data/sql.h"

#include <QHash>
#include <QList>
#include <QPair>

struct ListQuery {
    QString statement;
    // parameter name (without colon) -> filter field object name
    QList<QPair<QString, QString>> likeParams;
    SqlParams fixedParams;

    // Runs the statement with each like-parameter bound to
    // likeContains(trimmed text of its field); a missing field counts as empty.
    SqlTable run(const Db& db, const QHash<QString, QString>& filterTexts) const;
};
