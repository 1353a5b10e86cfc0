#include "app/server_backup.h"
#include "data/log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs one of the server's client programs with the link's password in its
// environment (never on its command line, where other users could read it).
bool runClient(const QString& program, const QStringList& arguments, const ServerLink& link, QString* output) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), link.password);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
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
    const bool readable = dumped && runClient(pgRestore, {QStringLiteral("--list"), target}, link, nullptr);
    if (!readable) {
        applog::warning(QStringLiteral("server backup to %1 failed: %2").arg(target, errors.trimmed()));
        QFile::remove(target);
        return Outcome::failure(QStringLiteral("备份失败，无法写入备份文件：") + QDir::toNativeSeparators(target));
    }
    return Outcome::success(target);
}

}  // namespace serverbackup
