/*
 * Runs a small HTTP server on the loopback address for tests, answering from two tables keyed by
 * request path: plain routes with a status and body, and misbehaving paths that stall, trickle or
 * never end. Each new connection gets a readyRead handler that gathers the request until the blank
 * line after the headers, records the path and then answers once. Misbehaving paths are checked
 * before plain routes, and a path in neither table gets a 404. m_requested and m_misbehavingBytes
 * build up over the server's whole life and are read through the header's accessors. start() must
 * succeed before baseAddress() names a usable port.
 */
#include "support/local_http_server.h"

#include <QTcpSocket>
#include <QTimer>

// Connected once here, so every later listen() feeds new connections to handleConnection.
LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::handleConnection);
}

bool LocalHttpServer::start() {
    // Port 0 lets the system pick a free port.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    // Cached because serverPort() reads 0 once the server stops listening, so baseAddress() keeps
    // naming the same port after stop().
    m_port = m_server.serverPort();
    return true;
}

void LocalHttpServer::stop() { m_server.close(); }

// Before a successful start() this names port 0.
QString LocalHttpServer::baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void LocalHttpServer::serve(const QByteArray& path, const QByteArray& body, int status) {
    // A second call for the same path replaces the earlier status and body.
    m_routes.insert(path, {status, body});
}

void LocalHttpServer::serveMisbehaving(const QByteArray& path, Misbehaviour misbehaviour, int intervalMs) {
    // An entry here takes precedence over a plain route for the same path, since handleConnection
    // looks here first.
    m_misbehaving.insert(path, {misbehaviour, intervalMs});
}

void LocalHttpServer::remove(const QByteArray& path) {
    m_routes.remove(path);
    // With both entries gone the path is answered with 404.
    m_misbehaving.remove(path);
}

void LocalHttpServer::misbehave(QTcpSocket* socket, Misbehaviour misbehaviour, int intervalMs) {
    // Only body bytes pass through here; header bytes are never counted.
    auto sent = [this](qint64 bytes) {
        m_misbehavingBytes += bytes;
        emit misbehavingBodySent();
    };
    switch (misbehaviour) {
    case Misbehaviour::EndlessBody: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\n\r\n");
        // Refilled whenever the client has taken most of what was sent.
        auto refill = [socket, sent] {
            const QByteArray chunk(64 * 1024, 'x');
            // Keeps at most about 256 KiB queued: with nothing pending, four 64 KiB chunks go in,
            // and after the fourth 256 KiB is not below the limit.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
                socket->write(chunk);
                sent(chunk.size());
            }
        };
        // Each bytesWritten tops the queue up again, so the body flows as fast as the client reads
        // it; the socket as context ends the connection when the socket is deleted.
        connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        // The first fill is needed because bytesWritten fires only after something has been
        // written.
        refill();
        break;
    }
    case Misbehaviour::Trickle: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\n\r\n");
        // Parented to the socket, so the timer dies with it when the socket is deleted after
        // disconnecting.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket, sent] {
            // Covers the gap between the disconnect and the socket's deferred deletion.
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write("x");
            sent(1);
        });
        timer->start(intervalMs);
        break;
    }
    // No body byte goes out, so misbehavingBodySent is never emitted for this path.
    case Misbehaviour::SilentAfterHeaders:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Length: 1000\r\nConnection: close\r\n\r\n");
        break;
    case Misbehaviour::HugeLength:
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Length: 1000000000000\r\nConnection: close\r\n\r\n");
        // The connection is not closed afterwards, so the client is left waiting for the rest of
        // the announced length.
        socket->write(QByteArray(1000, 'x'));
        sent(1000);
        break;
    }
}

void LocalHttpServer::handleConnection() {
    // Loops because a single newConnection signal can cover several pending connections.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Deleting the socket also deletes any trickle timer parented to it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // One answer per connection; any later data on the same socket is ignored.
            if (socket->property("answered").toBool())
                return;
            // Headers can arrive over several reads, so the partial request is kept in a property
            // on the socket until the blank line arrives.
            QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (!request.contains("\r\n\r\n"))
                return;
            socket->setProperty("answered", true);
            // From a request line such as "GET /a HTTP/1.1", element 1 is "/a", query string
            // included; the method is not checked, and a malformed line yields an empty path.
            const QByteArrayList requestLine = request.left(request.indexOf("\r\n")).split(' ');
            const QByteArray path = requestLine.value(1);
            // Recorded before dispatch, so misbehaving and unknown paths appear in
            // requestedPaths() too.
            m_requested.append(path);
            const auto misbehaving = m_misbehaving.constFind(path);
            if (misbehaving != m_misbehaving.cend()) {
                misbehave(socket, misbehaving->first, misbehaving->second);
                return;
            }

            const auto route = m_routes.constFind(path);
            const int status = route == m_routes.cend() ? 404 : route->first;
            const QByteArray body = route == m_routes.cend() ? QByteArray("not found") : route->second;
            // Only 200 and 404 get their own reason phrase; any other status, such as 500, is sent
            // as "Error".
            const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
            socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                          "\r\n"
                          "Content-Type: application/octet-stream\r\n"
                          "Content-Length: " +
                          QByteArray::number(body.size()) +
                          "\r\n"
                          "Connection: close\r\n\r\n");
            socket->write(body);
            // Closes once the queued header and body have been written, matching the announced
            // Connection: close.
            socket->disconnectFromHost();
        });
    }
}
