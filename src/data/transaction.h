#pragma once
// A write transaction on the data module's connection. It begins with
// BEGIN IMMEDIATE (on the server engine: BEGIN and the postings' advisory
// lock), so the write lock is taken at the start (a deferred
// transaction could fail half-way when another workstation writes), and
// rolls back in its destructor unless commit() was called: no early return
// or exception can leave half a posting. Guards nest: only the outermost
// one begins and ends the database transaction.

#include "data/database.h"

// The advisory lock that serialises postings on the server engine.
inline constexpr long long postingLockKey = 7302513;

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
