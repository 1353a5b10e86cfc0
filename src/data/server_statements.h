#pragma once
// The server engine's statements of one connection, prepared once on the
// server and run straight on the client library's handle. The driver sends
// every statement as text the server parses and plans again each time; the
// postings and list pages run the same few statements again and again.
// Values go as text and take the types the server gave the placeholders
// when it prepared the statement, as the driver's values did; rows come back
// with the driver's value types. Only the data layer uses this.

#include "data/sql.h"

#include <QStringList>
#include <functional>
#include <unordered_map>

struct pg_conn;

class ServerStatements {
public:
    explicit ServerStatements(pg_conn* handle) : m_handle(handle) {}
    ServerStatements(const ServerStatements&) = delete;
    ServerStatements& operator=(const ServerStatements&) = delete;

    pg_conn* handle() const { return m_handle; }

    // Runs the statement with its values; `columns` (when given) receives
    // the column names first, `row` every row (false stops). Gives the
    // number of rows the statement changed. A placeholder without a value
    // and every server error throw SqlError. A statement that reads or
    // writes rows stays prepared for the next run; any other runs as it is
    // (a schema change, a transaction's begin or end, a setting), and a
    // schema change lets every prepared statement go, since a statement
    // prepared before it may no longer fit the tables.
    int run(const QString& statement, const SqlParams& params, const std::function<void(const QStringList&)>& columns,
            const std::function<bool(const QVariantList&)>& row);
    // Frees every prepared statement on the server (before the connection
    // closes). Forgetting them without a word to the server (the connection
    // is gone) is what the destructor does.
    void clear();

private:
    struct Prepared {
        QByteArray name;
        QStringList names;            // the placeholder at each number
        std::vector<unsigned> types;  // the type the server gave each one
    };
    Prepared& prepared(const QString& statement);
    static int fetch(struct pg_result* result, const std::function<void(const QStringList&)>& columns,
                     const std::function<bool(const QVariantList&)>& row);

    pg_conn* m_handle;
    std::unordered_map<QString, Prepared> m_prepared;
};
