#pragma once
// The password check of the screen lock.

#include "data/outcome.h"
#include "data/sql.h"

namespace screenlock {
// Unlocking needs the password (trimmed) of the signed-in operator `xh`;
// when that operator's row no longer exists, only the administrator's
// password unlocks. "密码错误。" on a wrong password, "解锁失败。" when the
// database cannot be read.
Outcome checkUnlock(const Db& db, const QString& xh, const QString& typedPassword);
}  // namespace screenlock
