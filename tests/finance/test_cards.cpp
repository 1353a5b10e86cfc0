// Membership cards on the card screen: a card issued to a customer and
// topped up is charged at the cashier, and both screens show the same
// balance and points; a blocked card is refused at the cashier and cannot
// be topped up; a card number is issued once; a lost card is re-issued
// with its balance and points, also from its own screen, and only once. At
// reception the repair order offers the customer's usable cards and stores
// the one chosen. The card summary counts each card's range back from its
// stored balance and points.

#include "app/ui/picker_dialog.h"
#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "finance/card_reader.h"
#include "finance/card_report.h"
#include "finance/cards.h"
#include "finance/cashier.h"
#include "finance/ui/card_reissue_screen.h"
#include "finance/ui/card_report_screen.h"
#include "finance/ui/card_screen.h"
#include "repair/repair_orders.h"
#include "repair/ui/repair_order_screen.h"
#include "shell/ui/main_window.h"
#include "support/repair_workshop.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QTest>

// Declared here rather than included; cardItemsFollowTheCardRight and reissueScreenFromTheMenu
// call it after screens::clear() so the main window's menu can open the finance screens again.
void registerFinanceScreens();

namespace {

// The one order number the helpers below write and pay. Tests that call waitingOrder more than
// once in the same database would therefore reuse this number.
const QString order = QStringLiteral("WX2024070001");
// Fixed posting time, 2024-07-15 10:30, passed to issue, topUp and the repair-order saves so their
// stored times do not depend on the wall clock.
const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 0));

// An order of customer K1 for 500 waiting at the cashier, to be paid with `card`.
void waitingOrder(Db& db, const QString& card) {
    // The receipt row carries the card in hy_no, and cashier::orderCard and cashier::pay look the
    // card up from there. The state 待结 is the one the cashier works on.
    addRepairOrder(db, order, QStringLiteral("待结"),
                   {{QStringLiteral("khcode"), QStringLiteral("K1")},
                    {QStringLiteral("flmc"), QStringLiteral("保养")},
                    {QStringLiteral("hy_no"), card}});
    // The unpaid expense row (jszt 未结) whose sjjine of 500 is the amount cardPayment settles. With
    // a card part of 500 and cash 0, the whole amount comes off the card's balance.
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), order},
               {QStringLiteral("gsf"), 500},
               {QStringLiteral("sum_jine"), 500},
               {QStringLiteral("sjjine"), 500},
               {QStringLiteral("jszt"), QStringLiteral("未结")},
               {QStringLiteral("js_date"), QStringLiteral("2024-07-14 16:00:00")}});
}

// Builds a payment of `order` from two decimal strings. With ("0", "500"), received is 0 and
// cardPart is 500, so the card pays everything. The invoice type, method and operator are fixed
// values that the tests never vary.
cashier::PaymentDraft cardPayment(const char* cash, const char* card) {
    cashier::PaymentDraft p;
    p.wxdh = order;
    p.received = d(cash);
    p.cardPart = d(card);
    p.fplx = QStringLiteral("普通发票");
    p.jsfs = QStringLiteral("现金");
    p.czy = QStringLiteral("管理员");
    return p;
}

// Reads the given column of the card screen's current row as text. It is used after findCard or a
// posting to check what the screen shows.
QString shown(CardScreen& screen, const char* column) { return screen.currentText(QLatin1String(column)); }

// A workshop where customer K1 owns the vehicle 粤A12345 and the cards C1
// (usable) and C2 (blocked); customer K2 owns C3.
void receptionWorkshop(Database& db) {
    // Both customers have to exist before their cards are issued; issue refuses an unknown
    // customer, as cardNumberIssuedOnce shows with K9.
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    addVehicle(db, QStringLiteral("粤A12345"), QStringLiteral("K1"), {{QStringLiteral("mileage"), 5000}});
    // Adds the workshop set-up the repair-order screen and repairorder::saveNew need, such as the
    // repair kind 保养 and the standard 标准 used in orderCardMustBeUsable.
    addRepairWorkshop(db);
    // Issues three cards with no opening amount and an empty operator. QVERIFY inside a void
    // helper only returns from the helper on failure, so the calling test carries on.
    for (const auto& [card, owner] : {std::pair{"C1", "K1"}, {"C2", "K1"}, {"C3", "K2"}})
        QVERIFY(cards::issue(db, {.hyNo = QLatin1String(card), .khcode = QLatin1String(owner)}, now, {}).ok);
    // C2 is blocked after it is issued, which leaves C1 as K1's only usable card.
    // receptionOffersUsableCards and orderCardMustBeUsable both rely on that.
    QVERIFY(cards::setBlocked(db, QStringLiteral("C2"), true).ok);
}

// One repair line of one hour. saveNew and the reception screen need at least one item to complete
// an order.
repairorder::Item oilChange() {
    repairorder::Item item;
    item.xmmc = QStringLiteral("换机油");
    item.hours = d("1");
    item.mechanic = QStringLiteral("李师傅");
    return item;
}

// Lists every entry of a combo box in order, the empty first entry included. This lets a
// comparison tell "no choice plus C1" apart from "C1 only".
QStringList offered(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// July 2024 at 10:00 on the given day. movementRowsAsWritten expects this time in sk_date and in
// the movement numbers, e.g. day 1 gives 2024-07-01 10:00:00 and CZ20240701100000.
const QDateTime july(int day) { return QDateTime(QDate(2024, 7, day), QTime(10, 0, 0)); }

// 张三 (K1) gets the gold card C1 on July 1st with 500 and tops it up by 200
// on the 10th; on the 15th the cashier charges it the whole 500 of an order
// (a point per 10 of consumption: 50 points); on the 20th it is re-issued
// as C2 (200 and 50 points move), which is topped up by 100 on the 25th.
// 李四 (K2) gets the silver card C3 with 100 on July 1st; it is blocked.
// Stored at the end: C1 0 (blocked), C2 300 and 50 points, C3 100.
void summaryWorkshop(TestWorld& world) {
    // Every posting below goes through the cards and cashier functions, so the movement rows are
    // exactly those the postings write.
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    // Overwrites the card settings in hysz before any posting. The charge on the 15th then earns
    // its points under these values: 500 of consumption gives the 50 points in the expected
    // summary lines.
    db.exec(QStringLiteral("update hysz set jf_or_ye=1,jf_lj=0,jf_je=10,jf_fz=1,xfxz=0,xze=0"));
    QVERIFY(cards::issue(db,
                         {.hyNo = QStringLiteral("C1"),
                          .khcode = QStringLiteral("K1"),
                          .kind = QStringLiteral("金卡"),
                          .opening = d("500")},
                         july(1), {})
                .ok);
    // C3 is issued on the same day as C1. Only the card number tells their opening rows apart in
    // movementRowsAsWritten's sk_date,hy_no order.
    QVERIFY(cards::issue(db,
                         {.hyNo = QStringLiteral("C3"),
                          .khcode = QStringLiteral("K2"),
                          .kind = QStringLiteral("银卡"),
                          .opening = d("100")},
                         july(1), {})
                .ok);
    // After this top-up C1 holds 500 + 200 = 700. That is the opening the "from the charge"
    // summary row shows on the 15th.
    QVERIFY(cards::topUp(db, QStringLiteral("C1"), d("200"), july(10), {}).ok);
    waitingOrder(db, QStringLiteral("C1"));
    // cashier::pay takes its time from the test clock, not from a parameter. Setting it first
    // stamps the charge at 2024-07-15 10:00:00.
    world.clock.time = july(15);
    // Takes the full 500 from C1's 700, leaving 200 and earning 50 points. The order of these
    // steps matters: re-issuing before the charge would move 700 and no points.
    const auto paid = cashier::pay(db, cardPayment("0", "500"));
    QVERIFY2(paid.ok, qPrintable(paid.message));
    // Moves C1's remaining 200 and 50 points to C2 and blocks C1. The top-up that follows must
    // therefore name C2, because a blocked card refuses top-ups (see blockedCardIsRefused).
    QVERIFY(cards::reissue(db, QStringLiteral("C1"), QStringLiteral("C2"), july(20), {}).ok);
    QVERIFY(cards::topUp(db, QStringLiteral("C2"), d("100"), july(25), {}).ok);
    // Blocking C3 only changes its state, not its balance. It is why the "blocked cards" filter
    // returns C1 and C3 while "usable cards" returns C2 alone.
    QVERIFY(cards::setBlocked(db, QStringLiteral("C3"), true).ok);
}

// The summary's rows as "card: opening +top-ups -charges transfers = closing
// | consumption points-earned points-at-end".
QStringList summaryLines(const SqlTable& t) {
    // The totals row comes back as the table's last row and is formatted like any card. Its hy_no
    // text, 合计, becomes the line's label.
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        // Decimals go through toString, so whole amounts print without a fraction: 700 as "700", a
        // transfer out as "-200".
        auto m = [&](const char* column) { return t.decimal(r, QLatin1String(column)).toString(); };
        // Charges are printed after a literal minus, so a charge of 0 reads "-0". Transfers carry
        // their own sign, e.g. "-200" for the card that gave and "200" for the card that received.
        out << QStringLiteral("%1: %2 +%3 -%4 %5 = %6 | %7 %8 %9")
                   .arg(t.text(r, QStringLiteral("hy_no")), m("qcye"), m("czje"), m("kfje"), m("bkje"), m("qmye"),
                        m("xfje"), m("bqjf"), m("qmjf"));
    }
    return out;
}

}  // namespace

// Each slot builds its own TestWorld, so every test starts from a fresh database and prompter. The
// _data slots feed rows to the slot of the same name without the suffix.
class CardsTest : public QObject {
    Q_OBJECT
private slots:
    void issueTopUpAndChargeAtTheCashier();
    void blockedCardIsRefused();
    void cardNumberIssuedOnce();
    void receptionOffersUsableCards();
    void orderCardMustBeUsable_data();
    void orderCardMustBeUsable();
    void movementQuery_data();
    void movementQuery();
    void cardItemsFollowTheCardRight_data();
    void cardItemsFollowTheCardRight();
    void reissueMovesBalanceAndPoints();
    void reissueRefused_data();
    void reissueRefused();
    void reissueScreenFromTheMenu();
    void summary_data();
    void summary();
    void summaryClosesOnTheStoredBalance();
    void summaryScreen();
    void movementRowsAsWritten();
};

// Follows one card from the card screen's issue dialog through a top-up to a cashier charge.
// Balance, points and the movement count are checked at each step.
void CardsTest::issueTopUpAndChargeAtTheCashier() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));

    // The screen has to exist and be shown before its buttons are clicked; the dialog expectations
    // below are answered when the button opens them.
    CardScreen screen;
    screen.show();
    // The expectation is registered before the click because THY_kkFrm runs modally. The lambda
    // fills the dialog and confirms it while the click is still in progress.
    world.dialogs.expect(QStringLiteral("THY_kkFrm"), [&](QDialog& d) {
        setText(&d, "edthyh", QStringLiteral("000123"));
        setText(&d, "edtlx", QStringLiteral("金卡"));
        setText(&d, "edtje", QStringLiteral("400"));
        // The first confirm has no customer yet, so it is refused with a prompt and the dialog
        // stays open for the second attempt.
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), QStringLiteral("客户不能为空。"));
        // The nested picker expectation picks the first row of the customer list, here the only
        // customer K1 (张三).
        world.dialogs.expect(QStringLiteral("TJB_carkhcxFrm"),
                             [](QDialog& p) { static_cast<PickerDialog&>(p).choose(); });
        click(&d, "btnkh");
        QCOMPARE(fieldText(&d, "edtkhmc"), QStringLiteral("张三"));
        click(&d, "SpeedButton1");
    });
    click(&screen, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("开卡成功。"));
    QCOMPARE(shown(screen, "hy_no"), QStringLiteral("000123"));
    QCOMPARE(shown(screen, "khmc"), QStringLiteral("张三"));

    // A top-up of 200 on the 400 opening. The check below expects 400 + 200 = 600.
    world.dialogs.expect(QStringLiteral("THY_czFrm"), [](QDialog& d) {
        setText(&d, "edtje", QStringLiteral("200"));
        click(&d, "SpeedButton1");
    });
    click(&screen, "ToolButton4");
    QCOMPARE(d(shown(screen, "hykje")), d("600"));
    // One movement row per posting: the opening and the top-up.
    QCOMPARE(cards::movements(db, QStringLiteral("000123")).rowCount(), 2);  // opening and top-up

    waitingOrder(db, QStringLiteral("000123"));
    // The cashier finds the card through the order's hy_no and shows the same 600 the card screen
    // showed.
    const SqlTable atCashier = cashier::orderCard(db, order);
    QCOMPARE(atCashier.decimal(0, QStringLiteral("hykje")), d("600"));
    // Charges 500 of the 600 to the card, leaving 100. paid.value.points is the points the charge
    // earned.
    const auto paid = cashier::pay(db, cardPayment("0", "500"));
    QVERIFY2(paid.ok, qPrintable(paid.message));

    // Reloading the card on the screen picks up what the cashier wrote. The shown balance and
    // points must equal the stored hykjl row.
    screen.findCard(QStringLiteral("000123"));
    QCOMPARE(d(shown(screen, "hykje")), d("100"));
    const SqlTable card = db.select(QStringLiteral("select hykje,hyljjf from hykjl where hy_no='000123'"));
    QCOMPARE(shown(screen, "hyljjf"), card.text(0, QStringLiteral("hyljjf")));
    QCOMPARE(int(paid.value.points), card.value(0, QStringLiteral("hyljjf")).toInt());
    // The charge adds a third movement row after the opening and the top-up.
    QCOMPARE(cards::movements(db, QStringLiteral("000123")).rowCount(), 3);
}

void CardsTest::blockedCardIsRefused() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    // The card is opened with 600, more than the 500 order, so only the blocked state can make the
    // payment fail.
    QVERIFY(cards::issue(db, {.hyNo = QStringLiteral("000123"), .khcode = QStringLiteral("K1"), .opening = d("600")},
                         now, QStringLiteral("管理员"))
                .ok);
    waitingOrder(db, QStringLiteral("000123"));

    CardScreen screen;
    screen.show();
    screen.findCard(QStringLiteral("000123"));
    // Answers the block confirmation with yes; without an expected answer the click would stop at
    // the question.
    world.prompter.expect(QStringLiteral("card.block"), true);
    click(&screen, "ToolButton5");
    QCOMPARE(shown(screen, "hyzt"), QStringLiteral("停用"));
    // A blocked card drops out of the customer's usable cards, so K1 has none left.
    QCOMPARE(cards::usableCardsOf(db, QStringLiteral("K1")), QStringList());

    const auto refused = cashier::pay(db, cardPayment("0", "500"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("会员卡“000123”已停用，不能扣款。"));
    // The refused payment left the stored balance at 600; nothing was taken off.
    QCOMPARE(db.scalar(QStringLiteral("select hykje from hykjl")).toDouble(), 600.0);
    // Top-ups are refused for a blocked card as well as charges.
    QVERIFY(!cards::topUp(db, QStringLiteral("000123"), d("10"), now, {}).ok);

    click(&screen, "ToolButton6");  // 启用
    QCOMPARE(shown(screen, "hyzt"), QStringLiteral("正常"));
    // After unblocking, the same payment that was refused goes through.
    QVERIFY(cashier::pay(db, cardPayment("0", "500")).ok);
}

void CardsTest::cardNumberIssuedOnce() {
    TestWorld world;
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    // The same draft is issued twice, so the only difference on the second call is that the number
    // exists.
    const cards::CardDraft draft{.hyNo = QStringLiteral("000123"), .khcode = QStringLiteral("K1")};
    QVERIFY(cards::issue(db, draft, now, {}).ok);
    const Outcome again = cards::issue(db, draft, now, {});
    QCOMPARE(again.message, QStringLiteral("会员卡号“000123”已存在。"));
    // K9 was never added, so issuing to it is refused with the customer prompt.
    QCOMPARE(cards::issue(db, {.hyNo = QStringLiteral("000124"), .khcode = QStringLiteral("K9")}, now, {}).message,
             QStringLiteral("请选择客户。"));
    QCOMPARE(cards::topUp(db, QStringLiteral("000123"), d("0"), now, {}).message,
             QStringLiteral("充值金额必须大于0。"));
    // Only the first issue wrote a card row. The duplicate, the unknown customer and the zero
    // top-up left hykjl untouched.
    QCOMPARE(countRows(db, QStringLiteral("hykjl")), 1);
}

void CardsTest::receptionOffersUsableCards() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    receptionWorkshop(db);
    // K2 gets a vehicle so the reception screen can look K2 up by plate. Blocking C3 then leaves
    // K2 no usable card.
    addVehicle(db, QStringLiteral("粤B00001"), QStringLiteral("K2"), {{QStringLiteral("mileage"), 100}});
    QVERIFY(cards::setBlocked(db, QStringLiteral("C3"), true).ok);

    RepairOrderScreen screen;
    screen.setMode(RepairOrderScreen::Mode::New);
    screen.show();
    auto* box = child<QComboBox>(&screen, QStringLiteral("cbhyh"));
    // A new order starts with an empty card list until a vehicle, and with it a customer, is
    // looked up.
    QCOMPARE(box->count(), 0);
    // A customer whose only card is blocked: nothing to choose.
    setText(&screen, QStringLiteral("edtcp"), QStringLiteral("粤B00001"));
    click(&screen, QStringLiteral("spbclcx"));
    QCOMPARE(box->count(), 0);

    setText(&screen, QStringLiteral("edtcp"), QStringLiteral("粤A12345"));
    click(&screen, QStringLiteral("spbclcx"));
    // The list opens with an empty entry for "no card". Then it lists only K1's usable C1: blocked
    // C2 and K2's C3 are absent.
    QCOMPARE(offered(box), (QStringList{QString(), QStringLiteral("C1")}));
    // The empty entry is selected by default, so an order gets no card unless one is chosen.
    QCOMPARE(box->currentText(), QString());
    box->setCurrentIndex(1);
    setText(&screen, QStringLiteral("edtsj"), QStringLiteral("王五"));
    child<QComboBox>(&screen, QStringLiteral("cbwxfl"))->setCurrentIndex(0);
    child<QComboBox>(&screen, QStringLiteral("cbsfbz"))->setCurrentIndex(0);
    screen.document()->addLine(oilChange());
    // The completion question is answered yes and the print question no, so the save runs without
    // a print step.
    world.prompter.expect(QStringLiteral("repairorder.complete"), true);
    world.prompter.expect(QStringLiteral("repairorder.print"), false);
    click(&screen, QStringLiteral("toolwczd"));
    // The chosen card is stored in the receipt's hy_no.
    QCOMPARE(db.scalar(QStringLiteral("select hy_no from wx_receive")).toString(), QStringLiteral("C1"));

    // Opened again after the card was blocked: the order keeps showing it.
    const QString wxNo = db.scalar(QStringLiteral("select wx_no from wx_receive")).toString();
    // Blocking C1 after the save tests that the modify mode shows a stored card even when it is no
    // longer usable.
    QVERIFY(cards::setBlocked(db, QStringLiteral("C1"), true).ok);
    RepairOrderScreen again;
    again.setMode(RepairOrderScreen::Mode::Modify, wxNo);
    again.show();
    QCOMPARE(child<QComboBox>(&again, QStringLiteral("cbhyh"))->currentText(), QStringLiteral("C1"));
}

// Saving checks the card against the customer; a card the order already
// holds stays though it was blocked since.
void CardsTest::orderCardMustBeUsable_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("own usable card") << QStringLiteral("C1") << QString();
    QTest::newRow("own blocked card") << QStringLiteral("C2") << QStringLiteral("会员卡号C2不是该客户可用的会员卡。");
    QTest::newRow("another customer's card")
        << QStringLiteral("C3") << QStringLiteral("会员卡号C3不是该客户可用的会员卡。");
    QTest::newRow("unknown card") << QStringLiteral("C9") << QStringLiteral("会员卡号C9不是该客户可用的会员卡。");
}

// Saves a new order with the card from the data row, then modifies it to check that the stored
// card survives being blocked.
void CardsTest::orderCardMustBeUsable() {
    QFETCH(QString, card);
    QFETCH(QString, refusal);
    TestWorld world;
    Database& db = world.db();
    receptionWorkshop(db);
    repairorder::Header h;
    h.cpcode = QStringLiteral("粤A12345");
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.motorman = QStringLiteral("王五");
    h.flmc = QStringLiteral("保养");
    h.sfbzmc = QStringLiteral("标准");
    h.gsfl = d("40");
    h.bclc = QStringLiteral("5001");
    // An empty card means the order has no card; the "none" row expects no refusal.
    h.hy_no = card;
    const auto saved = repairorder::saveNew(db, h, {oilChange()}, now);
    QCOMPARE(saved.message, refusal);
    // A refused save writes no receipt, so the row count is 1 only when no refusal is expected.
    QCOMPARE(countRows(db, QStringLiteral("wx_receive")), refusal.isEmpty() ? 1 : 0);
    if (!saved.ok)
        return;
    // coalesce turns a NULL hy_no into '' so it can be compared with the empty card of the "none"
    // row.
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(hy_no,'') from wx_receive")).toString(), card);
    // Modified after the card was blocked: the stored card is kept, another refused.
    repairorder::Loaded l = repairorder::load(db, saved.value);
    // Skipped for the "none" row, where there is no card to block.
    if (!card.isEmpty())
        QVERIFY(cards::setBlocked(db, card, true).ok);
    // Saving with the card the order already holds is accepted even though that card is now
    // blocked.
    QVERIFY(repairorder::saveModified(db, l.header, l.items, now).ok);
    // Switching to another customer's card is still checked against K1 and refused.
    l.header.hy_no = QStringLiteral("C3");
    QCOMPARE(repairorder::saveModified(db, l.header, l.items, now).message,
             QStringLiteral("会员卡号C3不是该客户可用的会员卡。"));
}

// C1 of 张三: opened with 500 on the 15th, charged 300 (card part 250,
// 30 points) on the 18th, topped up 200 on the 20th; C3 of 李四 opened
// with 100 on the 15th.
void CardsTest::movementQuery_data() {
    QTest::addColumn<QVariantHash>("filters");
    QTest::addColumn<QString>("totals");
    // The dates 15th and 18th; the "dates" row checks that both are included.
    const QVariantList week{QDate(2024, 7, 15), QDate(2024, 7, 18)};
    QTest::newRow("all") << QVariantHash{}
                         << QStringLiteral("记录数：4 条，充值金额：800，卡付金额：250，消费金额：300，积分：30。");
    QTest::newRow("card") << QVariantHash{{QStringLiteral("edthyh"), QStringLiteral("C1")}}
                          << QStringLiteral("记录数：3 条，充值金额：700，卡付金额：250，消费金额：300，积分：30。");
    QTest::newRow("customer") << QVariantHash{{QStringLiteral("edtkhmc"), QStringLiteral("李")}}
                              << QStringLiteral("记录数：1 条，充值金额：100，卡付金额：0，消费金额：0，积分：0。");
    QTest::newRow("top-ups") << QVariantHash{{QStringLiteral("cbxflx"), QStringLiteral("充值")}}
                             << QStringLiteral("记录数：3 条，充值金额：800，卡付金额：0，消费金额：0，积分：0。");
    QTest::newRow("charges") << QVariantHash{{QStringLiteral("cbxflx"), QStringLiteral("消费")}}
                             << QStringLiteral("记录数：1 条，充值金额：0，卡付金额：250，消费金额：300，积分：30。");
    QTest::newRow("dates, both days included")
        << QVariantHash{{QStringLiteral("skDate1"), week}, {QStringLiteral("edthyh"), QStringLiteral("C1")}}
        << QStringLiteral("记录数：2 条，充值金额：500，卡付金额：250，消费金额：300，积分：30。");
    QTest::newRow("nothing") << QVariantHash{{QStringLiteral("edthyh"), QStringLiteral("C9")}}
                             << QStringLiteral("记录数：0 条，充值金额：0，卡付金额：0，消费金额：0，积分：0。");
}

// Builds the movements and compares the totals line, then checks that the list query with the same
// filters returns as many rows as the totals count.
void CardsTest::movementQuery() {
    QFETCH(QVariantHash, filters);
    QFETCH(QString, totals);
    TestWorld world;
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    QVERIFY(
        cards::issue(db, {.hyNo = QStringLiteral("C1"), .khcode = QStringLiteral("K1"), .opening = d("500")}, now, {})
            .ok);
    QVERIFY(
        cards::issue(db, {.hyNo = QStringLiteral("C3"), .khcode = QStringLiteral("K2"), .opening = d("100")}, now, {})
            .ok);
    // The charge is written straight into hyxfmx and not through the cashier, so this row alone
    // gives the charge figures 300, 250 and 30 points.
    insertRow(db, QStringLiteral("hyxfmx"),
              {{QStringLiteral("hy_no"), QStringLiteral("C1")},
               {QStringLiteral("ck_no"), QStringLiteral("WX2024070001")},
               {QStringLiteral("sk_date"), QStringLiteral("2024-07-18 23:59:00")},
               {QStringLiteral("bcxfe"), 300},
               {QStringLiteral("kje"), 250},
               {QStringLiteral("zfe"), 50},
               {QStringLiteral("bcjf"), 30},
               {QStringLiteral("flmc"), QStringLiteral("保养")}});
    // now plus five days is the 20th, outside the date-range row's week.
    QVERIFY(cards::topUp(db, QStringLiteral("C1"), d("200"), now.addDays(5), {}).ok);

    // movementTotals() returns a callable that is then applied to the database and the filters.
    QCOMPARE(cards::movementTotals()(db, filters), totals);
    const SqlStatement all = cards::movementQuery().all(filters, {});
    const int listed = db.select(all.sql, all.params).rowCount();
    // Takes the first clause of the totals text, the record count, up to the full-width comma. It
    // must match the number of rows the list query returned.
    QCOMPARE(QStringLiteral("记录数：%1 条").arg(listed), totals.section(QChar(0xff0c), 0, 0));
}

// The movements query, the re-issue and the summary sit under 基础信息
// beside the card screen and follow its right.
void CardsTest::cardItemsFollowTheCardRight_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("screen");
    QTest::newRow("movements") << QStringLiteral("xfcx") << QStringLiteral("THY_xfcxFrm");
    QTest::newRow("re-issue") << QStringLiteral("bkgl") << QStringLiteral("THY_bkglFrm");
    QTest::newRow("summary") << QStringLiteral("hybb") << QStringLiteral("THY_hybbFrm");
}

void CardsTest::cardItemsFollowTheCardRight() {
    QFETCH(QString, item);
    QFETCH(QString, screen);
    TestWorld world;
    world.signIn();
    // Clears the screen registry and registers the finance screens again, so the menu opens real
    // screens whatever earlier tests registered.
    screens::clear();
    registerFinanceScreens();
    MainWindow frame;
    // With the card right G18 each item is available and opens its screen as a tab named after the
    // form.
    frame.applyPermissions({QStringLiteral("G18")});
    QVERIFY(frame.isMenuItemAvailable(item));
    frame.triggerMenuItem(item);
    QVERIFY(frame.tabScreen(item));
    QCOMPARE(frame.tabScreen(item)->objectName(), screen);
    // Replacing the rights with G02 alone makes the item unavailable.
    frame.applyPermissions({QStringLiteral("G02")});
    QVERIFY(!frame.isMenuItemAvailable(item));
}

void CardsTest::reissueMovesBalanceAndPoints() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    QVERIFY(cards::issue(db,
                         {.hyNo = QStringLiteral("C1"),
                          .khcode = QStringLiteral("K1"),
                          .kind = QStringLiteral("金卡"),
                          .opening = d("500")},
                         now, {})
                .ok);
    // Sets consumption 200, points 30 and the field hyye to 5 directly, so the checks can tell
    // which fields move to the new card and which stay.
    db.exec(QStringLiteral("update hykjl set hylje=200,hyljjf=30,hyye=5 where hy_no='C1'"));

    CardScreen screen;
    screen.show();
    screen.findCard(QStringLiteral("C1"));
    world.dialogs.expect(QStringLiteral("THY_bkFrm"), [](QDialog& d) {
        setText(&d, "edtxkh", QStringLiteral("C2"));
        click(&d, "SpeedButton1");
    });
    world.prompter.expect(QStringLiteral("card.reissue"), true);
    // The dialog expectation and the yes to the card.reissue question are both set up before this
    // click, because both are asked while it runs.
    click(&screen, "ToolButton10");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("补卡成功。"));
    QCOMPARE(shown(screen, "hy_no"), QStringLiteral("C2"));

    // coalesce makes a NULL hybj read as 0. Ordering by hy_no puts the old card C1 in row 0 and C2
    // in row 1.
    const SqlTable c = db.select(QStringLiteral("select hy_no,khcode,hylx,hykje,hylje,hyljjf,hyye,coalesce(hybj,0) "
                                                "as hybj from hykjl order by hy_no"));
    QCOMPARE(c.rowCount(), 2);
    // The old card keeps its consumption of 200 but loses its balance and points, and it is marked
    // with hybj 1.
    QCOMPARE(c.decimal(0, QStringLiteral("hykje")), d("0"));
    QCOMPARE(c.decimal(0, QStringLiteral("hylje")), d("200"));  // the old card's consumption stays
    QCOMPARE(c.value(0, QStringLiteral("hyljjf")).toInt(), 0);
    QCOMPARE(c.value(0, QStringLiteral("hybj")).toInt(), 1);
    QCOMPARE(c.text(1, QStringLiteral("khcode")), QStringLiteral("K1"));
    QCOMPARE(c.text(1, QStringLiteral("hylx")), QStringLiteral("金卡"));
    // The new card takes the customer, the kind, the balance of 500, the 30 points and hyye 5, and
    // is not marked.
    QCOMPARE(c.decimal(1, QStringLiteral("hykje")), d("500"));
    QCOMPARE(c.value(1, QStringLiteral("hyljjf")).toInt(), 30);
    QCOMPARE(c.decimal(1, QStringLiteral("hyye")), d("5"));
    QCOMPARE(c.value(1, QStringLiteral("hybj")).toInt(), 0);
    QCOMPARE(cards::usableCardsOf(db, QStringLiteral("K1")), QStringList{QStringLiteral("C2")});
    // The transfer shows on both cards and is neither a top-up nor a charge.
    QCOMPARE(cards::movementTotals()(db, {{QStringLiteral("cbxflx"), QStringLiteral("补卡")}}),
             QStringLiteral("记录数：2 条，充值金额：0，卡付金额：0，消费金额：0，积分：0。"));
    // On the receiving card the transfer is stored with kje at minus the amount moved, the same
    // sign an opening or top-up uses in movementRowsAsWritten.
    QCOMPARE(db.scalar(QStringLiteral("select kje from hyxfmx where hy_no='C2'")).toDouble(), -500.0);
}

void CardsTest::reissueRefused_data() {
    QTest::addColumn<QString>("oldNo");
    QTest::addColumn<QString>("newNo");
    QTest::addColumn<QString>("refusal");
    // A blank new number is refused as empty, so the number is trimmed before it is checked.
    QTest::newRow("no new number") << QStringLiteral("C1") << QStringLiteral(" ") << QStringLiteral("新卡号不能为空。");
    QTest::newRow("same number") << QStringLiteral("C1") << QStringLiteral("C1")
                                 << QStringLiteral("新卡号不能与原卡号相同。");
    QTest::newRow("number taken") << QStringLiteral("C1") << QStringLiteral("C3")
                                  << QStringLiteral("会员卡号“C3”已存在。");
    QTest::newRow("unknown card") << QStringLiteral("C9") << QStringLiteral("C4")
                                  << QStringLiteral("会员卡“C9”不存在。");
}

void CardsTest::reissueRefused() {
    QFETCH(QString, oldNo);
    QFETCH(QString, newNo);
    QFETCH(QString, refusal);
    TestWorld world;
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    for (const char* card : {"C1", "C3"})
        QVERIFY(
            cards::issue(db, {.hyNo = QLatin1String(card), .khcode = QStringLiteral("K1"), .opening = d("50")}, now, {})
                .ok);
    // Each data row is refused before anything is written.
    QCOMPARE(cards::reissue(db, oldNo, newNo, now, {}).message, refusal);
    // Still two cards with one opening movement each, and both usable, so a refused re-issue
    // neither blocks the old card nor writes a transfer.
    QCOMPARE(countRows(db, QStringLiteral("hykjl")), 2);
    QCOMPARE(countRows(db, QStringLiteral("hyxfmx")), 2);
    QCOMPARE(cards::usableCardsOf(db, QStringLiteral("K1")), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
}

// The counter's re-issue screen, opened from the menu: the lost card found
// by its owner, re-issued with its balance and points; the lost card cannot
// be re-issued a second time.
void CardsTest::reissueScreenFromTheMenu() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("李四"));
    for (const auto& [card, owner] : {std::pair{"C1", "K1"}, {"C3", "K2"}})
        QVERIFY(cards::issue(db, {.hyNo = QLatin1String(card), .khcode = QLatin1String(owner), .opening = d("500")},
                             now, {})
                    .ok);
    // Gives C1 30 points so the dialog's points field has something to show and the re-issue has
    // points to move.
    db.exec(QStringLiteral("update hykjl set hyljjf=30 where hy_no='C1'"));
    screens::clear();
    registerFinanceScreens();
    MainWindow frame;
    frame.applyPermissions({QStringLiteral("G18")});
    frame.triggerMenuItem(QStringLiteral("bkgl"));
    // qobject_cast returns null if the tab holds another screen, and the QVERIFY below then stops
    // the test.
    auto* screen = qobject_cast<CardReissueScreen*>(frame.tabScreen(QStringLiteral("bkgl")));
    QVERIFY(screen);

    // The customer-name filter 张 matches only K1, so the list has one row and C1 is current.
    setText(screen, "edtkhmc", QStringLiteral("张"));
    click(screen, "ToolButton1");
    QCOMPARE(screen->model()->rowCount(), 1);
    QCOMPARE(screen->currentText(QStringLiteral("hy_no")), QStringLiteral("C1"));
    world.dialogs.expect(QStringLiteral("THY_bkFrm"), [&](QDialog& d) {
        QCOMPARE(fieldText(&d, "edtkhmc"), QStringLiteral("张三"));
        QCOMPARE(fieldText(&d, "edtye"), QStringLiteral("500"));
        QCOMPARE(fieldText(&d, "edtjf"), QStringLiteral("30"));
        // No port was set in this TestWorld, so the read button fails to open it, shows
        // cardreader::portFailure and leaves the new-number field empty.
        click(&d, "btnsk");  // no reader set up: told so, nothing filled in
        QCOMPARE(world.prompter.lastText(), cardreader::portFailure);
        QCOMPARE(fieldText(&d, "edtxkh"), QString());
        // The blanks are trimmed away: the screen and the database show C2, not " C2 ".
        setText(&d, "edtxkh", QStringLiteral(" C2 "));
        click(&d, "SpeedButton1");
    });
    world.prompter.expect(QStringLiteral("card.reissue"), true);
    click(screen, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("补卡成功。"));
    QCOMPARE(screen->currentText(QStringLiteral("hy_no")), QStringLiteral("C2"));
    QCOMPARE(d(screen->currentText(QStringLiteral("hykje"))), d("500"));
    // C1's balance is now 0 and C2 holds the 500.
    QCOMPARE(db.scalar(QStringLiteral("select hykje from hykjl where hy_no='C1'")).toDouble(), 0.0);

    // The lost card once more: refused, the dialog stays for another try.
    screen->findCard(QStringLiteral("C1"));
    world.dialogs.expect(QStringLiteral("THY_bkFrm"), [&](QDialog& d) {
        setText(&d, "edtxkh", QStringLiteral("C4"));
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), QStringLiteral("会员卡“C1”已补卡，余额已转入新卡“C2”，不能再次补卡。"));
        // After the refusal the dialog is still open, and SpeedButton2 closes it so the click on
        // ToolButton3 can return.
        click(&d, "SpeedButton2");
    });
    world.prompter.expect(QStringLiteral("card.reissue"), true);
    click(screen, "ToolButton3");
    // Still three cards, C1, C3 and C2, and C2 still holds 500, so the refused attempt wrote
    // nothing.
    QCOMPARE(countRows(db, QStringLiteral("hykjl")), 3);
    QCOMPARE(d(db.scalar(QStringLiteral("select hykje from hykjl where hy_no='C2'")).toString()), d("500"));
}

void CardsTest::summary_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QVariantHash>("filter");  // card, customer, kind, state
    QTest::addColumn<QStringList>("lines");
    const QDate first(2024, 7, 1), last(2024, 7, 31);
    // In July C1 takes 500 + 200 in top-ups, a 500 charge and a 200 transfer out, closing at 0. C2
    // receives the 200 and 50 points and is topped up 100, closing at 300. The transfers cancel in
    // the total.
    QTest::newRow("July") << first << last << QVariantHash{}
                          << QStringList{"C1: 0 +700 -500 -200 = 0 | 500 50 0", "C2: 0 +100 -0 200 = 300 | 0 0 50",
                                         "C3: 0 +100 -0 0 = 100 | 0 0 0", "合计: 0 +900 -500 0 = 400 | 500 50 50"};
    // Up to the 12th only the openings and the 200 top-up fall inside the range. C2 gets no row
    // because it is issued on the 20th.
    QTest::newRow("before the charge; C2 not yet issued")
        << first << QDate(2024, 7, 12) << QVariantHash{}
        << QStringList{"C1: 0 +700 -0 0 = 700 | 0 0 0", "C3: 0 +100 -0 0 = 100 | 0 0 0",
                       "合计: 0 +800 -0 0 = 800 | 0 0 0"};
    // From the 15th, C1's opening is what it held before: 500 + 200 = 700. The charge on the 15th
    // and the transfer on the 20th both fall inside.
    QTest::newRow("from the charge, both days included")
        << QDate(2024, 7, 15) << QDate(2024, 7, 20) << QVariantHash{{"card", "C1"}}
        << QStringList{"C1: 700 +0 -500 -200 = 0 | 500 50 0", "合计: 700 +0 -500 -200 = 0 | 500 50 0"};
    // Nothing moves in August, so C3's opening and closing are both its stored 100.
    QTest::newRow("August: nothing moved")
        << QDate(2024, 8, 1) << QDate(2024, 8, 31) << QVariantHash{{"customer", "李"}}
        << QStringList{"C3: 100 +0 -0 0 = 100 | 0 0 0", "合计: 100 +0 -0 0 = 100 | 0 0 0"};
    // The range ends before any card was issued, so only the totals row remains, all zero.
    QTest::newRow("June: no card yet") << QDate(2024, 6, 1) << QDate(2024, 6, 30) << QVariantHash{}
                                       << QStringList{"合计: 0 +0 -0 0 = 0 | 0 0 0"};
    // C2 counts as gold because the re-issue copied C1's kind to it.
    QTest::newRow("gold cards") << first << last << QVariantHash{{"kind", "金卡"}}
                                << QStringList{"C1: 0 +700 -500 -200 = 0 | 500 50 0",
                                               "C2: 0 +100 -0 200 = 300 | 0 0 50",
                                               "合计: 0 +800 -500 0 = 300 | 500 50 50"};
    // C1 was blocked by the re-issue and C3 by summaryWorkshop, so both show under 停用.
    QTest::newRow("blocked cards") << first << last << QVariantHash{{"state", "停用"}}
                                   << QStringList{"C1: 0 +700 -500 -200 = 0 | 500 50 0",
                                                  "C3: 0 +100 -0 0 = 100 | 0 0 0",
                                                  "合计: 0 +800 -500 -200 = 100 | 500 50 0"};
    QTest::newRow("usable cards") << first << last << QVariantHash{{"state", "正常"}}
                                  << QStringList{"C2: 0 +100 -0 200 = 300 | 0 0 50",
                                                 "合计: 0 +100 -0 200 = 300 | 0 0 50"};
    // A % typed as the card number is matched as that character and not as a pattern, so no card
    // is listed.
    QTest::newRow("a wildcard typed is a character")
        << first << last << QVariantHash{{"card", "%"}} << QStringList{"合计: 0 +0 -0 0 = 0 | 0 0 0"};
}

void CardsTest::summary() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QVariantHash, filter);
    QFETCH(QStringList, lines);
    TestWorld world;
    summaryWorkshop(world);
    // stateOf turns the state text into the report's state filter. The rows with no state pass an
    // empty text, and the empty card, customer and kind texts filter nothing.
    const SqlTable t =
        cardreport::summary(world.db(), {.from = from,
                                         .to = to,
                                         .card = filter.value("card").toString(),
                                         .customer = filter.value("customer").toString(),
                                         .kind = filter.value("kind").toString(),
                                         .state = cardreport::stateOf(filter.value("state").toString())});
    // summaryLines prints each row, totals row last, in the same shape as the expected strings.
    QCOMPARE(summaryLines(t), lines);
    // The totals row's kind column holds the card count, one less than the lines because the
    // totals row itself is not counted, e.g. "3 张" for July.
    QCOMPARE(t.text(t.rowCount() - 1, QStringLiteral("hylx")), QStringLiteral("%1 张").arg(lines.size() - 1));
}

// A range that reaches today closes on the balance and points the card
// screen and the cashier show, also for a card whose opening was never
// recorded as a movement (a card of an older database).
void CardsTest::summaryClosesOnTheStoredBalance() {
    TestWorld world;
    summaryWorkshop(world);
    Database& db = world.db();
    // C9 is inserted with a balance of 80 and 7 points but no movement rows. The summary must
    // still close on those stored values.
    insertRow(db, QStringLiteral("hykjl"),
              {{QStringLiteral("hy_no"), QStringLiteral("C9")},
               {QStringLiteral("hykje"), 80},
               {QStringLiteral("hyljjf"), 7},
               {QStringLiteral("khcode"), QStringLiteral("K2")}});
    // The range is July, as in the summary rows. C9's row is expected to show 80 as both its
    // opening and its closing.
    const SqlTable t = cardreport::summary(db, {.from = QDate(2024, 7, 1), .to = QDate(2024, 7, 31)});
    const SqlTable stored = db.select(QStringLiteral("select hy_no,hykje,hyljjf from hykjl order by hy_no"));
    // One summary row per stored card plus the totals row, in the same hy_no order as the select.
    QCOMPARE(t.rowCount(), stored.rowCount() + 1);
    for (int r = 0; r < stored.rowCount(); ++r) {
        QCOMPARE(t.text(r, QStringLiteral("hy_no")), stored.text(r, QStringLiteral("hy_no")));
        QCOMPARE(t.decimal(r, QStringLiteral("qmye")), stored.decimal(r, QStringLiteral("hykje")));
        QCOMPARE(t.decimal(r, QStringLiteral("qmjf")), stored.decimal(r, QStringLiteral("hyljjf")));
    }
    // C9 sorts fourth after C1, C2 and C3. Its opening of 80 is counted back from the stored
    // balance with no movements in between.
    QCOMPARE(summaryLines(t).at(3), QStringLiteral("C9: 80 +0 -0 0 = 80 | 0 0 7"));
}

// The report tab: the range refused when reversed, the rows with the
// totals row last, the kinds offered, the grid exported.
void CardsTest::summaryScreen() {
    TestWorld world;
    world.signIn();
    summaryWorkshop(world);
    CardSummaryReport screen;
    screen.show();
    QCOMPARE(offered(child<QComboBox>(&screen, QStringLiteral("cblx"))),
             (QStringList{QStringLiteral("全部"), QStringLiteral("金卡"), QStringLiteral("银卡")}));
    // The start date is set after the end date, so the query is refused and the pane stays empty.
    child<QDateEdit>(&screen, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 31));
    child<QDateEdit>(&screen, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 1));
    click(&screen, "ToolButton3");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择日期段。"));
    QCOMPARE(screen.currentPane()->rows().rowCount(), 0);

    child<QDateEdit>(&screen, QStringLiteral("derq1"))->setDate(QDate(2024, 7, 1));
    child<QDateEdit>(&screen, QStringLiteral("derq2"))->setDate(QDate(2024, 7, 31));
    // Only 银卡 is chosen, which leaves C3 alone with its totals row.
    child<QComboBox>(&screen, QStringLiteral("cblx"))->setCurrentText(QStringLiteral("银卡"));
    click(&screen, "ToolButton3");
    QCOMPARE(summaryLines(screen.currentPane()->rows()),
             (QStringList{"C3: 0 +100 -0 0 = 100 | 0 0 0", "合计: 0 +100 -0 0 = 100 | 0 0 0"}));
    // Queues the path the export's save-file question will get, so the export writes into the test
    // folder.
    world.files.answers << world.file(QStringLiteral("会员卡汇总.xlsx"));
    click(&screen, "ToolButton6");
    QVERIFY(QFileInfo::exists(world.file(QStringLiteral("会员卡汇总.xlsx"))));
}

// Every posting that moves a card writes its movement in the same shape:
// the opening and top-ups, the cashier's charge, both sides of a re-issue.
// Each row: card, number, time | consumption, card part, paid besides,
// points | kind, note, operator, place; an empty text is stored empty, not NULL.
void CardsTest::movementRowsAsWritten() {
    TestWorld world;
    summaryWorkshop(world);
    // Rows come in time order and, at the same time, by card, so C1 comes before C3 on the 1st and
    // C1 before C2 on the 20th.
    const SqlTable t = world.db().select(QStringLiteral("select * from hyxfmx order by sk_date,hy_no"));
    // These three columns are printed as decimals, e.g. 500.00 as "500". All other columns are
    // printed as their text.
    const QStringList amounts{"bcxfe", "kje", "zfe"};
    QStringList rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (const char* name :
             {"hy_no", "ck_no", "sk_date", "bcxfe", "kje", "zfe", "bcjf", "flmc", "bz", "czy", "xfdd"}) {
            const QString column = QLatin1String(name);
            // A NULL shows as the word NULL. Its absence from every expected row means every
            // posting stored empty texts as '' and not as NULL.
            if (t.value(r, column).isNull())
                cells << QStringLiteral("NULL");
            else
                cells << (amounts.contains(column) ? t.decimal(r, column).toString() : t.text(r, column));
        }
        rows << cells.join(u'|');
    }
    // A top-up stores its amount as a negative card part with the same amount paid besides. The
    // charge stores 500 of consumption and 50 points. The re-issue writes a pair under one BK
    // number, +200 and -50 points on C1 and the reverse on C2.
    QCOMPARE(rows, (QStringList{
                       "C1|CZ20240701100000|2024-07-01 10:00:00|0|-500|500|0|充值|||",
                       "C3|CZ20240701100000|2024-07-01 10:00:00|0|-100|100|0|充值|||",
                       "C1|CZ20240710100000|2024-07-10 10:00:00|0|-200|200|0|充值|||",
                       "C1|WX2024070001|2024-07-15 10:00:00|500|500|0|50|保养||管理员|",
                       "C1|BK20240720100000|2024-07-20 10:00:00|0|200|0|-50|补卡|转至C2||",
                       "C2|BK20240720100000|2024-07-20 10:00:00|0|-200|0|50|补卡|由C1转入||",
                       "C2|CZ20240725100000|2024-07-25 10:00:00|0|-100|100|0|充值|||",
                   }));
}

// QTEST_MAIN supplies main() for this test object. The included moc file supplies the Qt
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(CardsTest)
#include "test_cards.moc"
