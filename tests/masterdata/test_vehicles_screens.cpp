// The customer and vehicle screens driven through their widgets: the
// customer editor's write-back to a parts sale, the customer list's edit and
// delete, the vehicle editor's repair-order modes and their hand-over, a
// picked owner that is not inserted again, and re-plating from the editor.

#include "app/ui/screen_registry.h"
#include "masterdata/customers.h"
#include "masterdata/ui/customer_screens.h"
#include "masterdata/ui/plate_change_dialog.h"
#include "masterdata/ui/vehicle_screens.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

// Each slot below builds its own TestWorld first and seeds only the customers and vehicles it
// needs, so counts such as khinfo rows are read against that slot's data alone.
class VehicleScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Every action must resolve to a tab screen whose created widget carries the registry's class
    // name as its objectName, and the menu must show or hide items by the rights handed to the
    // main window.
    void screensAreRegisteredByAction() {
        TestWorld world;
        // The lookups below expect an entry for every one of the three actions, so registration
        // has to run before the loop.
        registerAllScreens();
        const QList<QPair<QString, QString>> expected{{QStringLiteral("khgl"), QStringLiteral("TJB_khFrm")},
                                                      {QStringLiteral("clgl"), QStringLiteral("TJB_carFrm")},
                                                      {QStringLiteral("pjzlgl"), QStringLiteral("TJB_pjzlFrm")}};
        for (const auto& [action, className] : expected) {
            const ScreenEntry* entry = screens::find(action);
            // The action text is the failure message, so a missing entry names which action was
            // not found.
            QVERIFY2(entry, qPrintable(action));
            QCOMPARE(entry->className, className);
            QCOMPARE(entry->pattern, ScreenPattern::Tab);
            // create gets no parent, so the unique_ptr is the widget's only owner and deletes it
            // at the end of each pass.
            std::unique_ptr<QWidget> screen(entry->create(nullptr));
            QCOMPARE(screen->objectName(), className);
        }
        // The menu items open them as tabs, following the operator's rights.
        MainWindow main;
        // G10 is left out of the rights, so its item must be unavailable, while G02 and G09 must
        // be available.
        main.applyPermissions({QStringLiteral("G00"), QStringLiteral("G02"), QStringLiteral("G09")});
        QVERIFY(!main.isMenuItemAvailable(QStringLiteral("G10")));
        // Triggering a granted item must make its screen the page control's current tab: G02 opens
        // TJB_khFrm and G09 opens TJB_pjzlFrm, the same class names the registry returned.
        for (const auto& [item, className] : {std::pair{"G02", "TJB_khFrm"}, std::pair{"G09", "TJB_pjzlFrm"}}) {
            QVERIFY(main.isMenuItemAvailable(QString::fromLatin1(item)));
            main.triggerMenuItem(QString::fromLatin1(item));
            QCOMPARE(main.pageControl()->currentWidget()->objectName(), QString::fromLatin1(className));
        }
    }

    // In SaleNew mode a saved customer both reaches the write-back and is stored.
    void customerEditorHandsNewCustomerToSale() {
        TestWorld world;
        CustomerEditor editor;
        editor.setMode(CustomerEditor::Mode::SaleNew);
        QVariantMap handed;
        // handed is captured by reference and read only after the save has accepted the dialog.
        editor.setWriteBack([&](const QVariantMap& c) { handed = c; });
        editor.show();
        QCOMPARE(fieldText(&editor, QStringLiteral("edtbh")), QStringLiteral("KH_20240715103000"));
        // The code field is read-only, so the test fills in only the other fields.
        QVERIFY(editor.findChild<QLineEdit*>(QStringLiteral("edtbh"))->isReadOnly());
        // Spaces are typed around the name and the number on purpose, because the handed map must
        // carry them trimmed.
        setText(&editor, QStringLiteral("edtmc"), QStringLiteral(" 张三 "));
        setText(&editor, QStringLiteral("edtqq"), QStringLiteral(" 8888 "));
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(handed.value(QStringLiteral("khcode")).toString(), QStringLiteral("KH_20240715103000"));
        QCOMPARE(handed.value(QStringLiteral("khmc")).toString(), QStringLiteral("张三"));
        QCOMPARE(handed.value(QStringLiteral("qqcode")).toString(), QStringLiteral("8888"));
        // Exactly one stored row with the trimmed name shows that the save both writes the row and
        // hands the customer over.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo"), QStringLiteral("khmc='张三'")), 1);
    }

    void customerListEditsAndRefusesDelete() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        // The customer owns a vehicle, and that vehicle is what makes the delete further down
        // refuse.
        addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        CustomerListScreen list;
        list.show();
        QCOMPARE(list.rowCount(), 1);
        // The status text is compared exactly, including its two leading spaces.
        QCOMPARE(list.statusText(), QStringLiteral("  查询到客户记录数：1 条。"));
        QVERIFY(list.findChild<QWidget*>(QStringLiteral("ToolButton8"))->isEnabled());

        // expect registers a handler that runs when a TGX_khbjFrm dialog opens, so it must be in
        // place before editRecord opens the editor.
        world.dialogs.expect<CustomerEditor>(QStringLiteral("TGX_khbjFrm"), [](CustomerEditor& editor) {
            QCOMPARE(fieldText(&editor, QStringLiteral("edtmc")), QStringLiteral("张三"));
            setText(&editor, QStringLiteral("edtmc"), QStringLiteral("张三汽修"));
            click(&editor, QStringLiteral("SpeedButton1"));
        });
        list.editRecord();
        // pending() at 0 proves that the expected editor opened and its handler ran.
        QCOMPARE(world.dialogs.pending(), 0);
        // The list shows the renamed customer straight after the edit, with no reload in between.
        QCOMPARE(list.currentText(QStringLiteral("khmc")), QStringLiteral("张三汽修"));

        // The delete is confirmed, so the refusal that follows comes from the owned vehicle and
        // not from the operator.
        world.prompter.expect(QStringLiteral("list.delete"), true);
        list.deleteRecord();
        QCOMPARE(world.prompter.lastText(), customers::msg::hasVehicles());
        // The customer row survives, and the last prompt is the hasVehicles message.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 1);
    }

    void repairOrderAddsVehicleWithNewOwner() {
        TestWorld world;
        VehicleEditor editor;
        // RepairOrderNew hides SpeedButton4 and starts dedjrq at 2024-07-15.
        editor.setMode(VehicleEditor::Mode::RepairOrderNew);
        vehicles::RepairOrderVehicle handed;
        editor.setRepairOrderWriteBack([&](const vehicles::RepairOrderVehicle& v) { handed = v; });
        editor.show();
        QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("SpeedButton4"))->isVisible());
        QCOMPARE(editor.findChild<QDateEdit*>(QStringLiteral("dedjrq"))->date(), QDate(2024, 7, 15));
        // The plate is typed with spaces, and handed.cpcode must arrive trimmed.
        setText(&editor, QStringLiteral("edtcp"), QStringLiteral(" 京B888 "));
        setText(&editor, QStringLiteral("edtkhmc"), QStringLiteral("李四"));
        // The name is unknown, so lookupOwner marks the owner as new (新增) and fills edtkhh with a
        // new code.
        editor.lookupOwner();
        QCOMPARE(fieldText(&editor, QStringLiteral("labkhzt")), QStringLiteral("状态：新增"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtkhh")), QStringLiteral("KH_20240715103000"));
        setText(&editor, QStringLiteral("edtsj"), QStringLiteral("13900000000"));
        // The emptied reading saves as previous mileage "0", and the current mileage is one above
        // it, "1".
        setText(&editor, QStringLiteral("edtlc"), QString());  // an empty reading saves as 0
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(handed.cpcode, QStringLiteral("京B888"));
        QCOMPARE(handed.khmc, QStringLiteral("李四"));
        // lxphone1 is expected with a leading space before the typed number, and the comparison is
        // exact.
        QCOMPARE(handed.lxphone1, QStringLiteral(" 13900000000"));
        QCOMPARE(handed.previousMileage, QStringLiteral("0"));
        QCOMPARE(handed.currentMileage, QStringLiteral("1"));
        // The car row is linked to the newly generated customer code, and the new owner's
        // register_date is the same day that dedjrq showed.
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"),
                           QStringLiteral("cpcode='京B888' and khcode='KH_20240715103000'")),
                 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo"),
                           QStringLiteral("khmc='李四' and register_date='2024-07-15'")),
                 1);
    }

    void repairOrderEditsItsVehicle() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"),
                    {{QStringLiteral("handset1"), QStringLiteral("13700000000")}});
        addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"),
                   {{QStringLiteral("mileage"), 500}, {QStringLiteral("cc_date"), QStringLiteral("2020-03-04")}});
        VehicleEditor editor;
        // setRepairPlate has to come before show, because show fills the form from the stored car
        // and its owner.
        editor.setMode(VehicleEditor::Mode::RepairOrderEdit);
        editor.setRepairPlate(QStringLiteral("京A1"));
        vehicles::RepairOrderVehicle handed;
        editor.setRepairOrderWriteBack([&](const vehicles::RepairOrderVehicle& v) { handed = v; });
        editor.show();
        // In this mode SpeedButton1 is hidden and SpeedButton4 saves, the reverse of
        // RepairOrderNew.
        QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->isVisible());
        QCOMPARE(fieldText(&editor, QStringLiteral("edtkhmc")), QStringLiteral("张三"));
        QCOMPARE(editor.findChild<QDateEdit*>(QStringLiteral("deccrq"))->date(), QDate(2020, 3, 4));
        setText(&editor, QStringLiteral("edtlc"), QStringLiteral("1200"));
        click(&editor, QStringLiteral("SpeedButton4"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // The phone comes from the owner's stored handset1 as it is, with no leading space, unlike
        // the new-owner case.
        QCOMPARE(handed.lxphone1, QStringLiteral("13700000000"));
        // The typed 1200 replaces the stored 500: previousMileage is "1200", currentMileage is
        // "1201", and the row stores 1200 while keeping cc_date.
        QCOMPARE(handed.previousMileage, QStringLiteral("1200"));
        QCOMPARE(handed.currentMileage, QStringLiteral("1201"));
        QCOMPARE(
            countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("mileage=1200 and cc_date='2020-03-04'")),
            1);
    }

    // An emptied mileage field takes the reading typed next as it is (no 0
    // put in front of it: "35000" once became "035000") and shows 0 again
    // only when it is left empty.
    void emptiedMileageTakesTheTypedReading() {
        TestWorld world;
        VehicleEditor editor;
        editor.setMode(VehicleEditor::Mode::RepairOrderNew);
        editor.show();
        auto* mileage = editor.findChild<QLineEdit*>(QStringLiteral("edtlc"));
        mileage->setFocus();
        mileage->selectAll();
        // Backspace over the selected text empties the field, and the reading typed next must read
        // exactly "35000".
        QTest::keyClick(mileage, Qt::Key_Backspace);
        QTest::keyClicks(mileage, QStringLiteral("35000"));
        QCOMPARE(mileage->text(), QStringLiteral("35000"));
        // The field is cleared and editingFinished is emitted to act as leaving the field empty;
        // only then does it read 0.
        mileage->clear();
        emit mileage->editingFinished();
        QCOMPARE(mileage->text(), QStringLiteral("0"));
    }

    // A date once set can be emptied again: Delete in the field, or
    // Backspace over the whole selected date, leaves it blank, and the
    // saved column is empty (null) like a date never given.
    void storedDateCanBeCleared_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selectAll");
        // The Delete row sends its key with nothing selected, while the Backspace row selects the
        // whole date first.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << false;
        QTest::newRow("Backspace over the selected date") << int(Qt::Key_Backspace) << true;
    }

    void storedDateCanBeCleared() {
        QFETCH(int, key);
        QFETCH(bool, selectAll);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        // Three dates are stored but only cc_date is cleared, so sb_date and check_date show
        // whether the others are left alone.
        addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"),
                   {{QStringLiteral("cc_date"), QStringLiteral("2020-03-04")},
                    {QStringLiteral("sb_date"), QStringLiteral("2021-05-06")},
                    {QStringLiteral("check_date"), QStringLiteral("2020-04-01")}});
        VehicleListScreen list;
        list.show();
        // The editor gets the list as its parent and the list's current record, as it would from
        // the list's own edit.
        VehicleEditor editor(&list);
        editor.setMode(VehicleEditor::Mode::ListEdit);
        editor.setRecord(list.currentRecord());
        editor.show();
        // The editor is made the active window so the key press reaches the focused date edit.
        QApplication::setActiveWindow(&editor);
        auto* built = editor.findChild<QDateEdit*>(QStringLiteral("deccrq"));
        QCOMPARE(built->date(), QDate(2020, 3, 4));
        built->setFocus();
        if (selectAll)
            built->selectAll();
        QTest::keyClick(built, Qt::Key(key));
        // Whatever text is left is printed if the check fails.
        QVERIFY2(built->text().trimmed().isEmpty(), qPrintable(built->text()));
        click(&editor, QStringLiteral("SpeedButton4"));
        // Saving must raise no prompt at all, so a blank date is accepted and not refused as bad
        // input.
        QCOMPARE(world.prompter.texts(), QStringList());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("cc_date is null")), 1);
        // The other dates keep their values.
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"),
                           QStringLiteral("sb_date='2021-05-06' and check_date='2020-04-01'")),
                 1);
    }

    void pickedOwnerIsNotInsertedAgain() {
        TestWorld world;
        // Both customers carry the name 王五, so a lookup by that name opens a picker rather than
        // taking one of them.
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("王五"));
        addCustomer(world.db(), QStringLiteral("KH_2"), QStringLiteral("王五"));
        VehicleEditor editor;
        editor.setMode(VehicleEditor::Mode::ListNew);
        editor.show();
        setText(&editor, QStringLiteral("edtcp"), QStringLiteral("京C3"));
        // A name typed for a new owner first, then a stored one picked.
        setText(&editor, QStringLiteral("edtkhmc"), QStringLiteral("赵六"));
        // 赵六 matches no stored customer, so the owner is first marked new (新增).
        editor.lookupOwner();
        QCOMPARE(fieldText(&editor, QStringLiteral("labkhzt")), QStringLiteral("状态：新增"));
        world.dialogs.expect<CustomerPicker>(QStringLiteral("TJB_carkhcxFrm"), [](CustomerPicker& picker) {
            auto* grid = picker.findChild<QTableView*>(QStringLiteral("DBGrid1"));
            QVERIFY(grid);
            // The picker lists both 王五 rows, and the second one is taken.
            QCOMPARE(grid->model()->rowCount(), 2);
            grid->selectRow(1);
            click(&picker, QStringLiteral("SpeedButton1"));
        });
        setText(&editor, QStringLiteral("edtkhmc"), QStringLiteral("王五"));
        editor.lookupOwner();
        // opened records each expected dialog that was shown; the duplicate name opens exactly one
        // picker.
        QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TJB_carkhcxFrm")});
        // Picking switches the status to 查询 and puts a stored KH_ code in edtkhh, replacing the
        // new-owner state from the earlier lookup.
        QCOMPARE(fieldText(&editor, QStringLiteral("labkhzt")), QStringLiteral("状态：查询"));
        QVERIFY(fieldText(&editor, QStringLiteral("edtkhh")).startsWith(QStringLiteral("KH_")));
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.texts(), QStringList());
        // khinfo still holds two rows, so the 赵六 owner from the first lookup was never inserted;
        // only the car was.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 2);
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("cpcode='京C3'")), 1);
        // The list's "新增" stays open for the next vehicle with a cleared form.
        QVERIFY(editor.isVisible());
        QCOMPARE(fieldText(&editor, QStringLiteral("edtcp")), QString());
    }

    void customerAddedFromThePickerBecomesTheOwner() {
        TestWorld world;
        VehicleEditor editor;
        editor.setMode(VehicleEditor::Mode::ListNew);
        editor.show();
        // The picker's "增加" opens the customer editor over it.
        world.dialogs.expect<CustomerPicker>(QStringLiteral("TJB_carkhcxFrm"), [](CustomerPicker& picker) {
            // The two expectations are met in order: first the picker, whose SpeedButton3 opens
            // the customer editor, then that editor's handler.
            click(&picker, QStringLiteral("SpeedButton3"));
        });
        world.dialogs.expect<CustomerEditor>(QStringLiteral("TGX_khbjFrm"), [](CustomerEditor& customerEditor) {
            setText(&customerEditor, QStringLiteral("edtmc"), QStringLiteral("钱七"));
            setText(&customerEditor, QStringLiteral("edtdz"), QStringLiteral("长安街"));
            click(&customerEditor, QStringLiteral("SpeedButton1"));
        });
        // Both nested dialogs open and run inside this one click.
        click(&editor, QStringLiteral("spbkcx"));
        QCOMPARE(world.dialogs.pending(), 0);
        // The new customer's name, address and generated code flow back into the vehicle editor,
        // with the status set to 查询 as for a stored owner.
        QCOMPARE(fieldText(&editor, QStringLiteral("edtkhmc")), QStringLiteral("钱七"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtkhdz")), QStringLiteral("长安街"));
        QCOMPARE(fieldText(&editor, QStringLiteral("edtkhh")), QStringLiteral("KH_20240715103000"));
        QCOMPARE(fieldText(&editor, QStringLiteral("labkhzt")), QStringLiteral("状态：查询"));
        setText(&editor, QStringLiteral("edtcp"), QStringLiteral("京Q7"));
        click(&editor, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.texts(), QStringList());
        // Only the customer made in the nested editor exists, so saving the vehicle did not insert
        // its owner a second time.
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("khcode='KH_20240715103000'")), 1);
    }

    void replatingFromTheEditor() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("KH_1"));
        VehicleListScreen list;
        list.show();
        QCOMPARE(list.rowCount(), 1);
        VehicleEditor editor(&list);
        editor.setMode(VehicleEditor::Mode::ListEdit);
        editor.setRecord(list.currentRecord());
        editor.show();
        // The dialog shows the current plate 京A1; the new plate is typed with spaces and must be
        // stored trimmed.
        world.dialogs.expect<PlateChangeDialog>(QStringLiteral("TJB_xgcpFrm"), [](PlateChangeDialog& dialog) {
            QCOMPARE(fieldText(&dialog, QStringLiteral("labycp")), QStringLiteral("京A1"));
            setText(&dialog, QStringLiteral("edtxcp"), QStringLiteral(" 京N9 "));
            click(&dialog, QStringLiteral("SpeedButton1"));
        });
        editor.changePlate();
        QCOMPARE(world.dialogs.pending(), 0);
        // Both the editor's edtcp and the stored car row carry the new plate.
        QCOMPARE(fieldText(&editor, QStringLiteral("edtcp")), QStringLiteral("京N9"));
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("cpcode='京N9'")), 1);
    }

    void vehicleListDeletesCarButKeepsSharedOwner() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        // Both cars belong to KH_1, so the owner still has a car after one of them is deleted.
        for (const char* plate : {"京A1", "京A2"})
            addVehicle(world.db(), QString::fromUtf8(plate), QStringLiteral("KH_1"));
        VehicleListScreen list;
        list.show();
        // locate makes the 京A1 row current and returns true when it finds it.
        QVERIFY(list.locate(QStringLiteral("cpcode"), QStringLiteral("京A1")));
        world.prompter.expect(QStringLiteral("list.delete"), true);
        // The owner question is answered yes, yet the owner row stays; the last prompt is
        // ownerHasOtherVehicles, and only 京A1 is removed.
        world.prompter.expect(QStringLiteral("vehicle.deleteOwner"), true);
        list.deleteRecord();
        QCOMPARE(world.prompter.lastText(), vehicles::msg::ownerHasOtherVehicles());
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("carinfo"), QStringLiteral("cpcode='京A1'")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 1);
        // Unlike the customer list's status, this text has no leading spaces.
        QCOMPARE(list.statusText(), QStringLiteral("车辆信息记录数：1 条。"));
    }
};

QTEST_MAIN(VehicleScreensTest)
#include "test_vehicles_screens.moc"
