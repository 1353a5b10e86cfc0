#pragma once
// Files that hold the operators' password digests (the database, its
// backups) are readable and writable by their owner only.

#include <QString>

namespace privatefile {
// Creates the empty file `path` owner-only (it must not exist yet), so a
// database or backup written into it afterwards is never readable by the
// other local users. False when it exists already or cannot be created.
bool create(const QString& path);
}  // namespace privatefile
