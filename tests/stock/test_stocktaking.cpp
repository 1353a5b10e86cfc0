// Stocktaking and correction: the count sheet lists a warehouse's rows,
// those at 0 included; a correction sets the one stock row to the counted
// value (cost kept, so later averages build on the counted quantity) and
// records what it replaced with the part's own texts; refusals write
// nothing; the correction list's date range includes its end day.

#include "app/list_query.h"
#include "data/posting.h"
#include "stock/stock_service.h"
#include "stock/stocktaking.h"
#include "support/test_support.h"

namespace {

// P1 and GZ are the part code and origin that together name the one part; every stock row,
// correction and count-sheet check in this file uses the pair.
const QString P1 = QStringLiteral("P1");
const QString GZ = QStringLiteral("广州");
// The fixed moment handed to correct; the record's xz_date must start with this day, and the
// end-day test passes a later moment of the same day instead.
const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 0));

// Warehouse 2 gets no stock here, so a filter on 二号库 finds nothing of this part; the part's name,
// chexi and chexing texts are the ones a correction record must copy.
void shop(Db& db) {
    addDepot(db, 1, QStringLiteral("一号库"));
    addDepot(db, 2, QStringLiteral("二号库"));
    addPart(db, P1, GZ,
            {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")},
             {QStringLiteral("chexi"), QStringLiteral("丰田")},
             {QStringLiteral("chexing"), QStringLiteral("卡罗拉")}});
    // The single stock row: warehouse 1, 5 held at cost 4; the averages, the 5 read as replaced
    // and the refusal checks all start from these two numbers.
    addStock(db, P1, GZ, 1, 5, 4);
}

// Every correction carries the same number, warehouse 1 and P1/GZ, so only the counted value and
// the reason vary between cases; the number reappears as xz_no.
stocktaking::Correction correction(const QString& counted, const QString& remark = QStringLiteral("盘点")) {
    return {QStringLiteral("20240715103000"), 1, P1, GZ, counted, remark};
}

// The default sort, from effectiveSort of no choice, fixes the row order, which the count-sheet
// test relies on when it reads P2 at index 1.
SqlTable rowsOf(Db& db, const ListQuery& q, const ListFilterValues& values) {
    const SqlStatement st = q.all(values, q.effectiveSort({}));
    return db.select(st.sql, st.params);
}

}  // namespace

class StocktakingTest : public QObject {
    Q_OBJECT

private slots:
    // Counted below and above the books: the row takes the count, its cost
    // stays, and a later receipt averages over the counted quantity.
    void correctionUpAndDown_data() {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<double>("averageAfterReceipt");  // receipt of 1 at 8
        QTest::newRow("5 counted as 3") << "3" << 5.0;    // (3x4 + 8) / 4
        QTest::newRow("5 counted as 7") << "7" << 4.5;    // (7x4 + 8) / 8
        // Counted as 0 leaves nothing to average with, so the cost becomes the receipt's own: (0x4
        // + 8) / 1 = 8.
        QTest::newRow("5 counted as 0") << "0" << 8.0;
    }
    void correctionUpAndDown() {
        QFETCH(QString, counted);
        QFETCH(double, averageAfterReceipt);
        TestWorld world;
        shop(world.db());
        // The reason is padded with spaces to show it is stored trimmed, as 盘亏.
        const Outcome o = stocktaking::correct(world.db(), correction(counted, QStringLiteral(" 盘亏 ")), now);
        QVERIFY2(o.ok, qPrintable(o.message));
        const SqlTable row = world.db().select(QStringLiteral("select qty,costprice from pjkctabx"));
        QCOMPARE(row.decimal(0, QStringLiteral("qty")), d(counted));
        // The count changes only the quantity; the cost of 4 stays, which is what makes the
        // averages in the data rows come out.
        QCOMPARE(row.number(0, QStringLiteral("costprice")), 4.0);
        const SqlTable record = world.db().select(QStringLiteral("select * from kcxz"));
        QCOMPARE(record.rowCount(), 1);
        QCOMPARE(record.text(0, QStringLiteral("xz_no")), QStringLiteral("20240715103000"));
        // The replaced quantity is the booked 5, not the counted value.
        QCOMPARE(record.number(0, QStringLiteral("xzq_qty")), 5.0);
        QCOMPARE(record.decimal(0, QStringLiteral("xzh_qty")), d(counted));
        QCOMPARE(record.text(0, QStringLiteral("pjname")), QStringLiteral("机油滤清器"));
        QCOMPARE(record.text(0, QStringLiteral("chexi")), QStringLiteral("丰田"));
        QCOMPARE(record.text(0, QStringLiteral("chexing")), QStringLiteral("卡罗拉"));
        QCOMPARE(record.text(0, QStringLiteral("remark")), QStringLiteral("盘亏"));
        QVERIFY(record.text(0, QStringLiteral("xz_date")).startsWith(QStringLiteral("2024-07-15")));

        const Outcome received = posting::run(world.db(), QStringLiteral("提交失败。"), [&] {
            // A receipt of 1 at 8 into the corrected row; its new cost is averaged over the
            // counted quantity, not the 5 on the books before.
            return stock::receive(world.db(), {P1, GZ, 1, d("1"), d("8"), d("8"), {}, QString(), false});
        });
        QVERIFY(received.ok);
        QCOMPARE(world.db().scalar(QStringLiteral("select costprice from pjkctabx")).toDouble(), averageAfterReceipt);
    }

    // The record keeps the quantity the count replaced, read when it is
    // written: a sale since the row was shown is accounted for.
    void recordKeepsWhatWasReplaced() {
        TestWorld world;
        shop(world.db());
        // Reads the row as the screen shows it, before anything else changes it.
        const auto shown = stocktaking::stockRow(world.db(), 1, P1, GZ);
        QCOMPARE(shown.value.qty, 5.0);
        // A direct write standing in for a sale between showing the row and posting the count.
        world.db().exec(QStringLiteral("update pjkctabx set qty=4"));  // sold one meanwhile
        QVERIFY(stocktaking::correct(world.db(), correction(QStringLiteral("3")), now).ok);
        // The record holds 4, read when it is written, not the 5 that was shown.
        QCOMPARE(world.db().scalar(QStringLiteral("select xzq_qty from kcxz")).toDouble(), 4.0);
        QCOMPARE(world.db().scalar(QStringLiteral("select qty from pjkctabx")).toDouble(), 3.0);
    }

    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("secondLayer");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("修正值、说明不能空。");
        const QString failed = QStringLiteral("修正失败，请检查输入信息。");
        QTest::newRow("no value") << ""
                                  << "盘点" << false << empty;
        // A reason of a single space counts as empty, so it is trimmed before the emptiness check.
        QTest::newRow("no reason") << "3"
                                   << " " << false << empty;
        QTest::newRow("not a number") << "3a"
                                      << "盘点" << false << failed;
        QTest::newRow("negative") << "-1"
                                  << "盘点" << false << failed;
        // A second row for the same part and warehouse, at another cost, leaves correct without a
        // single row to change, so it refuses with chooseFirst.
        QTest::newRow("two cost layers") << "3"
                                         << "盘点" << true << stocktaking::chooseFirst;
    }
    void refusalsWriteNothing() {
        QFETCH(QString, counted);
        QFETCH(QString, remark);
        QFETCH(bool, secondLayer);
        QFETCH(QString, message);
        TestWorld world;
        shop(world.db());
        if (secondLayer)
            addStock(world.db(), P1, GZ, 1, 2, 6);
        QCOMPARE(stocktaking::correct(world.db(), correction(counted, remark), now).message, message);
        // Nothing written: no record, and the cost-4 row still holds 5; the filter on cost picks
        // it out when the second layer exists.
        QCOMPARE(countRows(world.db(), QStringLiteral("kcxz")), 0);
        QCOMPARE(world.db().scalar(QStringLiteral("select qty from pjkctabx where costprice=4")).toDouble(), 5.0);
    }

    // The count sheet of a warehouse lists its rows holding 0 as well, and
    // only the series asked for.
    void countSheetListsTheWarehouse() {
        TestWorld world;
        shop(world.db());
        addPart(world.db(), QStringLiteral("P2"), GZ, {{QStringLiteral("chexi"), QStringLiteral("本田")}});
        // P2 holds 0 in warehouse 1 and 9 in warehouse 2, so the warehouse filter must keep the
        // first row and drop the second.
        addStock(world.db(), QStringLiteral("P2"), GZ, 1, 0, 3);
        addStock(world.db(), QStringLiteral("P2"), GZ, 2, 9, 3);
        const ListQuery q = stocktaking::countSheetQuery();
        SqlTable rows = rowsOf(world.db(), q, {{QStringLiteral("cbck"), QStringLiteral("一号库")}});
        QCOMPARE(rows.rowCount(), 2);
        // Under the default order P1 comes first and P2 second.
        QCOMPARE(rows.text(1, QStringLiteral("pjcode")), QStringLiteral("P2"));
        QCOMPARE(rows.number(1, QStringLiteral("qty")), 0.0);
        QCOMPARE(rows.text(1, QStringLiteral("pds")), QString());
        rows = rowsOf(
            world.db(), q,
            {{QStringLiteral("cbck"), QStringLiteral("一号库")}, {QStringLiteral("cbcx"), QStringLiteral("丰")}});
        QCOMPARE(rows.rowCount(), 1);
        // The totals count the same warehouse's rows, the 0 row included: 2.
        QCOMPARE(stocktaking::countSheetTotals()(world.db(), {{QStringLiteral("cbck"), QStringLiteral("一号库")}}),
                 QStringLiteral("配件记录数共计：2 条。"));
    }

    // The list's date range includes corrections made late on its end day.
    void correctionListIncludesTheEndDay() {
        TestWorld world;
        shop(world.db());
        // Posted one second before midnight, so a range ending on 15 July finds it only if its end
        // day is counted whole.
        QVERIFY(stocktaking::correct(world.db(), correction(QStringLiteral("3")),
                                     QDateTime(QDate(2024, 7, 15), QTime(23, 59, 59)))
                    .ok);
        const ListQuery q = stocktaking::correctionsQuery();
        // Every listing filters on warehouse 1 and passes the date range as a two-date list under
        // derq1.
        auto listed = [&](QDate from, QDate to) {
            return rowsOf(world.db(), q,
                          {{QStringLiteral("cbck"), QStringLiteral("一号库")},
                           {QStringLiteral("derq1"), QVariantList{from, to}}})
                .rowCount();
        };
        QCOMPARE(listed(QDate(2024, 7, 1), QDate(2024, 7, 15)), 1);
        // A range starting the day after excludes the correction.
        QCOMPARE(listed(QDate(2024, 7, 16), QDate(2024, 7, 31)), 0);
        // The correction was for warehouse 1, so warehouse 2 lists none.
        QCOMPARE(rowsOf(world.db(), q, {{QStringLiteral("cbck"), QStringLiteral("二号库")}}).rowCount(), 0);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a widget application, since only the services and list
// queries are used.
QTEST_GUILESS_MAIN(StocktakingTest)
#include "test_stocktaking.moc"
