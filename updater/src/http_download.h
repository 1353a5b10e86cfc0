#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace kqup {

// Fetches one address into memory with HTTP GET. The call returns when the
// transfer has ended; meanwhile a local event loop keeps the window painting
// and the progress signal flowing, as the user has nothing else to do.
class HttpDownload : public QObject {
    Q_OBJECT
public:
    explicit HttpDownload(QObject *parent = nullptr);

    // A transfer with no data for this long is given up, so a stalled server
    // cannot keep the updater waiting for ever.
    static constexpr int kInactivityTimeoutMs = 60'000;

    // Returns true and fills *body when the server answered 200 with the
    // whole body; otherwise *error says why.
    bool get(const QUrl &address, QByteArray *body, QString *error);

signals:
    // bytesTotal is -1 while the size is unknown.
    void progress(qint64 bytesReceived, qint64 bytesTotal);

private:
    QNetworkAccessManager *m_network;
};

} // namespace kqup
