#pragma once
// The pieces of the data layer that reach below Qt SQL, for the few paths
// that run many rows straight on the engine's own handle (an export that
// reads, an import that writes). Only the data layer includes this.

#include "data/sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlraw {

// A value as the program binds it: a null text as '', a date as its stored
// text, an amount as a number; QVariant() stays a typed NULL.
QVariant bindable(const QVariant& value);
// The SQLite handle of a connection, or null on another engine.
sqlite3* sqliteHandle(const QSqlDatabase& connection);
// Binds a value (as bindable() gives it) at the 1-based position `at`.
void bind(sqlite3_stmt* s, int at, const QVariant& value);
// The statement as the engine runs it, read once outside quoted texts: on
// the server "like" becomes "ilike" and, when `names` is given, every
// ":name" a numbered "$n" (one number per occurrence), the name at each
// number appended to `names`. On the file the text stays as it is and only
// the names are gathered.
QString rewritten(const QString& statement, Engine engine, QStringList* names);

}  // namespace sqlraw
