#include "app/data_link.h"
#include "data/log.h"
#include "data/program_folder.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QUuid>

namespace {
QString linkFile() { return programfolder::file(QStringLiteral("kelowxbz.ini")); }
QString secretKey(const ServerLink& link) {
    return QStringLiteral("%1@%2:%3/%4").arg(link.user, link.host).arg(link.port).arg(link.database);
}
SecretStore* g_secrets = nullptr;
}  // namespace

FileSecretStore::FileSecretStore(const QString& path) : m_path(path) {}

namespace {
// The file's entries: one "key<TAB>secret" line each, both base64-encoded.
QMap<QString, QString> readSecrets(const QString& path) {
    QMap<QString, QString> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split('\t');
        if (parts.size() == 2)
            entries.insert(QString::fromUtf8(QByteArray::fromBase64(parts[0])),
                           QString::fromUtf8(QByteArray::fromBase64(parts[1])));
    }
    return entries;
}

bool writeSecrets(const QString& path, const QMap<QString, QString>& entries) {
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
    QMap<QString, QString> entries = readSecrets(m_path);
    entries.insert(key, secret);
    return writeSecrets(m_path, entries);
}

std::optional<QString> FileSecretStore::read(const QString& key) {
    const QMap<QString, QString> entries = readSecrets(m_path);
    const auto it = entries.constFind(key);
    if (it == entries.constEnd())
        return std::nullopt;
    return *it;
}

void FileSecretStore::remove(const QString& key) {
    QMap<QString, QString> entries = readSecrets(m_path);
    if (entries.remove(key) > 0)
        writeSecrets(m_path, entries);
}

namespace datalink {

SecretStore& secrets() {
    if (g_secrets)
        return *g_secrets;
    // The file of the program folder in force now (tests change folders).
    static FileSecretStore fallback({});
    fallback = FileSecretStore(programfolder::file(QStringLiteral("kelowxbz.key")));
    return fallback;
}

void installSecrets(SecretStore* store) { g_secrets = store; }

ServerLink parseServer(const QString& server, const QString& database, const QString& user, const QString& password) {
    ServerLink link;
    QString host = server.trimmed();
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
    link.password = password;
    return link;
}

QString serverText(const ServerLink& link) {
    return link.port == 5432 ? link.host : link.host + QLatin1Char(':') + QString::number(link.port);
}

StoredLink load() {
    StoredLink stored;
    QSettings ini(linkFile(), QSettings::IniFormat);
    stored.link.host = ini.value(QStringLiteral("ServerLink/ServerName")).toString().trimmed();
    stored.link.port = ini.value(QStringLiteral("ServerLink/nPort"), 5432).toInt();
    stored.link.database = ini.value(QStringLiteral("ServerLink/DataBaseName")).toString().trimmed();
    stored.link.user = ini.value(QStringLiteral("ServerLink/UserName")).toString().trimmed();
    stored.active =
        ini.value(QStringLiteral("softsz/dhl")).toString().trimmed() == QLatin1String("1") && stored.link.isComplete();
    if (stored.link.isComplete())
        stored.link.password = secrets().read(secretKey(stored.link)).value_or(QString());
    return stored;
}

Outcome store(const ServerLink& link) {
    if (!link.isComplete())
        return Outcome::failure(QStringLiteral("服务器、数据库和用户名都要填写。"));
    if (!secrets().write(secretKey(link), link.password))
        return Outcome::failure(QStringLiteral("密码无法保存。"));
    QSettings ini(linkFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ServerLink/nPort"), link.port);
    ini.setValue(QStringLiteral("ServerLink/ServerName"), link.host);
    ini.setValue(QStringLiteral("ServerLink/DataBaseName"), link.database);
    ini.setValue(QStringLiteral("ServerLink/UserName"), link.user);
    // A password kept here by an older release goes.
    ini.remove(QStringLiteral("ServerLink/UserPassword"));
    ini.setValue(QStringLiteral("softsz/dhl"), QStringLiteral("1"));
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return Outcome::failure(QStringLiteral("连接设置无法保存。"));
    return Outcome::success();
}

void useEmbedded() {
    QSettings ini(linkFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("softsz/dhl"), QStringLiteral("0"));
}

Outcome test(const ServerLink& link) {
    if (!link.isComplete())
        return Outcome::failure(QStringLiteral("服务器、数据库和用户名都要填写。"));
    Database probe;
    if (!probe.openServer(link, QStringLiteral("link-test-") + QUuid::createUuid().toString(QUuid::Id128))) {
        applog::warning(QStringLiteral("server link %1: %2")
                            .arg(serverText(link) + QLatin1Char('/') + link.database, probe.lastError()));
        return Outcome::failure(QStringLiteral("连接错误。"));
    }
    const bool holdsProgram = probe.tableExists(QStringLiteral("czytab"));
    probe.close();
    if (!holdsProgram)
        return Outcome::failure(
            QStringLiteral("连接正常，但此数据库中没有本系统的数据。请先用 garage-makedb 建立数据库。"));
    return Outcome::success(QStringLiteral("连接正常，请重新登陆系统。"));
}

}  // namespace datalink
