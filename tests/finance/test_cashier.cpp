// The repair cashier without a window: the card arithmetic, payments in
// full, in part and by card, vehicles in stock, the reversal putting back
// exactly what the payment changed, the sending back to the settlement bill,
// and two cashiers paying the same order at once.

#include "finance/cashier.h"
#include "repair/settlement.h"
#include "support/test_support.h"

#include <QMutex>
#include <QThread>

namespace {

// The default order number for every helper and draft. Tests that need several orders pass their
// own numbers, which differ from this one only in the last digit, so orderDigits can tell them
// apart.
const QString order = QStringLiteral("WX2024070001");

// An order handed to the cashier: 待结 with a settlement row 未结, due 500,
// labour 200, parts cost 100, one part line; customer K1 owing 40 already.
void waitingOrder(Db& db, const QString& wxNo = order, const QVariantMap& more = {}) {
    // K1 is added only when missing, so waitingOrder can be called for several orders in one
    // database without duplicating the customer. The 40 already owed is the base that every
    // receivable check adds to.
    if (!db.exists(QStringLiteral("select khcode from khinfo where khcode='K1'")))
        addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"), {{QStringLiteral("khysk"), 40}});
    QVariantMap row{{QStringLiteral("wx_no"), wxNo},
                    {QStringLiteral("wx_date"), QStringLiteral("2024-07-10 09:00:00")},
                    {QStringLiteral("cpcode"), QStringLiteral("京A12345")},
                    {QStringLiteral("vincode"), QStringLiteral("VIN0001")},
                    {QStringLiteral("khcode"), QStringLiteral("K1")},
                    {QStringLiteral("khmc"), QStringLiteral("张三")},
                    {QStringLiteral("flmc"), QStringLiteral("保养")},
                    {QStringLiteral("recname"), QStringLiteral("李四")},
                    {QStringLiteral("hy_no"), QString()},
                    {QStringLiteral("hfbj"), 0},
                    {QStringLiteral("gzbj"), 0},
                    {QStringLiteral("gsdm"), QString()},
                    {QStringLiteral("wxjd"), QStringLiteral("待结")}};
    // Entries in `more` overwrite the defaults by key. Tests use this to put a card number,
    // another status, another reception date, an empty VIN or the modified flag on the order.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    insertRow(db, QStringLiteral("wx_receive"), row);
    // The settlement row: 500 due, made of labour 200 and parts 250, plus cbe 100 as the parts
    // cost. The vehicle-in-stock arithmetic adds those figures, and jszt 未结 is the state the
    // cashier requires before it takes a payment.
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("gsf"), 200},
               {QStringLiteral("llf"), 250},
               {QStringLiteral("sum_jine"), 500},
               {QStringLiteral("sjjine"), 500},
               {QStringLiteral("cbe"), 100},
               {QStringLiteral("jszt"), QStringLiteral("未结")},
               {QStringLiteral("js_date"), QStringLiteral("2024-07-14 16:00:00")}});
    // A single part line, so the print's parts data set has exactly one row to show and the return
    // to the settlement bill has exactly one line to delete.
    insertRow(db, QStringLiteral("wx_pjmx"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("pjcode"), QStringLiteral("P1")},
               {QStringLiteral("sl"), 1},
               {QStringLiteral("wxpjjine"), 250}});
}

// Balance and remainder arrive as text and go through d(), so decimal values are stored as
// written. hylje starts at 1000, so a payment of 500 shows up as 1500 in the accumulated amount.
void card(Db& db, const QString& number, const char* balance, int points = 0, const char* remainder = "0") {
    insertRow(db, QStringLiteral("hykjl"),
              {{QStringLiteral("hy_no"), number},
               {QStringLiteral("hykje"), d(balance).toDouble()},
               {QStringLiteral("hylje"), 1000},
               {QStringLiteral("hyljjf"), points},
               {QStringLiteral("hyye"), d(remainder).toDouble()}});
}

// The waiting order paid with card 000123, which holds `balance`, `points`
// and the carried `remainder`.
void cardOrder(Db& db, const char* balance, int points = 0, const char* remainder = "0") {
    // Card number 000123 on the order is the link to the card row added next; the payment finds
    // the card only when both carry the same number.
    waitingOrder(db, order, {{QStringLiteral("hy_no"), QStringLiteral("000123")}});
    card(db, QStringLiteral("000123"), balance, points, remainder);
}

// A single update with no where clause, so every hysz row gets the rules. The mapping is
// earns→jf_or_ye, carry→jf_lj, perUnit→jf_je, points→jf_fz, whole→xfxz and unit→xze. Tests call it
// after the card exists and before paying.
void rules(Db& db, int earns, int carry, const char* perUnit, int points, int whole, const char* unit) {
    db.exec(QStringLiteral("update hysz set jf_or_ye=:a,jf_lj=:b,jf_je=:c,jf_fz=:e,xfxz=:f,xze=:g"),
            {{"a", earns},
             {"b", carry},
             {"c", d(perUnit).toDouble()},
             {"e", points},
             {"f", whole},
             {"g", d(unit).toDouble()}});
}

// A vehicle at cost 80000 and price 90000 with modi_jg 0 and kgzbj 0. After a payment, the
// difference from these figures is exactly what the payment added. A qty of 0 stands for a vehicle
// already sold.
void vehicle(Db& db, const QString& vin, int qty = 1) {
    insertRow(db, QStringLiteral("c_kctab"),
              {{QStringLiteral("kvin"), vin},
               {QStringLiteral("ksl"), qty},
               {QStringLiteral("kjj"), 80000},
               {QStringLiteral("kxsprice"), 90000},
               {QStringLiteral("modi_jg"), 0},
               {QStringLiteral("kgzbj"), 0}});
}

// The receipt as the cashier hands it over: the cash received beside the
// card part the receipt showed.
cashier::PaymentDraft draft(const char* received = "500", const QString& agent = {}, const char* cardPart = "0") {
    // Only the order number, cash received, card part and agent vary between drafts. Invoice type,
    // settlement method and operator are fixed, and the operator is what the receipt checks expect
    // to find in czy.
    cashier::PaymentDraft p;
    p.wxdh = order;
    p.received = d(received);
    p.cardPart = d(cardPart);
    p.fplx = QStringLiteral("普通发票");
    p.jsfs = QStringLiteral("现金");
    p.khjbr = agent;
    p.czy = QStringLiteral("管理员");
    return p;
}

// Renders one cell for the snapshots. Null becomes a marker distinct from empty text. Integer and
// floating values both go through Decimal, so 500 read back as an int or as a double gives the
// same text and the comparison depends only on the value.
QString cell(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return Decimal::fromVariant(v).toString();
    default: return v.toString();
    }
}

// The rows a payment touches beside the order itself.
QString moneyRows(Db& db) {
    // Each statement sorts by its key so two snapshots of equal tables give equal text. The "--"
    // after each table keeps a row that moved from one table to the next from looking unchanged.
    // The receipt table lists only its keys, and the order row itself is checked separately by the
    // tests.
    QStringList lines;
    for (const QString& statement : {
             QStringLiteral("select khcode,khysk from khinfo order by khcode"),
             QStringLiteral("select ys_no,khcode,qkjine,yjjine from cw_yskmx order by ys_no"),
             QStringLiteral("select hy_no,hykje,hylje,hyljjf,hyye from hykjl order by hy_no"),
             QStringLiteral("select hy_no,ck_no,kje,zfe,bcjf from hyxfmx order by hy_no,ck_no"),
             QStringLiteral("select kvin,ksl,kjj,kxsprice,modi_jg from c_kctab order by kvin"),
             QStringLiteral("select mvin,wx_no from c_modi order by wx_no"),
             QStringLiteral("select sy_no,wx_no from wx_sygl order by sy_no"),
         }) {
        const SqlTable t = db.select(statement);
        for (const QVariantList& row : t.rows) {
            QStringList values;
            for (const QVariant& v : row)
                values << cell(v);
            lines << values.join(QLatin1Char('|'));
        }
        lines << QStringLiteral("--");
    }
    return lines.join(QLatin1Char('\n'));
}

// One value read through cell, so numeric results compare as plain text such as "40" whatever
// column type the database returns.
QString text(Db& db, const QString& statement) { return cell(db.scalar(statement)); }

// The last digit of each order number listed, e.g. "1,2".
QString orderDigits(const SqlTable& t) {
    // Takes only the last character of each wx_no, in the row order the listing returns, so an
    // expected "1,2" also checks that order.
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.text(i, "wx_no").right(1);
    return out.join(QLatin1Char(','));
}

}  // namespace

// Every slot builds its own TestWorld, so no rows pass from one test to the next. Each data-driven
// slot reads its rows from the _data slot of the same name through QFETCH.
class CashierTest : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ arithmetic

    void points_data() {
        // Inputs are the card rules, an optional category rule, the carried remainder and the
        // amount due; the expected outputs are the points earned and the new remainder.
        QTest::addColumn<int>("earns");
        QTest::addColumn<int>("carry");
        QTest::addColumn<QString>("perUnit");
        QTest::addColumn<int>("pointsPerUnit");
        QTest::addColumn<int>("categoryAmount");  // 0: no rule for the category
        QTest::addColumn<int>("categoryPoints");
        QTest::addColumn<QString>("remainder");
        QTest::addColumn<QString>("due");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QString>("newRemainder");
        // Carried: due 95 plus remainder 7 makes 102, and at 10 per unit that gives 10 points with
        // 2 carried. In the next row 6.5 + 3 = 9.5 is under one unit, so no points and the whole
        // 9.5 is carried.
        QTest::newRow("carried remainder") << 1 << 1 << "10" << 0 << 0 << 0 << "7"
                                           << "95" << qint64(10) << "2";
        QTest::newRow("carried, below one unit") << 1 << 1 << "10" << 0 << 0 << 0 << "3"
                                                 << "6.5" << qint64(0) << "9.5";
        // Without carrying, 95 / 10 gives 9 whole units × 2 points = 18, and the remainder 7 comes
        // back unchanged. A category rule of 3 points per 20 replaces the general rule: 95 gives 4
        // units × 3 = 12.
        QTest::newRow("general rule") << 1 << 0 << "10" << 2 << 0 << 0 << "7"
                                      << "95" << qint64(18) << "7";
        QTest::newRow("category rule") << 1 << 0 << "10" << 2 << 20 << 3 << "0"
                                       << "95" << qint64(12) << "0";
        // 99.99 stays under the category's 100, so no points. With carrying off, the remainder
        // stays 0 and nothing is kept toward the next payment.
        QTest::newRow("category carries nothing over 99.99") << 1 << 0 << "10" << 2 << 100 << 1 << "0"
                                                             << "99.99" << qint64(0) << "0";
        // With earning off, no points and the remainder is returned as passed. With carrying on
        // but 0 per unit, still no points, yet the due is added to the remainder: 95 + 7 = 102.
        QTest::newRow("no points") << 0 << 1 << "10" << 2 << 0 << 0 << "7"
                                   << "95" << qint64(0) << "7";
        QTest::newRow("no amount per unit") << 1 << 1 << "0" << 2 << 0 << 0 << "7"
                                            << "95" << qint64(0) << "102";
    }
    void points() {
        QFETCH(int, earns);
        QFETCH(int, carry);
        QFETCH(QString, perUnit);
        QFETCH(int, pointsPerUnit);
        QFETCH(int, categoryAmount);
        QFETCH(int, categoryPoints);
        QFETCH(QString, remainder);
        QFETCH(QString, due);
        QFETCH(qint64, points);
        QFETCH(QString, newRemainder);
        cashier::CardRules r;
        r.earnsPoints = earns == 1;
        r.carryRemainder = carry == 1;
        // The parsed values are dereferenced without a check, so every perUnit, due and remainder
        // string in the data must be a valid number.
        r.amountPerUnit = *Decimal::parse(perUnit);
        r.pointsPerUnit = pointsPerUnit;
        // A categoryAmount of 0 in the data means no category rule at all, so the optional stays
        // empty rather than holding a rule with a zero amount.
        std::optional<cashier::CategoryRule> category;
        if (categoryAmount)
            category = cashier::CategoryRule{categoryAmount, categoryPoints};
        const cashier::Points p = cashier::pointsFor(r, *Decimal::parse(due), *Decimal::parse(remainder), category);
        QCOMPARE(p.points, points);
        QCOMPARE(p.remainder.toString(), newRemainder);
    }

    void cardSplit_data() {
        // whole and unit are the card's whole-units rule. The outputs are the notice text and the
        // three amounts of the split.
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("cardPart");
        QTest::addColumn<QString>("selfPaid");
        QTest::addColumn<QString>("newBalance");
        // Whole units of 100 with 250 due and 500 on the card: the card takes the largest multiple
        // of 100 not above the due, 200. The member pays the other 50 themselves, 300 stays on the
        // card, and the notice names the 50.
        QTest::newRow("whole units, enough on the card") << 1 << "100"
                                                         << "250"
                                                         << "500"
                                                         << "请注意收取：50 元的会员自费金额。"
                                                         << "200"
                                                         << "50"
                                                         << "300";
        // A balance of 150 is below the 200 multiple, so the card gives all 150 and the member
        // pays 250 − 150 = 100, which the notice names.
        QTest::newRow("whole units, card short of the multiple") << 1 << "100"
                                                                 << "250"
                                                                 << "150"
                                                                 << "请注意收取：100 元的会员自费金额。"
                                                                 << "150"
                                                                 << "100"
                                                                 << "0";
        // A due of 200 is itself a multiple, so the card covers it and there is no notice. A due
        // of 80 is below one unit, so the card pays nothing and all 80 is self-paid.
        QTest::newRow("whole units, due an exact multiple") << 1 << "100"
                                                            << "200"
                                                            << "500"
                                                            << ""
                                                            << "200"
                                                            << "0"
                                                            << "300";
        QTest::newRow("whole units, due below one unit") << 1 << "100"
                                                         << "80"
                                                         << "500"
                                                         << "请注意收取：80 元的会员自费金额。"
                                                         << "0"
                                                         << "80"
                                                         << "500";
        // Any amount: the card pays the smaller of due and balance. With 100 on the card against
        // 250 due, the other notice names the 150 difference. With enough on the card, 80 of 100
        // is used and 20 is left.
        QTest::newRow("any amount, card short") << 0 << "0"
                                                << "250"
                                                << "100"
                                                << "会员卡金额不足，请注意收取：150 元的差额。"
                                                << "100"
                                                << "150"
                                                << "0";
        QTest::newRow("any amount, enough") << 0 << "0"
                                            << "80"
                                            << "100"
                                            << ""
                                            << "80"
                                            << "0"
                                            << "20";
        // The whole-units flag with a unit of 0 splits like any amount. An empty card produces no
        // notice even though all 80 is self-paid.
        QTest::newRow("whole units without a unit pay any amount") << 1 << "0"
                                                                   << "80"
                                                                   << "100"
                                                                   << ""
                                                                   << "80"
                                                                   << "0"
                                                                   << "20";
        QTest::newRow("empty card") << 0 << "0"
                                    << "80"
                                    << "0"
                                    << ""
                                    << "0"
                                    << "80"
                                    << "0";
    }
    void cardSplit() {
        QFETCH(int, whole);
        QFETCH(QString, unit);
        QFETCH(QString, due);
        QFETCH(QString, balance);
        QFETCH(QString, notice);
        QFETCH(QString, cardPart);
        QFETCH(QString, selfPaid);
        QFETCH(QString, newBalance);
        cashier::CardRules r;
        r.wholeUnits = whole == 1;
        r.unit = *Decimal::parse(unit);
        const Decimal due_ = *Decimal::parse(due);
        const Decimal balance_ = *Decimal::parse(balance);
        // The notice and the split are computed by two functions from the same inputs. Checking
        // both in each row keeps the text the cashier sees in line with the amounts written.
        QCOMPARE(cashier::cardNotice(r, due_, balance_), notice);
        const cashier::CardSplit s = cashier::splitCardPayment(r, due_, balance_);
        QCOMPARE(s.cardPart.toString(), cardPart);
        QCOMPARE(s.selfPaid.toString(), selfPaid);
        QCOMPARE(s.newBalance.toString(), newBalance);
    }

    // ------------------------------------------------------------ payments

    void payInFull() {
        // Cash 500 equals the due, so nothing is owed. There is no receivable row, khysk stays at
        // the 40 set by waitingOrder, and the order and its settlement row are marked 已结.
        TestWorld world;
        waitingOrder(world.db());
        const auto paid = cashier::pay(world.db(), draft());
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(paid.value.syNo, QStringLiteral("SY2024070001"));
        const SqlTable r = world.db().select(QStringLiteral("select * from wx_sygl"));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(0, "wx_no"), order);
        QCOMPARE(r.text(0, "khcode"), QStringLiteral("K1"));
        QCOMPARE(r.text(0, "sy_date"), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(r.decimal(0, "khysk"), d("500"));
        QCOMPARE(r.decimal(0, "khssk"), d("500"));
        QCOMPARE(r.decimal(0, "khqk"), d("0"));
        QCOMPARE(r.text(0, "czy"), QStringLiteral("管理员"));
        // The three order fields are concatenated into one text so status, hfbj and gzbj are
        // checked in a single comparison. gzbj stays 0 because no vehicle is in stock here.
        QCOMPARE(text(world.db(), "select wxjd||'/'||hfbj||'/'||gzbj from wx_receive"), QStringLiteral("已结/1/0"));
        QCOMPARE(text(world.db(), "select jszt from wx_expense"), QStringLiteral("已结"));
        QCOMPARE(countRows(world.db(), "cw_yskmx"), 0);
        QCOMPARE(text(world.db(), "select khysk from khinfo"), QStringLiteral("40"));
        QCOMPARE(text(world.db(), "select sy_bj from datedh"), QStringLiteral("1"));
    }

    // The print of a paid order is its settlement bill as stored, with the
    // amount due in words.
    void paidOrderPrint() {
        // Pays 300 of the 500 with an agent. The print must still carry the due of 500 in words,
        // not the 300 received, and its bill data set is the stored settlement row, now 已结.
        TestWorld world;
        waitingOrder(world.db());
        QVERIFY(cashier::pay(world.db(), draft("300", QStringLiteral("王五"))).ok);
        const printing::PrintRequest r = cashier::paidOrderPrint(world.db(), order);
        QCOMPARE(r.templateName, QStringLiteral("结算单"));
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("500")));
        const SqlTable bill = r.data.dataSets.value(QStringLiteral("frxwxz"));
        QCOMPARE(bill.rowCount(), 1);
        QCOMPARE(bill.text(0, "jszt"), QStringLiteral("已结"));
        QCOMPARE(r.data.dataSets.value(QStringLiteral("frxwxpj")).rowCount(), 1);
    }

    // The owed amount is due minus received (no card); something owed needs the agent
    // and becomes a receivable on the customer's balance.
    void payInPart_data() {
        // message holds the refusal expected, or is empty when the payment should go through. owed
        // is then the expected amount left as a receivable.
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("message");  // empty: paid
        QTest::addColumn<QString>("owed");
        // Received 320.5 leaves 500 − 320.5 = 179.5 owed. Receiving nothing leaves the whole 500
        // owed, which is accepted as long as an agent is named.
        QTest::newRow("rest owed") << "320.5"
                                   << "王五"
                                   << ""
                                   << "179.5";
        QTest::newRow("nothing received") << "0"
                                          << "王五"
                                          << ""
                                          << "500";
        // An agent of only a space counts as missing, because something would be owed. The next
        // rows check both bounds of the cash against the due.
        QTest::newRow("no agent") << "320.5"
                                  << " "
                                  << "请填写客户经办人。"
                                  << "";
        QTest::newRow("more than due") << "500.01"
                                       << "王五"
                                       << "实收金额不能大于应收现金 500 元。"
                                       << "";
        QTest::newRow("negative") << "-1"
                                  << "王五"
                                  << "实收金额不能小于0。"
                                  << "";
        // The cash received is taken in cents, whoever hands the draft over.
        QTest::newRow("fraction of a cent") << "320.505"
                                            << "王五"
                                            << ""
                                            << "179.49";
        // 500.004 is taken as 500.00, so nothing is owed and an empty agent is accepted. By the
        // same cent rounding, 320.505 in the row above becomes 320.51 and leaves 179.49 owed.
        QTest::newRow("in full but for a fraction of a cent") << "500.004"
                                                              << ""
                                                              << ""
                                                              << "0";
    }
    void payInPart() {
        QFETCH(QString, received);
        QFETCH(QString, agent);
        QFETCH(QString, message);
        QFETCH(QString, owed);
        TestWorld world;
        waitingOrder(world.db());
        // Snapshot taken before paying, so a refused payment can be shown to have written nothing.
        const QString before = moneyRows(world.db());
        // The data's amount strings are plain ASCII digits, so toLatin1 hands draft exactly the
        // text it parses.
        const auto paid = cashier::pay(world.db(), draft(received.toLatin1().constData(), agent));
        if (!message.isEmpty()) {
            QVERIFY(!paid.ok);
            QCOMPARE(paid.message, message);
            QCOMPARE(moneyRows(world.db()), before);
            QCOMPARE(text(world.db(), "select wxjd from wx_receive"), QStringLiteral("待结"));
            return;
        }
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(paid.value.owed.toString(), owed);
        const SqlTable e = world.db().select(QStringLiteral("select * from cw_yskmx"));
        // Nothing owed means no receivable row, and the receipt records the full 500 as received.
        if (owed == QStringLiteral("0")) {
            QCOMPARE(e.rowCount(), 0);
            QCOMPARE(text(world.db(), "select khssk from wx_sygl"), QStringLiteral("500"));
            return;
        }
        // The receivable is keyed by the order number and starts with nothing collected. The
        // customer balance rises by what is owed, for example 40 + 179.5 = 219.5.
        QCOMPARE(e.rowCount(), 1);
        QCOMPARE(e.text(0, "ys_no"), order);
        QCOMPARE(e.text(0, "khcode"), QStringLiteral("K1"));
        QCOMPARE(e.decimal(0, "qkjine").toString(), owed);
        QCOMPARE(e.decimal(0, "yjjine").toString(), QStringLiteral("0"));
        QCOMPARE(e.text(0, "qk_date"), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(Decimal::fromVariant(world.db().scalar("select khysk from khinfo")), d("40") + *Decimal::parse(owed));
        QCOMPARE(text(world.db(), "select khjbr from wx_sygl"), agent);
        QCOMPARE(text(world.db(), "select khqk from wx_sygl"), owed);
    }

    // The typed 实收金额: full-width digits are digits; anything else is
    // refused naming the field and the text, never taken as empty.
    void typedReceivedAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");  // empty when refused
        QTest::addColumn<QString>("message");
        // Surrounding spaces are trimmed. 99.995 rounds up to 100, and full-width digits read as
        // 100.
        QTest::newRow("plain") << " 120.5 "
                               << "120.5"
                               << "";
        QTest::newRow("rounded to cents") << "99.995"
                                          << "100"
                                          << "";
        QTest::newRow("full-width digits") << "１００"
                                           << "100"
                                           << "";
        // Empty text gets its own prompt. Letters and exponent notation are refused with the typed
        // text quoted, and 1000000000 exceeds the 99999999.99 limit, which the message also names.
        QTest::newRow("empty") << ""
                               << ""
                               << "请输入实收金额。";
        QTest::newRow("letters") << "abc"
                                 << ""
                                 << "实收金额“abc”不是有效的数字。";
        QTest::newRow("exponent") << "1e30"
                                  << ""
                                  << "实收金额“1e30”不是有效的数字。";
        QTest::newRow("past the limit") << "1000000000"
                                        << ""
                                        << "实收金额“1000000000”超出上限：金额最大为 99999999.99。";
    }
    void typedReceivedAmount() {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        const Posted<Decimal> received = cashier::receivedAmount(text);
        QCOMPARE(received.message, message);
        // ok must be true exactly when no message is expected, and the amount is only compared for
        // accepted input.
        QCOMPARE(received.ok, message.isEmpty());
        if (received)
            QCOMPARE(received.value.toString(), amount);
    }

    // jszt "-" removes the settlement row. receipt adds a receipt row for the order before paying.
    void refusedOrders_data() {
        QTest::addColumn<QString>("wxjd");
        QTest::addColumn<QString>("jszt");  // "-": no settlement row
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("message");
        // An existing receipt refuses the payment even though the order is 待结 and its settlement
        // row is 未结. A settled order and an already-paid settlement row get the same message,
        // while a status other than 待结 and a missing settlement row each get their own message.
        QTest::newRow("already has a receipt") << "待结"
                                               << "未结" << true << "此维修单已结算。";
        QTest::newRow("settled") << "已结"
                                 << "已结" << false << "此维修单已结算。";
        QTest::newRow("settlement already paid") << "待结"
                                                 << "已结" << false << "此维修单已结算。";
        QTest::newRow("back in the workshop") << "在修"
                                              << "未结" << false << "请选择维修状态为 待结 单据。";
        QTest::newRow("no settlement row") << "待结"
                                           << "-" << false << "此维修单没有待收银的结算记录。";
    }
    void refusedOrders() {
        QFETCH(QString, wxjd);
        QFETCH(QString, jszt);
        QFETCH(bool, receipt);
        QFETCH(QString, message);
        TestWorld world;
        waitingOrder(world.db(), order, {{QStringLiteral("wxjd"), wxjd}});
        // The settlement row is either deleted or has its jszt overwritten, so each row of data
        // tests one state of it.
        if (jszt == QStringLiteral("-"))
            world.db().exec(QStringLiteral("delete from wx_expense"));
        else
            world.db().exec(QStringLiteral("update wx_expense set jszt=:z"), {{"z", jszt}});
        // A receipt row holding only its keys is enough for the payment to find it and refuse.
        if (receipt)
            insertRow(world.db(), QStringLiteral("wx_sygl"),
                      {{QStringLiteral("sy_no"), QStringLiteral("SY2024060001")}, {QStringLiteral("wx_no"), order}});
        // Every refusal must leave the money rows exactly as they were before the call.
        const QString before = moneyRows(world.db());
        const auto paid = cashier::pay(world.db(), draft());
        QVERIFY(!paid.ok);
        QCOMPARE(paid.message, message);
        QCOMPARE(moneyRows(world.db()), before);
    }

    // Card payments: the card is charged from its row as stored, earns its
    // points and gets one movement.
    void payByCard_data() {
        // kje is the card part and zfe the cash part, and each row's kje + zfe is the 500 due. For
        // example, with a unit of 300 and 500 on the card, the card pays one unit (300), cash pays
        // 200, and 200 stays on the card.
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("kje");
        QTest::addColumn<QString>("zfe");
        QTest::addColumn<QString>("newBalance");
        QTest::newRow("whole units of 100") << 1 << "100"
                                            << "800"
                                            << "500"
                                            << "0"
                                            << "300";
        QTest::newRow("whole units, short") << 1 << "300"
                                            << "500"
                                            << "300"
                                            << "200"
                                            << "200";
        QTest::newRow("any amount, short") << 0 << "0"
                                           << "100"
                                           << "100"
                                           << "400"
                                           << "0";
        QTest::newRow("any amount, enough") << 0 << "0"
                                            << "650"
                                            << "500"
                                            << "0"
                                            << "150";
    }
    void payByCard() {
        QFETCH(int, whole);
        QFETCH(QString, unit);
        QFETCH(QString, balance);
        QFETCH(QString, kje);
        QFETCH(QString, zfe);
        QFETCH(QString, newBalance);
        TestWorld world;
        // The card starts with 5 points and a carried remainder of 7. The rules earn with carrying
        // at 10 per point, and the data's unit and whole-units flag decide the split.
        cardOrder(world.db(), balance.toLatin1().constData(), 5, "7");
        rules(world.db(), 1, 1, "10", 0, whole, unit.toLatin1().constData());
        // The cash received is the zfe column, so each draft sends exactly the split the receipt
        // would have shown.
        const auto paid = cashier::pay(world.db(), draft(zfe.toLatin1().constData(), {}, kje.toLatin1().constData()));
        QVERIFY2(paid.ok, qPrintable(paid.message));
        const SqlTable c = world.db().select(QStringLiteral("select * from hykjl"));
        QCOMPARE(c.decimal(0, "hykje").toString(), newBalance);
        // hylje grows by the full 500 due, not by the card part: 1000 + 500 = 1500. Points are
        // also counted on the full 500, (500 + 7) / 10 = 50, which leaves 7 carried and 5 + 50 on
        // the card.
        QCOMPARE(c.decimal(0, "hylje").toString(), QStringLiteral("1500"));
        QCOMPARE(c.value(0, "hyljjf").toInt(), 5 + 50);  // (500 + 7) / 10
        QCOMPARE(c.decimal(0, "hyye").toString(), QStringLiteral("7"));
        // Exactly one movement, keyed by the order number, recording the full 500 spent, the card
        // and cash split, the 50 points, the repair category and the operator.
        const SqlTable m = world.db().select(QStringLiteral("select * from hyxfmx"));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.text(0, "ck_no"), order);
        QCOMPARE(m.text(0, "sk_date"), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(m.decimal(0, "bcxfe").toString(), QStringLiteral("500"));
        QCOMPARE(m.decimal(0, "kje").toString(), kje);
        QCOMPARE(m.decimal(0, "zfe").toString(), zfe);
        QCOMPARE(m.value(0, "bcjf").toInt(), 50);
        QCOMPARE(m.text(0, "flmc"), QStringLiteral("保养"));
        QCOMPARE(m.text(0, "czy"), QStringLiteral("管理员"));
    }

    // Points by the category's rule when remainders are not carried.
    void cardPointsByCategory() {
        // Carrying is off. The general rule would give 500 / 10 × 2 = 100 points, but the 保养
        // category rule of 4 points per 30 applies instead: 500 / 30 = 16 units × 4 = 64, plus the
        // 5 already held = 69. The carried remainder 7 is not touched.
        TestWorld world;
        cardOrder(world.db(), "1000", 5, "7");
        rules(world.db(), 1, 0, "10", 2, 0, "0");
        insertRow(world.db(), QStringLiteral("jffs"),
                  {{QStringLiteral("jfxm"), QStringLiteral("保养")},
                   {QStringLiteral("xfe"), 30},
                   {QStringLiteral("jfz"), 4}});
        QVERIFY(cashier::pay(world.db(), draft("0", {}, "500")).ok);
        QCOMPARE(text(world.db(), "select hyljjf from hykjl"), QStringLiteral("69"));  // 5 + 16 × 4
        QCOMPARE(text(world.db(), "select hyye from hykjl"), QStringLiteral("7"));     // untouched
    }

    // The balance shown when the receipt opened was spent elsewhere before
    // the payment: the card part the customer was told no longer holds, so
    // nothing is written; paid again with the card part it now gives.
    void cardChargedFromItsStoredBalance() {
        TestWorld world;
        cardOrder(world.db(), "600");
        // orderCard gives the card as the receipt shows it, 600. The stored balance is then
        // lowered to 120, so the shown card part of 500 no longer matches what the stored balance
        // gives. The payment is refused with nothing written, and the retry with card 120 and cash
        // 380 empties the card.
        const SqlTable shown = cashier::orderCard(world.db(), order);
        QCOMPARE(shown.decimal(0, "hykje"), d("600"));
        world.db().exec(QStringLiteral("update hykjl set hykje=120"));
        const QString before = moneyRows(world.db());
        const auto refused = cashier::pay(world.db(), draft("0", {}, "500"));
        QCOMPARE(refused.message, QStringLiteral("会员卡余额已变动，请重新打开收银单。"));
        QCOMPARE(moneyRows(world.db()), before);
        QVERIFY(cashier::pay(world.db(), draft("380", {}, "120")).ok);
        QCOMPARE(text(world.db(), "select hykje from hykjl"), QStringLiteral("0"));
        QCOMPARE(text(world.db(), "select kje from hyxfmx"), QStringLiteral("120"));
        QCOMPARE(text(world.db(), "select zfe from hyxfmx"), QStringLiteral("380"));
    }

    // A card number on the order with no card row: paid without a card.
    void cardWithoutRow() {
        // The order names card 000999 but no card row exists. The payment goes through in cash and
        // writes no card movement.
        TestWorld world;
        waitingOrder(world.db(), order, {{QStringLiteral("hy_no"), QStringLiteral("000999")}});
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        QCOMPARE(countRows(world.db(), "hyxfmx"), 0);
    }

    // Card balance none / 0 / below / equal / above the amount due (500),
    // cash nothing / part / all that is left to collect: the card charge, the
    // cash and the receivable make up the amount due, never more; cash
    // beyond what the card leaves is refused with nothing written.
    void cardAndCashMakeUpTheAmountDue_data() {
        // Columns are the balance on the card, the card part the receipt shows, the cash, the
        // expected receivable and the expected refusal.
        QTest::addColumn<QString>("balance");   // "-": no card
        QTest::addColumn<QString>("cardPart");  // as the receipt shows it
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("message");  // empty: paid
        // Each row is name, balance, card part, cash, owed and message. The cash limit is due
        // minus card part: 500 − 100 = 400, so 500 in cash is refused naming 400. A card part of
        // 500 leaves a limit of 0, so even 0.01 is refused. A card holding 800 still shows a card
        // part of 500.
        const char* rows[][6] = {
            {"no card, no cash", "-", "0", "0", "500", ""},
            {"no card, part", "-", "0", "200", "300", ""},
            {"no card, all", "-", "0", "500", "0", ""},
            {"empty card, no cash", "0", "0", "0", "500", ""},
            {"empty card, part", "0", "0", "200", "300", ""},
            {"empty card, all", "0", "0", "500", "0", ""},
            {"card below, no cash", "100", "100", "0", "400", ""},
            {"card below, part", "100", "100", "150", "250", ""},
            {"card below, all", "100", "100", "400", "0", ""},
            {"card below, the whole amount as cash", "100", "100", "500", "", "实收金额不能大于应收现金 400 元。"},
            {"card equal", "500", "500", "0", "0", ""},
            {"card equal, cash besides", "500", "500", "0.01", "", "实收金额不能大于应收现金 0 元。"},
            {"card above", "800", "500", "0", "0", ""},
            {"card above, the whole amount as cash", "800", "500", "500", "", "实收金额不能大于应收现金 0 元。"},
        };
        // The first entry of each row names the test row. The message goes through fromUtf8
        // because it is Chinese text held in a char array.
        for (const auto& r : rows)
            QTest::newRow(r[0]) << r[1] << r[2] << r[3] << r[4] << QString::fromUtf8(r[5]);
    }
    void cardAndCashMakeUpTheAmountDue() {
        QFETCH(QString, balance);
        QFETCH(QString, cardPart);
        QFETCH(QString, cash);
        QFETCH(QString, owed);
        QFETCH(QString, message);
        TestWorld world;
        // A balance of "-" builds a plain order with no card number and no card row.
        const bool withCard = balance != QStringLiteral("-");
        if (withCard)
            cardOrder(world.db(), balance.toLatin1().constData());
        else
            waitingOrder(world.db());
        const QString before = moneyRows(world.db());
        const auto paid = cashier::pay(
            world.db(), draft(cash.toLatin1().constData(), QStringLiteral("王五"), cardPart.toLatin1().constData()));
        if (!message.isEmpty()) {
            QCOMPARE(paid.message, message);
            QCOMPARE(moneyRows(world.db()), before);
            return;
        }
        QVERIFY2(paid.ok, qPrintable(paid.message));
        // The card charge is measured as the drop in the stored card balance, independent of what
        // the movement row says. Without a card the charge is zero.
        const Decimal charged =
            withCard ? d(balance.toLatin1().constData()) -
                           Decimal::fromVariant(world.db().scalar(QStringLiteral("select hykje from hykjl")))
                     : Decimal();
        const Decimal receivable =
            Decimal::fromVariant(world.db().scalar(QStringLiteral("select coalesce(sum(qkjine),0) from cw_yskmx")));
        QCOMPARE(charged, d(cardPart.toLatin1().constData()));
        QCOMPARE(receivable, d(owed.toLatin1().constData()));
        // In every accepted row, card charge + cash + receivable equals the 500 due. The
        // customer's balance grows by the receivable alone.
        QCOMPARE(charged + d(cash.toLatin1().constData()) + receivable, d("500"));
        QCOMPARE(Decimal::fromVariant(world.db().scalar(QStringLiteral("select khysk from khinfo"))),
                 d("40") + receivable);
        // The receipt: amount received (card and cash) and amount owed make up the amount due.
        const SqlTable r = world.db().select(QStringLiteral("select khysk,khssk,khqk from wx_sygl"));
        QCOMPARE(r.decimal(0, "khysk"), d("500"));
        // The receipt counts the card charge as received together with the cash, and records the
        // receivable as owed.
        QCOMPARE(r.decimal(0, "khssk"), charged + d(cash.toLatin1().constData()));
        QCOMPARE(r.decimal(0, "khqk"), receivable);
    }

    // The four columns are the softsetup switches set before paying. kjj, kxsprice and modi are
    // the vehicle's expected cost, price and modification amount afterwards.
    void vehicleInStock_data() {
        QTest::addColumn<int>("cbLr");
        QTest::addColumn<int>("cbGs");
        QTest::addColumn<int>("jeLr");
        QTest::addColumn<int>("jeGs");
        QTest::addColumn<QString>("kjj");
        QTest::addColumn<QString>("kxsprice");
        QTest::addColumn<QString>("modi");
        // Due 500, labour 200, parts cost 100.
        QTest::newRow("whole amount to both") << 1 << 0 << 1 << 0 << "80500"
                                              << "90500"
                                              << "1000";
        QTest::newRow("parts and labour") << 0 << 1 << 0 << 1 << "80300"
                                          << "90300"
                                          << "600";
        QTest::newRow("parts only") << 0 << 0 << 0 << 0 << "80100"
                                    << "90100"
                                    << "200";
        QTest::newRow("cost whole, price parts") << 1 << 1 << 0 << 0 << "80500"
                                                 << "90100"
                                                 << "600";
    }
    void vehicleInStock() {
        QFETCH(int, cbLr);
        QFETCH(int, cbGs);
        QFETCH(int, jeLr);
        QFETCH(int, jeGs);
        QFETCH(QString, kjj);
        QFETCH(QString, kxsprice);
        QFETCH(QString, modi);
        TestWorld world;
        waitingOrder(world.db());
        vehicle(world.db(), QStringLiteral("VIN0001"));
        // A second row for the same VIN with quantity 0 is a sold vehicle. It must keep its 80000
        // cost and must not count toward the two-vehicle refusal.
        vehicle(world.db(), QStringLiteral("VIN0001"), 0);  // sold: not counted
        world.db().exec(QStringLiteral("update softsetup set gz_cb_lr=:a,gz_cb_gs=:b,gz_je_lr=:c,gz_je_gs=:e"),
                        {{"a", cbLr}, {"b", cbGs}, {"c", jeLr}, {"e", jeGs}});
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        // ksl>0 picks the vehicle still in stock, the one the payment should change.
        const SqlTable v = world.db().select(QStringLiteral("select * from c_kctab where ksl>0"));
        QCOMPARE(v.decimal(0, "kjj").toString(), kjj);
        QCOMPARE(v.decimal(0, "kxsprice").toString(), kxsprice);
        QCOMPARE(v.decimal(0, "modi_jg").toString(), modi);
        QCOMPARE(v.value(0, "kgzbj").toInt(), 1);
        QCOMPARE(text(world.db(), "select kjj from c_kctab where ksl=0"), QStringLiteral("80000"));
        // The payment records which vehicle took the repair, and the order's gzbj becomes 1.
        QCOMPARE(text(world.db(), "select mvin||'/'||wx_no from c_modi"), QStringLiteral("VIN0001/") + order);
        QCOMPARE(text(world.db(), "select gzbj from wx_receive"), QStringLiteral("1"));
    }

    // Two in-stock rows match the order's VIN. Cash 300 with an agent would otherwise be accepted,
    // so the refusal comes from the vehicles alone and nothing is written.
    void twoVehiclesRefused() {
        TestWorld world;
        waitingOrder(world.db());
        vehicle(world.db(), QStringLiteral("VIN0001"));
        vehicle(world.db(), QStringLiteral("VIN0001"));
        const QString before = moneyRows(world.db());
        const auto paid = cashier::pay(world.db(), draft("300", QStringLiteral("王五")));
        QVERIFY(!paid.ok);
        QCOMPARE(paid.message, QStringLiteral("符合条件的改装车辆超过一辆，请核实。"));
        QCOMPARE(moneyRows(world.db()), before);
        QCOMPARE(text(world.db(), "select wxjd from wx_receive"), QStringLiteral("待结"));
    }

    // An order without a VIN never matches a vehicle kept without one.
    void noVinNoVehicle() {
        // The order's VIN and the vehicle's kvin are both empty. The payment must neither record a
        // modified vehicle nor raise the vehicle's cost.
        TestWorld world;
        waitingOrder(world.db(), order, {{QStringLiteral("vincode"), QString()}});
        vehicle(world.db(), QString());
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        QCOMPARE(countRows(world.db(), "c_modi"), 0);
        QCOMPARE(text(world.db(), "select kjj from c_kctab"), QStringLiteral("80000"));
    }

    // A write failing half way leaves nothing of the payment behind.
    void failedWriteStoresNothing() {
        // The card, the vehicle and the receipt would all be written by this payment. Making the
        // card movement's insert fail must leave the money rows, the order status and the
        // settlement row as they were, with only the generic failure message.
        TestWorld world;
        cardOrder(world.db(), "800");
        vehicle(world.db(), QStringLiteral("VIN0001"));
        refuseWrites(world.db(), QStringLiteral("hyxfmx"), QStringLiteral("insert"));
        const QString before = moneyRows(world.db());
        const auto paid = cashier::pay(world.db(), draft("0", QStringLiteral("王五"), "500"));
        QVERIFY(!paid.ok);
        QCOMPARE(paid.message, QStringLiteral("收银失败。"));
        QCOMPARE(moneyRows(world.db()), before);
        QCOMPARE(text(world.db(), "select wxjd from wx_receive"), QStringLiteral("待结"));
        QCOMPARE(text(world.db(), "select jszt from wx_expense"), QStringLiteral("未结"));
    }

    // Two cashiers pay the same order at the same moment: the check runs
    // under the write lock, so one pays and the other is told it is paid.
    void twoCashiersPaySameOrder() {
        // Card 300 and no cash leave 200 owed. The final checks add this to the customer's 40
        // once, not twice.
        TestWorld world;
        cardOrder(world.db(), "300");
        QStringList outcomes;
        QMutex guard;
        QList<QThread*> racers;
        for (int i = 0; i < 2; ++i) {
            // Each racer opens its own named connection inside its thread, because a Qt SQL
            // connection is only usable from the thread that created it. The lambda captures the
            // world and the result list by reference. A failed open is recorded as an outcome so
            // that the final comparison fails visibly instead of the test hanging or passing.
            racers << QThread::create([&, i] {
                Database own;
                if (!world.openConnection(own, QStringLiteral("cashier%1").arg(i))) {
                    QMutexLocker lock(&guard);
                    outcomes << QStringLiteral("open failed");
                    return;
                }
                const auto paid = cashier::pay(own, draft("0", QStringLiteral("王五"), "300"));
                QMutexLocker lock(&guard);
                outcomes << (paid.ok ? QStringLiteral("paid") : paid.message);
            });
        }
        for (QThread* t : racers)
            t->start();
        // Each racer is waited for up to 30 seconds and then deleted, since QThread::create gives
        // threads without a parent.
        for (QThread* t : racers) {
            QVERIFY(t->wait(30000));
            delete t;
        }
        // Sorting makes the comparison independent of which thread won. "paid" sorts first because
        // its Latin letters come before the Chinese message's characters.
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{QStringLiteral("paid"), QStringLiteral("此维修单已结算。")}));
        // Exactly one receipt, one receivable and one movement, the customer balance at 40 + 200 =
        // 240, and the 300 card charged to 0 only once.
        QCOMPARE(countRows(world.db(), "wx_sygl"), 1);
        QCOMPARE(countRows(world.db(), "cw_yskmx"), 1);
        QCOMPARE(countRows(world.db(), "hyxfmx"), 1);
        QCOMPARE(text(world.db(), "select khysk from khinfo"), QStringLiteral("240"));
        QCOMPARE(text(world.db(), "select hykje from hykjl"), QStringLiteral("0"));
    }

    // ------------------------------------------------------------ reversal

    // A payment with everything - a rest owed, a card with carried points and
    // a vehicle in stock - reversed: every row it changed is as before.
    void reversalRestoresEverything_data() {
        // Reversal is run once with the remainder carried and once with the general points rule,
        // so both ways of earning points are undone.
        QTest::addColumn<int>("carry");
        QTest::newRow("carried remainder") << 1;
        QTest::newRow("general rule") << 0;
    }
    void reversalRestoresEverything() {
        QFETCH(int, carry);
        TestWorld world;
        // The card holds 300, 12 points and a remainder of 7, and the vehicle settings raise cost
        // by the whole due and price by parts plus labour. Paying card 300 and cash 120 leaves 80
        // owed, so the payment touches the card, points, movement, receivable, customer balance,
        // vehicle and receipt.
        cardOrder(world.db(), "300", 12, "7");
        rules(world.db(), 1, carry, "10", 2, 0, "0");
        vehicle(world.db(), QStringLiteral("VIN0001"));
        world.db().exec(QStringLiteral("update softsetup set gz_cb_lr=1,gz_je_gs=1"));
        const QString before = moneyRows(world.db());
        QVERIFY(cashier::pay(world.db(), draft("120", QStringLiteral("王五"), "300")).ok);
        // The snapshot must differ after paying. Otherwise equality after the reversal would prove
        // nothing.
        QVERIFY(moneyRows(world.db()) != before);
        // The receivable's stored amount counts, not a figure shown in a list.
        world.db().exec(QStringLiteral("update wx_sygl set khqk=1"));
        const Outcome back = cashier::reverse(world.db(), order);
        QVERIFY2(back.ok, qPrintable(back.message));
        QCOMPARE(moneyRows(world.db()), before);
        // The order goes back to 竣工 with hfbj and gzbj 0, and its settlement row and part lines
        // are deleted, so it returns to the settlement bill stage.
        QCOMPARE(text(world.db(), "select wxjd||'/'||hfbj||'/'||gzbj from wx_receive"), QStringLiteral("竣工/0/0"));
        QCOMPARE(countRows(world.db(), "wx_expense"), 0);
        QCOMPARE(countRows(world.db(), "wx_pjmx"), 0);
    }

    // The order's modified-vehicle flag as reception ticked it, with and
    // without a vehicle in stock taking the repair: the payment rewrites it,
    // the reversal puts back what it was.
    void reversalPutsBackTheOrderFlags_data() {
        // gzbj is the flag as reception set it, inStock adds a matching vehicle, and paid is the
        // expected status/hfbj/gzbj text after paying.
        QTest::addColumn<int>("gzbj");
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<QString>("paid");  // wxjd/hfbj/gzbj after the payment
        // The payment rewrites gzbj to whether a vehicle in stock took the repair, 1 or 0,
        // whatever reception ticked.
        QTest::newRow("modified, no vehicle in stock") << 1 << false << "已结/1/0";
        QTest::newRow("modified, vehicle in stock") << 1 << true << "已结/1/1";
        QTest::newRow("not modified, vehicle in stock") << 0 << true << "已结/1/1";
        QTest::newRow("not modified, no vehicle") << 0 << false << "已结/1/0";
    }
    void reversalPutsBackTheOrderFlags() {
        QFETCH(int, gzbj);
        QFETCH(bool, inStock);
        QFETCH(QString, paid);
        TestWorld world;
        waitingOrder(world.db(), order, {{QStringLiteral("gzbj"), gzbj}});
        if (inStock)
            vehicle(world.db(), QStringLiteral("VIN0001"));
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        QCOMPARE(text(world.db(), "select wxjd||'/'||hfbj||'/'||gzbj from wx_receive"), paid);
        QVERIFY(cashier::reverse(world.db(), order).ok);
        // After the reversal the order shows 竣工 and hfbj 0, while gzbj returns to the value
        // reception gave it, not the one the payment wrote.
        QCOMPARE(text(world.db(), "select wxjd||'/'||hfbj||'/'||gzbj from wx_receive"),
                 QStringLiteral("竣工/0/%1").arg(gzbj));
    }

    void reversalRefused_data() {
        // change is a statement run after paying, and message is the refusal it must cause.
        QTest::addColumn<QString>("change");  // what happened after the payment
        QTest::addColumn<QString>("message");
        // Collecting 50 on the 80 receivable blocks the reversal. So do lowering the card's points
        // to 3, below the 50 the payment earned (500 / 10 × 1), deleting the card, and setting the
        // order back to 竣工.
        QTest::newRow("money collected on the receivable")
            << "update cw_yskmx set yjjine=50"
            << "此维修单的欠款已收回部分款项，不能重新结算；请先核对应收款。";
        QTest::newRow("points spent") << "update hykjl set hyljjf=3"
                                      << "会员卡积分已少于本次消费所得积分，不能重新结算。";
        QTest::newRow("card deleted") << "delete from hykjl"
                                      << "找不到此维修单的会员卡，不能重新结算。";
        QTest::newRow("not settled") << "update wx_receive set wxjd='竣工'"
                                     << "请选择维修状态为 已结 单据。";
    }
    void reversalRefused() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestWorld world;
        // The card holds 300 and no points, and the rules give 1 point per 10. Paying card 300 and
        // cash 120 leaves 80 owed and earns 50 points.
        cardOrder(world.db(), "300", 0, "0");
        rules(world.db(), 1, 0, "10", 1, 0, "0");
        QVERIFY(cashier::pay(world.db(), draft("120", QStringLiteral("王五"), "300")).ok);
        world.db().exec(change);
        // The snapshot is taken after the change, so the check shows that the refused reversal
        // adds nothing on top of it.
        const QString before = moneyRows(world.db());
        const Outcome back = cashier::reverse(world.db(), order);
        QVERIFY(!back.ok);
        QCOMPARE(back.message, message);
        QCOMPARE(moneyRows(world.db()), before);
    }

    // A card payment whose movement is gone refunds nothing: there is
    // nothing on record of what it charged.
    void reversalWithoutMovementLeavesCard() {
        // The card is charged its full 300, then the movement is deleted. The reversal still
        // succeeds and removes the receipt, but the card stays at 0 because there is no movement
        // to refund from.
        TestWorld world;
        cardOrder(world.db(), "300");
        QVERIFY(cashier::pay(world.db(), draft("200", {}, "300")).ok);
        world.db().exec(QStringLiteral("delete from hyxfmx"));
        QVERIFY(cashier::reverse(world.db(), order).ok);
        QCOMPARE(text(world.db(), "select hykje from hykjl"), QStringLiteral("0"));
        QCOMPARE(countRows(world.db(), "wx_sygl"), 0);
    }

    void reversalFailureSaysSo() {
        // Deleting the receipt fails, so the reversal reports its own failure message and the
        // order stays 已结.
        TestWorld world;
        waitingOrder(world.db());
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        refuseWrites(world.db(), QStringLiteral("wx_sygl"), QStringLiteral("delete"));
        const Outcome back = cashier::reverse(world.db(), order);
        QVERIFY(!back.ok);
        QCOMPARE(back.message, QStringLiteral("重新结算失败。"));
        QCOMPARE(text(world.db(), "select wxjd from wx_receive"), QStringLiteral("已结"));
    }

    // The settlement bill hands an order over; the cashier takes part of it,
    // reverses the payment, and the bill hands it over again to be paid in full.
    void handedOverByTheSettlementBill() {
        // The customer has no previous debt, as the checks below show: its balance goes from 0 to
        // 40 and back to 0.
        TestWorld world;
        Database& db = world.db();
        addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
        // A completed order with a single labour item of 100 and no parts, so the bill gives a due
        // of 100.
        insertRow(db, QStringLiteral("wx_receive"),
                  {{QStringLiteral("wx_no"), order},
                   {QStringLiteral("wx_date"), QStringLiteral("2024-07-14 08:00:00")},
                   {QStringLiteral("cpcode"), QStringLiteral("京A12345")},
                   {QStringLiteral("khcode"), QStringLiteral("K1")},
                   {QStringLiteral("khmc"), QStringLiteral("张三")},
                   {QStringLiteral("gsfl"), 50},
                   {QStringLiteral("wxjd"), QStringLiteral("竣工")}});
        insertRow(db, QStringLiteral("wx_xmtab"),
                  {{QStringLiteral("wx_no"), order},
                   {QStringLiteral("xmdm"), QStringLiteral("1001")},
                   {QStringLiteral("xmmc"), QStringLiteral("保养")},
                   {QStringLiteral("man_haur"), 2},
                   {QStringLiteral("gsfl"), 50},
                   {QStringLiteral("wxgsjine"), 100},
                   {QStringLiteral("dxwxjd"), QStringLiteral("竣工")},
                   {QStringLiteral("wxwg_date"), QStringLiteral("2024-07-14 11:00:00")}});
        auto handOver = [&] {
            // The bill is loaded at a fixed moment and handed over. Afterwards the order appears
            // in the cashier's waiting list with that due.
            const settlement::Bill bill = settlement::load(db, order, QDateTime(QDate(2024, 7, 15), QTime(10, 0, 0)));
            const Outcome out = settlement::handToCashier(db, bill);
            QVERIFY2(out.ok, qPrintable(out.message));
        };
        handOver();
        const SqlTable waiting = cashier::waitingOrders(db, {}, {}, {}, {});
        QCOMPARE(waiting.rowCount(), 1);
        QCOMPARE(waiting.decimal(0, "sjjine"), d("100"));

        // Paying 60 of 100 leaves 40 owed on the customer. The reversal removes the receivable and
        // brings the balance back to 0.
        cashier::PaymentDraft p = draft("60", QStringLiteral("王五"));
        QVERIFY(cashier::pay(db, p).ok);
        QCOMPARE(text(db, "select khysk from khinfo"), QStringLiteral("40"));
        QVERIFY(cashier::reverse(db, order).ok);
        QCOMPARE(text(db, "select khysk from khinfo"), QStringLiteral("0"));
        QCOMPARE(countRows(db, "cw_yskmx"), 0);

        // The same draft, handed over again and now paid in full, gets the first receipt number
        // again. Once paid, the order leaves the waiting list.
        handOver();
        p.received = d("100");
        const auto paid = cashier::pay(db, p);
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(paid.value.syNo, QStringLiteral("SY2024070001"));  // the reversed receipt's number is free again
        QCOMPARE(text(db, "select wxjd from wx_receive"), QStringLiteral("已结"));
        QCOMPARE(cashier::waitingOrders(db, {}, {}, {}, {}).rowCount(), 0);
    }

    // ------------------------------------------------------------ back to the bill

    void returnToSettlement() {
        // A waiting order sent back to the bill returns to 竣工, and its settlement row and part
        // lines are deleted.
        TestWorld world;
        waitingOrder(world.db());
        QVERIFY(cashier::returnToSettlement(world.db(), order).ok);
        QCOMPARE(text(world.db(), "select wxjd from wx_receive"), QStringLiteral("竣工"));
        QCOMPARE(countRows(world.db(), "wx_expense"), 0);
        QCOMPARE(countRows(world.db(), "wx_pjmx"), 0);
    }

    void returnToSettlementRefusedWhenPaid() {
        TestWorld world;
        waitingOrder(world.db());
        // Once paid, the order is no longer 待结. Returning it is refused with the status prompt,
        // and the settlement row is kept.
        QVERIFY(cashier::pay(world.db(), draft()).ok);
        const Outcome back = cashier::returnToSettlement(world.db(), order);
        QVERIFY(!back.ok);
        QCOMPARE(back.message, QStringLiteral("请选择维修状态为 待结 单据。"));
        QCOMPARE(countRows(world.db(), "wx_expense"), 1);
    }

    // ------------------------------------------------------------ lists

    void waitingList() {
        // Orders 1 and 2 are waiting, and order 3 is 竣工 so it never appears. Only order 1 has a
        // card number, and only order 2 has plate 沪B777.
        TestWorld world;
        waitingOrder(world.db(), QStringLiteral("WX2024070001"), {{QStringLiteral("hy_no"), QStringLiteral("000123")}});
        waitingOrder(world.db(), QStringLiteral("WX2024070002"),
                     {{QStringLiteral("cpcode"), QStringLiteral("沪B777")}});
        waitingOrder(world.db(), QStringLiteral("WX2024070003"), {{QStringLiteral("wxjd"), QStringLiteral("竣工")}});
        auto numbers = [&](const QString& wx, const QString& cp, const QString& km, const QString& hy) {
            return orderDigits(cashier::waitingOrders(world.db(), wx, cp, km, hy));
        };
        // With no filter both waiting orders are listed. A plate filter of "777" matches part of
        // 沪B777.
        QCOMPARE(numbers({}, {}, {}, {}), QStringLiteral("1,2"));
        QCOMPARE(numbers({}, QStringLiteral("777"), {}, {}), QStringLiteral("2"));
        // The card number must match whole, so the partial "00012" finds nothing.
        QCOMPARE(numbers({}, {}, {}, QStringLiteral("000123")), QStringLiteral("1"));
        QCOMPARE(numbers({}, {}, {}, QStringLiteral("00012")), QString());
        // The filters combine: part of an order number together with part of the customer name
        // picks order 2 only.
        QCOMPARE(numbers(QStringLiteral("0002"), {}, QStringLiteral("张"), {}), QStringLiteral("2"));
        // A listed row carries the settlement amounts, the repair category and the card number
        // needed to open the receipt.
        const SqlTable t = cashier::waitingOrders(world.db(), QStringLiteral("0001"), {}, {}, {});
        QCOMPARE(t.decimal(0, "sjjine"), d("500"));
        QCOMPARE(t.decimal(0, "gsf"), d("200"));
        QCOMPARE(t.decimal(0, "cbe"), d("100"));
        QCOMPARE(t.text(0, "flmc"), QStringLiteral("保养"));
        QCOMPARE(t.text(0, "hy_no"), QStringLiteral("000123"));
    }

    void settlementQuery() {
        // Order 2 was received on 12 July. Order 3 stays waiting, so it never shows among the
        // settled orders.
        TestWorld world;
        waitingOrder(world.db(), QStringLiteral("WX2024070001"));
        waitingOrder(world.db(), QStringLiteral("WX2024070002"),
                     {{QStringLiteral("wx_date"), QStringLiteral("2024-07-12 09:00:00")}});
        waitingOrder(world.db(), QStringLiteral("WX2024070003"));
        auto pay = [&](const QString& wx, const char* received) {
            cashier::PaymentDraft p = draft(received, QStringLiteral("王五"));
            p.wxdh = wx;
            QVERIFY(cashier::pay(world.db(), p).ok);
        };
        // Order 1 is paid in full, while order 2 leaves 200 owed.
        pay(QStringLiteral("WX2024070001"), "500");
        pay(QStringLiteral("WX2024070002"), "300");
        auto numbers = [&](const cashier::SettlementFilter& f) {
            return orderDigits(cashier::settledOrders(world.db(), f));
        };
        cashier::SettlementFilter f;
        QCOMPARE(numbers(f), QStringLiteral("1,2"));
        // Unsettled picks the order with money still owed (2), and Settled picks the one with
        // nothing owed (1).
        f.open = cashier::SettlementFilter::Open::Unsettled;
        QCOMPARE(numbers(f), QStringLiteral("2"));
        f.open = cashier::SettlementFilter::Open::Settled;
        QCOMPARE(numbers(f), QStringLiteral("1"));
        f.open = cashier::SettlementFilter::Open::All;
        // The reception date range includes both ends and matches order 2 received on 12 July. The
        // single-day settlement range catches both payments, and a later range catches none.
        f.receptionDates = {QDate(2024, 7, 11), QDate(2024, 7, 12)};
        QCOMPARE(numbers(f), QStringLiteral("2"));
        f.receptionDates.reset();
        f.settlementDates = {QDate(2024, 7, 15), QDate(2024, 7, 15)};
        QCOMPARE(numbers(f), QStringLiteral("1,2"));
        f.settlementDates = {QDate(2024, 7, 16), QDate(2024, 7, 20)};
        QCOMPARE(numbers(f), QString());
        f.settlementDates.reset();
        // Row 1 is order 2, as the listing is in order-number order. It shows 300 received and 200
        // owed.
        const SqlTable t = cashier::settledOrders(world.db(), f);
        QCOMPARE(t.decimal(1, "khssk"), d("300"));
        QCOMPARE(t.decimal(1, "khqk"), d("200"));
        QCOMPARE(t.text(1, "czy"), QStringLiteral("管理员"));
        QCOMPARE(t.text(1, "sy_date"), QStringLiteral("2024-07-15 10:30:00"));

        // Receipts are filtered by part of the order number and by receipt date. The second
        // payment's receipt is SY2024070002, and the day before the payments has none.
        const SqlTable r =
            cashier::receipts(world.db(), {}, QStringLiteral("0002"), {}, QDate(2024, 7, 15), QDate(2024, 7, 15));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(0, "sy_no"), QStringLiteral("SY2024070002"));
        QCOMPARE(cashier::receipts(world.db(), {}, {}, {}, QDate(2024, 7, 14), QDate(2024, 7, 14)).rowCount(), 0);
    }
};

// Runs every private slot with a core application only, no widgets. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(CashierTest)
#include "test_cashier.moc"
