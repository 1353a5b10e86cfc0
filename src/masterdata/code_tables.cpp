/*
 * Holds the fixed descriptions of every lookup-table dialog and the widget-free rules for adding
 * and deleting their rows. buildMaintenance fills the eleven list dialogs once, and the four
 * quick-add entries are copied from those list entries. A dialog looks up its description by class
 * name and passes it to load, add or remove together with the database. add checks the field
 * texts, builds one insert from the description's columns, and runs the duplicate check and the
 * insert together in one posting::run call. remove works the same way for a delete.
 */
#include "masterdata/code_tables.h"
#include "app/field_rules.h"
#include "data/posting.h"
#include "data/text_helpers.h"

#include <stdexcept>

// Linear search by exact, case-sensitive object name; the first match wins. The pointer points
// into this description's field list, so it is only valid while the description lives, and it is
// null when no field has that name.
const CodeField* CodeTableDescription::field(const QString& objectName) const {
    for (const CodeField& f : fields)
        if (f.objectName == objectName)
            return &f;
    return nullptr;
}

// Unlike field(), the column is matched case-insensitively. add uses this to find which widget to
// focus after a duplicate key, and gets null when no field writes the key column.
const CodeField* CodeTableDescription::fieldForColumn(const QString& column) const {
    for (const CodeField& f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

namespace {

// Builds a Text field with no initial text. Only this helper takes an Enter target, so number
// fields get theirs set afterwards, as the repair-hours field does.
CodeField text(const QString& name, const QString& caption, const QString& column, bool required = false,
               const QString& enterGoesTo = {}) {
    CodeField f;
    f.objectName = name;
    f.caption = caption;
    f.column = column;
    f.required = required;
    f.enterGoesTo = enterGoesTo;
    return f;
}

// A Number field starts as "0", so an untouched rate is stored as zero rather than refused as
// empty, unless it is required and the dialog clears it.
CodeField number(const QString& name, const QString& caption, const QString& column, bool required = false) {
    CodeField f = text(name, caption, column, required);
    f.kind = CodeFieldKind::Number;
    f.initial = QStringLiteral("0");
    return f;
}

// Shared by every remark field written to the shuoming column.
const QString kRemarkCaption = QStringLiteral("备注说明：");

// The four simple name tables: brand, series, model, origin.
CodeTableDescription nameTable(const QString& cls, const QString& title, const QString& table, const QString& key,
                               const QString& nameField, const QString& what, bool enterToRemark) {
    // The name field writes the key column itself, so the name is what must be unique. With what =
    // "品牌", the messages become "品牌名称不能为空。", "品牌重复。" and "删除错误，此品牌已不存在。". When enterToRemark is
    // set, Enter in the name field moves to the remark field "edtsm".
    CodeTableDescription d;
    d.className = cls;
    d.title = title;
    d.table = table;
    d.keyColumn = key;
    d.fields = {text(nameField, what + QStringLiteral("名称："), key, true,
                     enterToRemark ? QStringLiteral("edtsm") : QString()),
                text(QStringLiteral("edtsm"), kRemarkCaption, QStringLiteral("shuoming"))};
    d.gridColumns = {{key, what + QStringLiteral("名称")}, {QStringLiteral("shuoming"), QStringLiteral("备注说明")}};
    d.emptyMessage = what + QStringLiteral("名称不能为空。");
    d.duplicateMessage = what + QStringLiteral("重复。");
    d.vanishedMessage = QStringLiteral("删除错误，此") + what + QStringLiteral("已不存在。");
    return d;
}

// The list order here is the order that maintenanceDialogs returns and that quickAdd's lookups
// search.
QList<CodeTableDescription> buildMaintenance() {
    QList<CodeTableDescription> all;
    // Brand and origin send Enter from the name to the remark field; series and model do not.
    all << nameTable(QStringLiteral("TJB_ppFrm"), QStringLiteral("品牌信息管理"), QStringLiteral("pptab"),
                     QStringLiteral("pinpai"), QStringLiteral("edtpp"), QStringLiteral("品牌"), true);
    all << nameTable(QStringLiteral("TJB_chexiFrm"), QStringLiteral("车系信息管理"), QStringLiteral("brandtab"),
                     QStringLiteral("chexi"), QStringLiteral("edtcx"), QStringLiteral("车系"), false);
    all << nameTable(QStringLiteral("TJB_chexingFrm"), QStringLiteral("车型信息管理"), QStringLiteral("modeltab"),
                     QStringLiteral("chexing"), QStringLiteral("edtcx"), QStringLiteral("车型"), false);
    all << nameTable(QStringLiteral("TJB_cdFrm"), QStringLiteral("产地信息管理"), QStringLiteral("cdtab"),
                     QStringLiteral("parea"), QStringLiteral("edtcd"), QStringLiteral("产地"), true);
    {
        // A two-field table whose key is a code separate from the name, and both are required.
        // Enter in the code field moves to the name field.
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_wxdflFrm");
        d.title = QStringLiteral("维修单分类");
        d.table = QStringLiteral("wxdfl");
        d.keyColumn = QStringLiteral("fldm");
        d.fields = {text(QStringLiteral("edtbh"), QStringLiteral("分类编号："), QStringLiteral("fldm"), true,
                         QStringLiteral("edtmc")),
                    text(QStringLiteral("edtmc"), QStringLiteral("分类名称："), QStringLiteral("flmc"), true)};
        d.gridColumns = {{QStringLiteral("fldm"), QStringLiteral("编号")},
                         {QStringLiteral("flmc"), QStringLiteral("分类名称")}};
        d.emptyMessage = QStringLiteral("编号、名称不能为空。");
        d.duplicateMessage = QStringLiteral("编号重复。");
        d.vanishedMessage = QStringLiteral("删除错误，此编号分类已不存在。");
        all << d;
    }
    {
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_ywflFrm");
        d.title = QStringLiteral("维修业务分类");
        d.table = QStringLiteral("wxywfl");
        d.keyColumn = QStringLiteral("ywfldm");
        d.fields = {text(QStringLiteral("edtbh"), QStringLiteral("业务分类编号："), QStringLiteral("ywfldm"), true),
                    text(QStringLiteral("edtmc"), QStringLiteral("业务分类名称："), QStringLiteral("ywflmc"), true)};
        d.gridColumns = {{QStringLiteral("ywfldm"), QStringLiteral("编号")},
                         {QStringLiteral("ywflmc"), QStringLiteral("业务分类名称")}};
        d.emptyMessage = QStringLiteral("编号、名称不能为空。");
        d.duplicateMessage = QStringLiteral("编号重复。");
        d.vanishedMessage = QStringLiteral("删除错误，此编号分类已不存在。");
        all << d;
    }
    {
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_wxxmFrm");
        d.title = QStringLiteral("维修项目管理");
        d.table = QStringLiteral("wxxm");
        d.keyColumn = QStringLiteral("xmdm");
        // Hours are optional. The "0" is emptied when the field is entered, and Enter here presses
        // the add button.
        CodeField hours = number(QStringLiteral("edtgs"), QStringLiteral("工时："), QStringLiteral("man_haur"));
        hours.clearZeroOnEntry = true;
        hours.enterGoesTo = QStringLiteral("@add");
        d.fields = {text(QStringLiteral("edtdm"), QStringLiteral("项目代码："), QStringLiteral("xmdm"), true),
                    text(QStringLiteral("edtmc"), QStringLiteral("项目名称："), QStringLiteral("xmmc"), true), hours};
        d.gridColumns = {{QStringLiteral("xmdm"), QStringLiteral("项目代码")},
                         {QStringLiteral("xmmc"), QStringLiteral("项目名称")},
                         {QStringLiteral("man_haur"), QStringLiteral("工时")}};
        // The row also stores the pinyin initials of the item name in xmpy. add computes them
        // after validation, so they never come from a typed field.
        d.mnemonicColumn = QStringLiteral("xmpy");
        d.mnemonicFrom = QStringLiteral("xmmc");
        d.emptyMessage = QStringLiteral("代码、名称不能为空。");
        d.duplicateMessage = QStringLiteral("代码重复。");
        d.vanishedMessage = QStringLiteral("删除错误，此代码项目已不存在。");
        all << d;
    }
    {
        // This table and the two after it set no vanishedMessage, so deleting a key that is
        // already gone counts as success. They also use the shorter delete question.
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_gssfFrm");
        d.title = QStringLiteral("工时收费标准");
        d.table = QStringLiteral("gssfbz");
        d.keyColumn = QStringLiteral("sfbzmc");
        d.fields = {text(QStringLiteral("edtsfbz"), QStringLiteral("收费标准："), QStringLiteral("sfbzmc"), true),
                    number(QStringLiteral("edtfl"), QStringLiteral("工时费率："), QStringLiteral("gsfl"), true)};
        d.gridColumns = {{QStringLiteral("sfbzmc"), QStringLiteral("收费标准名称")},
                         {QStringLiteral("gsfl"), QStringLiteral("工时费率")}};
        d.emptyMessage = QStringLiteral("收费标准、费率不能为空。");
        d.emptyIcon = MessageIcon::Information;
        d.duplicateMessage = QStringLiteral("收费标准重复。");
        d.deleteQuestion = QStringLiteral("确定删除吗？");
        all << d;
    }
    {
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_fplxFrm");
        d.title = QStringLiteral("发票类型");
        d.table = QStringLiteral("fplbxx");
        d.keyColumn = QStringLiteral("fplb");
        CodeField remark = text(QStringLiteral("edtbz"), kRemarkCaption, QStringLiteral("shuoming"));
        // The remark keeps its text after an add, so several invoice types can be entered with the
        // same remark.
        remark.keepAfterAdd = true;
        d.fields = {text(QStringLiteral("edtfplx"), QStringLiteral("发票类型："), QStringLiteral("fplb"), true),
                    number(QStringLiteral("edtsl"), QStringLiteral("税率："), QStringLiteral("shl")), remark};
        d.gridColumns = {{QStringLiteral("fplb"), QStringLiteral("发票类别")},
                         {QStringLiteral("shl"), QStringLiteral("税率")},
                         {QStringLiteral("shuoming"), QStringLiteral("备注说明")}};
        d.emptyMessage = QStringLiteral("发票类型不能为空。");
        d.emptyIcon = MessageIcon::Information;
        d.duplicateMessage = QStringLiteral("发票类型重复。");
        d.deleteQuestion = QStringLiteral("确定删除吗？");
        all << d;
    }
    {
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_jsfsFrm");
        d.title = QStringLiteral("结算方式");
        d.table = QStringLiteral("jsfsxx");
        d.keyColumn = QStringLiteral("jsfs");
        d.fields = {text(QStringLiteral("edtjsfs"), QStringLiteral("结算方式："), QStringLiteral("jsfs"), true),
                    text(QStringLiteral("edtbz"), QStringLiteral("备注信息："), QStringLiteral("shuoming"))};
        d.gridColumns = {{QStringLiteral("jsfs"), QStringLiteral("结算方式")},
                         {QStringLiteral("shuoming"), QStringLiteral("备注信息")}};
        d.emptyMessage = QStringLiteral("结算方式不能为空。");
        d.emptyIcon = MessageIcon::Information;
        d.duplicateMessage = QStringLiteral("结算方式重复。");
        d.deleteQuestion = QStringLiteral("确定删除吗？");
        all << d;
    }
    {
        CodeTableDescription d;
        d.className = QStringLiteral("TJB_yhglFrm");
        d.title = QStringLiteral("优惠管理");
        d.table = QStringLiteral("yhgl");
        d.keyColumn = QStringLiteral("xh");
        // The Choice field starts with nothing selected, so a required check refuses it until 比例
        // or 固定值 is picked.
        CodeField kind = text(QStringLiteral("cbfs"), QStringLiteral("优惠方式："), QStringLiteral("yhfs"), true);
        kind.kind = CodeFieldKind::Choice;
        kind.choices = {QStringLiteral("比例"), QStringLiteral("固定值")};
        d.fields = {text(QStringLiteral("edtxh"), QStringLiteral("序    号："), QStringLiteral("xh"), true),
                    text(QStringLiteral("edtmc"), QStringLiteral("优惠名称："), QStringLiteral("yhmc"), true), kind,
                    number(QStringLiteral("edtszz"), QStringLiteral("设置值："), QStringLiteral("yhbl"), true),
                    text(QStringLiteral("edtbz"), QStringLiteral("备    注："), QStringLiteral("bz"))};
        d.gridColumns = {{QStringLiteral("xh"), QStringLiteral("序号")},
                         {QStringLiteral("yhmc"), QStringLiteral("优惠名称")},
                         {QStringLiteral("yhfs"), QStringLiteral("优惠方式")},
                         {QStringLiteral("yhbl"), QStringLiteral("设置值")},
                         {QStringLiteral("bz"), QStringLiteral("备注")}};
        // A set value of 0, whether empty or typed, is refused with the same "请将信息补充完整。" message
        // as an empty field. A negative value gets the negative-number refusal instead.
        d.positiveColumns = {QStringLiteral("yhbl")};
        d.emptyMessage = QStringLiteral("请将信息补充完整。");
        d.emptyIcon = MessageIcon::Information;
        d.duplicateMessage = QStringLiteral("序号重复。");
        d.duplicateIcon = MessageIcon::Information;
        d.deleteQuestion = QStringLiteral("确定删除吗？");
        d.deleteQuestionIcon = MessageIcon::Information;
        // This dialog asks its delete question before it looks at the grid, so the question
        // appears even when no row is selected.
        d.askBeforeLookingAtRows = true;
        d.failureIcon = MessageIcon::Information;
        d.explanationCaption = QStringLiteral("点击查看优惠方式说明");
        // The \r characters are the line breaks of the text shown when the explanation label is
        // clicked.
        d.explanationText = QStringLiteral(
            "说明：比例是结款金额按设置的比例进行打折优惠。\r     （例：设置值为0.1，结款金额为100元，则优惠额为10元，"
            "优惠后结款金额为90元。\r\r      固定值是在结款金额中直接减去设置值。\r     "
            "（例：设置值为20，结款金额为100元，"
            "则优惠额为20元，优惠后结款金额为80元。）");
        all << d;
    }
    return all;
}

// Copies the list dialog's table, key, grid and messages, and renames only the first field, which
// is the name field. The Enter target is cleared, so Enter in the name field does nothing special.
// The vanished message is cleared too, so removing a key that is no longer there succeeds quietly.
// For example, TJB_cxingzjFrm copies TJB_chexingFrm and renames its edtcx to edtcxing.
CodeTableDescription quickAdd(const QString& cls, const QString& title, const QString& listClass,
                              const QString& nameField) {
    CodeTableDescription d = codetables::description(listClass);
    d.className = cls;
    d.title = title;
    d.fields[0].objectName = nameField;
    d.fields[0].enterGoesTo.clear();
    d.vanishedMessage.clear();
    return d;
}

// Expects text that has already been trimmed, so input made only of spaces counts as empty.
bool isRequiredEmpty(const CodeField& f, const QString& text) { return f.required && text.isEmpty(); }

}  // namespace

namespace codetables {

// A function-local static, built on the first call and kept for the whole run. The references it
// hands out never dangle.
const QList<CodeTableDescription>& maintenanceDialogs() {
    static const QList<CodeTableDescription> all = buildMaintenance();
    return all;
}

// Each entry calls description() on a list class, which finds it in maintenanceDialogs and so
// never reaches this list while the list is being built.
const QList<CodeTableDescription>& quickAddDialogs() {
    static const QList<CodeTableDescription> all = {
        quickAdd(QStringLiteral("TJB_ppzjFrm"), QStringLiteral("品牌编辑"), QStringLiteral("TJB_ppFrm"),
                 QStringLiteral("edtpp")),
        quickAdd(QStringLiteral("TJB_cxzjFrm"), QStringLiteral("车系编辑"), QStringLiteral("TJB_chexiFrm"),
                 QStringLiteral("edtcx")),
        quickAdd(QStringLiteral("TJB_cxingzjFrm"), QStringLiteral("车型编辑"), QStringLiteral("TJB_chexingFrm"),
                 QStringLiteral("edtcxing")),
        quickAdd(QStringLiteral("TJB_cdzjFrm"), QStringLiteral("产地编辑"), QStringLiteral("TJB_cdFrm"),
                 QStringLiteral("edtcd")),
    };
    return all;
}

// Returns a reference into one of the two static lists, so callers may keep it. The lookup is
// exact and case-sensitive.
const CodeTableDescription& description(const QString& className) {
    for (const CodeTableDescription& d : maintenanceDialogs())
        if (d.className == className)
            return d;
    // The quick-add list is built from the maintenance one; look it up only
    // for the quick-add names to avoid building it while it is being built.
    if (className.endsWith(QLatin1String("zjFrm")))
        for (const CodeTableDescription& d : quickAddDialogs())
            if (d.className == className)
                return d;
    throw std::out_of_range(("no code table dialog " + className).toStdString());
}

// rowid comes first so that the dialog can pass a row's id to remove when a trimmed key matches
// several rows.
SqlTable load(const Db& db, const CodeTableDescription& d) {
    return db.select(QStringLiteral("select rowid, * from ") + d.table);
}

// Every refusal returns at once with the message, the icon and the field to focus, and nothing is
// written. Validation reads the trimmed texts; a field missing from fieldTexts counts as empty.
AddResult add(Database& db, const CodeTableDescription& d, const QHash<QString, QString>& fieldTexts) {
    AddResult r;
    QVariantMap values;
    // Emptiness first (every required field), then number conversion.
    for (const CodeField& f : d.fields) {
        const QString t = fieldTexts.value(f.objectName).trimmed();
        // Every required field is checked before any number is parsed, so an empty name wins over
        // a bad rate typed above it.
        if (isRequiredEmpty(f, t)) {
            r.outcome = Outcome::failure(d.emptyMessage);
            r.icon = d.emptyIcon;
            r.focusField = f.objectName;
            return r;
        }
    }
    for (const CodeField& f : d.fields) {
        const QString t = fieldTexts.value(f.objectName).trimmed();
        if (f.kind == CodeFieldKind::Number) {
            bool ok = true;
            // An empty number becomes 0 and passes the parse. "abc" fails the parse and gets the
            // notANumber text, and "-2" gets the negative refusal, both with failureIcon.
            const double v = t.isEmpty() ? 0.0 : t.toDouble(&ok);
            // Hours, rates, tax rates and discounts are never below zero.
            if (!ok || v < 0) {
                r.outcome = Outcome::failure(!ok ? fieldrules::notANumber(f.caption, t)
                                                 : fieldrules::negativeRefusal(f.caption, t));
                r.icon = d.failureIcon;
                r.focusField = f.objectName;
                return r;
            }
            if (d.positiveColumns.contains(f.column) && !(v > 0)) {
                r.outcome = Outcome::failure(d.emptyMessage);
                r.icon = d.emptyIcon;
                r.focusField = f.objectName;
                return r;
            }
            values.insert(f.column, v);
        } else {
            // Every non-number field, required or not, must fit the Name rules, including Choice
            // values.
            if (!fieldrules::fits(fieldrules::Kind::Name, t)) {
                r.outcome = Outcome::failure(fieldrules::refusal(fieldrules::Kind::Name, f.caption, t));
                r.icon = d.failureIcon;
                r.focusField = f.objectName;
                return r;
            }
            values.insert(f.column, t);
        }
    }
    // The key is the trimmed text of the key field as it will be stored, and the duplicate check
    // compares against it.
    const QString key = values.value(d.keyColumn).toString();
    if (!d.mnemonicColumn.isEmpty())
        values.insert(d.mnemonicColumn, pinyinInitials(values.value(d.mnemonicFrom).toString()));

    // QVariantMap keeps its keys sorted, so the columns appear in alphabetical order. The
    // parameters are numbered to match: for the brand table, pinpai gets :p0 and shuoming gets
    // :p1.
    QStringList columns, marks;
    SqlParams params;
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        columns << it.key();
        marks << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    // Table and column names come from the fixed descriptions.
    const QString insert = QStringLiteral("insert into %1(%2) values(%3)")
                               .arg(d.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    bool duplicate = false;
    // duplicate is set inside the lambda, because the returned outcome alone cannot tell a
    // duplicate apart from a failed write. The icon and focus below depend on which one it was.
    r.outcome = posting::run(db, d.addFailedMessage, [&]() -> Outcome {
        // The key is looked up under the write lock, so a value another
        // workstation added since the dialog opened is refused too.
        if (db.exists(QStringLiteral("select %1 from %2 where trim(%1)=:k").arg(d.keyColumn, d.table), {{"k", key}})) {
            duplicate = true;
            return Outcome::failure(d.duplicateMessage);
        }
        db.exec(insert, params);
        return Outcome::success();
    });
    if (duplicate) {
        r.icon = d.duplicateIcon;
        // After a duplicate the key field gets focus. A failed write keeps no focus field.
        r.focusField = d.fieldForColumn(d.keyColumn) ? d.fieldForColumn(d.keyColumn)->objectName : QString();
    } else if (!r.outcome) {
        r.icon = d.failureIcon;
    }
    return r;
}

Outcome remove(Database& db, const CodeTableDescription& d, const QString& key, qint64 rowId) {
    // Matching and deleting run inside one posting::run call, with deleteFailedMessage as its
    // failure text.
    return posting::run(db, d.deleteFailedMessage, [&]() -> Outcome {
        // Stored keys are compared trimmed, so " 大众" and "大众" match the same key, and several rows
        // can match.
        const SqlTable matches = db.select(
            QStringLiteral("select rowid from %1 where trim(%2)=:k").arg(d.table, d.keyColumn), {{"k", key.trimmed()}});
        if (matches.isEmpty())
            return d.vanishedMessage.isEmpty() ? Outcome::success() : Outcome::failure(d.vanishedMessage);
        // The first match is the default. The row with the given rowId is chosen instead when it
        // is still among the matches, so exactly one row is deleted.
        qint64 target = matches.value(0, QStringLiteral("rowid")).toLongLong();
        for (int r = 0; r < matches.rowCount(); ++r)
            if (matches.value(r, QStringLiteral("rowid")).toLongLong() == rowId)
                target = rowId;
        db.exec(QStringLiteral("delete from %1 where rowid=:id").arg(d.table), {{"id", target}});
        return Outcome::success();
    });
}

}  // namespace codetables
