#pragma once
// A stand-in for the text-message gateway: a small HTTP server on
// 127.0.0.1 and a free port that answers /balance.do and /sendXSms.do and
// records every request it received (its path and raw query). The answers
// are set per call: a body ("500", "-1"...), an HTTP status, or no answer
// at all (a hang, for the time-out).

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

class GatewayDouble : public QObject {
public:
    struct Request {
        QByteArray path;
        QByteArray query;  // raw, as sent
        QString value(const char* key) const {
            return QUrlQuery(QString::fromLatin1(query)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        }
    };
    QByteArray balanceBody = "500";
    QByteArray sendBody = "0";
    int status = 200;
    bool hang = false;
    QList<Request> requests;

    GatewayDouble() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QList<Request> sends() const {
        QList<Request> out;
        for (const Request& r : requests)
            if (r.path == "/sendXSms.do")
                out << r;
        return out;
    }

private:
    void answer(QTcpSocket* s) {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray target = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        const int q = target.indexOf('?');
        const Request r{q < 0 ? target : target.left(q), q < 0 ? QByteArray() : target.mid(q + 1)};
        requests << r;
        m_buffers.remove(s);
        if (hang)
            return;
        const QByteArray body = r.path == "/balance.do" ? balanceBody : sendBody;
        s->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                 "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
