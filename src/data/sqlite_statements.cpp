#include "data/sqlite_statements.h"
#include "data/sql_raw.h"

#include <sqlite3.h>

namespace {

// At most this many statements stay prepared; beyond it they are all freed
// and prepared again as they come (screens that build statements from
// filters would otherwise grow the list without end).
constexpr std::size_t kept = 256;

QVariant columnValue(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL: return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    }
}

bool onlySpaceOrComments(const char* tail) { return tail == nullptr || QByteArray(tail).trimmed().isEmpty(); }

// Leaves the statement reset whatever happens, so it holds no read of the
// file between uses and a COMMIT never waits for it.
struct ResetAfter {
    sqlite3_stmt* s;
    ~ResetAfter() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

SqliteStatements::~SqliteStatements() { clear(); }

void SqliteStatements::clear() {
    for (auto& [text, p] : m_prepared)
        sqlite3_finalize(p.statement);
    m_prepared.clear();
}

SqliteStatements::Prepared SqliteStatements::compile(const QString& statement, unsigned flags) const {
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_handle, sql.constData(), int(sql.size()), flags, &s, &tail) != SQLITE_OK)
        throw SqlError(statement, QString::fromUtf8(sqlite3_errmsg(m_handle)));
    if (s == nullptr || !onlySpaceOrComments(tail)) {
        sqlite3_finalize(s);
        throw SqlError(statement, QStringLiteral("one statement at a time"));
    }
    Prepared p{s, {}};
    for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s, i));
        p.names << (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
    }
    return p;
}

SqliteStatements::Prepared& SqliteStatements::prepared(const QString& statement) {
    if (const auto found = m_prepared.find(statement); found != m_prepared.end())
        return found->second;
    if (m_prepared.size() >= kept)
        clear();
    return m_prepared.emplace(statement, compile(statement, SQLITE_PREPARE_PERSISTENT)).first->second;
}

int SqliteStatements::run(const QString& statement, const SqlParams& params,
                          const std::function<void(const QStringList&)>& columns,
                          const std::function<bool(const QVariantList&)>& row, Keep keep) {
    if (keep == Keep::Prepared)
        return step(statement, prepared(statement), params, columns, row);
    const Prepared once = compile(statement, 0);
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{once.statement};
    return step(statement, once, params, columns, row);
}

int SqliteStatements::step(const QString& statement, const Prepared& p, const SqlParams& params,
                           const std::function<void(const QStringList&)>& columns,
                           const std::function<bool(const QVariantList&)>& row) {
    sqlite3_stmt* s = p.statement;
    const ResetAfter reset{s};
    for (int i = 0; i < p.names.size(); ++i) {
        const QString& name = p.names[i];
        auto value = params.constFind(name);
        if (value == params.constEnd())
            value = params.constFind(QLatin1Char(':') + name);
        // A placeholder without a value would silently be written or
        // compared as NULL: the statement is refused instead.
        if (value == params.constEnd())
            throw SqlError(statement, QStringLiteral("a parameter of the statement has no value"));
        sqlraw::bind(s, i + 1, *value);
    }
    // The columns are read after the first step: a statement prepared
    // before the table changed is prepared again by that step, and "select *"
    // then gives the table's columns of now.
    int rc = sqlite3_step(s);
    const int count = sqlite3_column_count(s);
    if (columns) {
        QStringList names;
        for (int c = 0; c < count; ++c)
            names << QString::fromUtf8(sqlite3_column_name(s, c)).remove(QLatin1Char('"'));
        columns(names);
    }
    QVariantList values;
    values.reserve(count);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
        if (!row)
            continue;
        values.clear();
        for (int c = 0; c < count; ++c)
            values << columnValue(s, c);
        if (!row(values))
            return sqlite3_changes(m_handle);
    }
    if (rc != SQLITE_DONE)
        throw SqlError(statement, QString::fromUtf8(sqlite3_errmsg(m_handle)));
    return sqlite3_changes(m_handle);
}
