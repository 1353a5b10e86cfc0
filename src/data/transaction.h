#pragma once
// A write transaction on the data module's connection. It begins with
// BEGIN IMMEDIATE (on the server engine: BEGIN and the postings' advisory
// lock), so the write lock is taken at the start; waiting for it longer than
// the connection's lock wait throws PostingBusy (a deferred
// transaction could fail half-way when another workstation writes), and
// rolls back in its destructor unless commit() was called: no early return
// or exception can leave half a posting. Guards nest: only the outermost
// one begins and ends the database transaction.

#include "data/database.h"

// The advisory lock that serialises postings on the server engine.
inline constexpr long long postingLockKey = 7302513;

// A posting cut short before anything was stored, with words for the person
// that say why (posting::run shows them): it can simply be repeated.
class PostingInterrupted : public SqlError {
public:
    PostingInterrupted(const QString& statement, const QString& driverText, const QString& message)
        : SqlError(statement, driverText), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The write lock could not be had within the connection's lock wait (see
// setLockWait): another workstation is in the middle of a posting, or
// stalled inside one.
class PostingBusy : public PostingInterrupted {
public:
    PostingBusy(const QString& statement, const QString& driverText);
};
// What the person is told then.
QString postingBusyText();

// How long a posting waits for the write lock another workstation holds
// before it is refused: SQLite's busy time-out, the server's lock_timeout.
inline constexpr int postingLockWaitMs = 15000;
// A server transaction left idle this long (a workstation frozen or cut off
// inside a posting) is ended by the server, which frees the postings' lock.
inline constexpr int abandonedTransactionMs = 60000;
// Changes the open connection's wait for the write lock (tests shorten it).
void setLockWait(Database& db, int milliseconds);

class WriteTransaction {
public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();
    void rollback();

private:
    Database& m_db;
    bool m_open = false;
    bool m_outermost = false;
};

// True while the connection is inside a transaction.
bool inTransaction(const Database& db);
