#pragma once
// Employees (employee): the workshop staff that documents name as mechanics,
// receptionists and buyers. Numbers are integers; a new one is the largest
// number plus one (1001 for the first employee).

#include "app/form_fields.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/outcome.h"

namespace employees {

// An employee as the editor gathers it; texts are trimmed before they are
// tested or stored, the number must be a whole number.
struct EmployeeDraft {
    QString rycode, ryname, idcard, ryphone, dept, team, ryduty, remark;
    QString rysex = QStringLiteral("男");
};

// The employee's fields: the editor lays its entries out from them and fills
// its draft from them, and create and update bind the draft's texts through
// them (the number is bound as the whole number it was checked to be).
const QList<DraftField<EmployeeDraft>>& fields();

// Every employee, in number order, for the list.
ListQuery listQuery();
int nextNumber(const Db& db);

// Number and name required ("编号，姓名不能为空。"); a phone that is no
// phone number is refused with a message naming it; the number taken
// ("编号重复。", checked under the write lock); "新增失败。" on a database
// failure. Gives the number written.
Posted<int> create(Database& db, const EmployeeDraft& draft);
// "已增加员工：1001 张三。", what the editor tells after a create.
QString createdMessage(int rycode, const QString& name);
// Rewrites the employee of draft.rycode. A number no longer present:
// failure with an empty message (nothing happens, nothing is shown).
Posted<int> update(Database& db, const EmployeeDraft& draft);
Outcome remove(Database& db, int rycode);
}  // namespace employees
