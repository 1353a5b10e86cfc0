// The repair order dialog driven through its widgets: an order typed from
// the main window (the ledger opens first) is saved with its number and
// shown in the ledger; the plate lookup with none, one and several
// vehicles; an open order loaded for modify gets the next item code; the
// void on the screen asks for the right and refuses while items remain.

#include "app/document_line_model.h"
#include "app/ui/screen_registry.h"
#include "masterdata/ui/vehicle_screens.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/repair_order_dialogs.h"
#include "repair/ui/repair_order_screen.h"
#include "shell/ui/main_window.h"
#include "support/repair_workshop.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

void registerAppScreens();
void registerRepairScreens();

namespace {

// Seeds one customer with a mobile and no line phone, one vehicle of that customer at mileage 5000
// with a VIN, the shared repair workshop and catalogue item XM02 with 1.5 hours. Because the
// customer has only a mobile, the phone shown on the order gets a leading blank. The mileage
// becomes the previous reading 5000 and the current one 5001.
void workshop(Db& db) {
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"),
                {{QStringLiteral("handset1"), QStringLiteral("13800000000")},
                 {QStringLiteral("qqcode"), QStringLiteral("12345")}});
    addVehicle(db, QStringLiteral("粤A12345"), QStringLiteral("K1"),
               {{QStringLiteral("mileage"), 5000}, {QStringLiteral("vincode"), QStringLiteral("VIN1")}});
    addRepairWorkshop(db);
    // XM02 is on file here, so newCatalogueItem can use it to hit the duplicate code refusal.
    insertRow(db, QStringLiteral("wxxm"),
              {{QStringLiteral("xmdm"), QStringLiteral("XM02")},
               {QStringLiteral("xmmc"), QStringLiteral("换刹车片")},
               {QStringLiteral("man_haur"), 1.5}});
}

// Writes one order header with the given number and wxjd, plus its item rows, straight into the
// tables without going through the order code. The header carries a driver, category, standard and
// rate, so the order can be loaded for modify or view as it stands.
void storeOrder(Db& db, const QString& wxNo, const QString& wxjd, const QStringList& codes) {
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("wx_date"), QStringLiteral("2024-07-15 08:00:00")},
               {QStringLiteral("cpcode"), QStringLiteral("粤A12345")},
               {QStringLiteral("khcode"), QStringLiteral("K1")},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("motorman"), QStringLiteral("王五")},
               {QStringLiteral("flmc"), QStringLiteral("保养")},
               {QStringLiteral("sfbzmc"), QStringLiteral("标准")},
               {QStringLiteral("gsfl"), 40},
               {QStringLiteral("bclc"), QStringLiteral("5001")},
               {QStringLiteral("wxjd"), wxjd}});
    // One item row per code, each 1 hour at 40 and already dispatched. The stored codes decide
    // what the next typed item continues from: with 1001 and 1002 stored, the modify test expects
    // 1003.
    for (const QString& code : codes)
        insertRow(db, QStringLiteral("wx_xmtab"),
                  {{QStringLiteral("wx_no"), wxNo},
                   {QStringLiteral("xmdm"), code},
                   {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
                   {QStringLiteral("man_haur"), 1},
                   {QStringLiteral("gsfl"), 40},
                   {QStringLiteral("wxgsjine"), 40},
                   {QStringLiteral("wx_man"), QStringLiteral("李师傅")},
                   {QStringLiteral("wxpg_date"), QStringLiteral("2024-07-15 08:00:00")},
                   {QStringLiteral("dxwxjd"), QStringLiteral("正在修理")}});
}

// A new order shown on the screen, in the workshop above.
struct NewOrder {
    // Declared before the screen, so the world is built before the screen and destroyed after it.
    TestWorld world;
    RepairOrderScreen screen;
    // Sign-in and seeding run before setMode, so New mode finds the operator and the workshop data
    // when it fills its fields.
    NewOrder() {
        world.signIn();
        workshop(world.db());
        screen.setMode(RepairOrderScreen::Mode::New);
        screen.show();
    }
};

// Builds an item as the person would type it: a name, hours and a mechanic, with xmdm left empty,
// so saving gives it a line number.
repairorder::Item typedItem(const QString& name, const char* hours) {
    repairorder::Item i;
    i.xmmc = name;
    i.hours = Decimal::parse(QString::fromLatin1(hours));
    i.mechanic = QStringLiteral("李师傅");
    return i;
}

}  // namespace

// Each slot builds its own TestWorld. dialogs.expect scripts the next modal dialog with the given
// object name, and prompter.expect answers the next question with the given key in the order
// registered.
class RepairOrderScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs the whole path from the main window's action through the modal order screen, the item
    // picker and the completion prompts, then checks the stored rows and the ledger.
    void orderTypedFromTheMenuIsSavedAndShownInTheLedger() {
        TestWorld world;
        world.signIn();
        workshop(world.db());
        // The registry is cleared and refilled, so runAction("wxd") resolves against these two
        // sets of registrations only.
        screens::clear();
        registerAppScreens();
        registerRepairScreens();
        MainWindow frame;
        frame.operatorSignedIn();
        frame.show();

        // The number is captured inside the script, so it can be checked after the save against
        // the stored one: the number shown on opening must be the one saved.
        QString shownNumber;
        world.dialogs.expect<RepairOrderScreen>(QStringLiteral("TWX_wxdFrm"), [&](RepairOrderScreen& s) {
            QCOMPARE(s.statusText(), QStringLiteral("新建"));
            shownNumber = fieldText(&s, QStringLiteral("edtwxdh"));
            QCOMPARE(fieldText(&s, QStringLiteral("edtjdy")), QStringLiteral("管理员"));
            // "A123" is only part of the plate. It matches a single vehicle, so the lookup fills
            // the fields itself with no query dialog.
            setText(&s, QStringLiteral("edtcp"), QStringLiteral("A123"));
            click(&s, QStringLiteral("spbclcx"));
            // One vehicle: filled without a dialog; the mobile behind a blank.
            QCOMPARE(fieldText(&s, QStringLiteral("edtcp")), QStringLiteral("粤A12345"));
            QCOMPARE(fieldText(&s, QStringLiteral("edtkhmc")), QStringLiteral("张三"));
            // The customer has a mobile and no line phone, which gives the leading blank (see the
            // contactPhone cases in the other test file).
            QCOMPARE(fieldText(&s, QStringLiteral("edtdh")), QStringLiteral(" 13800000000"));
            // Previous mileage is the vehicle's 5000; the current mileage starts one higher at
            // 5001.
            QCOMPARE(fieldText(&s, QStringLiteral("edtsclc")), QStringLiteral("5000"));
            QCOMPARE(fieldText(&s, QStringLiteral("edtbclc")), QStringLiteral("5001"));
            setText(&s, QStringLiteral("edtsj"), QStringLiteral("王五"));
            // Index 0 picks the first category and standard; both are required, or the save is
            // refused.
            child<QComboBox>(&s, QStringLiteral("cbwxfl"))->setCurrentIndex(0);
            child<QComboBox>(&s, QStringLiteral("cbsfbz"))->setCurrentIndex(0);
            // The picker's script is already registered by the expect below, since both expects
            // run before runAction opens this screen. This click therefore drives the picker and
            // returns with two rows.
            click(&s, QStringLiteral("SpeedButton6"));  // the chooser, scripted below
            // Picked items come with the order's mechanic; the person may name another.
            const int mechanic = s.itemModel()->columnIndex(QStringLiteral("wx_man"));
            for (int row = 0; row < 2; ++row)
                QVERIFY(s.itemModel()->setData(s.itemModel()->index(row, mechanic), QStringLiteral("李师傅")));
            // Added to the document directly, bypassing the grid. It has no code, so the save
            // gives it the third line number.
            s.document()->addLine(typedItem(QStringLiteral("检查底盘"), "1"));
            // Completing asks two questions, scripted below: complete is answered yes, print no.
            click(&s, QStringLiteral("toolwczd"));
        });
        world.dialogs.expect<RepairItemPicker>(QStringLiteral("TWX_wxxmlbFrm"), [](RepairItemPicker& p) {
            // The workshop lists two catalogue items; row 0 is the one stored first as item 1001.
            QCOMPARE(p.model()->rowCount(), 2);
            p.grid()->setCurrentIndex(p.model()->index(0, 0));
            click(&p, QStringLiteral("tooldjqx"));  // 项目选中: taken, stays open
            // Taking the same name a second time is refused, so the order ends with three items
            // and not four.
            click(&p, QStringLiteral("tooldjqx"));  // the same name again: not taken
            p.grid()->setCurrentIndex(p.model()->index(1, 0));
            click(&p, QStringLiteral("tooldjzf"));  // 选中返回: taken and closed
            // The picker either closed or was accepted; either outcome shows 选中返回 ended it.
            QVERIFY(!p.isVisible() || p.result() == QDialog::Accepted);
        });
        // Registered before runAction, so the answers are ready when the script's completion click
        // asks.
        world.prompter.expect(QStringLiteral("repairorder.complete"), true);
        world.prompter.expect(QStringLiteral("repairorder.print"), false);
        frame.runAction(QStringLiteral("wxd"));
        world.dialogs.verifyFinished();

        Db& db = world.db();
        // Exactly one order was written, and its number is the one shown when the screen opened.
        QCOMPARE(countRows(db, QStringLiteral("wx_receive")), 1);
        const QString wxNo = db.scalar(QStringLiteral("select wx_no from wx_receive")).toString();
        QCOMPARE(wxNo, shownNumber);
        QCOMPARE(db.scalar(QStringLiteral("select wxjd from wx_receive")).toString(), QStringLiteral("在修"));
        const SqlTable items = repairorder::storedItems(db, wxNo);
        QCOMPARE(items.rowCount(), 3);
        // A new order numbers its items 1001, 1002, 1003 in row order. The picked rows lose their
        // catalogue codes, but item 1 keeps the catalogue's 1.5 hours.
        QCOMPARE(items.text(0, QStringLiteral("xmdm")), QStringLiteral("1001"));
        QCOMPARE(items.text(1, QStringLiteral("xmdm")), QStringLiteral("1002"));
        QCOMPARE(items.text(2, QStringLiteral("xmdm")), QStringLiteral("1003"));
        QCOMPARE(items.text(0, QStringLiteral("xmmc")), QStringLiteral("换机油"));
        QCOMPARE(items.decimal(1, QStringLiteral("wxgsjine")).toString(), QStringLiteral("60"));  // 1.5 h x 40
        // The ledger opened first and now shows the new order.
        RepairLedgerScreen* ledger = openRepairLedger();
        QVERIFY(ledger);
        // The order just saved is the ledger's current row.
        QCOMPARE(ledger->selectedOrder().value(QStringLiteral("wx_no")).toString(), wxNo);
    }

    // When filled equals typed, nothing was found: the prompt to add the vehicle is declined and
    // the plate stays as typed.
    void plateLookup_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dialog");  // the dialog that opens, or none
        QTest::addColumn<QString>("filled");  // the plate filled in
        // "12345" is a substring of one plate only.
        QTest::newRow("one vehicle") << "12345"
                                     << ""
                                     << "粤A12345";
        // "粤A" matches both of the customer's vehicles, so the query opens. Its script takes row
        // 1, the second plate in list order.
        QTest::newRow("two vehicles: the query") << "粤A"
                                                 << "TWX_clcxFrm"
                                                 << "粤A99999";
        // No plate contains "京B", so no dialog opens; only the add-vehicle prompt appears.
        QTest::newRow("none: asked to add, declined") << "京B"
                                                      << ""
                                                      << "京B";
    }
    void plateLookup() {
        QFETCH(QString, typed);
        QFETCH(QString, dialog);
        QFETCH(QString, filled);
        TestWorld world;
        world.signIn();
        workshop(world.db());
        // A second vehicle of the same customer, so a found plate always yields customer code K1.
        addVehicle(world.db(), QStringLiteral("粤A99999"), QStringLiteral("K1"));
        RepairOrderScreen screen;
        screen.setMode(RepairOrderScreen::Mode::New);
        screen.show();
        setText(&screen, QStringLiteral("edtcp"), typed);
        // The query script is registered only for the two-vehicle row. verifyFinished then checks
        // the scripted dialogs against what actually opened.
        if (!dialog.isEmpty())
            world.dialogs.expect<VehicleQueryDialog>(dialog, [](VehicleQueryDialog& q) {
                QCOMPARE(q.grid()->model()->rowCount(), 2);
                q.grid()->setCurrentIndex(q.grid()->model()->index(1, 0));
                click(&q, QStringLiteral("SpeedButton1"));
            });
        // Only the not-found row expects the add-vehicle question.
        if (filled == typed)
            world.prompter.expect(QStringLiteral("repairorder.addVehicle"), false);
        click(&screen, QStringLiteral("spbclcx"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtcp")), filled);
        // A found vehicle brings its owner's code; a declined add leaves the code empty.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtkhdm")), filled == typed ? QString() : QStringLiteral("K1"));
        world.dialogs.verifyFinished();
    }

    // Three vehicles: two of K1 and one of K2. With no filter they are listed in plate order. Each
    // filter narrows by the part typed: "9999" inside a plate, "K2" as the customer code, "李" in
    // the owner's name, "VIN1" as the VIN.
    void vehicleQuery_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plates");  // the plates listed, in order
        QTest::newRow("no filter") << "edtcp"
                                   << ""
                                   << "粤A12345,粤A99999,粤B88888";
        QTest::newRow("plate") << "edtcp"
                               << "9999"
                               << "粤A99999";
        QTest::newRow("customer code") << "edtkhdm"
                                       << "K2"
                                       << "粤B88888";
        QTest::newRow("customer name") << "edtkhmc"
                                       << "李"
                                       << "粤B88888";
        QTest::newRow("VIN") << "edtdp"
                             << "VIN1"
                             << "粤A12345";
    }
    // Each field narrows the vehicles; Enter chooses the current row.
    void vehicleQuery() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, plates);
        TestWorld world;
        world.signIn();
        workshop(world.db());
        addVehicle(world.db(), QStringLiteral("粤A99999"), QStringLiteral("K1"));
        addCustomer(world.db(), QStringLiteral("K2"), QStringLiteral("李四"));
        addVehicle(world.db(), QStringLiteral("粤B88888"), QStringLiteral("K2"));
        // Built before the expect. modal::run then shows it, and the script runs while it is open.
        VehicleQueryDialog query;
        world.dialogs.expect<VehicleQueryDialog>(QStringLiteral("TWX_clcxFrm"), [&](VehicleQueryDialog& q) {
            setText(&q, field, text);
            QStringList listed;
            for (int row = 0; row < q.model()->rowCount(); ++row)
                listed << q.model()->text(row, QStringLiteral("cpcode"));
            QCOMPARE(listed.join(QLatin1Char(',')), plates);
            // Enter on the grid accepts the current row. The check below expects the first plate
            // listed, so the current row is the first one.
            QTest::keyClick(q.grid(), Qt::Key_Return);
        });
        QCOMPARE(modal::run(query), int(QDialog::Accepted));
        QCOMPARE(query.chosenVehicle().value(QStringLiteral("cpcode")).toString(),
                 plates.section(QLatin1Char(','), 0, 0));
    }

    // Two stored orders. Only the one in 在修 is offered for opening, and loading it switches the
    // screen to modify.
    void openOrderForModify() {
        TestWorld world;
        world.signIn();
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("在修"),
                   {QStringLiteral("1001"), QStringLiteral("1002")});
        storeOrder(world.db(), QStringLiteral("WX2024070002"), QStringLiteral("已结"), {QStringLiteral("1001")});
        RepairOrderScreen screen;
        screen.setMode(RepairOrderScreen::Mode::New);
        screen.show();
        world.dialogs.expect<OpenOrdersPicker>(QStringLiteral("TWX_dkwxdFrm"), [](OpenOrdersPicker& p) {
            // The 已结 order is left out of the picker's list.
            QCOMPARE(p.model()->rowCount(), 1);  // only the order in 在修
            click(&p, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("tooldkdj"));
        // Modify swaps the buttons: toolwcxg saves the changes and toolwczd is hidden.
        QCOMPARE(screen.statusText(), QStringLiteral("修改"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtwxdh")), QStringLiteral("WX2024070001"));
        QVERIFY(child<QToolButton>(&screen, QStringLiteral("toolwcxg"))->isVisibleTo(&screen));
        QVERIFY(!child<QToolButton>(&screen, QStringLiteral("toolwczd"))->isVisibleTo(&screen));
        // Looking up a vehicle is refused while an order is loaded; the message asks to cancel the
        // current document first.
        click(&screen, QStringLiteral("spbclcx"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请先取消当前单据。"));

        // The added item has no code. The save continues after the stored 1001 and 1002 with 1003
        // and leaves its wxpg_date empty.
        screen.document()->addLine(typedItem(QStringLiteral("加项"), "2"));
        world.prompter.expect(QStringLiteral("repairorder.complete"), true);
        click(&screen, QStringLiteral("toolwcxg"));
        const SqlTable items = repairorder::storedItems(world.db(), QStringLiteral("WX2024070001"));
        QCOMPARE(items.rowCount(), 3);
        QCOMPARE(items.text(2, QStringLiteral("xmdm")), QStringLiteral("1003"));
        QCOMPARE(items.text(2, QStringLiteral("wxpg_date")), QString());
        // A successful modify save closes the screen as accepted.
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    // Operator 7 starts without the void right. Once it is granted, the void is still refused
    // while the screen holds an item, and it succeeds only after that row is deleted on the
    // screen.
    void voidOnTheScreen() {
        TestWorld world;
        world.signIn(QStringLiteral("7"), QStringLiteral("小王"));
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("在修"), {QStringLiteral("1001")});
        RepairOrderScreen screen;
        screen.setMode(RepairOrderScreen::Mode::Modify, QStringLiteral("WX2024070001"));
        screen.show();
        QCOMPARE(screen.itemModel()->rowCount(), 1);
        click(&screen, QStringLiteral("tooldjzf"));
        // Without the right, the refusal comes before any question is asked.
        QCOMPARE(world.prompter.lastText(), QStringLiteral("没有维修单作废权限。"));

        // A czy_qx row with xh 7 and qxh T04 grants operator 7 the void (mayVoid in the other file
        // checks the same row).
        insertRow(world.db(), QStringLiteral("czy_qx"),
                  {{QStringLiteral("xh"), QStringLiteral("7")}, {QStringLiteral("qxh"), QStringLiteral("T04")}});
        // The confirmation is scripted as yes, yet the void is refused because the screen still
        // shows one item.
        world.prompter.expect(QStringLiteral("repairorder.void"), true);
        click(&screen, QStringLiteral("tooldjzf"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("存在领料或维修项目不能作废。"));

        // Selects a cell in the only row, so SpeedButton4 deletes that row.
        screen.itemGrid()->setCurrentIndex(screen.itemModel()->index(0, 1));
        world.prompter.expect(QStringLiteral("repairorder.deleteItem"), true);
        click(&screen, QStringLiteral("SpeedButton4"));
        world.prompter.expect(QStringLiteral("repairorder.void"), true);
        click(&screen, QStringLiteral("tooldjzf"));
        // With the screen empty and nothing issued, the order's wxjd becomes 作废.
        QCOMPARE(world.db().scalar(QStringLiteral("select wxjd from wx_receive")).toString(), QStringLiteral("作废"));
        // The item deleted on the screen was never written: it stays stored.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_xmtab")), 1);
    }

    // Rows typed in the grid: Down from the last row (or in an empty grid)
    // starts one with the default mechanic, the first employee; the typed
    // cells go through the order's rules at the chosen standard's rate.
    void rowsTypedInTheGrid() {
        // Uses the shared fixture, so the workshop's first employee is the default mechanic.
        NewOrder o;
        RepairOrderScreen& screen = o.screen;
        auto* standard = child<QComboBox>(&screen, QStringLiteral("cbsfbz"));
        standard->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user pick.
        // Emitting it makes the screen take the standard's rate as if it had been chosen.
        emit standard->activated(0);
        QTableView* grid = screen.itemGrid();
        DocumentLineModel* model = screen.itemModel();
        auto cell = [&](int row, const char* column) {
            return model->index(row, model->columnIndex(QLatin1String(column)));
        };
        // Down in an empty grid starts row 0 and puts the current cell on xmmc, ready for the
        // name.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(grid->currentIndex(), cell(0, "xmmc"));
        QCOMPARE(cell(0, "wx_man").data().toString(), QStringLiteral("李师傅"));
        QVERIFY(model->setData(cell(0, "xmmc"), QStringLiteral("检查底盘")));
        QVERIFY(model->setData(cell(0, "man_haur"), QStringLiteral("1.5")));
        // The rate 40 comes from the chosen standard: 1.5 h x 40 = 60.
        QCOMPARE(cell(0, "gsfl").data().toString(), QStringLiteral("40"));
        QCOMPARE(cell(0, "wxgsjine").data().toString(), QStringLiteral("60"));
        // Negative hours are refused and the cell keeps its earlier 1.5, so the amount stays 60.
        QVERIFY(!model->setData(cell(0, "man_haur"), QStringLiteral("-1")));
        QCOMPARE(cell(0, "man_haur").data().toString(), QStringLiteral("1.5"));
        QVERIFY(model->setData(cell(0, "wx_man"), QStringLiteral("王五")));
        // The second row takes the mechanic just typed into the row above, not the first employee.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(cell(1, "wx_man").data().toString(), QStringLiteral("王五"));
        // The item code and completion date columns are kept out of the grid.
        for (const char* hidden : {"xmdm", "wxwg_date"})
            QVERIFY2(grid->isColumnHidden(model->columnIndex(QLatin1String(hidden))), hidden);
    }

    // By keys: Enter stores the cell typed and moves on to the next one, so
    // the hours do not overwrite the item's name; Esc on an order being
    // filled in asks first and keeps it on "no".
    void itemsTypedByKeysAndEscAsks() {
        // Types a name and hours with real key events, then checks that Esc on a filled order asks
        // before closing.
        NewOrder o;
        RepairOrderScreen& screen = o.screen;
        // The window must be active, or the key clicks sent to focusWidget would not reach the
        // grid's editor.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* standard = child<QComboBox>(&screen, QStringLiteral("cbsfbz"));
        standard->setCurrentIndex(0);
        emit standard->activated(0);
        QTableView* grid = screen.itemGrid();
        DocumentLineModel* model = screen.itemModel();
        auto cell = [&](const char* column) { return model->index(0, model->columnIndex(QLatin1String(column))); };
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        // After Down, the current cell is xmmc. The first key opens its editor, which then holds
        // the focus for the rest of the name.
        for (const char c : {'C', 'H', 'K'})
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor closes after the key
        // Return committed the name and moved to man_haur, so the '2' typed next lands in the
        // hours cell.
        QCOMPARE(grid->currentIndex(), cell("man_haur"));
        QTest::keyClick(QApplication::focusWidget(), '2');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(cell("xmmc").data().toString(), QStringLiteral("CHK"));
        QCOMPARE(cell("man_haur").data().toString(), QStringLiteral("2"));

        // "No" keeps the screen open; the second Esc, answered yes, closes it.
        o.world.prompter.expect(QStringLiteral("repairorder.close"), false);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        o.world.prompter.expect(QStringLiteral("repairorder.close"), true);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    // A vehicle changed through "修改" comes back into the order's fields.
    void vehicleChangedFromTheOrder() {
        // The lookup loads the vehicle first, so btnxg has a vehicle to edit.
        NewOrder o;
        RepairOrderScreen& screen = o.screen;
        TestWorld& world = o.world;
        setText(&screen, QStringLiteral("edtcp"), QStringLiteral("12345"));
        click(&screen, QStringLiteral("spbclcx"));
        // Registered before the click that opens the editor. The script sets the mileage to 1200
        // and saves.
        world.dialogs.expect<VehicleEditor>(QStringLiteral("TGX_carbjFrm"), [](VehicleEditor& e) {
            setText(&e, QStringLiteral("edtlc"), QStringLiteral("1200"));
            click(&e, QStringLiteral("SpeedButton4"));
        });
        click(&screen, QStringLiteral("btnxg"));
        world.dialogs.verifyFinished();
        // The edited vehicle is read back: previous mileage 1200, current 1201, and the plate,
        // owner and VIN again.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtsclc")), QStringLiteral("1200"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtbclc")), QStringLiteral("1201"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtcp")), QStringLiteral("粤A12345"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtkhmc")), QStringLiteral("张三"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtvin")), QStringLiteral("VIN1"));
    }

    // The tab "维修档案": the plate's settled orders with the items of the
    // newest; a plate without one stays on the reception with a message.
    void historyTab_data() {
        // tab is the page expected after asking for page 1: a settled order allows the switch, an
        // order still in the workshop keeps page 0.
        QTest::addColumn<QString>("wxjd");
        QTest::addColumn<int>("tab");
        QTest::newRow("settled") << "已结" << 1;
        QTest::newRow("still in the workshop") << "在修" << 0;
    }
    void historyTab() {
        QFETCH(QString, wxjd);
        QFETCH(int, tab);
        NewOrder o;
        RepairOrderScreen& screen = o.screen;
        TestWorld& world = o.world;
        // Stored before the lookup, so the vehicle's history already holds this order when the
        // plate is filled in.
        storeOrder(world.db(), QStringLiteral("WX2024070001"), wxjd, {QStringLiteral("1001"), QStringLiteral("1002")});
        setText(&screen, QStringLiteral("edtcp"), QStringLiteral("12345"));
        click(&screen, QStringLiteral("spbclcx"));
        auto* tabs = child<QTabWidget>(&screen, QStringLiteral("PageControl1"));
        // Asking for page 1 either switches or is refused with the message checked below.
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentIndex(), tab);
        if (tab == 0) {
            QCOMPARE(world.prompter.lastText(), QStringLiteral("此车没有维修档案。"));
            return;
        }
        // One settled order, with the two items of its two codes.
        QCOMPARE(child<QTableView>(&screen, QStringLiteral("dbgwxlb"))->model()->rowCount(), 1);
        QCOMPARE(child<QTableView>(&screen, QStringLiteral("dbgdawxxm"))->model()->rowCount(), 2);
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdacp")), QStringLiteral("粤A12345"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdakhmc")), QStringLiteral("张三"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtdavin")), QStringLiteral("VIN1"));
    }

    // Opening with the view code shows a settled order with every editing button hidden and the
    // item cells read-only.
    void viewModeOnlyShows() {
        TestWorld world;
        world.signIn();
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("已结"), {QStringLiteral("1001")});
        RepairOrderScreen screen;
        // modeFromCode returns a value the test dereferences, so "CKWXD" must map to a mode.
        screen.setMode(*RepairOrderScreen::modeFromCode(QStringLiteral("CKWXD")), QStringLiteral("WX2024070001"));
        screen.show();
        // The status shows the order's stored wxjd rather than a mode name.
        QCOMPARE(screen.statusText(), QStringLiteral("已结"));
        for (const char* hidden : {"tooldkdj", "tooldjqx", "tooldjzf", "toolwczd", "toolwcxg"})
            QVERIFY2(!child<QToolButton>(&screen, QLatin1String(hidden))->isVisibleTo(&screen), hidden);
        const int hours = screen.itemModel()->columnIndex(QStringLiteral("man_haur"));
        QVERIFY(!screen.itemModel()->flags(screen.itemModel()->index(0, hours)).testFlag(Qt::ItemIsEditable));
        QCOMPARE(fieldText(&screen, QStringLiteral("edtkhmc")), QStringLiteral("张三"));
    }

    // The plate prompt shows the found vehicle read-only and gives it the
    // typed plate; an empty plate is refused and the prompt stays open.
    void plateGivenToAFoundVehicle() {
        // No sign-in: the prompt works on the map it is given and writes to carinfo.
        TestWorld world;
        workshop(world.db());
        // "K1 " shows trimmed as "K1"; an empty fdjcode is accepted.
        PlateDialog dialog({{QStringLiteral("khcode"), QStringLiteral("K1 ")},
                            {QStringLiteral("khmc"), QStringLiteral("张三")},
                            {QStringLiteral("vincode"), QStringLiteral("VIN1")},
                            {QStringLiteral("fdjcode"), QStringLiteral("")}});
        dialog.show();
        QCOMPARE(fieldText(&dialog, QStringLiteral("edtkhdm")), QStringLiteral("K1"));
        QCOMPARE(fieldText(&dialog, QStringLiteral("edtvin")), QStringLiteral("VIN1"));
        QVERIFY(child<QLineEdit>(&dialog, QStringLiteral("edtkhmc"))->isReadOnly());
        // Accepting with an empty plate is refused with a message, and the prompt stays open.
        click(&dialog, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请输入车牌号码。"));
        QVERIFY(dialog.isVisible());
        // The blanks around the plate are trimmed before it is returned and written to the vehicle
        // found by its VIN.
        setText(&dialog, QStringLiteral("edtcp"), QStringLiteral(" 粤B54321 "));
        click(&dialog, QStringLiteral("SpeedButton1"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.plate(), QStringLiteral("粤B54321"));
        QCOMPARE(world.db().scalar(QStringLiteral("select cpcode from carinfo where vincode='VIN1'")).toString(),
                 QStringLiteral("粤B54321"));
    }

    // A new catalogue item: a code already on file is refused with the focus
    // on the code; the hours field's 0 gives way to typing.
    void newCatalogueItem() {
        // XM02 already exists from the workshop seed, so the first save hits the duplicate code
        // check.
        TestWorld world;
        workshop(world.db());
        NewRepairItemDialog dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* hours = child<QLineEdit>(&dialog, QStringLiteral("edtgs"));
        QCOMPARE(hours->text(), QStringLiteral("0"));
        // Taking the focus clears the "0", so typed digits replace it instead of following it.
        hours->setFocus();
        QCOMPARE(hours->text(), QString());
        QTest::keyClicks(hours, QStringLiteral("1.5"));
        setText(&dialog, QStringLiteral("edtdm"), QStringLiteral("XM02"));
        setText(&dialog, QStringLiteral("edtmc"), QStringLiteral("换机油"));
        click(&dialog, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("代码重复。"));
        // After the duplicate refusal the focus goes back to the code field, ready for another
        // code.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dialog, QStringLiteral("edtdm")));
        setText(&dialog, QStringLiteral("edtdm"), QStringLiteral("XM09"));
        click(&dialog, QStringLiteral("SpeedButton1"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.code(), QStringLiteral("XM09"));
        // The typed "1.5" is stored as the item's hours.
        QCOMPARE(world.db().scalar(QStringLiteral("select man_haur from wxxm where xmdm='XM09'")).toDouble(), 1.5);
    }
};

// QTEST_MAIN creates the application object the widgets need before any slot runs.
QTEST_MAIN(RepairOrderScreenTest)
#include "test_repair_order_screen.moc"
