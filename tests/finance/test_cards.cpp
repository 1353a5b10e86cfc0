// Membership cards on the card screen: a card issued to a customer and
// topped up is charged at the cashier, and both screens show the same
// balance and points; a blocked card is refused at the cashier and cannot
// be topped up; a card number is issued once.

#include "app/ui/picker_dialog.h"
#include "data/database.h"
#include "finance/cards.h"
#include "finance/cashier.h"
#include "finance/ui/card_screen.h"
#include "support/test_support.h"

#include <QTest>

namespace {

const QString order = QStringLiteral("WX2024070001");
const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 0));

// An order of customer K1 for 500 waiting at the cashier, to be paid with `card`.
void waitingOrder(Db& db, const QString& card) {
    addRepairOrder(db, order, QStringLiteral("待结"),
                   {{QStringLiteral("khcode"), QStringLiteral("K1")},
                    {QStringLiteral("flmc"), QStringLiteral("保养")},
                    {QStringLiteral("hy_no"), card}});
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), order},
               {QStringLiteral("gsf"), 500},
               {QStringLiteral("sum_jine"), 500},
               {QStringLiteral("sjjine"), 500},
               {QStringLiteral("jszt"), QStringLiteral("未结")},
               {QStringLiteral("js_date"), QStringLiteral("2024-07-14 16:00:00")}});
}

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

QString shown(CardScreen& screen, const char* column) { return screen.currentText(QLatin1String(column)); }

}  // namespace

class CardsTest : public QObject {
    Q_OBJECT
private slots:
    void issueTopUpAndChargeAtTheCashier();
    void blockedCardIsRefused();
    void cardNumberIssuedOnce();
};

void CardsTest::issueTopUpAndChargeAtTheCashier() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));

    CardScreen screen;
    screen.show();
    world.dialogs.expect(QStringLiteral("THY_kkFrm"), [&](QDialog& d) {
        setText(&d, "edthyh", QStringLiteral("000123"));
        setText(&d, "edtlx", QStringLiteral("金卡"));
        setText(&d, "edtje", QStringLiteral("400"));
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), QStringLiteral("客户不能为空。"));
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

    world.dialogs.expect(QStringLiteral("THY_czFrm"), [](QDialog& d) {
        setText(&d, "edtje", QStringLiteral("200"));
        click(&d, "SpeedButton1");
    });
    click(&screen, "ToolButton4");
    QCOMPARE(d(shown(screen, "hykje")), d("600"));
    QCOMPARE(cards::movements(db, QStringLiteral("000123")).rowCount(), 2);  // opening and top-up

    waitingOrder(db, QStringLiteral("000123"));
    const SqlTable atCashier = cashier::orderCard(db, order);
    QCOMPARE(atCashier.decimal(0, QStringLiteral("hykje")), d("600"));
    const auto paid = cashier::pay(db, cardPayment("0", "500"));
    QVERIFY2(paid.ok, qPrintable(paid.message));

    screen.findCard(QStringLiteral("000123"));
    QCOMPARE(d(shown(screen, "hykje")), d("100"));
    const SqlTable card = db.select(QStringLiteral("select hykje,hyljjf from hykjl where hy_no='000123'"));
    QCOMPARE(shown(screen, "hyljjf"), card.text(0, QStringLiteral("hyljjf")));
    QCOMPARE(int(paid.value.points), card.value(0, QStringLiteral("hyljjf")).toInt());
    QCOMPARE(cards::movements(db, QStringLiteral("000123")).rowCount(), 3);
}

void CardsTest::blockedCardIsRefused() {
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    QVERIFY(cards::issue(db, {.hyNo = QStringLiteral("000123"), .khcode = QStringLiteral("K1"), .opening = d("600")},
                         now, QStringLiteral("管理员"))
                .ok);
    waitingOrder(db, QStringLiteral("000123"));

    CardScreen screen;
    screen.show();
    screen.findCard(QStringLiteral("000123"));
    world.prompter.expect(QStringLiteral("card.block"), true);
    click(&screen, "ToolButton5");
    QCOMPARE(shown(screen, "hyzt"), QStringLiteral("停用"));
    QCOMPARE(cards::usableCardsOf(db, QStringLiteral("K1")), QStringList());

    const auto refused = cashier::pay(db, cardPayment("0", "500"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("会员卡“000123”已停用，不能扣款。"));
    QCOMPARE(db.scalar(QStringLiteral("select hykje from hykjl")).toDouble(), 600.0);
    QVERIFY(!cards::topUp(db, QStringLiteral("000123"), d("10"), now, {}).ok);

    click(&screen, "ToolButton6");  // 启用
    QCOMPARE(shown(screen, "hyzt"), QStringLiteral("正常"));
    QVERIFY(cashier::pay(db, cardPayment("0", "500")).ok);
}

void CardsTest::cardNumberIssuedOnce() {
    TestWorld world;
    Database& db = world.db();
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    const cards::CardDraft draft{.hyNo = QStringLiteral("000123"), .khcode = QStringLiteral("K1")};
    QVERIFY(cards::issue(db, draft, now, {}).ok);
    const Outcome again = cards::issue(db, draft, now, {});
    QCOMPARE(again.message, QStringLiteral("会员卡号“000123”已存在。"));
    QCOMPARE(cards::issue(db, {.hyNo = QStringLiteral("000124"), .khcode = QStringLiteral("K9")}, now, {}).message,
             QStringLiteral("请选择客户。"));
    QCOMPARE(cards::topUp(db, QStringLiteral("000123"), d("0"), now, {}).message,
             QStringLiteral("充值金额必须大于0。"));
    QCOMPARE(countRows(db, QStringLiteral("hykjl")), 1);
}

QTEST_MAIN(CardsTest)
#include "test_cards.moc"
