// The repair ledger's list: each filter and the three state boxes on a small
// set of orders in every state, the default date range, the state colours
// and the issued-parts list with its total line.

#include "data/database.h"
#include "repair/ledger.h"
#include "support/test_support.h"

namespace {

// Checks the repair ledger's query and lookup functions against a fresh test database in each
// test. The helpers here seed reception orders, each with default plate, customer, model, VIN and
// category values; `listed` then runs the ledger's list query and reduces each row to its order
// number's last four digits. Each slot seeds rows, calls one `ledger::` function and compares its
// result. The functions covered are the filtered list, the default start date, the state colours,
// the issued-parts list with its total line, the category choices and the pick-up reminder's sent
// time.
void addOrder(Db& db, const QString& wxNo, const QString& wxjd, const QString& date, const QVariantMap& more = {}) {
    QVariantMap row{{QStringLiteral("wx_no"), wxNo},
                    {QStringLiteral("wx_date"), date + QStringLiteral(" 09:15:00")},
                    {QStringLiteral("cpcode"), QStringLiteral("京A10000")},
                    {QStringLiteral("khmc"), QStringLiteral("张三")},
                    {QStringLiteral("model"), QStringLiteral("桑塔纳")},
                    {QStringLiteral("vincode"), QStringLiteral("LSVAA000000000001")},
                    {QStringLiteral("flmc"), QStringLiteral("保养")},
                    {QStringLiteral("wxjd"), wxjd}};
    // QVariantMap::insert replaces an existing key, so entries in `more` override the defaults
    // above and may also add columns such as dxdate.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    insertRow(db, QStringLiteral("wx_receive"), row);
}

// One order in each state over a week, and a few that differ in one field.
void addOrders(Db& db) {
    // Orders 0001 to 0006 fall on 10 to 15 July, one per day, and cover every state. 0006 is a
    // second 在修 order that differs in plate, customer, model, VIN and category.
    addOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("在修"), QStringLiteral("2024-07-10"));
    addOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("竣工"), QStringLiteral("2024-07-11"));
    addOrder(db, QStringLiteral("WX2024070003"), QStringLiteral("待结"), QStringLiteral("2024-07-12"));
    addOrder(db, QStringLiteral("WX2024070004"), QStringLiteral("已结"), QStringLiteral("2024-07-13"));
    addOrder(db, QStringLiteral("WX2024070005"), QStringLiteral("作废"), QStringLiteral("2024-07-14"));
    addOrder(db, QStringLiteral("WX2024070006"), QStringLiteral("在修"), QStringLiteral("2024-07-15"),
             {{QStringLiteral("cpcode"), QStringLiteral("沪B_2000")},
              {QStringLiteral("khmc"), QStringLiteral("李四汽修")},
              {QStringLiteral("model"), QStringLiteral("帕萨特")},
              {QStringLiteral("vincode"), QStringLiteral("WVWZZZ3BZ2E000002")},
              {QStringLiteral("flmc"), QStringLiteral("事故")}});
    // Outside the July range used by most rows; its number also ends in 0001, which is what the
    // "one day" row expects.
    addOrder(db, QStringLiteral("WX2024060001"), QStringLiteral("在修"), QStringLiteral("2024-06-30"));
}

// The query's own row order is kept, and only the last four characters survive, so WX2024060001
// and WX2024070001 both read "0001".
QStringList listed(Db& db, const ListFilterValues& values) {
    const SqlStatement st = ledger::listQuery().all(values, {});
    const SqlTable t = db.select(st.sql, st.params);
    QStringList numbers;
    for (int i = 0; i < t.rowCount(); ++i)
        numbers << t.text(i, QStringLiteral("wx_no")).right(4);
    return numbers;
}

}  // namespace

class LedgerTest : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void defaultRange();
    void stateColours();
    void issuedParts();
    void categories();
    void pickUpReminderSentAt_data();
    void pickUpReminderSentAt();
};

void LedgerTest::filters_data() {
    QTest::addColumn<ListFilterValues>("values");
    QTest::addColumn<QStringList>("orders");  // last four digits, in reception order

    // Both ends of the month are given, so every seeded July order is in range and the 30 June
    // order is not.
    const QVariant july = QVariantList{QDate(2024, 7, 1), QDate(2024, 7, 31)};
    const ListFilterValues base{{QStringLiteral("Date1"), july}};
    // Copies the July base and adds or overwrites the named keys, so each row differs from the
    // base only in what it lists.
    auto with = [&](std::initializer_list<std::pair<const char*, QVariant>> more) {
        ListFilterValues v = base;
        for (const auto& [name, value] : more)
            v.insert(QString::fromLatin1(name), value);
        return v;
    };
    // No box key is given, so every box counts as ticked; only the date range drops the June
    // order.
    QTest::newRow("all boxes ticked: every state")
        << base << QStringList{"0001", "0002", "0003", "0004", "0005", "0006"};
    QTest::newRow("已结 unticked keeps 竣工 and 待结")
        << with({{"chkyj", false}}) << QStringList{"0001", "0002", "0003", "0005", "0006"};
    // With all three boxes off, only the 竣工 and 待结 orders (0002, 0003) remain, so the boxes only
    // govern their own states.
    QTest::newRow("every box unticked") << with({{"chkzx", false}, {"chkyj", false}, {"chkzf", false}})
                                        << QStringList{"0002", "0003"};
    // Both 在修 orders, 0001 and 0006, drop out together.
    QTest::newRow("在修 unticked") << with({{"chkzx", false}}) << QStringList{"0002", "0003", "0004", "0005"};
    QTest::newRow("作废 unticked") << with({{"chkzf", false}}) << QStringList{"0001", "0002", "0003", "0004", "0006"};
    QTest::newRow("dates include both ends")
        << ListFilterValues{{QStringLiteral("Date1"), QVariantList{QDate(2024, 7, 11), QDate(2024, 7, 13)}}}
        << QStringList{"0002", "0003", "0004"};
    QTest::newRow("one day") << ListFilterValues{{QStringLiteral("Date1"),
                                                  QVariantList{QDate(2024, 6, 30), QDate(2024, 6, 30)}}}
                             << QStringList{"0001"};
    QTest::newRow("order number fragment")
        << with({{"edtwxdh", QStringLiteral("0700")}}) << QStringList{"0001", "0002", "0003", "0004", "0005", "0006"};
    // Only 沪B_2000 contains "B_", so the underscore is matched as typed.
    QTest::newRow("plate with a wildcard typed literally")
        << with({{"edtcp", QStringLiteral("B_")}}) << QStringList{"0006"};
    // If % acted as a wildcard, "B%2" would match 沪B_2000; the empty result shows it is matched
    // literally.
    QTest::newRow("plate fragment matching none") << with({{"edtcp", QStringLiteral("B%2")}}) << QStringList{};
    QTest::newRow("customer") << with({{"edtkhmc", QStringLiteral("汽修")}}) << QStringList{"0006"};
    QTest::newRow("model") << with({{"edtcx", QStringLiteral("帕萨")}}) << QStringList{"0006"};
    // The lower-case fragment still finds the upper-case VIN of 0006.
    QTest::newRow("VIN, any case") << with({{"edtvin", QStringLiteral("wvwzzz")}}) << QStringList{"0006"};
    QTest::newRow("category exact") << with({{"cbwxfl", QStringLiteral("事故")}}) << QStringList{"0006"};
    // An empty category imposes no restriction, so this matches the "在修 unticked" row.
    QTest::newRow("category: every one") << with({{"cbwxfl", QString()}, {"chkzx", false}})
                                         << QStringList{"0002", "0003", "0004", "0005"};
}

void LedgerTest::filters() {
    QFETCH(ListFilterValues, values);
    QFETCH(QStringList, orders);
    TestWorld world;
    QVERIFY_SQL(addOrders(world.db()));
    QStringList got;
    QVERIFY_SQL(got = listed(world.db(), values));
    QCOMPARE(got, orders);
}

void LedgerTest::defaultRange() {
    TestWorld world;
    // With the seeded setup the start is seven days back, so 15 July gives 8 July; after tzts=30,
    // the start is 30 days back, which lands on 15 June.
    QCOMPARE(ledger::defaultStart(world.db(), QDate(2024, 7, 15)), QDate(2024, 7, 8));  // the delivered 7 days
    QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set tzts=30")));
    QCOMPARE(ledger::defaultStart(world.db(), QDate(2024, 7, 15)), QDate(2024, 6, 15));
}

void LedgerTest::stateColours() {
    TestWorld world;
    // The three settings use three spellings: a named constant, a $-prefixed hex value, and text
    // that names no colour.
    QVERIFY_SQL(world.db().exec(QStringLiteral("update softsetup set zx='clRed', yj='$00FF0000', zf='蓝色'")));
    const ledger::StateColours colours = ledger::stateColours(world.db());
    QCOMPARE(ledger::colourOf(colours, QStringLiteral("在修")), std::optional<unsigned>(0xFF0000u));
    // The stored $00FF0000 comes back as 0x0000FF, so the byte order in the setting is the reverse
    // of the returned value.
    QCOMPARE(ledger::colourOf(colours, QStringLiteral("已结")), std::optional<unsigned>(0x0000FFu));
    QCOMPARE(ledger::colourOf(colours, QStringLiteral("作废")), std::nullopt);  // names no colour
    // 竣工 has no setting in this update and so gets no colour.
    QCOMPARE(ledger::colourOf(colours, QStringLiteral("竣工")), std::nullopt);  // drawn plain
}

void LedgerTest::issuedParts() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    // With no issued parts, the result is still one row: the total line, whose amount is null
    // rather than zero.
    SqlTable t = ledger::issuedParts(db, wx);
    QCOMPARE(t.rowCount(), 1);  // the total line alone, with an empty amount
    QCOMPARE(t.text(0, QStringLiteral("ll_no")), QStringLiteral("领料合计"));
    QVERIFY(t.value(0, QStringLiteral("lljine")).isNull());

    // Each call adds a header row and one part line, with the price derived as amount over
    // quantity, e.g. 70.1 / 2 = 35.05.
    auto line = [&](const QString& llNo, const QString& wxNo, double qty, double amount) {
        insertRow(db, QStringLiteral("pjllmxsum"),
                  {{QStringLiteral("ll_no"), llNo}, {QStringLiteral("wx_no"), wxNo}, {QStringLiteral("jbr"), "王五"}});
        insertRow(db, QStringLiteral("pjllmx"),
                  {{QStringLiteral("ll_no"), llNo},
                   {QStringLiteral("pjcode"), QStringLiteral("P1")},
                   {QStringLiteral("pjname"), QStringLiteral("机油")},
                   {QStringLiteral("llqty"), qty},
                   {QStringLiteral("llprice"), amount / qty},
                   {QStringLiteral("lljine"), amount}});
    };
    QVERIFY_SQL(line(QStringLiteral("LL2024070001"), wx, 2, 70.1));
    // A return has a negative quantity and amount; the total becomes 70.1 − 35.05 = 35.05.
    QVERIFY_SQL(line(QStringLiteral("LL2024070002"), wx, -1, -35.05));  // a return
    // Belongs to another order, so it is left out: the two lines for wx plus the total make three
    // rows.
    QVERIFY_SQL(line(QStringLiteral("LL2024070003"), QStringLiteral("WX2024070009"), 1, 10));
    QVERIFY_SQL(t = ledger::issuedParts(db, wx));
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(t.text(1, QStringLiteral("llqty")).toDouble(), -1.0);
    QCOMPARE(t.text(2, QStringLiteral("ll_no")), QStringLiteral("领料合计"));
    QCOMPARE(t.value(2, QStringLiteral("lljine")).toDouble(), 35.05);
}

void LedgerTest::categories() {
    TestWorld world;
    // The seeded categories are cleared so only the two inserted below are listed.
    QVERIFY_SQL(world.db().exec(QStringLiteral("delete from wxdfl")));
    QVERIFY_SQL(insertRow(world.db(), QStringLiteral("wxdfl"),
                          {{QStringLiteral("fldm"), "02"}, {QStringLiteral("flmc"), QStringLiteral("保养")}}));
    QVERIFY_SQL(insertRow(world.db(), QStringLiteral("wxdfl"),
                          {{QStringLiteral("fldm"), "01"}, {QStringLiteral("flmc"), QStringLiteral("事故")}}));
    // The empty first choice stands for every category; the rest follow fldm, so "01" comes before
    // "02" despite being inserted second.
    QCOMPARE(ledger::categoryChoices(world.db()),
             (QStringList{QString(), QStringLiteral("事故"), QStringLiteral("保养")}));
}

// The time the pick-up reminder went out, which decides whether the ledger
// asks before sending it again.
void LedgerTest::pickUpReminderSentAt_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("sentAt");
    QTest::newRow("never sent") << QVariant() << "WX2024070001" << QString();
    // The stored time has a trailing space, which the lookup drops.
    QTest::newRow("sent") << QVariant(QStringLiteral("2024-07-15 10:30:00 ")) << "WX2024070001"
                          << QStringLiteral("2024-07-15 10:30:00");
    // WX2024070002 was added without dxdate, so the time stored on 0001 is not reported for it.
    QTest::newRow("another order's") << QVariant(QStringLiteral("2024-07-15 10:30:00")) << "WX2024070002" << QString();
    // An order number with no row gives an empty string rather than failing.
    QTest::newRow("order gone") << QVariant(QStringLiteral("2024-07-15 10:30:00")) << "WX2024079999" << QString();
}

void LedgerTest::pickUpReminderSentAt() {
    QFETCH(QVariant, stored);
    QFETCH(QString, order);
    QFETCH(QString, sentAt);
    TestWorld world;
    addOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("竣工"), QStringLiteral("2024-07-10"),
             {{QStringLiteral("dxdate"), stored}});
    addOrder(world.db(), QStringLiteral("WX2024070002"), QStringLiteral("竣工"), QStringLiteral("2024-07-10"));
    QCOMPARE(ledger::pickUpReminderSentAt(world.db(), order), sentAt);
}

QTEST_MAIN(LedgerTest)
#include "test_ledger.moc"
