#pragma once
// A write transaction on the data module's connection. It begins with
// BEGIN IMMEDIATE (on the server engine: BEGIN and the postings' advisory
// lock), so the write lock is taken at the start (a deferred transaction
// could fail half-way when another workstation writes). The lock is tried
// for in short steps, the window kept alive between them (seams::lockWait);
// waiting longer than the connection's lock wait throws PostingBusy, a wait
// the person gives up throws PostingInterrupted; either way nothing is
// written. It rolls back in its destructor unless commit() was called: no
// early return or exception can leave half a posting. Guards nest: only the outermost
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
// What the person is told who gave up waiting for the write lock.
QString postingCancelledText();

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
