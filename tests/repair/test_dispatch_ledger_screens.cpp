// The repair ledger tab and the dispatch screen driven through their
// widgets: the state boxes, the chosen order's items and parts, the ledger's
// dispatch with its refusal, single and whole-order actions on the dispatch
// screen with the order leaving the list, the pick-up reminder's button, and
// the main window opening the ledger before the dispatch screen.

#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "repair/ui/repair_dispatch_screen.h"
#include "repair/ui/repair_item_grid.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/repair_order_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

void registerAppScreens();
void registerRepairScreens();

namespace {

void addOrder(Db& db, const QString& wxNo, const QString& wxjd, const QString& day = QStringLiteral("2024-07-14")) {
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("wx_date"), day + QStringLiteral(" 08:00:00")},
               {QStringLiteral("cpcode"), QStringLiteral("京A") + wxNo.right(5)},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("gsfl"), 30},
               {QStringLiteral("wxjd"), wxjd}});
}

void addItem(Db& db, const QString& wxNo, const QString& code, const QString& state, const QString& mechanic) {
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("xmdm"), code},
               {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
               {QStringLiteral("man_haur"), 2},
               {QStringLiteral("gsfl"), 30},
               {QStringLiteral("wxgsjine"), 60},
               {QStringLiteral("wx_man"), mechanic},
               {QStringLiteral("dxwxjd"), state},
               {QStringLiteral("wxpg_date"), state.isEmpty() ? QString() : QStringLiteral("2024-07-14 09:00:00")},
               {QStringLiteral("wxwg_date"), QString()}});
}

QString progress(Db& db, const QString& wxNo) {
    return db.scalar(QStringLiteral("select wxjd from wx_receive where wx_no=:wx"), {{"wx", wxNo}}).toString();
}

QAction* menuEntry(QMenu* menu, const char* name) {
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

int columnOf(QTableWidget* grid, const QString& caption) {
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c)->text() == caption)
            return c;
    return -1;
}

}  // namespace

class DispatchLedgerScreensTest : public QObject {
    Q_OBJECT
private slots:
    void ledgerBoxesAndDetails();
    void ledgerDispatchFromTheGrid();
    void ledgerItemsTypedByKeys_data();
    void ledgerItemsTypedByKeys();
    void dispatchScreenCompletesAnOrder();
    void completeAllAsksFirst();
    void mainWindowOpensTheLedgerFirst();
    void ledgerVoid();
};

void DispatchLedgerScreensTest::ledgerBoxesAndDetails() {
    TestWorld world;
    Db& db = world.db();
    addOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("在修"));
    addOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("已结"));
    addOrder(db, QStringLiteral("WX2024070003"), QStringLiteral("作废"));
    addOrder(db, QStringLiteral("WX2024070004"), QStringLiteral("待结"));
    addOrder(db, QStringLiteral("WX2024060009"), QStringLiteral("在修"), QStringLiteral("2024-06-01"));  // too old
    addItem(db, QStringLiteral("WX2024070001"), QStringLiteral("1001"), QStringLiteral("正在修理"),
            QStringLiteral("李四"));

    RepairLedgerScreen ledger;
    ledger.show();
    QCOMPARE(ledger.rowCount(), 4);  // the delivered week back from the clock's day
    QCOMPARE(ledger.statusText(), QStringLiteral("查询到记录：4 条。"));
    auto* settledBox = qobject_cast<QCheckBox*>(ledger.filterField(QStringLiteral("chkyj")));
    QVERIFY(settledBox && settledBox->isChecked());
    settledBox->setChecked(false);
    QCOMPARE(ledger.rowCount(), 3);

    // The pick-up reminder is there to be pressed (its sending is shown
    // against the gateway double in tests/sms).
    auto* sms = ledger.findChild<QPushButton*>(QStringLiteral("btndx"));
    QVERIFY(sms && sms->isEnabled());

    QVERIFY(ledger.showOrder(QStringLiteral("WX2024070001")));
    QVERIFY(ledger.detailArea()->isVisible());
    QCOMPARE(ledger.itemGrid()->rowCount(), 1);
    QCOMPARE(ledger.partsGrid()->model()->rowCount(), 1);  // the total line alone
    QCOMPARE(ledger.selectedOrder().value(QStringLiteral("wxjd")).toString(), QStringLiteral("在修"));

    QVERIFY(ledger.showOrder(QStringLiteral("WX2024070003")));
    QVERIFY(!ledger.detailArea()->isVisible());  // a void order has nothing to show
}

void DispatchLedgerScreensTest::ledgerDispatchFromTheGrid() {
    TestWorld world;
    Db& db = world.db();
    addOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("在修"));
    addItem(db, QStringLiteral("WX2024070001"), QStringLiteral("1001"), QString(), QString());
    addEmployee(db, 1, QStringLiteral("王五"));

    RepairLedgerScreen ledger;
    ledger.show();
    QVERIFY(ledger.showOrder(QStringLiteral("WX2024070001")));
    // Typing hours leaves no item without a mechanic: the default one is taken.
    RepairItemGrid* items = ledger.itemGrid();
    items->item(0, columnOf(items, QStringLiteral("工时")))->setText(QStringLiteral("1.5"));
    QCOMPARE(db.scalar(QStringLiteral("select wx_man from wx_xmtab")).toString(), QStringLiteral("王五"));
    QCOMPARE(db.scalar(QStringLiteral("select wxgsjine from wx_xmtab")).toDouble(), 45.0);
    // Hours an item may not hold are refused; the row shows what is stored.
    items->item(0, columnOf(items, QStringLiteral("工时")))->setText(QStringLiteral("-1"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("工时“-1”不能为负数。"));
    QCOMPARE(db.scalar(QStringLiteral("select man_haur from wx_xmtab")).toDouble(), 1.5);
    QCOMPARE(items->item(0, columnOf(items, QStringLiteral("工时")))->text(), QStringLiteral("1.5"));

    click(&ledger, QStringLiteral("tzgsxg"));
    QCOMPARE(db.scalar(QStringLiteral("select dxwxjd from wx_xmtab")).toString(), QStringLiteral("正在修理"));
    QCOMPARE(db.scalar(QStringLiteral("select wxpg_date from wx_xmtab")).toString(),
             QStringLiteral("2024-07-15 10:30:00"));

    // A catalogue item without a mechanic stops the dispatch; picked twice it is held once.
    insertRow(db, QStringLiteral("wxxm"),
              {{QStringLiteral("xmdm"), QStringLiteral("XM01")},
               {QStringLiteral("xmmc"), QStringLiteral("补胎")},
               {QStringLiteral("man_haur"), 1}});
    world.dialogs.expect<RepairItemPicker>(QStringLiteral("TWX_wxxmlbFrm"), [](RepairItemPicker& picker) {
        picker.pick(false);
        picker.pick(false);
        picker.reject();
    });
    click(&ledger, QStringLiteral("tzxmzj"));
    QCOMPARE(items->rowCount(), 2);
    QCOMPARE(db.scalar(QStringLiteral("select wxgsjine from wx_xmtab where xmdm='XM01'")).toDouble(), 30.0);
    click(&ledger, QStringLiteral("tzgsxg"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请输入工时，并指定维修人员、状态。"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("dxwxjd='正在修理'")), 1);
    items->selectCode(QStringLiteral("XM01"));

    world.prompter.expect(QStringLiteral("ledger.deleteItem"), true);
    click(&ledger, QStringLiteral("tzxmsc"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab")), 1);
    QCOMPARE(countRows(db, QStringLiteral("wx_del")), 1);
}

// The ledger's items grid takes Enter as every items grid does: a value
// typed and stored moves on to the next cell to fill (past the amount,
// which is only shown); a refused value keeps its cell current; Enter on a
// cell not being edited moves on too.
void DispatchLedgerScreensTest::ledgerItemsTypedByKeys_data() {
    QTest::addColumn<QString>("from");   // the cell's caption
    QTest::addColumn<QString>("typed");  // nothing: Enter alone
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("hours");       // stored afterwards
    QTest::addColumn<QStringList>("shown");  // the messages shown
    QTest::newRow("hours stored") << QStringLiteral("工时") << QStringLiteral("3") << QStringLiteral("收费标准") << 3.0
                                  << QStringList();
    QTest::newRow("hours refused") << QStringLiteral("工时") << QStringLiteral("-1") << QStringLiteral("工时") << 2.0
                                   << QStringList{QStringLiteral("工时“-1”不能为负数。")};
    QTest::newRow("Enter alone passes the amount")
        << QStringLiteral("收费标准") << QString() << QStringLiteral("维修人") << 2.0 << QStringList();
}

void DispatchLedgerScreensTest::ledgerItemsTypedByKeys() {
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, to);
    QFETCH(double, hours);
    QFETCH(QStringList, shown);
    TestWorld world;
    Db& db = world.db();
    addOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("在修"));
    addItem(db, QStringLiteral("WX2024070001"), QStringLiteral("1001"), QString(), QStringLiteral("李四"));

    RepairLedgerScreen ledger;
    ledger.show();
    ledger.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ledger));
    QVERIFY(ledger.showOrder(QStringLiteral("WX2024070001")));
    RepairItemGrid* items = ledger.itemGrid();
    items->setFocus();
    items->setCurrentCell(0, columnOf(items, from));
    for (const QChar c : typed)  // the first key opens the cell's editor, the rest go into it
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor closes after the key
    QCOMPARE(items->horizontalHeaderItem(items->currentColumn())->text(), to);
    QCOMPARE(db.scalar(QStringLiteral("select man_haur from wx_xmtab")).toDouble(), hours);
    QCOMPARE(world.prompter.texts(), shown);
}

void DispatchLedgerScreensTest::dispatchScreenCompletesAnOrder() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    addOrder(db, wx, QStringLiteral("在修"));
    addOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("竣工"));
    addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理"), QStringLiteral("李四"));
    addItem(db, wx, QStringLiteral("1002"), QStringLiteral("正在修理"), QStringLiteral("李四"));

    RepairDispatchScreen screen;
    QCOMPARE(screen.orderGrid()->model()->rowCount(), 1);  // only the order in the workshop
    QCOMPARE(fieldText(&screen, QStringLiteral("edtwxdh")), wx);
    RepairItemGrid* items = screen.itemGrid();
    QCOMPARE(items->rowCount(), 2);

    items->selectCode(QStringLiteral("1001"));
    menuEntry(screen.itemMenu(), "N4")->trigger();  // 单项竣工
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));
    items->selectCode(QStringLiteral("1001"));
    menuEntry(screen.itemMenu(), "N7")->trigger();  // 复修 of a completed item
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请首先派工。"));

    items->selectCode(QStringLiteral("1002"));
    menuEntry(screen.itemMenu(), "N4")->trigger();
    QCOMPARE(progress(db, wx), QStringLiteral("竣工"));
    QCOMPARE(screen.orderGrid()->model()->rowCount(), 0);  // it left the list
    QCOMPARE(items->rowCount(), 0);
}

void DispatchLedgerScreensTest::completeAllAsksFirst() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    addOrder(db, wx, QStringLiteral("在修"));
    addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理"), QStringLiteral("李四"));
    addItem(db, wx, QStringLiteral("1002"), QStringLiteral("停工"), QStringLiteral("李四"));
    db.exec(QStringLiteral("update wx_xmtab set wxpg_date='' where xmdm='1002'"));

    RepairDispatchScreen screen;
    world.prompter.expect(QStringLiteral("dispatch.completeAll"), false);
    click(&screen, QStringLiteral("ToolButton4"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("dxwxjd='竣工'")), 0);

    world.prompter.expect(QStringLiteral("dispatch.completeAll"), true);
    click(&screen, QStringLiteral("ToolButton4"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请首先派工。"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("dxwxjd='竣工'")), 0);

    screen.itemGrid()->selectCode(QStringLiteral("1002"));
    menuEntry(screen.itemMenu(), "N7")->trigger();  // 复修
    world.prompter.expect(QStringLiteral("dispatch.completeAll"), true);
    click(&screen, QStringLiteral("ToolButton4"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("dxwxjd='竣工'")), 2);
    QCOMPARE(progress(db, wx), QStringLiteral("竣工"));
}

void DispatchLedgerScreensTest::mainWindowOpensTheLedgerFirst() {
    TestWorld world;
    screens::clear();
    registerAppScreens();
    registerRepairScreens();
    world.signIn();
    MainWindow frame;
    frame.operatorSignedIn();
    QVERIFY(frame.isMenuItemAvailable(QStringLiteral("D00")));

    world.dialogs.expect(QStringLiteral("TWX_wxpgFrm"), [](QDialog& d) { d.reject(); });
    frame.runAction(QStringLiteral("wxdpg"));
    auto* ledger = qobject_cast<RepairLedgerScreen*>(frame.pageControl()->currentWidget());
    QVERIFY(ledger);
    QCOMPARE(openRepairLedger(), ledger);

    // The ledger's drop-down reaches the dispatch screen as well.
    world.dialogs.expect(QStringLiteral("TWX_wxpgFrm"), [](QDialog& d) { d.reject(); });
    auto* reception = ledger->findChild<QToolButton*>(QStringLiteral("ToolButton1"));
    QAction* entry = menuEntry(reception->menu(), "wxpg");
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QCOMPARE(world.dialogs.opened, (QStringList{QStringLiteral("TWX_wxpgFrm"), QStringLiteral("TWX_wxpgFrm")}));
}

// 单据作废 from the ledger: asked first, refused while a part is still
// issued to the order, and the voided order's items go with it.
void DispatchLedgerScreensTest::ledgerVoid() {
    TestWorld world;
    world.signIn();
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    addOrder(db, wx, QStringLiteral("在修"));
    addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理"), QStringLiteral("李四"));
    insertRow(db, QStringLiteral("pjllmxsum"),
              {{QStringLiteral("ll_no"), "LL2024070001"}, {QStringLiteral("wx_no"), wx}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), "LL2024070001"},
               {QStringLiteral("pjcode"), "P1"},
               {QStringLiteral("llqty"), 1},
               {QStringLiteral("lljine"), 0}});  // issued free of charge: still issued

    RepairLedgerScreen ledger;
    ledger.show();
    QVERIFY(ledger.showOrder(wx));
    world.prompter.expect(QStringLiteral("ledger.void"), false);
    click(&ledger, QStringLiteral("ToolButton3"));
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));

    world.prompter.expect(QStringLiteral("ledger.void"), true);
    click(&ledger, QStringLiteral("ToolButton3"));
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));
    QVERIFY(!world.prompter.lastText().isEmpty());

    // The part comes back: the order may go.
    insertRow(db, QStringLiteral("pjllmxsum"),
              {{QStringLiteral("ll_no"), "LL2024070002"}, {QStringLiteral("wx_no"), wx}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), "LL2024070002"},
               {QStringLiteral("pjcode"), "P1"},
               {QStringLiteral("llqty"), -1},
               {QStringLiteral("lljine"), 0}});
    QVERIFY(ledger.showOrder(wx));
    world.prompter.expect(QStringLiteral("ledger.void"), true);
    click(&ledger, QStringLiteral("ToolButton3"));
    QCOMPARE(progress(db, wx), QStringLiteral("作废"));
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab")), 0);

    // A void order is refused a second time.
    QVERIFY(ledger.showOrder(wx));
    click(&ledger, QStringLiteral("ToolButton3"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择维修状态为 在修 单据。"));
}

int main(int argc, char* argv[]) { return runOnScreen<DispatchLedgerScreensTest>(argc, argv, 1366, 768); }
#include "test_dispatch_ledger_screens.moc"
