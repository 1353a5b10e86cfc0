#include "shell/startup.h"
#include "app/data_link.h"
#include "data/log.h"
#include "data/numbering.h"
#include "data/program_folder.h"
#include "data/schema.h"
#include "data/seams.h"
#include "shell/update_recovery.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace startup {

HttpFetcher::HttpFetcher(const QString& baseAddress, int timeoutMs)
    : m_base(baseAddress.trimmed()), m_timeoutMs(timeoutMs) {
    while (m_base.endsWith(QLatin1Char('/')))
        m_base.chop(1);
}

std::optional<QByteArray> HttpFetcher::get(const QString& path) {
    if (m_base.isEmpty())
        return std::nullopt;
    const QUrl url(m_base + path);
    if (!url.isValid())
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A guard in case the transfer time-out does not cover the connection phase.
    QTimer::singleShot(m_timeoutMs + 500, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec();
    std::optional<QByteArray> body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        body = reply->readAll();
    reply->deleteLater();
    return body;
}

namespace {

// Reads one key of an ini text through a file of the program folder (the
// working name the answer is saved under), then deletes the file.
// The value of `key` in `section` of an ini text ("[info]" / "wxver=1.2").
// Read from the bytes themselves: a settings object would serve a cached
// copy of a file rewritten within the same second with the same size.
std::optional<QString> iniEntry(const QByteArray& text, const QString& section, const QString& key) {
    QString current;
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QString value = line.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

QString iniValue(const QByteArray& text, const QString& section, const QString& key) {
    return iniEntry(text, section, key).value_or(QString());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString publishedVersion(const QByteArray& answer) {
    if (answer.trimmed().isEmpty())
        return {};
    const QString value = iniValue(answer, QStringLiteral("info"), QStringLiteral("wxver"));
    static const QRegularExpression versionPattern(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    return versionPattern.match(value).hasMatch() ? value : QString();
}

bool updatesCanBeVerified() {
    return !appsettings::open()->value(QStringLiteral("update/public_key")).toString().trimmed().isEmpty();
}

bool updateAvailable(Fetcher* fetcher, const QString& ownVersion) {
    // Leftovers of an interrupted earlier check must not count as an answer.
    QFile::remove(programfolder::file(QStringLiteral("mfver.z")));
    QFile::remove(programfolder::file(QStringLiteral("mfver.ini")));
    // Without the maker's key the updater refuses every release: starting it
    // on any answer (a faked one too) would only keep the program from starting.
    if (!fetcher || !updatesCanBeVerified())
        return false;
    const std::optional<QByteArray> answer = fetcher->get(QStringLiteral("/razoda/mfver.z"));
    if (!answer)
        return false;
    const QString published = publishedVersion(*answer);
    // Only a newer release is offered: the updater refuses an older one, and
    // starting it would end the program at every start for nothing.
    return !published.isEmpty() && isNewerVersion(published, ownVersion);
}

std::optional<QString> noticeLine(Fetcher* fetcher) {
    const QString local = programfolder::file(QStringLiteral("keloreadme.ini"));
    const QString downloaded = programfolder::file(QStringLiteral("keloreadme.z"));
    if (!QFileInfo(local).isFile())
        return std::nullopt;
    if (fetcher) {
        const std::optional<QByteArray> answer = fetcher->get(QStringLiteral("/razoda/keloreadme.z"));
        if (answer && !answer->trimmed().isEmpty()) {
            QFile file(downloaded);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write(*answer);
                file.close();
                const bool holdsNotice = iniEntry(*answer, QStringLiteral("xx"), QStringLiteral("xxsm")).has_value();
                // Only a real notice file replaces the local one; an error page is dropped.
                if (holdsNotice && QFile::remove(local))
                    QFile::rename(downloaded, local);
            }
        }
        QFile::remove(downloaded);
    }
    return iniValue(fileBytes(local), QStringLiteral("xx"), QStringLiteral("xxsm"));
}

bool isNewerVersion(const QString& candidate, const QString& current) {
    const QStringList a = candidate.trimmed().split(QLatin1Char('.'));
    const QStringList b = current.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qulonglong x = i < a.size() ? a[i].toULongLong() : 0;
        const qulonglong y = i < b.size() ? b[i].toULongLong() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QString noticeText(const QString& line) {
    return QStringLiteral("感谢您使用Zorvane汽车维修（含配件）管理系统 （免费版）  ") + line;
}

QString missingDataFileMessage() {
    return QStringLiteral("数据文件不存在，请重新安装本软件。\n如有疑问，请与软件服务商联系。");
}

Result openDatabase(Database& db) {
    if (db.isOpen())
        return Result::Running;
    // A workstation linked to the server works on the server's database or
    // not at all: posting into the local file instead would split the
    // workshop's books. Going back to the local file is the person's choice.
    const datalink::StoredLink stored = datalink::load();
    if (stored.active) {
        if (db.openServer(stored.link))
            return Result::Running;
        applog::warning(QStringLiteral("server database %1/%2: %3")
                            .arg(datalink::serverText(stored.link), stored.link.database, db.lastError()));
        const QString where = datalink::serverText(stored.link) + QLatin1Char('/') + stored.link.database;
        // A server that cannot give the link's protection is named as such:
        // the network is not what to check then.
        const QString refused = datalink::refusedProtection(db.lastError());
        const QString check = refused.isEmpty() ? QStringLiteral("请检查网络和服务器。") : refused;
        if (!seams::askYesNo(QStringLiteral("startup.serverUnreachable"),
                             QStringLiteral("无法连接服务器数据库（%1）。\n%2\n\n"
                                            "是否改用本机数据库？选“否”将退出程序。")
                                 .arg(where, check),
                             false, QStringLiteral("提示"), MessageIcon::Error))
            return Result::ServerUnreachable;
        datalink::useEmbedded();
    }
    if (!QFileInfo(programfolder::file(QString::fromLatin1(Database::fileName))).isFile()) {
        seams::inform(missingDataFileMessage(), MessageIcon::Error);
        return Result::MissingDataFile;
    }
    // A file that is there but cannot be opened (damaged, not a database):
    // nothing can work without the connection, so the program ends here.
    if (!db.open(programfolder::path())) {
        seams::inform(QStringLiteral("连接错误。"), MessageIcon::Error);
        return Result::MissingDataFile;
    }
    return Result::Running;
}

Result run(Database& db, Fetcher* fetcher, StartupUi& ui, const QString& ownVersion) {
    // An installation the updater did not finish leaves the program folder
    // half old, half new: the updater finishes or undoes it first.
    const QString folder = programfolder::path();
    if (updaterecovery::updateRecoveryPending(folder)) {
        const QString kqup = updaterecovery::updateRecoveryProgram(folder);
        if (kqup.isEmpty() || !seams::shell().startProgram(kqup, updaterecovery::updateRecoveryArguments(folder))) {
            seams::inform(QStringLiteral("上次更新没有完成，更新程序无法启动。\n请与软件服务商联系。"),
                          MessageIcon::Error);
            return Result::MissingDataFile;
        }
        return Result::UpdaterStarted;
    }
    updaterecovery::removeLeftoverWorkFolders(folder);
    if (const Result opened = openDatabase(db); opened != Result::Running)
        return opened;
    if (updateAvailable(fetcher, ownVersion)) {
        // kqup starts the program again when it closes, whatever it did.
        seams::shell().startProgram(programfolder::file(QStringLiteral("kqup")), {QStringLiteral("--restart")});
        return Result::UpdaterStarted;
    }
    if (!ui.signIn())
        return Result::SignInCancelled;
    ui.showSplash();
    rollOverMonth(db, seams::clock().now());
    ui.operatorSignedIn();
    const std::optional<QString> notice = noticeLine(fetcher);
    ui.closeSplash();
    if (!notice) {
        seams::inform(missingDataFileMessage(), MessageIcon::Error);
        return Result::MissingDataFile;
    }
    ui.setNotice(noticeText(*notice));
    // A failed upgrade step does not stop the start (the program works on
    // without the new column), but it goes to the log so it can be found.
    for (const QString& failure : schema::upgrade(db))
        applog::warning(QStringLiteral("数据库升级失败：") + failure);
    ui.startTimers();
    return Result::Running;
}

}  // namespace startup
