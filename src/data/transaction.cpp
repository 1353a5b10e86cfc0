#include "data/transaction.h"
#include "data/connection_loss.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

QString postingBusyText() { return QStringLiteral("另一台工作站正在提交数据，请稍候再提交一次。"); }

PostingBusy::PostingBusy(const QString& statement, const QString& driverText)
    : PostingInterrupted(statement, driverText, postingBusyText()) {}

void setLockWait(Database& db, int milliseconds) {
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("set lock_timeout = %1").arg(milliseconds)
                                              : QStringLiteral("pragma busy_timeout = %1").arg(milliseconds));
}

namespace {

// The engine gave up waiting for the write lock: SQLite's busy result after
// its busy time-out, PostgreSQL's lock_timeout.
bool lockWaitEnded(const QSqlError& error, Engine engine) {
    if (engine == Engine::PostgreSQL)
        return error.nativeErrorCode() == QLatin1String("55P03");
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && (code & 0xff) == SQLITE_BUSY;
}

// Runs a statement that takes the write lock, telling a lock wait that ran
// out (PostingBusy) from any other failure.
void takeLock(Database& db, const QString& statement) {
    QSqlQuery query(db.connection());
    if (query.exec(statement)) {
        query.finish();
        return;
    }
    const QSqlError error = query.lastError();
    if (lockWaitEnded(error, db.engine()))
        throw PostingBusy(statement, error.text());
    throw SqlError(statement, error.text());
}

void begin(Database& db) {
    if (db.engine() == Engine::SQLite) {
        takeLock(db, QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // One lock for every posting of every workstation, held to the end of
    // the transaction: postings run one at a time, as on the embedded file
    // with its single writer.
    db.exec(QStringLiteral("BEGIN"));
    try {
        takeLock(db, QStringLiteral("select pg_advisory_xact_lock(%1)").arg(postingLockKey));
    } catch (...) {
        db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

}  // namespace

WriteTransaction::WriteTransaction(Database& db) : m_db(db) {
    m_outermost = (m_db.transactionDepth() == 0);
    if (m_outermost) {
        begin(m_db);
        m_db.transactionDoomed() = false;
        connectionloss::setInsidePosting(m_db.connection().connectionName(), true);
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
    if (m_outermost) {
        m_db.exec(QStringLiteral("COMMIT"));
        connectionloss::setInsidePosting(m_db.connection().connectionName(), false);
    }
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
        connectionloss::setInsidePosting(m_db.connection().connectionName(), false);
        // A connection lost and not made again has no transaction left.
        if (open && m_db.isOpen())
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
