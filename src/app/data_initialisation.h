#pragma once
// The data initialisation: empties the business data for a fresh start in
// one transaction, keeping the settings and code tables, the administrator
// and the administrator's rights, and restarts the document numbering.
// Because it wipes a shop, the run the menu starts is guarded: the
// administrator's password is asked, and a checked backup of the database
// (the exit backup's mechanism) is made first; without it nothing is emptied.

#include "data/database.h"
#include "data/outcome.h"

#include <QDateTime>
#include <QStringList>

namespace datainit {
// Tables left as they are.
const QStringList& keptTables();
// "初始化成功。", or "初始化失败。" with no table changed.
Outcome initialise(Database& db, const QDateTime& now);

// The administrator's (operator "100") password, exactly as typed, as the
// sign-in checks it: "管理员密码错误，未做初始化。" when it does not match.
Outcome checkAdministrator(const Db& db, const QString& typedPassword);

// Where the backup before an initialisation goes: the exit backup's folder
// when one is set and exists, otherwise the program folder.
QString backupFolder(const Db& db);

// The guarded run: the password checked, then the backup made into
// backupFolder() and checked, then initialise(). Success says where the
// backup lies ("初始化成功。\n初始化前的数据已备份到：<file>"); a wrong
// password or a failed backup stops before anything is emptied, with the
// reason. `backupPath` receives the backup's path when one was made.
Outcome initialiseGuarded(Database& db, const QString& typedPassword, const QDateTime& now,
                          QString* backupPath = nullptr);
}  // namespace datainit
