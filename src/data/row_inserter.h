#pragma once
// RowInserter: many rows into one table inside one posting (an import of a
// whole sheet). The insert is prepared once and every row's values are
// bound by position, in the order of the columns: on SQLite on the engine's
// own handle, on the server through the connection's prepared statements. A failing
// row throws SqlError, so the posting around it rolls everything back.

#include "data/sql.h"

#include <memory>

class RowInserter {
public:
    // `columns` are the table's column names (plain identifiers, the
    // program's own, never typed by a user).
    RowInserter(const Db& db, const QString& table, const QStringList& columns);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    const QStringList& columns() const { return m_columns; }
    // One row: a value per column, in the columns' order.
    void insert(const QVariantList& values);

private:
    struct Engine;
    QStringList m_columns;
    QString m_statement;
    std::unique_ptr<Engine> m_engine;
};
