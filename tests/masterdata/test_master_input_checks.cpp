// What the master-data postings refuse before writing: contact fields that
// hold what no phone, postcode, QQ number or e-mail address can, amounts
// below zero, with messages that name the field and the value; the part
// editor's order of checks; and the vehicle list after a re-plating.

#include "app/parameters.h"
#include "masterdata/code_tables.h"
#include "masterdata/customers.h"
#include "masterdata/employees.h"
#include "masterdata/parts.h"
#include "masterdata/suppliers.h"
#include "masterdata/ui/part_screens.h"
#include "masterdata/ui/plate_change_dialog.h"
#include "masterdata/ui/vehicle_screens.h"
#include "masterdata/vehicles.h"
#include "masterdata/warehouses.h"
#include "support/test_support.h"

namespace {

// Returns a draft with only the code and name set, so every other field starts empty. A case then
// fills just the field under check. supplier() and employee() below follow the same pattern.
customers::CustomerDraft customer() {
    customers::CustomerDraft d;
    d.khcode = QStringLiteral("KH_1");
    d.khmc = QStringLiteral("张三");
    return d;
}

suppliers::SupplierDraft supplier() {
    suppliers::SupplierDraft d;
    d.gcode = QStringLiteral("GYS_1");
    d.gname = QStringLiteral("远大配件");
    return d;
}

employees::EmployeeDraft employee() {
    employees::EmployeeDraft d;
    d.rycode = QStringLiteral("1001");
    d.ryname = QStringLiteral("李四");
    return d;
}

// The owner is marked isNew. In editsAreCheckedToo, by contrast, an owner already on file is
// passed with isNew false.
vehicles::VehicleDraft vehicle() {
    vehicles::VehicleDraft d;
    d.cpcode = QStringLiteral("浙A12345");
    d.owner.khcode = QStringLiteral("KH_2");
    d.owner.khmc = QStringLiteral("王五");
    d.owner.isNew = true;
    return d;
}

// Maps a kind to the table its record is written to. An unknown kind gives an empty string,
// because QHash::value returns a default-constructed value for a missing key.
QString tableOf(const QString& kind) {
    const QHash<QString, QString> tables{{"customer", "khinfo"},
                                         {"supplier", "gysinfo"},
                                         {"employee", "employee"},
                                         {"vehicle", "carinfo"},
                                         {"company", "qyxx"}};
    return tables.value(kind);
}

// Saves a record of `kind` whose field `field` holds `text`.
Outcome saveWith(Database& db, const QString& kind, const QString& field, const QString& text) {
    // Each branch maps field names to pointers to draft members, so one lookup chooses which
    // member receives the text.
    if (kind == QLatin1String("customer")) {
        customers::CustomerDraft d = customer();
        const QHash<QString, QString customers::CustomerDraft::*> fields{
            {"handset1", &customers::CustomerDraft::handset1},
            {"lxphone1", &customers::CustomerDraft::lxphone1},
            {"kpostalcode", &customers::CustomerDraft::kpostalcode},
            {"email", &customers::CustomerDraft::email},
            {"qqcode", &customers::CustomerDraft::qqcode}};
        // field must be one of the keys listed above. For any other key, value() returns a null
        // member pointer.
        d.*fields.value(field) = text;
        return customers::createCustomer(db, d, QDate(2024, 7, 15));
    }
    if (kind == QLatin1String("supplier")) {
        suppliers::SupplierDraft d = supplier();
        const QHash<QString, QString suppliers::SupplierDraft::*> fields{
            {"gpostalcode", &suppliers::SupplierDraft::gpostalcode}, {"gfax", &suppliers::SupplierDraft::gfax},
            {"glxphone", &suppliers::SupplierDraft::glxphone},       {"ghandset", &suppliers::SupplierDraft::ghandset},
            {"qqcode", &suppliers::SupplierDraft::qqcode},           {"gemail", &suppliers::SupplierDraft::gemail}};
        d.*fields.value(field) = text;
        return suppliers::create(db, d);
    }
    // An employee has only one checked field, so field is ignored and the text always goes to
    // ryphone.
    if (kind == QLatin1String("employee")) {
        employees::EmployeeDraft d = employee();
        d.ryphone = text;
        return employees::create(db, d);
    }
    if (kind == QLatin1String("vehicle")) {
        vehicles::VehicleDraft d = vehicle();
        const QHash<QString, QString vehicles::OwnerDraft::*> fields{
            {"kpostalcode", &vehicles::OwnerDraft::kpostalcode},
            {"lxphone1", &vehicles::OwnerDraft::lxphone1},
            {"handset1", &vehicles::OwnerDraft::handset1}};
        d.owner.*fields.value(field) = text;
        return vehicles::addVehicle(db, d);
    }
    // Any kind not matched above is the company record. It is loaded first so that its other
    // columns stay as stored. qymc is set so the case can count the row by name. dh and chz pick
    // their members, and any other field goes to ybian.
    CompanyInfo info = company::load(db);
    info.qymc = QStringLiteral("顺达汽修");
    if (field == QLatin1String("dh"))
        info.dh = text;
    else if (field == QLatin1String("chz"))
        info.chz = text;
    else
        info.ybian = text;
    return company::save(db, info);
}

// Saves a record of `kind` whose name (or code, or plate) is `text`; the
// message of the outcome.
QString saveNamed(Database& db, const QString& kind, const QString& text) {
    // Both customer kinds share one draft. The conditional expression picks the member that
    // receives the text: khmc for a name, khcode for a code.
    if (kind == QLatin1String("customer name") || kind == QLatin1String("customer code")) {
        customers::CustomerDraft d = customer();
        (kind.endsWith(QLatin1String("name")) ? d.khmc : d.khcode) = text;
        return customers::createCustomer(db, d, QDate(2024, 7, 15)).message;
    }
    if (kind == QLatin1String("supplier")) {
        suppliers::SupplierDraft d = supplier();
        d.gname = text;
        return suppliers::create(db, d).message;
    }
    if (kind == QLatin1String("employee")) {
        employees::EmployeeDraft d = employee();
        d.ryname = text;
        return employees::create(db, d).message;
    }
    if (kind == QLatin1String("plate")) {
        vehicles::VehicleDraft d = vehicle();
        d.cpcode = text;
        return vehicles::addVehicle(db, d).message;
    }
    // The part draft gets a name, parea and costprice, so only the code under test can cause a
    // refusal.
    if (kind == QLatin1String("part")) {
        parts::PartDraft d;
        d.pjcode = text;
        d.pjname = QStringLiteral("机油滤清器");
        d.parea = QStringLiteral("北京");
        d.costprice = QStringLiteral("10");
        return parts::createPart(db, d).message;
    }
    if (kind == QLatin1String("warehouse")) {
        WarehouseBand band;
        band.name = text;
        return warehouses::addBand(db, 1, band).message;
    }
    // Any other kind, such as "brand", falls through to the TJB_ppFrm code table, with the text in
    // its edtpp field.
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_ppFrm"));
    return codetables::add(db, d, {{QStringLiteral("edtpp"), text}}).outcome.message;
}

}  // namespace

class MasterInputChecksTest : public QObject {
    Q_OBJECT

private slots:
    void contactFieldsAreChecked_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Each expected message quotes the field's label and the value as entered, followed by the
        // rule that value broke. phoneRule and mobileRule are the shared tails.
        QTest::addColumn<QString>("message");  // empty: saved
        const QString phoneRule = QStringLiteral("不正确：只能填写数字、空格和 + - ( ) /，分机号前用“转”。");
        const QString mobileRule = QStringLiteral("不正确：手机号码是1开头的11位数字；固定电话请填在电话一栏。");
        QTest::newRow("customer mobile with a letter") << "customer"
                                                       << "handset1"
                                                       << "1390000555x"
                                                       << "客户手机“1390000555x”" + mobileRule;
        QTest::newRow("customer mobile too short") << "customer"
                                                   << "handset1"
                                                   << "1381234"
                                                   << "客户手机“1381234”" + mobileRule;
        // A landline number in the mobile field is refused with mobileRule, the same as a
        // malformed mobile number.
        QTest::newRow("customer landline in the mobile field") << "customer"
                                                               << "handset1"
                                                               << "0571-88886666"
                                                               << "客户手机“0571-88886666”" + mobileRule;
        QTest::newRow("customer mobile") << "customer"
                                         << "handset1"
                                         << "13900005555"
                                         << "";
        // An extension written after 转 is accepted in the phone field.
        QTest::newRow("customer phone with extension") << "customer"
                                                       << "lxphone1"
                                                       << "0571-88886666转8001"
                                                       << "";
        QTest::newRow("customer phone in words") << "customer"
                                                 << "lxphone1"
                                                 << "见备注"
                                                 << "电话/传真“见备注”" + phoneRule;
        QTest::newRow("customer postcode") << "customer"
                                           << "kpostalcode"
                                           << "3100"
                                           << "邮政编码“3100”不正确：邮政编码是6位数字。";
        QTest::newRow("customer mail") << "customer"
                                       << "email"
                                       << "zhang@163"
                                       << "邮箱地址“zhang@163”不正确：应写成 名称@域名 的形式，例如 zhang@163.com。";
        QTest::newRow("customer qq") << "customer"
                                     << "qqcode"
                                     << "88a8"
                                     << "QQ号“88a8”不正确：QQ号只能是数字。";
        QTest::newRow("supplier postcode") << "supplier"
                                           << "gpostalcode"
                                           << "31000O"
                                           << "邮编“31000O”不正确：邮政编码是6位数字。";
        QTest::newRow("supplier fax") << "supplier"
                                      << "gfax"
                                      << "fax 8888"
                                      << "传真“fax 8888”" + phoneRule;
        QTest::newRow("supplier phone") << "supplier"
                                        << "glxphone"
                                        << "8888-x"
                                        << "电话“8888-x”" + phoneRule;
        QTest::newRow("supplier mobile") << "supplier"
                                         << "ghandset"
                                         << "139.0000"
                                         << "手机“139.0000”" + mobileRule;
        // Blanks inside a mobile number are accepted.
        QTest::newRow("supplier good mobile") << "supplier"
                                              << "ghandset"
                                              << "139 0000 5555"
                                              << "";
        QTest::newRow("supplier qq") << "supplier"
                                     << "qqcode"
                                     << "q8"
                                     << "QQ号“q8”不正确：QQ号只能是数字。";
        QTest::newRow("supplier mail") << "supplier"
                                       << "gemail"
                                       << "a@b@c.com"
                                       << "邮箱“a@b@c.com”不正确：应写成 名称@域名 的形式，例如 zhang@163.com。";
        QTest::newRow("supplier good mail") << "supplier"
                                            << "gemail"
                                            << "sales@yuanda.com.cn"
                                            << "";
        QTest::newRow("employee phone") << "employee"
                                        << "ryphone"
                                        << "13900005555a"
                                        << "电话“13900005555a”" + phoneRule;
        // An empty phone saves, so a field left empty is not checked against the rule.
        QTest::newRow("employee phone empty") << "employee"
                                              << "ryphone"
                                              << ""
                                              << "";
        QTest::newRow("vehicle owner postcode") << "vehicle"
                                                << "kpostalcode"
                                                << "1234567"
                                                << "邮编“1234567”不正确：邮政编码是6位数字。";
        QTest::newRow("vehicle owner phone") << "vehicle"
                                             << "lxphone1"
                                             << "电话"
                                             << "电话“电话”" + phoneRule;
        QTest::newRow("vehicle owner mobile") << "vehicle"
                                              << "handset1"
                                              << "1390000555x"
                                              << "客户手机“1390000555x”" + mobileRule;
        // A +86 prefix followed by a blank is accepted for the owner's mobile.
        QTest::newRow("vehicle owner good mobile") << "vehicle"
                                                   << "handset1"
                                                   << "+86 13900005555"
                                                   << "";
        QTest::newRow("company phone") << "company"
                                       << "dh"
                                       << "0571-8888 ext"
                                       << "联系电话“0571-8888 ext”" + phoneRule;
        // A trailing slash is accepted in the company fax, since / is among the characters the
        // phone rule allows.
        QTest::newRow("company fax") << "company"
                                     << "chz"
                                     << "8888/"
                                     << "";
        QTest::newRow("company postcode") << "company"
                                          << "ybian"
                                          << "abcdef"
                                          << "邮政编码“abcdef”不正确：邮政编码是6位数字。";
    }
    void contactFieldsAreChecked() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestWorld world;
        const QString table = tableOf(kind);
        // The company row may exist already: what counts is its new name.
        const QString written = kind == QLatin1String("company") ? QStringLiteral("qymc='顺达汽修'") : QString();
        const int before = countRows(world.db(), table, written);
        const Outcome saved = saveWith(world.db(), kind, field, text);
        // A save is expected to succeed exactly when the row has no message, and the exact message
        // is compared only on a refusal.
        QCOMPARE(saved.ok, message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(saved.message, message);
        // A refused record leaves nothing behind.
        QCOMPARE(countRows(world.db(), table, written), before + (message.isEmpty() ? 1 : 0));
    }

    // Changing a record applies the same rules: a stored customer cannot be
    // given a mobile with letters in it either.
    void editsAreCheckedToo() {
        TestWorld world;
        // The customer is stored first with an empty handset1, so the check after the refused edit
        // can see whether the edit wrote anything.
        QVERIFY(customers::createCustomer(world.db(), customer(), QDate(2024, 7, 15)));
        customers::CustomerDraft d = customer();
        d.handset1 = QStringLiteral("139x");
        // updateCustomer returns a Posted<QString> here. It is tested for falsiness and then for
        // its message.
        const Posted<QString> updated = customers::updateCustomer(world.db(), d, QDate(2024, 7, 16));
        QVERIFY(!updated);
        QVERIFY(updated.message.startsWith(QStringLiteral("客户手机“139x”不正确")));
        // After the refusal, handset1 still holds the empty value from the create.
        QCOMPARE(world.db().scalar("select handset1 from khinfo").toString(), QString());

        QVERIFY(suppliers::create(world.db(), supplier()));
        suppliers::SupplierDraft s = supplier();
        s.gpostalcode = QStringLiteral("12");
        // The supplier edit gives the same postcode message that create gives for the same value.
        QCOMPARE(suppliers::update(world.db(), s).message, QStringLiteral("邮编“12”不正确：邮政编码是6位数字。"));

        addCustomer(world.db(), QStringLiteral("KH_9"), QStringLiteral("赵六"));
        addVehicle(world.db(), QStringLiteral("浙B1"), QStringLiteral("KH_9"));
        // Vehicle 浙B1 owned by KH_9 is already on file. The edit passes that owner with isNew
        // false and 无 as the phone, and the phone rule refuses it.
        vehicles::VehicleDraft v = vehicle();
        v.cpcode = QStringLiteral("浙B1");
        v.owner.khcode = QStringLiteral("KH_9");
        v.owner.khmc = QStringLiteral("赵六");
        v.owner.isNew = false;
        v.owner.lxphone1 = QStringLiteral("无");
        QVERIFY(vehicles::updateVehicle(world.db(), v).message.startsWith(QStringLiteral("电话“无”不正确")));
    }

    void amountsBelowZeroAreRefused_data() {
        // dialog names a code-table description; field is the object name of the edit under test.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("labour rate") << "TJB_gssfFrm"
                                     << "edtfl"
                                     << "-5"
                                     << "工时费率“-5”不能为负数。";
        // Text that is not a number gets a different message from a negative number.
        QTest::newRow("labour rate no number") << "TJB_gssfFrm"
                                               << "edtfl"
                                               << "5元"
                                               << "工时费率“5元”不是有效的数字。";
        QTest::newRow("repair hours") << "TJB_wxxmFrm"
                                      << "edtgs"
                                      << "-1.5"
                                      << "工时“-1.5”不能为负数。";
        QTest::newRow("tax rate") << "TJB_fplxFrm"
                                  << "edtsl"
                                  << "-0.17"
                                  << "税率“-0.17”不能为负数。";
        // Zero is accepted, so only values below zero are refused.
        QTest::newRow("labour rate zero") << "TJB_gssfFrm"
                                          << "edtfl"
                                          << "0"
                                          << "";
    }
    void amountsBelowZeroAreRefused() {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestWorld world;
        const CodeTableDescription& d = codetables::description(dialog);
        QHash<QString, QString> texts{{field, text}};
        // Every other field gets a placeholder, "1" for number fields and "A1" for the rest, so
        // that only the field under test can cause a refusal.
        for (const CodeField& f : d.fields)
            if (f.objectName != field)
                texts.insert(f.objectName,
                             f.kind == CodeFieldKind::Number ? QStringLiteral("1") : QStringLiteral("A1"));
        const int before = countRows(world.db(), d.table);
        const codetables::AddResult r = codetables::add(world.db(), d, texts);
        QCOMPARE(r.outcome.message, message);
        QCOMPARE(countRows(world.db(), d.table), before + (message.isEmpty() ? 1 : 0));
        // On a refusal, focusField names the edit that should take focus, which here is the field
        // that failed.
        if (!message.isEmpty())
            QCOMPARE(r.focusField, field);
    }

    // Control characters, direction overrides, zero-width and other format
    // characters and line separators are refused in every name and code.
    void namesRefuseHiddenCharacters_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each message shows the offending character as U+ followed by its code point, for example
        // U+0001 for the control character in the first row.
        QTest::newRow("customer name, control character") << "customer name" << QStringLiteral("张\u0001三")
                                                          << "客户名称含有看不见的控制字符（U+0001），请删去后再保存。";
        QTest::newRow("customer name, direction override")
            << "customer name" << QStringLiteral("\u202E三张")
            << "客户名称含有看不见的控制字符（U+202E），请删去后再保存。";
        QTest::newRow("customer code, zero-width space") << "customer code" << QStringLiteral("KH\u200B_1")
                                                         << "客户编号含有看不见的控制字符（U+200B），请删去后再保存。";
        QTest::newRow("supplier name, line separator")
            << "supplier" << QStringLiteral("远大\u2028配件") << "名称含有看不见的控制字符（U+2028），请删去后再保存。";
        QTest::newRow("employee name, byte order mark")
            << "employee" << QStringLiteral("李\uFEFF四") << "姓名含有看不见的控制字符（U+FEFF），请删去后再保存。";
        QTest::newRow("plate, delete character")
            << "plate" << QStringLiteral("浙A\u007F12345") << "车牌号含有看不见的控制字符（U+007F），请删去后再保存。";
        QTest::newRow("part code, direction isolate")
            << "part" << QStringLiteral("JY\u2066001") << "配件编号含有看不见的控制字符（U+2066），请删去后再保存。";
        QTest::newRow("warehouse, control character") << "warehouse" << QStringLiteral("主\u0007仓库")
                                                      << "仓库名称含有看不见的控制字符（U+0007），请删去后再保存。";
        QTest::newRow("brand, direction override")
            << "brand" << QStringLiteral("大众\u202E") << "品牌名称含有看不见的控制字符（U+202E），请删去后再保存。";
        // What a name may hold: any visible script, blanks, punctuation.
        QTest::newRow("customer name, mixed scripts") << "customer name" << QStringLiteral("Müller·张 (上海)") << "";
    }
    void namesRefuseHiddenCharacters() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestWorld world;
        // saveNamed returns only the outcome's message, so an empty message means the record was
        // saved.
        QCOMPARE(saveNamed(world.db(), kind, text), message);
    }

    void warehouseMessagesNameTheValue() {
        // parseBand takes the seven texts in order. The second, "1O0", contains a letter O instead
        // of a zero, so parsing stops with a message that quotes it under the 起始金额 label.
        const Posted<WarehouseBand> parsed = warehouses::parseBand(
            {QStringLiteral("主仓库"), QStringLiteral("1O0"), QStringLiteral("999999"), QStringLiteral("1.2"),
             QStringLiteral("1.3"), QStringLiteral("1.1"), QStringLiteral("1.5")});
        QCOMPARE(parsed.message, QStringLiteral("起始金额“1O0”不是有效的数字。"));
        TestWorld world;
        WarehouseBand band;
        band.name = QStringLiteral("主仓库");
        // Decimal::fromDouble(-1.3) shows up in the message as -1.3. The refused band writes no
        // depot row with that name.
        band.retail = Decimal::fromDouble(-1.3);
        QCOMPARE(warehouses::addBand(world.db(), 1, band).message, QStringLiteral("零售价“-1.3”不能为负数。"));
        QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfname='主仓库'")), 0);
    }

    // The empty part form says what is missing; the zero-cost question comes
    // only for a form that could be saved.
    void emptyPartFormReportsRequiredFieldsFirst() {
        TestWorld world;
        // The cdtab row makes 北京 available as a parea value for the editor.
        insertRow(world.db(), QStringLiteral("cdtab"), {{QStringLiteral("parea"), QStringLiteral("北京")}});
        PartEditor editor;
        editor.setMode(PartEditor::Mode::ListNew);
        editor.show();
        // Clicking SpeedButton1 on the empty form asks no question and leaves emptyFields as the
        // last message shown.
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.questionIds(), QStringList());
        QCOMPARE(world.prompter.lastText(), parts::msg::emptyFields());

        // Clearing the prompter means the checks below see only the second save.
        world.prompter.clear();
        setText(&editor, QStringLiteral("edtbh"), QStringLiteral("P1"));
        setText(&editor, QStringLiteral("edtmc"), QStringLiteral("机油"));
        // A cost of 0 on an otherwise complete form raises the part.zeroCost question. expect
        // answers it with true, so the save goes ahead and exactly one pjdata row with P1 is
        // written.
        setText(&editor, QStringLiteral("edtcbj"), QStringLiteral("0"));
        editor.setValue(QStringLiteral("parea"), QStringLiteral("北京"));
        world.prompter.expect(QStringLiteral("part.zeroCost"), true);
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.questionIds(), QStringList{QStringLiteral("part.zeroCost")});
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='P1'")), 1);
    }

    // "修改车牌" stores the new plate at once; the list shows it even when the
    // editor is then cancelled.
    void listShowsNewPlateAfterCancel() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        VehicleListScreen list;
        list.show();
        QCOMPARE(list.currentText(QStringLiteral("cpcode")), QStringLiteral("京A1"));
        // Both dialog expectations are queued before editRecord runs. The editor handler clicks
        // spbccx and then SpeedButton5, and the plate dialog handler enters 京N9 and confirms with
        // SpeedButton1.
        world.dialogs.expect<VehicleEditor>(QStringLiteral("TGX_carbjFrm"), [](VehicleEditor& editor) {
            click(&editor, QStringLiteral("spbccx"));
            click(&editor, QStringLiteral("SpeedButton5"));
        });
        world.dialogs.expect<PlateChangeDialog>(QStringLiteral("TJB_xgcpFrm"), [](PlateChangeDialog& dialog) {
            setText(&dialog, QStringLiteral("edtxcp"), QStringLiteral("京N9"));
            click(&dialog, QStringLiteral("SpeedButton1"));
        });
        list.editRecord();
        // pending() being zero shows that both expected dialogs were opened and handled.
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(list.rowCount(), 1);
        // The list still has a single row, now showing 京N9. The plate change is shown on the
        // existing row rather than added as a second row.
        QCOMPARE(list.currentText(QStringLiteral("cpcode")), QStringLiteral("京N9"));
    }
};

QTEST_MAIN(MasterInputChecksTest)
#include "test_master_input_checks.moc"
