/*
 * Reads the exit-backup settings, chooses a free file name, and writes and verifies the copy.
 * backup() first reserves the target as an empty owner-only file. It then hands the file to a
 * PostgreSQL dump or, for the embedded engine, to VACUUM INTO followed by a check on a separate
 * read-only connection. Any failure deletes the target again. fileFailureText turns SQLite's error
 * text into a message the person can act on.
 */
#include "app/exit_backup.h"
#include "app/server_backup.h"
#include "data/log.h"
#include "data/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace exitbackup {

Setting setting(const Db& db) {
    Setting s;
    const SqlTable row = db.select(QStringLiteral("select tcbf,bflj from softsetup"));
    // Only a value of exactly 1 turns the backup on; any other value leaves it off.
    s.enabled = row.value(0, QStringLiteral("tcbf")).toInt() == 1;
    s.folder = row.text(0, QStringLiteral("bflj"));
    return s;
}

bool folderExists(const QString& folder) {
    const QString f = folder.trimmed();
    // A blank or whitespace-only name is refused before the file system is asked.
    return !f.isEmpty() && QFileInfo(f).isDir();
}

QStringList folderKeepers(const Db& db) {
    const SqlTable rows = db.select(QStringLiteral("select distinct t.czy from czytab t, czy_qx q "
                                                   "where q.xh=t.xh and q.qxh=:qx order by t.czy"),
                                    {{QStringLiteral("qx"), QStringLiteral("H02")}});
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, QStringLiteral("czy"));
    return names;
}

QString backupPath(const QString& folder, const QDateTime& now) {
    const QDir dir(folder.trimmed());
    const QString stamp = now.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString path = dir.filePath(stamp + QStringLiteral(".bak"));
    // If <stamp>.bak is taken, the loop tries <stamp>-1.bak, then <stamp>-2.bak, and so on until a
    // name is free.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(stamp + QStringLiteral("-%1.bak").arg(n));
    return QDir::cleanPath(path);
}

namespace {
// Opens the copy on its own read-only connection and lets SQLite check it.
bool copyIsSound(const QString& path) {
    // The unique name keeps this check from reusing or replacing another open connection, and lets
    // removeDatabase remove only this one.
    const QString name = QStringLiteral("backup-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool sound = false;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(path);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (copy.open()) {
            QSqlQuery check(copy);
            // quick_check answers with a single row "ok" when it finds no problem; any other
            // answer, or a failed query, marks the copy unsound.
            sound = check.exec(QStringLiteral("pragma quick_check")) && check.next() &&
                    check.value(0).toString() == QStringLiteral("ok");
            check.finish();
            QSqlQuery tables(copy);
            // A copy with no schema entries is refused even when quick_check passes.
            sound = sound && tables.exec(QStringLiteral("select count(*) from sqlite_master")) && tables.next() &&
                    tables.value(0).toInt() > 0;
            tables.finish();
            copy.close();
        }
    }
    // The connection and its queries went out of scope above, so no handle still uses the
    // connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return sound;
}
}  // namespace

QString fileFailureText(const QString& driverText, const QString& target) {
    const QString file = QDir::toNativeSeparators(target);
    const auto says = [&](const char* words) { return driverText.contains(QLatin1String(words), Qt::CaseInsensitive); };
    // The first phrase that matches wins, and case is ignored. A text with both "disk is full" and
    // "locked" gets the disk message.
    if (says("disk is full") || says("no space"))
        return QStringLiteral("备份失败，磁盘空间不足，无法写入备份文件：") + file;
    if (says("readonly") || says("unable to open") || says("permission") || says("access"))
        return QStringLiteral("备份失败，没有写入备份文件的权限：") + file;
    if (says("disk i/o error"))
        return QStringLiteral("备份失败，写入备份文件时磁盘出错：") + file;
    // A busy or locked database is a timing matter, so this message names no file.
    if (says("within a transaction") || says("locked") || says("busy"))
        return QStringLiteral("备份失败，数据库正在提交数据，请稍后再备份。");
    return QStringLiteral("备份失败，无法写入备份文件：") + file;
}

namespace {
Outcome fileBackup(Database& db, const QString& target) {
    try {
        // VACUUM INTO accepts the empty file reserved by backup().
        db.exec(QStringLiteral("vacuum into :target"), {{QStringLiteral("target"), target}});
    } catch (const SqlError& e) {
        // The person sees where it failed; the database's own words go to the log.
        applog::sqlFailure(QStringLiteral("backup"), e);
        return Outcome::failure(fileFailureText(e.driverText(), target));
    }
    if (!copyIsSound(target))
        return Outcome::failure(QStringLiteral("备份失败，备份文件检查未通过。"));
    return Outcome::success(target);
}
}  // namespace

Outcome backup(Database& db, const QString& target) {
    // An existing file is refused first, so the removal below can only delete a file this call
    // created.
    if (QFileInfo::exists(target))
        return Outcome::failure(QStringLiteral("备份文件已存在：") + QDir::toNativeSeparators(target));
    // The copy holds the operators' password digests: owner-only before a
    // byte is written (VACUUM INTO and pg_dump both write into the empty file).
    if (!privatefile::create(target))
        return Outcome::failure(QFileInfo(QFileInfo(target).path()).isWritable()
                                    ? QStringLiteral("备份失败，无法创建备份文件：") + QDir::toNativeSeparators(target)
                                    : QStringLiteral("备份失败，没有在备份目录中写文件的权限：") +
                                          QDir::toNativeSeparators(QFileInfo(target).path()));
    const Outcome out =
        db.engine() == Engine::PostgreSQL ? serverbackup::dump(db.serverLink(), target) : fileBackup(db, target);
    if (!out.ok)
        QFile::remove(target);  // no partial or empty file is left
    return out;
}

}  // namespace exitbackup
