#include "data/transaction.h"

#include <QSqlDriver>
#include <sqlite3.h>

WriteTransaction::WriteTransaction(Database& db) : m_db(db) {
    m_outermost = (m_db.transactionDepth() == 0);
    if (m_outermost) {
        if (m_db.engine() == Engine::PostgreSQL) {
            // One lock for every posting of every workstation, held to the
            // end of the transaction: postings run one at a time, as on the
            // embedded file with its single writer.
            m_db.exec(QStringLiteral("BEGIN"));
            try {
                m_db.exec(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(postingLockKey));
            } catch (...) {
                m_db.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
        } else {
            m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
        m_db.transactionDoomed() = false;
    }
    ++m_db.transactionDepth();
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (m_open) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void WriteTransaction::commit() {
    if (!m_open)
        return;
    if (m_outermost && m_db.transactionDoomed()) {
        rollback();
        throw SqlError(QStringLiteral("COMMIT"), QStringLiteral("a part of the transaction failed"));
    }
    if (m_outermost)
        m_db.exec(QStringLiteral("COMMIT"));
    --m_db.transactionDepth();
    m_open = false;
}

void WriteTransaction::rollback() {
    if (!m_open)
        return;
    // Asked before the depth drops: on the server engine the depth is how
    // the connection knows it is inside a transaction.
    const bool open = m_outermost && inTransaction(m_db);
    m_open = false;
    --m_db.transactionDepth();
    if (m_outermost) {
        if (open)
            m_db.exec(QStringLiteral("ROLLBACK"));
    } else {
        // An inner failure dooms the whole posting: the outer commit refuses.
        m_db.transactionDoomed() = true;
    }
}

bool inTransaction(const Database& db) {
    if (db.engine() == Engine::PostgreSQL)
        return const_cast<Database&>(db).transactionDepth() > 0;
    const QVariant handle = db.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    return raw && sqlite3_get_autocommit(raw) == 0;
}
