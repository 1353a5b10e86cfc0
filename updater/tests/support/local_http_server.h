#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QTcpServer>

class QTcpSocket;

// A minimal HTTP/1.1 server on 127.0.0.1 for the download tests: it answers
// GET requests from a table of paths and records which paths were asked for.
// Some paths can be made to misbehave the ways a hostile or broken server
// does. It runs in the test's thread; the updater's local event loop serves it.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    // How a path misbehaves.
    enum class Misbehaviour {
        EndlessBody,         // no length announced, and data for ever, as fast as it goes
        Trickle,             // one byte every intervalMs, for ever
        SilentAfterHeaders,  // announces a body and never sends it
        HugeLength,          // announces a terabyte, then sends a little and waits
    };

    explicit LocalHttpServer(QObject* parent = nullptr);

    // Listens on a free port of the loopback address.
    bool start();
    // Stops listening; the port then refuses connections.
    void stop();
    // e.g. http://127.0.0.1:43210
    QString baseAddress() const;

    void serve(const QByteArray& path, const QByteArray& body, int status = 200);
    void serveMisbehaving(const QByteArray& path, Misbehaviour misbehaviour, int intervalMs = 20);
    void remove(const QByteArray& path);
    QByteArrayList requestedPaths() const { return m_requested; }
    // Bytes of body sent so far for misbehaving paths.
    qint64 misbehavingBytesSent() const { return m_misbehavingBytes; }

signals:
    // Some body bytes of a misbehaving path went out.
    void misbehavingBodySent();

private:
    void handleConnection();
    void misbehave(QTcpSocket* socket, Misbehaviour misbehaviour, int intervalMs);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QByteArray, QPair<int, QByteArray>> m_routes;
    QHash<QByteArray, QPair<Misbehaviour, int>> m_misbehaving;
    QByteArrayList m_requested;
    qint64 m_misbehavingBytes = 0;
};
