#pragma once
// The engines' own client libraries, without Qt SQL and without the
// program's layer: the "raw" side every measurement is compared with.
// Statements are written as the program writes them (":name" parameters);
// each distinct text is prepared once per connection and kept, as a
// hand-written client would.

#include "data/sql.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <memory>

struct ServerLink;

class RawEngine {
public:
    virtual ~RawEngine() = default;
    // Runs a statement and reads at most `limit` rows, every column as text.
    virtual QList<QStringList> run(const QString& sql, const SqlParams& params = {}, int limit = INT_MAX) = 0;
    // Starts a write transaction (holding the write lock from the start).
    virtual void begin() = 0;
    void commit() { run(QStringLiteral("commit")); }
    // The row address column and the condition matching it as :k.
    virtual QString rowKey() const = 0;
    virtual QString rowKeyCondition() const = 0;
    virtual Engine engine() const = 0;
    // The driver's last error, empty when none.
    QString lastError;
};

// The SQLite file at `path`, with the program's journal settings.
std::unique_ptr<RawEngine> rawSqlite(const QString& path);
// The server database of the link (libpq).
std::unique_ptr<RawEngine> rawServer(const ServerLink& link);
// A libpq connection string for a link.
QByteArray connectionString(const ServerLink& link);
