#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace kqup {

// Bounds of one transfer, so a server (or anyone on the way) can neither fill
// the disk nor keep the updater waiting for ever.
struct TransferLimits {
    qint64 maxBytes = 0;    // the body may not be longer
    int idleTimeoutMs = 0;  // given up after this long without any data
    int deadlineMs = 0;     // given up when not complete after this long in all
};

// Fetches one address with HTTP GET and writes the body into a device as it
// arrives, never holding more than a small buffer in memory. The call returns
// when the transfer has ended; meanwhile a local event loop keeps the window
// painting, the progress signal flowing and the cancel button working.
class HttpDownload : public QObject {
    Q_OBJECT
public:
    explicit HttpDownload(QObject* parent = nullptr);

    enum class Result { Done, Failed, TooLarge, Cancelled };

    // Done when the server answered 200 and the whole body went into sink;
    // otherwise *error says why and sink may hold part of the body.
    Result get(const QUrl& address, QIODevice* sink, const TransferLimits& limits, QString* error);

    // The HTTP status of the last answer, 0 when none came.
    int httpStatus() const { return m_httpStatus; }

    // Ends the running transfer with Result::Cancelled; also refuses the next
    // one, so a cancel between two transfers is not lost.
    void cancel();

signals:
    // bytesTotal is -1 while the size is unknown.
    void progress(qint64 bytesReceived, qint64 bytesTotal);

private:
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    int m_httpStatus = 0;
};

}  // namespace kqup
