// Parts sale without a window: line and document totals with their two
// roundings, the price floor of the operator's deviation, the customer by
// exact name, the completion lowering stock (average and cost-layer modes),
// and stock taken by another workstation between typing and completion.

#include "data/numbering.h"
#include "sales/sales.h"
#include "support/test_support.h"

using sales::Header;
using sales::Line;

namespace {

// Builds one sale line for warehouse kfcode (1 unless given), with a fixed name, unit and origin
// 广州, the same origin that shop() and stockRow() use and that the refusal messages quote back.
// Quantity and price go through d() from text, so the test data states exact decimals, while
// costprice stays a double.
Line line(const QString& code, const char* qty, const char* price, double cost = 2, int kfcode = 1) {
    Line l;
    l.kfcode = kfcode;
    l.pjcode = code;
    l.pjname = QStringLiteral("机油滤清器");
    l.parea = QStringLiteral("广州");
    l.units = QStringLiteral("个");
    l.qty = d(qty);
    l.price = d(price);
    l.costprice = cost;
    return l;
}

// A header ready to complete: customer K1, warehouse 1.
Header header(const char* rate = "0") {
    // The date falls in the 202407 period that shop() sets. The expected first number XS2024070001
    // in the completion test is this XS prefix followed by that year and month and a four-digit
    // counter.
    Header h;
    h.number = QStringLiteral("XS");
    h.date = QDate(2024, 7, 15);
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.fplx = QStringLiteral("普通发票");
    h.taxRate = d(rate);
    h.kfcode = 1;
    h.kfname = QStringLiteral("主仓库");
    h.jbr = QStringLiteral("李四");
    return h;
}

// Moves the period to 202407 with xs_bj 0 and adds customers K1 and K2, whose names share a prefix
// so exact matching can be told apart from prefix matching. It also adds depot 1 and parts P1 and
// P2 from 广州. It adds no stock: each test adds the rows it needs.
void shop(Db& db) {
    db.exec(QStringLiteral("update datedh set year_month='202407', xs_bj=0"));
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("张三丰"));
    addDepot(db, 1, QStringLiteral("主仓库"));
    for (const char* code : {"P1", "P2"})
        addPart(db, QLatin1String(code), QStringLiteral("广州"));
}

// Calling this twice for one part with different costs gives two stock rows, which is how the
// cost-layer test builds its layers.
void stockRow(Db& db, const QString& code, double qty, double cost, int kfcode = 1) {
    addStock(db, code, QStringLiteral("广州"), kfcode, qty, cost);
}

// Ordered by costprice, so row 0 is the cheapest layer. Tests with a single stock row simply read
// row 0.
SqlTable stockOf(Db& db, const QString& code) {
    return db.select(QStringLiteral("select * from pjkctabx where pjcode=:p order by costprice"),
                     {{QStringLiteral("p"), code}});
}

// Counts the sale header rows plus the sale line rows. A zero means a refused completion wrote to
// neither table.
int stored(Db& db) { return countRows(db, QStringLiteral("pjxsmxsum")) + countRows(db, QStringLiteral("pjxsmx")); }

}  // namespace

// Each test that touches the database makes its own TestWorld and calls shop(), so no data carries
// over between tests or between data rows. Each data-driven slot reads its columns through QFETCH
// from the _data slot of the same name.
class SalePostingTest : public QObject {
    Q_OBJECT

private slots:
    // Line amount halves to even, tax halves away; the header's tax is the
    // rate times the sum, not the sum of the lines' taxes.
    void totals_data() {
        QTest::addColumn<QStringList>("lines");  // "qty*price@cost"
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("lineTax");  // of the first line
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("cost");
        // 3 × 3.33 = 9.99. Tax is 9.99 × 0.13 = 1.2987, which rounds to 1.3, so the total is
        // 11.29. Cost is 3 × 1.5 = 4.5.
        QTest::newRow("3 x 3.33 at 13%") << QStringList{"3*3.33@1.5"} << "0.13"
                                         << "9.99"
                                         << "1.3"
                                         << "1.3"
                                         << "11.29" << 4.5;
        // 2.345 lies exactly halfway between cents; rounding half to even keeps the even 4 and
        // gives 2.34.
        QTest::newRow("half a cent down to even") << QStringList{"1*2.345@0"} << "0"
                                                  << "2.34"
                                                  << "0"
                                                  << "0"
                                                  << "2.34" << 0.0;
        // 2.355 is also a tie, and here the even neighbour is 2.36, so this amount goes up where
        // the previous row went down.
        QTest::newRow("half a cent up to even") << QStringList{"1*2.355@0"} << "0"
                                                << "2.36"
                                                << "0"
                                                << "0"
                                                << "2.36" << 0.0;
        // 0.25 × 0.1 = 0.025 is a tie. Rounding away from zero gives 0.03, where rounding half to
        // even would give 0.02.
        QTest::newRow("tax half a cent away from zero") << QStringList{"1*0.25@0"} << "0.1"
                                                        << "0.25"
                                                        << "0.03"
                                                        << "0.03"
                                                        << "0.28" << 0.0;
        // Each line's tax is 0.015, which rounds to 0.02, so the line taxes sum to 0.04. The
        // header instead takes 0.3 × 0.1 = 0.03, and the total is 0.33.
        QTest::newRow("header tax of the sum, not of the lines") << QStringList{"1*0.15@0", "1*0.15@0"} << "0.1"
                                                                 << "0.3"
                                                                 << "0.02"
                                                                 << "0.03"
                                                                 << "0.33" << 0.0;
        // The first line's cost of 1.125 rounds to even 1.12 and the second's 1.135 rounds to
        // 1.14. The expectation is written as the same double sum so that the comparison sees the
        // same value.
        QTest::newRow("cost per line to even cents") << QStringList{"1*5@1.125", "1*5@1.135"} << "0"
                                                     << "10"
                                                     << "0"
                                                     << "0"
                                                     << "10" << 1.12 + 1.14;
        // An average cost of 200 at 0.01 and 100 at 0.02 is 0.0133333...;
        // cut to 0.0133 first, 250 of them would cost 3.325 and round to 3.32.
        QTest::newRow("cost rounded once from the full average cost")
            << QStringList{"250*1@0.013333333333333333"} << "0"
            << "250"
            << "0"
            << "0"
            << "250" << 3.33;
        // 0.5 × 0.06999 = 0.034995, which rounds to 0.03. Rounding the unit cost to 0.07 first
        // would give 0.035, a tie that goes to even 0.04.
        QTest::newRow("cost of a fraction of a unit at full precision") << QStringList{"0.5*1@0.06999"} << "0"
                                                                        << "0.5"
                                                                        << "0"
                                                                        << "0"
                                                                        << "0.5" << 0.03;
    }
    void totals() {
        QFETCH(QStringList, lines);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, lineTax);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        QFETCH(double, cost);
        QList<Line> ls;
        int n = 0;
        // Splits each entry on '@' for the cost, then on '*' for quantity and price. Parts are
        // named P1, P2 and so on in order, and the quantity and price text is handed to d() as
        // Latin-1.
        for (const QString& entry : lines) {
            const QStringList qp = entry.split(QLatin1Char('@'));
            const QStringList parts = qp[0].split(QLatin1Char('*'));
            ls << line(QStringLiteral("P%1").arg(++n), parts[0].toLatin1(), parts[1].toLatin1(), qp[1].toDouble());
        }
        const Header h = header(rate.toLatin1());
        const sales::Totals t = sales::saleTotals(h, ls);
        QCOMPARE(t.amount, d(amount));
        // Only the first line's tax is checked, at the header's rate. header() always sets
        // taxRate, so dereferencing it here holds.
        QCOMPARE(sales::lineTax(ls[0], *h.taxRate), d(lineTax));
        QCOMPARE(t.tax, d(tax));
        QCOMPARE(t.total, d(total));
        // The cost is a double, so QCOMPARE compares it with Qt's fuzzy double comparison rather
        // than exact equality.
        QCOMPARE(t.cost, cost);
    }

    void priceFloor_data() {
        QTest::addColumn<double>("cost");
        QTest::addColumn<int>("deviation");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("floor");
        // A deviation of 0 gives no floor at all, which is written as an empty expected floor. Any
        // price is then accepted.
        QTest::newRow("no deviation: any price") << 10.0 << 0 << "0.01" << true << "";
        // 10 × 1.10 = 11.
        QTest::newRow("10% over 10 is 11") << 10.0 << 10 << "11" << true << "11";
        // 10.99 is accepted against a floor of 11, and the next row refuses 10.98. Together they
        // show that the check lets a price through one cent below the floor but no further.
        QTest::newRow("a cent below the floor passes") << 10.0 << 10 << "10.99" << true << "11";
        QTest::newRow("two cents below are refused") << 10.0 << 10 << "10.98" << false << "11";
        // 10.05 × 1.15 = 11.5575, which rounds to 11.56. The price 11.55 sits one cent under that
        // floor and is therefore accepted.
        QTest::newRow("floor in even cents") << 10.05 << 15 << "11.55" << true << "11.56";
        // 10 × 0.8 = 8.
        QTest::newRow("a negative deviation sells below cost") << 10.0 << -20 << "8" << true << "8";
        // 1.0042 × 1.2 = 1.20504: rounding the markup to four decimals first
        // would make a tie at 1.2050 and a floor of 1.20.
        QTest::newRow("floor rounded once from the exact product") << 1.0042 << 20 << "1.19" << false << "1.21";
        // 5.00749 × 2 = 10.01498; the cost cut to 5.0075 first would make a
        // tie at 10.015 and a floor of 10.02.
        QTest::newRow("floor from the full cost") << 5.00749 << 100 << "9.99" << false << "10.01";
    }
    void priceFloor() {
        QFETCH(double, cost);
        QFETCH(int, deviation);
        QFETCH(QString, price);
        QFETCH(bool, accepted);
        QFETCH(QString, floor);
        // The floor is computed from the raw double cost and the integer percentage. The expected
        // value is compared as an exact Decimal.
        const std::optional<Decimal> f = sales::priceFloor(cost, deviation);
        QCOMPARE(f.has_value(), !floor.isEmpty());
        if (f)
            QCOMPARE(*f, d(floor));
        // Quantity 1 against a stock of 5 can never be refused, so in these rows only the price
        // can make the check fail. The refusal text ends with the floor, which is non-empty in
        // every refused row.
        const Outcome o = sales::checkSaleLine(d("1"), d(price), 5, f);
        QCOMPARE(o.ok, accepted);
        if (!accepted)
            QCOMPARE(o.message, QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于") + floor);
    }

    void lineQuantity_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("accepted");
        // With a stock of 3, a zero quantity is refused. Taking the whole stock is allowed, and
        // even 0.01 more is refused.
        QTest::newRow("0") << "0" << false;
        QTest::newRow("all the stock") << "3" << true;
        QTest::newRow("more than the stock") << "3.01" << false;
    }
    void lineQuantity() {
        QFETCH(QString, qty);
        QFETCH(bool, accepted);
        // Price 1 and no floor, so only the quantity decides the outcome.
        QCOMPARE(sales::checkSaleLine(d(qty), d("1"), 3, std::nullopt).ok, accepted);
    }

    // 张三 is not 张三丰; a command entry of the list is never a name.
    void customerByExactName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("exact") << "张三"
                               << "K1";
        // The spaces around the name are dropped before matching, and the result is K2, not K1,
        // even though K1's name is a prefix of K2's.
        QTest::newRow("trimmed") << " 张三丰 "
                                 << "K2";
        // 张 begins the names of both K1 and K2, yet it matches neither.
        QTest::newRow("a fragment is nobody") << "张"
                                              << "";
        // The list's add-customer entry, here with leading spaces, never resolves to a customer.
        QTest::newRow("command entry") << "  <新增客户......>"
                                       << "";
        // K3 and K4, added in the test itself, share this name, and a name that is ambiguous
        // resolves to nobody.
        QTest::newRow("two of the same name") << "王五"
                                              << "";
    }
    void customerByExactName() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        TestWorld world;
        shop(world.db());
        addCustomer(world.db(), QStringLiteral("K3"), QStringLiteral("王五"));
        addCustomer(world.db(), QStringLiteral("K4"), QStringLiteral("王五"));
        // On failure the result carries a non-empty message instead of a customer.
        const Posted<sales::Customer> c = sales::customerByName(world.db(), name);
        QCOMPARE(c.ok, !code.isEmpty());
        if (c.ok)
            QCOMPARE(c.value.khcode, code);
        else
            QVERIFY(!c.message.isEmpty());
    }

    void completionLowersStockAndStoresTheDocument() {
        TestWorld world;
        shop(world.db());
        // Each line takes the whole stock of its part: 3 of P1 at cost 1.5 and 1 of P2 at cost 4.
        stockRow(world.db(), QStringLiteral("P1"), 3, 1.5);
        stockRow(world.db(), QStringLiteral("P2"), 1, 4);
        Header h = header("0.13");
        h.lxr1 = QStringLiteral("王经理");
        h.phone = QStringLiteral("13800000000");
        // The header amount is 9.99 + 10 = 19.99. Its tax is 19.99 × 0.13 = 2.5987, which rounds
        // to 2.6, giving a total of 22.59. The cost is 3 × 1.5 + 1 × 4 = 8.5.
        const auto out = sales::completeSale(
            world.db(), h, {line(QStringLiteral("P1"), "3", "3.33", 1.5), line(QStringLiteral("P2"), "1", "10", 4)},
            QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // This is the first number issued for XS in 202407.
        QCOMPARE(out.value, QStringLiteral("XS2024070001"));
        // The last unit of a row leaves 0, the row stays.
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).number(0, QStringLiteral("qty")), 0.0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P2")).number(0, QStringLiteral("qty")), 0.0);
        const SqlTable head = world.db().select(QStringLiteral("select * from pjxsmxsum"));
        QCOMPARE(head.rowCount(), 1);
        QCOMPARE(head.text(0, QStringLiteral("xs_no")), out.value);
        QCOMPARE(head.text(0, QStringLiteral("khcode")), QStringLiteral("K1"));
        QCOMPARE(head.text(0, QStringLiteral("khmc")), QStringLiteral("张三"));
        QCOMPARE(head.text(0, QStringLiteral("czy")), QStringLiteral("管理员"));
        QCOMPARE(head.text(0, QStringLiteral("lxr1")), QStringLiteral("王经理"));
        // Only the first ten characters are compared, since the stored date text may carry a time
        // part.
        QCOMPARE(head.text(0, QStringLiteral("xs_date")).left(10), QStringLiteral("2024-07-15"));
        QCOMPARE(head.number(0, QStringLiteral("xsdjine")), 19.99);
        QCOMPARE(head.number(0, QStringLiteral("she")), 2.6);
        QCOMPARE(head.number(0, QStringLiteral("xsdjine_hs")), 22.59);
        QCOMPARE(head.number(0, QStringLiteral("xscbe")), 8.5);
        // Ordered by pjcode, so row 0 is P1. For P1 the line tax is 9.99 × 0.13 = 1.2987, which
        // rounds to 1.3.
        const SqlTable lines = world.db().select(QStringLiteral("select * from pjxsmx order by pjcode"));
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.number(0, QStringLiteral("xsqty")), 3.0);
        QCOMPARE(lines.number(0, QStringLiteral("xsjine")), 9.99);
        QCOMPARE(lines.number(0, QStringLiteral("se")), 1.3);
        QCOMPARE(lines.number(0, QStringLiteral("xsjine_hs")), 11.29);
        QCOMPARE(lines.number(0, QStringLiteral("costprice")), 1.5);
        QCOMPARE(lines.number(0, QStringLiteral("kfcode")), 1.0);
    }

    void costLayerSaleLeavesOtherLayers() {
        TestWorld world;
        shop(world.db());
        // Setting pjdatasetup to 1 switches stock to cost-layer mode, in which each stock row of a
        // part is kept apart by its cost.
        world.db().exec(QStringLiteral("update softsetup set pjdatasetup=1"));
        // P1 gets two layers of 2 units each, one at cost 5 and one at cost 6.
        stockRow(world.db(), QStringLiteral("P1"), 2, 5);
        stockRow(world.db(), QStringLiteral("P1"), 2, 6);
        Line five = line(QStringLiteral("P1"), "1", "9", 5);
        // costLayer ties the line to the stock row of that cost. One unit comes from the cost-5
        // row and two units from the cost-6 row.
        five.costLayer = 5.0;
        Line six = line(QStringLiteral("P1"), "2", "9", 6);
        six.costLayer = 6.0;
        const auto out = sales::completeSale(world.db(), header(), {five, six}, QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        const SqlTable rows = stockOf(world.db(), QStringLiteral("P1"));
        // Row 0 is the cost-5 layer and is left with 2 − 1 = 1. Row 1 is the cost-6 layer and is
        // left with 2 − 2 = 0. The cost is 1 × 5 + 2 × 6 = 17.
        QCOMPARE(rows.number(0, QStringLiteral("qty")), 1.0);
        QCOMPARE(rows.number(1, QStringLiteral("qty")), 0.0);
        QCOMPARE(world.db().select(QStringLiteral("select xscbe from pjxsmxsum")).number(0, QStringLiteral("xscbe")),
                 17.0);
    }

    // Another workstation sold the stock after the line was typed: the
    // completion says so, stores nothing and leaves the number unused.
    void stockTakenMeanwhile_data() {
        // left is P2's stock after another workstation's sale. rowGone instead deletes P2's stock
        // row. Either way, fewer than the 2 units the line asks for remain.
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("rowGone");
        QTest::newRow("less left") << 1.0 << false;
        QTest::newRow("row deleted") << 0.0 << true;
    }
    void stockTakenMeanwhile() {
        QFETCH(double, left);
        QFETCH(bool, rowGone);
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 5, 2);
        stockRow(world.db(), QStringLiteral("P2"), 2, 2);
        // This is the number the operator would see while typing. The same call after the refusal
        // returns the same value, so reading it does not advance the counter, and neither does the
        // failed completion.
        const QString shown = nextDocumentNumber(world.db(), QStringLiteral("XS"));
        if (rowGone)
            world.db().exec(QStringLiteral("delete from pjkctabx where pjcode='P2'"));
        else
            world.db().exec(QStringLiteral("update pjkctabx set qty=:q where pjcode='P2'"),
                            {{QStringLiteral("q"), left}});
        // The P1 line is valid and comes first. P1 still holds all 5 units afterwards, so nothing
        // from the P1 line survives the refusal of P2.
        const auto out = sales::completeSale(
            world.db(), header(), {line(QStringLiteral("P1"), "2", "5"), line(QStringLiteral("P2"), "2", "5")},
            QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        // The part code and origin lines are separated by carriage returns.
        QCOMPARE(out.message, QStringLiteral("配件编号：P2\r配件产地：广州\r的配件，库存数小于销售数，请修正后销售。"));
        QCOMPARE(stored(world.db()), 0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).number(0, QStringLiteral("qty")), 5.0);
        QCOMPARE(nextDocumentNumber(world.db(), QStringLiteral("XS")), shown);
    }

    // A refusal names the fields missing, all five only when all are.
    void refusals_data() {
        // Each token removes one thing, either from the header or lines or from the database,
        // before completing.
        QTest::addColumn<QString>("what");  // what is taken away, joined by "+"
        QTest::addColumn<QString>("message");
        QTest::newRow("no line") << "nolines"
                                 << "销售数据不能为空。";
        QTest::newRow("no customer code") << "nocode"
                                          << "名称不能为空。";
        // A name that is the list's command entry is refused with the same message as a missing
        // customer code.
        QTest::newRow("command entry as name") << "command"
                                               << "名称不能为空。";
        // Resetting taxRate is how a missing invoice type is expressed.
        QTest::newRow("no invoice type") << "noinvoice"
                                         << "发票类型不能为空。";
        // A missing warehouse alone is accepted when the lines carry their own, as
        // linesCarryTheirWarehouse shows, so the lines are removed too for the warehouse to be
        // named. Missing fields are joined with 、 in the order name, invoice type, date,
        // warehouse, sale data.
        QTest::newRow("no warehouse and no line") << "nowarehouse+nolines"
                                                  << "仓库、销售数据不能为空。";
        QTest::newRow("no date") << "nodate"
                                 << "销售日期不能为空。";
        QTest::newRow("nothing") << "nocode+noinvoice+nodate+nowarehouse+nolines"
                                 << "名称、发票类型、销售日期、仓库、销售数据不能为空。";
        // The header still names K1, but K1's row was deleted after it was chosen.
        QTest::newRow("customer deleted meanwhile") << "gone"
                                                    << "客户已不存在，可能已被其他操作员删除，请重新选择。";
        QTest::newRow("warehouse deleted meanwhile") << "depotgone"
                                                     << "仓库已不存在，可能已被其他操作员删除，请重新选择。";
        QTest::newRow("part deleted meanwhile")
            << "partgone"
            << "配件编号：P1\r配件产地：广州\r的配件，已被其他操作员删除，请删除此配件后再保存。";
    }
    // Every row must fail with its exact message, store no sale rows, and leave P1's 5 units
    // untouched.
    void refusals() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 5, 2);
        Header h = header();
        QList<Line> lines{line(QStringLiteral("P1"), "1", "5")};
        const QStringList taken = what.split(QLatin1Char('+'));
        if (taken.contains(QLatin1String("nolines")))
            lines.clear();
        if (taken.contains(QLatin1String("nocode")))
            h.khcode.clear();
        if (taken.contains(QLatin1String("command")))
            h.khmc = sales::newCustomerEntry;
        if (taken.contains(QLatin1String("noinvoice")))
            h.taxRate.reset();
        if (taken.contains(QLatin1String("nowarehouse")))
            h.kfcode.reset();
        if (taken.contains(QLatin1String("nodate")))
            h.date = QDate();
        if (taken.contains(QLatin1String("gone")))
            world.db().exec(QStringLiteral("delete from khinfo where khcode='K1'"));
        if (taken.contains(QLatin1String("depotgone")))
            world.db().exec(QStringLiteral("delete from depot"));
        if (taken.contains(QLatin1String("partgone")))
            world.db().exec(QStringLiteral("delete from pjdata where pjcode='P1'"));
        const auto out = sales::completeSale(world.db(), h, lines, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(stored(world.db()), 0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).number(0, QStringLiteral("qty")), 5.0);
    }

    // Lines that carry their warehouse (a quotation's) need no warehouse
    // chosen on the sale.
    void linesCarryTheirWarehouse() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 5, 2);
        Header h = header();
        // The header has no warehouse, but line() gives the line warehouse 1 by default.
        h.kfcode.reset();
        const auto out =
            sales::completeSale(world.db(), h, {line(QStringLiteral("P1"), "2", "5")}, QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // 5 − 2 = 3, taken from warehouse 1's row.
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).number(0, QStringLiteral("qty")), 3.0);
    }

    // The reprint's amount in words is that of the total with tax.
    void printAmountInWordsOfTheTotalWithTax() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 5, 2);
        // One unit at 100 with 13% tax gives an amount of 100, tax of 13 and a total of 113.
        const auto out = sales::completeSale(world.db(), header("0.13"), {line(QStringLiteral("P1"), "1", "100")},
                                             QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // The request is built from the stored sale read back by its number, not from the header
        // in memory.
        const printing::PrintRequest r = sales::printRequest(sales::load(world.db(), out.value));
        QCOMPARE(r.templateName, QStringLiteral("销售单"));
        QCOMPARE(*r.taxRate, 0.13);
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo1")), QStringLiteral("销 售 单"));
        // Memo28 holds the words for 113, the total with tax, not for the amount of 100.
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("113")));
    }

    // The template follows the invoice: plain at a rate of 0, VAT above.
    void printVariantByRate_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("templateName");
        QTest::newRow("rate 0") << "0"
                                << "销售单（普通票）";
        QTest::newRow("rate 0.13") << "0.13"
                                   << "销售单（增值票）";
    }
    void printVariantByRate() {
        QFETCH(QString, rate);
        QFETCH(QString, templateName);
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 5, 2);
        // printRequest names the template 销售单. prepare() then turns that into the plain or VAT
        // variant according to the stored rate.
        const auto out = sales::completeSale(world.db(), header(rate.toLatin1()),
                                             {line(QStringLiteral("P1"), "1", "100")}, QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        const printing::PreparedPrint p =
            printing::prepare(world.db(), sales::printRequest(sales::load(world.db(), out.value)));
        QVERIFY2(p.ok, qPrintable(p.message));
        QCOMPARE(p.templateName, templateName);
    }

    // A quotation brings its customer (code and name) and its lines, with
    // amounts rounded as the sale rounds.
    void quotationImport() {
        TestWorld world;
        shop(world.db());
        // The quotation header carries the customer's code and name, and its one line holds the
        // unrounded price and amount of 2.345.
        insertRow(world.db(), QStringLiteral("bjmxsum"),
                  {{QStringLiteral("bj_no"), QStringLiteral("BJ2024070001")},
                   {QStringLiteral("khcode"), QStringLiteral("K2")},
                   {QStringLiteral("khmc"), QStringLiteral("张三丰")},
                   {QStringLiteral("czy"), QStringLiteral("管理员")}});
        insertRow(world.db(), QStringLiteral("bjmx"),
                  {{QStringLiteral("bj_no"), QStringLiteral("BJ2024070001")},
                   {QStringLiteral("pjcode"), QStringLiteral("P1")},
                   {QStringLiteral("parea"), QStringLiteral("广州")},
                   {QStringLiteral("kfcode"), 1},
                   {QStringLiteral("bjqty"), 1},
                   {QStringLiteral("bjprice"), 2.345},
                   {QStringLiteral("bjjine"), 2.345},
                   {QStringLiteral("costprice"), 1.5}});
        const sales::QuotationImport q = sales::loadQuotation(world.db(), QStringLiteral("BJ2024070001"));
        QVERIFY(q.found);
        QCOMPARE(q.czy, QStringLiteral("管理员"));
        QCOMPARE(q.customer.khcode, QStringLiteral("K2"));
        QCOMPARE(q.customer.khmc, QStringLiteral("张三丰"));
        QCOMPARE(q.lines.size(), 1);
        // 2.345 becomes 2.34, the same half-to-even rounding that the sale totals use.
        QCOMPARE(q.lines[0].amount(), d("2.34"));
        QCOMPARE(q.lines[0].costprice, 1.5);
        // The line keeps the warehouse from the quotation, so the sale can complete without
        // choosing one.
        QCOMPARE(q.lines[0].kfcode, 1);
    }
};

// QTEST_MAIN supplies main() for the test. The .moc include is needed because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(SalePostingTest)
#include "test_sale_posting.moc"
