/*
 * Checks and writes employee records. numberOf validates a draft and turns its code into a whole
 * number. writeParams binds the draft's texts through the field table, plus that number as bh.
 * create, update and remove each run their statement inside posting::run, which supplies the given
 * failure message when the database fails. create tests for a taken number inside that same run,
 * so the test and the insert happen together under the write lock. nextNumber proposes the next
 * number from the largest one stored.
 */
#include "masterdata/employees.h"
#include "app/field_rules.h"
#include "data/posting.h"

namespace {
using employees::EmployeeDraft;

QString t(const QString& s) { return s.trimmed(); }

// rycode's entry in fields() names no parameter, so the number is bound here as the integer
// numberOf produced: a code typed as " 0012 " binds as 12.
SqlParams writeParams(const EmployeeDraft& d, int number) {
    SqlParams p = paramsOf(employees::fields(), d);
    p.insert(QStringLiteral("bh"), number);
    return p;
}

// Checks the filled fields and converts the number.
Outcome numberOf(const EmployeeDraft& d, int& number) {
    // Both texts are tested trimmed, so a code or name of only spaces counts as empty. The checks
    // run in this order, so an empty field is reported before a bad name, a bad number or a bad
    // phone.
    if (t(d.rycode).isEmpty() || t(d.ryname).isEmpty())
        return Outcome::failure(QStringLiteral("编号，姓名不能为空。"));
    if (Outcome o = fieldrules::check({{fieldrules::Kind::Name, QStringLiteral("姓名"), d.ryname}}); !o)
        return o;
    bool ok = false;
    // The trimmed code must convert as a whole number: "1001" gives 1001, while "10.5" or "1e3"
    // fail with a message quoting the trimmed text. On failure the number is not used.
    number = t(d.rycode).toInt(&ok);
    if (!ok)
        return Outcome::failure(QStringLiteral("编号“%1”不是有效的数字。").arg(t(d.rycode)));
    return fieldrules::check({{fieldrules::Kind::Phone, QStringLiteral("电话"), d.ryphone}});
}
}  // namespace

namespace employees {

const QList<DraftField<EmployeeDraft>>& fields() {
    using D = EmployeeDraft;
    // Built once on the first call and then shared. The third element of each entry is the
    // statement parameter its text is bound to.
    static const QList<DraftField<D>> table{
        // The number comes from the numbering rule (largest + 1) and is shown
        // whole: a length limit would cut 10000 to 1000, a number already taken.
        {{"rycode", "edtbh", "编    号：", FieldRule::ReadOnly}, &D::rycode},
        {{"ryname", "edtxm", "姓    名："}, &D::ryname, "xm"},
        {{"rysex", "cbxb", "性    别：", FieldRule::Choice, "男|女"}, &D::rysex, "xb"},
        {{"idcard", "edtsf", "身份证号："}, &D::idcard, "sf"},
        {{"ryphone", "edtdh", "电话："}, &D::ryphone, "dh"},
        {{"dept", "edtbm", "部门："}, &D::dept, "bm"},
        {{"team", "edtbaz", "班组："}, &D::team, "bz"},
        {{"ryduty", "edtzw", "职务："}, &D::ryduty, "zw"},
        {{"remark", "edtbz", "备    注："}, &D::remark, "rm"}};
    return table;
}

ListQuery listQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from employee");
    // No filters are given: the list holds every row, and rycode is the column that identifies a
    // row.
    q.keyColumns = {QStringLiteral("rycode")};
    return q;
}

int nextNumber(const Db& db) {
    const QVariant top = db.scalar(QStringLiteral("select max(rycode) from employee"));
    // With no employees, max gives null and the first number is 1001. Otherwise it is the largest
    // plus one, e.g. 1007 gives 1008.
    return top.isNull() ? 1001 : top.toInt() + 1;
}

Posted<int> create(Database& db, const EmployeeDraft& draft) {
    int number = 0;
    // A draft with a bad field is refused here and never reaches posting::run.
    if (Outcome o = numberOf(draft, number); !o)
        return Posted<int>::failure(o.message);
    return posting::run(db, QStringLiteral("新增失败。"), [&]() -> Posted<int> {
        // Tested inside the run, together with the insert, rather than before it.
        if (db.exists(QStringLiteral("select * from employee where rycode=:bh"), {{"bh", number}}))
            return Posted<int>::failure(QStringLiteral("编号重复。"));
        db.exec(QStringLiteral("insert into employee(rycode,ryname,rysex,idcard,ryphone,dept,team,ryduty,remark) "
                               "values(:bh,:xm,:xb,:sf,:dh,:bm,:bz,:zw,:rm)"),
                writeParams(draft, number));
        // Gives the parsed number, not the typed text: "0012" is reported as 12.
        return Posted<int>::success(number);
    });
}

QString createdMessage(int rycode, const QString& name) {
    // The number is printed as an integer and the name trimmed: (1001, " 张三 ") gives the header's
    // example.
    return QStringLiteral("已增加员工：%1 %2。").arg(rycode).arg(name.trimmed());
}

Posted<int> update(Database& db, const EmployeeDraft& draft) {
    int number = 0;
    if (Outcome o = numberOf(draft, number); !o)
        return Posted<int>::failure(o.message);
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Posted<int> {
        const int changed =
            db.exec(QStringLiteral("update employee set ryname=:xm,rysex=:xb,idcard=:sf,ryphone=:dh,dept=:bm,team=:bz,"
                                   "ryduty=:zw,remark=:rm where rycode=:bh"),
                    writeParams(draft, number));
        // No row changed means the number is no longer stored. The empty message lets the screen
        // show nothing, while the update-failed text given to posting::run covers database
        // failures.
        if (changed == 0)
            return Posted<int>::failure(QString());
        return Posted<int>::success(number);
    });
}

Outcome remove(Database& db, int rycode) {
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // The affected-row count serves as the existence test: zero rows means the employee was
        // already removed.
        if (db.exec(QStringLiteral("delete from employee where rycode=:bh"), {{"bh", rycode}}) == 0)
            return Outcome::failure(QStringLiteral("删除失败。此员工可能已被其他操作员删除。"));
        return Outcome::success();
    });
}

}  // namespace employees
