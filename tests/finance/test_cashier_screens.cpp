// The cashier's screens driven through their widgets: an order paid in part
// on the receipt and its settlement bill printed, a card order with the
// free-service question and the member's reminder, checks that keep the
// receipt open, a payment that fails closing it, 返回结算, the receipt
// query, 重新结算 in the settlement query (done and refused), the open repair
// ledger following a payment and its reversal, the reader's port chosen, and
// the three screens reached through their actions.

#include "app/ui/screen_registry.h"
#include "data/table_model.h"
#include "finance/card_reader.h"
#include "finance/ui/cashier_query_screens.h"
#include "finance/ui/cashier_screen.h"
#include "repair/ui/repair_ledger_screen.h"
#include "reports/ui/document_printer.h"
#include "shell/ui/main_window.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

// Declared here and called only after screens::clear(), so the registry then holds just the
// finance actions that the two registry-driven tests look up.
void registerFinanceScreens();

namespace {

// The card number stays empty unless given, and an empty one is treated as an order without a
// member card. Each order is written in state 待结 with an expense row whose sjjine of 500 is the
// amount due that every receipt below expects in edtyse.
void waitingOrder(Db& db, const QString& wxNo, const QString& card = {}) {
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("wx_date"), QStringLiteral("2024-07-10 09:00:00")},
               {QStringLiteral("cpcode"), QStringLiteral("京A12345")},
               {QStringLiteral("khcode"), QStringLiteral("K1")},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("flmc"), QStringLiteral("保养")},
               {QStringLiteral("hy_no"), card},
               {QStringLiteral("wxjd"), QStringLiteral("待结")}});
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("gsf"), 200},
               {QStringLiteral("sjjine"), 500},
               {QStringLiteral("jszt"), QStringLiteral("未结")}});
}

// Signs in, stores the invoice types, payment methods and customer K1 the
// receipt needs, and hands `orders` to the cashier.
void openShop(TestWorld& world, std::initializer_list<const char*> orders) {
    // The signed-in operator is the one later stored as czy='管理员' on the payment row.
    world.signIn();
    Db& db = world.db();
    // These rows fill the invoice-type and payment-method combos that fillReceipt and the checks
    // rely on.
    for (const char* fp : {"普通发票", "增值税发票"})
        insertRow(db, QStringLiteral("fplbxx"), {{QStringLiteral("fplb"), QString::fromUtf8(fp)}});
    for (const char* js : {"现金", "转账"})
        insertRow(db, QStringLiteral("jsfsxx"), {{QStringLiteral("jsfs"), QString::fromUtf8(js)}});
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    // Order numbers are ASCII literals, so Latin-1 decoding keeps them unchanged; an empty list
    // signs in and stores the reference rows only.
    for (const char* order : orders)
        waitingOrder(db, QString::fromLatin1(order));
}

// findChild returns nullptr when no child has that name, and callers dereference the result
// directly, so the name must exist on the widget.
QComboBox* box(QWidget* root, const QString& name) { return root->findChild<QComboBox*>(name); }

// Fills the receipt: received amount, agent, invoice type and method.
void fillReceipt(CashierReceiptDialog& d, const QString& received, const QString& agent, bool choose = true) {
    // The received amount goes into edtsse and the agent into edtjbr before the combos, so the
    // owed amount has been recomputed when the test reads it.
    setText(&d, QStringLiteral("edtsse"), received);
    setText(&d, QStringLiteral("edtjbr"), agent);
    // With choose false the combos keep whatever they opened with, which is how receiptChecks
    // reaches the invoice-type message.
    if (choose) {
        box(&d, QStringLiteral("cbfplx"))->setCurrentText(QStringLiteral("普通发票"));
        box(&d, QStringLiteral("cbfkfs"))->setCurrentText(QStringLiteral("现金"));
    }
}

// The captions of the grid's shown columns, in the order they stand.
QStringList shownCaptions(QTableView* grid) {
    QStringList captions;
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the visual positions and maps each to its logical column, so moved sections are
    // reported where they appear, and hidden columns are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return captions;
}

}  // namespace

class CashierScreensTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Every test starts with the printer check reporting that no printer is installed, so a
        // print that is accepted goes on to the print.offerPdf question. cleanup resets it to an
        // empty function.
        printing::setPrinterCheck([] { return QStringLiteral("没有安装打印机。"); });
    }
    void cleanup() { printing::setPrinterCheck({}); }

    // Two waiting orders, one of them filtered out and paid 350 of its 500. The test follows the
    // receipt, its printed PDF and the rows left behind.
    void payInPartAndPrint() {
        TestWorld world;
        openShop(world, {"WX2024070001", "WX2024070002"});
        CashierScreen screen;
        screen.show();
        QCOMPARE(screen.model()->rowCount(), 2);
        // Typing the fragment 0002 into the order-number filter narrows the list from two orders
        // to WX2024070002 alone.
        setText(&screen, QStringLiteral("edtwxdh"), QStringLiteral("0002"));
        QCOMPARE(screen.model()->rowCount(), 1);

        // The expectation is registered before the click that opens the dialog, and the lambda
        // runs while the modal receipt is open. The fields are checked as the dialog first fills
        // them: received equals due, nothing owed, no card balance or points, and the card label
        // hidden.
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [](CashierReceiptDialog& d) {
            QCOMPARE(fieldText(&d, QStringLiteral("edtsydh")), QStringLiteral("SY2024070001"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtsyrq")), QStringLiteral("2024-07-15 10:30:00"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtwxdh")), QStringLiteral("WX2024070002"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtyse")), QStringLiteral("500"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtsse")), QStringLiteral("500"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtqke")), QStringLiteral("0"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtkye")), QStringLiteral("0"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtjf")), QStringLiteral("0"));
            QVERIFY(d.findChild<QLabel*>(QStringLiteral("Label24"))->isHidden());
            // Receiving 350 of 500 leaves 500 − 350 = 150 in edtqke, and the debtor field names
            // the order's customer.
            fillReceipt(d, QStringLiteral("350"), QStringLiteral("王五"));
            // The amount owed follows the received amount; it is not typed.
            QCOMPARE(fieldText(&d, QStringLiteral("edtqke")), QStringLiteral("150"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtqkdw")), QStringLiteral("张三"));
            click(&d, QStringLiteral("BitBtn1"));
        });
        // The answers are queued in the order the questions come: print yes, offer PDF yes, then
        // the file dialog returns the js.pdf path.
        world.prompter.expect(QStringLiteral("cashier.print"), true);
        world.prompter.expect(QStringLiteral("print.offerPdf"), true);
        world.files.answers.enqueue(world.file(QStringLiteral("js.pdf")));
        click(&screen, QStringLiteral("ToolButton5"));
        QVERIFY(QFile::exists(world.file(QStringLiteral("js.pdf"))));
        // A paid order leaves the cashier's list.
        QCOMPARE(screen.model()->rowCount(), 0);
        // Exactly one receipt row carries the typed values, and the owed 150 matches 500 − 350.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_sygl"),
                           QStringLiteral("sy_no='SY2024070001' and wx_no='WX2024070002' and khssk=350 and khqk=150 "
                                          "and khjbr='王五' and fplx='普通发票' and jsfs='现金' and czy='管理员'")),
                 1);
        // The 150 owed becomes a receivable entry keyed by the order number, and the customer's
        // khysk rises to 150.
        QCOMPARE(
            countRows(world.db(), QStringLiteral("cw_yskmx"), QStringLiteral("ys_no='WX2024070002' and qkjine=150")),
            1);
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo"), QStringLiteral("khysk=150")), 1);
    }

    // The checks of the receipt keep it open with what was typed.
    void receiptChecks_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("message");
        // Combos left unset give the invoice-type message, even though the full 500 is received.
        QTest::newRow("no invoice type") << "500"
                                         << "" << false << "请选择发票类型、付款方式。";
        // Receiving 400 of 500 leaves 100 owed, which requires an agent.
        QTest::newRow("owed without agent") << "400"
                                            << "" << true << "请填写客户经办人。";
        QTest::newRow("not a number") << "abc"
                                      << "王五" << true << "实收金额“abc”不是有效的数字。";
        // A text that parses as a floating-point exponent is still refused as not a number.
        QTest::newRow("an exponent") << "1e30"
                                     << "王五" << true << "实收金额“1e30”不是有效的数字。";
        QTest::newRow("empty") << ""
                               << "王五" << true << "请输入实收金额。";
    }
    // In every case the dialog stays visible with the typed amount kept. After reject, the only
    // prompt text is the expected message, no receipt row exists and the order is still listed.
    void receiptChecks() {
        QFETCH(QString, received);
        QFETCH(QString, agent);
        QFETCH(bool, choose);
        QFETCH(QString, message);
        TestWorld world;
        openShop(world, {"WX2024070001"});
        CashierScreen screen;
        screen.show();
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [&](CashierReceiptDialog& d) {
            fillReceipt(d, received, agent, choose);
            click(&d, QStringLiteral("BitBtn1"));
            QVERIFY(d.isVisible());
            QCOMPARE(fieldText(&d, QStringLiteral("edtsse")), received);
            d.reject();
        });
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.texts(), QStringList{message});
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_sygl")), 0);
        QCOMPARE(screen.model()->rowCount(), 1);
    }

    // A card order: balance and points on the receipt, the card part and the
    // cash left to collect shown apart before 收银; not free service, so the
    // card's shortfall is named. Cash above what the card leaves is refused;
    // the cash taken and the rest owed make up the amount due with the card.
    void cardOrderWithReminder() {
        TestWorld world;
        openShop(world, {});
        // The order is written after openShop so it can carry card 000123. The card record holds a
        // balance of 100 and 4 points.
        waitingOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("000123"));
        insertRow(world.db(), QStringLiteral("hykjl"),
                  {{QStringLiteral("hy_no"), QStringLiteral("000123")},
                   {QStringLiteral("hykje"), 100},
                   {QStringLiteral("hyljjf"), 4},
                   {QStringLiteral("hyye"), 0}});
        // With jf_je=10 and jf_fz=2 the points for this order come to 500 / 10 × 2 = 100, the bcjf
        // later stored.
        world.db().exec(QStringLiteral("update hysz set jf_or_ye=1,jf_lj=0,jf_je=10,jf_fz=2,xfxz=0,xze=0"));
        CashierScreen screen;
        screen.show();
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [&](CashierReceiptDialog& d) {
            QVERIFY(!d.findChild<QLabel*>(QStringLiteral("Label24"))->isHidden());
            QCOMPARE(fieldText(&d, QStringLiteral("edthyk")), QStringLiteral("000123"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtkye")), QStringLiteral("100"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtjf")), QStringLiteral("104"));  // 4 + 500 / 10 × 2
            QCOMPARE(fieldText(&d, QStringLiteral("edtyse")), QStringLiteral("500"));
            // The card covers its whole balance of 100, leaving 500 − 100 = 400 cash due. That 400
            // is also prefilled as received, so nothing is owed.
            QCOMPARE(fieldText(&d, QStringLiteral("edtkfje")), QStringLiteral("100"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtysxj")), QStringLiteral("400"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtsse")), QStringLiteral("400"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtqke")), QStringLiteral("0"));

            // The whole amount typed as cash beside the card: refused.
            fillReceipt(d, QStringLiteral("500"), QString());
            world.prompter.expect(QStringLiteral("cashier.freeService"), false);
            click(&d, QStringLiteral("BitBtn1"));
            QVERIFY(d.isVisible());
            QCOMPARE(world.prompter.lastText(), QStringLiteral("实收金额不能大于应收现金 400 元。"));

            // Cash of 300 leaves 500 − 100 − 300 = 100 owed.
            fillReceipt(d, QStringLiteral("300"), QStringLiteral("王五"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtqke")), QStringLiteral("100"));
            world.prompter.expect(QStringLiteral("cashier.freeService"), false);
            world.prompter.expect(QStringLiteral("cashier.print"), false);
            click(&d, QStringLiteral("BitBtn1"));
        });
        click(&screen, QStringLiteral("ToolButton5"));
        // The reminder names the 400 the card leaves to collect; it is the second text the
        // prompter recorded.
        QCOMPARE(world.prompter.texts().at(1), QStringLiteral("会员卡金额不足，请注意收取：400 元的差额。"));
        // The card is spent down to 0 and its points become 104.
        QCOMPARE(countRows(world.db(), QStringLiteral("hykjl"), QStringLiteral("hykje=0 and hyljjf=104")), 1);
        // The consumption row holds the card part 100 and the cash due 400.
        QCOMPARE(countRows(world.db(), QStringLiteral("hyxfmx"), QStringLiteral("kje=100 and zfe=400 and bcjf=100")),
                 1);
        // khssk counts the card's 100 with the 300 cash, 400 of the 500 due, and the 100 owed
        // becomes the receivable entry.
        QCOMPARE(
            countRows(world.db(), QStringLiteral("wx_sygl"), QStringLiteral("khysk=500 and khssk=400 and khqk=100")),
            1);
        QCOMPARE(countRows(world.db(), QStringLiteral("cw_yskmx"), QStringLiteral("qkjine=100")), 1);
    }

    // A payment that fails says so and closes the receipt; the order waits on.
    void failedPaymentClosesReceipt() {
        TestWorld world;
        openShop(world, {"WX2024070001"});
        // Inserts into wx_sygl are made to fail, so the payment cannot be stored.
        refuseWrites(world.db(), QStringLiteral("wx_sygl"), QStringLiteral("insert"));
        CashierScreen screen;
        screen.show();
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [](CashierReceiptDialog& d) {
            fillReceipt(d, QStringLiteral("500"), QString());
            click(&d, QStringLiteral("BitBtn1"));
            // The receipt closes and reports not paid. The failure message is the only prompt, and
            // the order stays in the list.
            QVERIFY(!d.isVisible());
            QVERIFY(!d.paid());
        });
        click(&screen, QStringLiteral("ToolButton5"));
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("收银失败。")});
        QCOMPARE(screen.model()->rowCount(), 1);
    }

    void returnToSettlement() {
        TestWorld world;
        openShop(world, {"WX2024070001"});
        CashierScreen screen;
        screen.show();
        world.prompter.expect(QStringLiteral("cashier.return"), false);
        // Answering no to cashier.return leaves the order listed. Answering yes moves it back to
        // 竣工 and removes it from the cashier's list.
        click(&screen, QStringLiteral("ToolButton6"));
        QCOMPARE(screen.model()->rowCount(), 1);
        world.prompter.expect(QStringLiteral("cashier.return"), true);
        click(&screen, QStringLiteral("ToolButton6"));
        QCOMPARE(world.prompter.prompts.last().text, QStringLiteral("确定将维修单：WX2024070001 重新结算吗？"));
        QCOMPARE(screen.model()->rowCount(), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_receive"), QStringLiteral("wxjd='竣工'")), 1);
    }

    void receiptQueryAndResettle() {
        TestWorld world;
        openShop(world, {"WX2024070001", "WX2024070002"});
        CashierScreen cashierScreen;
        cashierScreen.show();
        // The two orders are paid in list order: 500 in full for the first, 200 for the second,
        // which leaves 300 owed.
        for (const char* received : {"500", "200"}) {
            world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [&](CashierReceiptDialog& d) {
                fillReceipt(d, QString::fromLatin1(received), QStringLiteral("王五"));
                click(&d, QStringLiteral("BitBtn1"));
            });
            world.prompter.expect(QStringLiteral("cashier.print"), false);
            click(&cashierScreen, QStringLiteral("ToolButton5"));
        }

        ReceiptQueryScreen receipts;
        receipts.show();
        click(&receipts, QStringLiteral("ToolButton1"));
        QCOMPARE(receipts.model()->rowCount(), 2);
        setText(&receipts, QStringLiteral("edtsydh"), QStringLiteral("0002"));
        click(&receipts, QStringLiteral("ToolButton1"));
        QCOMPARE(receipts.model()->rowCount(), 1);
        // Receipt 0002 belongs to the second payment, so its khqk is 500 − 200 = 300.
        QCOMPARE(receipts.model()->text(0, QStringLiteral("khqk")), QStringLiteral("300"));
        // Once jsDate1 is changed to 16 July, the query asks for a date range instead of running.
        receipts.findChild<QDateEdit*>(QStringLiteral("jsDate1"))->setDate(QDate(2024, 7, 16));
        click(&receipts, QStringLiteral("ToolButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择日期段。"));

        OrderSettlementQueryScreen settled;
        settled.show();
        auto* open = settled.findChild<QCheckBox*>(QStringLiteral("wj"));
        auto* closed = settled.findChild<QCheckBox*>(QStringLiteral("yj"));
        // The open and closed boxes exclude each other: checking yj clears wj.
        open->setChecked(true);
        closed->setChecked(true);
        QVERIFY(!open->isChecked());
        // With only closed orders asked for, the fully paid WX2024070001 is the single row.
        click(&settled, QStringLiteral("ToolButton1"));
        QCOMPARE(settled.model()->rowCount(), 1);
        QCOMPARE(settled.model()->text(0, QStringLiteral("wx_no")), QStringLiteral("WX2024070001"));
        auto* jsrq = settled.findChild<QCheckBox*>(QStringLiteral("jsrq"));
        auto* jsdate1 = settled.findChild<QDateEdit*>(QStringLiteral("jsdate1"));
        // The settlement-date edit stays disabled until jsrq is checked, and it opens on 1 July.
        QVERIFY(!jsdate1->isEnabled());
        jsrq->setChecked(true);
        QVERIFY(jsdate1->isEnabled());
        QCOMPARE(jsdate1->date(), QDate(2024, 7, 1));
        // With neither box checked, both paid orders are listed.
        closed->setChecked(false);
        click(&settled, QStringLiteral("ToolButton1"));
        QCOMPARE(settled.model()->rowCount(), 2);

        // The second order's receivable was partly collected: refused, said so.
        world.db().exec(QStringLiteral("update cw_yskmx set yjjine=10"));
        // Row 1 is the second order. Although the question is answered yes, resettling is refused
        // and both rows remain.
        settled.grid()->selectRow(1);
        world.prompter.expect(QStringLiteral("cashier.resettle"), true);
        click(&settled, QStringLiteral("ToolButton4"));
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("此维修单的欠款已收回部分款项，不能重新结算；请先核对应收款。"));
        QCOMPARE(settled.model()->rowCount(), 2);

        // Row 0 is the order paid in full. Resettling it removes its receipt, leaving one in
        // wx_sygl, returns it to 竣工 and drops it from the list.
        settled.grid()->selectRow(0);
        world.prompter.expect(QStringLiteral("cashier.resettle"), true);
        click(&settled, QStringLiteral("ToolButton4"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("确定将维修单：WX2024070001 重新结算吗？"));
        QCOMPARE(settled.model()->rowCount(), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_sygl")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_receive"), QStringLiteral("wxjd='竣工'")), 1);
    }

    // Each query shows only its captioned columns, in its own order, whatever
    // order the statement returns them in.
    void queryGridsShowTheirColumnsInOrder_data() {
        // Each row pairs a registry action with the captions its grid must show, in order.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("receipts") << "wxjssrcx" << QStringList{"收银单号", "维修单号", "车牌号",   "客户名称",
                                                               "应收金额", "实收金额", "欠款金额", "客户经办人",
                                                               "结算日期", "发票类别", "结算方式", "操作员"};
        QTest::newRow("settled orders") << "wxcxjs" << QStringList{"维修单号", "车牌号",   "客户名称", "工时费",
                                                                   "材料费",   "外加工费", "其它费用", "税额",
                                                                   "优惠额",   "合计金额", "已结金额", "欠款金额",
                                                                   "接待日期", "接待员",   "结算日期", "收银员"};
    }
    void queryGridsShowTheirColumnsInOrder() {
        QFETCH(QString, action);
        QFETCH(QStringList, captions);
        TestWorld world;
        openShop(world, {"WX2024070001"});
        // The payment goes straight through cashier::pay rather than the dialog, so each query has
        // exactly one row to show.
        cashier::PaymentDraft paid;
        paid.wxdh = QStringLiteral("WX2024070001");
        paid.received = Decimal::fromInt(500);
        paid.fplx = QStringLiteral("普通发票");
        paid.jsfs = QStringLiteral("现金");
        QVERIFY(cashier::pay(world.db(), paid).ok);
        screens::clear();
        registerFinanceScreens();
        // The screen is created without a parent and owned by the unique_ptr, so it is destroyed
        // when the test ends.
        std::unique_ptr<QWidget> screen(screens::find(action)->create(nullptr));
        screen->show();
        click(screen.get(), QStringLiteral("ToolButton1"));
        auto* grid = screen->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(shownCaptions(grid), captions);
    }

    // A click on 刷卡查询 waits for the reader; Esc gives up the wait.
    void cardReadCancelledWithEsc() {
        // No orders are needed here: only the card-read wait and its label are exercised.
        TestWorld world;
        CashierScreen screen;
        screen.show();
        auto* label = screen.findChild<QLabel*>(QStringLiteral("Label5"));
        // Clicking Label5 starts waiting for the reader and turns the label into the Esc hint. Esc
        // ends the wait and restores the caption without any prompt.
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(screen.cardReadPending());
        QCOMPARE(label->text(), QStringLiteral("ESC 取消"));
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.cardReadPending());
        QCOMPARE(label->text(), QStringLiteral("刷卡查询"));
        QVERIFY(world.prompter.prompts.isEmpty());
    }

    void choosePort() {
        TestWorld world;
        CashierScreen screen;
        // ToolButton7 opens the port dialog. The port is typed as edit text in cbdk, and accepting
        // it makes it the configured port.
        world.dialogs.expect<CardPortDialog>(QStringLiteral("TCW_dkszFrm"), [](CardPortDialog& d) {
            box(&d, QStringLiteral("cbdk"))->setEditText(QStringLiteral("ttyUSB0"));
            click(&d, QStringLiteral("BitBtn1"));
        });
        click(&screen, QStringLiteral("ToolButton7"));
        QCOMPARE(cardreader::configuredPort(), QStringLiteral("ttyUSB0"));
    }

    // The repair ledger is open on an order waiting at the cashier. The
    // cashier takes the payment: the ledger shows the order 已结 without
    // 开始查询; the reversal in the settlement query shows it 竣工 again.
    void ledgerFollowsThePayment() {
        TestWorld world;
        screens::clear();
        // Every screen is registered before the main window is built, so the ledger can be opened
        // through it.
        registerAllScreens();
        openShop(world, {"WX2024070001"});
        MainWindow frame;
        RepairLedgerScreen* ledger = showInLedger(frame, QStringLiteral("WX2024070001"));
        QVERIFY(ledger);
        // The state is read from the ledger's selected order each time it is called, so the later
        // checks see changes the ledger picked up without a new query.
        auto shownState = [&] { return ledger->selectedOrder().value(QStringLiteral("wxjd")).toString(); };
        QCOMPARE(shownState(), QStringLiteral("待结"));

        CashierScreen cashierScreen;
        cashierScreen.show();
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [](CashierReceiptDialog& d) {
            fillReceipt(d, QStringLiteral("500"), QString());
            click(&d, QStringLiteral("BitBtn1"));
        });
        world.prompter.expect(QStringLiteral("cashier.print"), false);
        click(&cashierScreen, QStringLiteral("ToolButton5"));
        QCOMPARE(shownState(), QStringLiteral("已结"));

        OrderSettlementQueryScreen settled;
        settled.show();
        // The query runs with its default filters, and ToolButton4 resettles the paid order, which
        // the ledger then shows as 竣工.
        click(&settled, QStringLiteral("ToolButton1"));
        world.prompter.expect(QStringLiteral("cashier.resettle"), true);
        click(&settled, QStringLiteral("ToolButton4"));
        QCOMPARE(shownState(), QStringLiteral("竣工"));
    }

    void reachedThroughTheirActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("className");
        QTest::newRow("cashier") << "wxjssy"
                                 << "TCW_wxsyFrm";
        QTest::newRow("receipt query") << "wxjssrcx"
                                       << "TCW_wxsycxFrm";
        QTest::newRow("settlement query") << "wxcxjs"
                                          << "TCW_wxdjscxFrm";
    }
    // For each action the registry entry must exist, carry the class name and the Tab pattern, and
    // create a widget whose objectName is that class name.
    void reachedThroughTheirActions() {
        QFETCH(QString, action);
        QFETCH(QString, className);
        TestWorld world;
        screens::clear();
        registerFinanceScreens();
        const ScreenEntry* entry = screens::find(action);
        QVERIFY(entry);
        QCOMPARE(entry->className, className);
        QCOMPARE(entry->pattern, ScreenPattern::Tab);
        std::unique_ptr<QWidget> screen(entry->create(nullptr));
        QCOMPARE(screen->objectName(), className);
    }
};

// The test class runs through runOnScreen with a screen size of 1366 by 768.
int main(int argc, char* argv[]) { return runOnScreen<CashierScreensTest>(argc, argv, 1366, 768); }
#include "test_cashier_screens.moc"
