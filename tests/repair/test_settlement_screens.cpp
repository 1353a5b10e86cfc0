// The settlement bill, its add-part dialog and the viewer driven through
// their widgets: opened from the ledger for a completed order and paid with
// the print question, the rights read at every load, a part added twice,
// a price edited in the grid, typed fees that are not numbers, the hand-over
// and the rework, a refused order, and the stored bill in the viewer.

#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/settlement_screens.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

void registerAppScreens();
void registerRepairScreens();

namespace {

const QString wx1 = QStringLiteral("WX2024070001");

void addOrder(Db& db, const QString& wxNo, const QString& wxjd) {
    addRepairOrder(db, wxNo, wxjd, {{QStringLiteral("model"), QStringLiteral("轿车")}, {QStringLiteral("gsfl"), 50}});
}

void addItem(Db& db, const QString& code, double hours, double rate) {
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), wx1},
               {QStringLiteral("xmdm"), code},
               {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
               {QStringLiteral("man_haur"), hours},
               {QStringLiteral("gsfl"), rate},
               {QStringLiteral("wxgsjine"), hours * rate},
               {QStringLiteral("dxwxjd"), QStringLiteral("竣工")}});
}

void issue(Db& db, const QString& llNo, const QString& part, double qty, double amount) {
    if (countRows(db, QStringLiteral("pjllmxsum"), QStringLiteral("ll_no=:n"), {{QStringLiteral("n"), llNo}}) == 0)
        insertRow(db, QStringLiteral("pjllmxsum"), {{QStringLiteral("ll_no"), llNo}, {QStringLiteral("wx_no"), wx1}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), llNo},
               {QStringLiteral("pjcode"), part},
               {QStringLiteral("parea"), QStringLiteral("国产")},
               {QStringLiteral("pjname"), QStringLiteral("配件") + part},
               {QStringLiteral("llqty"), qty},
               {QStringLiteral("lljine"), amount}});
}

// Labour 200, parts 150 (P1 100, P2 50), tax rate 0.06.
void exampleOrder(Db& db, const QString& wxjd = QStringLiteral("竣工")) {
    addOrder(db, wx1, wxjd);
    addItem(db, QStringLiteral("1001"), 2, 50);
    addItem(db, QStringLiteral("1002"), 4, 25);
    issue(db, QStringLiteral("LL2024070001"), QStringLiteral("P1"), 1, 100);
    issue(db, QStringLiteral("LL2024070001"), QStringLiteral("P2"), 2, 50);
    db.exec(QStringLiteral("update softsetup set xtsl=0.06"));
}

// An operator holding only the given special rights.
void signInWith(TestWorld& world, const QStringList& rights) {
    Db& db = world.db();
    insertRow(db, QStringLiteral("czytab"), {{QStringLiteral("xh"), "201"}, {QStringLiteral("czy"), "收银员"}});
    for (const QString& r : rights)
        insertRow(db, QStringLiteral("czy_qx"), {{QStringLiteral("xh"), "201"}, {QStringLiteral("qxh"), r}});
    world.signIn(QStringLiteral("201"), QStringLiteral("收银员"));
}

QString progress(Db& db) {
    return db.scalar(QStringLiteral("select wxjd from wx_receive where wx_no=:wx"), {{"wx", wx1}}).toString();
}

QToolButton* tool(QWidget* w, const char* name) { return w->findChild<QToolButton*>(QString::fromLatin1(name)); }

}  // namespace

class SettlementScreensTest : public QObject {
    Q_OBJECT
private slots:
    void payFromTheLedger();
    void rightsReadAtEveryLoad();
    void addPartTwiceRefused();
    void priceEditKeepsOtherLines();
    void typedFeesChecked();
    void handOverAndRework();
    void refusedOrder();
    void leavingTheItemGrid();
    void remarkReasonsAndCancel();
};

// 维修结算 on a completed order: the worked example, other charges and a
// discount, 收款 with the print question declined; the order is paid and
// the ledger shows it so; 单据查看 then shows the stored bill.
void SettlementScreensTest::payFromTheLedger() {
    TestWorld world;
    screens::clear();
    registerAppScreens();
    registerRepairScreens();
    world.signIn();
    exampleOrder(world.db());
    MainWindow frame;
    RepairLedgerScreen* ledger = showInLedger(frame, wx1);
    QVERIFY(ledger);

    world.dialogs.expect<SettlementBill>(QStringLiteral("TWX_jsdFrm"), [&](SettlementBill& bill) {
        QCOMPARE(fieldText(&bill, QStringLiteral("edtwxdh")), wx1);
        QCOMPARE(fieldText(&bill, QStringLiteral("edtcp")), QStringLiteral("京A12345"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtjsrq")), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtgsf")), QStringLiteral("200"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtclf")), QStringLiteral("150"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtse")), QStringLiteral("21"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("371"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtsse")), QStringLiteral("371"));
        QCOMPARE(bill.itemGrid()->rowCount(), 2);
        QCOMPARE(bill.partGrid()->rowCount(), 2);
        setText(&bill, QStringLiteral("edtqtfy"), QStringLiteral("50"));
        setText(&bill, QStringLiteral("edtyhe"), QStringLiteral("21"));
        setText(&bill, QStringLiteral("cbyhyy"), QStringLiteral("老客户"));
        click(&bill, QStringLiteral("btnsse"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtse")), QStringLiteral("24"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("424"));
        QCOMPARE(fieldText(&bill, QStringLiteral("edtsse")), QStringLiteral("403"));

        world.prompter.expect(QStringLiteral("settlement.pay"), false);
        click(&bill, QStringLiteral("ToolButton8"));
        QCOMPARE(progress(world.db()), QStringLiteral("竣工"));
        world.prompter.expect(QStringLiteral("settlement.pay"), true);
        world.prompter.expect(QStringLiteral("settlement.print"), false);
        click(&bill, QStringLiteral("ToolButton8"));
    });
    click(ledger, QStringLiteral("tooljsd"));
    QCOMPARE(world.dialogs.opened, QStringList{QStringLiteral("TWX_jsdFrm")});
    QCOMPARE(progress(world.db()), QStringLiteral("已结"));
    QCOMPARE(world.db().scalar(QStringLiteral("select yhyy from wx_expense")).toString(), QStringLiteral("老客户"));
    // The ledger searched again: its row shows the order paid.
    QCOMPARE(ledger->selectedOrder().value(QStringLiteral("wxjd")).toString(), QStringLiteral("已结"));

    world.dialogs.expect<SettlementViewer>(QStringLiteral("TWX_jsdckFrm"), [](SettlementViewer& viewer) {
        QCOMPARE(fieldText(&viewer, QStringLiteral("edtwxdh")), wx1);
        QCOMPARE(fieldText(&viewer, QStringLiteral("edtsse")), QStringLiteral("403"));
        QCOMPARE(fieldText(&viewer, QStringLiteral("edtyhe")), QStringLiteral("21"));
        QCOMPARE(fieldText(&viewer, QStringLiteral("cbyhyy")), QStringLiteral("老客户"));
        QCOMPARE(viewer.itemGrid()->rowCount(), 2);
        QCOMPARE(viewer.partGrid()->rowCount(), 2);
        QCOMPARE(viewer.partGrid()->item(0, 5)->text(), QStringLiteral("100"));
        QCOMPARE(viewer.partGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    });
    QVERIFY(ledger->showOrder(wx1));
    click(ledger, QStringLiteral("toolwxd"));
    QCOMPARE(world.dialogs.opened.size(), 2);
}

// Without T06 the discount cannot be typed, without T10 the part grid is
// read-only and its buttons hidden, without T13 no 返修; granted while the
// bill is open, they count from the next load (取消).
void SettlementScreensTest::rightsReadAtEveryLoad() {
    TestWorld world;
    exampleOrder(world.db());
    signInWith(world, {});
    SettlementBill bill;
    bill.setOrder(wx1);
    bill.show();
    QVERIFY(!bill.findChild<QLineEdit*>(QStringLiteral("edtyhe"))->isEnabled());
    QVERIFY(!bill.findChild<QComboBox*>(QStringLiteral("cbyhyy"))->isEnabled());
    QCOMPARE(bill.partGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!tool(&bill, "SpeedButton1")->isVisible());
    QVERIFY(!tool(&bill, "SpeedButton2")->isVisible());
    QVERIFY(!tool(&bill, "ToolButton6")->isEnabled());
    QVERIFY(tool(&bill, "ToolButton8")->isEnabled());

    for (const char* right : {"T06", "T10", "T13"})
        insertRow(world.db(), QStringLiteral("czy_qx"),
                  {{QStringLiteral("xh"), "201"}, {QStringLiteral("qxh"), right}});
    click(&bill, QStringLiteral("ToolButton5"));
    QVERIFY(bill.findChild<QLineEdit*>(QStringLiteral("edtyhe"))->isEnabled());
    QVERIFY(bill.findChild<QComboBox*>(QStringLiteral("cbyhyy"))->isEnabled());
    QVERIFY(bill.partGrid()->editTriggers() != QAbstractItemView::NoEditTriggers);
    QVERIFY(tool(&bill, "SpeedButton1")->isVisible());
    QVERIFY(tool(&bill, "ToolButton6")->isEnabled());
    // The part buttons are captioned in words, not "+" and "-".
    QCOMPARE(tool(&bill, "SpeedButton1")->text(), QStringLiteral("增加"));
    QCOMPARE(tool(&bill, "SpeedButton2")->text(), QStringLiteral("删除"));
}

// 增加配件 with a part already on the bill: "数据重复。" and the dialog stays;
// another origin goes in and the material fee and totals follow.
void SettlementScreensTest::addPartTwiceRefused() {
    TestWorld world;
    world.signIn();
    exampleOrder(world.db());
    SettlementBill bill;
    bill.setOrder(wx1);
    bill.show();
    world.dialogs.expect<SettlementPartDialog>(QStringLiteral("TWX_jsxzpjFrm"), [&](SettlementPartDialog& d) {
        QCOMPARE(fieldText(&d, QStringLiteral("edtsl")), QStringLiteral("0"));
        setText(&d, QStringLiteral("edtpjh"), QStringLiteral("P1"));
        setText(&d, QStringLiteral("edtpjm"), QStringLiteral("机油"));
        setText(&d, QStringLiteral("edtcd"), QStringLiteral("国产"));
        setText(&d, QStringLiteral("edtsl"), QStringLiteral("2"));
        setText(&d, QStringLiteral("edtdj"), QStringLiteral("5"));
        click(&d, QStringLiteral("btnok"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("数据重复。"));
        QVERIFY(d.isVisible());
        setText(&d, QStringLiteral("edtcd"), QStringLiteral("进口"));
        click(&d, QStringLiteral("btnok"));
    });
    click(&bill, QStringLiteral("SpeedButton1"));
    QCOMPARE(bill.partGrid()->rowCount(), 3);
    QCOMPARE(fieldText(&bill, QStringLiteral("edtclf")), QStringLiteral("160"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("381.6"));

    bill.partGrid()->setCurrentCell(2, 0);
    click(&bill, QStringLiteral("SpeedButton2"));
    QCOMPARE(bill.partGrid()->rowCount(), 2);
    QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("371"));
}

// A price typed in the part grid changes that line only: three pieces
// issued for 38.00 keep 38.00 although their price shows 12.67.
void SettlementScreensTest::priceEditKeepsOtherLines() {
    TestWorld world;
    world.signIn();
    addOrder(world.db(), wx1, QStringLiteral("在修"));
    issue(world.db(), QStringLiteral("LL2024070001"), QStringLiteral("A"), 1, 10);
    issue(world.db(), QStringLiteral("LL2024070001"), QStringLiteral("D"), 1, 12);
    issue(world.db(), QStringLiteral("LL2024070002"), QStringLiteral("D"), 2, 26);
    SettlementBill bill;
    bill.setOrder(wx1);
    QCOMPARE(bill.partGrid()->item(1, 4)->text(), QStringLiteral("12.67"));
    bill.partGrid()->item(0, 4)->setText(QStringLiteral("11"));
    QCOMPARE(bill.partGrid()->item(0, 5)->text(), QStringLiteral("11"));
    QCOMPARE(bill.partGrid()->item(1, 5)->text(), QStringLiteral("38"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edtclf")), QStringLiteral("49"));

    bill.partGrid()->item(0, 4)->setText(QStringLiteral("十一"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("单价不是有效的数字。"));
    QCOMPARE(bill.partGrid()->item(0, 4)->text(), QStringLiteral("11"));
}

// A fee that is not a number, or a discount above the total, is named and
// nothing changes; 收款 refuses it the same way.
void SettlementScreensTest::typedFeesChecked() {
    TestWorld world;
    world.signIn();
    exampleOrder(world.db());
    SettlementBill bill;
    bill.setOrder(wx1);
    setText(&bill, QStringLiteral("edtwjgf"), QStringLiteral("1O0"));
    click(&bill, QStringLiteral("btnsse"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("外加工费“1O0”不是有效的数字。"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("371"));

    setText(&bill, QStringLiteral("edtwjgf"), QStringLiteral("-10"));
    click(&bill, QStringLiteral("btnsse"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("外加工费不能小于0。"));
    setText(&bill, QStringLiteral("edtwjgf"), QStringLiteral("0"));
    setText(&bill, QStringLiteral("edtyhe"), QStringLiteral("400"));
    world.prompter.expect(QStringLiteral("settlement.pay"), true);
    click(&bill, QStringLiteral("ToolButton8"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("优惠金额不能大于合计金额。"));
    QCOMPARE(progress(world.db()), QStringLiteral("竣工"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edtsse")), QStringLiteral("371"));
}

// 收银 hands the order over and the bill, loaded again, offers nothing
// more; 返修 (with T13) reopens an order and keeps the bill usable.
void SettlementScreensTest::handOverAndRework() {
    TestWorld world;
    signInWith(world, {QStringLiteral("T13")});
    exampleOrder(world.db());
    SettlementBill bill;
    bill.setOrder(wx1);
    world.prompter.expect(QStringLiteral("settlement.rework"), true);
    click(&bill, QStringLiteral("ToolButton6"));
    QCOMPARE(progress(world.db()), QStringLiteral("在修"));
    QVERIFY(tool(&bill, "ToolButton8")->isEnabled());

    world.prompter.expect(QStringLiteral("settlement.cashier"), true);
    click(&bill, QStringLiteral("ToolButton4"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("已转收银。"));
    QCOMPARE(progress(world.db()), QStringLiteral("待结"));
    QCOMPARE(world.db().scalar(QStringLiteral("select jszt from wx_expense")).toString(), QStringLiteral("未结"));
    QVERIFY(!tool(&bill, "ToolButton4")->isEnabled());
    QVERIFY(!tool(&bill, "ToolButton6")->isEnabled());
    QVERIFY(!tool(&bill, "ToolButton8")->isEnabled());
    QCOMPARE(world.prompter.questionIds(),
             (QStringList{QStringLiteral("settlement.rework"), QStringLiteral("settlement.cashier")}));
}

// An order already paid (or void, or at the cashier) opens with the reason
// and nothing on the bill may be posted.
void SettlementScreensTest::refusedOrder() {
    TestWorld world;
    world.signIn();
    exampleOrder(world.db(), QStringLiteral("已结"));
    SettlementBill bill;
    bill.setOrder(wx1);
    QVERIFY(!world.prompter.lastText().isEmpty());
    QVERIFY(!tool(&bill, "ToolButton8")->isEnabled());
    QVERIFY(!tool(&bill, "ToolButton4")->isEnabled());
    QVERIFY(!tool(&bill, "SpeedButton1")->isEnabled());
    QCOMPARE(fieldText(&bill, QStringLiteral("edtwxdh")), wx1);  // shown, not postable

    SettlementBill empty;
    empty.setOrder(QString());
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择需结算的维修单。"));
}

// Leaving the item grid gives every item the clock's time and its amount;
// typed hours count at once.
void SettlementScreensTest::leavingTheItemGrid() {
    TestWorld world;
    world.signIn();
    exampleOrder(world.db());
    SettlementBill bill;
    bill.setOrder(wx1);
    bill.itemGrid()->item(0, 2)->setText(QStringLiteral("3"));
    QCOMPARE(bill.itemGrid()->item(0, 3)->text(), QStringLiteral("150"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edtgsf")), QStringLiteral("250"));
    QVERIFY(bill.leaveItemGrid());
    for (const settlement::ItemLine& i : bill.bill().items)
        QCOMPARE(i.completedAt, QStringLiteral("2024-07-15 10:30:00"));

    bill.itemGrid()->item(1, 2)->setText(QString());
    QVERIFY(!bill.leaveItemGrid());
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请输入工时。"));
}

// The remark printed on every bill: kept as the default (and then fixed)
// by 保存为默认; the discount reasons come from their code table; 取消
// discards typed fees.
void SettlementScreensTest::remarkReasonsAndCancel() {
    TestWorld world;
    world.signIn();
    Db& db = world.db();
    exampleOrder(db);
    insertRow(db, QStringLiteral("yhgl"), {{QStringLiteral("xh"), "1"}, {QStringLiteral("yhmc"), "老客户"}});
    insertRow(db, QStringLiteral("yhgl"), {{QStringLiteral("xh"), "2"}, {QStringLiteral("yhmc"), "会员"}});
    db.exec(QStringLiteral("update softsetup set jsxxbz='质保三个月',jsbzbj=0"));
    SettlementBill bill;
    bill.setOrder(wx1);
    auto* remark = bill.findChild<QPlainTextEdit*>(QStringLiteral("membz"));
    auto* fixed = bill.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    QCOMPARE(remark->toPlainText(), QStringLiteral("质保三个月"));
    QVERIFY(!remark->isReadOnly());
    QVERIFY(!fixed->isChecked());
    auto* reasons = bill.findChild<QComboBox*>(QStringLiteral("cbyhyy"));
    QCOMPARE(reasons->count(), 2);
    QCOMPARE(reasons->itemText(0), QStringLiteral("老客户"));

    remark->setPlainText(QStringLiteral("质保六个月"));
    click(&bill, QStringLiteral("CheckBox1"));
    QCOMPARE(db.scalar(QStringLiteral("select jsbzbj from softsetup")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select jsxxbz from softsetup")).toString(), QStringLiteral("质保六个月"));
    QVERIFY(remark->isReadOnly());

    setText(&bill, QStringLiteral("edtqtfy"), QStringLiteral("50"));
    click(&bill, QStringLiteral("btnsse"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("424"));
    click(&bill, QStringLiteral("ToolButton5"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edtqtfy")), QStringLiteral("0"));
    QCOMPARE(fieldText(&bill, QStringLiteral("edthje")), QStringLiteral("371"));
    QVERIFY(fixed->isChecked());
    QVERIFY(remark->isReadOnly());

    click(&bill, QStringLiteral("CheckBox1"));
    QCOMPARE(db.scalar(QStringLiteral("select jsbzbj from softsetup")).toInt(), 0);
    QVERIFY(!remark->isReadOnly());
}

int main(int argc, char* argv[]) { return runOnScreen<SettlementScreensTest>(argc, argv, 1366, 768); }
#include "test_settlement_screens.moc"
