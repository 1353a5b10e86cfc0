#include "app/background_value.h"

#include "data/database.h"
#include "data/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <atomic>

namespace {
std::atomic<bool> g_inPlace{false};
std::atomic<int> g_connections{0};

struct Answer {
    QVariant value;
    bool ok = false;
};

Answer evaluate(const Db& db, const SqlStatement& statement) {
    try {
        return {db.scalar(statement.sql, statement.params), true};
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("background value"), e);
        return {};
    }
}

// A connection of this thread's own to the database `source` is open on.
bool openLike(Database& into, const QString& file, const ServerLink& link, const QString& name) {
    return link.isComplete() ? into.openServer(link, name) : into.open(QFileInfo(file).absolutePath(), name);
}
}  // namespace

struct BackgroundValue::Run {
    std::atomic<bool> superseded{false};
    std::atomic<bool> running{true};
};

BackgroundValue::~BackgroundValue() {
    if (m_latest)
        m_latest->superseded = true;
}

void BackgroundValue::setInPlace(bool inPlace) { g_inPlace = inPlace; }

bool BackgroundValue::isRunning() const { return m_latest && m_latest->running; }

void BackgroundValue::start(const Database& source, const SqlStatement& statement) {
    if (m_latest)
        m_latest->superseded = true;
    auto run = std::make_shared<Run>();
    m_latest = run;
    if (g_inPlace) {
        const Answer a = evaluate(source, statement);
        run->running = false;
        emit ready(a.value, a.ok);
        return;
    }
    const QString file = source.filePath();
    const ServerLink link = source.serverLink();
    const QString name = QStringLiteral("background-%1").arg(++g_connections);
    QPointer<BackgroundValue> owner(this);
    QThread* worker = QThread::create([=] {
        Answer a;
        {
            Database own;
            if (openLike(own, file, link, name))
                a = evaluate(own, statement);
            else
                applog::warning(QStringLiteral("background value: cannot open a connection: ") + own.lastError());
        }
        run->running = false;
        // Delivered on the owner's thread; a superseded run or a closed
        // screen drops its answer.
        QMetaObject::invokeMethod(
            qApp,
            [owner, run, a] {
                if (owner && !run->superseded)
                    emit owner->ready(a.value, a.ok);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}
