#pragma once
// The data module: owns the program's one connection to the workshop
// database DBKelowx.mdb in the program folder. It opens an existing file
// only (the file is delivered ready-made), switches on write-ahead logging
// and a busy timeout so a second workstation waits for the write lock
// instead of failing, and registers the SQL functions the statements use.

#include "data/sql.h"

#include <QString>

class Database : public Db {
public:
    static constexpr const char* fileName = "DBKelowx.mdb";

    // Opens the database file of the folder under the given connection name.
    // Returns false (and leaves the module closed) when the file is missing
    // or cannot be opened; lastError() then tells why.
    bool open(const QString& folder, const QString& connectionName = QStringLiteral("garage"));
    void close();
    ~Database();

    QString filePath() const { return m_filePath; }
    QString lastError() const { return m_lastError; }

    // Transaction nesting of this connection (see WriteTransaction): the depth,
    // and whether an inner guard rolled back, which dooms the outer commit.
    int& transactionDepth() { return m_depth; }
    bool& transactionDoomed() { return m_doomed; }

private:
    QString m_filePath;
    QString m_connectionName;
    QString m_lastError;
    int m_depth = 0;
    bool m_doomed = false;
};

// The program-wide data module; set by the program (or a test) after opening.
Database& dm();
void setDm(Database* module);

// Opens a SQLite file with the program's settings and functions; used by the
// data module and by the tool that builds a fresh database file.
bool openSqliteConnection(QSqlDatabase& db, const QString& path, QString* error);
