/*
 * Runs statements straight through the SQLite and libpq client libraries behind the RawEngine
 * interface. Each engine keeps a per-connection cache keyed by the exact statement text. For
 * SQLite the cache holds the prepared sqlite3_stmt. For the server it holds a named server-side
 * statement plus the order of its ':name' parameters, which numbered() rewrites to '$n'. run()
 * looks the statement up or prepares it, binds parameters by name from SqlParams, and returns up
 * to limit rows with every column as text. Failures are not thrown: they are written to lastError
 * and whatever rows were read are returned.
 */
#include "raw_engine.h"

#include "data/database.h"
#include "data/sql_functions.h"

#include <QDate>
#include <QHash>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Turns a value into the text handed to a driver. Dates become ISO yyyy-MM-dd, Decimal values go
// through their own toString, and anything else goes through QVariant::toString.
QString valueText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

// Looks the parameter up by its bare name, then with a leading colon, so callers may key SqlParams
// either way. An absent parameter gives an invalid QVariant, which both engines send as SQL NULL.
QVariant paramValue(const SqlParams& params, const QString& name) {
    auto it = params.constFind(name);
    if (it == params.constEnd())
        it = params.constFind(QLatin1Char(':') + name);
    return it == params.constEnd() ? QVariant() : *it;
}

// Holds one connection on the file plus its statement cache. The destructor finalizes every cached
// statement before closing the connection.
class RawSqlite : public RawEngine {
public:
    explicit RawSqlite(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        // The program's own SQL functions (isnumeric, round, ...), as on its
        // connections, so the raw side runs the same statements.
        registerSqlFunctions(m_db);
        run(QStringLiteral("pragma journal_mode=wal"));
        run(QStringLiteral("pragma synchronous=normal"));
        run(QStringLiteral("pragma temp_store=memory"));
    }
    ~RawSqlite() override {
        // Every statement must be finalized before sqlite3_close, which otherwise returns busy and
        // leaves the connection open.
        for (sqlite3_stmt* s : std::as_const(m_statements))
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    QList<QStringList> run(const QString& sql, const SqlParams& params = {}, int limit = INT_MAX) override {
        sqlite3_stmt* s = statement(sql);
        QList<QStringList> rows;
        if (!s)
            return rows;
        // sqlite3_bind_parameter_name returns the name with its ':' prefix, and the +1 skips it,
        // so ':k' is looked up as 'k'. Parameter indexes start at 1. Every declared parameter is
        // bound on each call, so no value carries over from an earlier run.
        for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
            const QVariant v = paramValue(params, QString::fromUtf8(sqlite3_bind_parameter_name(s, i) + 1));
            bind(s, i, v);
        }
        // Starting from SQLITE_ROW keeps the error check below silent when the loop never steps
        // (limit 0), and also when it stops at limit with rows left.
        int rc = SQLITE_ROW;
        while (rows.size() < limit && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            rows << row;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        // Resetting rewinds the cached statement, so the next run() of the same text starts again
        // from its first row.
        sqlite3_reset(s);
        return rows;
    }
    // 'immediate' takes the database write lock when the transaction starts, not at its first
    // write.
    void begin() override { run(QStringLiteral("begin immediate")); }
    QString rowKey() const override { return QStringLiteral("rowid"); }
    QString rowKeyCondition() const override { return QStringLiteral("rowid=:k"); }
    Engine engine() const override { return Engine::SQLite; }

private:
    // Returns the cached statement for this exact text, or prepares and caches it. A text that
    // fails to prepare is not cached, so each later call tries again and rewrites lastError.
    sqlite3_stmt* statement(const QString& sql) {
        if (sqlite3_stmt* s = m_statements.value(sql))
            return s;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
            return nullptr;
        }
        m_statements.insert(sql, s);
        return s;
    }
    // Int, LongLong and Bool bind as 64-bit integers (true as 1) and Double as a double. Other
    // null values bind NULL, and everything else binds as UTF-8 text. SQLITE_TRANSIENT makes
    // SQLite copy the text, which is required because bytes is destroyed when this function
    // returns.
    static void bind(sqlite3_stmt* s, int at, const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool: sqlite3_bind_int64(s, at, v.toLongLong()); return;
        case QMetaType::Double: sqlite3_bind_double(s, at, v.toDouble()); return;
        default:
            if (v.isNull()) {
                sqlite3_bind_null(s, at);
                return;
            }
            const QByteArray bytes = valueText(v).toUtf8();
            sqlite3_bind_text(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    }
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
};

// ":name" parameters as "$n" (a name used twice keeps its number); string
// literals and "::" casts are left alone.
QString numbered(const QString& sql, QStringList* names) {
    QString out;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A quoted literal is copied through its closing quote, or to the end if unclosed, so a
        // ':x' inside it is kept. A doubled quote simply closes one literal and opens the next,
        // with the same result.
        if (c == QLatin1Char('\'')) {
            const int end = sql.indexOf(QLatin1Char('\''), i + 1);
            const int stop = end < 0 ? int(sql.size()) : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        // A parameter is ':' followed by a letter or underscore and not preceded by ':'. So
        // 'x::int' keeps its cast, and ':1' stays as written.
        const bool starts = c == QLatin1Char(':') && i + 1 < sql.size() &&
                            (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_')) &&
                            (i == 0 || sql.at(i - 1) != QLatin1Char(':'));
        if (!starts) {
            out += c;
            continue;
        }
        int j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        // Example: 'a=:x and b=:y or c=:x' becomes 'a=$1 and b=$2 or c=$1' with names [x, y]. That
        // list order is the order the values must be sent in.
        int at = int(names->indexOf(name));
        if (at < 0) {
            names->append(name);
            at = int(names->size()) - 1;
        }
        out += QLatin1Char('$') + QString::number(at + 1);
        i = j - 1;
    }
    return out;
}

// Uses one libpq connection. Each distinct text is converted to the server dialect, numbered, and
// prepared once under a generated name. After that, run() sends only that name and the parameter
// values as text.
class RawServer : public RawEngine {
public:
    explicit RawServer(const ServerLink& link) {
        m_pg = PQconnectdb(connectionString(link).constData());
        if (PQstatus(m_pg) != CONNECTION_OK)
            lastError = QString::fromUtf8(PQerrorMessage(m_pg));
        run(QStringLiteral("set search_path to public, pg_catalog"));
        run(QStringLiteral("set jit = off"));  // as the program's connections
    }
    ~RawServer() override { PQfinish(m_pg); }
    // Values are sent as text in the order of p->names. The server returns the whole result at
    // once; limit only caps how many rows are copied into the list. A failed statement leaves its
    // message in lastError and yields no rows.
    QList<QStringList> run(const QString& sql, const SqlParams& params = {}, int limit = INT_MAX) override {
        const Prepared* p = statement(sql);
        QList<QStringList> rows;
        if (!p)
            return rows;
        QList<QByteArray> values;
        std::vector<const char*> pointers;
        for (const QString& name : p->names) {
            const QVariant v = paramValue(params, name);
            values << (v.isNull() ? QByteArray() : valueText(v).toUtf8());
        }
        // A null or missing parameter is sent as a null pointer, which libpq passes as SQL NULL.
        // An empty string is sent as empty text, so '' and NULL stay distinct.
        for (int i = 0; i < values.size(); ++i)
            pointers.push_back(paramValue(params, p->names[i]).isNull() ? nullptr : values[i].constData());
        PGresult* r =
            PQexecPrepared(m_pg, p->id.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            lastError = QString::fromUtf8(PQresultErrorMessage(r));
        for (int row = 0; row < PQntuples(r) && rows.size() < limit; ++row) {
            QStringList texts;
            for (int c = 0; c < PQnfields(r); ++c)
                texts << QString::fromUtf8(PQgetvalue(r, row, c));
            rows << texts;
        }
        PQclear(r);
        return rows;
    }
    void begin() override { run(QStringLiteral("begin")); }
    QString rowKey() const override { return QStringLiteral("ctid"); }
    QString rowKeyCondition() const override { return QStringLiteral("ctid=:k"); }
    Engine engine() const override { return Engine::PostgreSQL; }

private:
    // Holds the server-side statement name and the parameter names in $n order, where names[0] is
    // $1.
    struct Prepared {
        QByteArray id;
        QStringList names;
    };
    const Prepared* statement(const QString& sql) {
        auto it = m_statements.constFind(sql);
        if (it != m_statements.constEnd())
            return &*it;
        Prepared p;
        const QString text = numbered(inDialect(sql, Engine::PostgreSQL), &p.names);
        // Names are 'raw' plus the cache size, so statements are prepared as raw0, raw1, and so on
        // in first-use order. A failed prepare is not cached and the size does not grow, so the
        // retry reuses the same name.
        p.id = "raw" + QByteArray::number(m_statements.size());
        PGresult* r = PQprepare(m_pg, p.id.constData(), text.toUtf8().constData(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            lastError = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            return nullptr;
        return &*m_statements.insert(sql, p);
    }
    PGconn* m_pg = nullptr;
    QHash<QString, Prepared> m_statements;
};

}  // namespace

// Each text value is wrapped in single quotes, with backslashes and quotes escaped as libpq's
// keyword=value format requires, so a value with spaces or quotes survives. For example, it's
// becomes 'it\'s'. The port goes in as a plain number.
QByteArray connectionString(const ServerLink& link) {
    auto quoted = [](const QString& v) {
        QString t = v;
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    };
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
        .arg(quoted(link.host), QString::number(link.port), quoted(link.database), quoted(link.user),
             quoted(link.password))
        .toUtf8();
}

// The factories keep the engine classes private to this file; callers see only RawEngine.
std::unique_ptr<RawEngine> rawSqlite(const QString& path) { return std::make_unique<RawSqlite>(path); }
std::unique_ptr<RawEngine> rawServer(const ServerLink& link) { return std::make_unique<RawServer>(link); }
