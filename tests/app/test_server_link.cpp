// The server link against servers of this test's own: a throw-away
// PostgreSQL server with a certificate signed by a root certificate made
// here (and the same server without TLS), and a stand-in that declines TLS
// and asks for the password in clear text. The link is made only with the
// protection it asks for, never gives the password to a server that asks for
// it in clear, and says whether it is encrypted; an unencrypted link over the
// network is warned about once.
// The servers are the test's own, whatever engine the other tests use: the
// cases run once, in the embedded-engine run.

#include "app/data_link.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUuid>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString pgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
// The server listens on every address while the test runs: its logins get
// a password of this run only.
const QString password = QUuid::createUuid().toString(QUuid::Id128);

// Runs a program to its end; its output goes to the failure text.
bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool done = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return done;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A PostgreSQL cluster in a temporary folder with SCRAM logins, a user
// "clear" whose password the server asks for in clear text, and a server
// certificate for "localhost" signed by the folder's root certificate.
// The server programs refuse to run as root: then they run as postgres.
class ThrowAwayServer {
public:
    bool create(QString* why) {
        if (!m_dir.isValid() || !QFile::exists(pgBin + QStringLiteral("initdb")) ||
            QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
            *why = QStringLiteral("needs the PostgreSQL 15 server programs and openssl");
            return false;
        }
        QFile pw(file("pw"));
        if (!pw.open(QIODevice::WriteOnly) || pw.write(password.toUtf8() + '\n') < 0)
            return false;
        pw.close();
        if (!makeCertificates(why))
            return false;
        if (::geteuid() == 0 &&
            !runTool(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_dir.path()}, why))
            return false;
        if (!asServer(QStringLiteral("initdb"),
                      {QStringLiteral("-D"), file("data"), QStringLiteral("-U"), QStringLiteral("garage"),
                       QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + file("pw"),
                       QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                      why))
            return false;
        // Clear-text for the user "clear", SCRAM for everyone else, from anywhere.
        QFile hba(file("data/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        hba.write("host all clear 0.0.0.0/0 password\nhost all clear ::/0 password\n"
                  "host all all 0.0.0.0/0 scram-sha-256\nhost all all ::/0 scram-sha-256\n");
        hba.close();
        m_port = freePort();
        if (!start(false, why))
            return false;
        Database admin;
        if (!admin.openServer(link(LinkSecurity::Plain), QStringLiteral("throwaway-admin"))) {
            *why = admin.lastError();
            return false;
        }
        admin.exec(QStringLiteral("create role clear login password '%1'").arg(password));
        return true;
    }

    // (Re)starts the server with or without TLS.
    bool start(bool tls, QString* why = nullptr) {
        if (m_running && m_tls == tls)
            return true;
        stop();
        const QString options =
            QStringLiteral("-c port=%1 -c listen_addresses=* -c unix_socket_directories=%2 -c ssl=%3 "
                           "-c ssl_cert_file=%4 -c ssl_key_file=%5")
                .arg(QString::number(m_port), m_dir.path(), tls ? QStringLiteral("on") : QStringLiteral("off"),
                     file("server.crt"), file("server.key"));
        QString output;
        m_running = asServer(QStringLiteral("pg_ctl"),
                             {QStringLiteral("-D"), file("data"), QStringLiteral("-w"), QStringLiteral("-t"),
                              QStringLiteral("60"), QStringLiteral("-l"), file("log"), QStringLiteral("-o"), options,
                              QStringLiteral("start")},
                             &output);
        m_tls = tls;
        if (why)
            *why = output;
        return m_running;
    }

    void stop() {
        if (m_running)
            asServer(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), file("data"), QStringLiteral("-m"),
                                                QStringLiteral("immediate"), QStringLiteral("stop")});
        m_running = false;
    }

    ~ThrowAwayServer() { stop(); }

    ServerLink link(LinkSecurity security, const QString& user = QStringLiteral("garage"),
                    const QString& host = QStringLiteral("localhost")) const {
        ServerLink l;
        l.host = host;
        l.port = m_port;
        l.database = QStringLiteral("postgres");
        l.user = user;
        l.password = password;
        l.security = security;
        return l;
    }

    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private:
    bool asServer(const QString& program, const QStringList& arguments, QString* output = nullptr) {
        if (::geteuid() != 0)
            return runTool(pgBin + program, arguments, output);
        return runTool(
            QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgBin + program} +
                arguments,
            output);
    }

    // ca.crt signs server.crt (for the name "localhost" only); other-ca.crt
    // is a root certificate that signed nothing of this server's.
    bool makeCertificates(QString* why) {
        const QString openssl = QStringLiteral("openssl");
        for (const char* ca : {"ca", "other-ca"}) {
            const QString name = QLatin1String(ca);
            if (!runTool(openssl,
                         {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=garage test ") + name, QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-keyout"),
                          m_dir.filePath(name + QStringLiteral(".key")), QStringLiteral("-out"),
                          m_dir.filePath(name + QStringLiteral(".crt"))},
                         why))
                return false;
        }
        QFile ext(file("server.ext"));
        if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=DNS:localhost\n") < 0)
            return false;
        ext.close();
        return runTool(openssl,
                       {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-nodes"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"),
                        file("server.key"), QStringLiteral("-out"), file("server.csr")},
                       why) &&
               runTool(openssl,
                       {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), file("server.csr"),
                        QStringLiteral("-CA"), file("ca.crt"), QStringLiteral("-CAkey"), file("ca.key"),
                        QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-extfile"), file("server.ext"), QStringLiteral("-out"), file("server.crt")},
                       why) &&
               QFile::setPermissions(file("server.key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    bool m_running = false;
    bool m_tls = false;
};

// A fake server: it declines TLS, answers the start-up message by asking
// for the password in clear text (AuthenticationCleartextPassword) and
// records whether a password message arrives. One connection, in a thread
// of its own while the link under test waits in the test's thread.
class ClearTextStandIn {
public:
    ClearTextStandIn() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread.reset(QThread::create([this] { serve(); }));
        m_thread->start();
    }
    ~ClearTextStandIn() {
        m_thread->wait();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    // Waits for the conversation to end; true when a password arrived.
    bool passwordArrived() {
        m_thread->wait();
        return !m_password.isEmpty();
    }
    bool askedForPassword() {
        m_thread->wait();
        return m_asked;
    }

private:
    static bool readAll(int fd, char* into, size_t size) {
        while (size > 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                return false;
            const ssize_t n = ::read(fd, into, size);
            if (n <= 0)
                return false;
            into += n;
            size -= size_t(n);
        }
        return true;
    }
    static quint32 number(const char* bytes) {
        quint32 value;
        std::memcpy(&value, bytes, 4);
        return ntohl(value);
    }

    void serve() {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return;
        const int fd = ::accept(m_listener, nullptr, nullptr);
        converse(fd);
        ::close(fd);
    }

    void converse(int fd) {
        for (;;) {
            char head[8];
            if (!readAll(fd, head, 4))
                return;
            const quint32 length = number(head);
            if (length < 8 || length > 10000 || !readAll(fd, head + 4, 4))
                return;
            QByteArray rest(int(length - 8), '\0');
            if (!rest.isEmpty() && !readAll(fd, rest.data(), size_t(rest.size())))
                return;
            const quint32 code = number(head + 4);
            if (code == 80877103 || code == 80877104) {  // asks for TLS or GSS encryption: declined
                if (::write(fd, "N", 1) != 1)
                    return;
                continue;
            }
            break;  // the start-up message
        }
        const char clearText[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
        if (::write(fd, clearText, sizeof clearText) != ssize_t(sizeof clearText))
            return;
        m_asked = true;
        char type;
        char length[4];
        if (!readAll(fd, &type, 1) || type != 'p' || !readAll(fd, length, 4))
            return;
        QByteArray secret(int(number(length)) - 4, '\0');
        if (readAll(fd, secret.data(), size_t(secret.size())))
            m_password = secret;
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    bool m_asked = false;
    QByteArray m_password;
};

// An address of this computer other computers reach it by (not loopback).
QString networkAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal())
            return a.toString();
    return {};
}

QString noTls() {
    return QStringLiteral(
        "服务器不支持加密连接。请在服务器上启用 TLS；工作站和服务器只在封闭的内部网络中相连时，也可选择“不加密”。");
}
QString badCertificate() {
    return QStringLiteral("服务器的证书没有通过验证：证书不是由所选的根证书签发，或不是为这个服务器名签发的。"
                          "请检查根证书文件和服务器名。");
}
QString unsafePassword() {
    return QStringLiteral("服务器要求以不安全的方式（明文或 MD5）发送密码，密码没有发送。"
                          "请在服务器上改用 scram-sha-256 认证。");
}

}  // namespace

class ServerLinkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ThrowAwayServer> m_server;

private slots:
    void initTestCase() {
        if (onServerEngine())
            QSKIP("the servers here are the test's own: it runs in the embedded-engine run");
        m_server = std::make_unique<ThrowAwayServer>();
        QString why;
        if (!m_server->create(&why))
            QFAIL(qPrintable(QStringLiteral("the throw-away server could not be made: ") + why));
    }

    void linkGivesOnlyTheProtectionItAsksFor_data() {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("user");
        QTest::addColumn<LinkSecurity>("security");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("refusal");  // empty: the link is made
        QTest::addColumn<bool>("encrypted");
        const QString local = QStringLiteral("localhost");
        // The server with TLS.
        QTest::newRow("certificate verified")
            << true << "garage" << LinkSecurity::Verify << "ca.crt" << local << "" << true;
        QTest::newRow("TLS required") << true << "garage" << LinkSecurity::Require << "" << local << "" << true;
        QTest::newRow("plain link chosen, the server offers TLS")
            << true << "garage" << LinkSecurity::Plain << "" << local << "" << true;
        QTest::newRow("certificate of another authority")
            << true << "garage" << LinkSecurity::Verify << "other-ca.crt" << local << badCertificate() << false;
        QTest::newRow("certificate for another name") << true << "garage" << LinkSecurity::Verify << "ca.crt"
                                                      << "127.0.0.1" << badCertificate() << false;
        QTest::newRow("clear-text password asked over TLS")
            << true << "clear" << LinkSecurity::Require << "" << local << unsafePassword() << false;
        QTest::newRow("clear-text password asked, certificate verified")
            << true << "clear" << LinkSecurity::Verify << "ca.crt" << local << unsafePassword() << false;
        // The same server without TLS.
        QTest::newRow("no TLS, TLS required")
            << false << "garage" << LinkSecurity::Require << "" << local << noTls() << false;
        QTest::newRow("no TLS, certificate to verify")
            << false << "garage" << LinkSecurity::Verify << "ca.crt" << local << noTls() << false;
        QTest::newRow("no TLS, plain link chosen")
            << false << "garage" << LinkSecurity::Plain << "" << local << "" << false;
    }

    void linkGivesOnlyTheProtectionItAsksFor() {
        QFETCH(bool, tls);
        QFETCH(QString, user);
        QFETCH(LinkSecurity, security);
        QFETCH(QString, root);
        QFETCH(QString, host);
        QFETCH(QString, refusal);
        QFETCH(bool, encrypted);
        QString why;
        QVERIFY2(m_server->start(tls, &why), qPrintable(why));
        ServerLink link = m_server->link(security, user, host);
        if (!root.isEmpty())
            link.rootCertificate = m_server->file(root.toLatin1().constData());
        Database db;
        const bool opened = db.openServer(link, QStringLiteral("link-case"));
        if (!refusal.isEmpty()) {
            QVERIFY(!opened);
            QCOMPARE(datalink::failureText(db.lastError()), refusal);
            return;
        }
        QVERIFY2(opened, qPrintable(db.lastError()));
        QCOMPARE(linkEncrypted(db), encrypted);
        QCOMPARE(datalink::state(db).text,
                 encrypted ? QStringLiteral("服务器连接已加密") : QStringLiteral("服务器连接未加密"));
    }

    // A workstation whose settings file comes from an older release (no
    // protection named) gets the safe link at its next start: a server
    // without TLS is refused, and the question at start says why instead of
    // blaming the network.
    void olderSettingsFileGetsTheSafeLink() {
        TestWorld world;
        QString why;
        QVERIFY2(m_server->start(false, &why), qPrintable(why));
        QVERIFY(datalink::store(m_server->link(LinkSecurity::Plain)));
        {
            QSettings ini(world.file(QStringLiteral("kelowxbz.ini")), QSettings::IniFormat);
            ini.remove(QStringLiteral("ServerLink/SslMode"));
            ini.remove(QStringLiteral("ServerLink/SslRootCert"));
        }
        Database fresh;
        world.prompter.expect(QStringLiteral("startup.serverUnreachable"), false);
        QCOMPARE(startup::openDatabase(fresh), startup::Result::ServerUnreachable);
        QVERIFY(!fresh.isOpen());
        QVERIFY2(world.prompter.lastText().contains(noTls()), qPrintable(world.prompter.lastText()));
    }

    // A fake server on the network that declines TLS and asks for the
    // password in clear text never gets it from an encrypted link; a plain
    // link the workshop chose would give it, which is why choosing one is
    // confirmed against a warning.
    void clearTextStandInGetsNoPassword_data() {
        QTest::addColumn<LinkSecurity>("security");
        QTest::addColumn<bool>("passwordSent");
        QTest::newRow("TLS required") << LinkSecurity::Require << false;
        QTest::newRow("certificate to verify") << LinkSecurity::Verify << false;
        QTest::newRow("plain link chosen") << LinkSecurity::Plain << true;
    }

    void clearTextStandInGetsNoPassword() {
        QFETCH(LinkSecurity, security);
        QFETCH(bool, passwordSent);
        ClearTextStandIn standIn;
        ServerLink link = m_server->link(security, QStringLiteral("garage"), QStringLiteral("127.0.0.1"));
        link.port = standIn.port();
        link.rootCertificate = m_server->file("ca.crt");
        Database db;
        QVERIFY(!db.openServer(link, QStringLiteral("stand-in")));
        QCOMPARE(standIn.passwordArrived(), passwordSent);
        QCOMPARE(standIn.askedForPassword(), passwordSent);
        if (!passwordSent)
            QCOMPARE(datalink::failureText(db.lastError()), noTls());
    }

    // An unencrypted link is warned about once, and only where it crosses
    // the network: to this computer's own name it stays silent, and an
    // encrypted link is never warned about.
    void plainLinkOverTheNetworkIsWarnedAboutOnce_data() {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("overNetwork");
        QTest::addColumn<bool>("warned");
        QTest::newRow("plain, over the network") << false << true << true;
        QTest::newRow("plain, this computer") << false << false << false;
        QTest::newRow("encrypted, over the network") << true << true << false;
    }

    void plainLinkOverTheNetworkIsWarnedAboutOnce() {
        QFETCH(bool, tls);
        QFETCH(bool, overNetwork);
        QFETCH(bool, warned);
        const QString address = overNetwork ? networkAddress() : QStringLiteral("localhost");
        if (address.isEmpty())
            QSKIP("this computer has no network address");
        TestWorld world;
        QString why;
        QVERIFY2(m_server->start(tls, &why), qPrintable(why));
        const ServerLink link = m_server->link(LinkSecurity::Plain, QStringLiteral("garage"), address);
        Database db;
        QVERIFY2(db.openServer(link, QStringLiteral("warned-link")), qPrintable(db.lastError()));
        for (int start = 0; start < 2; ++start)
            datalink::warnIfPlain(db, datalink::state(db));
        QCOMPARE(world.prompter.prompts.size(), warned ? 1 : 0);
        if (warned) {
            QVERIFY(world.prompter.lastText().startsWith(
                QStringLiteral("与数据库服务器 %1:%2/postgres 的连接没有加密").arg(address).arg(link.port)));
            QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        }
    }

    // Where the desktop runs in Chinese the client library says the same in
    // its Chinese translation.
    void refusalsAreReadInChineseToo_data() {
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no TLS") << "服务器不支持 SSL, 但是要求使用 SSL" << noTls();
        QTest::newRow("another name") << "\"localhost\"的服务器证书与主机名不匹配\"127.0.0.1\"" << badCertificate();
        QTest::newRow("clear-text password") << "服务器的身份验证请求需要但不支持通道绑定" << unsafePassword();
        QTest::newRow("nothing listens") << "无法连接到服务器"
                                         << "连接错误。";
    }
    void refusalsAreReadInChineseToo() {
        QFETCH(QString, driverText);
        QFETCH(QString, refusal);
        QCOMPARE(datalink::failureText(driverText), refusal);
    }

    void hostsReachedOverTheNetwork_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("network");
        QTest::newRow("name") << "db.garage.lan" << true;
        QTest::newRow("address") << "192.168.1.20" << true;
        QTest::newRow("localhost") << "LocalHost" << false;
        QTest::newRow("loopback address") << "127.0.0.1" << false;
        QTest::newRow("IPv6 loopback") << "::1" << false;
        QTest::newRow("local socket folder") << "/var/run/postgresql" << false;
    }
    void hostsReachedOverTheNetwork() {
        QFETCH(QString, host);
        QFETCH(bool, network);
        QCOMPARE(datalink::isNetworkHost(host), network);
    }

    void cleanupTestCase() { m_server.reset(); }
};

QTEST_MAIN(ServerLinkTest)
#include "test_server_link.moc"
