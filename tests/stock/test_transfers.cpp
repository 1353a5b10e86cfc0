// Transfer postings: saving writes pending lines and no stock, and refuses
// a target that is the source of any line; executing moves each line out of
// its source (in the cost-layer mode only its own layer) and into the target
// at the cost it left with, all or nothing, and only once; quantities may be
// corrected only while the document is pending.

#include "stock/transfers.h"
#include "support/test_support.h"

namespace {

const QString P1 = QStringLiteral("P1");
const QString GZ = QStringLiteral("广州");

// Warehouses 1, 2 and 3 and the part P1/广州.
void shop(Db& db) {
    addDepot(db, 1, QStringLiteral("一号库"));
    addDepot(db, 2, QStringLiteral("二号库"));
    addDepot(db, 3, QStringLiteral("三号库"));
    addPart(db, P1, GZ);
    addPart(db, QStringLiteral("P2"), GZ);
}

transfer::Line line(int source, Decimal qty, double cost, const QString& code = P1) {
    transfer::Line l;
    l.ykfcode = source;
    l.pjcode = code;
    l.parea = GZ;
    l.pjname = QStringLiteral("机油滤清器");
    l.dbdj = cost;
    l.dbqty = qty;
    l.dbjg = Decimal::fromDouble(cost);
    l.prices = {d("20"), d("18"), d("16"), d("15")};
    return l;
}

transfer::Header header(std::optional<int> target) {
    transfer::Header h;
    h.dateTime = QStringLiteral("2024-07-15 10:30:00");
    h.xkfcode = target;
    h.remark = QStringLiteral(" 补货 ");
    return h;
}

QString saved(Database& db, const QList<transfer::Line>& lines, int target = 2) {
    const Posted<QString> s = transfer::save(db, header(target), lines, QStringLiteral("管理员"));
    if (!s.ok)
        qWarning() << s.message;
    return s.value;
}

double qtyOf(Db& db, int kfcode, const QString& code = P1) {
    return db
        .scalar(QStringLiteral("select sum(qty) from pjkctabx where kfcode=:kf and pjcode=:pjh"),
                {{QStringLiteral("kf"), kfcode}, {QStringLiteral("pjh"), code}})
        .toDouble();
}

SqlTable stockOf(Db& db, int kfcode) {
    return db.select(QStringLiteral("select * from pjkctabx where kfcode=:kf order by costprice"),
                     {{QStringLiteral("kf"), kfcode}});
}

}  // namespace

class TransfersTest : public QObject {
    Q_OBJECT

private slots:
    // Saving stores every line as pending under one number, with the
    // amounts rounded halves to even, and moves no stock.
    void savingWritesPendingLinesOnly() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 10, 4.125);
        transfer::Line l = line(1, d("2"), 4.125);
        l.dbjg = d("5.125");
        const QString number = saved(world.db(), {l});
        QVERIFY(number.startsWith(QStringLiteral("DB")));
        const SqlTable rows = world.db().select(QStringLiteral("select * from dbmx"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("db_no")), number);
        QCOMPARE(rows.value(0, QStringLiteral("bj")).toInt(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("xkfcode")).toInt(), 2);
        QCOMPARE(rows.decimal(0, QStringLiteral("dbhj")), d("10.25"));
        QCOMPARE(rows.decimal(0, QStringLiteral("dbjine")), d("8.25"));
        QCOMPARE(rows.text(0, QStringLiteral("dbremark")), QStringLiteral("补货"));
        QCOMPARE(rows.text(0, QStringLiteral("czy")), QStringLiteral("管理员"));
        QCOMPARE(qtyOf(world.db(), 1), 10.0);
        QCOMPARE(qtyOf(world.db(), 2), 0.0);
    }

    // The target is compared with the source of every line, not only the
    // source chosen last.
    void targetMustDifferFromEverySource_data() {
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("first line from the target") << QList<int>{1, 2} << 1 << transfer::sameWarehouse;
        QTest::newRow("last line from the target") << QList<int>{2, 1} << 1 << transfer::sameWarehouse;
        QTest::newRow("both elsewhere") << QList<int>{1, 2} << 3 << QString();
    }
    void targetMustDifferFromEverySource() {
        QFETCH(QList<int>, sources);
        QFETCH(int, target);
        QFETCH(QString, refusal);
        TestWorld world;
        shop(world.db());
        QList<transfer::Line> lines;
        for (int source : sources) {
            addStock(world.db(), P1, GZ, source, 10, 4);
            lines << line(source, d("1"), 4);
        }
        const Posted<QString> s = transfer::save(world.db(), header(target), lines, QStringLiteral("管理员"));
        QCOMPARE(s.ok ? QString() : s.message, refusal);
        QCOMPARE(countRows(world.db(), QStringLiteral("dbmx")), refusal.isEmpty() ? 2 : 0);
    }

    void savingRefusesAnIncompleteDocument() {
        TestWorld world;
        shop(world.db());
        QCOMPARE(transfer::save(world.db(), header(2), {}, {}).message, QStringLiteral("请输入配件信息。"));
        QCOMPARE(transfer::save(world.db(), header(std::nullopt), {line(1, d("1"), 4)}, {}).message,
                 QStringLiteral("请选择目标库。"));
        QVERIFY(!transfer::save(world.db(), header(2), {line(1, d("1"), 4), line(1, d("2"), 4)}, {}).ok);
        QCOMPARE(countRows(world.db(), QStringLiteral("dbmx")), 0);
    }

    // The line editor's one combined refusal.
    void lineCheck_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all within") << "5"
                                    << "4" << true;
        QTest::newRow("whole stock, price above cost") << "10"
                                                       << "4.5" << true;
        QTest::newRow("quantity 0") << "0"
                                    << "4" << false;
        QTest::newRow("above the stock") << "10.5"
                                         << "4" << false;
        QTest::newRow("price 0") << "1"
                                 << "0" << false;
        QTest::newRow("price below the cost") << "1"
                                              << "3.99" << false;
    }
    void lineCheck() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(bool, ok);
        transfer::Line l = line(1, d(qty), 4);
        l.dbjg = d(price);
        const Outcome o = transfer::checkLine(l, 10);
        QCOMPARE(o.ok, ok);
        if (!ok)
            QCOMPARE(o.message, transfer::lineRefused);
    }

    // Executed into a warehouse without the part, the row is made with the
    // cost the goods left with and the line's prices; into one that holds
    // it, the row's cost becomes the average of both and its prices stay.
    void executionMovesStockAtTheCostItLeftWith_data() {
        QTest::addColumn<double>("targetQty");  // -1: no row in the target
        QTest::addColumn<double>("targetCost");
        QTest::addColumn<double>("expectedQty");
        QTest::addColumn<double>("expectedCost");
        QTest::addColumn<double>("expectedRetail");
        QTest::newRow("new row") << -1.0 << 0.0 << 5.0 << 4.5 << 20.0;
        QTest::newRow("row holding 5 at 6") << 5.0 << 6.0 << 10.0 << 5.25 << 30.0;
        QTest::newRow("row holding nothing") << 0.0 << 6.0 << 5.0 << 4.5 << 30.0;
    }
    void executionMovesStockAtTheCostItLeftWith() {
        QFETCH(double, targetQty);
        QFETCH(double, targetCost);
        QFETCH(double, expectedQty);
        QFETCH(double, expectedCost);
        QFETCH(double, expectedRetail);
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 12, 4.5, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        if (targetQty >= 0)
            addStock(world.db(), P1, GZ, 2, targetQty, targetCost, {{QStringLiteral("xsprice"), 30.0}});
        transfer::Line l = line(1, d("5"), 4.5);
        l.rk_no = QStringLiteral("RK1");
        l.dbjg = d("5");  // the transfer price does not become the cost
        const QString number = saved(world.db(), {l});
        const Outcome o = transfer::execute(world.db(), number);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(qtyOf(world.db(), 1), 7.0);
        QCOMPARE(stockOf(world.db(), 1).number(0, QStringLiteral("costprice")), 4.5);
        const SqlTable target = stockOf(world.db(), 2);
        QCOMPARE(target.rowCount(), 1);
        QCOMPARE(target.number(0, QStringLiteral("qty")), expectedQty);
        QCOMPARE(target.number(0, QStringLiteral("costprice")), expectedCost);
        QCOMPARE(target.number(0, QStringLiteral("xsprice")), expectedRetail);
        if (targetQty < 0)
            QCOMPARE(target.text(0, QStringLiteral("rk_no")), QStringLiteral("RK1"));
        QCOMPARE(countRows(world.db(), QStringLiteral("dbmx"), QStringLiteral("bj=0")), 1);
    }

    // In the cost-layer mode a line moves only the layer it was composed
    // from, into the target's layer of that cost.
    void costLayerMovesOnlyItsLayer() {
        TestWorld world;
        shop(world.db());
        world.db().exec(QStringLiteral("update softsetup set pjdatasetup=1"));
        addStock(world.db(), P1, GZ, 1, 10, 4);
        addStock(world.db(), P1, GZ, 1, 10, 6);
        addStock(world.db(), P1, GZ, 2, 1, 6);
        const QString number = saved(world.db(), {line(1, d("3"), 6)});
        QVERIFY(transfer::execute(world.db(), number).ok);
        const SqlTable source = stockOf(world.db(), 1);
        QCOMPARE(source.number(0, QStringLiteral("qty")), 10.0);  // the layer at 4 untouched
        QCOMPARE(source.number(1, QStringLiteral("qty")), 7.0);
        const SqlTable target = stockOf(world.db(), 2);
        QCOMPARE(target.rowCount(), 1);
        QCOMPARE(target.number(0, QStringLiteral("qty")), 4.0);
        QCOMPARE(target.number(0, QStringLiteral("costprice")), 6.0);
    }

    // A document executed twice - by a double click, or from a second
    // workstation - moves stock once; its quantities cannot be changed after.
    void executedTwiceMovesStockOnce() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 10, 4);
        const QString number = saved(world.db(), {line(1, d("4"), 4)});
        QVERIFY(transfer::execute(world.db(), number).ok);
        QCOMPARE(transfer::execute(world.db(), number).message, transfer::alreadyExecuted);
        auto second = world.secondConnection();
        QCOMPARE(transfer::execute(*second, number).message, transfer::alreadyExecuted);
        QCOMPARE(qtyOf(world.db(), 1), 6.0);
        QCOMPARE(qtyOf(world.db(), 2), 4.0);
        QCOMPARE(transfer::correctQuantities(world.db(), number, {{1, P1, GZ, d("1")}}).message,
                 transfer::alreadyExecuted);
        QCOMPARE(world.db().scalar(QStringLiteral("select dbqty from dbmx")).toDouble(), 4.0);
        QVERIFY(transfer::pendingDocuments(world.db()).isEmpty());
    }

    // Each line leaves the source it was composed from; the execution list
    // shows the document once per source.
    void eachLineLeavesItsOwnSource() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 10, 4);
        addStock(world.db(), P1, GZ, 2, 10, 6);
        const QString number = saved(world.db(), {line(1, d("2"), 4), line(2, d("3"), 6)}, 3);
        QCOMPARE(transfer::pendingDocuments(world.db()).size(), 2);
        QVERIFY(transfer::execute(world.db(), number).ok);
        QCOMPARE(qtyOf(world.db(), 1), 8.0);
        QCOMPARE(qtyOf(world.db(), 2), 7.0);
        QCOMPARE(qtyOf(world.db(), 3), 5.0);
        QCOMPARE(stockOf(world.db(), 3).number(0, QStringLiteral("costprice")), 5.2);  // (2x4 + 3x6) / 5
    }

    // A line short of stock at execution stops the whole document: the
    // part is named, no line moves and the document stays pending.
    void shortageStopsTheWholeDocument() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 10, 4);
        addStock(world.db(), QStringLiteral("P2"), GZ, 1, 3, 2);
        const QString number = saved(world.db(), {line(1, d("4"), 4), line(1, d("3"), 2, QStringLiteral("P2"))});
        world.db().exec(QStringLiteral("update pjkctabx set qty=2 where pjcode='P2'"));  // sold since
        const Outcome o = transfer::execute(world.db(), number);
        QCOMPARE(o.message, QStringLiteral("配件编号：P2\r配件产地：广州\r的配件，库存数小于调拨数，请修正后调拨。"));
        QCOMPARE(qtyOf(world.db(), 1), 10.0);
        QCOMPARE(countRows(world.db(), QStringLiteral("pjkctabx"), QStringLiteral("kfcode=2")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("dbmx"), QStringLiteral("bj=1")), 2);
        QCOMPARE(transfer::pendingDocuments(world.db()).size(), 1);
    }

    // Correcting a pending quantity recomputes both amounts; a quantity not
    // above 0 is refused with nothing written.
    void correctingQuantities() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 10, 4.125);
        transfer::Line l = line(1, d("4"), 4.125);
        l.dbjg = d("4.5");
        const QString number = saved(world.db(), {l});
        QCOMPARE(transfer::correctQuantities(world.db(), number, {{1, P1, GZ, d("0")}}).message,
                 QStringLiteral("数量输入错误，请检查。"));
        QVERIFY(transfer::correctQuantities(world.db(), number, {{1, P1, GZ, d("3")}}).ok);
        const SqlTable rows = transfer::documentLines(world.db(), number);
        QCOMPARE(rows.decimal(0, QStringLiteral("dbqty")), d("3"));
        QCOMPARE(rows.decimal(0, QStringLiteral("dbhj")), d("13.5"));
        QCOMPARE(rows.decimal(0, QStringLiteral("dbjine")), d("12.38"));  // 12.375, halves to even
        QCOMPARE(transfer::executionStatus(rows), QStringLiteral("    本单调拨合计金额：13.5 元。"));
        QVERIFY(transfer::execute(world.db(), number).ok);
        QCOMPARE(qtyOf(world.db(), 2), 3.0);
    }
};

QTEST_GUILESS_MAIN(TransfersTest)
#include "test_transfers.moc"
