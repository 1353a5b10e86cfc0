#pragma once
// Thin helpers over Qt SQL that every logic class uses: bound parameters
// only, errors raised as exceptions carrying the driver's text, and result
// sets fetched completely and finished before they are returned, so no
// statement keeps the database's read lock behind a grid.

#include "data/money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class SqlError : public std::runtime_error {
public:
    SqlError(const QString& statement, const QString& driverText);
    QString statement() const { return m_statement; }
    QString driverText() const { return m_driverText; }

private:
    QString m_statement;
    QString m_driverText;
};

// Parameters by name, with or without the leading colon. A Decimal value
// (QVariant::fromValue(amount)) binds as the number it holds.
using SqlParams = QVariantMap;

// A fetched result: column names and rows of values.
class SqlTable {
public:
    QStringList columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const;  // trimmed, never null
    double number(int row, const QString& column) const;
    // A money amount or quantity of the row (0 when empty).
    Decimal decimal(int row, const QString& column) const;
    QVariantMap rowMap(int row) const;
};

// Prepared statements of a connection, kept for the statements it runs
// again and again (numbering, postings, list pages); shared by the copies of
// a Db handle.
class StatementCache;
struct PreparedQuery;
class SqliteStatements;
class ServerStatements;

// The two engines the program runs on: the embedded SQLite file (the
// default, one workstation or a few on one machine) and a PostgreSQL server
// (several workstations). The statements are the same; what differs (the
// write lock, the catalogue, case-insensitive matching, work tables) is
// decided here and in the transaction guard, never in a screen or posting.
enum class Engine { SQLite, PostgreSQL };

class Db {
public:
    Db() = default;
    explicit Db(QSqlDatabase connection);

    Engine engine() const { return m_engine; }

    QSqlDatabase connection() const { return m_connection; }
    bool isOpen() const { return m_connection.isOpen(); }

    // Runs a statement that returns no rows; gives the number of rows changed.
    int exec(const QString& statement, const SqlParams& params = {}) const;
    // Runs a query and fetches all of its rows.
    SqlTable select(const QString& statement, const SqlParams& params = {}) const;
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString& statement, const SqlParams& params = {}) const;
    bool exists(const QString& statement, const SqlParams& params = {}) const;
    // Runs a query and hands its rows to `row` one at a time, without keeping
    // them (an export of many rows); `row` returns false to stop early. The
    // column names come first through `columns`, when given.
    void forEach(const QString& statement, const SqlParams& params, const std::function<bool(const QVariantList&)>& row,
                 const std::function<void(const QStringList&)>& columns = {}) const;

    bool tableExists(const QString& table) const;
    bool columnExists(const QString& table, const QString& column) const;
    QStringList tableNames() const;

    // Addressing one stored row of a table without a key of its own (a stock
    // row, a code-table row): rowKeyColumn() selects the engine's row
    // address as "row_key", rowKeyCondition() matches it bound as :row_key.
    // The address is only good inside the write transaction that read it.
    QString rowKeyColumn() const;
    QString rowKeyCondition() const;

    // Makes a temporary work table of this connection from a select, replacing
    // an earlier one of the same name; the name must be a plain identifier.
    void makeWorkTable(const QString& table, const QString& selectStatement, const SqlParams& params = {}) const;

protected:
    // Frees the connection's prepared statements (before it closes).
    void releaseStatements();

private:
    // The embedded engine's own statements of this connection, or null on the server.
    SqliteStatements* direct() const;
    // The server's own prepared statements of this connection, or null on the file.
    ServerStatements* server() const;
    // The statement run straight on the engine's handle (the number of rows
    // changed), or nothing when the connection has no such handle.
    std::optional<int> straight(const QString& statement, const SqlParams& params,
                                const std::function<void(const QStringList&)>& columns,
                                const std::function<bool(const QVariantList&)>& row) const;
    PreparedQuery prepare(const QString& statement, const SqlParams& params, bool reuse) const;
    void forEachThroughDriver(const QString& statement, const SqlParams& params,
                              const std::function<bool(const QVariantList&)>& row,
                              const std::function<void(const QStringList&)>& columns) const;
    QSqlDatabase m_connection;
    std::shared_ptr<StatementCache> m_cache;
    Engine m_engine = Engine::SQLite;
};

// A statement as the connection's engine runs it: on PostgreSQL "like"
// becomes "ilike", so a fragment matches without regard to case as it does
// on SQLite. Only the program's own statement texts pass through here.
QString inDialect(const QString& statement, Engine engine);

namespace sqltext {
// "%" + fragment + "%" with the like wildcards of the fragment escaped; use it
// with the condition  column like :p escape '\'  so typed text matches literally.
QString likeContains(const QString& fragment);
inline constexpr const char* likeEscape = " escape '\\'";
// Date text as stored: "yyyy-MM-dd hh:mm:ss".
QString dateTimeText(const QDateTime& value);
QString dateText(const QDate& value);
bool isPlainIdentifier(const QString& name);
}  // namespace sqltext

Q_DECLARE_METATYPE(Decimal)
