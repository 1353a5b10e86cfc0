/*
 * Initialisation empties the business tables inside one posting::run, keeping the tables of
 * keptTables() and operator '100' in the two operator tables, then restarts the document numbering
 * from `now`. initialiseGuarded() puts the steps in a fixed order: the administrator's password,
 * limited by the attempt counter; then a backup into the exit backup's folder or the program
 * folder; and only then initialise(). A wrong password or a failed backup returns before any
 * delete runs. A SqlError that escapes any step is logged and reported with one short failure
 * text.
 */
#include "app/data_initialisation.h"
#include "app/exit_backup.h"
#include "app/operators.h"
#include "app/password.h"
#include "app/password_attempts.h"
#include "data/log.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/program_folder.h"

#include <QDir>

namespace datainit {

// Trimmed catalogue names are matched against this list case-insensitively in initialise(), so a
// table listed here is never touched, whatever its letter case.
const QStringList& keptTables() {
    static const QStringList tables = {
        QStringLiteral("fplbxx"), QStringLiteral("gssfbz"),    QStringLiteral("jsfsxx"),    QStringLiteral("datedh"),
        QStringLiteral("qyxx"),   QStringLiteral("softsetup"), QStringLiteral("softcheck"), QStringLiteral("wxdfl"),
        QStringLiteral("zprin"),  QStringLiteral("C_city"),    QStringLiteral("depot"),     QStringLiteral("cdtab"),
        QStringLiteral("wxxm")};
    return tables;
}

Outcome initialise(Database& db, const QDateTime& now) {
    // Every delete, the settings update and the numbering reset run inside this one posting::run
    // call, which is given the failure text to report.
    return posting::run(db, QStringLiteral("初始化失败。"), [&]() -> Outcome {
        for (const QString& raw : db.tableNames()) {
            const QString name = raw.trimmed();
            if (keptTables().contains(name, Qt::CaseInsensitive))
                continue;
            // Names come from the database's own catalogue; quote them all the same.
            if (!sqltext::isPlainIdentifier(name))
                throw SqlError(name, QStringLiteral("unexpected table name"));
            const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
            // The operator tables lose every row except operator '100', so the administrator can
            // still sign in after the wipe.
            if (name.compare(QStringLiteral("czytab"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("czy_qx"), Qt::CaseInsensitive) == 0)
                db.exec(QStringLiteral("delete from ") + quoted + QStringLiteral(" where xh<>'100'"));
            else
                db.exec(QStringLiteral("delete from ") + quoted);
        }
        db.exec(QStringLiteral("update softsetup set scsy=0"));
        // The numbering restarts only after every table is emptied, within the same run.
        resetNumbering(db, now);
        return Outcome::success(QStringLiteral("初始化成功。"));
    });
}

Outcome checkAdministrator(const Db& db, const QString& typedPassword) {
    // A locked-out administrator is refused before the database is even read.
    if (Outcome may = attempts::mayTry(operators::administrator); !may)
        return may;
    const QString stored = db.scalar(QStringLiteral("select czymm from czytab where xh=:xh"),
                                     {{QStringLiteral("xh"), operators::administrator}})
                               .toString();
    // The attempt counter is told each failure and each success, so repeated wrong passwords count
    // towards its limit.
    if (!password::verify(typedPassword, stored).matches) {
        attempts::failed(operators::administrator, QStringLiteral("管理员密码"));
        return Outcome::failure(QStringLiteral("管理员密码错误，未做初始化。"));
    }
    attempts::succeeded(operators::administrator);
    return Outcome::success();
}

QString backupFolder(const Db& db) {
    const exitbackup::Setting exitSetting = exitbackup::setting(db);
    if (exitbackup::folderExists(exitSetting.folder))
        return exitSetting.folder.trimmed();
    return programfolder::path();
}

Outcome initialiseGuarded(Database& db, const QString& typedPassword, const QDateTime& now, QString* backupPath) {
    try {
        if (Outcome o = checkAdministrator(db, typedPassword); !o)
            return o;
        // The backup must succeed before initialise() is called; its own message is appended to
        // the refusal.
        const QString target = exitbackup::backupPath(backupFolder(db), now);
        if (Outcome saved = exitbackup::backup(db, target); !saved)
            return Outcome::failure(QStringLiteral("初始化前的备份没有完成，未做初始化。\n") + saved.message);
        // The path is handed back as soon as the backup exists, even if initialise() then fails,
        // so the caller can still point at it.
        if (backupPath)
            *backupPath = target;
        const Outcome done = initialise(db, now);
        if (!done)
            return done;
        return Outcome::success(done.message + QStringLiteral("\n初始化前的数据已备份到：") +
                                QDir::toNativeSeparators(target));
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("初始化失败。"), e);
        return Outcome::failure(QStringLiteral("初始化失败。"));
    }
}

}  // namespace datainit
