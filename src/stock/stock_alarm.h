#pragma once
// The stock alarm: stock rows whose quantity is below the part's safety stock.

#include "data/sql.h"

namespace stockalarm {
// pjcode, pjname, parea, qty, chexi, chexing, kfname; one row per part and
// warehouse below its safety stock.
SqlTable rows(const Db& db);
// The number of those rows (the workbench's figure).
int count(const Db& db);
bool anyBelowSafetyStock(const Db& db);
// The line under the alarm list.
QString summary(int count);
}  // namespace stockalarm
