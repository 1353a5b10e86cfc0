// The dashboard on the workbench: shown only to operators holding the
// reports menu, painted before its figures arrive (they are read beside the
// screen) and then showing the shop's figures, the chart drawing the
// months' revenue.

#include "app/background_value.h"
#include "app/permission_editing.h"
#include "shell/ui/main_window.h"
#include "shell/ui/workbench_dashboard.h"
#include "shell/ui/workbench_screen.h"

#include "support/test_support.h"
#include <QAction>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Saves the operator row first and then the given permission keys under the same number 7, and
// only then signs in, so the session starts with exactly those keys and no others.
void signInWith(TestWorld& world, const QSet<QString>& keys) {
    insertRow(world.db(), QStringLiteral("czytab"), {{"xh", "7"}, {"czy", QStringLiteral("店员")}});
    QVERIFY(permissionedit::save(world.db(), QStringLiteral("7"), keys));
    world.signIn(QStringLiteral("7"), QStringLiteral("店员"));
}

// Dates a row at the current moment in the database's text form, so every figure it carries falls
// in the last of the dashboard's twelve months.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace

class WorkbenchDashboardTest : public QObject {
    Q_OBJECT
private slots:
    void shownToHoldersOfTheReports_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("shown");
        // F01 and E10 each count as holding the reports; G03 with B03 does not, so the dashboard
        // and both report menu items stay hidden.
        QTest::newRow("a report") << QStringList{"F01"} << true;
        QTest::newRow("the cost check under the reports") << QStringList{"E10"} << true;
        QTest::newRow("no report") << QStringList{"G03", "B03"} << false;
    }
    void shownToHoldersOfTheReports() {
        QFETCH(QStringList, keys);
        QFETCH(bool, shown);
        TestWorld world;
        signInWith(world, QSet<QString>(keys.begin(), keys.end()));
        MainWindow frame;
        // The operator is signed in to the window before the workbench opens, and the window is
        // shown before any visibility check, since isVisible is false for every widget of a hidden
        // window.
        frame.operatorSignedIn();
        frame.openWorkbench();
        frame.show();
        auto* bench = frame.findChild<WorkbenchScreen*>("TXT_wzFrm");
        QVERIFY(bench);
        QCOMPARE(bench->dashboard()->isVisible(), shown);
        // The salesman and parts summary reports come with the reports menu.
        QCOMPARE(frame.menuItem("pjxsywy")->isVisible(), shown);
        QCOMPARE(frame.menuItem("pjfx")->isVisible(), shown);
    }

    void figuresArriveAfterTheFirstPaint() {
        TestWorld world;
        world.signIn();
        Db& db = world.db();
        // The figures expected below come from these rows: W1 settled with 300 in repair revenue,
        // W2 still in repair (the "在修 1" line), one counter sale of 45.5 and a customer owing 80.
        addRepairOrder(db, QStringLiteral("W1"), QStringLiteral("已结"));
        insertRow(db, QStringLiteral("wx_expense"),
                  {{"wx_no", "W1"}, {"jszt", QStringLiteral("已结")}, {"js_date", now()}, {"sum_jine", 300}});
        addRepairOrder(db, QStringLiteral("W2"), QStringLiteral("在修"));
        insertRow(db, QStringLiteral("pjxsmxsum"), {{"xs_no", "X1"}, {"xs_date", now()}, {"xsdjine", 45.5}});
        insertRow(db, QStringLiteral("pjxsmx"), {{"xs_no", "X1"}, {"pjcode", "A"}, {"kfcode", 1}, {"xsjine", 45.5}});
        addCustomer(db, QStringLiteral("K1"), QStringLiteral("甲"), {{"khysk", 80}});

        // With in-place values switched off, the figures are read apart from the screen; the
        // switch is restored before the arrival is checked, so a timeout cannot leave it off for
        // later tests.
        BackgroundValue::setInPlace(false);
        // Only the item F00 is granted, and the second callback ignores what it is given.
        WorkbenchScreen bench([](const QString& item) { return item == QStringLiteral("F00"); }, [](const QString&) {});
        WorkbenchDashboard* dashboard = bench.dashboard();
        QSignalSpy loaded(dashboard, &WorkbenchDashboard::loaded);
        bench.show();
        // Shown at once, the figures still on their way.
        QVERIFY(dashboard->isVisible());
        QCOMPARE(loaded.count(), 0);
        QVERIFY(dashboard->figures().months.isEmpty());
        // Waits up to 20 seconds for the loaded signal.
        const bool arrived = loaded.wait(20000);
        BackgroundValue::setInPlace(true);
        QVERIFY(arrived);

        const dashboard::Figures& f = dashboard->figures();
        QCOMPARE(f.months.size(), 12);
        QCOMPARE(f.months.last().repair, Decimal::fromInt(300));
        QCOMPARE(f.months.last().counter, Decimal::fromDouble(45.5));
        const QList<QPair<double, double>> drawn = dashboard->chartValues();
        QCOMPARE(drawn.size(), 12);
        // Each chart point pairs a month's repair and counter revenue, in the same order as the
        // figures' months.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(drawn[i], qMakePair(f.months[i].repair.toDouble(), f.months[i].counter.toDouble()));
        QCOMPARE(dashboard->findChild<QLabel*>("labOrders")->text(), QStringLiteral("在厂维修单：1 张\n在修 1"));
        QCOMPARE(dashboard->findChild<QLabel*>("labReceivables")->text(), QStringLiteral("客户应收款：80.00 元"));
        QCOMPARE(dashboard->findChild<QLabel*>("labStock")->text(), QStringLiteral("低于安全库存：0 条"));
    }
};

QTEST_MAIN(WorkbenchDashboardTest)
#include "test_workbench_dashboard.moc"
