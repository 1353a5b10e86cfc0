// The settlement bill without its screen: the arithmetic of tax, total and
// amount due, the requisitions summed per part, the lines a person edits or
// adds, the three postings with what each writes, which order states each
// may act on (read again under the lock), and two bills made at once.

#include "data/database.h"
#include "repair/settlement.h"
#include "support/test_support.h"

#include <QHash>

namespace {

// Two order numbers used across the cases; wx2 serves only as a second order whose parts and bill
// must stay apart from wx1's.
const QString wx1 = QStringLiteral("WX2024070001");
const QString wx2 = QStringLiteral("WX2024070002");

// Inserts a repair order with a labour rate of 50 and the flags gzbj=1 and hfbj=0.
// settleAndPayWrites checks that a payment turns these into 0 and 1. The state passed as wxjd
// decides which postings the order accepts.
void addOrder(Db& db, const QString& wxNo, const QString& wxjd) {
    addRepairOrder(db, wxNo, wxjd,
                   {{QStringLiteral("gsfl"), 50}, {QStringLiteral("gzbj"), 1}, {QStringLiteral("hfbj"), 0}});
}

// Writes one work item whose stored amount is hours × rate, e.g. 2 × 50 = 100, already marked 竣工
// with a completion time. sendBackReopens relies on these values to show that 返修 resets the item
// state and clears wxwg_date.
void addItem(Db& db, const QString& wxNo, const QString& code, double hours, double rate) {
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("xmdm"), code},
               {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
               {QStringLiteral("man_haur"), hours},
               {QStringLiteral("gsfl"), rate},
               {QStringLiteral("wxgsjine"), hours * rate},
               {QStringLiteral("wx_man"), QStringLiteral("李四")},
               {QStringLiteral("dxwxjd"), QStringLiteral("竣工")},
               {QStringLiteral("wxpg_date"), QStringLiteral("2024-07-14 09:00:00")},
               {QStringLiteral("wxwg_date"), QStringLiteral("2024-07-14 11:00:00")}});
}

// One requisition line of an order (a return when the quantity is negative).
void issue(Db& db, const QString& wxNo, const QString& llNo, const QString& part, const QString& origin, double qty,
           double amount, double cost = 0) {
    // The pjllmxsum header ties a requisition number to its order and is inserted only the first
    // time that number is seen. Several part lines can then share one requisition, as LL2024070001
    // does in exampleOrder.
    if (countRows(db, QStringLiteral("pjllmxsum"), QStringLiteral("ll_no=:n"), {{QStringLiteral("n"), llNo}}) == 0)
        insertRow(db, QStringLiteral("pjllmxsum"), {{QStringLiteral("ll_no"), llNo}, {QStringLiteral("wx_no"), wxNo}});
    // The unit price is derived as amount / qty, guarded so a zero quantity stores 0 instead of
    // dividing by zero. costprice is per unit, so loadsTheWorkedExample sums 1 × 70 + 2 × 15 = 100
    // as the parts cost.
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), llNo},
               {QStringLiteral("pjcode"), part},
               {QStringLiteral("parea"), origin},
               {QStringLiteral("pjname"), QStringLiteral("配件") + part},
               {QStringLiteral("units"), QStringLiteral("个")},
               {QStringLiteral("llqty"), qty},
               {QStringLiteral("llprice"), qty == 0 ? 0 : amount / qty},
               {QStringLiteral("lljine"), amount},
               {QStringLiteral("costprice"), cost}});
}

// Sets the tax rate on every softsetup row; loadBill copies it into bill.fees.rate, as
// loadsTheWorkedExample checks with 0.06.
void setRate(Db& db, double rate) {
    db.exec(QStringLiteral("update softsetup set xtsl=:r"), {{QStringLiteral("r"), rate}});
}

// The column name is spliced into the SQL text with arg and only the order number is bound, so
// callers pass fixed column names.
QVariant orderValue(Db& db, const QString& wxNo, const QString& column) {
    return db.scalar(QStringLiteral("select %1 from wx_receive where wx_no=:wx").arg(column),
                     {{QStringLiteral("wx"), wxNo}});
}

// The order of the worked example: labour 200, parts 150, tax rate 0.06.
void exampleOrder(Db& db, const QString& wxjd = QStringLiteral("竣工")) {
    // Labour comes to 2 × 50 + 4 × 25 and parts to 100 + 50. Both requisition lines share one
    // number, so only one pjllmxsum header is written.
    addOrder(db, wx1, wxjd);
    addItem(db, wx1, QStringLiteral("1001"), 2, 50);
    addItem(db, wx1, QStringLiteral("1002"), 4, 25);
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("P1"), QStringLiteral("国产"), 1, 100, 70);
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("P2"), QStringLiteral("国产"), 2, 50, 15);
    setRate(db, 0.06);
}

// The settlement time is fixed, so settledAt, js_date and completion times can be compared against
// exact strings.
settlement::Bill loadBill(Db& db, const QString& wxNo = wx1) {
    return settlement::load(db, wxNo, QDateTime(QDate(2024, 7, 15), QTime(10, 30, 0)));
}

}  // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix, and QFETCH reads those rows one by one.
class SettlementTest : public QObject {
    Q_OBJECT
private slots:
    void arithmetic_data();
    void arithmetic();
    void feeLimits_data();
    void feeLimits();
    void typedFees();
    void roundedFromTheExactValue_data();
    void roundedFromTheExactValue();
    void loadsTheWorkedExample();
    void requisitionsSummedPerPart();
    void editingALineKeepsTheOthers();
    void itemsCompletedWhenLeavingTheGrid();
    void addedParts();
    void settleAndPayWrites();
    void handToCashierWrites();
    void sendBackReopens();
    void payAfterHandOverAndRework();
    void actionsPerOrderState_data();
    void actionsPerOrderState();
    void failuresLeaveNothing();
    void staleBillRefused_data();
    void staleBillRefused();
    void amountsPastTheLimitWriteNothing_data();
    void amountsPastTheLimitWriteNothing();
    void twoBillsAtOnce();
    void storedBillAndItsPrint();
};

// Amounts are given as strings and parsed into Decimal, so cases like 10.005 and 33.33 keep their
// exact decimal digits instead of passing through double.
void SettlementTest::arithmetic_data() {
    QTest::addColumn<QString>("labour");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("outsourced");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("due");
    // Tax is charged on labour + material + outsourced + other: (200 + 150) × 0.06 = 21, total
    // 371. With no discount the amount due equals the total.
    QTest::newRow("worked example as loaded") << "200"
                                              << "150"
                                              << "0"
                                              << "0"
                                              << "0"
                                              << "0.06"
                                              << "21"
                                              << "371"
                                              << "371";
    // The discount is taken off after tax: (200 + 150 + 50) × 0.06 = 24, total 424, due 424 − 21 =
    // 403. A discount therefore never lowers the tax.
    QTest::newRow("other charges and discount") << "200"
                                                << "150"
                                                << "0"
                                                << "50"
                                                << "21"
                                                << "0.06"
                                                << "24"
                                                << "424"
                                                << "403";
    // With a rate of 0 the tax is 0, and the total is simply 120 + 35.5 = 155.5.
    QTest::newRow("no tax") << "120"
                            << "35.5"
                            << "0"
                            << "0"
                            << "0"
                            << "0"
                            << "0"
                            << "155.5"
                            << "155.5";
    // Outsourced work enters the taxed base: (100 + 30) × 0.17 = 22.1, total 152.1.
    QTest::newRow("outsourced work is taxed") << "100"
                                              << "0"
                                              << "30"
                                              << "0"
                                              << "0"
                                              << "0.17"
                                              << "22.1"
                                              << "152.1"
                                              << "152.1";
    // 12.25 × 0.1 = 1.225 rounds half away from zero to 1.23, giving 13.48.
    QTest::newRow("tax half rounds away") << "12.25"
                                          << "0"
                                          << "0"
                                          << "0"
                                          << "0"
                                          << "0.1"
                                          << "1.23"
                                          << "13.48"
                                          << "13.48";
    // 1.24 × 0.004 = 0.00496 lies below half a cent, so the tax is 0 and the total stays 1.24.
    QTest::newRow("tax just under half a cent") << "1.24"
                                                << "0"
                                                << "0"
                                                << "0"
                                                << "0"
                                                << "0.004"
                                                << "0"
                                                << "1.24"
                                                << "1.24";
    // 33.33 × 0.17 = 5.6661 rounds to 5.67, and 33.33 + 5.67 = 39.00.
    QTest::newRow("tax of odd cents") << "33.33"
                                      << "0"
                                      << "0"
                                      << "0"
                                      << "0"
                                      << "0.17"
                                      << "5.67"
                                      << "39"
                                      << "39";
    // With nothing taxed, other charges of 10.005 alone make up the total, which is rounded to
    // cents as 10.01.
    QTest::newRow("total rounded as money") << "0"
                                            << "0"
                                            << "0"
                                            << "10.005"
                                            << "0"
                                            << "0"
                                            << "0"
                                            << "10.01"
                                            << "10.01";
    // A discount equal to the total is allowed and leaves 0 due; checkFees below must still report
    // success.
    QTest::newRow("discount of the whole total") << "100"
                                                 << "0"
                                                 << "0"
                                                 << "0"
                                                 << "100"
                                                 << "0"
                                                 << "0"
                                                 << "100"
                                                 << "0";
}

void SettlementTest::arithmetic() {
    QFETCH(QString, labour);
    QFETCH(QString, material);
    QFETCH(QString, outsourced);
    QFETCH(QString, other);
    QFETCH(QString, discount);
    QFETCH(QString, rate);
    QFETCH(QString, tax);
    QFETCH(QString, total);
    QFETCH(QString, due);
    auto v = [](const QString& t) { return *Decimal::parse(t); };
    // v turns each row string into a Decimal. The Fees fields are filled in the order labour,
    // material, outsourced, other, discount, rate, matching the columns of arithmetic_data.
    const settlement::Fees fees{v(labour), v(material), v(outsourced), v(other), v(discount), v(rate)};
    const settlement::Totals t = settlement::compute(fees);
    QCOMPARE(t.tax, v(tax));
    QCOMPARE(t.total, v(total));
    QCOMPARE(t.due, v(due));
    // Every row here is expected to pass checkFees, including the one whose discount equals the
    // total.
    QVERIFY(settlement::checkFees(fees).ok);
}

// Each row varies one fee against a fixed labour of 100 at 0.06. An empty message means checkFees
// must accept the fees.
void SettlementTest::feeLimits_data() {
    QTest::addColumn<QString>("outsourced");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative outsourced work") << "-1"
                                              << "0"
                                              << "0"
                                              << "外加工费不能小于0。";
    QTest::newRow("negative other charges") << "0"
                                            << "-0.01"
                                            << "0"
                                            << "其它费用不能小于0。";
    QTest::newRow("negative discount") << "0"
                                       << "0"
                                       << "-5"
                                       << "优惠金额不能小于0。";
    // 106.01 is one cent above the total of 100 × 1.06 = 106, so it is refused, while the next
    // row's 106 is accepted. The limit is the total including tax, not the labour before tax.
    QTest::newRow("discount above the total") << "0"
                                              << "0"
                                              << "106.01"
                                              << "优惠金额不能大于合计金额。";
    QTest::newRow("discount of the total with tax") << "0"
                                                    << "0"
                                                    << "106"
                                                    << "";
}

// Labour 100 at a tax rate of 0.06: a total of 106.
void SettlementTest::feeLimits() {
    QFETCH(QString, outsourced);
    QFETCH(QString, other);
    QFETCH(QString, discount);
    QFETCH(QString, message);
    auto v = [](const QString& t) { return *Decimal::parse(t); };
    // Material is a default-constructed Decimal and counts as nothing, as the accepted discount of
    // 106 = 100 + 6 tax confirms.
    const Outcome o = settlement::checkFees({d("100"), Decimal(), v(outsourced), v(other), v(discount), d("0.06")});
    // Success and message must agree: ok holds exactly when no message is returned, and the
    // message text is compared in full.
    QCOMPARE(o.ok, message.isEmpty());
    QCOMPARE(o.message, message);
}

void SettlementTest::typedFees() {
    // Surrounding spaces are dropped before parsing, so " 12.5 " reads as 12.5.
    QCOMPARE(settlement::parseFee(QStringLiteral(" 12.5 "), QStringLiteral("外加工费")).value, d("12.5"));
    // An empty field counts as zero rather than as an error.
    QVERIFY(settlement::parseFee(QString(), QStringLiteral("外加工费")).value.isZero());
    // Text with a unit after the number is refused. The message quotes the field name passed in
    // and the text as typed.
    const settlement::ParsedFee bad = settlement::parseFee(QStringLiteral("12元"), QStringLiteral("其它费用"));
    QVERIFY(!bad.ok);
    QCOMPARE(bad.message, QStringLiteral("其它费用“12元”不是有效的数字。"));
}

// Each row checks lineAmount(a, b) = a × b and averagePrice(a, b) = a / b, each rounded to two
// places from its exact result.
void SettlementTest::roundedFromTheExactValue_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("average");  // a / b
    // 3 × 12.345 = 37.035 rounds up to 37.04; 3 / 12.345 = 0.243… gives 0.24.
    QTest::newRow("half a cent up") << "3"
                                    << "12.345"
                                    << "37.04"
                                    << "0.24";
    // 0.5 × 0.05 = 0.025 rounds up to 0.03, so halves go up even at the smallest amounts; 0.5 /
    // 0.05 = 10.
    QTest::newRow("small half") << "0.5"
                                << "0.05"
                                << "0.03"
                                << "10";
    // 1.5 × 50 = 75 and 1.5 / 50 = 0.03 are exact, so rounding must leave them unchanged.
    QTest::newRow("whole") << "1.5"
                           << "50"
                           << "75"
                           << "0.03";
    // 1.24 × 0.004 = 0.00496 is just under half a cent and rounds to 0; the average 1.24 / 0.004 =
    // 310 is exact.
    QTest::newRow("just under half a cent") << "1.24"
                                            << "0.004"
                                            << "0"
                                            << "310";
    // −0.5 × 0.05 = −0.025 rounds away from zero to −0.03, not towards zero to −0.02.
    QTest::newRow("negative half") << "-0.5"
                                   << "0.05"
                                   << "-0.03"
                                   << "-10";
    // 1030.51 / 103 = 10.004951...: 10.00, not 10.0050 rounded again to 10.01.
    QTest::newRow("average just under half a cent") << "1030.51"
                                                    << "103"
                                                    << "106142.53"
                                                    << "10";
    // A zero divisor yields an average of 0 rather than an error, and 12 × 0 gives 0.
    QTest::newRow("no quantity") << "12"
                                 << "0"
                                 << "0"
                                 << "0";
}

// Amounts, tax and average prices are rounded once, halves away from zero.
void SettlementTest::roundedFromTheExactValue() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QFETCH(QString, average);
    auto v = [](const QString& t) { return *Decimal::parse(t); };
    // Both results are compared as Decimal, so an unrounded 37.035 would not equal 37.04.
    QCOMPARE(settlement::lineAmount(v(a), v(b)), v(product));
    QCOMPARE(settlement::averagePrice(v(a), v(b)), v(average));
}

void SettlementTest::loadsTheWorkedExample() {
    // Each case builds its own TestWorld and fills its database itself before loading a bill.
    TestWorld world;
    Db& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    QCOMPARE(bill.wxNo, wx1);
    // Both items of exampleOrder are loaded. labourFee sums their amounts 100 + 100, while
    // materialFee sums the part amounts 100 + 50.
    QCOMPARE(bill.items.size(), 2);
    QCOMPARE(bill.labourFee(), d("200"));
    QCOMPARE(bill.materialFee(), d("150"));
    QCOMPARE(bill.fees.rate, d("0.06"));
    QCOMPARE(bill.partsCost, 100.0);  // 1 × 70 + 2 × 15
    // settledAt is the time passed by loadBill, formatted as text with seconds.
    QCOMPARE(bill.settledAt, QStringLiteral("2024-07-15 10:30:00"));
    QCOMPARE(bill.totals().tax, d("21"));
    QCOMPARE(bill.totals().total, d("371"));
    QCOMPARE(bill.totals().due, d("371"));
    // Changing fees on the loaded bill is enough, because totals() recomputes from the current
    // fields on each call. This gives tax 24, total 424 and due 403, as in the arithmetic row with
    // other charges.
    bill.fees.other = d("50");
    bill.fees.discount = d("21");
    QCOMPARE(bill.totals().tax, d("24"));
    QCOMPARE(bill.totals().total, d("424"));
    QCOMPARE(bill.totals().due, d("403"));

    // An order number that does not exist yields a bill with an empty wxNo instead of an error.
    QVERIFY(loadBill(db, QStringLiteral("WX2024079999")).wxNo.isEmpty());
}

void SettlementTest::requisitionsSummedPerPart() {
    TestWorld world;
    Db& db = world.db();
    addOrder(db, wx1, QStringLiteral("在修"));
    addOrder(db, wx2, QStringLiteral("在修"));
    // Issued twice at 10.00 and 12.00: one line of 2 at 11.00.
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("A"), QStringLiteral("国产"), 1, 10, 8);
    issue(db, wx1, QStringLiteral("LL2024070002"), QStringLiteral("A"), QStringLiteral("国产"), 1, 12, 9);
    // The same number from another origin is another part.
    issue(db, wx1, QStringLiteral("LL2024070002"), QStringLiteral("A"), QStringLiteral("进口"), 1, 30);
    // Issued and given back in full: not on the bill.
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("B"), QStringLiteral("国产"), 2, 40);
    issue(db, wx1, QStringLiteral("LL2024070003"), QStringLiteral("B"), QStringLiteral("国产"), -2, -40);
    // Partly given back.
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("C"), QStringLiteral("国产"), 3, 30);
    issue(db, wx1, QStringLiteral("LL2024070003"), QStringLiteral("C"), QStringLiteral("国产"), -1, -10);
    // Three pieces for 38.00: the average 12.67 is shown, the amount stays.
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("D"), QStringLiteral("国产"), 1, 12);
    issue(db, wx1, QStringLiteral("LL2024070002"), QStringLiteral("D"), QStringLiteral("国产"), 2, 26);
    // Another order's parts.
    issue(db, wx2, QStringLiteral("LL2024070009"), QStringLiteral("A"), QStringLiteral("国产"), 5, 50);

    // Lines come back one per part number and origin. Returns are netted against issues across all
    // of wx1's requisitions, and wx2's line is left out.
    const QList<settlement::PartLine> lines = settlement::requisitionedParts(db, wx1);
    QStringList keys;
    for (const settlement::PartLine& l : lines)
        keys << l.pjcode + QLatin1Char('/') + l.parea;
    // Four lines remain because B nets to zero and is dropped; the list order is compared exactly.
    QCOMPARE(keys, (QStringList{"A/国产", "A/进口", "C/国产", "D/国产"}));
    // A/国产 sums 1 + 1 = 2 pieces for 10 + 12 = 22, giving an average of 22 / 2 = 11 and a cost of
    // 8 + 9 = 17.
    QCOMPARE(lines[0].qty, d("2"));
    QCOMPARE(lines[0].amount, d("22"));
    QCOMPARE(lines[0].price, d("11"));
    QCOMPARE(lines[0].cost, 17.0);
    // Lines built from requisitions carry zt LL, while lines added by hand carry XZ, as addedParts
    // checks.
    QCOMPARE(lines[0].zt, QStringLiteral("LL"));
    // C nets 3 − 1 = 2 pieces and 30 − 10 = 20.
    QCOMPARE(lines[2].qty, d("2"));
    QCOMPARE(lines[2].amount, d("20"));
    // D's price 38 / 3 = 12.666… rounds to 12.67, but the amount stays the summed 38 rather than 3
    // × 12.67 = 38.01.
    QCOMPARE(lines[3].price, d("12.67"));
    QCOMPARE(lines[3].amount, d("38"));
}

// Leaving the parts grid after a price changed computes that line alone:
// a line whose amount is not its quantity times its shown average price
// keeps the amount its requisitions summed.
void SettlementTest::editingALineKeepsTheOthers() {
    TestWorld world;
    Db& db = world.db();
    addOrder(db, wx1, QStringLiteral("在修"));
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("A"), QStringLiteral("国产"), 1, 10);
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("D"), QStringLiteral("国产"), 1, 12);
    issue(db, wx1, QStringLiteral("LL2024070002"), QStringLiteral("D"), QStringLiteral("国产"), 2, 26);
    settlement::Bill bill = loadBill(db);
    // Material starts at 10 + 38.
    QCOMPARE(bill.materialFee(), d("48"));
    settlement::repriceLine(bill, 0, d("10.5"));
    QCOMPARE(bill.parts[0].amount, d("10.5"));
    QCOMPARE(bill.parts[1].amount, d("38"));  // not 3 × 12.67 = 38.01
    QCOMPARE(bill.materialFee(), d("48.5"));
}

void SettlementTest::itemsCompletedWhenLeavingTheGrid() {
    TestWorld world;
    Db& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    // Item 0 has a rate of 50, so 2.5 hours make 125 and labour rises to 125 + 100 = 225.
    settlement::rehourItem(bill, 0, d("2.5"));
    QCOMPARE(bill.items[0].amount, d("125"));
    QCOMPARE(bill.labourFee(), d("225"));
    // −1 means every item was stamped with the given time.
    QCOMPARE(settlement::completeItems(bill, QStringLiteral("2024-07-15 10:30:00")), -1);
    for (const settlement::ItemLine& i : bill.items)
        QCOMPARE(i.completedAt, QStringLiteral("2024-07-15 10:30:00"));

    // An item without hours stops the walk where it stands.
    bill.items[1].hoursEmpty = true;
    bill.items[1].completedAt.clear();
    // The return value is the index of the first item without hours. Items before it are stamped
    // with the new time; it is left unstamped.
    QCOMPARE(settlement::completeItems(bill, QStringLiteral("2024-07-15 12:00:00")), 1);
    QCOMPARE(bill.items[0].completedAt, QStringLiteral("2024-07-15 12:00:00"));
    QVERIFY(bill.items[1].completedAt.isEmpty());
}

void SettlementTest::addedParts() {
    TestWorld world;
    Db& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    settlement::PartLine line;
    line.pjcode = QStringLiteral("P1");
    line.parea = QStringLiteral("国产");
    line.pjname = QStringLiteral("机油");
    line.qty = d("1");
    line.price = d("5");
    // P1/国产 is already on the bill from the requisitions, so the same part and origin is refused
    // as a duplicate.
    QCOMPARE(settlement::addPart(bill, line).message, QStringLiteral("数据重复。"));  // requisitioned already

    line.parea = QStringLiteral("进口");
    line.price = d("0");
    // A zero price is refused with the same message as an empty code or origin, and so is the
    // empty name below.
    QCOMPARE(settlement::addPart(bill, line).message, QStringLiteral("编号、产地不能为空。"));
    line.price = d("5");
    line.pjname.clear();
    QCOMPARE(settlement::addPart(bill, line).message, QStringLiteral("编号、产地不能为空。"));

    line.pjname = QStringLiteral("机油");
    line.qty = d("3");
    // 3 × 3.335 = 10.005 rounds half away from zero to 10.01, so material becomes 150 + 10.01 =
    // 160.01.
    line.price = d("3.335");
    QVERIFY(settlement::addPart(bill, line).ok);
    QCOMPARE(bill.parts.last().zt, QStringLiteral("XZ"));
    QCOMPARE(bill.parts.last().amount, d("10.01"));  // 10.005 rounded away
    QCOMPARE(bill.materialFee(), d("160.01"));
    settlement::removePart(bill, 0);
    QCOMPARE(bill.materialFee(), d("60.01"));
}

void SettlementTest::settleAndPayWrites() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    // Before posting, labour becomes 150 + 100 = 250, material 150 + 10 = 160 and other 50. The
    // reason carries spaces that the posting trims.
    bill.fees.other = d("50");
    bill.fees.discount = d("21");
    bill.reason = QStringLiteral(" 老客户 ");
    settlement::rehourItem(bill, 0, d("3"));  // 150: labour now 250
    settlement::PartLine added;
    added.pjcode = QStringLiteral("X1");
    added.parea = QStringLiteral("国产");
    added.pjname = QStringLiteral("玻璃水");
    added.qty = d("2");
    added.price = d("5");
    QVERIFY(settlement::addPart(bill, added).ok);

    // On success the order moves to 已结, hfbj goes from 0 to 1 and gzbj from 1 to 0.
    const Outcome o = settlement::settleAndPay(db, bill);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("已结"));
    QCOMPARE(orderValue(db, wx1, QStringLiteral("hfbj")).toInt(), 1);
    QCOMPARE(orderValue(db, wx1, QStringLiteral("gzbj")).toInt(), 0);

    const SqlTable expense = db.select(QStringLiteral("select * from wx_expense where wx_no=:wx"), {{"wx", wx1}});
    // Exactly one wx_expense row is written, holding the bill's fees, tax, totals, rate, parts
    // cost and reason as posted.
    QCOMPARE(expense.rowCount(), 1);
    QCOMPARE(expense.text(0, QStringLiteral("jszt")), QStringLiteral("已结"));
    QCOMPARE(expense.decimal(0, QStringLiteral("gsf")), d("250"));
    QCOMPARE(expense.decimal(0, QStringLiteral("llf")), d("160"));
    QCOMPARE(expense.decimal(0, QStringLiteral("qtfy")), d("50"));
    QCOMPARE(expense.decimal(0, QStringLiteral("she")), d("27.6"));  // 460 × 0.06
    // The base 250 + 160 + 50 = 460 gives the 27.6 tax. 460 + 27.6 = 487.6, and taking off the
    // discount of 21 leaves 466.6.
    QCOMPARE(expense.decimal(0, QStringLiteral("sum_jine")), d("487.6"));
    QCOMPARE(expense.decimal(0, QStringLiteral("yhjine")), d("21"));
    QCOMPARE(expense.decimal(0, QStringLiteral("sjjine")), d("466.6"));
    QCOMPARE(expense.decimal(0, QStringLiteral("shl")), d("0.06"));
    // cbe stays at the requisitioned cost 1 × 70 + 2 × 15 = 100 after X1 was added.
    QCOMPARE(expense.number(0, QStringLiteral("cbe")), 100.0);
    QCOMPARE(expense.text(0, QStringLiteral("yhyy")), QStringLiteral("老客户"));
    QCOMPARE(expense.text(0, QStringLiteral("js_date")), QStringLiteral("2024-07-15 10:30:00"));

    const SqlTable parts =
        db.select(QStringLiteral("select * from wx_pjmx where wx_no=:wx order by pjcode"), {{"wx", wx1}});
    // All three part lines are written, read here sorted by pjcode as P1, P2, X1.
    QCOMPARE(parts.rowCount(), 3);
    QCOMPARE(parts.text(1, QStringLiteral("pjcode")), QStringLiteral("P2"));
    QCOMPARE(parts.decimal(1, QStringLiteral("sl")), d("2"));
    // P2's price 25 is 50 / 2, and its cost 30 is the per-unit 15 times the quantity 2.
    QCOMPARE(parts.decimal(1, QStringLiteral("wxpjdj")), d("25"));
    QCOMPARE(parts.decimal(1, QStringLiteral("wxpjjine")), d("50"));
    QCOMPARE(parts.number(1, QStringLiteral("wxpjcbe")), 30.0);
    QCOMPARE(parts.text(1, QStringLiteral("zt")), QStringLiteral("LL"));
    QCOMPARE(parts.text(2, QStringLiteral("zt")), QStringLiteral("XZ"));

    // The new hours of item 1001 are written back to wx_xmtab with the amount 3 × 50 = 150.
    QCOMPARE(db.scalar(QStringLiteral("select wxgsjine from wx_xmtab where xmdm='1001'")).toDouble(), 150.0);
    QCOMPARE(db.scalar(QStringLiteral("select man_haur from wx_xmtab where xmdm='1001'")).toDouble(), 3.0);
}

void SettlementTest::handToCashierWrites() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db, QStringLiteral("在修"));
    const settlement::Bill bill = loadBill(db);
    // 收银 writes the bill but leaves payment open. The state goes to 待结, hfbj stays 0 and the
    // expense row is marked 未结 with the full 371 due.
    QVERIFY(settlement::handToCashier(db, bill).ok);
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("待结"));
    QCOMPARE(orderValue(db, wx1, QStringLiteral("hfbj")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select jszt from wx_expense")).toString(), QStringLiteral("未结"));
    QCOMPARE(db.scalar(QStringLiteral("select sjjine from wx_expense")).toDouble(), 371.0);
    // The two requisitioned parts are copied into wx_pjmx, as for a payment.
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 2);
}

void SettlementTest::sendBackReopens() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    // A part line and an open expense row as a posting would leave them, inserted directly.
    insertRow(db, QStringLiteral("wx_pjmx"), {{QStringLiteral("wx_no"), wx1}, {QStringLiteral("pjcode"), "P1"}});
    insertRow(db, QStringLiteral("wx_expense"), {{QStringLiteral("wx_no"), wx1}, {QStringLiteral("jszt"), "未结"}});
    // 返修 deletes the order's part lines but keeps the expense row. It sets the state to 在修 and
    // puts both items back to 正在修理.
    QVERIFY(settlement::sendBackToWorkshop(db, wx1).ok);
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("在修"));
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 0);
    QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 1);  // the settlement row stays
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("dxwxjd='正在修理'")), 2);
    // Worked on again: no item keeps a completion time.
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab"), QStringLiteral("wxwg_date is not null")), 0);
}

// Handed to the cashier, sent back to the settlement (the cashier's 返回结算
// leaves it 竣工), back to the workshop, then paid on the bill: the
// settlement row is replaced, not added and not refused.
void SettlementTest::payAfterHandOverAndRework() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    // After 收银 an expense row exists and is 未结. The update stands for the cashier's 返回结算 by
    // setting the state directly.
    QVERIFY(settlement::handToCashier(db, loadBill(db)).ok);
    db.exec(QStringLiteral("update wx_receive set wxjd='竣工'"));
    QVERIFY(settlement::sendBackToWorkshop(db, wx1).ok);
    // The reloaded bill is posted with a discount of 1, so 371 − 1 = 370 is due.
    settlement::Bill bill = loadBill(db);
    bill.fees.discount = d("1");
    const Outcome o = settlement::settleAndPay(db, bill);
    QVERIFY2(o.ok, qPrintable(o.message));
    // The existing row is replaced: there is still one row, now 已结 with the new amount. The part
    // lines are written afresh after 返修 removed them.
    QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 1);
    QCOMPARE(db.scalar(QStringLiteral("select jszt from wx_expense")).toString(), QStringLiteral("已结"));
    QCOMPARE(db.scalar(QStringLiteral("select sjjine from wx_expense")).toDouble(), 370.0);
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 2);
}

void SettlementTest::actionsPerOrderState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("after");  // empty: refused
    // Each row holds the state set just before the action, the action, and the expected state
    // after it. In this table only 在修 and 竣工 accept an action. 收款 leads to 已结, 收银 to 待结 and 返修 to
    // 在修.
    const QString ok[][3] = {
        {"在修", "收款", "已结"}, {"竣工", "收款", "已结"}, {"待结", "收款", ""},     {"已结", "收款", ""},
        {"作废", "收款", ""},     {"在修", "收银", "待结"}, {"竣工", "收银", "待结"}, {"待结", "收银", ""},
        {"已结", "收银", ""},     {"作废", "收银", ""},     {"在修", "返修", "在修"}, {"竣工", "返修", "在修"},
        {"待结", "返修", ""},     {"已结", "返修", ""},     {"作废", "返修", ""},
    };
    for (const auto& row : ok)
        QTest::newRow(qPrintable(row[0] + QLatin1Char(' ') + row[1])) << row[0] << row[1] << row[2];
}

// The bill is loaded while the order is in the workshop; by the time the
// button is pressed another workstation has moved it. The posting reads
// the state again under the lock and a refused action writes nothing.
void SettlementTest::actionsPerOrderState() {
    QFETCH(QString, state);
    QFETCH(QString, action);
    QFETCH(QString, after);
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db, QStringLiteral("在修"));
    // A part line named OLD stands for lines from an earlier posting. An accepted action must
    // remove it, and a refused one must leave it.
    insertRow(db, QStringLiteral("wx_pjmx"), {{QStringLiteral("wx_no"), wx1}, {QStringLiteral("pjcode"), "OLD"}});
    const settlement::Bill bill = loadBill(db);
    // The state is changed after loading, so the bill still carries the 在修 it was loaded in.
    db.exec(QStringLiteral("update wx_receive set wxjd=:s"), {{QStringLiteral("s"), state}});

    Outcome o;
    // The action column picks the posting: 收款 is settleAndPay, 收银 is handToCashier, and anything
    // else is sendBackToWorkshop.
    if (action == QStringLiteral("收款"))
        o = settlement::settleAndPay(db, bill);
    else if (action == QStringLiteral("收银"))
        o = settlement::handToCashier(db, bill);
    else
        o = settlement::sendBackToWorkshop(db, wx1);

    // A refusal must return a message and leave the state, the OLD line and the empty wx_expense
    // table as they were.
    if (after.isEmpty()) {
        QVERIFY(!o.ok);
        QVERIFY(!o.message.isEmpty());
        QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), state);
        QCOMPARE(countRows(db, QStringLiteral("wx_pjmx"), QStringLiteral("pjcode='OLD'")), 1);
        QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 0);
    } else {
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), after);
        QCOMPARE(countRows(db, QStringLiteral("wx_pjmx"), QStringLiteral("pjcode='OLD'")), 0);
    }
}

// exampleOrder leaves the order 竣工, which every posting accepts, so each refusal below comes from
// the failure arranged just before it.
void SettlementTest::failuresLeaveNothing() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    insertRow(db, QStringLiteral("wx_pjmx"), {{QStringLiteral("wx_no"), wx1}, {QStringLiteral("pjcode"), "OLD"}});

    // A part line that cannot be written: nothing of the payment stays.
    refuseWrites(db, QStringLiteral("wx_pjmx"), QStringLiteral("insert"));
    // With inserts into wx_pjmx refused the payment fails. The OLD line and the empty wx_expense
    // afterwards show that none of its writes stay.
    Outcome o = settlement::settleAndPay(db, loadBill(db));
    QCOMPARE(o.message, QStringLiteral("收款失败，请核对此单据中维修材料是否重复。"));
    // 收银 fails the same way, with its own prefix in the message.
    o = settlement::handToCashier(db, loadBill(db));
    QCOMPARE(o.message, QStringLiteral("转收银失败，请核对此单据中维修材料是否重复。"));
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("竣工"));
    QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 0);
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 1);

    // The same part and origin twice on a bill is refused before anything is written.
    settlement::Bill twice = loadBill(db);
    // Appending a copy of the first part line puts the same part and origin on the bill twice.
    twice.parts << twice.parts.first();
    QCOMPARE(settlement::settleAndPay(db, twice).message, QStringLiteral("收款失败，请核对此单据中维修材料是否重复。"));

    // A discount above the total never reaches the database.
    settlement::Bill generous = loadBill(db);
    // This is one cent above the total of 371. Inserts into wx_pjmx are still refused here, so
    // getting the discount message instead of the write failure shows the fee check comes first.
    generous.fees.discount = d("371.01");
    QCOMPARE(settlement::settleAndPay(db, generous).message, QStringLiteral("优惠金额不能大于合计金额。"));

    // 返修 that cannot finish says so and keeps the part lines.
    refuseWrites(db, QStringLiteral("wx_xmtab"), QStringLiteral("update"));
    // With updates to wx_xmtab refused, 返修 fails and the deletion of part lines does not stay, so
    // the OLD line and the state 竣工 remain.
    QCOMPARE(settlement::sendBackToWorkshop(db, wx1).message, QStringLiteral("返修失败。"));
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 1);
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("竣工"));

    // An empty order number is refused with its own message.
    QCOMPARE(settlement::sendBackToWorkshop(db, QString()).message, QStringLiteral("请选择需结算的维修单。"));
}

void SettlementTest::staleBillRefused_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("material");  // 材料费 of the bill loaded again
    // Each action gets two rows. A new requisition of P3 for 60 gives material 150 + 60 = 210. A
    // return of the one P1 for −100 nets P1 to zero and leaves 50.
    for (const char* action : {"收款", "收银"}) {
        const QString a = QString::fromUtf8(action);
        QTest::newRow(qPrintable(a + QStringLiteral(" after a requisition")))
            << a << QStringLiteral("P3") << 1.0 << 60.0 << QStringLiteral("210");
        QTest::newRow(qPrintable(a + QStringLiteral(" after a return")))
            << a << QStringLiteral("P1") << -1.0 << -100.0 << QStringLiteral("50");
    }
}

// The bill is loaded; then another workstation issues a part to the order or
// takes one back. 收款 and 收银 see it under the lock and write nothing; the
// bill loaded again bills the parts as they now stand.
void SettlementTest::staleBillRefused() {
    QFETCH(QString, action);
    QFETCH(QString, part);
    QFETCH(double, qty);
    QFETCH(double, amount);
    QFETCH(QString, material);
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    const settlement::Bill stale = loadBill(db);
    // Written after the bill was loaded, under a new requisition number, so the stale bill no
    // longer matches the order's requisitions.
    issue(db, wx1, QStringLiteral("LL2024070009"), part, QStringLiteral("国产"), qty, amount);
    auto post = [&](const settlement::Bill& bill) {
        return action == QStringLiteral("收款") ? settlement::settleAndPay(db, bill)
                                                : settlement::handToCashier(db, bill);
    };

    // The stale bill is refused with a message asking to reload. The state stays 竣工, and neither
    // wx_expense nor wx_pjmx gains a row.
    const Outcome refused = post(stale);
    QCOMPARE(refused.message,
             QStringLiteral("此维修单在结算单打开后又有领料或退料，请点“取消”重新载入结算单后再结算。"));
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("竣工"));
    QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 0);
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 0);

    // A bill loaded after the change does post, and its llf equals the material of the parts as
    // they now stand.
    const Outcome posted = post(loadBill(db));
    QVERIFY2(posted.ok, qPrintable(posted.message));
    QCOMPARE(
        Decimal::fromVariant(db.scalar(QStringLiteral("select llf from wx_expense where wx_no=:wx"), {{"wx", wx1}})),
        *Decimal::parse(material));
}

// A typed fee, hours, rate or price past its limit, or a total past the
// money limit, is refused by name before the lock; nothing is written (a
// fee of 450,000,000,000,000 was once stored, and 900,000,000,000,000
// overflowed into a misleading message).
void SettlementTest::amountsPastTheLimitWriteNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Money fields share the limit 99999999.99, while hours use the quantity limit 999999 instead.
    const QString past = QStringLiteral("超出上限：金额最大为 99999999.99。");
    QTest::newRow("outsourced 4.5e14") << "outsourced"
                                       << "450000000000000"
                                       << "外加工费“450000000000000”" + past;
    QTest::newRow("outsourced 9e14") << "outsourced"
                                     << "900000000000000"
                                     << "外加工费“900000000000000”" + past;
    QTest::newRow("other charges") << "other"
                                   << "100000000"
                                   << "其它费用“100000000”" + past;
    QTest::newRow("discount") << "discount"
                              << "100000000"
                              << "优惠金额“100000000”" + past;
    // Item messages name the item by xmmc, set to 换机油 below; part messages name the part by
    // pjcode.
    QTest::newRow("hours") << "hours"
                           << "1000000"
                           << "维修项目（换机油）：工时“1000000”超出上限：数量最大为 999999。";
    QTest::newRow("rate") << "rate"
                          << "10000000000000"
                          << "维修项目（换机油）：工时费率“10000000000000”" + past;
    QTest::newRow("part price") << "price"
                                << "10000000000000"
                                << "配件（P1）：单价“10000000000000”" + past;
    // 99999999.99 alone is within the limit. With labour 200 and parts 150 the base becomes
    // 100000349.99, and its tax of 6000020.9994 rounds to 6000021. The total of 106000370.99 then
    // passes the limit.
    QTest::newRow("total with tax") << "outsourced"
                                    << "99999999.99"
                                    << "合计金额“106000370.99”" + past;
}

void SettlementTest::amountsPastTheLimitWriteNothing() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    bill.items[0].xmmc = QStringLiteral("换机油");
    const Decimal v = *Decimal::parse(value);
    // Maps each row's field name to the Decimal it replaces on the bill, so one assignment changes
    // exactly that value.
    const QHash<QString, Decimal*> fields{{"outsourced", &bill.fees.outsourced}, {"other", &bill.fees.other},
                                          {"discount", &bill.fees.discount},     {"hours", &bill.items[0].hours},
                                          {"rate", &bill.items[0].rate},         {"price", &bill.parts[0].price}};
    *fields.value(field) = v;
    // Both postings return the same message, naming the field and its value. The state, wx_expense
    // and wx_pjmx stay untouched afterwards.
    QCOMPARE(settlement::settleAndPay(db, bill).message, message);
    QCOMPARE(settlement::handToCashier(db, bill).message, message);
    QCOMPARE(orderValue(db, wx1, QStringLiteral("wxjd")).toString(), QStringLiteral("竣工"));
    QCOMPARE(countRows(db, QStringLiteral("wx_expense")), 0);
    QCOMPARE(countRows(db, QStringLiteral("wx_pjmx")), 0);
}

// Two workstations load bills of two orders at once: each bill holds its
// own order's parts only, whichever loaded last.
void SettlementTest::twoBillsAtOnce() {
    TestWorld world;
    Database& db = world.db();
    addOrder(db, wx1, QStringLiteral("在修"));
    addOrder(db, wx2, QStringLiteral("在修"));
    issue(db, wx1, QStringLiteral("LL2024070001"), QStringLiteral("A"), QStringLiteral("国产"), 1, 10);
    issue(db, wx2, QStringLiteral("LL2024070002"), QStringLiteral("B"), QStringLiteral("国产"), 2, 30);
    // A second connection to the same database stands for another workstation; the case stops if
    // none can be opened.
    std::unique_ptr<Database> other = world.secondConnection();
    QVERIFY(other);
    // Loads alternate between the connections, and loading wx1 again after wx2's load still gives
    // only A.
    const settlement::Bill first = loadBill(db, wx1);
    const settlement::Bill second = loadBill(*other, wx2);
    const settlement::Bill firstAgain = loadBill(db, wx1);
    QCOMPARE(first.parts.size(), 1);
    QCOMPARE(second.parts.size(), 1);
    QCOMPARE(second.parts[0].pjcode, QStringLiteral("B"));
    QCOMPARE(firstAgain.parts[0].pjcode, QStringLiteral("A"));
    // Each bill posts on the connection that loaded it. Afterwards each order's wx_pjmx line holds
    // only its own part.
    QVERIFY(settlement::handToCashier(*other, second).ok);
    QVERIFY(settlement::settleAndPay(db, first).ok);
    QCOMPARE(db.scalar(QStringLiteral("select pjcode from wx_pjmx where wx_no=:wx"), {{"wx", wx1}}).toString(),
             QStringLiteral("A"));
    QCOMPARE(db.scalar(QStringLiteral("select pjcode from wx_pjmx where wx_no=:wx"), {{"wx", wx2}}).toString(),
             QStringLiteral("B"));
}

void SettlementTest::storedBillAndItsPrint() {
    TestWorld world;
    Database& db = world.db();
    exampleOrder(db);
    settlement::Bill bill = loadBill(db);
    bill.fees.other = d("50");
    bill.fees.discount = d("21");
    // Posted with other 50 and discount 21, giving a total of 424 and 403 due, as in the
    // arithmetic row.
    QVERIFY(settlement::settleAndPay(db, bill).ok);

    // loadStored reads back what the payment wrote, including the part rows, the first being P1
    // with lljine 100.
    const settlement::StoredBill stored = settlement::loadStored(db, wx1);
    QCOMPARE(stored.due(), d("403"));
    QCOMPARE(stored.settledAt, QStringLiteral("2024-07-15 10:30:00"));
    QCOMPARE(stored.items.rowCount(), 2);
    QCOMPARE(stored.parts.rowCount(), 2);
    QCOMPARE(stored.parts.decimal(0, QStringLiteral("lljine")), d("100"));

    // The print request for a stored bill takes the amount due from the caller and fills Memo28
    // with that amount in words.
    const printing::PrintRequest r = settlement::storedPrintRequest(db, wx1, stored.due());
    QCOMPARE(r.templateName, QStringLiteral("结算单"));
    QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("403")));
    // frxwxz holds the single settlement row, with the total of 424 before the discount; frxwxpj
    // holds the two part lines.
    QCOMPARE(r.data.dataSets.value(QStringLiteral("frxwxz")).rowCount(), 1);
    QCOMPARE(r.data.dataSets.value(QStringLiteral("frxwxz")).decimal(0, QStringLiteral("sum_jine")), d("424"));
    QCOMPARE(r.data.dataSets.value(QStringLiteral("frxwxpj")).rowCount(), 2);
    // prepare must succeed on the request as built, or its message is shown.
    const printing::PreparedPrint prepared = printing::prepare(db, r);
    QVERIFY2(prepared.ok, qPrintable(prepared.message));

    // The bill on the screen prints its own figures, nothing written.
    settlement::Bill onScreen = loadBill(db);
    // A discount of 71 on the unposted bill gives 371 − 71 = 300 due, and the preview row is
    // marked 未结.
    onScreen.fees.discount = d("71");
    const printing::PrintRequest preview = settlement::billPrintRequest(db, onScreen);
    QCOMPARE(preview.data.dataSets.value(QStringLiteral("frxwxz")).decimal(0, QStringLiteral("sjjine")), d("300"));
    QCOMPARE(preview.data.dataSets.value(QStringLiteral("frxwxz")).text(0, QStringLiteral("jszt")),
             QStringLiteral("未结"));
    QCOMPARE(preview.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("300")));
    QVERIFY(printing::prepare(db, preview).ok);
}

QTEST_MAIN(SettlementTest)
#include "test_settlement.moc"
