/*
 * Runs SQL statements for Db on an embedded SQLite connection or a PostgreSQL server connection
 * opened through Qt's SQL drivers. Each of exec, select, scalar and exists first tries straight(),
 * which runs the statement on the engine's own handle through SqliteStatements or
 * ServerStatements. When there is no such handle, it falls back to prepare(), which keeps a
 * QSqlQuery per statement text in the StatementCache that m_cache holds. On the server,
 * recovering() wraps each run: after a lost connection it empties that cache and runs the
 * statement once more. The sqlraw helpers rewrite statements and bind values, and the sqltext
 * helpers build dates, like patterns and checked names as text.
 */
#include "data/sql.h"
#include "data/connection_loss.h"
#include "data/server_statements.h"
#include "data/sql_raw.h"
#include "data/sqlite_statements.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <optional>
#include <unordered_map>

// what() joins the driver's text and the statement in brackets, e.g. "no such table: x [select *
// from x]", while both parts stay readable on their own.
SqlError::SqlError(const QString& statement, const QString& driverText)
    : std::runtime_error((driverText + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_driverText(driverText) {}

// Linear search that ignores case; when two names differ only in case, the first one wins, and an
// unknown name gives -1.
int SqlTable::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown column or a row out of range gives an invalid QVariant; a known column relies on each
// row holding one value per column.
QVariant SqlTable::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size())
        return {};
    return rows[row][c];
}

// An unknown column or a NULL gives an empty text here and 0 in number().
QString SqlTable::text(int row, const QString& column) const { return value(row, column).toString().trimmed(); }

double SqlTable::number(int row, const QString& column) const { return value(row, column).toDouble(); }

Decimal SqlTable::decimal(int row, const QString& column) const { return Decimal::fromVariant(value(row, column)); }

// The row must be in range, as it is not checked; when two columns share a name, the later value
// replaces the earlier one in the map.
QVariantMap SqlTable::rowMap(int row) const {
    QVariantMap map;
    for (int c = 0; c < columns.size(); ++c)
        map.insert(columns[c], rows[row][c]);
    return map;
}

namespace sqlraw {

// Qt binds a null QString as SQL NULL; texts are stored as '' instead.
// A value the caller gives as QVariant() is a deliberate NULL: it is bound as
// a typed null so that it cannot be mistaken for a placeholder left unbound.
QVariant bindable(const QVariant& value) {
    // QVariant(QMetaType) is valid but null, so the unbound-placeholder check in prepare() lets it
    // pass, and bind() still writes NULL.
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::Int));
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    // An invalid date or date-time turns into a null text here, and it is not turned into '' as an
    // original null QString is, so it is bound as NULL.
    if (value.typeId() == QMetaType::QDateTime)
        return sqltext::dateTimeText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return sqltext::dateText(value.toDate());
    // A Decimal is bound as a double, so it keeps only the precision a double holds.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value;
}

}  // namespace sqlraw

namespace {

using sqlraw::bindable;

// A column of the current row; NULL is the invalid value on every engine
// (a driver may hand it over as a zero of the column's type instead).
QVariant valueAt(const QSqlQuery& query, int column) { return query.isNull(column) ? QVariant() : query.value(column); }

// The placeholders of a statement (":name" outside quoted texts), so a
// statement taken again from the cache can be checked for a value per name.
QStringList placeholdersOf(const QString& statement) {
    // Parsing as SQLite leaves the text unchanged and only collects the names, one per occurrence,
    // so a name used twice is listed twice.
    QStringList names;
    sqlraw::rewritten(statement, Engine::SQLite, &names);
    return names;
}

}  // namespace

// The cache is keyed by the exact statement text, so texts that differ only in spacing or case are
// prepared separately.
class StatementCache {
public:
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        QStringList placeholders;
    };
    std::unordered_map<QString, Entry> entries;
    // Reaching the limit empties the whole map; no single entry is evicted.
    static constexpr std::size_t limit = 256;
    // The embedded engine's statements, run straight on its handle.
    std::unique_ptr<SqliteStatements> sqlite;
    // The server's statements, prepared on the server for the connection
    // of now (a connection made again has none of the old one's).
    std::unique_ptr<ServerStatements> server;
};

// A query ready to run: the cached one of its statement, or one of its own.
struct PreparedQuery {
    // owned holds a query made for this call, and query points at it or at a cached entry's query.
    // Moving owned into the cache leaves query pointing at the same object.
    std::unique_ptr<QSqlQuery> owned;
    QSqlQuery* query = nullptr;
    // A statement without values on the server engine runs as a plain query:
    // the server prepares no schema change, transaction or setting.
    QString direct;
    // A non-empty direct text runs unprepared through exec(QString), and any bound values are
    // ignored; otherwise the prepared statement runs with its bound values.
    QSqlQuery* operator->() const { return query; }
    bool exec() const { return direct.isEmpty() ? query->exec() : query->exec(direct); }
};

// The driver name picks the engine: "QPSQL" is PostgreSQL, and any other driver is treated as
// SQLite.
Db::Db(QSqlDatabase connection)
    : m_connection(connection), m_cache(std::make_shared<StatementCache>()),
      m_engine(connection.driverName() == QLatin1String("QPSQL") ? Engine::PostgreSQL : Engine::SQLite) {}

namespace {

// Runs a statement; on the server engine a failure because the connection is
// gone makes it again (the prepared statements went with the old one) and,
// where connectionloss::recover allows, runs the statement once more.
template <class Body>
auto recovering(const QSqlDatabase& connection, Engine engine, StatementCache* cache, Body&& body) -> decltype(body()) {
    // body may run twice, so anything it captures must survive a second run. A PostingInterrupted
    // is passed on at once, with no recovery.
    try {
        return body();
    } catch (const PostingInterrupted&) {
        throw;
    } catch (const SqlError& e) {
        // Only a PostgreSQL failure with the connection gone is retried; any other error, and
        // every SQLite error, reaches the caller.
        if (engine != Engine::PostgreSQL || !connectionloss::isGone(connection))
            throw;
        // The cached queries and server statements belong to the lost connection, so both are
        // dropped before it is made again.
        if (cache) {
            cache->entries.clear();
            cache->server.reset();
        }
        connectionloss::recover(connection, e);
    }
    // The second run is not guarded, so a failure here reaches the caller.
    return body();
}

}  // namespace

// The row key column pairs with rowKeyCondition(), whose :row_key takes the text this column
// yields.
QString Db::rowKeyColumn() const {
    return m_engine == Engine::PostgreSQL ? QStringLiteral("cast(ctid as text) as row_key")
                                          : QStringLiteral("rowid as row_key");
}

QString Db::rowKeyCondition() const {
    return m_engine == Engine::PostgreSQL ? QStringLiteral("ctid=cast(:row_key as tid)")
                                          : QStringLiteral("rowid=:row_key");
}

// Without a name list, rewritten() only turns like into ilike, and the QPSQL driver handles the
// ":name" placeholders itself; SQLite text is returned as given.
QString inDialect(const QString& statement, Engine engine) {
    return engine == Engine::PostgreSQL ? sqlraw::rewritten(statement, engine, nullptr) : statement;
}

namespace sqlraw {

namespace {
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

// A single pass copies the statement and skips quoted texts. A doubled quote such as 'it''s'
// closes the quoted text and opens it again, so it stays intact.
QString rewritten(const QString& statement, Engine engine, QStringList* names) {
    const bool server = engine == Engine::PostgreSQL;
    QString out;
    out.reserve(statement.size() + 16);
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // like is matched only as a whole word, so "unlike" or "likes" are left as they are.
        const bool wordStart = i == 0 || !isWordChar(statement[i - 1]);
        if (server && wordStart && statement.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0 &&
            (i + 4 == statement.size() || !isWordChar(statement[i + 4]))) {
            out += QLatin1String("ilike");
            // Together with the loop's ++i, this steps past the remaining three letters of "like".
            i += 3;
            continue;
        }
        qsizetype end = i + 1;
        // A colon after another colon or a letter or digit is not a placeholder, so casts such as
        // "x::int" pass through; a lone ':' followed by no word character is copied as it is.
        if (names && c == QLatin1Char(':') &&
            !(i > 0 && (statement[i - 1] == QLatin1Char(':') || statement[i - 1].isLetterOrNumber())))
            while (end < statement.size() && isWordChar(statement[end]))
                ++end;
        if (end == i + 1) {
            out += c;
            continue;
        }
        // Each occurrence is numbered separately: "a=:p or b=:p" becomes "a=$1 or b=$2", with
        // names [p, p].
        names->append(statement.mid(i + 1, end - i - 1));
        out += server ? QLatin1Char('$') + QString::number(names->size()) : statement.mid(i, end - i);
        // This makes the loop continue at the first character after the name.
        i = end - 1;
    }
    return out;
}

}  // namespace sqlraw

// prepare() has three paths: an unprepared server query with no values, a query reused from the
// cache, or a newly prepared one. Only the last is added to the cache, and only when reuse is set.
PreparedQuery Db::prepare(const QString& statement, const SqlParams& params, bool reuse) const {
    PreparedQuery prepared;
    // This path needs no parameters given and no ":name" in the text; it is never cached.
    if (m_engine == Engine::PostgreSQL && params.isEmpty() && placeholdersOf(statement).isEmpty()) {
        prepared.owned = std::make_unique<QSqlQuery>(m_connection);
        prepared.query = prepared.owned.get();
        prepared->setForwardOnly(true);
        prepared.direct = inDialect(statement, m_engine);
        return prepared;
    }
    StatementCache::Entry* cached = nullptr;
    if (reuse && m_cache) {
        const auto found = m_cache->entries.find(statement);
        if (found != m_cache->entries.end())
            cached = &found->second;
    }
    const bool fresh = cached == nullptr;
    if (fresh) {
        prepared.owned = std::make_unique<QSqlQuery>(m_connection);
        prepared.query = prepared.owned.get();
        prepared->setForwardOnly(true);
        // A statement the driver cannot prepare throws at once, carrying the driver's text.
        if (!prepared->prepare(inDialect(statement, m_engine)))
            throw SqlError(statement, prepared->lastError().text());
    } else {
        prepared.query = cached->query.get();
    }
    // Keys may be given with or without the leading colon.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        prepared->bindValue(name, bindable(it.value()));
    }
    // A placeholder without a value would silently be written or compared as
    // NULL; refuse the statement instead. A statement used before still holds
    // its earlier values, so there every placeholder must be named again.
    if (fresh) {
        // A placeholder that got no bindValue is still invalid here, while a given NULL is a typed
        // null from bindable(), so only a forgotten value throws.
        const QVariantList bound = prepared->boundValues();
        for (const QVariant& v : bound)
            if (!v.isValid())
                throw SqlError(statement, QStringLiteral("a parameter of the statement has no value"));
        if (reuse && m_cache) {
            if (m_cache->entries.size() >= StatementCache::limit)
                m_cache->entries.clear();
            StatementCache::Entry& entry = m_cache->entries[statement];
            // The cache now owns the query; prepared.query still points at it for this run.
            entry.query = std::move(prepared.owned);
            entry.placeholders = placeholdersOf(statement);
        }
    } else {
        // A cached query keeps its earlier bound values, so here each stored placeholder name must
        // appear in params.
        for (const QString& name : cached->placeholders)
            if (!params.contains(name) && !params.contains(QLatin1Char(':') + name))
                throw SqlError(statement, QStringLiteral("a parameter of the statement has no value"));
    }
    return prepared;
}

// The SQLite statement runner is made once, the first time the connection is open and exposes a
// "sqlite3*" handle; on PostgreSQL, or without a cache, this returns null.
SqliteStatements* Db::direct() const {
    if (m_engine != Engine::SQLite || !m_cache)
        return nullptr;
    if (!m_cache->sqlite)
        if (sqlite3* handle = sqlraw::sqliteHandle(m_connection); handle && m_connection.isOpen())
            m_cache->sqlite = std::make_unique<SqliteStatements>(handle);
    return m_cache->sqlite.get();
}

ServerStatements* Db::server() const {
    if (m_engine != Engine::PostgreSQL || !m_cache || !m_connection.isOpen())
        return nullptr;
    const QVariant h = m_connection.driver() ? m_connection.driver()->handle() : QVariant();
    // The driver's handle type name is accepted in either of the two spellings tested; any other
    // handle means the server runner is not used.
    if (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0)
        return nullptr;
    pg_conn* handle = *static_cast<pg_conn* const*>(h.constData());
    if (!handle)
        return nullptr;
    // A connection made again has a new handle, so a runner made for the old handle is replaced.
    if (!m_cache->server || m_cache->server->handle() != handle)
        m_cache->server = std::make_unique<ServerStatements>(handle);
    return m_cache->server.get();
}

// Runs the statement straight on the engine's handle where the connection
// has one: the file's own statements, or the server's prepared ones (as
// recovering() runs the driver's: a connection made again after a loss
// gets its own). Nothing when it has none and the driver must run it.
std::optional<int> Db::straight(const QString& statement, const SqlParams& params,
                                const std::function<void(const QStringList&)>& columns,
                                const std::function<bool(const QVariantList&)>& row) const {
    // The SQLite path runs without recovering(), so its errors reach the caller unchanged.
    if (SqliteStatements* direct = this->direct())
        return direct->run(statement, params, columns, row);
    if (!server())
        return std::nullopt;
    return recovering(m_connection, m_engine, m_cache.get(), [&] {
        // server() is looked up again inside the body, because after a lost connection
        // recovering() has reset it and the connection has a new handle.
        ServerStatements* server = this->server();
        if (!server)
            throw SqlError(statement, QStringLiteral("the server connection is not open"));
        return server->run(statement, params, columns, row);
    });
}

// The server's statements are cleared only while the connection is open and are then dropped
// either way. The SQLite runner is cleared but kept, and the driver queries are dropped.
void Db::releaseStatements() {
    if (!m_cache)
        return;
    if (m_cache->server && m_connection.isOpen())
        m_cache->server->clear();
    m_cache->server.reset();
    if (m_cache->sqlite)
        m_cache->sqlite->clear();
    m_cache->entries.clear();
}

int Db::exec(const QString& statement, const SqlParams& params) const {
    if (const std::optional<int> changed = straight(statement, params, {}, {}))
        return *changed;
    return recovering(m_connection, m_engine, m_cache.get(), [&] {
        const PreparedQuery prepared = prepare(statement, params, true);
        QSqlQuery& query = *prepared.query;
        if (!prepared.exec())
            throw SqlError(statement, query.lastError().text());
        // The count is read before finish(), which releases the results so the cached query can
        // run again.
        const int changed = query.numRowsAffected();
        query.finish();
        return changed;
    });
}

SqlTable Db::select(const QString& statement, const SqlParams& params) const {
    {
        // The row callback returns true, so every row is collected; the block keeps this table
        // apart from the one the fallback builds.
        SqlTable table;
        const auto columns = [&](const QStringList& names) { table.columns = names; };
        const auto row = [&](const QVariantList& values) {
            table.rows << values;
            return true;
        };
        if (straight(statement, params, columns, row))
            return table;
    }
    return recovering(m_connection, m_engine, m_cache.get(), [&] {
        const PreparedQuery prepared = prepare(statement, params, true);
        QSqlQuery& query = *prepared.query;
        if (!prepared.exec())
            throw SqlError(statement, query.lastError().text());
        SqlTable table;
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            table.columns << record.fieldName(c);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << valueAt(query, c);
            table.rows << row;
        }
        // Checked after the loop, so a failure while stepping through rows is not mistaken for the
        // end of the result.
        if (query.lastError().isValid())
            throw SqlError(statement, query.lastError().text());
        query.finish();
        return table;
    });
}

namespace sqlraw {

// Gives null when the driver's handle is not a "sqlite3*", for example on a PostgreSQL connection.
sqlite3* sqliteHandle(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Values pass through bindable() first, so an invalid QVariant, an invalid date and any other null
// value are all bound as NULL.
void bind(sqlite3_stmt* s, int at, const QVariant& given) {
    const QVariant v = bindable(given);
    if (v.isNull()) {
        sqlite3_bind_null(s, at);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Booleans are stored as the integers 0 and 1.
    case QMetaType::Bool: sqlite3_bind_int64(s, at, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(s, at, v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local array dies when the function
        // returns.
        sqlite3_bind_blob(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Any type not listed above is bound as its UTF-8 text form.
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(s, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

}  // namespace sqlraw

// Many rows are read straight from SQLite as UTF-8: the driver's own path
// turns every text into UTF-16 inside the engine first, which costs more
// than the export that needs the rows.
void Db::forEach(const QString& statement, const SqlParams& params, const std::function<bool(const QVariantList&)>& row,
                 const std::function<void(const QStringList&)>& columns) const {
    // Keep::No runs the statement without keeping it, and this path has no retry after a lost
    // connection.
    if (SqliteStatements* direct = this->direct()) {
        direct->run(statement, params, columns, row, SqliteStatements::Keep::No);
        return;
    }
    forEachThroughDriver(statement, params, row, columns);
}

void Db::forEachThroughDriver(const QString& statement, const SqlParams& params,
                              const std::function<bool(const QVariantList&)>& row,
                              const std::function<void(const QStringList&)>& columns) const {
    // reuse is false, so this one-off query is never cached and is destroyed with prepared.
    const PreparedQuery prepared = prepare(statement, params, false);
    QSqlQuery& query = *prepared.query;
    if (!prepared.exec())
        throw SqlError(statement, query.lastError().text());
    const QSqlRecord record = query.record();
    const int count = record.count();
    // The column names reach the callback before any row, and only when a callback is given.
    if (columns) {
        QStringList names;
        for (int c = 0; c < count; ++c)
            names << record.fieldName(c);
        columns(names);
    }
    // One list is reused for every row, so a callback that keeps the values must copy them.
    QVariantList values;
    values.reserve(count);
    while (query.next()) {
        values.clear();
        for (int c = 0; c < count; ++c)
            values << valueAt(query, c);
        if (!row(values))
            break;
    }
    // The error is read before finish() releases the query.
    const bool failed = query.lastError().isValid();
    const QString error = query.lastError().text();
    query.finish();
    if (failed)
        throw SqlError(statement, error);
}

QVariant Db::scalar(const QString& statement, const SqlParams& params) const {
    {
        QVariant value;
        // Returning false stops after the first row; with no rows, or no columns, the result is an
        // invalid QVariant.
        const auto row = [&](const QVariantList& values) {
            value = values.value(0);
            return false;
        };
        if (straight(statement, params, {}, row))
            return value;
    }
    return recovering(m_connection, m_engine, m_cache.get(), [&] {
        const PreparedQuery prepared = prepare(statement, params, true);
        QSqlQuery& query = *prepared.query;
        if (!prepared.exec())
            throw SqlError(statement, query.lastError().text());
        QVariant value;
        if (query.next())
            value = valueAt(query, 0);
        query.finish();
        return value;
    });
}

bool Db::exists(const QString& statement, const SqlParams& params) const {
    {
        bool found = false;
        // Any row at all makes the result true, and the first row is enough.
        const auto row = [&](const QVariantList&) {
            found = true;
            return false;
        };
        if (straight(statement, params, {}, row))
            return found;
    }
    return recovering(m_connection, m_engine, m_cache.get(), [&] {
        const PreparedQuery prepared = prepare(statement, params, true);
        QSqlQuery& query = *prepared.query;
        if (!prepared.exec())
            throw SqlError(statement, query.lastError().text());
        const bool found = query.next();
        query.finish();
        return found;
    });
}

// Names match without regard to case; on the server only the current schema is searched.
bool Db::tableExists(const QString& table) const {
    if (m_engine == Engine::PostgreSQL)
        return exists(
            QStringLiteral("select table_name from information_schema.tables where table_schema=current_schema()"
                           " and lower(table_name)=lower(:t)"),
            {{QStringLiteral("t"), table}});
    return exists(QStringLiteral("select name from sqlite_master where type='table' and lower(name)=lower(:t)"),
                  {{QStringLiteral("t"), table}});
}

bool Db::columnExists(const QString& table, const QString& column) const {
    if (!sqltext::isPlainIdentifier(table))
        return false;
    if (m_engine == Engine::PostgreSQL)
        return exists(
            QStringLiteral("select column_name from information_schema.columns where table_schema=current_schema()"
                           " and lower(table_name)=lower(:t) and lower(column_name)=lower(:c)"),
            {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}});
    const SqlTable info = select(QStringLiteral("pragma table_info(%1)").arg(table));
    for (int r = 0; r < info.rowCount(); ++r)
        if (info.text(r, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Db::tableNames() const {
    QStringList names;
    // On the server only base tables are listed, not views. On SQLite the escaped underscore keeps
    // the engine's own sqlite_ tables out.
    const SqlTable t =
        select(m_engine == Engine::PostgreSQL
                   ? QStringLiteral(
                         "select table_name as name from information_schema.tables where table_schema=current_schema()"
                         " and table_type='BASE TABLE' order by table_name")
                   : QStringLiteral(
                         "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'"
                         " order by name"));
    for (int r = 0; r < t.rowCount(); ++r)
        names << t.text(r, QStringLiteral("name"));
    return names;
}

void Db::makeWorkTable(const QString& table, const QString& selectStatement, const SqlParams& params) const {
    // The name is written into the statement text, so it must be a plain identifier.
    if (!sqltext::isPlainIdentifier(table))
        throw SqlError(table, QStringLiteral("invalid work table name"));
    if (m_engine == Engine::SQLite) {
        // Only the connection's own temporary table is replaced, never a stored one.
        exec(QStringLiteral("drop table if exists temp.%1").arg(table));
        exec(QStringLiteral("create temp table %1 as ").arg(table) + selectStatement, params);
        return;
    }
    // The server prepares no "create table as" with values: the rows are
    // read and written into the temporary table the same statement shapes.
    const SqlTable rows = select(selectStatement, params);
    exec(QStringLiteral("drop table if exists pg_temp.%1").arg(table));
    QStringList columns;
    for (int c = 0; c < rows.columns.size(); ++c) {
        // A column whose values are all NULL, or only of other types, stays TEXT. Integers turn
        // only TEXT into BIGINT, so ints then a double give DOUBLE PRECISION, and a double then
        // ints stay DOUBLE PRECISION.
        QString type = QStringLiteral("TEXT");
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant& v = rows.rows[r][c];
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::Double)
                type = QStringLiteral("DOUBLE PRECISION");
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                type = type == QLatin1String("TEXT") ? QStringLiteral("BIGINT") : type;
            else if (v.typeId() == QMetaType::QByteArray)
                type = QStringLiteral("BYTEA");
        }
        // Column names are lowercased and quoted, so any name from the select is accepted as a
        // column.
        columns << QLatin1Char('"') + rows.columns[c].toLower() + QStringLiteral("\" ") + type;
    }
    exec(QStringLiteral("create temp table %1 (%2)").arg(table, columns.join(QLatin1Char(','))));
    QStringList marks;
    for (int c = 0; c < rows.columns.size(); ++c)
        marks << QStringLiteral(":v%1").arg(c);
    const QString insert = QStringLiteral("insert into %1 values(%2)").arg(table, marks.join(QLatin1Char(',')));
    for (const QVariantList& row : rows.rows) {
        SqlParams values;
        for (int c = 0; c < row.size(); ++c)
            values.insert(QStringLiteral("v%1").arg(c), row[c].isNull() ? QVariant() : row[c]);
        exec(insert, values);
    }
}

namespace sqltext {

QString likeContains(const QString& fragment) {
    QString escaped;
    for (const QChar ch : fragment.trimmed()) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString dateTimeText(const QDateTime& value) {
    // An invalid value gives a null text, which reaches the engine as NULL, not as ''.
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QString dateText(const QDate& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// An identifier must start with an ASCII letter or underscore: "work_1" passes, while "1x", "a-b"
// and "" fail.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace sqltext
