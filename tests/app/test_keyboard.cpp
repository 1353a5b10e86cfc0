// The keys the screen kit gives every screen, driven by key events only:
// a read-only grid lets Tab through and acts on Enter; the party field steps
// through names (never into its command entries), opens its editor and
// picker by F2 / Ctrl+F and finds a name by a fragment or pinyin initials;
// a sale of three lines and a stock-in of two lines typed from the first
// field to completion without a mouse event, the pickers included; a
// repair order of two items received, completed and paid at its bill with
// a part added and a discount, by keys only.

#include "app/ui/key_rules.h"
#include "app/ui/operator_screens.h"
#include "app/ui/party_field.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/record_editor.h"
#include "masterdata/ui/warehouse_dialog.h"
#include "purchase/ui/stock_in_line_editor.h"
#include "purchase/ui/stock_in_screen.h"
#include "purchase/ui/supplier_picker.h"
#include "repair/ui/repair_order_dialogs.h"
#include "repair/ui/repair_order_screen.h"
#include "repair/ui/settlement_screens.h"
#include "sales/ui/parts_sale_screen.h"
#include "sales/ui/sale_line_editors.h"
#include "shell/ui/login_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/workbench_screen.h"
#include "support/repair_workshop.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One key as a person presses it: to whatever has the focus in `window`.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void press(QWidget* window, const QList<Key>& keys) {
    QWidget* top = window->window();
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top));
    }
    for (const Key& k : keys) {
        QWidget* target = top->focusWidget() ? top->focusWidget() : top;
        QTest::keyClick(target, Qt::Key(k.key), k.modifiers);
    }
}

// Text typed into whatever has the focus.
void type(QWidget* window, const QString& text) {
    press(window, {});
    QWidget* top = window->window();
    for (const QChar c : text)
        QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, c.toLatin1());
}

Party party(const char* code, const char* name) {
    return {QString::fromUtf8(code), QString::fromUtf8(name), QString(), QString(), QString()};
}

// 张三 and 王五 listed after the two command entries; the editor makes 新客户.
struct PartyFixture {
    int created = 0;
    int found = 0;
    PartyDescription description() {
        PartyDescription d{.listName = QStringLiteral("cbkh"),
                           .contactName = QStringLiteral("edtdw"),
                           .phoneName = QStringLiteral("edtdh"),
                           .newEntry = QStringLiteral("<新增>"),
                           .findEntry = QStringLiteral("<查询>")};
        d.names = [] { return QStringList{QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("张三丰")}; };
        d.create = [this](QWidget*) {
            ++created;
            return std::optional<Party>(party("K9", "新客户"));
        };
        d.find = [this](QWidget*) {
            ++found;
            return std::optional<Party>();
        };
        d.byName = [](const QString& name) {
            const QStringList names{QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("张三丰")};
            const int i = names.indexOf(name);
            return i >= 0 ? Posted<Party>::success(Party{QStringLiteral("K%1").arg(i + 1), name, {}, {}, {}})
                          : Posted<Party>::failure(QStringLiteral("名称不存在。"));
        };
        return d;
    }
};

// A warehouse, a customer 张三, a supplier 华通汽配, an invoice type and
// three parts with stock (P1 at 9, P2 at 20, P3 at 30 retail).
void setUpShop(TestWorld& world) {
    Db& db = world.db();
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', xs_bj=0, rk_bj=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addInvoiceType(db, QStringLiteral("增值税发票"), 0.13);
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"));
    addEmployee(db, 1, QStringLiteral("李四"));
    const QList<std::tuple<const char*, const char*, double>> parts{
        {"P1", "机油滤清器", 9}, {"P2", "刹车片", 20}, {"P3", "火花塞", 30}};
    for (const auto& [code, name, price] : parts) {
        addPart(db, QString::fromUtf8(code), QStringLiteral("北京"),
                {{QStringLiteral("pjname"), QString::fromUtf8(name)}});
        addStock(db, QString::fromUtf8(code), QStringLiteral("北京"), 1, 10, price / 2,
                 {{QStringLiteral("xsprice"), price}, {QStringLiteral("pfprice"), price}});
    }
}

// A record editor of two fields that adds from the last one; its save
// counts and keeps the editor open.
class TwoFieldEditor : public RecordEditor {
public:
    int saves = 0;
    TwoFieldEditor() {
        addText(QStringLiteral("edta"), QStringLiteral("甲："), QStringLiteral("a"));
        addText(QStringLiteral("edtb"), QStringLiteral("乙："), QStringLiteral("b"));
        addButtons(QStringLiteral("btnok"), QStringLiteral("确定"), QStringLiteral("btncancel"),
                   QStringLiteral("取消"));
        enterAddsFromLastField();
    }
    bool save() override {
        ++saves;
        return false;
    }
};

// A line editor's shape: a quantity, the price that confirms, and a remark
// after it; its save counts and keeps the editor open.
class PriceConfirmsEditor : public RecordEditor {
public:
    int saves = 0;
    PriceConfirmsEditor() {
        addText(QStringLiteral("edtsl"), QStringLiteral("数量："), QStringLiteral("qty"));
        addText(QStringLiteral("edtdj"), QStringLiteral("单价："), QStringLiteral("price"));
        addText(QStringLiteral("edtbz"), QStringLiteral("备注："), QStringLiteral("remark"));
        addButtons(QStringLiteral("btnok"), QStringLiteral("确定"), QStringLiteral("btncancel"),
                   QStringLiteral("取消"));
        setConfirmingField(QStringLiteral("price"));
    }
    using RecordEditor::setRole;
    bool save() override {
        ++saves;
        return false;
    }
};

// The workshop of a repair order: the vehicle 粤A12345 of 张三 (last
// mileage 5000), the order category 保养, the charge standard 标准 at 40 an
// hour, the mechanic 李师傅 and the catalogue item 换机油; no tax.
void setUpWorkshop(TestWorld& world) {
    Db& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addVehicle(db, QStringLiteral("粤A12345"), QStringLiteral("K1"), {{QStringLiteral("mileage"), 5000}});
    addRepairWorkshop(db);
    QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set xtsl=0")));
}

// A new repair order shown in that workshop.
struct NewOrder {
    TestWorld world;
    RepairOrderScreen order;
    NewOrder() {
        world.signIn();
        setUpWorkshop(world);
        order.setMode(RepairOrderScreen::Mode::New);
        order.show();
    }
};

QList<Key> enters(int count) { return QList<Key>(count, Key{Qt::Key_Return}); }

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::installEnterPressesButtons(qApp); }

    // Tab and Shift+Tab leave a read-only grid; the arrows move the row;
    // Enter does what a double click does, once.
    void readOnlyGridLetsTabThrough() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        QStandardItemModel model(3, 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c)));
        QTableView* grid = makeReadOnlyGrid(&window, &model);
        auto* after = new QLineEdit(&window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
            layout->addWidget(w);
        QSignalSpy acted(grid, &QTableView::doubleClicked);
        window.show();
        grid->setFocus();
        grid->setCurrentIndex(model.index(0, 0));
        press(&window, {{Qt::Key_Tab}});
        QCOMPARE(QApplication::focusWidget(), after);
        press(&window, {{Qt::Key_Tab, Qt::ShiftModifier}});
        QCOMPARE(QApplication::focusWidget(), grid);
        press(&window, {{Qt::Key_Down}, {Qt::Key_Return}});
        QCOMPARE(acted.size(), 1);
        QCOMPARE(acted.first().first().toModelIndex().row(), 1);
        press(&window, {{Qt::Key_Backtab, Qt::ShiftModifier}});
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Enter presses the focused push or tool button, as Space does.
    void enterPressesTheFocusedButton() {
        ui::installEnterPressesButtons(qApp);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* push = new QPushButton(QStringLiteral("新增"), &window);
        push->setAutoDefault(false);
        auto* tool = new QToolButton(&window);
        tool->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(push);
        layout->addWidget(tool);
        QSignalSpy pushed(push, &QPushButton::clicked);
        QSignalSpy tooled(tool, &QToolButton::clicked);
        window.show();
        push->setFocus();
        press(&window, {{Qt::Key_Return}});
        tool->setFocus();
        press(&window, {{Qt::Key_Enter, Qt::KeypadModifier}});
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(tooled.size(), 1);
    }

    // Down and Up on the closed list go through the names only; the command
    // entries are F2 and Ctrl+F; letters find a name by fragment or initials.
    void partyFieldKeys() {
        TestWorld world;
        PartyFixture fixture;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        PartyField field(&window, fixture.description());
        layout->addWidget(field.list());
        field.refill();
        window.show();
        field.list()->setFocus();
        QVERIFY(field.list()->toolTip().contains(QStringLiteral("F2")));
        press(&window, {{Qt::Key_Down}});
        QCOMPARE(field.party()->name, QStringLiteral("张三"));
        press(&window, {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}});
        QCOMPARE(field.party()->name, QStringLiteral("王五"));
        press(&window, {{Qt::Key_Up}, {Qt::Key_Up}});
        QCOMPARE(field.party()->name, QStringLiteral("张三"));
        QCOMPARE(fixture.created + fixture.found, 0);
        press(&window, {{Qt::Key_F2}});
        QCOMPARE(fixture.created, 1);
        QCOMPARE(field.party()->name, QStringLiteral("新客户"));
        press(&window, {{Qt::Key_F, Qt::ControlModifier}});
        QCOMPARE(fixture.found, 1);
        QVERIFY(!field.party());
        type(&window, QStringLiteral("ww"));
        QCOMPARE(field.party()->name, QStringLiteral("王五"));
        QTest::qWait(1100);  // a pause starts a new search text
        type(&window, QStringLiteral("zsf"));
        QCOMPARE(field.party()->name, QStringLiteral("张三丰"));
    }

    // A sale of three lines from the customer to completion. Keys pressed:
    //   z s                       the customer 张三 by its initials (the screen opens on it)
    //   F3                        the search field
    //   then for each line:  P n Enter Enter 2 Enter Enter
    //                        (the part, into the grid, open the editor, the
    //                         quantity, on to the price, add; the focus is
    //                         back in the search field, its text selected)
    //   F12                       complete ("确定完成吗？" yes, "是否打印?" no)
    void saleOfThreeLinesByKeys() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        screen.show();
        press(&screen, {});
        QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>(QStringLiteral("cbkh")));
        type(&screen, QStringLiteral("zs"));
        QCOMPARE(screen.document()->header().khcode, QStringLiteral("K1"));
        press(&screen, {{Qt::Key_F3}});
        for (const QString& code : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}) {
            type(&screen, code);
            press(&screen, {{Qt::Key_Return}});
            QCOMPARE(QApplication::focusWidget(), screen.partsGrid());
            world.dialogs.expect<SaleLineEditor>(QStringLiteral("TXH_xsbjFrm"), [](SaleLineEditor& e) {
                type(&e, QStringLiteral("2"));
                press(&e, {{Qt::Key_Return}, {Qt::Key_Return}});
            });
            press(&screen, {{Qt::Key_Return}});
            QCOMPARE(world.dialogs.pending(), 0);
            press(&screen, {});
            QCOMPARE(QApplication::focusWidget(), screen.findChild<QLineEdit*>(QStringLiteral("edtqttj")));
            QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("edtqttj"))->selectedText(), code);
        }
        QCOMPARE(screen.document()->lineCount(), 3);
        world.prompter.expect(QStringLiteral("sale.complete"), true);
        world.prompter.expect(QStringLiteral("sale.print"), false);
        press(&screen, {{Qt::Key_F12}});
        QCOMPARE(countRows(world.db(), QStringLiteral("pjxsmx")), 3);
        QCOMPARE(
            world.db().select(QStringLiteral("select xsdjine from pjxsmxsum")).number(0, QStringLiteral("xsdjine")),
            2 * (9 + 20 + 30.0));
        // The next sale starts on the customer again, the warehouse kept.
        QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>(QStringLiteral("cbkh")));
        QCOMPARE(screen.findChild<QComboBox*>(QStringLiteral("cbck"))->currentText(), QStringLiteral("总库"));
    }

    // Entering the parts grid without a customer points at the customer field.
    void saleRefusalFocusesTheCustomer() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        PartsSaleScreen screen;
        screen.show();
        press(&screen, {{Qt::Key_F3}});
        type(&screen, QStringLiteral("P1"));
        press(&screen, {{Qt::Key_Return}});
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请选择客户名称、仓库。")});
        QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>(QStringLiteral("cbkh")));
    }

    // Showing the sale's tab again gives the focus back to its parts grid:
    // that is no entry into the grid and asks for nothing; a click is one.
    void saleGridCheckedOnARealEntryOnly() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        QTabWidget tabs;
        auto* screen = new PartsSaleScreen;
        tabs.addTab(screen, QStringLiteral("配件销售"));
        tabs.addTab(new QLineEdit, QStringLiteral("维修台账"));
        tabs.show();
        press(&tabs, {});
        screen->partsGrid()->setFocus(Qt::OtherFocusReason);
        tabs.setCurrentIndex(1);
        tabs.setCurrentIndex(0);
        QCOMPARE(QApplication::focusWidget(), screen->partsGrid());
        QCOMPARE(world.prompter.texts(), QStringList());
        screen->partsGrid()->clearFocus();
        screen->partsGrid()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请选择客户名称、仓库。")});
    }

    // The bill opens on 外加工费; Tab leaves the remark (no tab character in
    // the printed text) and passes over the fields only shown.
    void billOpensOnItsFirstFeeAndTabLeavesTheRemark() {
        TestWorld world;
        world.signIn();
        addRepairOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("竣工"),
                       {{QStringLiteral("model"), QStringLiteral("轿车")}, {QStringLiteral("gsfl"), 50}});
        SettlementBill bill;
        bill.setOrder(QStringLiteral("WX2024070001"));
        bill.show();
        press(&bill, {});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtwjgf"));
        auto* remark = bill.findChild<QPlainTextEdit*>(QStringLiteral("membz"));
        remark->setFocus();
        const QString before = remark->toPlainText();
        press(&bill, {{Qt::Key_Tab}});
        QCOMPARE(remark->toPlainText(), before);
        QVERIFY(QApplication::focusWidget() != remark);
        QVERIFY(!QApplication::focusWidget()->property("readOnly").toBool());
    }

    // In the repair order's header Tab passes over the fields only shown and
    // Enter moves on from one field to fill to the next.
    void repairOrderHeaderByKeys() {
        TestWorld world;
        world.signIn();
        RepairOrderScreen screen;
        screen.setMode(RepairOrderScreen::Mode::New);
        screen.show();
        press(&screen, {});
        auto* name = screen.findChild<QLineEdit*>(QStringLiteral("edtkhmc"));
        auto* address = screen.findChild<QLineEdit*>(QStringLiteral("edtkhdz"));
        name->setFocus();
        press(&screen, {{Qt::Key_Return}});
        QCOMPARE(QApplication::focusWidget(), address);
        press(&screen, {{Qt::Key_Tab, Qt::ShiftModifier}});
        QCOMPARE(QApplication::focusWidget(), name);
        for (const char* shown : {"edtwxdh", "edtjdrq", "edtkhdm", "edtsclc", "edtvin", "edtjdy"})
            QVERIFY2(!(screen.findChild<QLineEdit*>(QLatin1String(shown))->focusPolicy() & Qt::TabFocus), shown);
    }

    // A stock-in of two lines, the supplier found in its picker. Keys pressed:
    //   Ctrl+F                    the supplier picker (the screen opens on the supplier)
    //     G 1 Down Enter          typed into its search field, into the results, picked
    //   F3                        the search field
    //   then for each line:  P n Enter Enter 3 Enter 5 Enter Enter Enter Enter Enter
    //                        (the part, into the grid, open the editor, the
    //                         quantity, the price, through the four prices
    //                         to add; the focus is back in the search field)
    //   Shift+Tab×4 Down          back over the parts grid, "QQ联系" and the purchaser
    //                             to the invoice type (open once there are lines), its first entry
    //   F12                       complete ("确定完成吗？" yes, "是否打印?" no)
    void stockInOfTwoLinesByKeys() {
        TestWorld world;
        world.signIn();
        setUpShop(world);
        StockInScreen screen;
        screen.show();
        press(&screen, {});
        QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>(QStringLiteral("cbgys")));
        world.dialogs.expect<SupplierPicker>(QStringLiteral("TJH_gyscxFrm"), [](SupplierPicker& p) {
            press(&p, {});
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            type(&p, QStringLiteral("G1"));
            press(&p, {{Qt::Key_Down}});
            QVERIFY(qobject_cast<QTableView*>(QApplication::focusWidget()));
            press(&p, {{Qt::Key_Return}});
        });
        press(&screen, {{Qt::Key_F, Qt::ControlModifier}});
        QCOMPARE(screen.document()->header().gcode, QStringLiteral("G1"));
        press(&screen, {{Qt::Key_F3}});
        for (const QString& code : {QStringLiteral("P1"), QStringLiteral("P2")}) {
            type(&screen, code);
            press(&screen, {{Qt::Key_Return}});
            QCOMPARE(QApplication::focusWidget(), screen.partsGrid());
            world.dialogs.expect<StockInLineEditor>(QStringLiteral("TJH_pjxzFrm"), [](StockInLineEditor& e) {
                type(&e, QStringLiteral("3"));
                press(&e, {{Qt::Key_Return}});
                type(&e, QStringLiteral("5"));
                for (int i = 0; i < 5; ++i)
                    press(&e, {{Qt::Key_Return}});
            });
            press(&screen, {{Qt::Key_Return}});
            QCOMPARE(world.dialogs.pending(), 0);
            press(&screen, {});
            QCOMPARE(QApplication::focusWidget(), screen.findChild<QLineEdit*>(QStringLiteral("edttj")));
        }
        QCOMPARE(screen.document()->lineCount(), 2);
        // The invoice type is open once the document holds lines.
        for (int i = 0; i < 4; ++i)
            press(&screen, {{Qt::Key_Backtab, Qt::ShiftModifier}});
        QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>(QStringLiteral("cbfplx")));
        press(&screen, {{Qt::Key_Down}});
        QCOMPARE(screen.document()->header().fplb, QStringLiteral("增值税发票"));
        world.prompter.expect(QStringLiteral("stockin.complete"), true);
        world.prompter.expect(QStringLiteral("stockin.print"), false);
        press(&screen, {{Qt::Key_F12}});
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmx")), 2);
    }

    // The rule of a small add-a-row dialog: Enter moves on over the fields
    // that cannot be filled now, and in the last fillable one presses the
    // adding button, once.
    void enterAddsFromTheLastField_data() {
        QTest::addColumn<QString>("second");  // the second field: "", "readOnly", "hidden", "disabled"
        QTest::addColumn<int>("count");       // Enter pressed from the first field
        QTest::addColumn<int>("added");
        QTest::newRow("fillable: the first Enter moves on") << "" << 1 << 0;
        QTest::newRow("fillable: the second Enter adds") << "" << 2 << 1;
        QTest::newRow("read-only: passed over, adds") << "readOnly" << 1 << 1;
        QTest::newRow("hidden: passed over, adds") << "hidden" << 1 << 1;
        QTest::newRow("disabled: passed over, adds") << "disabled" << 1 << 1;
    }
    void enterAddsFromTheLastField() {
        QFETCH(QString, second);
        QFETCH(int, count);
        QFETCH(int, added);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* last = new QLineEdit(&window);
        auto* add = new QPushButton(QStringLiteral("增加"), &window);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(last), static_cast<QWidget*>(add)})
            layout->addWidget(w);
        last->setReadOnly(second == QLatin1String("readOnly"));
        last->setHidden(second == QLatin1String("hidden"));
        last->setDisabled(second == QLatin1String("disabled"));
        ui::enterAddsFromLastField({first, last}, add);
        QSignalSpy pressed(add, &QPushButton::clicked);
        window.show();
        first->setFocus();
        press(&window, enters(count));
        QCOMPARE(pressed.size(), added);
        if (!added)
            QCOMPARE(QApplication::focusWidget(), last);
    }

    // The record editor's form of the rule: Enter in its first field moves
    // on, in its last field saves.
    void recordEditorAddsFromItsLastField() {
        TestWorld world;
        TwoFieldEditor editor;
        editor.show();
        editor.findChild<QLineEdit*>(QStringLiteral("edta"))->setFocus();
        press(&editor, {{Qt::Key_Return}});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtb"));
        QCOMPARE(editor.saves, 0);
        press(&editor, {{Qt::Key_Return}});
        QCOMPARE(editor.saves, 1);
    }

    // The line editors' rule: Enter in the confirming field presses 确定,
    // whatever field follows it; Enter elsewhere moves on; an editor that
    // only shows (确定 hidden) saves nothing.
    void confirmingFieldPressesOk_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("detailsOnly");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("focus");  // after the Enter; empty: any other field
        QTest::newRow("quantity: on to the price") << "edtsl" << false << 0 << "edtdj";
        QTest::newRow("price: confirms") << "edtdj" << false << 1 << "edtdj";
        QTest::newRow("remark after it: moves on") << "edtbz" << false << 0 << "";
        QTest::newRow("price, details only: nothing") << "edtdj" << true << 0 << "edtdj";
    }
    void confirmingFieldPressesOk() {
        QFETCH(QString, from);
        QFETCH(bool, detailsOnly);
        QFETCH(int, saves);
        QFETCH(QString, focus);
        TestWorld world;
        PriceConfirmsEditor editor;
        if (detailsOnly)
            editor.setRole(EditorRole::Details);
        editor.show();
        editor.findChild<QLineEdit*>(from)->setFocus();
        press(&editor, {{Qt::Key_Return}});
        QCOMPARE(editor.saves, saves);
        const QString now = QApplication::focusWidget()->objectName();
        if (focus.isEmpty())
            QVERIFY2(now != from, qPrintable(now));
        else
            QCOMPARE(now, focus);
    }

    // 仓库信息管理 opens on the warehouse's name; Enter walks the band and
    // adds it from the last field, and the dialog is on the name again.
    // Keys: Q K Enter 0 Enter Enter×5.
    void warehouseOpensOnItsNameAndEnterAdds() {
        TestWorld world;
        world.signIn();
        WarehouseDialog dialog;
        dialog.show();
        press(&dialog, {});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtckm"));
        type(&dialog, QStringLiteral("QK"));
        press(&dialog, {{Qt::Key_Return}});
        type(&dialog, QStringLiteral("0"));
        press(&dialog, enters(6));
        QCOMPARE(world.prompter.texts(), QStringList());
        QCOMPARE(countRows(world.db(), QStringLiteral("depot"), QStringLiteral("kfname='QK'")), 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtckm"));
    }

    // The workbench comes forward with 维修台账 focused (the first usable
    // button without that right): Enter opens it.
    void workbenchEnterOpensItsDefault_data() {
        QTest::addColumn<QString>("withheld");  // a menu item the operator may not use
        QTest::addColumn<QString>("opened");
        QTest::newRow("维修台账") << ""
                                  << "D00";
        QTest::newRow("without 维修台账: the first usable") << "D00"
                                                            << "G01";
    }
    void workbenchEnterOpensItsDefault() {
        QFETCH(QString, withheld);
        QFETCH(QString, opened);
        TestWorld world;
        QStringList run;
        // (without the reports' right: no dashboard to read)
        WorkbenchScreen bench([withheld](const QString& item) { return item != withheld && item != "F00"; },
                              [&run](const QString& item) { run << item; });
        bench.show();
        press(&bench, {{Qt::Key_Return}});
        QCOMPARE(run, QStringList{opened});
    }

    // Every menu of the main menu opens by Alt and a letter of its own.
    void mainMenusHaveTheirOwnMnemonics() {
        TestWorld world;
        world.signIn();
        MainWindow frame;
        QSet<QString> letters;
        for (QAction* menu : frame.menuBar()->actions()) {
            if (menu->objectName() == QLatin1String("gxsm"))
                continue;  // the release notes' link, not a menu
            const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(menu->text()));
            QVERIFY2(!letters.contains(mnemonic.toString()), qPrintable(menu->text()));
            letters << mnemonic.toString();
        }
        QVERIFY(letters.size() >= 10);
    }

    // The keys a screen has are named where the mouse rests, and a button
    // that shows only a symbol says what it does.
    void keysAndSymbolsNamedInToolTips() {
        TestWorld world;
        world.signIn();
        RepairOrderScreen order;
        SettlementBill bill;
        const QList<std::pair<QWidget*, const char*>> named{
            {&order, "toolwczd"}, {&order, "toolwcxg"}, {&bill, "ToolButton8"}, {&bill, "SpeedButton1"}};
        for (const auto& [screen, button] : named) {
            const QString tip = screen->findChild<QToolButton*>(QLatin1String(button))->toolTip();
            QVERIFY2(tip.contains(QLatin1String("F12")) || tip.contains(QLatin1String("Ins")), button);
        }
        ui::installSymbolButtonTips(qApp);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* symbol = new QPushButton(QStringLiteral("…"), &window);
        auto* worded = new QPushButton(QStringLiteral("查询"), &window);
        auto* own = new QPushButton(QStringLiteral("…"), &window);
        own->setToolTip(QStringLiteral("选择客户"));
        for (QWidget* w : {symbol, worded, own})
            layout->addWidget(w);
        window.show();
        QCOMPARE(symbol->toolTip(), QStringLiteral("选择…"));
        QCOMPARE(worded->toolTip(), QString());
        QCOMPARE(own->toolTip(), QStringLiteral("选择客户"));
    }

    // A wrong password at sign-in stays selected in its field, so the next
    // keys type it anew. Keys: w r o n g Enter.
    void wrongPasswordAtSignInIsSelected() {
        TestWorld world;
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file(QStringLiteral("jdt.gif"))));
        LoginWindow window;
        QVERIFY(window.prepare());
        window.show();
        auto* password = window.findChild<QLineEdit*>(QStringLiteral("edtmm"));
        password->setFocus();
        type(&window, QStringLiteral("wrong"));
        press(&window, {{Qt::Key_Return}});
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("密码错误。")});
        QVERIFY(!window.loginSucceeded());
        QCOMPARE(QApplication::focusWidget(), password);
        QCOMPARE(password->selectedText(), QStringLiteral("wrong"));
    }

    // The password change opens on the old password; Enter walks the three
    // and presses 确定; a refusal selects the password at fault.
    void passwordChangeSelectsTheFault_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selected");
        QTest::newRow("old password wrong") << "bad"
                                            << "new"
                                            << "原密码输入错误。"
                                            << "edtjmm";
        QTest::newRow("new password typed differently") << ""
                                                        << "neu"
                                                        << "新密码两次输入不一致。"
                                                        << "edtxmm";
    }
    void passwordChangeSelectsTheFault() {
        QFETCH(QString, old);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        TestWorld world;
        world.signIn();
        PasswordChangeDialog dialog;
        dialog.show();
        press(&dialog, {});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtjmm"));
        for (const QString& text : {old, QStringLiteral("new"), confirmation}) {
            type(&dialog, text);
            press(&dialog, {{Qt::Key_Return}});
        }
        QCOMPARE(world.prompter.texts(), QStringList{message});
        QVERIFY(dialog.isVisible());
        auto* fault = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QCOMPARE(fault->objectName(), selected);
        QVERIFY(!fault->text().isEmpty());
        QCOMPARE(fault->selectedText(), fault->text());
    }

    // An item picked from the catalogue comes with the order's mechanic, as
    // a typed row does; an item without hours is refused before the
    // completion question is asked. Keys: on the charge standard Down;
    // Ctrl+F, in the catalogue Down Enter (taken) Esc; in the items grid
    // Down C H K Enter (a typed row without hours); the rest of the header
    // filled in directly; F12.
    void catalogueItemHasTheMechanicAndCompletionChecksFirst() {
        NewOrder o;
        TestWorld& world = o.world;
        RepairOrderScreen& order = o.order;
        press(&order, {});
        auto* standard = order.findChild<QComboBox*>(QStringLiteral("cbsfbz"));
        standard->setFocus();
        press(&order, {{Qt::Key_Down}});
        world.dialogs.expect<RepairItemPicker>(QStringLiteral("TWX_wxxmlbFrm"), [](RepairItemPicker& p) {
            press(&p, {{Qt::Key_Down}, {Qt::Key_Return}, {Qt::Key_Escape}});
        });
        press(&order, {{Qt::Key_F, Qt::ControlModifier}});
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(order.document()->lineCount(), 1);
        QCOMPARE(order.document()->lines().first().xmmc, QStringLiteral("换机油"));
        QCOMPARE(order.document()->lines().first().mechanic, QStringLiteral("李师傅"));

        order.itemGrid()->setFocus();
        press(&order, {{Qt::Key_Down}});
        type(&order, QStringLiteral("CHK"));
        press(&order, {{Qt::Key_Return}});
        for (const auto& [field, text] :
             {std::pair{"edtcp", "A123"}, std::pair{"edtbclc", "5100"}, std::pair{"edtsj", "WANG"}})
            order.findChild<QLineEdit*>(QLatin1String(field))->setText(QLatin1String(text));
        order.findChild<QComboBox*>(QStringLiteral("cbwxfl"))->setCurrentIndex(0);
        order.findChild<QLineEdit*>(QStringLiteral("edtkhmc"))->setText(QStringLiteral("张三"));
        press(&order, {{Qt::Key_F12}});
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("请输入工时，并指定维修人员。")});
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_receive")), 0);
    }

    // 打开 on the bill (Ctrl+O) lists the orders a bill may be opened for,
    // in the workshop or completed, and loads the chosen one's bill. Keys:
    // Ctrl+O, in the list 0 0 0 2 Down Enter.
    void billOpensAnotherOrderByKeys() {
        TestWorld world;
        world.signIn();
        addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
        const QList<std::pair<const char*, const char*>> orders{
            {"WX2024070001", "竣工"}, {"WX2024070002", "在修"}, {"WX2024070003", "已结"}};
        for (const auto& [number, state] : orders)
            addRepairOrder(world.db(), QLatin1String(number), QString::fromUtf8(state),
                           {{QStringLiteral("khcode"), QStringLiteral("K1")}});
        SettlementBill bill;
        bill.setOrder(QStringLiteral("WX2024070001"));
        bill.show();
        QVERIFY(bill.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->toolTip().contains(QLatin1String("Ctrl")));
        world.dialogs.expect<OpenOrdersPicker>(QStringLiteral("TWX_dkwxdFrm"), [](OpenOrdersPicker& p) {
            press(&p, {});
            QCOMPARE(p.model()->rowCount(), 2);
            type(&p, QStringLiteral("0002"));
            press(&p, {{Qt::Key_Down}, {Qt::Key_Return}});
        });
        press(&bill, {{Qt::Key_O, Qt::ControlModifier}});
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(bill.bill().wxNo, QStringLiteral("WX2024070002"));
    }

    // A repair order of two items through to 收款 with a part and a
    // discount. Keys pressed on the order (it opens on the plate):
    //   A 1 2 3 Enter             the plate, looked up: one vehicle, its
    //                             details taken; the focus on 本次里程
    //   5 1 0 0 Enter Enter       this mileage; over the fuel level
    //   W A N G Enter Enter       the driver; over his ID number
    //   Down Enter Enter          the order category 保养; over the business
    //   Down Enter                the charge standard 标准
    //   Enter×4                   over the salesperson, the card and the two
    //                             check boxes into the items grid
    //   Down C H K Enter 2 Enter  a typed row: the item, its hours (the rate
    //                             and the mechanic 李师傅 come with the row)
    //   Down X Y Z Enter 1 Enter  the second item
    //   F12                       完成制单 ("确定完成吗？" yes, "是否打印接待单?" no)
    // and on its bill (it opens on 外加工费):
    //   Insert                    配件编辑
    //     P 9 Enter J Y L Enter B J Enter Enter Enter Enter
    //                             code, name, origin; over series, model, unit
    //     1 Enter 8 0 Enter       quantity, price: the part is added
    //   Tab Tab 2 0               to 优惠金额, the discount
    //   F12                       收款 ("确定收款吗？" yes, "是否打印?" no)
    void repairOrderToPaymentByKeys() {
        NewOrder o;
        TestWorld& world = o.world;
        RepairOrderScreen& order = o.order;
        press(&order, {});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtcp"));
        type(&order, QStringLiteral("A123"));
        press(&order, {{Qt::Key_Return}});
        QCOMPARE(order.header().khmc, QStringLiteral("张三"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtbclc"));
        type(&order, QStringLiteral("5100"));
        press(&order, enters(2));
        type(&order, QStringLiteral("WANG"));
        press(&order, enters(2) + QList<Key>{{Qt::Key_Down}, {Qt::Key_Return}, {Qt::Key_Return}, {Qt::Key_Down}});
        press(&order, enters(5));
        QCOMPARE(QApplication::focusWidget(), order.itemGrid());
        for (const auto& [name, hours] : {std::pair{"CHK", "2"}, std::pair{"XYZ", "1"}}) {
            press(&order, {{Qt::Key_Down}});
            type(&order, QLatin1String(name));
            press(&order, {{Qt::Key_Return}});
            QCoreApplication::processEvents();  // the cell's editor closes after the key
            type(&order, QLatin1String(hours));
            press(&order, {{Qt::Key_Return}});
            QCoreApplication::processEvents();
        }
        const repairorder::Header h = order.header();
        QCOMPARE(h.bclc, QStringLiteral("5100"));
        QCOMPARE(h.motorman, QStringLiteral("WANG"));
        QCOMPARE(h.flmc, QStringLiteral("保养"));
        QCOMPARE(h.sfbzmc, QStringLiteral("标准"));
        QCOMPARE(order.document()->lineCount(), 2);
        world.prompter.expect(QStringLiteral("repairorder.complete"), true);
        world.prompter.expect(QStringLiteral("repairorder.print"), false);
        press(&order, {{Qt::Key_F12}});
        QVERIFY(!order.isVisible());
        Db& db = world.db();
        const QString wxNo = db.scalar(QStringLiteral("select wx_no from wx_receive")).toString();
        QCOMPARE(db.scalar(QStringLiteral("select sum(wxgsjine) from wx_xmtab where wx_man=:m"),
                           {{QStringLiteral("m"), QStringLiteral("李师傅")}})
                     .toDouble(),
                 (2 + 1) * 40.0);

        SettlementBill bill;
        bill.setOrder(wxNo);
        bill.show();
        press(&bill, {});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtwjgf"));
        world.dialogs.expect<SettlementPartDialog>(QStringLiteral("TWX_jsxzpjFrm"), [](SettlementPartDialog& d) {
            press(&d, {});
            for (const char* text : {"P9", "JYL", "BJ", "", "", "", "1"}) {
                type(&d, QLatin1String(text));
                press(&d, {{Qt::Key_Return}});
            }
            type(&d, QStringLiteral("80"));
            press(&d, {{Qt::Key_Return}});
        });
        press(&bill, {{Qt::Key_Insert}});
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(bill.partGrid()->rowCount(), 1);
        press(&bill, {{Qt::Key_Tab}, {Qt::Key_Tab}});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtyhe"));
        type(&bill, QStringLiteral("20"));
        world.prompter.expect(QStringLiteral("settlement.pay"), true);
        world.prompter.expect(QStringLiteral("settlement.print"), false);
        press(&bill, {{Qt::Key_F12}});
        QCOMPARE(db.scalar(QStringLiteral("select wxjd from wx_receive")).toString(), QStringLiteral("已结"));
        const SqlTable paid = db.select(QStringLiteral("select gsf,llf,yhjine,sjjine from wx_expense"));
        QCOMPARE(paid.rowCount(), 1);
        QCOMPARE(paid.number(0, QStringLiteral("gsf")), 120.0);
        QCOMPARE(paid.number(0, QStringLiteral("llf")), 80.0);
        QCOMPARE(paid.number(0, QStringLiteral("yhjine")), 20.0);
        QCOMPARE(paid.number(0, QStringLiteral("sjjine")), 180.0);
        QCOMPARE(countRows(db, QStringLiteral("wx_pjmx"), QStringLiteral("pjcode='P9'")), 1);
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
