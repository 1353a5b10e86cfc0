/*
 * Backs up a server database by running pg_dump into the target file, then runs pg_restore --list
 * on that file to prove it reads back. Each program runs through runClient, which passes the
 * link's password and protection settings in the environment and collects the standard error
 * output. When either step fails, the file is removed, the messages are logged, and failureText
 * turns pg_dump's errors into a message for the user.
 */
#include "app/server_backup.h"
#include "data/log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Runs one of the server's client programs with the link's password in its
// environment (never on its command line, where other users could read it).
bool runClient(const QString& program, const QStringList& arguments, const ServerLink& link, QString* output) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), link.password);
    // The same protection as the program's own link (PGSSLMODE, ...).
    for (const auto& [keyword, value] : linkProtection(link))
        env.insert(QStringLiteral("PG") + keyword.toUpper().remove(QLatin1Char('_')), value);
    // Its messages in English, so failureText can tell what failed.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // Waits at most 30 minutes. On a timeout the process is killed and `output` stays untouched,
    // so failureText then falls back to its last message.
    if (!process.waitForFinished(30 * 60 * 1000)) {
        process.kill();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

namespace serverbackup {

Outcome dump(const ServerLink& link, const QString& target) {
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    const QString pgRestore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    // Both programs are required, since the read-back check needs pg_restore.
    if (pgDump.isEmpty() || pgRestore.isEmpty())
        return Outcome::failure(
            QStringLiteral("备份失败，本机没有数据库备份程序 pg_dump（Debian 软件包 postgresql-client）。"));
    QString errors;
    const QStringList connection{QStringLiteral("--host=") + link.host,
                                 QStringLiteral("--port=") + QString::number(link.port),
                                 QStringLiteral("--username=") + link.user, QStringLiteral("--no-password")};
    const bool dumped =
        runClient(pgDump,
                  connection + QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + target,
                                           QStringLiteral("--dbname=") + link.database},
                  link, &errors);
    // pg_restore runs only after a successful dump. Its messages are not kept, so a failed
    // read-back is described by pg_dump's messages alone.
    const bool readable = dumped && runClient(pgRestore, {QStringLiteral("--list"), target}, link, nullptr);
    // Kept owner-only even if the dump program replaced the file.
    if (readable)
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!readable) {
        applog::warning(QStringLiteral("server backup to %1 failed: %2").arg(target, errors.trimmed()));
        // The incomplete or unreadable file is removed, so a failed backup never leaves a file
        // behind.
        QFile::remove(target);
        return Outcome::failure(failureText(errors, link, target));
    }
    return Outcome::success(target);
}

// Matches the patterns case-insensitively in a fixed order, and the first one that matches chooses
// the message. "permission denied for" (database rights) must come before the plain "permission
// denied" (file rights), because the plain pattern also matches the longer one. Text that matches
// nothing gives the generic write failure.
QString failureText(const QString& dumpErrors, const ServerLink& link, const QString& target) {
    const auto says = [&](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption)
            .match(dumpErrors)
            .hasMatch();
    };
    const QString file = QDir::toNativeSeparators(target);
    if (says("password authentication failed|no pg_hba\\.conf entry|role .* does not exist"))
        return QStringLiteral("备份失败，数据库服务器拒绝了登录，请检查用户名和密码。");
    if (says("could not connect|connection to server .*failed|server closed the connection|connection refused|"
             "could not translate host name|timeout expired|no route to host|connection timed out"))
        return QStringLiteral("备份失败，无法连接数据库服务器 %1:%2，请检查网络和服务器。")
            .arg(link.host)
            .arg(link.port);
    if (says("permission denied for"))
        return QStringLiteral("备份失败，数据库用户没有读取全部数据的权限。");
    if (says("no space left on device|disk quota exceeded"))
        return QStringLiteral("备份失败，磁盘空间不足，无法写入备份文件：") + file;
    if (says("permission denied"))
        return QStringLiteral("备份失败，没有写入备份文件的权限：") + file;
    return QStringLiteral("备份失败，无法写入备份文件：") + file;
}

}  // namespace serverbackup
