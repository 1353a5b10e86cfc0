#include "app/background_value.h"

#include "data/database.h"
#include "data/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSqlDriver>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace {
std::atomic<bool> g_inPlace{false};
// Answers worked out in place and kept while tests hold them (the window's thread only).
bool g_holding = false;
std::vector<std::function<void()>> g_heldAnswers;
std::atomic<int> g_connections{0};
std::atomic<int> g_alive{0};
std::atomic<int> g_statements{0};

struct Answer {
    QVariant value;
    bool ok = false;
};

Answer evaluate(const Db& db, const BackgroundValue::Work& work) {
    try {
        return {work(db), true};
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("background value"), e);
    } catch (const std::exception& e) {
        applog::warning(QStringLiteral("background value: ") + QString::fromUtf8(e.what()));
    }
    return {};
}

// A connection of this thread's own to the database `source` is open on.
bool openLike(Database& into, const QString& file, const ServerLink& link, const QString& name) {
    return link.isComplete() ? into.openServer(link, name) : into.open(QFileInfo(file).absolutePath(), name);
}
}  // namespace

// A run and, while its statement may be running, what stops it: the
// embedded engine's connection handle (sqlite3_interrupt may be called from
// any thread) or the server process serving the run's connection. The
// worker clears both under the mutex before it closes its connection, so a
// cancel never reaches a closed handle or another connection's process.
struct BackgroundValue::Run {
    std::atomic<bool> superseded{false};
    std::atomic<bool> running{true};
    std::mutex mutex;
    sqlite3* embedded = nullptr;
    qint64 serverProcess = 0;

    void attach(const Database& own) {
        std::lock_guard lock(mutex);
        if (own.engine() == Engine::PostgreSQL) {
            serverProcess = own.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
            return;
        }
        const QVariant handle = own.connection().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            embedded = *static_cast<sqlite3* const*>(handle.constData());
    }
    void detach() {
        std::lock_guard lock(mutex);
        embedded = nullptr;
        serverProcess = 0;
    }
    // Stops the statement if it is still running; `from` is a connection to
    // the same database, used to reach the server process.
    void cancel(const Database& from) {
        std::lock_guard lock(mutex);
        if (embedded)
            sqlite3_interrupt(embedded);
        if (serverProcess == 0)
            return;
        try {
            from.scalar(QStringLiteral("select pg_cancel_backend(:p)"), {{QStringLiteral("p"), serverProcess}});
        } catch (const SqlError& e) {
            applog::sqlFailure(QStringLiteral("background value: cancel"), e);
        }
    }
};

BackgroundValue::~BackgroundValue() {
    if (m_latest)
        m_latest->superseded = true;
}

void BackgroundValue::setInPlace(bool inPlace) { g_inPlace = inPlace; }

void BackgroundValue::holdAnswers(bool hold) {
    g_holding = hold;
    if (hold)
        return;
    const std::vector<std::function<void()>> held = std::move(g_heldAnswers);
    g_heldAnswers.clear();
    for (const auto& deliver : held)
        deliver();
}

bool BackgroundValue::isRunning() const { return m_latest && m_latest->running; }

int BackgroundValue::runsAlive() { return g_alive; }
int BackgroundValue::statementsRunning() { return g_statements; }

void BackgroundValue::start(const Database& source, const SqlStatement& statement) {
    start(source, [statement](const Db& db) { return db.scalar(statement.sql, statement.params); });
}

void BackgroundValue::start(const Database& source, Work work) {
    if (m_latest) {
        m_latest->superseded = true;
        if (m_latest->running)
            m_latest->cancel(source);
    }
    auto run = std::make_shared<Run>();
    m_latest = run;
    if (g_inPlace) {
        const Answer a = evaluate(source, work);
        if (g_holding) {
            g_heldAnswers.push_back([owner = QPointer<BackgroundValue>(this), run, a] {
                run->running = false;
                if (owner && !run->superseded)
                    emit owner->ready(a.value, a.ok);
            });
            return;
        }
        run->running = false;
        emit ready(a.value, a.ok);
        return;
    }
    const QString file = source.filePath();
    const ServerLink link = source.serverLink();
    const QString name = QStringLiteral("background-%1").arg(++g_connections);
    QPointer<BackgroundValue> owner(this);
    ++g_alive;
    QThread* worker = QThread::create([=] {
        Answer a;
        {
            Database own;
            if (openLike(own, file, link, name)) {
                try {
                    run->attach(own);
                    if (!run->superseded) {
                        ++g_statements;
                        a = evaluate(own, work);
                        --g_statements;
                    }
                } catch (const SqlError& e) {
                    applog::sqlFailure(QStringLiteral("background value"), e);
                }
                run->detach();
            } else {
                applog::warning(QStringLiteral("background value: cannot open a connection: ") + own.lastError());
            }
        }
        --g_alive;
        // Delivered on the owner's thread; a superseded run or a closed
        // screen drops its answer. The run counts as running until then, so
        // a screen that waits for it (an export) never acts on the rows it
        // is about to replace.
        QMetaObject::invokeMethod(
            qApp,
            [owner, run, a] {
                run->running = false;
                if (owner && !run->superseded)
                    emit owner->ready(a.value, a.ok);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}
