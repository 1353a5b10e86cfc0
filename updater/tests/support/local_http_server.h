#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QTcpServer>

// A minimal HTTP/1.1 server on 127.0.0.1 for the download tests: it answers
// GET requests from a table of paths and records which paths were asked for.
// It runs in the test's thread; the updater's local event loop serves it.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    // Listens on a free port of the loopback address.
    bool start();
    // Stops listening; the port then refuses connections.
    void stop();
    // e.g. http://127.0.0.1:43210
    QString baseAddress() const;

    void serve(const QByteArray &path, const QByteArray &body, int status = 200);
    void remove(const QByteArray &path);
    QByteArrayList requestedPaths() const { return m_requested; }

private:
    void handleConnection();

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QByteArray, QPair<int, QByteArray>> m_routes;
    QByteArrayList m_requested;
};
