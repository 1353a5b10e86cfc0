/*
 * Builds one positional insert from a table and column names that must be plain identifiers, and
 * picks the path once in the constructor. On SQLite the statement is prepared on the raw handle
 * and each row is bound, stepped and reset. Any other engine keeps its own Db and a second text
 * with named placeholders, run through exec for each row.
 */
#include "data/row_inserter.h"

#include "data/sql_raw.h"

#include <sqlite3.h>

#include <optional>

struct RowInserter::Engine {
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    // The server's path: the connection's own prepared statement, with a
    // named value per column.
    std::optional<Db> server;
    QString named;
    QStringList names;

    ~Engine() {
        // Only the SQLite path prepares a statement; the server path has nothing to finalize.
        if (statement)
            sqlite3_finalize(statement);
    }
};

RowInserter::RowInserter(const Db& db, const QString& table, const QStringList& columns)
    : m_columns(columns), m_engine(std::make_unique<Engine>()) {
    if (!sqltext::isPlainIdentifier(table))
        throw SqlError(table, QStringLiteral("not a table name"));
    QStringList places;
    for (const QString& column : columns) {
        if (!sqltext::isPlainIdentifier(column))
            throw SqlError(column, QStringLiteral("not a column name"));
        places << QStringLiteral("?");
    }
    m_statement = QStringLiteral("insert into %1(%2) values(%3)").arg(table, columns.join(u','), places.join(u','));
    // A null handle, which every engine other than SQLite gets, sends the inserter down the server
    // path below.
    m_engine->handle = db.engine() == ::Engine::SQLite ? sqlraw::sqliteHandle(db.connection()) : nullptr;
    if (m_engine->handle) {
        const QByteArray sql = m_statement.toUtf8();
        if (sqlite3_prepare_v2(m_engine->handle, sql.constData(), int(sql.size()), &m_engine->statement, nullptr) !=
            SQLITE_OK)
            throw SqlError(m_statement, QString::fromUtf8(sqlite3_errmsg(m_engine->handle)));
        return;
    }
    m_engine->server.emplace(db);
    QStringList named;
    for (int i = 0; i < columns.size(); ++i) {
        // For two columns the names are v0 and v1, and the statement ends in values(:v0,:v1).
        m_engine->names << QStringLiteral("v%1").arg(i);
        named << QLatin1Char(':') + m_engine->names.last();
    }
    m_engine->named = QStringLiteral("insert into %1(%2) values(%3)").arg(table, columns.join(u','), named.join(u','));
}

RowInserter::~RowInserter() = default;

void RowInserter::insert(const QVariantList& values) {
    // The count is checked before anything is bound, so a short or long row reaches neither path.
    if (values.size() != m_columns.size())
        throw SqlError(m_statement,
                       QStringLiteral("a row has %1 values for %2 columns").arg(values.size()).arg(m_columns.size()));
    if (sqlite3_stmt* s = m_engine->statement) {
        for (int i = 0; i < values.size(); ++i)
            sqlraw::bind(s, i + 1, values.at(i));
        const int rc = sqlite3_step(s);
        // Reset and clear come before the result is checked, so the statement is ready for the
        // next row even after this one failed.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE)
            throw SqlError(m_statement, QString::fromUtf8(sqlite3_errmsg(m_engine->handle)));
        return;
    }
    SqlParams params;
    for (int i = 0; i < values.size(); ++i)
        params.insert(m_engine->names.at(i), values.at(i));
    m_engine->server->exec(m_engine->named, params);
}
