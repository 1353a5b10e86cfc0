/*
 * Keeps the workstation's server link in kelowxbz.ini and its password in a SecretStore under the
 * key user@host:port/database. Changing any of those four values therefore looks the password up
 * under a new key. store() checks the link and saves the password before writing the ini, and
 * load() reads both back. test() opens a throwaway connection under a name of its own. state() and
 * warnIfPlain() report whether the live connection is encrypted, with the warning given at most
 * once per link in a run.
 */
#include "app/data_link.h"
#include "data/log.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QUuid>

namespace {
QString linkFile() { return programfolder::file(QStringLiteral("kelowxbz.ini")); }
// Example: user "kw", host "db1", port 5432, database "shop" gives "kw@db1:5432/shop".
QString secretKey(const ServerLink& link) {
    return QStringLiteral("%1@%2:%3/%4").arg(link.user, link.host).arg(link.port).arg(link.database);
}
// Stays null until installSecrets() is given a store; secrets() then uses the file store.
SecretStore* g_secrets = nullptr;

// The names of the link's protection in kelowxbz.ini.
constexpr std::pair<LinkSecurity, const char*> securityNames[] = {
    {LinkSecurity::Verify, "verify"}, {LinkSecurity::Require, "require"}, {LinkSecurity::Plain, "plain"}};

// An empty or unknown SslMode never yields Plain. It gives Verify when a root certificate is
// named, and Require otherwise.
LinkSecurity securityNamed(const QString& name, bool haveRootCertificate) {
    for (const auto& [security, text] : securityNames)
        if (name == QLatin1String(text))
            return security;
    return haveRootCertificate ? LinkSecurity::Verify : LinkSecurity::Require;
}

QString securityName(LinkSecurity security) {
    for (const auto& [value, text] : securityNames)
        if (value == security)
            return QLatin1String(text);
    return {};
}

// A link the client library can be given: a certificate to verify against
// that is there and whose path its option string can hold.
Outcome checkRootCertificate(const ServerLink& link) {
    // Only Verify needs the certificate file, so Require and Plain pass at once.
    if (link.security != LinkSecurity::Verify)
        return Outcome::success();
    if (link.rootCertificate.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("验证服务器证书时，请选择工作站信任的根证书文件。"));
    // A path holding a semicolon is refused rather than escaped.
    if (link.rootCertificate.contains(QLatin1Char(';')))
        return Outcome::failure(QStringLiteral("根证书文件的路径中不能有分号，请把文件放到别的文件夹。"));
    if (!QFileInfo(link.rootCertificate).isFile())
        return Outcome::failure(QStringLiteral("找不到根证书文件 %1。").arg(link.rootCertificate));
    return Outcome::success();
}
}  // namespace

FileSecretStore::FileSecretStore(const QString& path) : m_path(path) {}

namespace {
// The file's entries: one "key<TAB>secret" line each, both base64-encoded.
QMap<QString, QString> readSecrets(const QString& path) {
    QMap<QString, QString> entries;
    QFile file(path);
    // A missing or unreadable file reads as no entries, so the first write creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A line without exactly one tab, such as the empty piece after the last newline, is
        // skipped. Base64 keeps tabs and newlines inside keys or secrets from splitting a line.
        const QList<QByteArray> parts = line.trimmed().split('\t');
        if (parts.size() == 2)
            entries.insert(QString::fromUtf8(QByteArray::fromBase64(parts[0])),
                           QString::fromUtf8(QByteArray::fromBase64(parts[1])));
    }
    return entries;
}

bool writeSecrets(const QString& path, const QMap<QString, QString>& entries) {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old secrets in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only before anything is written, so the secret is never readable by others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        file.write(it.key().toUtf8().toBase64() + '\t' + it.value().toUtf8().toBase64() + '\n');
    return file.commit();
}
}  // namespace

bool FileSecretStore::write(const QString& key, const QString& secret) {
    // The whole file is read, changed and rewritten: an existing key is overwritten and every
    // other entry kept.
    QMap<QString, QString> entries = readSecrets(m_path);
    entries.insert(key, secret);
    return writeSecrets(m_path, entries);
}

std::optional<QString> FileSecretStore::read(const QString& key) {
    const QMap<QString, QString> entries = readSecrets(m_path);
    const auto it = entries.constFind(key);
    // nullopt tells "no entry" apart from an empty password that was stored.
    if (it == entries.constEnd())
        return std::nullopt;
    return *it;
}

void FileSecretStore::remove(const QString& key) {
    QMap<QString, QString> entries = readSecrets(m_path);
    // The file is rewritten only when the key was present.
    if (entries.remove(key) > 0)
        writeSecrets(m_path, entries);
}

namespace datalink {

SecretStore& secrets() {
    if (g_secrets)
        return *g_secrets;
    // The file of the program folder in force now (tests change folders).
    static FileSecretStore fallback({});
    // Each fallback call points the one static store at the current program folder's file, so a
    // reference taken earlier follows the new path too.
    fallback = FileSecretStore(programfolder::file(QStringLiteral("kelowxbz.key")));
    return fallback;
}

// Passing nullptr brings back the file fallback. The store is only pointed at here, never deleted.
void installSecrets(SecretStore* store) { g_secrets = store; }

ServerLink parseServer(const QString& server, const QString& database, const QString& user, const QString& password) {
    ServerLink link;
    QString host = server.trimmed();
    // Example: "db1:5433" gives port 5433 and host "db1". Text such as "db1:0", "db1:abc", ":5433"
    // or anything with ']' stays whole as the host, and the port keeps ServerLink's default.
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !host.contains(QLatin1Char(']'), Qt::CaseSensitive)) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            link.port = port;
            host = host.left(colon);
        }
    }
    link.host = host;
    link.database = database.trimmed();
    link.user = user.trimmed();
    // The password is kept exactly as typed; the other fields are trimmed.
    link.password = password;
    return link;
}

QString serverText(const ServerLink& link) {
    // 5432, the port load() assumes when none is stored, is left out, so "db1" and "db1:5432" both
    // show as "db1".
    return link.port == 5432 ? link.host : link.host + QLatin1Char(':') + QString::number(link.port);
}

StoredLink load() {
    StoredLink stored;
    QSettings ini(linkFile(), QSettings::IniFormat);
    stored.link.host = ini.value(QStringLiteral("ServerLink/ServerName")).toString().trimmed();
    stored.link.port = ini.value(QStringLiteral("ServerLink/nPort"), 5432).toInt();
    stored.link.database = ini.value(QStringLiteral("ServerLink/DataBaseName")).toString().trimmed();
    stored.link.user = ini.value(QStringLiteral("ServerLink/UserName")).toString().trimmed();
    stored.link.rootCertificate = ini.value(QStringLiteral("ServerLink/SslRootCert")).toString().trimmed();
    stored.link.security = securityNamed(ini.value(QStringLiteral("ServerLink/SslMode")).toString().trimmed(),
                                         !stored.link.rootCertificate.isEmpty());
    // The link counts as active only when dhl is "1" and the link isComplete(); a flag left on
    // with empty fields loads as inactive.
    stored.active =
        ini.value(QStringLiteral("softsz/dhl")).toString().trimmed() == QLatin1String("1") && stored.link.isComplete();
    // The password is looked up under the key built from the loaded fields. An incomplete link or
    // a missing entry leaves it empty.
    if (stored.link.isComplete())
        stored.link.password = secrets().read(secretKey(stored.link)).value_or(QString());
    return stored;
}

Outcome store(const ServerLink& link) {
    if (!link.isComplete())
        return Outcome::failure(QStringLiteral("服务器、数据库和用户名都要填写。"));
    if (Outcome o = checkRootCertificate(link); !o)
        return o;
    // If the password cannot be saved, the ini is not touched and the previous link stays in
    // force.
    if (!secrets().write(secretKey(link), link.password))
        return Outcome::failure(QStringLiteral("密码无法保存。"));
    QSettings ini(linkFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ServerLink/nPort"), link.port);
    ini.setValue(QStringLiteral("ServerLink/ServerName"), link.host);
    ini.setValue(QStringLiteral("ServerLink/DataBaseName"), link.database);
    ini.setValue(QStringLiteral("ServerLink/UserName"), link.user);
    ini.setValue(QStringLiteral("ServerLink/SslMode"), securityName(link.security));
    ini.setValue(QStringLiteral("ServerLink/SslRootCert"), link.rootCertificate);
    // A password kept here by an older release goes.
    ini.remove(QStringLiteral("ServerLink/UserPassword"));
    ini.setValue(QStringLiteral("softsz/dhl"), QStringLiteral("1"));
    // sync() flushes now so that status() can report a write failure. A secret already written
    // stays in the store.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return Outcome::failure(QStringLiteral("连接设置无法保存。"));
    return Outcome::success();
}

void useEmbedded() {
    QSettings ini(linkFile(), QSettings::IniFormat);
    // Only the flag changes; the server fields and the stored password stay for a later switch
    // back.
    ini.setValue(QStringLiteral("softsz/dhl"), QStringLiteral("0"));
}

Outcome test(const ServerLink& link) {
    if (!link.isComplete())
        return Outcome::failure(QStringLiteral("服务器、数据库和用户名都要填写。"));
    if (Outcome o = checkRootCertificate(link); !o)
        return o;
    Database probe;
    // A unique connection name keeps the probe apart from the data module's own connection.
    if (!probe.openServer(link, QStringLiteral("link-test-") + QUuid::createUuid().toString(QUuid::Id128))) {
        applog::warning(QStringLiteral("server link %1: %2")
                            .arg(serverText(link) + QLatin1Char('/') + link.database, probe.lastError()));
        // The driver's raw text goes only to the log; the person sees failureText().
        return Outcome::failure(failureText(probe.lastError()));
    }
    // czytab is taken as the sign that the database holds this program's data. The probe is closed
    // before the answer is given.
    const bool holdsProgram = probe.tableExists(QStringLiteral("czytab"));
    probe.close();
    if (!holdsProgram)
        return Outcome::failure(
            QStringLiteral("连接正常，但此数据库中没有本系统的数据。请先用 garage-makedb 建立数据库。"));
    return Outcome::success(QStringLiteral("连接正常，请重新登陆系统。"));
}

QString refusedProtection(const QString& driverText) {
    // The client library's words, in English or in its Chinese translation.
    auto says = [&](const char* english, const char* chinese) {
        return driverText.contains(QLatin1String(english)) || driverText.contains(QString::fromUtf8(chinese));
    };
    // The checks run in this order and the first match wins, so a text naming both missing SSL and
    // a certificate gets the no-TLS words.
    if (says("does not support SSL", "不支持 SSL"))
        return QStringLiteral("服务器不支持加密连接。请在服务器上启用 TLS；"
                              "工作站和服务器只在封闭的内部网络中相连时，也可选择“不加密”。");
    if (says("certificate", "证书"))
        return QStringLiteral("服务器的证书没有通过验证：证书不是由所选的根证书签发，或不是为这个服务器名签发的。"
                              "请检查根证书文件和服务器名。");
    if (says("channel binding", "通道绑定"))
        return QStringLiteral("服务器要求以不安全的方式（明文或 MD5）发送密码，密码没有发送。"
                              "请在服务器上改用 scram-sha-256 认证。");
    // Empty means the failure is not about the link's protection, and failureText() then gives the
    // plain connection error.
    return {};
}

QString failureText(const QString& driverText) {
    const QString refused = refusedProtection(driverText);
    return refused.isEmpty() ? QStringLiteral("连接错误。") : refused;
}

bool isNetworkHost(const QString& host) {
    const QString h = host.trimmed();
    // No host, or a folder: the server's local socket on this computer.
    if (h.isEmpty() || h.startsWith(QLatin1Char('/')) || h.startsWith(QLatin1Char('@')))
        return false;
    // "localhost" by name and any loopback address count as this computer.
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return false;
    const QHostAddress address(h);
    return address.isNull() || !address.isLoopback();
}

LinkState state(Database& db) {
    LinkState s;
    // Any engine but PostgreSQL is the embedded file, for which there is no link to check.
    s.server = db.engine() == Engine::PostgreSQL;
    if (!s.server) {
        s.text = QStringLiteral("本机数据库");
        return s;
    }
    try {
        // linkEncrypted() asks the server. A SqlError leaves known false, which keeps
        // warnIfPlain() silent.
        s.encrypted = linkEncrypted(db);
    } catch (const SqlError& e) {
        applog::warning(QStringLiteral("link state: ") + e.driverText());
        s.known = false;
        s.text = QStringLiteral("服务器连接状态不明");
        return s;
    }
    s.text = s.encrypted ? QStringLiteral("服务器连接已加密") : QStringLiteral("服务器连接未加密");
    return s;
}

void warnIfPlain(Database& db, const LinkState& state) {
    // This set lives for the whole run, so each server/database text is warned about at most once.
    static QSet<QString> warned;
    const ServerLink& link = db.serverLink();
    // No warning is given for the embedded file, an unknown state, an encrypted link or a host on
    // this computer.
    if (!state.server || !state.known || state.encrypted || !isNetworkHost(link.host))
        return;
    const QString where = serverText(link) + QLatin1Char('/') + link.database;
    if (warned.contains(where))
        return;
    warned.insert(where);
    seams::inform(QStringLiteral("与数据库服务器 %1 的连接没有加密：业务数据和登录信息以明文在网络上传送，"
                                 "同一网络中的其他电脑可能看到。\n请在服务器上启用 TLS，并在“数据连接设置”中"
                                 "选择加密连接。")
                      .arg(where),
                  MessageIcon::Warning);
}

}  // namespace datalink
