// The sales and requisition queries without a window: the date range on
// the date part of the stored date, warehouse and text filters, the total
// amount of a sale and its return, and the requisition side.

#include "app/query_totals.h"
#include "sales/sales_queries.h"
#include "support/test_support.h"

namespace {

// The amount the screen's totals line shows: the sum over the filtered rows
// as the line's own statement reads it.
Decimal totalAmount(const Db& db, const ListQuery& query, const ListFilterValues& values, const QString& column) {
    // Asks querytotals for one summed column labelled 总金额 with unit 元; the sum is read from the
    // first result row under the alias s0.
    const SqlStatement total =
        querytotals::statement(query, values, {{column, QStringLiteral("总金额"), QStringLiteral(" 元")}});
    // Read as a Decimal, so totals compare exactly.
    return db.select(total.sql, total.params).decimal(0, QStringLiteral("s0"));
}

// The header is inserted only when no header with that number exists, so several lines can share
// one sale; each line is priced 5, its amount qty × 5.
void line(Db& db, const QString& number, const QString& date, double qty, int kfcode,
          const QString& customer = QStringLiteral("张三")) {
    if (countRows(db, QStringLiteral("pjxsmxsum"), QStringLiteral("xs_no=:n"), {{QStringLiteral("n"), number}}) == 0)
        insertRow(db, QStringLiteral("pjxsmxsum"),
                  {{QStringLiteral("xs_no"), number},
                   {QStringLiteral("xs_date"), date},
                   {QStringLiteral("khcode"), QStringLiteral("K1")},
                   {QStringLiteral("khmc"), customer},
                   {QStringLiteral("czy"), QStringLiteral("管理员")},
                   {QStringLiteral("jbr"), QStringLiteral("李四")}});
    insertRow(db, QStringLiteral("pjxsmx"),
              {{QStringLiteral("xs_no"), number},
               {QStringLiteral("pjcode"), QStringLiteral("P%1").arg(kfcode)},
               {QStringLiteral("parea"), QStringLiteral("广州")},
               {QStringLiteral("pjname"), QStringLiteral("刹车片")},
               {QStringLiteral("chexi"), QStringLiteral("大众")},
               {QStringLiteral("chexing"), QStringLiteral("捷达")},
               {QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("xsqty"), qty},
               {QStringLiteral("xsprice"), 5},
               {QStringLiteral("xsjine"), qty * 5}});
}

// Worked data: July 1 sells 2 (10); July 10 returns 2 (-10); July 31 at 18:00 has 3 in 二仓 (15) and
// 1 with kfcode -1 (5); August 1 sells 4 (20). July thus holds 4 rows summing to 20.
void shop(Db& db) {
    addDepot(db, 1, QStringLiteral("主仓库"));
    addDepot(db, 2, QStringLiteral("二仓"));
    line(db, QStringLiteral("XS2024070001"), QStringLiteral("2024-07-01"), 2, 1);
    line(db, QStringLiteral("XS2024070002"), QStringLiteral("2024-07-10"), -2, 1);
    line(db, QStringLiteral("XS2024070003"), QStringLiteral("2024-07-31 18:00:00"), 3, 2, QStringLiteral("张三丰"));
    line(db, QStringLiteral("XS2024070003"), QStringLiteral("2024-07-31 18:00:00"), 1, -1, QStringLiteral("张三丰"));
    line(db, QStringLiteral("XS2024080001"), QStringLiteral("2024-08-01"), 4, 1);
}

}  // namespace

class SalesQueriesTest : public QObject {
    Q_OBJECT

private slots:
    void salesFilters_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        const QDate july1(2024, 7, 1), july31(2024, 7, 31);
        // All four July rows: 10 − 10 + 15 + 5 = 20.
        QTest::newRow("July: a sale, its return, a late evening sale") << july1 << july31 << ""
                                                                       << "" << 4 << "20";
        // Up to July 10: the sale and its return, 10 − 10 = 0.
        QTest::newRow("sale and its return add up to 0") << july1 << QDate(2024, 7, 10) << ""
                                                         << "" << 2 << "0";
        // July 31 to July 31 still catches the 18:00 lines, 15 + 5, since only the date part is
        // compared.
        QTest::newRow("the last day's evening counts") << july31 << july31 << ""
                                                       << "" << 2 << "20";
        // 二仓 holds one line, 15.
        QTest::newRow("one warehouse") << july1 << july31 << "cbck"
                                       << "二仓" << 1 << "15";
        // 仓 is part of both warehouse names yet matches neither, since the warehouse filter takes
        // the whole name.
        QTest::newRow("a warehouse by exact name") << july1 << july31 << "cbck"
                                                   << "仓" << 0 << "0";
        // The fragment 三丰 finds both lines of 张三丰.
        QTest::newRow("customer fragment") << july1 << july31 << "edtkh"
                                           << "三丰" << 2 << "20";
        // The number fragment 0002 picks the return alone, -10.
        QTest::newRow("document number fragment") << july1 << july31 << "edtdh"
                                                  << "0002" << 1 << "-10";
        QTest::newRow("operator") << july1 << july31 << "edtczy"
                                  << "管理" << 4 << "20";
        QTest::newRow("series") << july1 << july31 << "cbcx"
                                << "大众" << 4 << "20";
        // The underscore is taken literally: as a wildcard P_ would match P1 or P2, and here it
        // matches nothing.
        QTest::newRow("a fragment matches literally") << july1 << july31 << "edtpjh"
                                                      << "P_" << 0 << "0";
        // Only the August sale, 4 × 5 = 20.
        QTest::newRow("August") << QDate(2024, 8, 1) << QDate(2024, 8, 31) << ""
                                << "" << 1 << "20";
    }
    void salesFilters() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, rows);
        QFETCH(QString, total);
        TestWorld world;
        shop(world.db());
        // The date range goes under derq1 as a two-date list.
        ListFilterValues values{{QStringLiteral("derq1"), QVariantList{from, to}}};
        // An empty field name means no extra filter for this row.
        if (!field.isEmpty())
            values.insert(field, value);
        const ListQuery q = salesquery::salesQuery();
        // Rows are counted from the filtered statement; the total is built from the same query and
        // values.
        const SqlStatement s = q.filtered(values);
        QCOMPARE(world.db().select(s.sql, s.params).rowCount(), rows);
        QCOMPARE(totalAmount(world.db(), q, values, QStringLiteral("xsjine")), *Decimal::parse(total));
    }

    void validRange_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("valid");
        // A one-day range is valid; a reversed range or one without a start is not.
        QTest::newRow("one day") << QDate(2024, 7, 1) << QDate(2024, 7, 1) << true;
        QTest::newRow("reversed") << QDate(2024, 7, 2) << QDate(2024, 7, 1) << false;
        QTest::newRow("no start") << QDate() << QDate(2024, 7, 1) << false;
    }
    void validRange() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, valid);
        QCOMPARE(salesquery::validRange(from, to), valid);
    }

    // Empty until requisitions are posted; a posted one and its return are listed.
    void requisitions() {
        TestWorld world;
        const ListQuery q = salesquery::requisitionQuery();
        const ListFilterValues values{{QStringLiteral("derq1"), QVariantList{QDate(2024, 7, 1), QDate(2024, 7, 31)}}};
        SqlStatement s = q.filtered(values);
        // With no requisitions there are no rows, and the total equals a default Decimal.
        QCOMPARE(world.db().select(s.sql, s.params).rowCount(), 0);
        QCOMPARE(totalAmount(world.db(), q, values, QStringLiteral("lljine")), Decimal());
        // A requisition of 3 and its return of 1, each at 4 a piece, both on July 20.
        for (const auto& [number, qty] : {std::pair{"LL2024070001", 3.0}, std::pair{"LL2024070002", -1.0}}) {
            insertRow(world.db(), QStringLiteral("pjllmxsum"),
                      {{QStringLiteral("ll_no"), QLatin1String(number)},
                       {QStringLiteral("ll_date"), QStringLiteral("2024-07-20 09:00:00")},
                       {QStringLiteral("wx_no"), QStringLiteral("WX2024070001")},
                       {QStringLiteral("cpcode"), QStringLiteral("粤A12345")},
                       {QStringLiteral("khmc"), QStringLiteral("张三")}});
            insertRow(world.db(), QStringLiteral("pjllmx"),
                      {{QStringLiteral("ll_no"), QLatin1String(number)},
                       {QStringLiteral("pjcode"), QStringLiteral("P1")},
                       {QStringLiteral("kfcode"), 1},
                       {QStringLiteral("llqty"), qty},
                       {QStringLiteral("lljine"), qty * 4}});
        }
        s = q.filtered(values);
        QCOMPARE(world.db().select(s.sql, s.params).rowCount(), 2);
        // 3 × 4 − 1 × 4 = 8.
        QCOMPARE(totalAmount(world.db(), q, values, QStringLiteral("lljine")), Decimal::fromInt(8));
        ListFilterValues plate = values;
        // The plate fragment A123 matches 粤A12345 on both documents.
        plate.insert(QStringLiteral("edtcph"), QStringLiteral("A123"));
        s = q.filtered(plate);
        QCOMPARE(world.db().select(s.sql, s.params).rowCount(), 2);
    }
};

QTEST_MAIN(SalesQueriesTest)
#include "test_sales_queries.moc"
