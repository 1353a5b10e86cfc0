#pragma once
// The backup of a server database: the server's own dump program writes the
// whole database into the backup file (PostgreSQL's custom format, which
// pg_restore reads back), and the file is checked by listing its contents.
// A dump that fails or does not read back is deleted and reported.

#include "data/database.h"
#include "data/outcome.h"

namespace serverbackup {
Outcome dump(const ServerLink& link, const QString& target);
}  // namespace serverbackup
