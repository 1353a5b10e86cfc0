/*
 * Handles a lost database server connection: it decides whether the connection is really gone,
 * reconnects, and either lets the statement run again or throws ConnectionLost with words for the
 * person. State shared by all threads sits under one mutex: which connections are inside a
 * posting, where notices go, and whether the person was already told the link is down.
 */
#include "data/connection_loss.h"
#include "data/log.h"

#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QMutex g_mutex;
QSet<QString> g_insidePosting;
std::function<void(const QString&)> g_notice;
bool g_toldDown = false;  // the person was told the connection is down

// Four texts: reconnected or not, each inside or outside a posting; only outside a posting with
// the link back is no request added.
QString lostText(bool reconnected, bool insidePosting) {
    QString text = reconnected ? QStringLiteral("与数据库服务器的连接曾中断，现已重新连接。")
                               : QStringLiteral("与数据库服务器的连接已中断，重新连接未成功。");
    if (insidePosting)
        text += reconnected ? QStringLiteral("本次提交没有保存，请再提交一次。")
                            : QStringLiteral("本次提交没有保存，请检查网络和服务器后再提交。");
    else if (!reconnected)
        text += QStringLiteral("请检查网络和服务器，下一次操作时程序会再连接。");
    return text;
}

// The notice is copied under the lock and called outside it, so a notice that itself calls
// setNotice does not wait on the held mutex.
void tell(const QString& text) {
    std::function<void(const QString&)> notice;
    {
        QMutexLocker lock(&g_mutex);
        notice = g_notice;
    }
    if (notice)
        notice(text);
    else
        applog::warning(text);
}

}  // namespace

ConnectionLost::ConnectionLost(const SqlError& cause, bool reconnected, bool insidePosting)
    : PostingInterrupted(cause.statement(), cause.driverText(), lostText(reconnected, insidePosting)),
      m_reconnected(reconnected) {}

namespace connectionloss {

void setNotice(std::function<void(const QString&)> notice) {
    QMutexLocker lock(&g_mutex);
    g_notice = std::move(notice);
    // A new notice starts untold, so its first failure is reported.
    g_toldDown = false;
}

// A failing probe on a live connection within a spoilt transaction answers 25P02; that counts as
// not gone, and any other error counts as gone.
bool isGone(const QSqlDatabase& connection) {
    if (!connection.isOpen())
        return true;
    QSqlQuery probe(connection);
    if (probe.exec(QStringLiteral("select 1")))
        return false;
    // A transaction the failed statement spoilt answers so on a live connection.
    return probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

void recover(QSqlDatabase connection, const SqlError& cause) {
    bool inside;
    {
        QMutexLocker lock(&g_mutex);
        inside = g_insidePosting.contains(connection.connectionName());
    }
    connection.close();
    QString error;
    const bool back = connection.open() && applyServerSettings(connection, &error);
    if (!back)
        connection.close();
    applog::warning(QStringLiteral("server connection lost (%1); %2")
                        .arg(cause.driverText().trimmed(),
                             back ? QStringLiteral("connected again")
                                  : QStringLiteral("not connected again: ") + connection.lastError().text() + error));
    // Inside a posting the failure always ends it, with words in the exception and no notice, and
    // g_toldDown is left as it was.
    if (inside)
        throw ConnectionLost(cause, back, true);
    bool tellIt;
    {
        QMutexLocker lock(&g_mutex);
        // The first failure is told and sets g_toldDown, later failures stay silent but still
        // throw, and the next success is told and clears it.
        tellIt = back || !g_toldDown;
        g_toldDown = !back;
    }
    if (tellIt)
        tell(lostText(back, false));
    if (!back)
        throw ConnectionLost(cause, false, false);
}

void setInsidePosting(const QString& connectionName, bool inside) {
    QMutexLocker lock(&g_mutex);
    if (inside)
        g_insidePosting.insert(connectionName);
    else
        g_insidePosting.remove(connectionName);
}

}  // namespace connectionloss
