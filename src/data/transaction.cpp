#include "data/transaction.h"
#include "data/connection_loss.h"
#include "data/seams.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

QString postingBusyText() { return QStringLiteral("另一台工作站正在提交数据，请稍候再提交一次。"); }

PostingBusy::PostingBusy(const QString& statement, const QString& driverText)
    : PostingInterrupted(statement, driverText, postingBusyText()) {}

QString postingCancelledText() { return QStringLiteral("已取消等待，本次提交没有保存，可以稍后再提交一次。"); }

void setLockWait(Database& db, int milliseconds) {
    db.lockWaitMs() = milliseconds;
    db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("set lock_timeout = %1").arg(milliseconds)
                                              : QStringLiteral("pragma busy_timeout = %1").arg(milliseconds));
}

namespace {

// How long one try for the write lock waits: the window is kept alive
// between tries, so this is the longest it stands still.
constexpr int lockTryMs = 200;

sqlite3* sqliteHandle(const Database& db) {
    const QVariant handle = db.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The engine gave up waiting for the write lock: SQLite's busy result after
// its busy time-out, PostgreSQL's lock_timeout.
bool lockWaitEnded(const QSqlError& error, Engine engine) {
    if (engine == Engine::PostgreSQL)
        return error.nativeErrorCode() == QLatin1String("55P03");
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && (code & 0xff) == SQLITE_BUSY;
}

// Runs a statement of the transaction being begun on the connection as it
// is (one that meets a lost connection fails the posting rather than run
// again outside the transaction): false when the lock stayed taken for the
// statement's wait, SqlError on any other failure. `value` receives the
// first column of the first row.
bool runInBegin(Database& db, const QString& statement, QVariant* value = nullptr) {
    QSqlQuery query(db.connection());
    if (query.exec(statement)) {
        if (value && query.next())
            *value = query.value(0);
        query.finish();
        return true;
    }
    const QSqlError error = query.lastError();
    if (lockWaitEnded(error, db.engine()))
        return false;
    throw SqlError(statement, error.text());
}

// One try for the write lock, waiting at most `ms`. On the embedded file:
// BEGIN IMMEDIATE with that busy time-out. On the server: a transaction
// with the lock that serialises every posting of every workstation, held to
// its end (postings run one at a time, as on the file with its single
// writer); the first try does not wait at all and costs no more than the
// lock itself, a later one waits for the server to free it.
bool tryLock(Database& db, int ms, bool first) {
    if (db.engine() == Engine::SQLite) {
        sqlite3* raw = sqliteHandle(db);
        if (raw)
            sqlite3_busy_timeout(raw, ms);
        const auto restore = qScopeGuard([&] {
            if (raw)
                sqlite3_busy_timeout(raw, db.lockWaitMs());
        });
        return runInBegin(db, QStringLiteral("BEGIN IMMEDIATE"));
    }
    db.exec(QStringLiteral("BEGIN"));
    bool taken = false;
    try {
        if (first) {
            QVariant free;
            runInBegin(db, QStringLiteral("select pg_try_advisory_xact_lock(%1)").arg(postingLockKey), &free);
            taken = free.toBool();
        } else {
            runInBegin(db, QStringLiteral("set local lock_timeout = %1").arg(ms));
            taken = runInBegin(db, QStringLiteral("select pg_advisory_xact_lock(%1)").arg(postingLockKey));
            // The posting's own statements wait as long as the connection's lock wait.
            if (taken)
                runInBegin(db, QStringLiteral("set local lock_timeout = %1").arg(db.lockWaitMs()));
        }
    } catch (...) {
        db.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!taken)
        db.exec(QStringLiteral("ROLLBACK"));
    return taken;
}

// Takes the write lock in short tries up to the connection's lock wait;
// between tries the lock-wait seam keeps the window alive and may give up.
void begin(Database& db) {
    QElapsedTimer waited;
    waited.start();
    if (tryLock(db, qMin(lockTryMs, db.lockWaitMs()), true))
        return;
    const auto finished = qScopeGuard([] { seams::lockWait().finished(); });
    for (;;) {
        const int left = db.lockWaitMs() - int(waited.elapsed());
        if (left <= 0)
            throw PostingBusy(QStringLiteral("BEGIN"), QStringLiteral("the write lock stayed taken"));
        if (!seams::lockWait().keepWaiting(int(waited.elapsed())))
            throw PostingInterrupted(QStringLiteral("BEGIN"),
                                     QStringLiteral("the wait for the write lock was given up"),
                                     postingCancelledText());
        if (tryLock(db, qMin(lockTryMs, left), false))
            return;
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
    sqlite3* raw = sqliteHandle(db);
    return raw && sqlite3_get_autocommit(raw) == 0;
}
