#pragma once
// The database backup made when the program ends (softsetup.tcbf = 1): a
// consistent copy of the live database through SQLite's VACUUM INTO, checked
// before it counts, named after the time in the backup folder.

#include "data/database.h"
#include "data/outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace exitbackup {

struct Setting {
    bool enabled = false;  // tcbf = 1
    QString folder;        // bflj, trimmed
};
Setting setting(const Db& db);

// True when the folder is named and exists.
bool folderExists(const QString& folder);

// The names of the operators who may set the backup folder (they hold the
// parameters right H02), in name order: whom the others are told to ask.
QStringList folderKeepers(const Db& db);

// folder/yyyyMMddhhmmss.bak, the folder and the name joined as a path; when
// that file exists already (two backups in one second) a counter is added:
// yyyyMMddhhmmss-1.bak, -2, ...
QString backupPath(const QString& folder, const QDateTime& now);

// Writes the backup to `target` (which must not exist) and checks it.
// On failure no partial file is left and the message says why.
Outcome backup(Database& db, const QString& target);

// The refusal for a copy of the embedded file that failed, naming what
// failed as SQLite's message tells it: the disk (full, or failing), the
// rights on the backup file, or a posting still open.
QString fileFailureText(const QString& driverText, const QString& target);

}  // namespace exitbackup
