// Suppliers and employees: list search, the editors' create and update rules
// in every caller mode, deletes with their questions, employee numbering,
// the list screens' buttons and the export of a list to a spreadsheet file.

#include "app/ui/screen_registry.h"
#include "data/text_helpers.h"
#include "masterdata/employees.h"
#include "masterdata/suppliers.h"
#include "masterdata/ui/employee_screens.h"
#include "masterdata/ui/supplier_screens.h"
#include "support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

// Declared here so screensAreRegisteredAsTabs can refill a cleared screen registry with just the
// supplier and employee entries.
void registerSupplierEmployeeScreens();

namespace {

// A supplier as the list shows it: with its mnemonic, contact, address and QQ number.
void addListedSupplier(Db& db, const QString& code, const QString& name, const QString& contact = {},
                       const QString& address = {}, const QString& qq = {}) {
    // The mnemonic comes from the same pinyinInitials the application uses. Because of that, the
    // "HX" search row and the keystroke filter match G1. ywlx gets the value the new-supplier
    // editor shows by default.
    addSupplier(db, code, name,
                {{"gpinyin", pinyinInitials(name)},
                 {"glxr", contact},
                 {"gaddress", address},
                 {"qqcode", qq},
                 {"ywlx", "存在"}});
}

// Sets only the code and name, so every other draft field keeps its default. The rule tests can
// then vary just the two values the checks look at.
suppliers::SupplierDraft supplierDraft(const QString& code, const QString& name) {
    suppliers::SupplierDraft d;
    d.gcode = code;
    d.gname = name;
    return d;
}

// Sex defaults to 男, the value the employee editor preselects. Dept stays empty unless a test
// passes one, which lets the trimming test give it blanks.
employees::EmployeeDraft employeeDraft(const QString& number, const QString& name,
                                       const QString& sex = QStringLiteral("男"), const QString& dept = {}) {
    employees::EmployeeDraft d;
    d.rycode = number;
    d.ryname = name;
    d.rysex = sex;
    d.dept = dept;
    return d;
}

// The codes of every row the list query gives for the filter values.
QStringList listedCodes(Db& db, const ListQuery& query, const ListFilterValues& values, const QString& column) {
    ListModel rows(db);
    rows.setQuery(query);
    rows.setFilterValues(values);
    rows.reload();
    // The model may hand out rows in batches. Without draining it, rowCount would count only the
    // first batch and a large result would look short.
    while (rows.canFetchMore({}))
        rows.fetchMore({});
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, column);
    // Sorted so the comparison does not depend on the query's row order; the expected lists in
    // supplierSearch_data are written sorted too.
    out.sort();
    return out;
}

// Both helpers look a child up by object name and return null when no child of that type has it.
QToolButton* tool(QWidget* parent, const char* name) { return parent->findChild<QToolButton*>(QLatin1String(name)); }
QPushButton* button(QWidget* parent, const char* name) { return parent->findChild<QPushButton*>(QLatin1String(name)); }

// Finds the menu item as a QAction child by object name and fires it directly. No menu is popped
// up, so the test does not depend on mouse positions.
void triggerMenuItem(QWidget* screen, const char* name) {
    auto* action = screen->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

}  // namespace

// The supplier slots come first, then the employee ones. Every slot that touches data builds its
// own TestWorld, so rows, prompts and opened dialogs do not carry from one test to the next.
class TestSuppliersEmployees : public QObject {
    Q_OBJECT
private slots:
    void supplierSearch_data();
    void supplierSearch();
    void supplierCode();
    void supplierCreateRules_data();
    void supplierCreateRules();
    void supplierCreateStoresTrimmedTextsAndMnemonic();
    void supplierRenameRules();
    void supplierReferences();
    void supplierListFiltersOnEveryKeystroke();
    void supplierListAddEditDetails();
    void listSortsByColumnTitle();
    void supplierListDeleteAsksAndSaysWhy();
    void supplierEditorCallerModes();
    void supplierContextMenu();
    void listExportWritesASpreadsheet();

    void employeeNumbers();
    void employeeCreateAndUpdateRules();
    void employeeEditorStaysOpenForTheNext();
    void employeeNumberPastFourDigits();
    void employeeListEditDetailsDelete();
    void screensAreRegisteredAsTabs();
    void exitClosesTheScreen();
};

// Each row gives the three filter texts (name, contact, address) and the sorted supplier codes the
// list must return for them.
void TestSuppliersEmployees::supplierSearch_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("codes");
    // With all three filters empty no condition applies, so every seeded supplier is listed.
    QTest::newRow("all") << ""
                         << ""
                         << "" << QStringList{"G1", "G2", "G3"};
    QTest::newRow("name fragment") << "汽配"
                                   << ""
                                   << "" << QStringList{"G1", "G2"};
    // Blanks around the name fragment are trimmed before matching; otherwise "  汽配  " would match
    // nothing.
    QTest::newRow("name blanks trimmed") << "  汽配  "
                                         << ""
                                         << "" << QStringList{"G1", "G2"};
    // The name filter also matches the stored mnemonic. 华夏汽配's initials start with HX, while
    // 东方汽配城's and 100%轮胎's do not, so only G1 is returned.
    QTest::newRow("mnemonic") << "HX"
                              << ""
                              << "" << QStringList{"G1"};
    QTest::newRow("contact") << ""
                             << "王"
                             << "" << QStringList{"G2"};
    // Filters combine with "and". 汽配 alone matches G1 and G2, and adding 南京 keeps only G1, whose
    // address is 南京路.
    QTest::newRow("address and name") << "汽配"
                                      << ""
                                      << "南京" << QStringList{"G1"};
    // The percent sign must match as written; G3 is the only name containing 100%.
    QTest::newRow("percent is literal") << "100%"
                                        << ""
                                        << "" << QStringList{"G3"};
    // If the underscore were a wildcard it would match any single character, so all three
    // suppliers would be listed. The empty result shows it is taken literally.
    QTest::newRow("underscore is literal") << "_"
                                           << ""
                                           << "" << QStringList{};
}

// Three suppliers with distinct names, contacts and addresses back every data row. The filter keys
// are the list screen's edit-box object names, the same names supplierListFiltersOnEveryKeystroke
// types into.
void TestSuppliersEmployees::supplierSearch() {
    QFETCH(QString, name);
    QFETCH(QString, contact);
    QFETCH(QString, address);
    QFETCH(QStringList, codes);
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配", "李", "南京路");
    addListedSupplier(world.db(), "G2", "东方汽配城", "王", "北京路");
    addListedSupplier(world.db(), "G3", "100%轮胎", "赵", "上海路");
    QStringList listed;
    QVERIFY_SQL(listed = listedCodes(world.db(), suppliers::listQuery(),
                                     {{"edtgys", name}, {"edtlxr", contact}, {"edtdz", address}}, "gcode"));
    QCOMPARE(listed, codes);
}

void TestSuppliersEmployees::supplierCode() {
    // The code is GYS_ followed by the timestamp as year, month, day, hour, minute and second,
    // each zero-padded. The time 9:08:07 therefore ends the code in 090807.
    QCOMPARE(suppliers::newCode(QDateTime(QDate(2024, 7, 5), QTime(9, 8, 7))), QStringLiteral("GYS_20240705090807"));
}

// purchaseOrder switches the uniqueness check from NewCheck::Name to NewCheck::Code. In Code mode
// the existing name 华夏汽配 is accepted, but in both modes the taken code G1 is refused with 编号重复.
void TestSuppliersEmployees::supplierCreateRules_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("purchaseOrder");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "GYS_1"
                                << "  " << false << "编号，名称不能为空。";
    QTest::newRow("empty code") << ""
                                << "新供应商" << false << "编号，名称不能为空。";
    QTest::newRow("name taken") << "GYS_1"
                                << "华夏汽配" << false << "供应商名称已存在。";
    QTest::newRow("name taken, blanks") << "GYS_1"
                                        << " 华夏汽配 " << false << "供应商名称已存在。";
    QTest::newRow("new name") << "GYS_1"
                              << "新供应商" << false << "";
    QTest::newRow("purchase order repeats a name") << "GYS_1"
                                                   << "华夏汽配" << true << "";
    QTest::newRow("purchase order code taken") << "G1"
                                               << "新供应商" << true << "编号重复。";
    QTest::newRow("list code taken") << "G1"
                                     << "新供应商" << false << "编号重复。";
}

void TestSuppliersEmployees::supplierCreateRules() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, purchaseOrder);
    QFETCH(QString, message);
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    // Only G1 exists beforehand. A successful create therefore leaves two gysinfo rows and a
    // refused one leaves one, as the row count checks below.
    const Posted<QString> o = suppliers::create(world.db(), supplierDraft(code, name),
                                                purchaseOrder ? suppliers::NewCheck::Code : suppliers::NewCheck::Name);
    QCOMPARE(o.message, message);
    // In every row here the outcome is true exactly when its message is empty, and on success it
    // carries the code that was written.
    QCOMPARE(bool(o), message.isEmpty());
    if (o)
        QCOMPARE(o.value, code);  // the code written
    QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo")), message.isEmpty() ? 2 : 1);
}

void TestSuppliersEmployees::supplierCreateStoresTrimmedTextsAndMnemonic() {
    TestWorld world;
    // Blanks around the name, QQ number and contact are stripped before storing. The mnemonic is
    // derived from the trimmed name, and the payable balance gysyfk starts at zero.
    suppliers::SupplierDraft f = supplierDraft(QStringLiteral("GYS_1"), QStringLiteral(" 华夏汽配 "));
    f.qqcode = QStringLiteral(" 12345 ");
    f.glxr = QStringLiteral(" 李四 ");
    // The given status 停止 is stored as is; it is not replaced by the default 存在.
    f.ywlx = QStringLiteral("停止");
    QVERIFY(suppliers::create(world.db(), f));
    const SqlTable t = world.db().select(QStringLiteral("select * from gysinfo"));
    QCOMPARE(t.value(0, QStringLiteral("gname")).toString(), QStringLiteral("华夏汽配"));
    QCOMPARE(t.value(0, QStringLiteral("qqcode")).toString(), QStringLiteral("12345"));
    QCOMPARE(t.value(0, QStringLiteral("glxr")).toString(), QStringLiteral("李四"));
    QCOMPARE(t.value(0, QStringLiteral("ywlx")).toString(), QStringLiteral("停止"));
    QCOMPARE(t.value(0, QStringLiteral("gpinyin")).toString(), pinyinInitials(QStringLiteral("华夏汽配")));
    QCOMPARE(t.number(0, QStringLiteral("gysyfk")), 0.0);
}

void TestSuppliersEmployees::supplierRenameRules() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    addListedSupplier(world.db(), "G2", "东方汽配城");
    // On update, the trimmed name is compared with the other suppliers, so " 华夏汽配" for G2 collides
    // with G1. Keeping G2's own name is accepted on the next line.
    QCOMPARE(suppliers::update(world.db(), supplierDraft("G2", " 华夏汽配")).message,
             QStringLiteral("供应商名称已存在。"));
    QVERIFY(suppliers::update(world.db(), supplierDraft("G2", "东方汽配城")));  // its own name
    QVERIFY(suppliers::update(world.db(), supplierDraft("G2", "东方配件")));
    // After the rename, the stored row has the new name and a non-empty mnemonic.
    QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo"),
                       QStringLiteral("gcode='G2' and gname='东方配件' and gpinyin<>''")),
             1);
    // Updating a code that has no row is reported as 修改失败 rather than passing silently.
    QCOMPARE(suppliers::update(world.db(), supplierDraft("G9", "别的")).message, QStringLiteral("修改失败。"));
    QCOMPARE(suppliers::update(world.db(), supplierDraft("G2", "")).message, QStringLiteral("编号，名称不能为空。"));
}

// Each supplier gets a different reference. G1 has a stock-in document and G2 an unsettled payable
// row (jqbj 0). G3 has only a payable row marked settled (jqbj 1), and G4 has no rows but a
// balance of 50 in gysyfk.
void TestSuppliersEmployees::supplierReferences() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    addListedSupplier(world.db(), "G2", "东方汽配城");
    addListedSupplier(world.db(), "G3", "北方配件");
    addListedSupplier(world.db(), "G4", "南方配件");
    insertRow(world.db(), QStringLiteral("rkmxsum"), {{"rk_no", "RK1"}, {"gcode", "G1"}});
    insertRow(world.db(), QStringLiteral("cw_yfkmx"),
              {{"yf_no", "YF1"}, {"gcode", "G2"}, {"qkjine", 100}, {"yjjine", 0}, {"jqbj", 0}});
    insertRow(world.db(), QStringLiteral("cw_yfkmx"),
              {{"yf_no", "YF2"}, {"gcode", "G3"}, {"qkjine", 100}, {"yjjine", 100}, {"jqbj", 1}});
    world.db().exec(QStringLiteral("update gysinfo set gysyfk=50 where gcode='G4'"));
    QCOMPARE(suppliers::references(world.db(), "G1").documents, 1);
    QVERIFY(suppliers::references(world.db(), "G1").any());
    // An unsettled payable row makes openPayable true even with no documents.
    QVERIFY(suppliers::references(world.db(), "G2").openPayable);
    QVERIFY(!suppliers::references(world.db(), "G3").any());  // settled payable only
    // A non-zero gysyfk balance on the supplier row also counts as an open payable, with no
    // payable rows at all.
    QVERIFY(suppliers::references(world.db(), "G4").openPayable);
}

void TestSuppliersEmployees::supplierListFiltersOnEveryKeystroke() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    addListedSupplier(world.db(), "G2", "东方汽配城");
    SupplierListScreen list;
    // The spy records every count the screen announces, so the last emission must match the final
    // row count.
    QSignalSpy counts(&list, &ListScreen::recordCountChanged);
    list.show();
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.statusText(), QStringLiteral("供应商信息记录数：2 条。"));
    QCOMPARE(list.hintText(), QStringLiteral("单击右键可选择 QQ聊天 或 拨打电话 或 发送短信"));
    auto* name = list.findChild<QLineEdit*>(QStringLiteral("edtgys"));
    // A lowercase "h" matches the uppercase mnemonic HXQP, so mnemonic matching ignores case.
    // 东方汽配城 starts with D and drops out.
    QTest::keyClicks(name, QStringLiteral("h"));
    QCOMPARE(list.rowCount(), 1);  // mnemonic HXQP
    QTest::keyClicks(name, QStringLiteral("x"));
    QCOMPARE(list.rowCount(), 1);
    // "hxz" matches no name or mnemonic, so the grid empties and the status line reports zero.
    QTest::keyClicks(name, QStringLiteral("z"));
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(counts.last().at(0).toInt(), 0);
    QCOMPARE(list.statusText(), QStringLiteral("供应商信息记录数：0 条。"));

    // Grid titles and hidden columns; the import button is on.
    auto* grid = list.findChild<QTableView*>(QStringLiteral("dbgGYS"));
    QVERIFY(grid);
    const ListModel* rows = list.model();
    // The mnemonic and payable-balance columns are in the model, for searching and reference
    // checks, but hidden in the grid.
    QVERIFY(rows->columnIndex(QStringLiteral("gpinyin")) >= 0);
    QVERIFY(grid->isColumnHidden(rows->columnIndex(QStringLiteral("gpinyin"))));
    QVERIFY(grid->isColumnHidden(rows->columnIndex(QStringLiteral("gysyfk"))));
    QCOMPARE(rows->headerData(rows->columnIndex(QStringLiteral("gname")), Qt::Horizontal).toString(),
             QStringLiteral("供应商名称"));
    QVERIFY(tool(&list, "ToolButton8")->isEnabled());
    QCOMPARE(tool(&list, "ToolButton8")->text(), QStringLiteral("导入"));
}

void TestSuppliersEmployees::supplierListAddEditDetails() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    SupplierListScreen list;
    list.show();

    // "新增": a fresh code from the clock, the new row is made current.
    world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [](SupplierEditor& d) {
        // The code comes from the test clock and is read-only, so a new supplier cannot be given a
        // hand-typed code.
        QCOMPARE(fieldText(&d, "edtbh"), QStringLiteral("GYS_20240715103000"));
        QVERIFY(d.findChild<QLineEdit*>(QStringLiteral("edtbh"))->isReadOnly());
        QCOMPARE(fieldText(&d, "cbyw"), QStringLiteral("存在"));
        setText(&d, "edtmc", QStringLiteral("华夏汽配"));
        // The first save uses an existing name and is refused with a prompt. The dialog stays open
        // with its input, and the second save with a fresh name goes through and closes it.
        click(&d, "SpeedButton1");
        QVERIFY(d.isVisible());  // refused, input kept
        setText(&d, "edtmc", QStringLiteral("东方汽配城"));
        click(&d, "SpeedButton1");
    });
    click(&list, "ToolButton1");
    QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TGX_gysbjFrm")});
    // The prompter captured exactly one message, the refusal, and nothing for the successful save.
    QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("供应商名称已存在。")});
    world.prompter.clear();
    QCOMPARE(list.rowCount(), 2);
    // After the add, the list reloads and moves the current row to the new supplier's code.
    QCOMPARE(list.currentText(QStringLiteral("gcode")), QStringLiteral("GYS_20240715103000"));

    // "修改": filled from the row, renamed.
    world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [](SupplierEditor& d) {
        QCOMPARE(fieldText(&d, "edtmc"), QStringLiteral("东方汽配城"));
        setText(&d, "edtmc", QStringLiteral("东方配件"));
        setText(&d, "edtqq", QStringLiteral("888"));
        click(&d, "SpeedButton1");
    });
    click(&list, "ToolButton2");
    QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo"),
                       QStringLiteral("gcode='GYS_20240715103000' and gname='东方配件' and qqcode='888'")),
             1);
    QCOMPARE(list.currentText(QStringLiteral("gcode")), QStringLiteral("GYS_20240715103000"));

    // "详情": shows, cannot save.
    world.dialogs.opened.clear();
    world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [](SupplierEditor& d) {
        QCOMPARE(fieldText(&d, "edtmc"), QStringLiteral("东方配件"));
        // In details mode the save button is hidden and SpeedButton2 only closes; no prompt is
        // raised.
        QVERIFY(!button(&d, "SpeedButton1")->isVisible());
        click(&d, "SpeedButton2");
    });
    click(&list, "ToolButton7");
    QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TGX_gysbjFrm")});
    QVERIFY(world.prompter.prompts.isEmpty());
}

void TestSuppliersEmployees::listSortsByColumnTitle() {
    TestWorld world;
    addListedSupplier(world.db(), "G2", "乙方", "b");
    addListedSupplier(world.db(), "G1", "甲方", "c");
    addListedSupplier(world.db(), "G3", "丙方", "a");
    SupplierListScreen list;
    list.show();
    const int contact = list.model()->columnIndex(QStringLiteral("glxr"));
    // Setting the header's sort indicator re-sorts the model. The contacts are b, c and a, so
    // ascending by contact puts G3 first.
    list.grid()->horizontalHeader()->setSortIndicator(contact, Qt::AscendingOrder);
    QCOMPARE(list.model()->text(0, QStringLiteral("gcode")), QStringLiteral("G3"));
    // Sorting by code descending gives G3, G2, G1.
    list.grid()->sortByColumn(list.model()->columnIndex(QStringLiteral("gcode")), Qt::DescendingOrder);
    QCOMPARE(list.model()->text(0, QStringLiteral("gcode")), QStringLiteral("G3"));
    QCOMPARE(list.model()->text(2, QStringLiteral("gcode")), QStringLiteral("G1"));
    // The selected record follows the sorted rows.
    list.grid()->selectRow(2);
    list.grid()->setCurrentIndex(list.model()->index(2, 1));
    QCOMPARE(list.currentText(QStringLiteral("gcode")), QStringLiteral("G1"));
    // A new query keeps the chosen order.
    list.requery();
    QCOMPARE(list.model()->text(0, QStringLiteral("gcode")), QStringLiteral("G3"));
}

void TestSuppliersEmployees::supplierListDeleteAsksAndSaysWhy() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    addListedSupplier(world.db(), "G2", "东方汽配城");
    // The unsettled payable row makes G2 referenced, which makes the delete question carry the
    // longer warning.
    insertRow(world.db(), QStringLiteral("cw_yfkmx"),
              {{"yf_no", "YF1"}, {"gcode", "G2"}, {"qkjine", 100}, {"jqbj", 0}});
    SupplierListScreen list;
    list.show();
    QVERIFY(list.locate(QStringLiteral("gcode"), QStringLiteral("G2")));
    // The question says what refers to the supplier and names it.
    const QString referenced = QStringLiteral(
        "此供应商已有进货、采购单据或未结清的应付款，删除后将影响以往数据的查询，\r\r确定删除供应商“东方汽配城”吗？");
    // The answer is refused, so both suppliers remain. The question is still checked to name G2.
    world.prompter.expect("list.delete", false);
    click(&list, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), referenced);
    QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo")), 2);

    // This time the answer is yes: G2's row is deleted even though it is referenced, and the
    // status line drops to one.
    world.prompter.expect("list.delete", true);
    click(&list, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), referenced);
    QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo"), QStringLiteral("gcode='G2'")), 0);
    QCOMPARE(list.statusText(), QStringLiteral("供应商信息记录数：1 条。"));

    // Only G1 is left and it has no references, so the plain question is asked with the question
    // icon.
    world.prompter.expect("list.delete", true);
    click(&list, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("确定删除供应商“华夏汽配”吗？"));
    QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Question);
    QCOMPARE(list.rowCount(), 0);
    // With no rows the delete button asks nothing, and the prompt count stays at the three already
    // shown.
    click(&list, "ToolButton3");  // no rows: nothing asked
    QCOMPARE(world.prompter.prompts.size(), 3);
}

void TestSuppliersEmployees::supplierEditorCallerModes() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配");
    // The callers name their modes by the system's codes.
    const auto modeOf = [](const char* code) {
        return modeFromCode(supplierEditorModes, QString::fromLatin1(code)).value_or(SupplierEditor::Mode::Details);
    };
    {  // Stock-in: new name required; the caller reads the supplier back.
        // In stock-in mode a new name is required. After acceptance, savedSupplier hands the
        // caller the generated code and the trimmed texts.
        SupplierEditor ed;
        ed.setMode(modeOf("RK"));
        QCOMPARE(ed.mode(), SupplierEditor::Mode::StockInNew);
        world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [](SupplierEditor& d) {
            setText(&d, "edtmc", QStringLiteral(" 新源配件 "));
            setText(&d, "edtlxr", QStringLiteral("张三"));
            setText(&d, "edtsj", QStringLiteral("13800000000"));
            setText(&d, "edtqq", QStringLiteral("777"));
            d.okButton()->click();
        });
        QCOMPARE(modal::run(ed), int(QDialog::Accepted));
        const SupplierPick p = ed.savedSupplier();
        QCOMPARE(p.code, QStringLiteral("GYS_20240715103000"));
        // The name typed with blanks comes back trimmed, as stored.
        QCOMPARE(p.name, QStringLiteral("新源配件"));
        QCOMPARE(p.contact, QStringLiteral("张三"));
        QCOMPARE(p.mobile, QStringLiteral("13800000000"));
        QCOMPARE(p.qq, QStringLiteral("777"));
    }
    // Both new suppliers take their codes from the clock. Without this one-second step the
    // purchase-order save would reuse the first code and be refused as 编号重复.
    world.clock.time = world.clock.time.addSecs(1);
    {  // Purchase order: an existing name is allowed.
        SupplierEditor ed;
        ed.setMode(modeOf("CG"));
        QCOMPARE(ed.mode(), SupplierEditor::Mode::PurchaseOrderNew);
        world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [](SupplierEditor& d) {
            setText(&d, "edtmc", QStringLiteral("华夏汽配"));
            d.okButton()->click();
        });
        QCOMPARE(modal::run(ed), int(QDialog::Accepted));
        // Purchase-order mode checks only the code, so a second supplier named 华夏汽配 is stored
        // beside G1.
        QCOMPARE(countRows(world.db(), QStringLiteral("gysinfo"), QStringLiteral("gname='华夏汽配'")), 2);
    }
    {  // Picker edit: filled by the caller, the same rename rule.
        SupplierEditor ed;
        ed.setMode(modeOf("RKXG"));
        QCOMPARE(ed.mode(), SupplierEditor::Mode::StockInEdit);
        // The caller fills the record. The editor keeps code G1 instead of generating one, and
        // shows the stored status 停止.
        ed.setRecord({{"gcode", "G1"}, {"gname", "华夏汽配"}, {"ywlx", "停止"}});
        world.dialogs.expect<SupplierEditor>("TGX_gysbjFrm", [&world](SupplierEditor& d) {
            QCOMPARE(fieldText(&d, "edtbh"), QStringLiteral("G1"));  // not replaced by a new code
            QCOMPARE(fieldText(&d, "cbyw"), QStringLiteral("停止"));
            // 新源配件 was created in the stock-in block, so renaming G1 to it breaks the same rule as
            // the list editor's update. The dialog stays open with the input kept.
            setText(&d, "edtmc", QStringLiteral("新源配件"));
            d.okButton()->click();
            QCOMPARE(world.prompter.lastText(), QStringLiteral("供应商名称已存在。"));
            QVERIFY(d.isVisible());  // input kept
            QCOMPARE(d.value(QStringLiteral("gname")), QStringLiteral("新源配件"));
            d.cancelButton()->click();
        });
        // Cancelling leaves the dialog Rejected, both as modal::run's return and as its stored
        // result.
        QCOMPARE(modal::run(ed), int(QDialog::Rejected));
        QCOMPARE(ed.result(), int(QDialog::Rejected));
    }
}

void TestSuppliersEmployees::supplierContextMenu() {
    TestWorld world;
    // The QQ number is stored with blanks around it; they are trimmed before being put into the
    // message URL.
    addListedSupplier(world.db(), "G1", "华夏汽配", {}, {}, " 12345 ");
    addListedSupplier(world.db(), "G2", "东方汽配城");
    SupplierListScreen list;
    list.show();
    QVERIFY(list.locate(QStringLiteral("gcode"), QStringLiteral("G1")));
    triggerMenuItem(&list, "QQ1");
    QCOMPARE(world.shell.opened, QStringList{QStringLiteral("tencent://message/?uin=12345&Site=&Menu=yes")});
    QVERIFY(list.locate(QStringLiteral("gcode"), QStringLiteral("G2")));
    // G2 has no QQ number, so a message is shown and no URL is opened.
    triggerMenuItem(&list, "QQ1");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("QQ号不存在。"));
    // The external-device prompt is answered no, so no page is opened and the shell still holds
    // only the QQ URL.
    world.prompter.expect("contact.externalDevice", false);
    triggerMenuItem(&list, "N1");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("此功能需外部设备支持，\r\r确定-查看购买方式\r\r取消-返回系统"));
    QCOMPARE(world.shell.opened.size(), 1);
}

void TestSuppliersEmployees::listExportWritesASpreadsheet() {
    TestWorld world;
    addListedSupplier(world.db(), "G1", "华夏汽配", "李四");
    addListedSupplier(world.db(), "G2", "东方汽配城", "王五");
    SupplierListScreen list;
    list.show();
    const QString file = world.file(QStringLiteral("供应商.xls"));
    // The queued answer stands in for the save-file dialog's chosen path, so ToolButton5 writes
    // the export there.
    world.files.answers.enqueue(file);
    click(&list, "ToolButton5");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.size() > 8);
    // Only the first two bytes are checked as a signature here; reading the cells back needs the
    // external converter below.
    QCOMPARE(quint8(bytes[0]), quint8(0x09));
    QCOMPARE(quint8(bytes[1]), quint8(0x08));
    f.close();

    // The converter is looked up on PATH as soffice. When it is absent the rest is skipped, not
    // failed.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        QSKIP("no office suite to read the file back");
    QProcess p;
    p.setWorkingDirectory(world.folder());
    // Points the converter's user profile at a folder inside the test folder, so runs do not share
    // or lock one profile. Headless mode converts the file to CSV in the same folder.
    p.start(office, {QStringLiteral("-env:UserInstallation=file://") + world.folder() + QStringLiteral("/lo"),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                     world.folder(), file});
    // A converter that does not finish within two minutes skips the test instead of failing it.
    if (!p.waitForFinished(120000))
        QSKIP("the office suite did not answer in time");
    QFile csv(world.file(QStringLiteral("供应商.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY2(text.contains(QStringLiteral("供应商名称")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("华夏汽配")));
    QVERIFY(text.contains(QStringLiteral("王五")));
    // HXQP is G1's mnemonic, which sits in a hidden grid column; its absence shows hidden columns
    // are not exported.
    QVERIFY(!text.contains(QStringLiteral("HXQP")));  // hidden columns stay out
}

void TestSuppliersEmployees::employeeNumbers() {
    TestWorld world;
    // An empty table starts numbering at 1001.
    QCOMPARE(employees::nextNumber(world.db()), 1001);
    QVERIFY(employees::create(world.db(), employeeDraft("1001", "张三")));
    QCOMPARE(employees::nextNumber(world.db()), 1002);
    // The largest number counts, not the last row.
    addEmployee(world.db(), 1005, QStringLiteral("李四"));
    addEmployee(world.db(), 1002, QStringLiteral("王五"));
    QCOMPARE(employees::nextNumber(world.db()), 1006);
}

void TestSuppliersEmployees::employeeCreateAndUpdateRules() {
    TestWorld world;
    QCOMPARE(employees::create(world.db(), employeeDraft("1001", "  ")).message,
             QStringLiteral("编号，姓名不能为空。"));
    // The name and department are trimmed before storing, and the created outcome carries the
    // number written as an int.
    const Posted<int> created = employees::create(world.db(), employeeDraft("1001", " 张三 ", "男", " 机修 "));
    QVERIFY(created);
    QCOMPARE(created.value, 1001);  // the number written
    QCOMPARE(employees::create(world.db(), employeeDraft("1001", "李四")).message, QStringLiteral("编号重复。"));
    QCOMPARE(countRows(world.db(), QStringLiteral("employee"),
                       QStringLiteral("rycode=1001 and ryname='张三' and dept='机修'")),
             1);

    QVERIFY(employees::update(world.db(), employeeDraft("1001", "张三丰", "女")));
    QCOMPARE(countRows(world.db(), QStringLiteral("employee"), QStringLiteral("ryname='张三丰' and rysex='女'")), 1);
    // Updating a number with no row returns false with an empty message, so nothing is shown. The
    // supplier update reports 修改失败 in the same case.
    const Outcome gone = employees::update(world.db(), employeeDraft("1009", "某人"));
    QVERIFY(!gone);
    QVERIFY(gone.message.isEmpty());  // nothing happens
    QCOMPARE(employees::update(world.db(), employeeDraft("1001", "")).message, QStringLiteral("编号，姓名不能为空。"));

    // With inserts refused, create reports 新增失败 and the table keeps its single row.
    refuseWrites(world.db(), QStringLiteral("employee"), QStringLiteral("insert"));
    QCOMPARE(employees::create(world.db(), employeeDraft("1002", "李四")).message, QStringLiteral("新增失败。"));
    QCOMPARE(countRows(world.db(), QStringLiteral("employee")), 1);
}

void TestSuppliersEmployees::employeeEditorStaysOpenForTheNext() {
    TestWorld world;
    EmployeeListScreen list;
    list.show();
    // In add mode the editor stays open after each save. It shows the next number, clears the name
    // and keeps going until SpeedButton3 closes it.
    world.dialogs.expect<EmployeeEditor>("TJB_ygbjFrm", [](EmployeeEditor& d) {
        auto* number = d.findChild<QLineEdit*>(QStringLiteral("edtbh"));
        QVERIFY(number);
        QCOMPARE(number->text(), QStringLiteral("1001"));
        QVERIFY(number->isReadOnly());
        QCOMPARE(fieldText(&d, "cbxb"), QStringLiteral("男"));
        QCOMPARE(button(&d, "SpeedButton1")->text(), QStringLiteral("增加"));
        setText(&d, "edtxm", QStringLiteral("张三"));
        click(&d, "SpeedButton1");
        QVERIFY(d.isVisible());
        // After 张三 is stored as 1001 the number moves to 1002. The refused empty-name save below
        // does not use it up, so 李四 gets 1002.
        QCOMPARE(number->text(), QStringLiteral("1002"));
        QVERIFY(fieldText(&d, "edtxm").isEmpty());
        click(&d, "SpeedButton1");  // empty name
        setText(&d, "edtxm", QStringLiteral("李四"));
        setText(&d, "cbxb", QStringLiteral("女"));
        click(&d, "SpeedButton1");
        click(&d, "SpeedButton3");
    });
    click(&list, "ToolButton1");
    // Each add says who was stored under which number; the empty name is refused.
    QCOMPARE(world.prompter.texts(),
             (QStringList{QStringLiteral("已增加员工：1001 张三。"), QStringLiteral("编号，姓名不能为空。"),
                          QStringLiteral("已增加员工：1002 李四。")}));
    QCOMPARE(countRows(world.db(), QStringLiteral("employee")), 2);
    QCOMPARE(countRows(world.db(), QStringLiteral("employee"), QStringLiteral("rycode=1002 and rysex='女'")), 1);
    // Closing the editor reloads the list, which now shows both new employees.
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.statusText(), QStringLiteral("员工记录数：2 条。"));
}

// The number after 9999 has five digits: the editor shows it whole and the
// employee is stored under it, not refused as a repeat of 1000.
void TestSuppliersEmployees::employeeNumberPastFourDigits() {
    TestWorld world;
    addEmployee(world.db(), 1000, QStringLiteral("张三"));
    addEmployee(world.db(), 9999, QStringLiteral("李四"));
    EmployeeEditor editor;
    // The caller code ZJ maps to the creating mode; the check fails if the code is unknown.
    const auto mode = modeFromCode(employeeEditorModes, u"ZJ");
    QVERIFY(mode);
    editor.setMode(*mode);
    QVERIFY(editor.isCreating());
    world.dialogs.expect<EmployeeEditor>("TJB_ygbjFrm", [&world](EmployeeEditor& d) {
        QCOMPARE(fieldText(&d, "edtbh"), QStringLiteral("10000"));
        setText(&d, "edtxm", QStringLiteral("王五"));
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("已增加员工：10000 王五。")});
        QCOMPARE(countRows(world.db(), QStringLiteral("employee"), QStringLiteral("rycode=10000 and ryname='王五'")),
                 1);
        // Once 10000 is stored, the editor moves on to 10001.
        QCOMPARE(fieldText(&d, "edtbh"), QStringLiteral("10001"));
        click(&d, "SpeedButton3");
    });
    modal::run(editor);
    // Only the one successful save is counted.
    QCOMPARE(editor.createdCount(), 1);
}

void TestSuppliersEmployees::employeeListEditDetailsDelete() {
    TestWorld world;
    // The name is stored with a trailing blank, and the editor shows it trimmed.
    addEmployee(world.db(), 1001, QStringLiteral("张三 "), {{"rysex", "女"}});
    addEmployee(world.db(), 1002, QStringLiteral("李四"), {{"rysex", "男"}});
    EmployeeListScreen list;
    list.show();
    const int idcard = list.model()->columnIndex(QStringLiteral("idcard"));
    QVERIFY(idcard >= 0);
    QCOMPARE(list.model()->headerData(idcard, Qt::Horizontal).toString(), QStringLiteral("身份证号"));
    QVERIFY(list.locate(QStringLiteral("rycode"), 1001));
    world.dialogs.expect<EmployeeEditor>("TJB_ygbjFrm", [](EmployeeEditor& d) {
        QCOMPARE(fieldText(&d, "edtxm"), QStringLiteral("张三"));
        QCOMPARE(fieldText(&d, "cbxb"), QStringLiteral("女"));
        // In edit mode the save button reads 修改, and a successful save closes the dialog instead
        // of clearing it for the next entry.
        QCOMPARE(button(&d, "SpeedButton1")->text(), QStringLiteral("修改"));
        setText(&d, "edtzw", QStringLiteral("技师"));
        click(&d, "SpeedButton1");
        QVERIFY(!d.isVisible());
    });
    click(&list, "ToolButton2");
    QCOMPARE(countRows(world.db(), QStringLiteral("employee"), QStringLiteral("rycode=1001 and ryduty='技师'")), 1);
    world.dialogs.opened.clear();
    // In details mode the save button is hidden.
    world.dialogs.expect<EmployeeEditor>("TJB_ygbjFrm",
                                         [](EmployeeEditor& d) { QVERIFY(!button(&d, "SpeedButton1")->isVisible()); });
    click(&list, "ToolButton7");
    QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TJB_ygbjFrm")});
    QVERIFY(list.locate(QStringLiteral("rycode"), 1002));
    world.prompter.expect("list.delete", true);
    click(&list, "ToolButton3");
    // Employee deletion asks one plain question naming the employee, with no reference warning.
    QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("确定删除员工“李四”吗？")});
    QCOMPARE(countRows(world.db(), QStringLiteral("employee"), QStringLiteral("rycode=1002")), 0);
    QCOMPARE(list.statusText(), QStringLiteral("员工记录数：1 条。"));
}

void TestSuppliersEmployees::screensAreRegisteredAsTabs() {
    TestWorld world;
    // The registry is cleared before and after, so only the two screens registered here are found
    // and none are left for other tests.
    screens::clear();
    registerSupplierEmployeeScreens();
    // Each menu action must map to a tab screen whose factory builds a ListScreen with the
    // expected object name.
    for (const auto& [action, cls] : {std::pair{"gysgl", "TJB_gysFrm"}, std::pair{"yggl", "TJB_ygFrm"}}) {
        const ScreenEntry* e = screens::find(QString::fromLatin1(action));
        QVERIFY(e);
        QCOMPARE(e->pattern, ScreenPattern::Tab);
        // The widget is built with no parent, so the unique_ptr owns and deletes it.
        std::unique_ptr<QWidget> w(e->create(nullptr));
        QCOMPARE(w->objectName(), QString::fromLatin1(cls));
        QVERIFY(qobject_cast<ListScreen*>(w.get()));
    }
    screens::clear();
}

void TestSuppliersEmployees::exitClosesTheScreen() {
    TestWorld world;
    QPointer<EmployeeListScreen> list = new EmployeeListScreen;
    // With this attribute, closing schedules the widget's deletion through the event loop, so the
    // QPointer becomes null only after events run.
    list->setAttribute(Qt::WA_DeleteOnClose);  // as the main window's tabs do
    list->show();
    QSignalSpy closing(list.data(), &ListScreen::closeRequested);
    // The exit button emits closeRequested once. QTRY_VERIFY keeps processing events until the
    // deferred deletion clears the pointer.
    click(list, "ToolButton6");
    QCOMPARE(closing.size(), 1);
    QTRY_VERIFY(list.isNull());
}

QTEST_MAIN(TestSuppliersEmployees)
#include "test_suppliers_employees.moc"
