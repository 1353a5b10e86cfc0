// Stock-in completion without a window: how each line raises its stock row
// (new row, moving average, cost layers), the header's totals from the
// lines, refusals that store nothing, supplier and warehouse lookups, the
// price bands, and two workstations posting the same part at once.

#include "masterdata/lookups.h"
#include "purchase/stock_in.h"
#include "support/test_support.h"

#include <QThread>

using stockin::Header;
using stockin::Line;

namespace {

// Quantity and price are parsed from text so each test states exact decimals. The braced prices
// give the retail price 10, the wholesale price 9 and the claim price 7 that the tests read back,
// with 8 as the third entry.
Line line(const QString& code, const char* qty, const char* price, const QString& origin = QStringLiteral("广州")) {
    Line l;
    l.pjcode = code;
    l.pjname = QStringLiteral("刹车片");
    l.parea = origin;
    l.units = QStringLiteral("个");
    l.rkqty = d(qty);
    l.rkdj = d(price);
    l.prices = {d("10"), d("9"), d("8"), d("7")};
    return l;
}

// A header ready to complete: supplier G1, warehouse 1, plain invoice.
Header header(const char* rate = "0") {
    // Default tax rate 0. The stored document number comes back from complete(); two completions
    // with this same header get distinct numbers.
    Header h;
    h.number = QStringLiteral("RK");
    h.date = QDate(2024, 7, 15);
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("华通汽配");
    h.fplb = QStringLiteral("普通发票");
    h.taxRate = d(rate);
    h.kfcode = 1;
    h.kfname = QStringLiteral("主仓库");
    return h;
}

// The parts share the origin 广州, which is also line()'s default, so a line matches the catalogue
// row without extra setup.
void shop(Db& db) {
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"));
    addDepot(db, 1, QStringLiteral("主仓库"));
    for (const char* code : {"P1", "P2", "P3"})
        addPart(db, QLatin1String(code), QStringLiteral("广州"));
}

// rk_no RK_OLD marks rows made here, so a test can tell them from rows the stock-in creates.
void stockRow(Db& db, const QString& code, double qty, double cost, int kfcode = 1) {
    addStock(db, code, QStringLiteral("广州"), kfcode, qty, cost,
             {{QStringLiteral("rk_no"), QStringLiteral("RK_OLD")}});
}

// Ordered by cost, so cost layers come back cheapest first.
SqlTable stockOf(Db& db, const QString& code) {
    return db.select(QStringLiteral("select * from pjkctabx where pjcode=:p order by costprice"),
                     {{QStringLiteral("p"), code}});
}

// Headers plus lines together; 0 means the stock-in left no document behind.
int stored(Db& db) { return countRows(db, QStringLiteral("rkmxsum")) + countRows(db, QStringLiteral("rkmx")); }

}  // namespace

class StockInPostingTest : public QObject {
    Q_OBJECT

private slots:
    // One line onto the stock row of the part in average mode.
    void averageCost_data() {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<double>("heldQty");
        QTest::addColumn<double>("heldCost");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("qtyAfter");
        QTest::addColumn<double>("costAfter");
        QTest::newRow("no row: made with the price as cost") << false << 0.0 << 0.0 << "4"
                                                             << "12.5" << 4.0 << 12.5;
        QTest::newRow("10 at 5 and 10 at 6") << true << 10.0 << 5.0 << "10"
                                             << "6" << 20.0 << 5.5;
        QTest::newRow("an empty row takes the new cost") << true << 0.0 << 9.0 << "4"
                                                         << "2.5" << 4.0 << 2.5;
        QTest::newRow("cost kept unrounded") << true << 1.0 << 1.0 << "2"
                                             << "1" << 3.0 << 1.0;
        QTest::newRow("thirds stay thirds") << true << 2.0 << 1.0 << "1"
                                            << "2" << 3.0 << 4.0 / 3.0;
        QTest::newRow("fractions of a unit") << true << 0.5 << 3.0 << "0.25"
                                             << "6" << 0.75 << 4.0;
    }
    // The line always lands on a single row, whether that row was pre-existing or made by the
    // stock-in.
    void averageCost() {
        QFETCH(bool, hasRow);
        QFETCH(double, heldQty);
        QFETCH(double, heldCost);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(double, qtyAfter);
        QFETCH(double, costAfter);
        TestWorld world;
        shop(world.db());
        if (hasRow)
            stockRow(world.db(), QStringLiteral("P1"), heldQty, heldCost);
        const auto out =
            stockin::complete(world.db(), header(), {line(QStringLiteral("P1"), qty.toLatin1(), price.toLatin1())},
                              QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        const SqlTable row = stockOf(world.db(), QStringLiteral("P1"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.number(0, QStringLiteral("qty")), qtyAfter);
        QCOMPARE(row.number(0, QStringLiteral("costprice")), costAfter);
        // The latest receipt sets the selling prices; the creating document stays.
        QCOMPARE(row.number(0, QStringLiteral("xsprice")), 10.0);
        QCOMPARE(row.number(0, QStringLiteral("dlprice")), 7.0);
        // A pre-existing row keeps RK_OLD, while a new row records the number that complete()
        // returned.
        QCOMPARE(row.text(0, QStringLiteral("rk_no")), hasRow ? QStringLiteral("RK_OLD") : out.value);
    }

    // With pjdatasetup set to 1, the same part gets a row per cost. Three receipts of 2 at 5, 6
    // and 5 give 4 at 5 and 2 at 6.
    void costLayersKeepOneRowPerPrice() {
        TestWorld world;
        shop(world.db());
        world.db().exec(QStringLiteral("update softsetup set pjdatasetup=1"));
        for (const char* price : {"5", "6", "5"}) {
            const auto out = stockin::complete(world.db(), header(), {line(QStringLiteral("P1"), "2", price)},
                                               QStringLiteral("管理员"));
            QVERIFY2(out.ok, qPrintable(out.message));
        }
        const SqlTable rows = stockOf(world.db(), QStringLiteral("P1"));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.number(0, QStringLiteral("costprice")), 5.0);
        QCOMPARE(rows.number(0, QStringLiteral("qty")), 4.0);
        QCOMPARE(rows.number(1, QStringLiteral("costprice")), 6.0);
        QCOMPARE(rows.number(1, QStringLiteral("qty")), 2.0);
    }

    // A negative stock row blocks the receipt; the lines before it are undone.
    void negativeStockBlocksTheWholeDocument() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P2"), -1, 4);
        const auto out = stockin::complete(world.db(), header(),
                                           {line(QStringLiteral("P1"), "3", "2"), line(QStringLiteral("P2"), "1", "4")},
                                           QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("配件编号：P2\r配件产地：广州\r的配件，库存数<0，请修正后退库。"));
        QCOMPARE(stored(world.db()), 0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).rowCount(), 0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P2")).number(0, QStringLiteral("qty")), -1.0);
    }

    // Refused before anything is written: a line that would divide by zero
    // or lower a cost, a part twice, a missing header field.
    void refusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 0") << "qty0"
                                    << "第1行（P1）：入库数量必须大于0。";
        QTest::newRow("quantity below 0") << "qtyneg"
                                          << "第1行（P1）：入库数量必须大于0。";
        QTest::newRow("price below 0") << "priceneg"
                                       << "第1行（P1）：入库单价不能小于0。";
        QTest::newRow("a selling price below 0") << "saleneg"
                                                 << "第1行（P1）：零售价、批发价、领料价、索赔价不能小于0。";
        QTest::newRow("quantity past the limit") << "qtybig"
                                                 << "第1行（P1）：入库数量“1000000”超出上限：数量最大为 999999。";
        QTest::newRow("price past the limit")
            << "pricebig"
            << "第1行（P1）：入库单价“10000000000000”超出上限：金额最大为 99999999.99。";
        // The amount case passes 1000 × 100000 = 100000000. Each factor is within its own limit,
        // but the product exceeds 99999999.99.
        QTest::newRow("line amount past the limit") << "amountbig"
                                                    << "第1行（P1）：金额“100000000”超出上限：金额最大为 99999999.99。";
        QTest::newRow("a selling price past the limit")
            << "salebig"
            << "第1行（P1）：索赔价“100000000”超出上限：金额最大为 99999999.99。";
        // The duplicate is reported on the second line, the one that repeats P1.
        QTest::newRow("the same part twice") << "twice"
                                             << "第2行（P1）：此配件已存在于入库单中。";
        QTest::newRow("no line") << "nolines"
                                 << "请输入配件信息。";
        QTest::newRow("no supplier") << "nosupplier"
                                     << "供应商不能为空。";
        QTest::newRow("no invoice type") << "noinvoice"
                                         << "发票类型不能为空。";
        QTest::newRow("no warehouse") << "nowarehouse"
                                      << "需入库仓库不能为空。";
        QTest::newRow("nothing in the header") << "nosupplier+noinvoice+nonumber+nodate+nowarehouse"
                                               << "供应商、发票类型、入库单号、入库日期、需入库仓库不能为空。";
        QTest::newRow("supplier deleted meanwhile") << "gone"
                                                    << "供应商已不存在，可能已被其他操作员删除，请重新选择。";
        QTest::newRow("warehouse deleted meanwhile") << "depotgone"
                                                     << "仓库已不存在，可能已被其他操作员删除，请重新选择。";
        QTest::newRow("part deleted meanwhile")
            << "partgone"
            << "配件编号：P1\r配件产地：广州\r的配件，已被其他操作员删除，请删除此配件后再保存。";
    }
    // Starts from a valid one-line document and breaks exactly one thing, or several header
    // fields.
    void refusals() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestWorld world;
        shop(world.db());
        Header h = header();
        QList<Line> lines{line(QStringLiteral("P1"), "1", "2")};
        // Decimal() is taken as quantity 0, the same case as the message 数量必须大于0.
        if (what == QLatin1String("qty0"))
            lines[0].rkqty = Decimal();
        if (what == QLatin1String("qtyneg"))
            lines[0].rkqty = d("-1");
        if (what == QLatin1String("priceneg"))
            lines[0].rkdj = d("-0.01");
        if (what == QLatin1String("saleneg"))
            lines[0].prices.llprice = d("-1");
        if (what == QLatin1String("qtybig"))
            lines[0].rkqty = d("1000000");
        if (what == QLatin1String("pricebig"))
            lines[0].rkdj = d("10000000000000");
        if (what == QLatin1String("amountbig"))
            lines[0] = line(QStringLiteral("P1"), "1000", "100000");
        if (what == QLatin1String("salebig"))
            lines[0].prices.dlprice = d("100000000");
        if (what == QLatin1String("twice"))
            lines << line(QStringLiteral("P1"), "2", "3");
        if (what == QLatin1String("nolines"))
            lines.clear();
        // Only the header checks look inside the split list; the line and deletion keys are
        // compared whole.
        const QStringList taken = what.split(QLatin1Char('+'));
        if (taken.contains(QLatin1String("nosupplier")))
            h.gcode.clear();
        // A missing invoice type is produced by clearing taxRate while fplb stays set.
        if (taken.contains(QLatin1String("noinvoice")))
            h.taxRate.reset();
        if (taken.contains(QLatin1String("nonumber")))
            h.number.clear();
        if (taken.contains(QLatin1String("nodate")))
            h.date = QDate();
        if (taken.contains(QLatin1String("nowarehouse")))
            h.kfcode.reset();
        // These deletions happen after the lines are built, so the rows exist when the document is
        // made and are gone by the time it is completed.
        if (what == QLatin1String("gone"))
            world.db().exec(QStringLiteral("delete from gysinfo"));
        if (what == QLatin1String("depotgone"))
            world.db().exec(QStringLiteral("delete from depot"));
        if (what == QLatin1String("partgone"))
            world.db().exec(QStringLiteral("delete from pjdata where pjcode='P1'"));
        const auto out = stockin::complete(world.db(), h, lines, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(stored(world.db()), 0);
        // shop() creates no stock, so any pjkctabx row would have come from the refused stock-in.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjkctabx")), 0);
    }

    // The header is the sum of its lines: per-line cents, tax on the sum.
    void headerTotalsAndLineTax() {
        TestWorld world;
        shop(world.db());
        const auto out =
            stockin::complete(world.db(), header("0.17"),
                              {line(QStringLiteral("P1"), "1", "33.33"), line(QStringLiteral("P2"), "1", "33.33"),
                               line(QStringLiteral("P3"), "1", "33.33")},
                              QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        QVERIFY(out.value.startsWith(QLatin1String("RK")));
        const SqlTable h = world.db().select(QStringLiteral("select * from rkmxsum"));
        QCOMPARE(h.rowCount(), 1);
        QCOMPARE(h.text(0, QStringLiteral("rk_no")), out.value);
        QCOMPARE(h.decimal(0, QStringLiteral("hjjine")), d("99.99"));
        QCOMPARE(h.decimal(0, QStringLiteral("she")), d("17"));
        QCOMPARE(h.decimal(0, QStringLiteral("hjjine_hs")), d("116.99"));
        QCOMPARE(h.text(0, QStringLiteral("rk_date")), QStringLiteral("2024-07-15"));
        QCOMPARE(h.text(0, QStringLiteral("czy")), QStringLiteral("管理员"));
        QCOMPARE(h.value(0, QStringLiteral("rkjd")).toInt(), 0);
        QCOMPARE(h.value(0, QStringLiteral("yfbj")).toInt(), 0);
        const SqlTable l =
            world.db().select(QStringLiteral("select * from rkmx where rk_no=:n"), {{QStringLiteral("n"), out.value}});
        QCOMPARE(l.rowCount(), 3);
        QCOMPARE(l.text(0, QStringLiteral("pjcode")), QStringLiteral("P1"));
        QCOMPARE(l.text(2, QStringLiteral("pjcode")), QStringLiteral("P3"));
        QVERIFY(qAbs(l.number(0, QStringLiteral("se")) - 5.6661) < 1e-12);
        // Completion sets the period's rk_bj to 1.
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 1);
        // Payables stay untouched by a direct stock-in.
        QCOMPARE(world.db().scalar(QStringLiteral("select gysyfk from gysinfo")).toDouble(), 0.0);
        QCOMPARE(countRows(world.db(), QStringLiteral("cw_yfkmx")), 0);
    }

    // Insertion into the line table is made to fail after the header could be written. The generic
    // 提交失败 message must come back, and P1's stock must stay at 2.
    void databaseFailureStoresNothing() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 2, 3);
        refuseWrites(world.db(), QStringLiteral("rkmx"), QStringLiteral("insert"));
        LogCapture log;
        const auto out =
            stockin::complete(world.db(), header(), {line(QStringLiteral("P1"), "1", "6")}, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("提交失败。"));
        QCOMPARE(stored(world.db()), 0);
        QCOMPARE(stockOf(world.db(), QStringLiteral("P1")).number(0, QStringLiteral("qty")), 2.0);
    }

    // Two workstations complete a stock-in of the same part at once: the
    // second waits for the first's write lock, then both land.
    void twoWorkstationsBothLand() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), QStringLiteral("P1"), 10, 5);
        QString errors;
        QList<QThread*> racers;
        const char* prices[] = {"6", "8"};
        for (int i = 0; i < 2; ++i) {
            racers << QThread::create([&, i] {
                Database own;
                if (!world.openConnection(own, QStringLiteral("racer%1").arg(i))) {
                    errors += QStringLiteral("open failed;");
                    return;
                }
                const auto out = stockin::complete(own, header(), {line(QStringLiteral("P1"), "10", prices[i])},
                                                   QStringLiteral("管理员"));
                if (!out.ok)
                    errors += out.message;
            });
        }
        for (QThread* t : racers)
            t->start();
        for (QThread* t : racers) {
            // Waits up to 30 seconds per thread; each finished thread is deleted.
            QVERIFY(t->wait(30000));
            delete t;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        const SqlTable row = stockOf(world.db(), QStringLiteral("P1"));
        QCOMPARE(row.number(0, QStringLiteral("qty")), 30.0);
        // (10x5 + 10x6 + 10x8) / 30, whichever came first.
        QVERIFY(qAbs(row.number(0, QStringLiteral("costprice")) - 190.0 / 30.0) < 1e-9);
        const SqlTable numbers = world.db().select(QStringLiteral("select distinct rk_no from rkmxsum"));
        QCOMPARE(numbers.rowCount(), 2);
    }

    // The name is trimmed and then matched whole. " 华通 " finds G2 and not G1, whose name merely
    // contains it. 华 alone finds nothing. A name shared by G3 and G4 is refused with 有多个.
    void supplierByExactName() {
        TestWorld world;
        addSupplier(world.db(), QStringLiteral("G1"), QStringLiteral("华通汽配"));
        addSupplier(world.db(), QStringLiteral("G2"), QStringLiteral("华通"));
        addSupplier(world.db(), QStringLiteral("G3"), QStringLiteral("双名"));
        addSupplier(world.db(), QStringLiteral("G4"), QStringLiteral("双名"));
        const auto exact = stockin::supplierByName(world.db(), QStringLiteral(" 华通 "));
        QVERIFY(exact.ok);
        QCOMPARE(exact.value.gcode, QStringLiteral("G2"));
        QVERIFY(!stockin::supplierByName(world.db(), QStringLiteral("华")).ok);
        const auto twice = stockin::supplierByName(world.db(), QStringLiteral("双名"));
        QVERIFY(!twice.ok);
        QVERIFY(twice.message.contains(QStringLiteral("有多个")));
    }

    // The row with code -1 is neither listed nor resolvable by name, and the duplicate 二号库 appears
    // once.
    void warehousesOnceAndNeverTheHiddenRow() {
        TestWorld world;
        const QList<std::pair<int, const char*>> rows{{-1, "隐藏"}, {2, "二号库"}, {1, "主仓库"}, {2, "二号库"}};
        for (const auto& [code, name] : rows)
            addDepot(world.db(), code, QString::fromUtf8(name));
        QCOMPARE(lookups::warehouseNames(world.db()),
                 (QStringList{QStringLiteral("二号库"), QStringLiteral("主仓库")}));
        QCOMPARE(lookups::warehouseCode(world.db(), QStringLiteral("主仓库")), std::optional<int>(1));
        QVERIFY(!lookups::warehouseCode(world.db(), QStringLiteral("隐藏")));
    }

    // Traces: 0.5 × 0.05 = 0.025 gives 0.02, and 0.7 × 0.05 = 0.035 gives 0.04, both half to even.
    // 1.01 × 0.995 = 1.00495 gives 1. 0.01 × 0.5001 = 0.005001 gives 0.01, whereas rounding first
    // to 0.0050 would then give 0.
    void bandPriceIsExactHalfEven_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "10" << 1.3 << "13";
        QTest::newRow("half down to even") << "0.5" << 0.05 << "0.02";
        QTest::newRow("half up to even") << "0.7" << 0.05 << "0.04";
        QTest::newRow("just above a half") << "1.01" << 0.995 << "1";
        QTest::newRow("rounded once, not first at four decimals") << "0.01" << 0.5001 << "0.01";
        QTest::newRow("negative half to even") << "-0.5" << 0.05 << "-0.02";
    }
    void bandPriceIsExactHalfEven() {
        QFETCH(QString, price);
        QFETCH(double, factor);
        QFETCH(QString, expected);
        QCOMPARE(stockin::bandPrice(*Decimal::parse(price), factor), *Decimal::parse(expected));
    }

    // Bands match at both ends; the later row wins; a factor 0 keeps the price.
    void bandsSetThePrices() {
        TestWorld world;
        auto band = [&](double from, double to, double pf, double xs, double dl, double ll) {
            insertRow(world.db(), QStringLiteral("depot"),
                      {{QStringLiteral("kfcode"), 1},
                       {QStringLiteral("kfname"), QStringLiteral("主仓库")},
                       {QStringLiteral("ks_je"), from},
                       {QStringLiteral("js_je"), to},
                       {QStringLiteral("pfjjv"), pf},
                       {QStringLiteral("xsjjv"), xs},
                       {QStringLiteral("dljjv"), dl},
                       {QStringLiteral("lljjv"), ll}});
        };
        // Band 0 to 10 sets wholesale ×1.1, retail ×1.5, claim unchanged and requisition ×1.2.
        // Band 10 to 20 only sets wholesale ×1.2.
        band(0, 10, 1.1, 1.5, 0, 1.2);
        band(10, 20, 1.2, 0, 0, 0);
        QList<Line> lines{line(QStringLiteral("P1"), "1", "10"), line(QStringLiteral("P2"), "1", "20"),
                          line(QStringLiteral("P3"), "1", "25")};
        stockin::applyBands(world.db(), QStringLiteral("主仓库"), lines);
        // 10 is in both bands: the first sets four, the later overrides wholesale.
        QCOMPARE(lines[0].prices.pfprice, d("12"));
        QCOMPARE(lines[0].prices.xsprice, d("15"));
        QCOMPARE(lines[0].prices.llprice, d("12"));
        QCOMPARE(lines[0].prices.dlprice, d("7"));
        QCOMPARE(lines[1].prices.pfprice, d("24"));
        QCOMPARE(lines[1].prices.xsprice, d("10"));
        QCOMPARE(lines[2].prices.pfprice, d("9"));  // outside every band
    }

    // The line editor's starting prices: the stock row's, else the
    // catalogue's - also for a part whose reference price is not set.
    void lineEditorOpensWithStockOrCataloguePrices() {
        TestWorld world;
        addPart(world.db(), QStringLiteral("P9"), QStringLiteral("广州"),
                {{QStringLiteral("lsj"), 30},
                 {QStringLiteral("pfj"), 25},
                 {QStringLiteral("costprice"), 18},
                 {QStringLiteral("wdprice"), QVariant()}});
        QVariantMap gridRow{{QStringLiteral("pjcode"), QStringLiteral("P9")},
                            {QStringLiteral("parea"), QStringLiteral("广州")},
                            {QStringLiteral("qty"), QVariant()},
                            {QStringLiteral("wdprice"), QVariant()}};
        stockin::LineStart s = stockin::lineStart(world.db(), gridRow);
        QCOMPARE(s.line.rkdj, d("18"));
        QCOMPARE(s.line.prices.xsprice, d("30"));
        QCOMPARE(s.line.prices.pfprice, d("25"));
        QCOMPARE(s.stockQty, 0.0);
        gridRow.insert(QStringLiteral("qty"), 4.0);
        gridRow.insert(QStringLiteral("costprice"), 5.85);
        gridRow.insert(QStringLiteral("xsprice"), 11.0);
        s = stockin::lineStart(world.db(), gridRow);
        QCOMPARE(s.line.rkdj, d("5.85"));
        QCOMPARE(s.line.prices.xsprice, d("11"));
        QCOMPARE(s.stockQty, 4.0);
    }

    // The parts grid lists every part in use with its stock in the chosen
    // warehouse, once per cost layer, and matches the search text literally.
    void partSearchListsPartsInUseOncePerCostLayer() {
        TestWorld world;
        addPart(world.db(), QStringLiteral("A1"), QStringLiteral("广州"),
                {{QStringLiteral("pjname"), QStringLiteral("机油50%")}});
        addPart(world.db(), QStringLiteral("A2"), QStringLiteral("广州"),
                {{QStringLiteral("pjname"), QStringLiteral("机油500")}});
        addPart(world.db(), QStringLiteral("A3"), QStringLiteral("广州"),
                {{QStringLiteral("useys"), QStringLiteral("否")}});
        stockRow(world.db(), QStringLiteral("A1"), 3, 5, 1);
        stockRow(world.db(), QStringLiteral("A1"), 4, 6, 1);
        stockRow(world.db(), QStringLiteral("A2"), 9, 9, 2);
        const ListQuery q = stockin::partSearchQuery(1);
        const SqlStatement all = q.all({}, {});
        const SqlTable rows = world.db().select(all.sql, all.params);
        // A2 appears with a null qty because its only stock is in warehouse 2.
        QCOMPARE(rows.rowCount(), 3);  // A1 twice (two layers), A2 without stock here
        QCOMPARE(rows.text(2, QStringLiteral("pjcode")), QStringLiteral("A2"));
        QVERIFY(rows.value(2, QStringLiteral("qty")).isNull());
        // The search 50% matches 机油50% but not 机油500, so the % is a literal character and not a
        // wildcard.
        const SqlStatement percent = q.all({{QStringLiteral("edttj"), QStringLiteral("50%")}}, {});
        QCOMPARE(world.db().select(percent.sql, percent.params).rowCount(), 2);  // only A1's layers
    }
};

QTEST_MAIN(StockInPostingTest)
#include "test_stock_in_posting.moc"
