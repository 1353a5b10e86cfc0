/*
 * Runs one HTTP GET without a proxy, streaming the body into a device in chunks of at most 256 KiB
 * while a nested event loop waits for the reply to finish. Size, idle and total-time limits and
 * cancel all end the transfer by aborting the reply, and the first reason recorded wins. After the
 * loop, the result is chosen in a fixed order: cancel, then the recorded reason, then a network
 * error, then any HTTP status other than 200.
 */
#include "http_download.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTimer>

namespace kqup {

namespace {

// What Qt keeps of the body before it is written out.
constexpr qint64 kReadBufferBytes = 256 * 1024;

}  // namespace

HttpDownload::HttpDownload(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    // The update server is addressed directly, never through a proxy.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

// The flag stays set after the transfer, so every later get returns Cancelled at once. m_reply is
// a QPointer and is null outside get.
void HttpDownload::cancel() {
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

HttpDownload::Result HttpDownload::get(const QUrl& address, QIODevice* sink, const TransferLimits& limits,
                                       QString* error) {
    m_httpStatus = 0;
    if (m_cancelled) {
        *error = QStringLiteral("cancelled");
        return Result::Cancelled;
    }
    QNetworkRequest request(address);
    // The headers the update server has always seen from the updater; a
    // server set up to answer only this agent keeps working.
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));

    // The reply is handed to deleteLater when get returns, instead of being deleted on the spot.
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network->get(request));
    m_reply = reply.data();
    reply->setReadBufferSize(kReadBufferBytes);

    Result result = Result::Done;
    QString reason;
    // Keeps only the first reason, so a later timeout or check cannot overwrite why the transfer
    // stopped. The abort then makes the reply finish, which ends the loop.
    auto stop = [&](Result why, const QString& text) {
        if (result == Result::Done) {
            result = why;
            reason = text;
        }
        reply->abort();
    };
    const QString prefix = address.toString() + QStringLiteral(": ");

    // Restarted by every sign of life from the server.
    QTimer idle;
    idle.setSingleShot(true);
    connect(&idle, &QTimer::timeout, this,
            [&] { stop(Result::Failed, prefix + QStringLiteral("no data for %1 ms").arg(limits.idleTimeoutMs)); });
    if (limits.idleTimeoutMs > 0)
        idle.start(limits.idleTimeoutMs);
    // Restarts the idle timer only while it runs, so with idleTimeoutMs 0 it is never started and
    // never fires.
    auto alive = [&] {
        if (idle.isActive())
            idle.start(limits.idleTimeoutMs);
    };

    qint64 written = 0;
    auto take = [&] {
        alive();
        while (result == Result::Done && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kReadBufferBytes);
            // Checked before writing, so the sink never gets more than maxBytes. With maxBytes
            // 1000, 800 already written and a 300-byte chunk, the transfer stops with TooLarge and
            // the sink keeps 800 bytes.
            if (written + chunk.size() > limits.maxBytes) {
                stop(Result::TooLarge, prefix + QStringLiteral("longer than %1 bytes").arg(limits.maxBytes));
                return;
            }
            if (sink->write(chunk) != chunk.size()) {
                stop(Result::Failed, prefix + QStringLiteral("cannot write: ") + sink->errorString());
                return;
            }
            written += chunk.size();
        }
    };
    connect(reply.data(), &QNetworkReply::metaDataChanged, this, [&] {
        alive();
        // A body announced as too long is refused before it arrives.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes)
            stop(Result::TooLarge,
                 prefix +
                     QStringLiteral("announces %1 bytes, more than %2").arg(length.toLongLong()).arg(limits.maxBytes));
    });
    connect(reply.data(), &QNetworkReply::readyRead, this, take);
    connect(reply.data(), &QNetworkReply::downloadProgress, this, &HttpDownload::progress);

    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this,
            [&] { stop(Result::Failed, prefix + QStringLiteral("not complete after %1 ms").arg(limits.deadlineMs)); });
    if (limits.deadlineMs > 0)
        deadline.start(limits.deadlineMs);

    QEventLoop loop;
    connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that had already finished would not emit finished again, so the loop runs only when
    // it has not.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    idle.stop();
    // Reads whatever arrived after the last readyRead was handled, so the whole body is written
    // even when finished came first.
    take();
    // Disconnecting keeps the lambdas, which refer to locals of this call, from running after get
    // returns.
    disconnect(reply.data(), nullptr, this, nullptr);
    m_reply.clear();

    // Read even on failure, so httpStatus reports what the server answered, or 0 when no status
    // came.
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_cancelled) {
        *error = QStringLiteral("cancelled");
        return Result::Cancelled;
    }
    if (result != Result::Done) {
        *error = reason;
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        *error = prefix + reply->errorString();
        return Result::Failed;
    }
    if (m_httpStatus != 200) {
        *error = prefix + QStringLiteral("HTTP status ") + QString::number(m_httpStatus);
        return Result::Failed;
    }
    return Result::Done;
}

}  // namespace kqup
