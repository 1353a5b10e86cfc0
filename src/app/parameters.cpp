/*
 * Reads and writes the system parameters in softsetup and softcheck and the company row in qyxx.
 * load turns the stored columns into the structs the settings screens edit. save validates first
 * and then writes every column in one posting::run transaction. For the company, textColumns and
 * fields list the same nine columns in the same order, so a single index pairs each column name
 * with its struct field.
 */
#include "app/parameters.h"
#include "app/exit_backup.h"
#include "app/field_rules.h"
#include "data/posting.h"

namespace parameters {

SystemParameters load(const Db& db) {
    SystemParameters p;
    const SqlTable setup = db.select(QStringLiteral("select * from softsetup"));
    const SqlTable check = db.select(QStringLiteral("select * from softcheck"));
    // Each table is read only when it has a row. An empty table leaves the struct defaults: 0 for
    // the closing day, false for the switches, empty texts.
    if (!check.isEmpty())
        p.stockAlarmAtStart = check.value(0, QStringLiteral("kcbj")).toInt() == 1;
    if (!setup.isEmpty()) {
        // An empty or non-numeric day is no day at all, not the calendar month end.
        const QVariant day = setup.value(0, QStringLiteral("jzrq"));
        bool number = false;
        // toInt reports through number whether the value converted. Both a null value and text
        // such as "abc" end at -1, which checkParameters refuses.
        p.closingDay = day.toInt(&number);
        if (day.isNull() || !number)
            p.closingDay = -1;
        p.printAndStop = setup.value(0, QStringLiteral("jdjt")).toInt() == 1;
        p.backupOnExit = setup.value(0, QStringLiteral("tcbf")).toInt() == 1;
        // The folder is read only when the switch is on, so a stale path never reaches the screen.
        p.backupFolder = p.backupOnExit ? setup.text(0, QStringLiteral("bflj")) : QString();
        p.colourInRepair = setup.text(0, QStringLiteral("zx"));
        p.colourSettled = setup.text(0, QStringLiteral("yj"));
        p.colourVoid = setup.text(0, QStringLiteral("zf"));
        // Stored as a number but edited as text. A value that does not convert becomes "0".
        p.ledgerDays = QString::number(setup.value(0, QStringLiteral("tzts")).toInt());
    }
    return p;
}

Outcome checkParameters(const SystemParameters& p) {
    // Accepts 0 to 28. For -1, the "not a number" mark, the message shows an empty value instead
    // of "-1".
    if (p.closingDay < 0 || p.closingDay > 28)
        return Outcome::failure(QStringLiteral("数据结转日“%1”不正确：应为0到28之间的整数。")
                                    .arg(p.closingDay < 0 ? QString() : QString::number(p.closingDay)));
    bool whole = false;
    // The text is trimmed before converting, so " 7 " gives 7, while "7.5" and "" fail with the
    // typed text in the message.
    const int days = p.ledgerDays.trimmed().toInt(&whole);
    if (!whole)
        return Outcome::failure(
            QStringLiteral("维修台帐默认显示天数“%1”不正确：应为整数。").arg(p.ledgerDays.trimmed()));
    if (days < 0)
        return Outcome::failure(QStringLiteral("维修台帐默认显示天数“%1”不能为负数。").arg(p.ledgerDays.trimmed()));
    if (p.backupOnExit) {
        // Checked here rather than at exit, where the person can no longer
        // fix it without leaving unprotected.
        const QString folder = p.backupFolder.trimmed();
        if (folder.isEmpty())
            return Outcome::failure(QStringLiteral("已选择“退出系统时自动备份”，请选择备份路径。"));
        if (!exitbackup::folderExists(folder))
            return Outcome::failure(QStringLiteral("备份路径“%1”不存在，请选择一个已有的文件夹。").arg(folder));
    }
    return Outcome::success();
}

Outcome save(Database& db, const SystemParameters& p) {
    if (Outcome o = checkParameters(p); !o)
        return o;
    // This conversion always succeeds, because checkParameters has already proven the text is a
    // whole number.
    const int days = p.ledgerDays.trimmed().toInt();
    return posting::run(db, QStringLiteral("设置保存失败。"), [&]() -> Outcome {
        // Neither update has a where clause, so every row of both tables is set. The two updates
        // share one transaction.
        db.exec(QStringLiteral("update softcheck set kcbj=:kcbj"),
                {{QStringLiteral("kcbj"), p.stockAlarmAtStart ? 1 : 0}});
        db.exec(QStringLiteral("update softsetup set jzrq=:jzrq,jdjt=:jdjt,tcbf=:tcbf,bflj=:bflj,"
                               "zx=:zx,yj=:yj,zf=:zf,tzts=:tzts"),
                {{QStringLiteral("jzrq"), p.closingDay},
                 {QStringLiteral("jdjt"), p.printAndStop ? 1 : 0},
                 {QStringLiteral("tcbf"), p.backupOnExit ? 1 : 0},
                 {QStringLiteral("bflj"), p.backupOnExit ? p.backupFolder.trimmed() : QString()},
                 {QStringLiteral("zx"), p.colourInRepair},
                 {QStringLiteral("yj"), p.colourSettled},
                 {QStringLiteral("zf"), p.colourVoid},
                 {QStringLiteral("tzts"), days}});
        return Outcome::success(QStringLiteral("设置保存成功。"));
    });
}

bool showExplanationAtStart(const Db& db) {
    try {
        // Any SQL failure counts as "do not show".
        return db.scalar(QStringLiteral("select rjsm from softsetup")).toInt() == 1;
    } catch (const SqlError&) {
        return false;
    }
}

void setShowExplanationAtStart(Db& db, bool show) {
    db.exec(QStringLiteral("update softsetup set rjsm=:rjsm"), {{QStringLiteral("rjsm"), show ? 1 : 0}});
}

}  // namespace parameters

namespace company {

namespace {
const QStringList& textColumns() {
    // This order must match fields() index by index. The load and save loops pair column i with
    // field i.
    static const QStringList columns = {QStringLiteral("qymc"), QStringLiteral("qydz"),  QStringLiteral("dh"),
                                        QStringLiteral("chz"),  QStringLiteral("ybian"), QStringLiteral("lxr"),
                                        QStringLiteral("khh"),  QStringLiteral("yhzh"),  QStringLiteral("shh")};
    return columns;
}

QList<QString*> fields(CompanyInfo& c) {
    return {&c.qymc, &c.qydz, &c.dh, &c.chz, &c.ybian, &c.lxr, &c.khh, &c.yhzh, &c.shh};
}
}  // namespace

CompanyInfo load(const Db& db) {
    CompanyInfo info;
    const SqlTable rows = db.select(QStringLiteral("select * from qyxx"));
    // With no row, only the default code "1001" is set. stored stays false and every text field
    // stays empty.
    if (rows.isEmpty()) {
        info.xingh = QStringLiteral("1001");
        return info;
    }
    info.stored = true;
    info.xingh = rows.text(0, QStringLiteral("xingh"));
    const QList<QString*> values = fields(info);
    for (int i = 0; i < textColumns().size(); ++i)
        *values[i] = rows.text(0, textColumns()[i]);
    return info;
}

Outcome save(Database& db, const CompanyInfo& input) {
    CompanyInfo info = input;
    // Every field is trimmed through the shared pointer list before checking, so blanks alone
    // count as empty.
    for (QString* value : fields(info))
        *value = value->trimmed();
    info.xingh = info.xingh.trimmed();
    if (info.qymc.isEmpty() || info.xingh.isEmpty())
        return Outcome::failure(QStringLiteral("公司名称不能为空。"));
    using fieldrules::Kind;
    if (Outcome o = fieldrules::check({{Kind::Phone, QStringLiteral("联系电话"), info.dh},
                                       {Kind::Phone, QStringLiteral("传真号码"), info.chz},
                                       {Kind::Postcode, QStringLiteral("邮政编码"), info.ybian}});
        !o)
        return o;
    SqlParams params;
    const QList<QString*> values = fields(info);
    for (int i = 0; i < textColumns().size(); ++i)
        params.insert(textColumns()[i], *values[i]);
    return posting::run(db, QStringLiteral("编辑失败。"), [&]() -> Outcome {
        // The update writes the nine text columns but not xingh. The code is written only when the
        // row is first inserted.
        if (db.exists(QStringLiteral("select * from qyxx"))) {
            db.exec(QStringLiteral("update qyxx set qymc=:qymc,qydz=:qydz,dh=:dh,chz=:chz,ybian=:ybian,"
                                   "lxr=:lxr,khh=:khh,yhzh=:yhzh,shh=:shh"),
                    params);
        } else {
            // Added only on the insert path, because the update's statement has no :xingh.
            params.insert(QStringLiteral("xingh"), info.xingh);
            db.exec(QStringLiteral("insert into qyxx(xingh,qymc,qydz,dh,chz,ybian,lxr,khh,yhzh,shh) "
                                   "values(:xingh,:qymc,:qydz,:dh,:chz,:ybian,:lxr,:khh,:yhzh,:shh)"),
                    params);
        }
        return Outcome::success(QStringLiteral("编辑成功。"));
    });
}

bool isStored(const Db& db) {
    try {
        // True only for a row with a non-empty code. Any SQL failure counts as not stored.
        return !db.select(QStringLiteral("select xingh from qyxx")).text(0, QStringLiteral("xingh")).isEmpty();
    } catch (const SqlError&) {
        return false;
    }
}

}  // namespace company
