// The main window: menu visibility from the operator's rights, items without
// a screen disabled, the tab mechanism, the workbench buttons and notes
// panel, and the start-up stock alarm.

#include "app/desktop_tools.h"
#include "app/permission_editing.h"
#include "app/permissions.h"
#include "app/ui/company_info_screen.h"
#include "app/ui/explanation_window.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "app/ui/real_seams.h"
#include "app/ui/screen_registry.h"
#include "shell/ui/main_window.h"
#include "shell/ui/screen_lock_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/workbench_screen.h"
#include "shell/workbench.h"
#include "stock/ui/stock_alarm_window.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>

// Declared here and called from init, so the screen registry can be refilled with the program's
// own app and stock screens before every test.
void registerAppScreens();
void registerStockScreens();

namespace {

// A stand-in list screen for the registry.
class ProbeScreen : public QWidget {
public:
    // The title given here is the text the tab shows, which lets the tab test read back 甲 for
    // probe1.
    explicit ProbeScreen(const QString& title, QWidget* parent) : QWidget(parent) { setWindowTitle(title); }
};

// Registers a tab screen for action, named Probe_ plus the action (Probe_gysgl for gysgl), whose
// factory builds a ProbeScreen with the given title under the parent it is handed.
void registerProbe(const QString& action, const QString& title) {
    screens::registerScreen({action, QStringLiteral("Probe_") + action, ScreenPattern::Tab,
                             [title](QWidget* parent) { return new ProbeScreen(title, parent); }});
}

// Adds an operator named 店员 under number xh, saves exactly keys as that operator's rights and
// signs in as them. If the save fails, QVERIFY records the failure and returns from this helper
// before the sign-in.
void addOperator(TestWorld& world, const QString& xh, const QSet<QString>& keys) {
    insertRow(world.db(), QStringLiteral("czytab"), {{"xh", xh}, {"czy", QStringLiteral("店员")}});
    QVERIFY(permissionedit::save(world.db(), xh, keys));
    world.signIn(xh, QStringLiteral("店员"));
}

// Keeps the names, in the order given, whose menu item exists and is visible. Because order is
// kept, callers can compare the result with a list built by walking the same names.
QStringList visibleItems(MainWindow& frame, const QStringList& names) {
    QStringList shown;
    for (const QString& name : names)
        if (frame.menuItem(name) && frame.menuItem(name)->isVisible())
            shown << name;
    return shown;
}

// Each of these names must resolve to a menu item, which the title test checks. The order matters
// only because expected lists are built by filtering this list.
const QStringList everyItem = {"A00", "A03",  "A04", "A06", "B00", "B03", "B04",  "B06",  "B07", "C00", "C03", "C08",
                               "C06", "C07",  "D00", "K00", "K01", "K02", "K03",  "K04",  "K05", "K06", "F00", "F01",
                               "F03", "F09",  "E10", "F05", "F10", "G00", "G01",  "G02",  "G03", "G04", "G05", "G06",
                               "G07", "G08",  "G09", "G10", "G11", "G12", "G14",  "G15",  "G13", "G16", "G17", "J00",
                               "J01", "J03",  "J04", "H00", "N97", "H01", "H02",  "dysz", "H03", "H04", "H09", "H10",
                               "Y01", "rjzc", "ZX1", "ZX2", "ZX3", "ZX4", "czys", "bbxx", "gxsm"};

// Every menu item of the bar with the menus above it.
void collectItems(const QList<QAction*>& actions, QList<QAction*> above,
                  QList<QPair<QAction*, QList<QAction*>>>& into) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        into.append({action, above});
        if (QMenu* menu = action->menu())
            collectItems(menu->actions(), above + QList<QAction*>{action}, into);
    }
}

// Usable by the signed-in operator: the item and every menu above it shown,
// and the item enabled.
bool usable(const QAction* item, const QList<QAction*>& above) {
    // A hidden ancestor makes the item unusable even when the item itself is visible. Being
    // enabled is checked only on the item, not on the menus above it.
    for (const QAction* menu : above)
        if (!menu->isVisible())
            return false;
    return item->isVisible() && item->isEnabled();
}

// The items every signed-in operator sees whatever their rights; the no-rows case expects exactly
// these and nothing else.
const QStringList fixedItems = {"H00", "N97", "Y01", "rjzc", "ZX1", "ZX2", "ZX3", "ZX4", "czys", "bbxx", "gxsm"};

}  // namespace

// Each slot builds its own TestWorld. Because init rebuilds the screen registry first, a test that
// clears it or registers probes cannot change what the next test sees.
class MainWindowTest : public QObject {
    Q_OBJECT

    // One part with a safety stock of 5, stocked with qty in one warehouse.
    static void addStockedPart(TestWorld& world, int qty) {
        // Warehouse 1, part P1 with a safety stock (sastock) of 5, and one stock row of qty. The
        // alarm test shows that qty 5 raises no alarm and qty 2 raises one, so only stock strictly
        // below 5 counts.
        insertRow(world.db(), "depot", {{"kfcode", 1}, {"kfname", QStringLiteral("总库")}});
        insertRow(world.db(), "pjdata",
                  {{"pjcode", "P1"},
                   {"parea", QStringLiteral("国产")},
                   {"pjname", QStringLiteral("机油滤")},
                   {"sastock", 5}});
        insertRow(world.db(), "pjkctabx",
                  {{"pjcode", "P1"}, {"parea", QStringLiteral("国产")}, {"kfcode", 1}, {"qty", qty}});
    }

private slots:
    void init() {
        // Clearing before registering means probes added by the previous test are gone.
        screens::clear();
        registerAppScreens();
        registerStockScreens();
    }

    void titleMenuAndPanes() {
        // The default sign-in is the administrator, as the operator pane shows below.
        TestWorld world;
        world.signIn();
        MainWindow frame;
        // The title is compared character for character, full-width parentheses included.
        QCOMPARE(frame.windowTitle(), QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）"));
        for (const QString& name : everyItem)
            QVERIFY2(frame.menuItem(name), qPrintable(name));
        QCOMPARE(frame.menuItem("A03")->text(), QStringLiteral("配件入库"));
        QCOMPARE(frame.menuItem("gxsm")->text(), QStringLiteral("点击查看更新说明"));
        // Nothing is shown before the sign-in.
        QCOMPARE(visibleItems(frame, everyItem), QStringList());
        // The operator and time panes and the menu visibility are only filled in by this call;
        // before it no item is visible.
        frame.operatorSignedIn();
        QCOMPARE(frame.findChild<QLabel*>("rzczy")->text(), QStringLiteral("【操作员：管理员】"));
        // The time comes from the test world's clock, so the pane's start can be compared to the
        // second.
        QVERIFY(frame.findChild<QLabel*>("rzsj")->text().startsWith(QStringLiteral("【本机时间：2024-07-15 10:30:00")));
        frame.setNotice(QStringLiteral("通知"));
        // The notice ends up at the end of the marquee's tooltip, whatever comes before it.
        QVERIFY(frame.findChild<QLabel*>("RzMarqueeStatus1")->toolTip().endsWith(QStringLiteral("通知")));
        QVERIFY(frame.findChild<QToolButton*>("toblock"));
        QCOMPARE(frame.findChild<QToolButton*>("tobtcxt")->text(), QStringLiteral("退出系统"));
    }

    // A stored operator name or a received notice written as markup is shown
    // as its characters, in the status bar and in a message box.
    void storedTextIsNeverFormatting() {
        // An operator name written as markup is stored as is, so the panes must show it as
        // characters rather than a red name.
        TestWorld world;
        const QString name = QStringLiteral("<font color=red>管理员</font>");
        insertRow(world.db(), QStringLiteral("czytab"), {{"xh", "0009"}, {"czy", name}});
        world.signIn(QStringLiteral("0009"), name);
        MainWindow frame;
        frame.operatorSignedIn();
        auto* pane = frame.findChild<QLabel*>("rzczy");
        // Plain text format is what stops QLabel from interpreting the tags; the text keeps them
        // literally.
        QCOMPARE(pane->textFormat(), Qt::PlainText);
        QCOMPARE(pane->text(), QStringLiteral("【操作员：") + name + QStringLiteral("】"));
        frame.setNotice(QStringLiteral("<b>停机</b><img src=x>"));
        // A received notice written as markup is also only checked for its format; the img tag
        // would otherwise be laid out as an image.
        QCOMPARE(frame.findChild<QLabel*>("RzMarqueeStatus1")->textFormat(), Qt::PlainText);

        QMessageBox box;
        // The prompt has an empty id and markup text; the box must show the tags themselves.
        prepareMessageBox(box, Prompt{.id = {}, .text = QStringLiteral("<b>粗体</b>")});
        QCOMPARE(box.textFormat(), Qt::PlainText);
        QCOMPARE(box.text(), QStringLiteral("<b>粗体</b>"));
    }

    // granted is the exact set of rights saved for the operator; visible is every item expected on
    // screen.
    void menuFollowsTheRights_data() {
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QStringList>("visible");
        // Granting B03 also shows B00, the menu it sits under.
        QTest::newRow("only B03") << QStringList{"B03"} << QStringList{"B00", "B03"} + fixedItems;
        QTest::newRow("E10 alone") << QStringList{"E10"} << QStringList{"F00", "E10"} + fixedItems;
        // With no rights rows at all, only the fixed items remain.
        QTest::newRow("no rows") << QStringList() << fixedItems;
        // H02 brings dysz with it.
        QTest::newRow("H02 brings the print templates")
            << QStringList{"H02"} << QStringList{"H02", "dysz"} + fixedItems;
    }
    void menuFollowsTheRights() {
        QFETCH(QStringList, granted);
        QFETCH(QStringList, visible);
        TestWorld world;
        // Converts the list to the set permissionedit::save takes; duplicates would collapse.
        addOperator(world, "7", QSet<QString>(granted.begin(), granted.end()));
        MainWindow frame;
        frame.operatorSignedIn();
        // Built by walking everyItem so its order matches what visibleItems returns.
        QStringList expected;
        for (const QString& name : everyItem)
            if (visible.contains(name))
                expected << name;
        QCOMPARE(visibleItems(frame, everyItem), expected);
        // E10 alone brings the report menu it is listed under, so the cost
        // check can be opened.
        if (granted == QStringList{"E10"})
            QVERIFY(frame.menuItem("F00")->isVisible());
    }

    // Signed in as the administrator, who holds every right.
    void administratorSeesEverythingButTheCustomReports() {
        TestWorld world;
        world.signIn();
        MainWindow frame;
        frame.operatorSignedIn();
        // H09 stays hidden even for the administrator, while the initialisation (H10) and C08 are
        // shown.
        QVERIFY(!frame.menuItem("H09")->isVisible());
        QVERIFY(frame.menuItem("H10")->isVisible());
        QVERIFY(frame.menuItem("C08")->isVisible());
    }

    // The registry is cleared after sign-in and only gysgl is registered, so every item but the
    // one opening gysgl has no screen.
    void itemsWithoutAScreenAreDisabled() {
        TestWorld world;
        world.signIn();
        screens::clear();
        registerProbe("gysgl", QStringLiteral("供应商信息"));
        MainWindow frame;
        frame.operatorSignedIn();
        // G03 is enabled because its action, gysgl, has a screen; A03 (action pjrk) has none and
        // is disabled although the administrator holds the right.
        QVERIFY(frame.menuItem("G03")->isEnabled());
        QVERIFY(!frame.menuItem("A03")->isEnabled());
        QVERIFY(frame.isMenuItemAvailable("G03"));
        QVERIFY(!frame.isMenuItemAvailable("A03"));
        // Running an action with no screen returns null and adds no tab.
        QCOMPARE(frame.runAction("pjrk"), nullptr);  // nothing opens, no placeholder
        QCOMPARE(frame.pageControl()->count(), 0);
    }

    // Covers one instance per action, bringing it forward, freeing on close, and the tab bar's
    // visibility.
    void tabsOpenOnceCloseAndFree() {
        TestWorld world;
        world.signIn();
        registerProbe("probe1", QStringLiteral("甲"));
        registerProbe("probe2", QStringLiteral("乙"));
        MainWindow frame;
        frame.operatorSignedIn();
        QWidget* pelbq = frame.findChild<QWidget*>("pelbq");
        // pelbq is hidden while no tab is open and shown as soon as one is.
        QVERIFY(pelbq->isHidden());
        // QPointer becomes null once the screen is deleted, which is how the freeing is checked.
        QPointer<QWidget> first = frame.runAction("probe1");
        QVERIFY(first);
        QVERIFY(!pelbq->isHidden());
        QWidget* second = frame.runAction("probe2");
        QCOMPARE(frame.pageControl()->count(), 2);
        QCOMPARE(frame.pageControl()->currentWidget(), second);
        // Running the action again brings the one instance forward.
        QCOMPARE(frame.runAction("probe1"), first.data());
        QCOMPARE(frame.pageControl()->count(), 2);
        QCOMPARE(frame.pageControl()->currentWidget(), first.data());
        QCOMPARE(frame.pageControl()->tabText(frame.pageControl()->currentIndex()), QStringLiteral("甲"));
        // Closing a tab frees its screen; the next action creates it afresh.
        emit frame.pageControl()->tabCloseRequested(frame.pageControl()->indexOf(first));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(frame.pageControl()->count(), 1);
        // A screen closing itself removes its tab as well.
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.pageControl()->count(), 0);
        // With the count back at 0 the tab bar is hidden again.
        QVERIFY(pelbq->isHidden());
        // The registry still builds a fresh probe1 after its first instance was freed.
        QVERIFY(frame.runAction("probe1"));
    }

    // Only gysgl, yggl and pjxs have screens. The operator holds G03 and B03 but not G01.
    void workbenchStaysAndFollowsTheRights() {
        TestWorld world;
        screens::clear();
        registerProbe("gysgl", QStringLiteral("供应商信息"));
        registerProbe("yggl", QStringLiteral("员工信息"));
        registerProbe("pjxs", QStringLiteral("配件销售"));
        addOperator(world, "7", {"G03", "B03"});  // no G01
        MainWindow frame;
        frame.operatorSignedIn();
        // The workbench opens as tab 0 titled 工作台.
        frame.openWorkbench();
        auto* bench = frame.findChild<WorkbenchScreen*>("TXT_wzFrm");
        QVERIFY(bench);
        QCOMPARE(frame.pageControl()->tabText(0), QStringLiteral("工作台"));
        // The workbench has 38 buttons, however many of them are enabled.
        QCOMPARE(bench->findChildren<QToolButton*>().size(), 38);
        // A button is enabled only when its item is granted and its screen exists; the three
        // checks cover granted with a screen, a screen without the grant, and neither.
        QVERIFY(bench->findChild<QToolButton*>("tobgys")->isEnabled());    // granted, screen exists
        QVERIFY(!bench->findChild<QToolButton*>("tobyg")->isEnabled());    // screen exists, not granted
        QVERIFY(!bench->findChild<QToolButton*>("jhtobrk")->isEnabled());  // neither
        QVERIFY(bench->findChild<QToolButton*>("tobpjxs")->isEnabled());
        // Clicking a button opens its screen as a new tab after the workbench.
        bench->findChild<QToolButton*>("tobgys")->click();
        QCOMPARE(frame.pageControl()->count(), 2);
        QCOMPARE(frame.pageControl()->tabText(1), QStringLiteral("供应商信息"));
        // The workbench refuses to close.
        emit frame.pageControl()->tabCloseRequested(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.pageControl()->widget(0), bench);
    }

    // The checkbox's choice must outlive the screen that set it.
    void notesPanelRemembersNeverShow() {
        TestWorld world;
        world.signIn();
        {
            // Built in its own block, so it is destroyed before the second instance; what is
            // carried over is only what workbench::notesHidden stores. The two callbacks answer
            // false and do nothing.
            WorkbenchScreen bench([](const QString&) { return false; }, [](const QString&) {});
            bench.show();
            QVERIFY(bench.findChild<QFrame*>("pansm")->isVisible());
            bench.findChild<QCheckBox*>("CheckBox1")->click();
        }
        // The click was stored, not just held by the destroyed widget.
        QVERIFY(workbench::notesHidden());
        // A new instance reads the stored choice: the panel is hidden and the box checked.
        WorkbenchScreen again([](const QString&) { return false; }, [](const QString&) {});
        again.show();
        QVERIFY(!again.findChild<QFrame*>("pansm")->isVisible());
        QVERIFY(again.findChild<QCheckBox*>("CheckBox1")->isChecked());
    }

    // The hooks are run by hand, so the alarm decision can be checked twice against changed stock.
    void stockAlarmOnlyWhenBelowSafetyStock() {
        TestWorld world;
        world.signIn();
        MainWindow frame;
        frame.operatorSignedIn();
        // The part is added after sign-in; the hooks read stock when they run, not when the window
        // signed in.
        addStockedPart(world, 5);  // at its safety stock of 5
        // At exactly the safety stock the hooks report nothing shown and no alarm window exists.
        QVERIFY(!frame.runSignInHooks());
        QVERIFY(!frame.findChild<StockAlarmWindow*>());
        // 2 is below 5, so the next run must show the alarm.
        world.db().exec(QStringLiteral("update pjkctabx set qty=2"));
        QVERIFY(frame.runSignInHooks());
        auto* alarm = frame.findChild<StockAlarmWindow*>();
        QVERIFY(alarm && alarm->isVisible());
        QCOMPARE(alarm->rowCount(), 1);
        // The label's count (1) comes from the alarm's rows.
        QCOMPARE(alarm->findChild<QLabel*>("lbqjbj")->text(),
                 QStringLiteral("低于安全库存配件记录：1条，请及时补充库存以免影响业务经营。"));
        // The menu item brings the same window forward.
        QCOMPARE(frame.runAction("kcbj"), alarm);
    }

    // Every screen the program registers can be opened by somebody who was
    // given one right on the permission screen: from a menu item, or from the
    // repair ledger for the screens that work on the order chosen there. The
    // workbench's buttons work for whoever holds the item they mirror.
    void everyRegisteredScreenIsReachableWithARight() {
        // Starts with no operator signed in; each right gets its own operator below.
        TestWorld world;
        screens::clear();
        registerEverySubsystem();
        MainWindow frame;
        // Collected once from the frame built before any sign-in; later sign-ins only change
        // visibility and enabled state, not the items themselves.
        QList<QPair<QAction*, QList<QAction*>>> items;
        collectItems(frame.menuBar()->actions(), {}, items);

        // Insert overwrites, so each action ends up with the last key, in permissionKeys order,
        // that reached it.
        QHash<QString, QString> reachedBy;  // action -> a key that reaches it
        // Numbers from 200 upward give each key a fresh operator, named after the key, whose only
        // right is that key.
        int number = 200;
        for (const PermissionKey& key : permissionKeys()) {
            const QString xh = QString::number(number++);
            insertRow(world.db(), QStringLiteral("czytab"), {{"xh", xh}, {"czy", key.key}});
            QVERIFY(permissionedit::save(world.db(), xh, {key.key}));
            world.signIn(xh, key.key);
            // Re-applies visibility and availability for the operator just signed in.
            frame.operatorSignedIn();
            // Items carrying an action name in data() are screens; menus carry none and are
            // skipped.
            for (const auto& [item, above] : items)
                if (!item->data().toString().isEmpty() && usable(item, above))
                    reachedBy.insert(item->data().toString(), key.key);
            // A button works for its item's holder once its screen is built.
            for (const WorkbenchButton& button : workbench::buttons())
                if (button.menuItem == key.key && screens::find(frame.menuItem(button.menuItem)->data().toString()))
                    QVERIFY2(frame.isMenuItemAvailable(button.menuItem), qPrintable(button.name));
        }

        // The screens of the order chosen in the ledger open from its buttons.
        const QHash<QString, QString> fromLedger = {{"wxd", "ToolButton1"}, {"wxdpg", "wxpg"},  {"wxdjs", "tooljsd"},
                                                    {"wxjsck", "toolwxd"},  {"pjll", "tzwxll"}, {"pjtl", "tzwxtl"}};
        // The ledger must itself be reachable through some right, since the ledger screens inherit
        // its key.
        QVERIFY(reachedBy.contains("wxywcx"));
        // Signed in as the administrator, so the ledger's buttons are not held back by rights.
        world.signIn();
        frame.operatorSignedIn();
        // Assumes the ledger screen is registered; runAction gives null otherwise.
        QWidget* ledger = frame.runAction("wxywcx");
        QVERIFY(ledger);
        // A ledger entry may be a widget (a button) or a QAction; whichever is found must be
        // enabled for its screen to count as reached.
        for (auto it = fromLedger.constBegin(); it != fromLedger.constEnd(); ++it) {
            const QWidget* button = ledger->findChild<QWidget*>(it.value());
            const QAction* entry = ledger->findChild<QAction*>(it.value());
            QVERIFY2(button || entry, qPrintable(it.value()));
            if (button ? button->isEnabled() : entry->isEnabled())
                reachedBy.insert(it.key(), reachedBy.value("wxywcx"));
        }

        // Sorted so the failure message lists the unreachable actions in a stable order.
        QStringList unreachable;
        for (const QString& action : screens::actions())
            if (!reachedBy.contains(action))
                unreachable << action;
        unreachable.sort();
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1Char(' '))));
        // The three code tables every payment and repair order depends on.
        QCOMPARE(reachedBy.value("fplb"), QStringLiteral("G13"));
        QCOMPARE(reachedBy.value("wxyefl"), QStringLiteral("G15"));
        QCOMPARE(reachedBy.value("zsgl"), QStringLiteral("G17"));
    }

    // At start-up the explanation and the stock alarm come one after the
    // other: the alarm opens once the modal explanation is closed, not
    // underneath it.
    void startupExplanationThenStockAlarm() {
        // The explanation dialog is expected; its handler records whether an alarm window already
        // exists while it is open.
        TestWorld world;
        world.signIn();
        MainWindow frame;
        frame.operatorSignedIn();
        addStockedPart(world, 2);  // below its safety stock of 5
        // Starts true so the test also fails if the explanation never appears and the handler
        // never runs.
        bool alarmUnderneath = true;
        world.dialogs.expect(QStringLiteral("TXT_bzbsmFrm"),
                             [&](QDialog&) { alarmUnderneath = frame.findChild<StockAlarmWindow*>() != nullptr; });
        // The whole start-up sequence runs within this call, so both windows can be checked right
        // after it.
        frame.signInTimerFired();
        // No alarm existed while the explanation was open.
        QVERIFY(!alarmUnderneath);
        auto* alarm = frame.findChild<StockAlarmWindow*>();
        // After the explanation closed, the alarm is shown because the part is below its safety
        // stock.
        QVERIFY(alarm && alarm->isVisible());
    }

    // Closing the window goes through a confirmation; only a yes ends the program, through the
    // shell.
    void closingTheWindowRunsTheExitProcedure() {
        TestWorld world;
        world.signIn();
        MainWindow frame;
        frame.show();
        // Answering no keeps the window open and asks nothing of the shell.
        world.prompter.expect(QStringLiteral("exit.confirm"), false);
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QCOMPARE(world.prompter.lastText(), QStringLiteral("确定退出吗？"));
        QCOMPARE(world.shell.endRequests, 0);
        // Answering yes lets the close through and makes exactly one end request.
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        QVERIFY(frame.close());
        QCOMPARE(world.shell.endRequests, 1);
    }

    // Initialisation empties business tables only after a confirmation and the administrator's
    // password.
    void initialisationAsksFirst() {
        TestWorld world;
        world.signIn();
        // One part row stands for business data that initialisation must remove.
        insertRow(world.db(), "pjdata", {{"pjcode", "P1"}, {"parea", "A"}});
        MainWindow frame;
        frame.operatorSignedIn();
        // Declined: the part row survives.
        world.prompter.expect(QStringLiteral("init.confirm"), false);
        frame.menuItem("H10")->trigger();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("系统初始化将清空所有业务数据，确定执行吗？"));
        QCOMPARE(countRows(world.db(), "pjdata"), 1);
        world.prompter.expect(QStringLiteral("init.confirm"), true);
        // The administrator's password (empty as delivered) is asked next.
        world.dialogs.expect(QStringLiteral("AdminPasswordDialog"),
                             [](QDialog& d) { click(&d, QStringLiteral("SpeedButton1")); });
        frame.menuItem("H10")->trigger();
        QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("初始化成功。")));
        // Confirmed and password accepted: the part table is empty.
        QCOMPARE(countRows(world.db(), "pjdata"), 0);
    }

    // The outcome depends on whether the machine running the test has a calculator.
    void calculatorOrAClearMessage() {
        TestWorld world;
        world.signIn();
        MainWindow frame;
        frame.openCalculator();
        // When none is found, a message says so; otherwise the found program is started through
        // the shell, and nothing else is.
        if (desktop::findCalculator().isEmpty())
            QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("没有找到计算器程序。")));
        else
            QCOMPARE(world.shell.started, QStringList{desktop::findCalculator()});
        // The help document is opened through the desktop from the program folder.
        frame.openHelp();
        // Before the help file is copied into the world's folder, the message names the missing
        // file.
        QVERIFY(world.prompter.lastText().contains(QStringLiteral("汽修系统图文说明.html")));
        // Copied from the package folder so the next call finds it.
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/汽修系统图文说明.html"),
                            world.file(QStringLiteral("汽修系统图文说明.html"))));
        frame.openHelp();
        // With the file present it is opened through the desktop and no message is needed.
        QCOMPARE(world.shell.opened, QStringList{world.file(QStringLiteral("汽修系统图文说明.html"))});
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
