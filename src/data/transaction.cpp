#include "data/transaction.h"

#include <QSqlDriver>
#include <sqlite3.h>

WriteTransaction::WriteTransaction(Database& db) : m_db(db) {
    m_outermost = (m_db.transactionDepth() == 0);
    if (m_outermost) {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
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
    m_open = false;
    --m_db.transactionDepth();
    if (m_outermost) {
        if (inTransaction(m_db))
            m_db.exec(QStringLiteral("ROLLBACK"));
    } else {
        // An inner failure dooms the whole posting: the outer commit refuses.
        m_db.transactionDoomed() = true;
    }
}

bool inTransaction(const Database& db) {
    const QVariant handle = db.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    return raw && sqlite3_get_autocommit(raw) == 0;
}
