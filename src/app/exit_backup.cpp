#include "app/exit_backup.h"
#include "app/server_backup.h"
#include "data/log.h"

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
    s.enabled = row.value(0, QStringLiteral("tcbf")).toInt() == 1;
    s.folder = row.text(0, QStringLiteral("bflj"));
    return s;
}

bool folderExists(const QString& folder) {
    const QString f = folder.trimmed();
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
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(stamp + QStringLiteral("-%1.bak").arg(n));
    return QDir::cleanPath(path);
}

namespace {
// Opens the copy on its own read-only connection and lets SQLite check it.
bool copyIsSound(const QString& path) {
    const QString name = QStringLiteral("backup-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool sound = false;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(path);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (copy.open()) {
            QSqlQuery check(copy);
            sound = check.exec(QStringLiteral("pragma quick_check")) && check.next() &&
                    check.value(0).toString() == QStringLiteral("ok");
            check.finish();
            QSqlQuery tables(copy);
            sound = sound && tables.exec(QStringLiteral("select count(*) from sqlite_master")) && tables.next() &&
                    tables.value(0).toInt() > 0;
            tables.finish();
            copy.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return sound;
}
}  // namespace

Outcome backup(Database& db, const QString& target) {
    if (QFileInfo::exists(target))
        return Outcome::failure(QStringLiteral("备份文件已存在：") + QDir::toNativeSeparators(target));
    if (db.engine() == Engine::PostgreSQL)
        return serverbackup::dump(db.serverLink(), target);
    try {
        db.exec(QStringLiteral("vacuum into :target"), {{QStringLiteral("target"), target}});
    } catch (const SqlError& e) {
        QFile::remove(target);
        // The person sees where it failed; the database's own words go to the log.
        applog::sqlFailure(QStringLiteral("backup"), e);
        return Outcome::failure(QStringLiteral("备份失败，无法写入备份文件：") + QDir::toNativeSeparators(target));
    }
    if (!copyIsSound(target)) {
        QFile::remove(target);
        return Outcome::failure(QStringLiteral("备份失败，备份文件检查未通过。"));
    }
    return Outcome::success(target);
}

}  // namespace exitbackup
