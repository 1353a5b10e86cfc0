#pragma once
// The backup of a server database: the server's own dump program writes the
// whole database into the backup file (PostgreSQL's custom format, which
// pg_restore reads back), and the file is checked by listing its contents.
// A dump that fails or does not read back is deleted and reported.

#include "data/database.h"
#include "data/outcome.h"

namespace serverbackup {
Outcome dump(const ServerLink& link, const QString& target);

// The refusal for a dump that failed, naming what failed as the dump
// program's messages tell it: the connection to the server, the login, the
// database user's rights, the disk or the backup folder's rights.
QString failureText(const QString& dumpErrors, const ServerLink& link, const QString& target);
}  // namespace serverbackup
