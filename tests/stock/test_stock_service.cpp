// The stock service's issue and give-back (receipts are covered with the
// stock-in completion, here only the average's last digit): an issue takes
// only what a row holds, compared as decimals; a give-back raises the row or
// makes it again when it is gone; each works on the one row of its cost layer.

#include "data/posting.h"
#include "stock/stock_service.h"
#include "support/test_support.h"

namespace {

// Each call adds another P1/广州 row in warehouse 1 with a sale price of 20. Two calls with
// different costs make two cost layers, and two calls with equal costs make a duplicated key.
void stockRow(Db& db, double qty, double cost) {
    addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), 1, qty, cost, {{QStringLiteral("xsprice"), 20.0}});
}

// The rows are ordered by cost, so row 0 is the cheapest layer. In the cost-layer test, row 0 is
// the layer of cost 5 and row 1 the layer of cost 6.
SqlTable rows(Db& db) { return db.select(QStringLiteral("select * from pjkctabx order by costprice")); }

template <class Body>
auto posted(Database& db, Body&& body) {
    // Every service call in these tests goes through posting::run with the failure text 提交失败。. The
    // tests read ok, message and value from what it returns.
    return posting::run(db, QStringLiteral("提交失败。"), body);
}

}  // namespace

class StockServiceTest : public QObject {
    Q_OBJECT

private slots:
    // A receipt onto a row keeps the moving average at the double's full
    // precision: every digit as the held and the received amounts give it.
    void receiptKeepsTheAverageToTheLastDigit_data() {
        QTest::addColumn<double>("heldQty");
        QTest::addColumn<double>("heldCost");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<QString>("amount");
        // The expected average is written as text with 17 significant digits, the precision the
        // 'g', 17 formatting gives, so a single lost bit in the average would show as a mismatch.
        QTest::addColumn<QString>("cost");  // 17 significant digits
        // The amount is 0.7 × 0.2 = 0.14. The average is (3 × 0.1 + 0.14) / (3 + 0.7) = 0.44 / 3.7
        // = 0.118918….
        QTest::newRow("3 at 0.1 and 0.7 at 0.2") << 3.0 << 0.1 << "0.7"
                                                 << "0.2"
                                                 << "0.14"
                                                 << "0.11891891891891893";
        // (200 × 0.01 + 2) / 300 = 4 / 300, which rounds to 0.013333333333333334 at the last
        // digit.
        QTest::newRow("200 at 0.01 and 100 at 0.02") << 200.0 << 0.01 << "100"
                                                     << "0.02"
                                                     << "2"
                                                     << "0.013333333333333334";
        // (1 × 1/3 + 1) / 3 = 4/9. The double held for a third carries its own rounding into the
        // result.
        QTest::newRow("1 at a third and 2 at 0.5") << 1.0 << 1.0 / 3 << "2"
                                                   << "0.5"
                                                   << "1"
                                                   << "0.44444444444444442";
    }
    void receiptKeepsTheAverageToTheLastDigit() {
        QFETCH(double, heldQty);
        QFETCH(double, heldCost);
        QFETCH(QString, qty);
        QFETCH(QString, unitCost);
        QFETCH(QString, amount);
        QFETCH(QString, cost);
        TestWorld world;
        stockRow(world.db(), heldQty, heldCost);
        stock::Receipt receipt;
        receipt.pjcode = QStringLiteral("P1");
        receipt.parea = QStringLiteral("广州");
        receipt.kfcode = 1;
        receipt.qty = d(qty);
        receipt.unitCost = d(unitCost);
        receipt.amount = d(amount);
        const Outcome in = posted(world.db(), [&] { return stock::receive(world.db(), receipt); });
        QVERIFY2(in.ok, qPrintable(in.message));
        // Comparing the text rather than the double means any difference in the 17 digits fails
        // the test.
        QCOMPARE(QString::number(rows(world.db()).number(0, QStringLiteral("costprice")), 'g', 17), cost);
    }

    void issueTakesOnlyWhatTheRowHolds_data() {
        QTest::addColumn<double>("held");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("left");
        QTest::newRow("part of it") << 5.0 << "2" << true << 3.0;
        QTest::newRow("all of it") << 5.0 << "5" << true << 0.0;
        // A request just above what the row holds is refused, and the row keeps its 5.
        QTest::newRow("more than held") << 5.0 << "5.01" << false << 5.0;
        // The double sum 0.1 + 0.2 lies just above 0.3. Because it is compared as a decimal, an
        // issue of 0.3 takes the whole row, and the check at the end allows the leftover within
        // 1e-12.
        QTest::newRow("a sum held as a double") << 0.1 + 0.2 << "0.3" << true << 0.0;
        // A row already below zero cannot give even 1, and it stays at -1.
        QTest::newRow("a negative row") << -1.0 << "1" << false << -1.0;
    }
    void issueTakesOnlyWhatTheRowHolds() {
        QFETCH(double, held);
        QFETCH(QString, wanted);
        QFETCH(bool, ok);
        QFETCH(double, left);
        TestWorld world;
        stockRow(world.db(), held, 4.5);
        const auto out = posted(world.db(), [&] {
            return stock::issue(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, *Decimal::parse(wanted),
                                             std::nullopt, QStringLiteral("库存数小于销售数，请修正后销售。")});
        });
        QCOMPARE(out.ok, ok);
        // On success the issue reports the cost of the row it took from.
        if (ok)
            QCOMPARE(out.value.costprice, 4.5);
        else
            QCOMPARE(out.message,
                     QStringLiteral("配件编号：P1\r配件产地：广州\r的配件，库存数小于销售数，请修正后销售。"));
        QVERIFY(qAbs(rows(world.db()).number(0, QStringLiteral("qty")) - left) < 1e-12);
    }

    void issueWithoutAStockRowIsAShortage() {
        TestWorld world;
        const auto out = posted(world.db(), [&] {
            return stock::issue(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("1"), std::nullopt});
        });
        QVERIFY(!out.ok);
        // A refused issue leaves the table empty: no row is made with a negative quantity.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjkctabx")), 0);
    }

    // In the cost-layer mode only the layer the goods came from changes.
    void issueAndGiveBackStayInTheirCostLayer() {
        TestWorld world;
        stockRow(world.db(), 2, 5);
        stockRow(world.db(), 3, 6);
        auto out = posted(world.db(), [&] {
            // An issue of 3 at cost 6 empties the layer of cost 6, even though the two layers
            // together hold 5, and the layer of cost 5 keeps its 2.
            return stock::issue(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("3"), 6.0});
        });
        QVERIFY(out.ok);
        QCOMPARE(rows(world.db()).number(0, QStringLiteral("qty")), 2.0);
        QCOMPARE(rows(world.db()).number(1, QStringLiteral("qty")), 0.0);
        // The layer of cost 5 cannot give 3.
        out = posted(world.db(), [&] {
            return stock::issue(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("3"), 5.0});
        });
        // The layer of cost 5 holds only 2, so this issue is refused even though the layers
        // together hold 2 + 0 and the part as a whole had stock.
        QVERIFY(!out.ok);
        const Outcome back = posted(world.db(), [&] {
            // Giving back 1 at cost 6 raises only that layer, from 0 to 1.
            return stock::giveBack(world.db(),
                                   {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("1"), 6.0, std::nullopt, true});
        });
        QVERIFY(back.ok);
        QCOMPARE(rows(world.db()).number(0, QStringLiteral("qty")), 2.0);
        QCOMPARE(rows(world.db()).number(1, QStringLiteral("qty")), 1.0);
    }

    void giveBackRaisesOrMakesTheRowAgain() {
        TestWorld world;
        stockRow(world.db(), 1, 4);
        Outcome out = posted(world.db(), [&] {
            // 2.5 is given back at cost 9 onto a row of 1 at cost 4. The row becomes 3.5 and keeps
            // its cost of 4.
            return stock::giveBack(world.db(),
                                   {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("2.5"), 9.0, std::nullopt});
        });
        QVERIFY(out.ok);
        QCOMPARE(rows(world.db()).number(0, QStringLiteral("qty")), 3.5);
        QCOMPARE(rows(world.db()).number(0, QStringLiteral("costprice")), 4.0);  // the row's cost stays
        // With the rows gone, the next give-back has to make the row again.
        world.db().exec(QStringLiteral("delete from pjkctabx"));
        out = posted(world.db(), [&] {
            // The remade row takes the given cost, 9, and the first of the prices, 12, as its sale
            // price.
            return stock::giveBack(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("2"), 9.0,
                                                stock::Prices{d("12"), d("11"), d("10"), d("9")}});
        });
        QVERIFY(out.ok);
        const SqlTable made = rows(world.db());
        QCOMPARE(made.rowCount(), 1);
        QCOMPARE(made.number(0, QStringLiteral("qty")), 2.0);
        QCOMPARE(made.number(0, QStringLiteral("costprice")), 9.0);
        QCOMPARE(made.number(0, QStringLiteral("xsprice")), 12.0);
    }

    // Only the first of two rows of one key changes (a duplicate left from
    // an earlier cost-layer period), never both.
    void oneRowOfADuplicatedKey() {
        TestWorld world;
        stockRow(world.db(), 1, 4);
        stockRow(world.db(), 1, 4);
        // Two rows of 1 share one key. Issuing 1 leaves a total of 1, so only one row was lowered.
        const auto out = posted(world.db(), [&] {
            return stock::issue(world.db(), {QStringLiteral("P1"), QStringLiteral("广州"), 1, d("1"), std::nullopt});
        });
        QVERIFY(out.ok);
        QCOMPARE(world.db().scalar(QStringLiteral("select sum(qty) from pjkctabx")).toDouble(), 1.0);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(StockServiceTest)
#include "test_stock_service.moc"
