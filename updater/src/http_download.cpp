#include "http_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>

namespace kqup {

HttpDownload::HttpDownload(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The update server is addressed directly, never through a proxy.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

bool HttpDownload::get(const QUrl &address, QByteArray *body, QString *error)
{
    QNetworkRequest request(address);
    // The headers the update server has always seen from the updater; a
    // server set up to answer only this agent keeps working.
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setTransferTimeout(kInactivityTimeoutMs);

    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network->get(request));
    connect(reply.data(), &QNetworkReply::downloadProgress, this, &HttpDownload::progress);
    QEventLoop loop;
    connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        *error = address.toString() + QStringLiteral(": ") + reply->errorString();
        return false;
    }
    if (status != 200) {
        *error = address.toString() + QStringLiteral(": HTTP status ") + QString::number(status);
        return false;
    }
    *body = reply->readAll();
    return true;
}

} // namespace kqup
