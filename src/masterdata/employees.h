#pragma once
// Employees (employee): the workshop staff that documents name as mechanics,
// receptionists and buyers. Numbers are integers; a new one is the largest
// number plus one (1001 for the first employee).

#include "data/database.h"
#include "data/outcome.h"

namespace employees {
// "select * from employee" (with rowid), for the list.
SqlTable load(const Db& db);
int nextNumber(const Db& db);

// Fields by column: rycode, ryname, rysex, idcard, ryphone, dept, team, ryduty, remark.
// Number and name required ("编号，姓名不能为空。"); the number taken: "编号重复。";
// one insert in a transaction ("新增失败。").
Outcome create(Tdm& db, const QVariantMap& fields);
// Rewrites the employee of fields["rycode"]. A number no longer present:
// failure with an empty message (nothing happens, nothing is shown).
Outcome update(Tdm& db, const QVariantMap& fields);
Outcome remove(Tdm& db, int rycode);
}  // namespace employees
