#pragma once
// The embedded engine's statements of one connection, prepared once and run
// straight on the SQLite handle: the postings and list pages run the same
// few statements again and again, and the driver's own path converts every
// value and text twice on the way. Only the data layer uses this.

#include "data/sql.h"

#include <QStringList>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatements {
public:
    explicit SqliteStatements(sqlite3* handle) : m_handle(handle) {}
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // Runs the statement with its values; `columns` (when given) receives
    // the column names first, `row` every row (false stops). Gives the
    // number of rows the statement changed. A placeholder without a value,
    // a second statement in the text and every engine error throw SqlError.
    // A statement kept (the default) stays prepared for the next run; one
    // that is not (a long read whose `row` may run other statements) is
    // prepared for this run alone.
    enum class Keep { Prepared, No };
    int run(const QString& statement, const SqlParams& params, const std::function<void(const QStringList&)>& columns,
            const std::function<bool(const QVariantList&)>& row, Keep keep = Keep::Prepared);
    // Frees every prepared statement (before the connection closes).
    void clear();

private:
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        QStringList names;  // the placeholder at each position, without its colon
    };
    Prepared& prepared(const QString& statement);
    Prepared compile(const QString& statement, unsigned flags) const;
    int step(const QString& statement, const Prepared& p, const SqlParams& params,
             const std::function<void(const QStringList&)>& columns,
             const std::function<bool(const QVariantList&)>& row);

    sqlite3* m_handle;
    std::unordered_map<QString, Prepared> m_prepared;
};
