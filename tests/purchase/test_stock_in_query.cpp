// The stock-in and return query: posted lines only (a pending stock-in is
// neither listed nor counted), lines without a series listed while no
// filter is set, both dates included, the totals line and the viewer.

#include "purchase/stock_in_queries.h"
#include "purchase/ui/stock_in_query_screen.h"
#include "purchase/ui/stock_in_viewer.h"
#include "support/test_support.h"

#include <QTableView>

namespace {

// Writes one header row into rkmxsum and one rkmx row per entry of `lines`. Each line gets the
// header's rk_no, which is how the query pairs lines with their document. A non-zero `rkjd` marks
// the document as pending; RK3 below uses 1 and drops out of every result.
void document(Db& db, const QString& number, const QString& date, int rkjd, const QString& supplier,
              const QList<QVariantMap>& lines) {
    insertRow(db, QStringLiteral("rkmxsum"),
              {{"rk_no", number},
               {"rk_date", date},
               {"rkjd", rkjd},
               {"gname", supplier},
               {"kfcode", 1},
               {"czy", "管理员"},
               {"cg_name", "王五"}});
    // `line` is a copy, so adding rk_no leaves the caller's list untouched.
    for (QVariantMap line : lines) {
        line.insert(QStringLiteral("rk_no"), number);
        insertRow(db, QStringLiteral("rkmx"), line);
    }
}

// The amount rkjine is stored as qty times price, so P1 at 10 by 4 is 40. An invalid QVariant as
// `series` stores a line with no chexi.
QVariantMap line(const char* code, double qty, double price, const QVariant& series = QStringLiteral("朗逸")) {
    return {{"pjcode", code}, {"parea", "国产"},       {"pjname", "配件"}, {"rkqty", qty},
            {"rkdj", price},  {"rkjine", qty * price}, {"chexi", series}};
}

// Amounts: RK1 has 40 (P1) and 15 (P2, no series), and RK2 returns -16. RK3 is pending and RK4
// falls on the day after the range. With no filter the total is 40 + 15 - 16 = 39.
void shop(Db& db) {
    addDepot(db, 1, QStringLiteral("主仓库"));
    document(db, QStringLiteral("RK1"), QStringLiteral("2024-07-01 09:00:00"), 0, QStringLiteral("华通汽配"),
             {line("P1", 10, 4), line("P2", 2, 7.5, QVariant())});
    // The last second of the end day.
    document(db, QStringLiteral("RK2"), QStringLiteral("2024-07-15 23:59:59"), 0, QStringLiteral("远大配件"),
             {line("P1", -4, 4)});
    // 华通汽配 here would add 100 to the supplier row if pending documents were counted.
    document(db, QStringLiteral("RK3"), QStringLiteral("2024-07-10 09:00:00"), 1, QStringLiteral("华通汽配"),
             {line("P3", 100, 1)});
    // Midnight of the next day lies outside a range that ends on 2024-07-15.
    document(db, QStringLiteral("RK4"), QStringLiteral("2024-07-16 00:00:00"), 0, QStringLiteral("华通汽配"),
             {line("P4", 1, 1)});
}

}  // namespace

class StockInQueryTest : public QObject {
    Q_OBJECT
private slots:
    void postedLinesWithTotals_data() {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("totals");
        QTest::newRow("no filter: pending and later days left out")
            << QString() << QString() << QStringList{"RK1", "RK1", "RK2"} << "记录数：3 条，总金额：39。";
        // The fragment 华通 matches RK1, RK3 and RK4. Only RK1 is posted and in range, so the total
        // is 40 + 15 = 55.
        QTest::newRow("supplier fragment")
            << "华通" << QString() << QStringList{"RK1", "RK1"} << "记录数：2 条，总金额：55。";
        // With a series filter set, the P2 line without a series is no longer listed. The total is
        // 40 - 16 = 24.
        QTest::newRow("series fragment") << QString() << "朗" << QStringList{"RK1", "RK2"}
                                         << "记录数：2 条，总金额：24。";
    }

    void postedLinesWithTotals() {
        QFETCH(QString, supplier);
        QFETCH(QString, series);
        QFETCH(QStringList, numbers);
        QFETCH(QString, totals);
        TestWorld world;
        shop(world.db());
        StockInQueryScreen screen;
        screen.show();
        // Sets the date range for the filter named "derq1". Both ends are inclusive, so RK2 at
        // 23:59:59 on the 15th is included.
        screen.setFilterDates(QStringLiteral("derq1"), QDate(2024, 7, 1), QDate(2024, 7, 15));
        setText(&screen, QStringLiteral("edtgys"), supplier);
        setText(&screen, QStringLiteral("cbcx"), series);
        // ToolButton3 runs the query with the filters typed above.
        click(&screen, QStringLiteral("ToolButton3"));
        QStringList listed;
        for (int r = 0; r < screen.rowCount(); ++r)
            listed << screen.model()->value(r, QStringLiteral("rk_no")).toString();
        // Sorted because the test does not depend on the grid's row order.
        listed.sort();
        QCOMPARE(listed, numbers);
        QCOMPARE(screen.totalsText(), totals);
    }

    void viewerShowsTheReturn() {
        TestWorld world;
        shop(world.db());
        StockInQueryScreen screen;
        screen.show();
        // A one-day range on the 15th leaves only the return RK2.
        screen.setFilterDates(QStringLiteral("derq1"), QDate(2024, 7, 15), QDate(2024, 7, 15));
        click(&screen, QStringLiteral("ToolButton3"));
        QCOMPARE(screen.rowCount(), 1);
        // The viewer expectation is registered before the click that opens it. The check runs
        // while the dialog is open.
        world.dialogs.expect<StockInViewer>(QStringLiteral("TJH_rkylFrm"), [](StockInViewer& viewer) {
            QVERIFY(viewer.document().isReturn);
            QCOMPARE(viewer.document().header.text(0, QStringLiteral("rk_no")), QStringLiteral("RK2"));
        });
        click(&screen, QStringLiteral("ToolButton5"));
        // No expectation is left over, so the viewer did open.
        QCOMPARE(world.dialogs.pending(), 0);
    }
};

QTEST_MAIN(StockInQueryTest)
#include "test_stock_in_query.moc"
