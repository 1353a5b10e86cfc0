#pragma once
// The database's tables: building a fresh delivered file, and the upgrade
// that every start runs to add the columns of later releases.

#include "data/database.h"

#include <QDateTime>
#include <QStringList>

namespace schema {
// Builds a new database file from the schema and the initial content, with
// the numbering month set from `now`. Refuses to overwrite an existing file.
bool createDatabaseFile(const QString& path, const QDateTime& now, QString* error);

// Builds the tables, functions and initial content in an empty server
// database the module is open on; refuses (with the reason) a database that
// already holds tables, and leaves nothing behind when a step fails.
bool createServerSchema(Database& db, const QDateTime& now, QString* error);

// The starting lists a new database is delivered with (invoice types,
// settlement methods, repair-order categories, one warehouse): the tables
// they go into, and the statement that writes them. Only a new database gets
// them; an existing one keeps the lists its shop made.
const QStringList& startingSetTables();
void addStartingSet(const Db& db);

// Adds the columns of later releases, makes the keys and document numbers
// unique where the stored rows allow it, and records the database version.
// Columns already present are left alone; returns the real failures (empty
// when all went well), which the caller may report but need not stop on.
QStringList upgrade(Database& db);

inline constexpr const char* databaseVersion = "102";

// A key the upgrade makes unique: the table and its key columns ("a,b").
struct UniqueKey {
    const char* table;
    const char* columns;
};
const QList<UniqueKey>& uniqueKeys();
}  // namespace schema
