/*
 * Keeps named select statements in one process-wide table, keyed by the lowercased name. define
 * stores or replaces a statement; call runs it with Db::select and throws SqlError for an unknown
 * name.
 */
#include "data/stored_queries.h"

#include <QHash>

namespace {
QHash<QString, QString>& registry() {
    static QHash<QString, QString> statements;
    return statements;
}
}  // namespace

namespace storedqueries {

void define(const QString& name, const QString& statement) { registry().insert(name.toLower(), statement); }

bool isDefined(const QString& name) { return registry().contains(name.toLower()); }

SqlTable call(const Db& db, const QString& name, const SqlParams& params) {
    const auto it = registry().constFind(name.toLower());
    if (it == registry().constEnd())
        throw SqlError(name, QStringLiteral("unknown stored query"));
    return db.select(*it, params);
}

}  // namespace storedqueries

// Caps the payment at what is still owed: owed 100, settled 80 and payment 30 give 20.
Decimal settlementPayment(Decimal owed, Decimal settledSoFar, Decimal payment) {
    if (settledSoFar + payment > owed)
        return owed - settledSoFar;
    return payment;
}
