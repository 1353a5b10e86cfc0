// Code tables: the add and delete rules over every table's description, the
// discount value rule, the dialogs' behaviour, the quick-add write-back and
// the warehouse bands.

#include "app/ui/screen_registry.h"
#include "data/text_helpers.h"
#include "data/transaction.h"
#include "masterdata/code_tables.h"
#include "masterdata/ui/code_table_dialog.h"
#include "masterdata/ui/warehouse_dialog.h"
#include "masterdata/warehouses.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// Checks the code-table and warehouse rules twice: once by calling codetables and warehouses
// functions directly, and once by driving CodeTableDialog and WarehouseDialog through child
// widgets found by objectName. Every slot builds its own TestWorld, which supplies a database and
// a prompter. The prompter records each message shown and answers confirmations queued with
// expect(). The _data slots that call addClassColumn run the same add and delete checks once for
// every description in both the maintenance and quick-add lists. The screen-registry slot clears
// the global registry before and after registering, so other tests find it empty.
void registerCodeTableScreens();

namespace {

// Field texts that make a valid row with the given key.
QHash<QString, QString> validTexts(const CodeTableDescription& d, const QString& key) {
    // The hash is keyed by each field's objectName, the dialog widget name, not by column, because
    // codetables::add takes the same texts a dialog would collect.
    QHash<QString, QString> texts;
    // Each field gets a value that passes on its own, so a refusal can only come from the key. For
    // example, key "K1" plus one number field gives {key: "K1", number: "1.5"}. Text fields get
    // surrounding blanks so the trimming checks have something to strip.
    for (const CodeField& f : d.fields) {
        if (f.column == d.keyColumn)
            texts.insert(f.objectName, key);
        else if (f.kind == CodeFieldKind::Number)
            texts.insert(f.objectName, QStringLiteral("1.5"));
        else if (f.kind == CodeFieldKind::Choice)
            texts.insert(f.objectName, f.choices.first());
        else
            texts.insert(f.objectName, QStringLiteral(" 说明 "));
    }
    return texts;
}

// The result of fieldForColumn is dereferenced unchecked; descriptionsNameRealColumns verifies,
// for every description, that the key column has a field.
QString keyField(const CodeTableDescription& d) { return d.fieldForColumn(d.keyColumn)->objectName; }

// After this call, writes of the named kind ("insert" or "delete") to that table fail, so the
// failure and rollback paths can be reached.
void failOn(Db& db, const QString& table, const char* when) { refuseWrites(db, table, QLatin1String(when)); }

// Builds one data row per description, named by its className, so every add and delete rule runs
// against every table, quick-add dialogs included.
void addClassColumn() {
    QTest::addColumn<QString>("className");
    for (const CodeTableDescription& d : codetables::maintenanceDialogs())
        QTest::newRow(qPrintable(d.className)) << d.className;
    for (const CodeTableDescription& d : codetables::quickAddDialogs())
        QTest::newRow(qPrintable(d.className)) << d.className;
}

}  // namespace

// Slots are grouped into direct rule checks, dialog behaviour and warehouse bands. Each group
// needs only a fresh TestWorld, so the slots can run in any order.
class TestCodeTables : public QObject {
    Q_OBJECT
private slots:
    void descriptionsNameRealColumns_data() { addClassColumn(); }
    void messagesOfEachTable_data();
    void messagesOfEachTable();
    void descriptionsNameRealColumns();
    void addRefusesEmptyKey_data() { addClassColumn(); }
    void addRefusesEmptyKey();
    void addRefusesDuplicateAmongLoadedRows_data() { addClassColumn(); }
    void addRefusesDuplicateAmongLoadedRows();
    void addStoresTrimmedTexts_data() { addClassColumn(); }
    void addStoresTrimmedTexts();
    void addFailureStoresNothing_data() { addClassColumn(); }
    void addFailureStoresNothing();
    void deleteFoundVanishedAndFailed_data() { addClassColumn(); }
    void deleteFoundVanishedAndFailed();
    void valueStillUsedByDocumentsCanBeDeleted();
    void bothFieldsRequiredWhereTheTableSaysSo_data();
    void bothFieldsRequiredWhereTheTableSaysSo();
    void discountValueRule_data();
    void discountValueRule();
    void numberFieldThatIsNoNumberWritesNothing();
    void repairItemStoresMnemonicAndHours();
    void brandAddedElsewhereIsRefusedToo();

    void dialogAddsClearsAndRefreshes();
    void dialogKeepsInvoiceRemarkAndResetsRate();
    void dialogEnterMovesFocus();
    void repairItemHoursZeroHandling();
    void dialogDeleteAsksAndReportsVanished();
    void discountDialogAsksBeforeLookingAtRows();
    void discountExplanation();
    void quickAddWritesBackToTheCallersList();
    void quickAddDuplicateStaysOpenAndCancelClearsSelection();
    void actionsAreRegistered();

    void warehouseNumbering();
    void warehouseBandRules_data();
    void warehouseBandRules();
    void warehouseDialogSecondBandAndNotice();
    void warehouseModifyRemembersTheRow();
    void warehouseDeleteRefusedWhileStockExists();
};

// Guards the descriptions against the schema: a misspelt column would only show up at run time as
// a failing query.
void TestCodeTables::descriptionsNameRealColumns() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    QCOMPARE(d.className, className);
    QVERIFY(world.db().columnExists(d.table, d.keyColumn));
    for (const CodeField& f : d.fields)
        QVERIFY2(world.db().columnExists(d.table, f.column), qPrintable(f.column));
    // gridColumns holds pairs whose first element is the database column shown in the grid.
    for (const auto& gc : d.gridColumns)
        QVERIFY2(world.db().columnExists(d.table, gc.first), qPrintable(gc.first));
    // keyField and the focus check in addRefusesEmptyKey depend on this lookup being non-null.
    QVERIFY(d.fieldForColumn(d.keyColumn));
}

// The refusals each dialog shows, written out here rather than read from
// the descriptions, so a changed text is caught.
void TestCodeTables::messagesOfEachTable_data() {
    // The expected texts are spelt out per table so that a changed description text fails here.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("duplicate");
    QTest::newRow("brands") << "TJB_ppFrm"
                            << "品牌名称不能为空。"
                            << "品牌重复。";
    QTest::newRow("series") << "TJB_chexiFrm"
                            << "车系名称不能为空。"
                            << "车系重复。";
    QTest::newRow("models") << "TJB_chexingFrm"
                            << "车型名称不能为空。"
                            << "车型重复。";
    QTest::newRow("origins") << "TJB_cdFrm"
                             << "产地名称不能为空。"
                             << "产地重复。";
    QTest::newRow("order categories") << "TJB_wxdflFrm"
                                      << "编号、名称不能为空。"
                                      << "编号重复。";
    QTest::newRow("business categories") << "TJB_ywflFrm"
                                         << "编号、名称不能为空。"
                                         << "编号重复。";
    QTest::newRow("repair items") << "TJB_wxxmFrm"
                                  << "代码、名称不能为空。"
                                  << "代码重复。";
    QTest::newRow("labour rates") << "TJB_gssfFrm"
                                  << "收费标准、费率不能为空。"
                                  << "收费标准重复。";
    QTest::newRow("invoice types") << "TJB_fplxFrm"
                                   << "发票类型不能为空。"
                                   << "发票类型重复。";
    QTest::newRow("settlement methods") << "TJB_jsfsFrm"
                                        << "结算方式不能为空。"
                                        << "结算方式重复。";
    QTest::newRow("discounts") << "TJB_yhglFrm"
                               << "请将信息补充完整。"
                               << "序号重复。";
}

void TestCodeTables::messagesOfEachTable() {
    QFETCH(QString, className);
    QFETCH(QString, empty);
    QFETCH(QString, duplicate);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    // A key of three blanks trims to empty, so the table's empty message is expected even though
    // the other fields are valid.
    QCOMPARE(codetables::add(world.db(), d, validTexts(d, QStringLiteral("   "))).outcome.message, empty);
    // Rows persist inside one TestWorld, so the first "K1" is stored and the identical second add
    // must hit the duplicate rule.
    QVERIFY(codetables::add(world.db(), d, validTexts(d, QStringLiteral("K1"))).outcome);
    QCOMPARE(codetables::add(world.db(), d, validTexts(d, QStringLiteral("K1"))).outcome.message, duplicate);
}

void TestCodeTables::addRefusesEmptyKey() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    // Only the key is blank, so the refusal must come from the key rule.
    QHash<QString, QString> texts = validTexts(d, QStringLiteral("   "));
    const auto r = codetables::add(world.db(), d, texts);
    QVERIFY(!r.outcome);
    QCOMPARE(r.outcome.message, d.emptyMessage);
    QCOMPARE(r.icon, d.emptyIcon);
    // focusField names the key's widget so a dialog can put the cursor back where input is
    // missing.
    QCOMPARE(r.focusField, keyField(d));
    // A refused add writes nothing.
    QCOMPARE(countRows(world.db(), d.table), 0);
}

void TestCodeTables::addRefusesDuplicateAmongLoadedRows() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    QVERIFY(codetables::add(world.db(), d, validTexts(d, QStringLiteral("K1"))).outcome);
    // Surrounding blanks do not make a new key.
    const auto r = codetables::add(world.db(), d, validTexts(d, QStringLiteral("  K1 ")));
    // The first add left one row, so the refusal must also leave the count at 1.
    QVERIFY(!r.outcome);
    QCOMPARE(r.outcome.message, d.duplicateMessage);
    QCOMPARE(r.icon, d.duplicateIcon);
    QCOMPARE(countRows(world.db(), d.table), 1);
}

void TestCodeTables::addStoresTrimmedTexts() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    // Both the key and the validTexts remark carry surrounding blanks, and add is expected to
    // strip them before storing.
    const auto r = codetables::add(world.db(), d, validTexts(d, QStringLiteral(" 新值 ")));
    QVERIFY2(r.outcome, qPrintable(r.outcome.message));
    // Reads back through codetables::load, the same path the dialog grid uses.
    const SqlTable t = codetables::load(world.db(), d);
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.value(0, d.keyColumn).toString(), QStringLiteral("新值"));
    // Non-key text fields must come back as the trimmed remark, and number fields as 1.5. Choice
    // fields and the key fall through both branches and are not checked here.
    for (const CodeField& f : d.fields)
        if (f.kind == CodeFieldKind::Text && f.column != d.keyColumn)
            QCOMPARE(t.value(0, f.column).toString(), QStringLiteral("说明"));
        else if (f.kind == CodeFieldKind::Number)
            QCOMPARE(t.value(0, f.column).toDouble(), 1.5);
    // A successful add must commit; a transaction left open would hold the write lock for later
    // tests in the same world.
    QVERIFY(!inTransaction(world.db()));
}

void TestCodeTables::addFailureStoresNothing() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    // The insert fails, so add must report the generic add failure, roll back and leave the table
    // empty.
    failOn(world.db(), d.table, "insert");
    const auto r = codetables::add(world.db(), d, validTexts(d, QStringLiteral("K")));
    QVERIFY(!r.outcome);
    QCOMPARE(r.outcome.message, QStringLiteral("增加失败。"));
    QCOMPARE(countRows(world.db(), d.table), 0);
    QVERIFY(!inTransaction(world.db()));
}

void TestCodeTables::deleteFoundVanishedAndFailed() {
    QFETCH(QString, className);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    // Two rows, so the following delete can be shown to remove only the named one.
    QVERIFY(codetables::add(world.db(), d, validTexts(d, QStringLiteral("A"))).outcome);
    QVERIFY(codetables::add(world.db(), d, validTexts(d, QStringLiteral("B"))).outcome);

    // Found: exactly that row goes.
    QVERIFY(codetables::remove(world.db(), d, QStringLiteral(" A ")));
    // Of the two rows only "B" remains.
    QCOMPARE(countRows(world.db(), d.table), 1);

    // Vanished: another workstation deleted it meanwhile.
    const Outcome vanished = codetables::remove(world.db(), d, QStringLiteral("A"));
    // An empty vanishedMessage marks tables where deleting a key that is already gone counts as
    // success. The other tables refuse with their own text.
    if (d.vanishedMessage.isEmpty()) {
        QVERIFY(vanished);
    } else {
        QVERIFY(!vanished);
        QCOMPARE(vanished.message, d.vanishedMessage);
    }

    // A failing delete leaves the row and no open transaction.
    failOn(world.db(), d.table, "delete");
    const Outcome failed = codetables::remove(world.db(), d, QStringLiteral("B"));
    // The injected delete failure yields the generic delete message, and the "B" row stays.
    QVERIFY(!failed);
    QCOMPARE(failed.message, QStringLiteral("删除失败。"));
    QCOMPARE(countRows(world.db(), d.table), 1);
    QVERIFY(!inTransaction(world.db()));
}

// Deletion does not check references: the invoice type goes even while a row in rkmxsum still
// names it, and that row keeps its text.
void TestCodeTables::valueStillUsedByDocumentsCanBeDeleted() {
    TestWorld world;
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_fplxFrm"));
    QVERIFY(codetables::add(world.db(), d, validTexts(d, QStringLiteral("增值税票"))).outcome);
    insertRow(world.db(), QStringLiteral("rkmxsum"), {{"rk_no", "RK2024070001"}, {"fplb", "增值税票"}});
    QVERIFY(codetables::remove(world.db(), d, QStringLiteral("增值税票")));
    // fplbxx is the table behind TJB_fplxFrm; the add and the delete both act on it.
    QCOMPARE(countRows(world.db(), QStringLiteral("fplbxx")), 0);
    QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum"), QStringLiteral("fplb='增值税票'")), 1);
}

// Pairs a table with one non-key widget to blank. refused is true only where that table needs both
// fields. Optional remarks, invoice rate and repair hours may stay empty.
void TestCodeTables::bothFieldsRequiredWhereTheTableSaysSo_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("emptyField");
    QTest::addColumn<bool>("refused");
    QTest::newRow("category name") << "TJB_wxdflFrm"
                                   << "edtmc" << true;
    QTest::newRow("business category name") << "TJB_ywflFrm"
                                            << "edtmc" << true;
    QTest::newRow("repair item name") << "TJB_wxxmFrm"
                                      << "edtmc" << true;
    QTest::newRow("labour rate") << "TJB_gssfFrm"
                                 << "edtfl" << true;
    QTest::newRow("brand remark") << "TJB_ppFrm"
                                  << "edtsm" << false;
    QTest::newRow("invoice rate") << "TJB_fplxFrm"
                                  << "edtsl" << false;
    QTest::newRow("repair item hours") << "TJB_wxxmFrm"
                                       << "edtgs" << false;
}

void TestCodeTables::bothFieldsRequiredWhereTheTableSaysSo() {
    QFETCH(QString, className);
    QFETCH(QString, emptyField);
    QFETCH(bool, refused);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(className);
    QHash<QString, QString> texts = validTexts(d, QStringLiteral("K"));
    // A single space trims to empty, which tests the trim and the required check together.
    texts[emptyField] = QStringLiteral(" ");
    const auto r = codetables::add(world.db(), d, texts);
    // When the field is optional the add must succeed; when required it must fail with the table's
    // empty message.
    QCOMPARE(!r.outcome, refused);
    if (refused)
        QCOMPARE(r.outcome.message, d.emptyMessage);
}

// Zero is refused in either spelling, as are an empty value and a missing kind. Every refusal
// shares one text and the Information icon.
void TestCodeTables::discountValueRule_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ratio 0.1") << "比例"
                               << "0.1" << true;
    QTest::newRow("fixed 20") << "固定值"
                              << "20" << true;
    QTest::newRow("value 0") << "比例"
                             << "0" << false;
    QTest::newRow("value 0.00") << "固定值"
                                << "0.00" << false;
    QTest::newRow("value empty") << "比例"
                                 << "" << false;
    QTest::newRow("no kind") << ""
                             << "5" << false;
}

void TestCodeTables::discountValueRule() {
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    TestWorld world;
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_yhglFrm"));
    // Keys are the discount dialog's widget names. cbfs is the kind combo, and an empty kind
    // stands for no selection.
    const QHash<QString, QString> texts{
        {"edtxh", "01"}, {"edtmc", "会员优惠"}, {"cbfs", kind}, {"edtszz", value}, {"edtbz", ""}};
    const auto r = codetables::add(world.db(), d, texts);
    QCOMPARE(bool(r.outcome), accepted);
    if (!accepted) {
        QCOMPARE(r.outcome.message, QStringLiteral("请将信息补充完整。"));
        // Discount refusals use Information, unlike the Warning that the duplicate checks in the
        // dialogs expect.
        QCOMPARE(r.icon, MessageIcon::Information);
    }
    // Accepted rows land in yhgl; refused ones leave it empty.
    QCOMPARE(countRows(world.db(), QStringLiteral("yhgl")), accepted ? 1 : 0);
}

void TestCodeTables::numberFieldThatIsNoNumberWritesNothing() {
    TestWorld world;
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_gssfFrm"));
    // A lone point is refused at add time with a message that quotes the typed text, and gssfbz
    // stays empty.
    const auto r = codetables::add(world.db(), d, {{"edtsfbz", "标准一"}, {"edtfl", "."}});
    QVERIFY(!r.outcome);
    QCOMPARE(r.outcome.message, QStringLiteral("工时费率“.”不是有效的数字。"));
    QCOMPARE(countRows(world.db(), QStringLiteral("gssfbz")), 0);
}

void TestCodeTables::repairItemStoresMnemonicAndHours() {
    TestWorld world;
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_wxxmFrm"));
    // The name carries blanks and the hours are given as text; the lines below check what gets
    // stored from them.
    QVERIFY(codetables::add(world.db(), d, {{"edtdm", "X01"}, {"edtmc", " 更换机油 "}, {"edtgs", "1.5"}}).outcome);
    const SqlTable t = world.db().select(QStringLiteral("select * from wxxm"));
    QCOMPARE(t.text(0, QStringLiteral("xmmc")), QStringLiteral("更换机油"));
    // xmpy is derived from the trimmed name through pinyinInitials, not taken from any input
    // field.
    QCOMPARE(t.text(0, QStringLiteral("xmpy")), pinyinInitials(QStringLiteral("更换机油")));
    // Ensures the equality above is not satisfied by two empty strings.
    QVERIFY(!t.text(0, QStringLiteral("xmpy")).isEmpty());
    // The hours text "1.5" is stored as the number 1.5 in man_haur.
    QCOMPARE(t.number(0, QStringLiteral("man_haur")), 1.5);
}

void TestCodeTables::brandAddedElsewhereIsRefusedToo() {
    TestWorld world;
    const CodeTableDescription& d = codetables::description(QStringLiteral("TJB_ppFrm"));
    // Another workstation adds the brand after this dialog loaded its rows:
    // the key is looked up under the write lock, so it is still refused.
    insertRow(world.db(), QStringLiteral("pptab"), {{"pinpai", "大众"}});
    // The key is already in pptab though this add never loaded it, so the duplicate check must
    // read the table at write time.
    const auto r = codetables::add(world.db(), d, {{"edtpp", "大众"}, {"edtsm", ""}});
    QVERIFY(!r.outcome);
    QCOMPARE(r.outcome.message, d.duplicateMessage);
    // Still exactly one row of that brand, so no second insert slipped through.
    QCOMPARE(countRows(world.db(), QStringLiteral("pptab"), QStringLiteral("pinpai='大众'")), 1);
}

// --- the dialogs ---

void TestCodeTables::dialogAddsClearsAndRefreshes() {
    TestWorld world;
    // The dialog takes its objectName and window title from the description, which lets the screen
    // registry and tests find it by className.
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_ppFrm")));
    QCOMPARE(dlg.objectName(), QStringLiteral("TJB_ppFrm"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("品牌信息管理"));
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("edtpp"));
    auto* remark = dlg.findChild<QLineEdit*>(QStringLiteral("edtsm"));
    QVERIFY(name && remark);
    name->setText(QStringLiteral(" 丰田 "));
    remark->setText(QStringLiteral("日系"));
    // SpeedButton1 is the add button; clicking it runs the same path as addClicked.
    dlg.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    // A successful add shows no message at all.
    QCOMPARE(world.prompter.prompts.size(), 0);
    QCOMPARE(dlg.grid()->model()->rowCount(), 1);
    // For brands both fields are cleared after an add; the invoice dialog below keeps its remark.
    QVERIFY(name->text().isEmpty());
    QVERIFY(remark->text().isEmpty());
    // The second-to-last grid column carries the brand-name title. The column count is read from
    // the first QTableView child, expected to be the grid.
    QCOMPARE(dlg.grid()
                 ->model()
                 ->headerData(dlg.findChild<QTableView*>()->model()->columnCount() - 2, Qt::Horizontal)
                 .toString(),
             QStringLiteral("品牌名称"));
    // Same name without blanks: a duplicate after trimming, shown as a Warning, with the typed
    // text kept so the user can correct it.
    name->setText(QStringLiteral("丰田"));
    dlg.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(world.prompter.lastText(), QStringLiteral("品牌重复。"));
    QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
    QCOMPARE(name->text(), QStringLiteral("丰田"));  // input kept
}

void TestCodeTables::dialogKeepsInvoiceRemarkAndResetsRate() {
    TestWorld world;
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_fplxFrm")));
    auto* type = dlg.findChild<QLineEdit*>(QStringLiteral("edtfplx"));
    auto* rate = dlg.findChild<QLineEdit*>(QStringLiteral("edtsl"));
    auto* remark = dlg.findChild<QLineEdit*>(QStringLiteral("edtbz"));
    // The rate field starts at "0".
    QCOMPARE(rate->text(), QStringLiteral("0"));
    type->setText(QStringLiteral("增值税票"));
    rate->setText(QStringLiteral("0.13"));
    remark->setText(QStringLiteral("常用"));
    // addClicked is called directly; it does the same work as the button.
    dlg.addClicked();
    QCOMPARE(countRows(world.db(), QStringLiteral("fplbxx"), QStringLiteral("shl=0.13")), 1);
    QVERIFY(type->text().isEmpty());
    // After an add the type is cleared, the rate goes back to "0" and the remark is kept for the
    // next entry.
    QCOMPARE(rate->text(), QStringLiteral("0"));
    QCOMPARE(remark->text(), QStringLiteral("常用"));
    // Only digits and one point can be typed into the rate.
    QVERIFY(rate->validator());
    // validate takes a mutable text and cursor position, so both need to be lvalues here.
    QString bad = QStringLiteral("1a");
    int pos = 0;
    QCOMPARE(rate->validator()->validate(bad, pos), QValidator::Invalid);
}

void TestCodeTables::dialogEnterMovesFocus() {
    TestWorld world;
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_wxdflFrm")));
    // The window must be exposed before focus changes and key clicks take effect.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* code = dlg.findChild<QLineEdit*>(QStringLiteral("edtbh"));
    code->setFocus();
    // Return moves focus on to the name field instead of triggering a default button, so the
    // dialog stays open.
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QLineEdit*>(QStringLiteral("edtmc")));
    QVERIFY(dlg.isVisible());
}

void TestCodeTables::repairItemHoursZeroHandling() {
    TestWorld world;
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_wxxmFrm")));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Hours show "0" until focused, are emptied on entry, and are put back to "0" when focus
    // leaves with the field still empty.
    auto* hours = dlg.findChild<QLineEdit*>(QStringLiteral("edtgs"));
    QCOMPARE(hours->text(), QStringLiteral("0"));
    hours->setFocus();
    QVERIFY(hours->text().isEmpty());  // emptied on entry
    dlg.findChild<QLineEdit*>(QStringLiteral("edtdm"))->setFocus();
    QCOMPARE(hours->text(), QStringLiteral("0"));  // back to 0 when left empty
    dlg.findChild<QLineEdit*>(QStringLiteral("edtdm"))->setText(QStringLiteral("X1"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtmc"))->setText(QStringLiteral("洗车"));
    hours->setFocus();
    hours->setText(QStringLiteral("2"));
    QTest::keyClick(hours, Qt::Key_Return);  // Enter in the hours adds
    // Return in the hours field stored the row with man_haur 2, then reset the field to "0".
    QCOMPARE(countRows(world.db(), QStringLiteral("wxxm"), QStringLiteral("man_haur=2")), 1);
    QCOMPARE(hours->text(), QStringLiteral("0"));
}

void TestCodeTables::dialogDeleteAsksAndReportsVanished() {
    TestWorld world;
    // The row is inserted before the dialog is built so its grid loads it as the current row.
    insertRow(world.db(), QStringLiteral("cdtab"), {{"parea", "德国"}});
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_cdFrm")));
    // Queues a "no" for the delete confirmation keyed codetable.delete; the row must survive.
    world.prompter.expect(QStringLiteral("codetable.delete"), false);
    dlg.deleteClicked();
    QCOMPARE(world.prompter.lastText(), QStringLiteral("确定删除当前记录吗？"));
    QCOMPARE(countRows(world.db(), QStringLiteral("cdtab")), 1);

    // Removes the row behind the dialog's back, while its grid still shows it.
    world.db().exec(QStringLiteral("delete from cdtab"));  // another workstation
    world.prompter.expect(QStringLiteral("codetable.delete"), true);
    dlg.deleteClicked();
    // After confirming, the dialog reports that the origin no longer exists instead of claiming a
    // delete. Empty unexpected means no unqueued prompt appeared.
    QCOMPARE(world.prompter.lastText(), QStringLiteral("删除错误，此产地已不存在。"));
    QVERIFY(world.prompter.unexpected.isEmpty());
}

void TestCodeTables::discountDialogAsksBeforeLookingAtRows() {
    TestWorld world;
    // The discount dialog asks before checking for rows, with the Information icon, even when the
    // table is empty.
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_yhglFrm")));
    world.prompter.expect(QStringLiteral("codetable.delete"), true);
    dlg.deleteClicked();  // no rows: still asked
    QCOMPARE(world.prompter.prompts.size(), 1);
    QCOMPARE(world.prompter.prompts[0].text, QStringLiteral("确定删除吗？"));
    QCOMPARE(world.prompter.prompts[0].icon, MessageIcon::Information);

    // The brand dialog with no rows returns silently, so the prompt count stays at 1.
    CodeTableDialog brands(codetables::description(QStringLiteral("TJB_ppFrm")));
    brands.deleteClicked();  // no rows: nothing asked
    QCOMPARE(world.prompter.prompts.size(), 1);
}

void TestCodeTables::discountExplanation() {
    TestWorld world;
    CodeTableDialog dlg(codetables::description(QStringLiteral("TJB_yhglFrm")));
    // The explanation button has no objectName worth relying on, so it is found by its caption;
    // the last match wins.
    QPushButton* label = nullptr;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("点击查看优惠方式说明"))
            label = b;
    QVERIFY(label);
    label->click();
    QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("说明：比例是结款金额按设置的比例进行打折优惠。")));
    auto* kind = dlg.findChild<QComboBox*>(QStringLiteral("cbfs"));
    // The kind combo opens with nothing selected and offers exactly two kinds.
    QCOMPARE(kind->currentIndex(), -1);
    QCOMPARE(kind->count(), 2);
}

void TestCodeTables::quickAddWritesBackToTheCallersList() {
    TestWorld world;
    QComboBox origins;
    // The caller's list holds the add-new marker first and one existing value.
    origins.addItems({QStringLiteral("...< 新增 >..."), QStringLiteral("日本")});
    // quickAddDialog returns an owned pointer, held here by unique_ptr. Quick-add dialogs have no
    // grid.
    std::unique_ptr<CodeTableDialog> dlg(quickAddDialog(QStringLiteral("TJB_cdzjFrm"), nullptr));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("产地编辑"));
    QVERIFY(!dlg->grid());
    // The target list must be set before adding for the new value to be written back.
    dlg->setTargetList(&origins);
    dlg->findChild<QLineEdit*>(QStringLiteral("edtcd"))->setText(QStringLiteral(" 德国 "));
    dlg->findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    // A successful add accepts the dialog, exposes the trimmed value, and selects it in the
    // caller's combo.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(dlg->addedValue(), QStringLiteral("德国"));
    QCOMPARE(origins.currentText(), QStringLiteral("德国"));
    QCOMPARE(countRows(world.db(), QStringLiteral("cdtab"), QStringLiteral("parea='德国'")), 1);
}

void TestCodeTables::quickAddDuplicateStaysOpenAndCancelClearsSelection() {
    TestWorld world;
    // The model exists before the dialog opens, so the quick-add must refuse it as a duplicate.
    insertRow(world.db(), QStringLiteral("modeltab"), {{"chexing", "轿车"}});
    QComboBox models;
    models.addItems({QStringLiteral("...< 新增 >..."), QStringLiteral("轿车")});
    models.setCurrentIndex(0);
    std::unique_ptr<CodeTableDialog> dlg(quickAddDialog(QStringLiteral("TJB_cxingzjFrm"), nullptr));
    dlg->setTargetList(&models);
    dlg->show();
    dlg->findChild<QLineEdit*>(QStringLiteral("edtcxing"))->setText(QStringLiteral("轿车"));
    dlg->addClicked();
    QCOMPARE(world.prompter.lastText(), QStringLiteral("车型重复。"));
    QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
    // A duplicate keeps the dialog open with a Warning instead of closing it.
    QVERIFY(dlg->isVisible());
    // SpeedButton2 cancels: the dialog is rejected and the caller's combo is left with no
    // selection (index -1), so the add-new marker is not left chosen.
    dlg->findChild<QPushButton*>(QStringLiteral("SpeedButton2"))->click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(models.currentIndex(), -1);
}

void TestCodeTables::actionsAreRegistered() {
    TestWorld world;
    // Clearing first makes sure only registerCodeTableScreens' entries are present; the clear at
    // the end leaves the registry empty again.
    screens::clear();
    registerCodeTableScreens();
    // Twelve action-name to class-name pairs, the warehouse screen among them.
    const std::pair<const char*, const char*> expected[] = {
        {"ckgl", "TJB_ckFrm"},           {"ppgl", "TJB_ppFrm"},     {"chexigl", "TJB_chexiFrm"},
        {"chexinggl", "TJB_chexingFrm"}, {"cdgl", "TJB_cdFrm"},     {"gsbzsf", "TJB_gssfFrm"},
        {"wxdfl", "TJB_wxdflFrm"},       {"wxyefl", "TJB_ywflFrm"}, {"wxcmzl", "TJB_wxxmFrm"},
        {"fplb", "TJB_fplxFrm"},         {"jsfslb", "TJB_jsfsFrm"}, {"zsgl", "TJB_yhglFrm"}};
    for (const auto& [action, cls] : expected) {
        const ScreenEntry* e = screens::find(QString::fromLatin1(action));
        QVERIFY2(e, action);
        QCOMPARE(e->pattern, ScreenPattern::Modal);
        // Each entry must open modally and build a QDialog whose objectName is the expected class
        // name; unique_ptr deletes it after the check.
        std::unique_ptr<QWidget> w(e->create(nullptr));
        QCOMPARE(w->objectName(), QString::fromLatin1(cls));
        QVERIFY(qobject_cast<QDialog*>(w.get()));
    }
    screens::clear();
}

// --- warehouses ---

void TestCodeTables::warehouseNumbering() {
    TestWorld world;
    // With no rows, numbering starts at 1 and the name is reported as new.
    SqlTable none = warehouses::load(world.db());
    QCOMPARE(warehouses::numberForName(none, QStringLiteral("主仓库")).kfcode, 1);
    QVERIFY(!warehouses::numberForName(none, QStringLiteral("主仓库")).existing);
    // A kfcode -1 row is stored but must not appear in the loaded list.
    insertRow(world.db(), QStringLiteral("depot"), {{"kfcode", -1}, {"kfname", "内部"}});
    insertRow(world.db(), QStringLiteral("depot"), {{"kfcode", 3}, {"kfname", "主仓库"}, {"js_je", 999999}});
    const SqlTable t = warehouses::load(world.db());
    QCOMPARE(t.rowCount(), 1);  // the -1 row is not listed
    // The name is trimmed before lookup and finds code 3. A new name gets 4, one above the 3 that
    // is listed.
    QCOMPARE(warehouses::numberForName(t, QStringLiteral(" 主仓库 ")).kfcode, 3);
    QVERIFY(warehouses::numberForName(t, QStringLiteral("主仓库")).existing);
    QCOMPARE(warehouses::numberForName(t, QStringLiteral("二号库")).kfcode, 4);
}

// Each row adds a band for a name against a seeded band 0–999 of 主仓库. An empty message means
// accepted. A band equal to an existing one is refused even with blanks around the name, while
// equal bounds on a new band are allowed. Refusal texts quote the numbers as typed.
void TestCodeTables::warehouseBandRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QString>("message");
    QTest::newRow("second band") << "主仓库" << 1000.0 << 999999.0 << "";
    QTest::newRow("same band") << "主仓库" << 0.0 << 999.0 << "仓库设置完全重复，请重新设置。";
    QTest::newRow("same band, blanks") << " 主仓库 " << 0.0 << 999.0 << "仓库设置完全重复，请重新设置。";
    QTest::newRow("lower above upper") << "主仓库" << 2000.0 << 1000.0 << "起始金额“2000”不能大于截止金额“1000”。";
    QTest::newRow("lower equals upper") << "主仓库" << 1000.0 << 1000.0 << "";
    QTest::newRow("empty name") << "  " << 0.0 << 10.0 << "仓库名称不能为空。";
    QTest::newRow("negative start") << "主仓库" << -1.0 << 10.0 << "起始金额“-1”不能为负数。";
}

void TestCodeTables::warehouseBandRules() {
    QFETCH(QString, name);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, message);
    TestWorld world;
    // Seeds kfcode 1 with the band 0–999; the 1 passed to addBand below matches it.
    insertRow(world.db(), QStringLiteral("depot"), {{"kfcode", 1}, {"kfname", "主仓库"}, {"ks_je", 0}, {"js_je", 999}});
    WarehouseBand band;
    band.name = name;
    band.lower = Decimal::fromDouble(lower);
    band.upper = Decimal::fromDouble(upper);
    band.retail = Decimal::fromDouble(1.3);
    const Outcome o = warehouses::addBand(world.db(), 1, band);
    QCOMPARE(o.message, message);
    // Acceptance adds a second depot row; any refusal leaves only the seeded one.
    QCOMPARE(countRows(world.db(), QStringLiteral("depot")), message.isEmpty() ? 2 : 1);
}

void TestCodeTables::warehouseDialogSecondBandAndNotice() {
    TestWorld world;
    WarehouseDialog dlg;
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("edtckm"));
    // The start and end amounts default to "0" and "999999".
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtksje"))->text(), QStringLiteral("0"));
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtjsje"))->text(), QStringLiteral("999999"));
    name->setText(QStringLiteral("主仓库"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtjsje"))->setText(QStringLiteral("1000"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtlsj"))->setText(QStringLiteral("1.3"));
    // ToolButton1 adds the band silently and stores the end amount and retail factor under kfcode
    // 1.
    dlg.findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
    QCOMPARE(world.prompter.prompts.size(), 0);
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfcode=1 and js_je=1000 and xsjjv=1.3")),
             1);

    // Same name with start 1000: a notice asks to set the price range correctly, yet the band is
    // stored, giving two rows under kfcode 1.
    name->setText(QStringLiteral("主仓库"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtksje"))->setText(QStringLiteral("1000"));
    dlg.addClicked();
    QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("存在同名仓库，请正确设置价格区间。")});
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfcode=1")), 2);

    // A new name gets the next free code, 2.
    name->setText(QStringLiteral("二号库"));
    dlg.addClicked();
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfcode=2 and kfname='二号库'")), 1);

    // Same band of the same name again.
    name->setText(QStringLiteral("二号库"));
    // The same band under the same name is refused with the repetition text; the count stays at 3.
    dlg.addClicked();
    QCOMPARE(world.prompter.lastText(), QStringLiteral("仓库设置完全重复，请重新设置。"));
    QCOMPARE(countRows(world.db(), QStringLiteral("depot")), 3);
}

void TestCodeTables::warehouseModifyRemembersTheRow() {
    TestWorld world;
    insertRow(world.db(), QStringLiteral("depot"), {{"kfcode", 1}, {"kfname", "主仓库"}, {"ks_je", 0}, {"js_je", 999}});
    insertRow(world.db(), QStringLiteral("depot"),
              {{"kfcode", 1}, {"kfname", "主仓库"}, {"ks_je", 1000}, {"js_je", 999999}});
    insertRow(world.db(), QStringLiteral("depot"),
              {{"kfcode", 2}, {"kfname", "二号库"}, {"ks_je", 0}, {"js_je", 999999}});
    WarehouseDialog dlg;
    QHeaderView* header = dlg.grid()->horizontalHeader();
    QStringList titles;
    // Walks the header in visual order and skips hidden columns, so the expected titles are what
    // the user sees.
    for (int v = 0; v < header->count(); ++v)
        if (!dlg.grid()->isColumnHidden(header->logicalIndex(v)))
            titles << dlg.grid()->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"仓库名称", "开始金额", "结束金额", "销售加价率", "领料加价率", "批发加价率",
                                  "索赔加价率", "编码"}));
    // The second loaded row is the 主仓库 band starting at 1000, as the start-amount check confirms.
    dlg.grid()->selectRow(1);
    dlg.modifyClicked();
    QVERIFY(dlg.isModifying());
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtksje"))->text(), QStringLiteral("1000"));
    // Only a factor changes: the band itself is not a repetition.
    dlg.findChild<QLineEdit*>(QStringLiteral("edtpfj"))->setText(QStringLiteral("1.1"));
    // Renaming to another warehouse's name does not move the row to it.
    dlg.findChild<QLineEdit*>(QStringLiteral("edtckm"))->setText(QStringLiteral("二号库"));
    // nameLeft runs the name field's leave handling. Renaming here must not move the row onto the
    // other warehouse's kfcode.
    dlg.nameLeft();
    dlg.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    // The change saves without any prompt and ends modify mode.
    QVERIFY2(world.prompter.prompts.isEmpty(), qPrintable(world.prompter.texts().join('|')));
    QVERIFY(!dlg.isModifying());
    // The edited row keeps kfcode 1 and its band but takes the new name and factor, while the
    // other 主仓库 band is untouched.
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"),
                       QStringLiteral("kfcode=1 and ks_je=1000 and kfname='二号库' and pfjjv=1.1")),
             1);
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfcode=1 and ks_je=0 and kfname='主仓库'")),
             1);

    // The remembered row vanished (another workstation deleted it): the
    // change is refused with a word, never passed off as saved, whether the
    // loaded grid still shows the row or not.
    dlg.grid()->selectRow(0);
    dlg.modifyClicked();
    world.db().exec(QStringLiteral("delete from depot where kfcode=1 and ks_je=0"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtpfj"))->setText(QStringLiteral("1.2"));
    dlg.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(world.prompter.texts(), QStringList{warehouses::bandMissing});
    WarehouseBand band;
    band.name = QStringLiteral("主仓库");
    band.upper = Decimal::fromInt(999);
    bool changed = true;
    // modifyBand is called directly with a default Decimal as the remembered lower bound. It must
    // fail with bandMissing, set changed to false, and write no row with js_je 999.
    const Outcome gone = warehouses::modifyBand(world.db(), 1, Decimal(), band, &changed);
    QVERIFY(!gone);
    QCOMPARE(gone.message, warehouses::bandMissing);
    QVERIFY(!changed);
    QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("js_je=999")), 0);
}

void TestCodeTables::warehouseDeleteRefusedWhileStockExists() {
    TestWorld world;
    // Stock rows with quantities 5 and -2 both point at warehouse 1.
    insertRow(world.db(), QStringLiteral("depot"), {{"kfcode", 1}, {"kfname", "主仓库"}, {"js_je", 999999}});
    insertRow(world.db(), QStringLiteral("pjkctabx"), {{"pjcode", "P1"}, {"kfcode", 1}, {"qty", 5}});
    insertRow(world.db(), QStringLiteral("pjkctabx"), {{"pjcode", "P2"}, {"kfcode", 1}, {"qty", -2}});
    WarehouseDialog dlg;
    // With a positive stock quantity the delete is refused before any confirmation and the row
    // stays.
    dlg.deleteClicked();
    QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("存在库存，不能删除。")});
    QCOMPARE(countRows(world.db(), QStringLiteral("depot")), 1);

    // Once only a zero and a negative quantity remain, deletion goes ahead after a Question-icon
    // confirmation.
    world.db().exec(QStringLiteral("update pjkctabx set qty=0 where pjcode='P1'"));
    world.prompter.clear();
    world.prompter.expect(QStringLiteral("warehouse.delete"), true);
    dlg.deleteClicked();
    QCOMPARE(world.prompter.texts(), QStringList{warehouses::deleteQuestion});
    QCOMPARE(world.prompter.prompts[0].icon, MessageIcon::Question);
    QCOMPARE(countRows(world.db(), QStringLiteral("depot")), 0);
}

// QTEST_MAIN supplies main and a QApplication. The moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestCodeTables)
#include "test_code_tables.moc"
