// The repair order without a window: labour amounts and their rounding,
// item codes, saving a new order (its number drawn in the save, also with
// two workstations at once), modify and item changes by order state, and
// voiding by net issued quantities.

#include "data/numbering.h"
#include "repair/repair_orders.h"
#include "support/test_support.h"

using repairorder::Header;
using repairorder::Item;

// Registers QList<Item> with the meta-type system so itemCodes_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(QList<repairorder::Item>)

namespace {

// Builds an item. A null hours leaves hours unset, which the no-hours case relies on. An empty
// code marks a typed row; a code marks a picked one.
Item item(const QString& name, const char* hours = "1", const QString& mechanic = QStringLiteral("李师傅"),
          const QString& code = {}) {
    Item i;
    i.xmdm = code;
    i.xmmc = name;
    if (hours)
        i.hours = d(hours);
    i.mechanic = mechanic;
    return i;
}

// A vehicle, its owner and the code tables an order needs.
void workshop(Db& db) {
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addVehicle(db, QStringLiteral("粤A12345"), QStringLiteral("K1"), {{QStringLiteral("mileage"), 5000}});
    insertRow(db, QStringLiteral("gssfbz"),
              {{QStringLiteral("sfbzmc"), QStringLiteral("标准")}, {QStringLiteral("gsfl"), 33.333}});
    addEmployee(db, 1, QStringLiteral("李师傅"));
}

// Fills every field a save requires, so each refusal case spoils exactly one. sclc 5000 and bclc
// 5200 let saveNew's mileage update be seen.
Header header() {
    Header h;
    h.wx_date = QStringLiteral("2024-07-15 09:00:00");
    h.cpcode = QStringLiteral("粤A12345");
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.motorman = QStringLiteral("王五");
    h.flmc = QStringLiteral("保养");
    h.sfbzmc = QStringLiteral("标准");
    h.gsfl = d("33.333");
    h.recname = QStringLiteral("管理员");
    h.sclc = QStringLiteral("5000");
    h.bclc = QStringLiteral("5200");
    return h;
}

// The column name is spliced into the SQL text and only the number is bound, so callers pass only
// fixed column names.
QString storedOrder(Db& db, const QString& wxNo, const char* column) {
    return db
        .scalar(QStringLiteral("select %1 from wx_receive where wx_no=:wx").arg(QLatin1String(column)),
                {{QStringLiteral("wx"), wxNo}})
        .toString();
}

// A bare header with state wxjd, plus one item per code at 1 hour and 10, dispatched the day
// before.
void storeOrder(Db& db, const QString& wxNo, const QString& wxjd, const QStringList& itemCodes = {}) {
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("cpcode"), QStringLiteral("粤A12345")},
               {QStringLiteral("khcode"), QStringLiteral("K1")},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("wxjd"), wxjd}});
    for (const QString& code : itemCodes)
        insertRow(db, QStringLiteral("wx_xmtab"),
                  {{QStringLiteral("wx_no"), wxNo},
                   {QStringLiteral("xmdm"), code},
                   {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
                   {QStringLiteral("man_haur"), 1},
                   {QStringLiteral("gsfl"), 10},
                   {QStringLiteral("wxgsjine"), 10},
                   {QStringLiteral("wx_man"), QStringLiteral("李师傅")},
                   {QStringLiteral("wxpg_date"), QStringLiteral("2024-07-14 08:00:00")},
                   {QStringLiteral("dxwxjd"), QStringLiteral("正在修理")}});
}

// A requisition (positive quantity) or return (negative) of a part for an order.
void issue(Db& db, const QString& wxNo, const QString& llNo, const QString& part, double qty, double price) {
    insertRow(db, QStringLiteral("pjllmxsum"), {{QStringLiteral("ll_no"), llNo}, {QStringLiteral("wx_no"), wxNo}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), llNo},
               {QStringLiteral("pjcode"), part},
               {QStringLiteral("parea"), QStringLiteral("广州")},
               {QStringLiteral("llqty"), qty},
               {QStringLiteral("llprice"), price},
               {QStringLiteral("lljine"), qty * price}});
}

}  // namespace

class RepairOrdersTest : public QObject {
    Q_OBJECT

private slots:
    // rounded is to cents with halves going up; unrounded is the plain product from 重置工时. toString
    // drops trailing zeros, so 50.00 shows as "50".
    void labourAmounts_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("rounded");    // leaving the grid, saving
        QTest::addColumn<QString>("unrounded");  // 重置工时
        QTest::newRow("1.5 x 33.333") << "1.5"
                                      << "33.333"
                                      << "50"
                                      << "49.9995";
        // 0.5 x 0.01 = 0.005 becomes 0.01, so halves round up.
        QTest::newRow("half a cent rounds up") << "0.5"
                                               << "0.01"
                                               << "0.01"
                                               << "0.005";
        // 2.5 x 0.01 = 0.025 becomes 0.03 and not 0.02, so halves do not round to even.
        QTest::newRow("2.5 x 0.01") << "2.5"
                                    << "0.01"
                                    << "0.03"
                                    << "0.025";
        QTest::newRow("3 x 33.335") << "3"
                                    << "33.335"
                                    << "100.01"
                                    << "100.005";
        // 1.1 x 0.04 = 0.044 becomes 0.04.
        QTest::newRow("below half") << "1.1"
                                    << "0.04"
                                    << "0.04"
                                    << "0.044";
        QTest::newRow("no hours") << "0"
                                  << "80"
                                  << "0"
                                  << "0";
    }
    // Three paths: labourAmount rounds, resetLabour keeps the exact product, and recomputeLabour
    // rounds and also copies the given rate into the row.
    void labourAmounts() {
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(QString, rounded);
        QFETCH(QString, unrounded);
        QCOMPARE(repairorder::labourAmount(*Decimal::parse(hours), *Decimal::parse(rate)).toString(), rounded);
        QList<Item> items{item(QStringLiteral("换机油"), qPrintable(hours))};
        repairorder::resetLabour(items, *Decimal::parse(rate));
        QCOMPARE(items.first().amount.toString(), unrounded);
        // A row without a rate of its own takes the order's rate.
        Item row = item(QStringLiteral("换机油"), qPrintable(hours));
        repairorder::recomputeLabour(row, *Decimal::parse(rate));
        QCOMPARE(row.amount.toString(), rounded);
        QCOMPARE(row.rate->toString(), Decimal::parse(rate)->toString());
    }

    // Next code is the largest code that is a whole number after trimming, plus one; with no such
    // code it is 1001.
    void nextItemCode_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("next");
        QTest::newRow("none") << QStringList{} << 1001;
        QTest::newRow("line numbers") << QStringList{"1001", "1002"} << 1003;
        // "9", "1003" and "XM0012": the numeric maximum 1003 gives 1004. Compared as text,
        // "XM0012" or "9" would rank highest.
        QTest::newRow("numeric maximum, not the text maximum") << QStringList{"9", "1003", "XM0012"} << 1004;
        QTest::newRow("only catalogue codes") << QStringList{"XM0012", "A1"} << 1001;
        // "1a" is no number, so the maximum is 1 and the next is 2, well below 1001.
        QTest::newRow("a number with letters") << QStringList{"1", "1a"} << 2;
        QTest::newRow("blanks around") << QStringList{" 1005 ", ""} << 1006;
        // "12.5" is no whole number, so nothing counts and the default 1001 applies.
        QTest::newRow("decimal is no code") << QStringList{"12.5"} << 1001;
    }
    void nextItemCode() {
        QFETCH(QStringList, codes);
        QFETCH(int, next);
        QCOMPARE(repairorder::nextItemCode(codes), next);
    }

    // Reads the codes from the stored items: XM0099 is skipped, giving 1003, and an order with no
    // items gets 1001.
    void nextItemCodeOfStoredOrder() {
        TestWorld world;
        storeOrder(world.db(), QStringLiteral("WX1"), QStringLiteral("在修"),
                   {QStringLiteral("1001"), QStringLiteral("XM0099"), QStringLiteral("1002")});
        QCOMPARE(repairorder::nextItemCode(world.db(), QStringLiteral("WX1")), 1003);
        QCOMPARE(repairorder::nextItemCode(world.db(), QStringLiteral("WX2")), 1001);
    }

    // A new order renumbers every named row from next and drops rows without a name. Modify
    // numbers only the rows with no code and keeps the rest. A row missing hours or a mechanic
    // refuses the whole walk, and failingRow names the first such row.
    void itemCodes_data() {
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<int>("next");
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<QStringList>("codes");  // after the walk; empty: refused
        QTest::addColumn<int>("failingRow");
        const Item picked1 = item(QStringLiteral("换机油"), "1", QStringLiteral("李"), QStringLiteral("XM01"));
        const Item picked2 = item(QStringLiteral("换刹车片"), "2", QStringLiteral("李"), QStringLiteral("XM02"));
        const Item typed = item(QStringLiteral("检查底盘"));
        const Item blank = item(QString());
        QTest::newRow("new order: line numbers whatever the codes")
            << true << 1001 << QList<Item>{picked1, picked2, typed} << QStringList{"1001", "1002", "1003"} << -1;
        // Three rows in, two codes out: the blank row is removed from the list.
        QTest::newRow("new order: a row without name is dropped")
            << true << 1001 << QList<Item>{picked1, blank, typed} << QStringList{"1001", "1002"} << -1;
        QTest::newRow("modify: typed rows continue, picked rows keep their code")
            << false << 1003
            << QList<Item>{item(QStringLiteral("a"), "1", QStringLiteral("李"), QStringLiteral("1001")),
                           item(QStringLiteral("b"), "1", QStringLiteral("李"), QStringLiteral("1002")), typed, picked1}
            << QStringList{"1001", "1002", "1003", "XM01"} << -1;
        // Row 1 lacks a mechanic, so failingRow is 1 and no code changes.
        QTest::newRow("no mechanic: nothing changes")
            << true << 1001 << QList<Item>{picked1, item(QStringLiteral("x"), "1", QString())} << QStringList{} << 1;
        QTest::newRow("no hours: nothing changes")
            << true << 1001 << QList<Item>{item(QStringLiteral("x"), nullptr), picked1} << QStringList{} << 0;
    }
    // before keeps a copy to show that a refused walk leaves every row's xmdm and the row count as
    // they were.
    void itemCodes() {
        QFETCH(bool, newOrder);
        QFETCH(int, next);
        QFETCH(QList<Item>, items);
        QFETCH(QStringList, codes);
        QFETCH(int, failingRow);
        const QList<Item> before = items;
        const repairorder::CodeResult r = repairorder::assignItemCodes(items, newOrder, next);
        QCOMPARE(r.failingRow, failingRow);
        QStringList got;
        for (const Item& i : items)
            got << i.xmdm;
        if (codes.isEmpty()) {
            QVERIFY(!r.ok);
            QCOMPARE(r.message, QStringLiteral("请输入工时，并指定维修人员。"));
            QCOMPARE(items.size(), before.size());
            for (int i = 0; i < items.size(); ++i)
                QCOMPARE(items.at(i).xmdm, before.at(i).xmdm);
        } else {
            QVERIFY(r.ok);
            QCOMPARE(got, codes);
        }
    }

    // rework sets wxzt to 返修 and modifiedVehicle sets gzbj to 1. The number is "WX" plus ten
    // characters.
    void savingANewOrder() {
        TestWorld world;
        workshop(world.db());
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 0));
        Header h = header();
        h.rework = true;
        h.modifiedVehicle = true;
        Item typed = item(QStringLiteral("换机油"), "1.5");
        const auto saved = repairorder::saveNew(world.db(), h, {typed, item(QStringLiteral("洗车"), "0.5")}, now);
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QCOMPARE(saved.value.left(2), QStringLiteral("WX"));
        QCOMPARE(saved.value.size(), 12);
        Db& db = world.db();
        QCOMPARE(storedOrder(db, saved.value, "wxjd"), QStringLiteral("在修"));
        QCOMPARE(storedOrder(db, saved.value, "wxzt"), QStringLiteral("返修"));
        QCOMPARE(storedOrder(db, saved.value, "gzbj"), QStringLiteral("1"));
        QCOMPARE(storedOrder(db, saved.value, "bclc"), QStringLiteral("5200"));
        QCOMPARE(storedOrder(db, saved.value, "hy_no"), QString());
        // Saving a new order writes the current mileage 5200 into the vehicle.
        QCOMPARE(db.scalar(QStringLiteral("select mileage from carinfo where cpcode='粤A12345'")).toInt(), 5200);
        QCOMPARE(db.scalar(QStringLiteral("select wx_bj from datedh")).toInt(), 1);
        const SqlTable items = repairorder::storedItems(db, saved.value);
        QCOMPARE(items.rowCount(), 2);
        QCOMPARE(items.text(0, QStringLiteral("dxwxjd")), QStringLiteral("正在修理"));
        QCOMPARE(items.text(0, QStringLiteral("wxpg_date")), QStringLiteral("2024-07-15 10:30:00"));
        // Items are dispatched at the save time and have no completion date.
        QCOMPARE(items.text(0, QStringLiteral("wxwg_date")), QString());
        // 1.5 h at the order's 33.333 is 50.00 once rounded.
        QCOMPARE(items.decimal(0, QStringLiteral("wxgsjine")).toString(), QStringLiteral("50"));
        // 0.5 h x 33.333 = 16.6665, which rounds to 16.67.
        QCOMPARE(items.decimal(1, QStringLiteral("wxgsjine")).toString(), QStringLiteral("16.67"));
    }

    // Each row spoils one input. In every case the save must leave all four checked places as they
    // were.
    void refusedSavesWriteNothing_data() {
        QTest::addColumn<QString>("field");  // emptied or spoiled
        QTest::addColumn<QString>("message");
        const QString required = QStringLiteral("* 和维修项目信息为必填项。");
        // The driver given as two blanks counts as empty.
        QTest::newRow("no driver") << "motorman" << required;
        QTest::newRow("no plate") << "cpcode" << required;
        QTest::newRow("no charge standard") << "sfbzmc" << required;
        QTest::newRow("no items") << "items" << required;
        // "bclc <text>": this mileage typed as <text>, refused by name, never stored altered.
        const QString mileageRule = QStringLiteral("”不正确：里程只能填写数字（整公里数，最大2147483647）。");
        QTest::newRow("mileage not whole") << "bclc 5200.5"
                                           << "本次里程“5200.5" + mileageRule;
        QTest::newRow("mileage with its unit") << "bclc 35000km"
                                               << "本次里程“35000km" + mileageRule;
        // 2147483648 is one past the largest 32-bit int named in the message, so it is refused and
        // not wrapped.
        QTest::newRow("mileage past the column") << "bclc 2147483648"
                                                 << "本次里程“2147483648" + mileageRule;
        QTest::newRow("contact phone in words")
            << "lxphone1" << QStringLiteral("联系电话“问司机”不正确：只能填写数字、空格和 + - ( ) /，分机号前用“转”。");
        QTest::newRow("item without mechanic") << "mechanic" << QStringLiteral("请输入工时，并指定维修人员。");
        // "disk" makes inserts into wx_xmtab fail after the header has gone in. The checks below
        // show the header and the vehicle update are undone with it.
        QTest::newRow("items cannot be written") << "disk" << QStringLiteral("提交失败。");
    }
    void refusedSavesWriteNothing() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestWorld world;
        workshop(world.db());
        Header h = header();
        QList<Item> items{item(QStringLiteral("换机油"))};
        if (field == QLatin1String("motorman"))
            h.motorman = QStringLiteral("  ");
        else if (field == QLatin1String("cpcode"))
            h.cpcode.clear();
        else if (field == QLatin1String("sfbzmc"))
            h.sfbzmc.clear();
        else if (field == QLatin1String("items"))
            items.clear();
        else if (field.startsWith(QLatin1String("bclc ")))
            h.bclc = field.mid(5);
        else if (field == QLatin1String("lxphone1"))
            h.lxphone1 = QStringLiteral("问司机");
        else if (field == QLatin1String("mechanic"))
            items.first().mechanic.clear();
        else
            refuseWrites(world.db(), QStringLiteral("wx_xmtab"), QStringLiteral("insert"));
        LogCapture log;
        const auto saved = repairorder::saveNew(world.db(), h, items, QDateTime(QDate(2024, 7, 15), QTime(10, 0)));
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, message);
        // Nothing remains: no header, no item, the vehicle's mileage still 5000, and wx_bj still
        // 0.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_receive")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_xmtab")), 0);
        QCOMPARE(world.db().scalar(QStringLiteral("select mileage from carinfo")).toInt(), 5000);
        QCOMPARE(world.db().scalar(QStringLiteral("select wx_bj from datedh")).toInt(), 0);
    }

    // Both connections preview the same number, since nextDocumentNumber takes none. The first
    // save gets that number and the second the next one.
    void twoWorkstationsSaveConsecutiveNumbers() {
        // Both screens opened showing the same number; both saves succeed.
        TestWorld world;
        workshop(world.db());
        auto second = world.secondConnection();
        QVERIFY(second);
        const QString shownFirst = nextDocumentNumber(world.db(), QStringLiteral("WX"));
        const QString shownSecond = nextDocumentNumber(*second, QStringLiteral("WX"));
        QCOMPARE(shownFirst, shownSecond);
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 0));
        // The second connection saves first, so it receives the previewed number.
        const auto a = repairorder::saveNew(*second, header(), {item(QStringLiteral("洗车"))}, now);
        const auto b = repairorder::saveNew(world.db(), header(), {item(QStringLiteral("换机油"))}, now);
        QVERIFY2(a.ok && b.ok, qPrintable(a.message + b.message));
        QCOMPARE(a.value, shownFirst);
        // Same first eight characters; the last four digits are one higher, for example 0001 then
        // 0002.
        QCOMPARE(b.value.left(8), a.value.left(8));
        QCOMPARE(b.value.mid(8).toInt(), a.value.mid(8).toInt() + 1);
        QCOMPARE(repairorder::storedItems(world.db(), b.value).text(0, QStringLiteral("xmmc")),
                 QStringLiteral("换机油"));
    }

    // An order with wxzt 返修 is loaded, given one more coded item and saved with a header whose
    // rework is unset.
    void modifyingAnOrder() {
        TestWorld world;
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX1"), QStringLiteral("在修"), {QStringLiteral("1001")});
        world.db().exec(QStringLiteral("update wx_receive set wxzt='返修' where wx_no='WX1'"));
        repairorder::Loaded l = repairorder::load(world.db(), QStringLiteral("WX1"));
        QVERIFY(l.found);
        QCOMPARE(l.items.size(), 1);
        Header h = header();
        h.wx_no = QStringLiteral("WX1");
        h.bclc = QStringLiteral("6000");
        QList<Item> items = l.items;
        // This item carries the code 1002, so modify keeps it as given.
        items << item(QStringLiteral("新增项目"), "2", QStringLiteral("李"), QStringLiteral("1002"));
        const QDateTime now(QDate(2024, 7, 15), QTime(11, 0));
        const Outcome o = repairorder::saveModified(world.db(), h, items, now);
        QVERIFY2(o.ok, qPrintable(o.message));
        const SqlTable stored = repairorder::storedItems(world.db(), QStringLiteral("WX1"));
        QCOMPARE(stored.rowCount(), 2);
        // A dispatched item gets today's time, an added one none.
        QCOMPARE(stored.text(0, QStringLiteral("wxpg_date")), QStringLiteral("2024-07-15 11:00:00"));
        QCOMPARE(stored.text(1, QStringLiteral("wxpg_date")), QString());
        // The header had no rework, so wxzt goes back to 正常; wxjd stays 在修.
        QCOMPARE(storedOrder(world.db(), QStringLiteral("WX1"), "wxzt"), QStringLiteral("正常"));
        QCOMPARE(storedOrder(world.db(), QStringLiteral("WX1"), "wxjd"), QStringLiteral("在修"));
        // The vehicle keeps its mileage.
        QCOMPARE(world.db().scalar(QStringLiteral("select mileage from carinfo")).toInt(), 5000);
    }

    // saveModified is allowed only in 在修. storeItems is allowed in 在修 and 竣工. Every other state
    // refuses both.
    void itemChangesFollowTheOrderState_data() {
        QTest::addColumn<QString>("wxjd");
        QTest::addColumn<QString>("modifyMessage");  // empty: allowed
        QTest::addColumn<QString>("itemsMessage");
        const QString modify = QStringLiteral("修改的单据状态必须为 在修。");
        const QString labour = QStringLiteral("只有 在修 或 竣工 的单据可以修改维修项目。");
        QTest::newRow("在修") << "在修" << QString() << QString();
        QTest::newRow("竣工") << "竣工" << modify << QString();
        QTest::newRow("待结") << "待结" << modify << labour;
        QTest::newRow("已结") << "已结" << modify << labour;
        QTest::newRow("作废") << "作废" << modify << labour;
    }
    void itemChangesFollowTheOrderState() {
        QFETCH(QString, wxjd);
        QFETCH(QString, modifyMessage);
        QFETCH(QString, itemsMessage);
        TestWorld world;
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX1"), wxjd, {QStringLiteral("1001")});
        Header h = header();
        h.wx_no = QStringLiteral("WX1");
        h.khmc = QStringLiteral("李四");
        QList<Item> more{item(QStringLiteral("甲"), "3"), item(QStringLiteral("乙"), "4")};
        // On a refused modify the stored khmc keeps its earlier value, checked below.
        const Outcome modified = repairorder::saveModified(world.db(), h, more, QDateTime::currentDateTime());
        QCOMPARE(modified.message, modifyMessage);
        QCOMPARE(storedOrder(world.db(), QStringLiteral("WX1"), "khmc"),
                 modifyMessage.isEmpty() ? QStringLiteral("李四") : QStringLiteral("张三"));
        // Puts wxjd back to the case's state, so storeItems is judged on that state whatever
        // saveModified left.
        world.db().exec(QStringLiteral("update wx_receive set wxjd=:jd"), {{QStringLiteral("jd"), wxjd}});
        const int before = countRows(world.db(), QStringLiteral("wx_xmtab"));
        const Outcome items = repairorder::storeItems(world.db(), QStringLiteral("WX1"), {item(QStringLiteral("丙"))});
        QCOMPARE(items.message, itemsMessage);
        // On success exactly one row remains, so storeItems replaces the stored items rather than
        // adding to them: after an allowed modify two were stored.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_xmtab")), itemsMessage.isEmpty() ? 1 : before);
        QCOMPARE(storedOrder(world.db(), QStringLiteral("WX1"), "wxjd"), wxjd);
    }

    // Only an order in 在修 can be voided. The net quantity per order must come to zero: a price of
    // 0 or amounts that cancel do not help. The screen also refuses while it still shows items.
    void voiding_data() {
        QTest::addColumn<QString>("from");  // screen / ledger
        QTest::addColumn<QString>("wxjd");
        QTest::addColumn<QString>("parts");  // "qty@price" per requisition line, ";" between
        QTest::addColumn<bool>("screenHasItems");
        QTest::addColumn<QString>("message");  // empty: voided
        const QString screenRefusal = QStringLiteral("存在领料或维修项目不能作废。");
        const QString ledgerRefusal = QStringLiteral("存在领料不能作废。");
        QTest::newRow("nothing issued") << "screen"
                                        << "在修"
                                        << "" << false << "";
        QTest::newRow("screen still holds items") << "screen"
                                                  << "在修"
                                                  << "" << true << screenRefusal;
        QTest::newRow("part issued") << "screen"
                                     << "在修"
                                     << "2@50" << false << screenRefusal;
        QTest::newRow("part issued at price 0") << "screen"
                                                << "在修"
                                                << "2@0" << false << screenRefusal;
        QTest::newRow("fully returned") << "screen"
                                        << "在修"
                                        << "2@50;-2@50" << false << "";
        // In doubles 0.1 + 0.2 - 0.3 is not exactly zero, yet the order is voided.
        QTest::newRow("returned in fractions") << "ledger"
                                               << "在修"
                                               << "0.1@5;0.2@5;-0.3@5" << false << "";
        QTest::newRow("returned in part") << "ledger"
                                          << "在修"
                                          << "3@10;-2@10" << false << ledgerRefusal;
        // 2 x 10 - 1 x 20 cancels the amount, but the quantity nets to 1, so the void is refused.
        QTest::newRow("amounts cancel, quantity does not") << "ledger"
                                                           << "在修"
                                                           << "2@10;-1@20" << false << ledgerRefusal;
        QTest::newRow("settled order") << "ledger"
                                       << "已结"
                                       << "" << false << QStringLiteral("请选择维修状态为 在修 单据。");
        QTest::newRow("void order") << "screen"
                                    << "作废"
                                    << "" << false << QStringLiteral("请选择维修状态为 在修 单据。");
    }
    // Each "qty@price" part becomes its own requisition LL1, LL2, ... for part P1, all on order
    // WX1.
    void voiding() {
        QFETCH(QString, from);
        QFETCH(QString, wxjd);
        QFETCH(QString, parts);
        QFETCH(bool, screenHasItems);
        QFETCH(QString, message);
        TestWorld world;
        workshop(world.db());
        storeOrder(world.db(), QStringLiteral("WX1"), wxjd, {QStringLiteral("1001")});
        int n = 0;
        for (const QString& line : parts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList qp = line.split(QLatin1Char('@'));
            issue(world.db(), QStringLiteral("WX1"), QStringLiteral("LL%1").arg(++n), QStringLiteral("P1"),
                  qp.at(0).toDouble(), qp.at(1).toDouble());
        }
        const bool ledger = from == QLatin1String("ledger");
        const Outcome o = repairorder::voidOrder(
            world.db(), QStringLiteral("WX1"),
            ledger ? repairorder::VoidFrom::Ledger : repairorder::VoidFrom::OrderScreen, screenHasItems);
        QCOMPARE(o.message, message);
        QCOMPARE(storedOrder(world.db(), QStringLiteral("WX1"), "wxjd"),
                 message.isEmpty() ? QStringLiteral("作废") : wxjd);
        // The ledger's void clears the items; the order screen's leaves them.
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_xmtab")), message.isEmpty() && ledger ? 0 : 1);
    }

    // The right is a czy_qx row for the operator with qxh T04; without it mayVoid is false.
    void voidNeedsTheRight() {
        TestWorld world;
        QVERIFY(!repairorder::mayVoid(world.db(), QStringLiteral("7")));
        insertRow(world.db(), QStringLiteral("czy_qx"),
                  {{QStringLiteral("xh"), QStringLiteral("7")}, {QStringLiteral("qxh"), QStringLiteral("T04")}});
        QVERIFY(repairorder::mayVoid(world.db(), QStringLiteral("7")));
    }

    // contactPhone prefers the mobile. A mobile alone is shown behind a blank, and a line phone
    // alone is shown as is.
    void vehicleLookupAndPhone_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mobile only: behind a blank") << ""
                                                     << "13800000000"
                                                     << " 13800000000";
        QTest::newRow("both: the mobile") << "020-1234"
                                          << "13800000000"
                                          << "13800000000";
        QTest::newRow("line only") << "020-1234"
                                   << ""
                                   << "020-1234";
    }
    void vehicleLookupAndPhone() {
        QFETCH(QString, line);
        QFETCH(QString, mobile);
        QFETCH(QString, shown);
        QCOMPARE(repairorder::contactPhone(line, mobile), shown);
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"),
                    {{QStringLiteral("lxphone1"), line}, {QStringLiteral("handset1"), mobile}});
        addVehicle(world.db(), QStringLiteral("粤A12345"), QStringLiteral("K1"), {{QStringLiteral("mileage"), 100}});
        addVehicle(world.db(), QStringLiteral("粤A12399"), QStringLiteral("K1"));
        repairorder::VehicleFilter f;
        f.cpcode = QStringLiteral("A123");
        // The plate filter matches a part of the plate: "A123" hits both vehicles, "2345" only
        // one.
        QCOMPARE(repairorder::lookupVehicles(world.db(), f).rowCount(), 2);
        f.cpcode = QStringLiteral("2345");
        const SqlTable one = repairorder::lookupVehicles(world.db(), f);
        QCOMPARE(one.rowCount(), 1);
        Header h;
        // takeVehicle copies the phone and sets the previous mileage to the vehicle's 100 and the
        // current one to 101.
        repairorder::takeVehicle(h, one.rowMap(0));
        QCOMPARE(h.lxphone1, shown);
        QCOMPARE(h.sclc, QStringLiteral("100"));
        QCOMPARE(h.bclc, QStringLiteral("101"));
    }

    // A blank code or name is refused, and a duplicate code is refused, leaving the single row.
    void catalogueItems() {
        TestWorld world;
        QCOMPARE(
            repairorder::addCatalogueItem(world.db(), QStringLiteral(" "), QStringLiteral("换机油"), d("1")).message,
            QStringLiteral("代码、名称不能为空。"));
        QVERIFY(repairorder::addCatalogueItem(world.db(), QStringLiteral("XM01"), QStringLiteral("换机油"), d("1.5")));
        QCOMPARE(
            repairorder::addCatalogueItem(world.db(), QStringLiteral("XM01"), QStringLiteral("别的"), d("1")).message,
            QStringLiteral("代码重复。"));
        QCOMPARE(countRows(world.db(), QStringLiteral("wxxm")), 1);
        const SqlTable row = world.db().select(QStringLiteral("select * from wxxm"));
        // Turning the catalogue row into an item at rate 33.333 keeps its code and gives 1.5 h x
        // 33.333 = 49.9995, rounded to 50.
        const Item i = repairorder::itemFromCatalogue(row.rowMap(0), d("33.333"));
        QCOMPARE(i.xmdm, QStringLiteral("XM01"));
        QCOMPARE(i.amount.toString(), QStringLiteral("50"));
        // xmpy is filled from the name: the pinyin initials HJY for 换机油.
        QCOMPARE(row.text(0, QStringLiteral("xmpy")), QStringLiteral("HJY"));
    }
};

// QTEST_MAIN supplies main() and runs every private slot with its _data rows.
QTEST_MAIN(RepairOrdersTest)
#include "test_repair_orders.moc"
