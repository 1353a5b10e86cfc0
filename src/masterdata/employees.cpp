#include "masterdata/employees.h"
#include "data/transaction.h"

namespace {
QString field(const QVariantMap& fields, const char* column) {
    return fields.value(QLatin1String(column)).toString().trimmed();
}

SqlParams writeParams(const QVariantMap& f, int number) {
    return {{"bh", number},
            {"xm", field(f, "ryname")},
            {"xb", field(f, "rysex")},
            {"sf", field(f, "idcard")},
            {"dh", field(f, "ryphone")},
            {"bm", field(f, "dept")},
            {"bz", field(f, "team")},
            {"zw", field(f, "ryduty")},
            {"rm", field(f, "remark")}};
}

// Checks the filled fields and converts the number.
Outcome numberOf(const QVariantMap& f, int& number) {
    if (field(f, "rycode").isEmpty() || field(f, "ryname").isEmpty())
        return Outcome::failure(QStringLiteral("编号，姓名不能为空。"));
    bool ok = false;
    number = field(f, "rycode").toInt(&ok);
    if (!ok)
        return Outcome::failure(QStringLiteral("编号不是有效的数字。"));
    return Outcome::success();
}
}  // namespace

namespace employees {

SqlTable load(const Db& db) { return db.select(QStringLiteral("select rowid, * from employee")); }

int nextNumber(const Db& db) {
    const QVariant top = db.scalar(QStringLiteral("select max(rycode) from employee"));
    return top.isNull() ? 1001 : top.toInt() + 1;
}

Outcome create(Tdm& db, const QVariantMap& fields) {
    int number = 0;
    if (Outcome o = numberOf(fields, number); !o)
        return o;
    try {
        WriteTransaction tx(db);
        if (db.exists(QStringLiteral("select * from employee where rycode=:bh"), {{"bh", number}}))
            return Outcome::failure(QStringLiteral("编号重复。"));
        db.exec(QStringLiteral("insert into employee(rycode,ryname,rysex,idcard,ryphone,dept,team,ryduty,remark) "
                               "values(:bh,:xm,:xb,:sf,:dh,:bm,:bz,:zw,:rm)"),
                writeParams(fields, number));
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("新增失败。"));
    }
    return Outcome::success();
}

Outcome update(Tdm& db, const QVariantMap& fields) {
    int number = 0;
    if (Outcome o = numberOf(fields, number); !o)
        return o;
    try {
        WriteTransaction tx(db);
        const int changed =
            db.exec(QStringLiteral("update employee set ryname=:xm,rysex=:xb,idcard=:sf,ryphone=:dh,dept=:bm,team=:bz,"
                                   "ryduty=:zw,remark=:rm where rycode=:bh"),
                    writeParams(fields, number));
        // An employee no longer on file: nothing was written, nothing to report.
        if (changed == 0)
            return Outcome::failure(QString());
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("修改失败。"));
    }
    return Outcome::success();
}

Outcome remove(Tdm& db, int rycode) {
    try {
        WriteTransaction tx(db);
        db.exec(QStringLiteral("delete from employee where rycode=:bh"), {{"bh", rycode}});
        tx.commit();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("删除失败。"));
    }
    return Outcome::success();
}

}  // namespace employees
