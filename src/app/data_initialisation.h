#pragma once
// The data initialisation: empties the business data for a fresh start in
// one transaction, keeping the settings and code tables, the administrator
// and the administrator's rights, and restarts the document numbering.

#include "data/database.h"
#include "data/outcome.h"

#include <QDateTime>
#include <QStringList>

namespace datainit {
// Tables left as they are.
const QStringList& keptTables();
// "初始化成功。", or "初始化失败。" with no table changed.
Outcome initialise(Database& db, const QDateTime& now);
}  // namespace datainit
