// The business reports over a small shop: profit by part and by customer in
// each source mode (rates of losses, the totals row's rate to two decimals
// and last, parts whose amounts cancel left out), the mechanics' labour (an
// order counted once per mechanic) and the repair categories with their
// detail rows.

#include "reports/business_reports.h"
#include "support/test_support.h"

#include <QTest>

using namespace bizreports;

namespace {

const QDate day(2024, 7, 10);

// One outgoing line with its header: a sale (pjxsmx) or a requisition (pjllmx).
struct Line {
    bool sale = true;
    QString no, customer, part;
    // amount is the line's total charge, not a unit price: the reports take profit as amount minus
    // qty times cost, so 200 − 2 × 75 gives 50, and the rate is profit over amount in percent, 50
    // / 200 giving 25.
    double qty = 1, cost = 0, amount = 0;
    // Stored as kfcode, the warehouse code that the filters and the per-warehouse pages compare
    // against; the default 1 matches filter().
    int depot = 1;
    // Only the header keeps the date, so the first line added under a number decides it; a later
    // line's date is never written.
    QString date = QStringLiteral("2024-07-10 09:00:00");
};

// Writes a header the first time a number is seen, then one line under it. Several Line values
// with the same no and sale flag make one document with several lines.
void addLine(Db& db, const Line& l) {
    const QString lines = l.sale ? QStringLiteral("pjxsmx") : QStringLiteral("pjllmx");
    const QString header = l.sale ? QStringLiteral("pjxsmxsum") : QStringLiteral("pjllmxsum");
    const QString key = l.sale ? QStringLiteral("xs_no") : QStringLiteral("ll_no");
    const QString prefix = l.sale ? QStringLiteral("xs") : QStringLiteral("ll");
    // The existence check is what lets two lines share a header; a second header for the same
    // number would count the document twice. A later line's customer is dropped as well.
    if (countRows(db, header, key + QStringLiteral("=:n"), {{QStringLiteral("n"), l.no}}) == 0)
        insertRow(db, header,
                  {{key, l.no}, {prefix + QStringLiteral("_date"), l.date}, {QStringLiteral("khmc"), l.customer}});
    // pjname is a fixed prefix plus the part code, so a part-name fragment such as the one in
    // profitFilters matches exactly one part.
    insertRow(db, lines,
              {{key, l.no},
               {QStringLiteral("pjcode"), l.part},
               {QStringLiteral("pjname"), QStringLiteral("配件") + l.part},
               {QStringLiteral("parea"), QStringLiteral("国产")},
               {QStringLiteral("kfcode"), l.depot},
               {prefix + QStringLiteral("qty"), l.qty},
               {QStringLiteral("costprice"), l.cost},
               {prefix + QStringLiteral("jine"), l.amount}});
}

// Warehouse 1 and a range from nine days before the day to twenty after, so every default line
// date falls inside while the line in profitFilters dated past day + 20 does not.
ProfitFilter filter(Source source) {
    ProfitFilter f;
    f.warehouse = 1;
    f.from = day.addDays(-9);
    f.to = day.addDays(20);
    f.source = source;
    return f;
}

// The report's rows as "key lr lrl" texts, the totals row included.
QStringList profitRows(const SqlTable& t, const QString& keyColumn) {
    // Decimals print trimmed, so 25.00 reads "25" and 12.333… rounded by the report reads "12.33".
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << QStringLiteral("%1 %2 %3")
                   .arg(t.text(r, keyColumn), t.decimal(r, QStringLiteral("lr")).toString(),
                        t.decimal(r, QStringLiteral("lrl")).toString());
    return out;
}

// The order's own state copies jszt only when it is the settled value; any other jszt, such as the
// pending one in the labour test, leaves the order in the fixed open state while the expense row
// keeps the given jszt.
void settleOrder(Db& db, const QString& no, const QString& category, const QString& jszt, const QVariantMap& more) {
    addRepairOrder(db, no, jszt == QStringLiteral("已结") ? jszt : QStringLiteral("在修"),
                   {{QStringLiteral("flmc"), category}});
    QVariantMap row{{QStringLiteral("wx_no"), no},
                    {QStringLiteral("jszt"), jszt},
                    {QStringLiteral("js_date"), QStringLiteral("2024-07-10 17:00:00")}};
    // Entries in more are merged last, so a key there replaces the wx_no, jszt or js_date set
    // above.
    row.insert(more);
    insertRow(db, QStringLiteral("wx_expense"), row);
}

void addItem(Db& db, const QString& order, const QString& item, const QString& mechanic, double hours, double fee) {
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), order},
               {QStringLiteral("xmdm"), item},
               {QStringLiteral("xmmc"), QStringLiteral("项目") + item},
               {QStringLiteral("wx_man"), mechanic},
               {QStringLiteral("man_haur"), hours},
               {QStringLiteral("wxgsjine"), fee}});
}

// The rows as texts of the first column and the given figures.
QStringList figureRows(const SqlTable& t, const QStringList& columns) {
    // The key is whatever column the report puts first (salesman, series, model or warehouse
    // name), so one helper serves every page in the salesmen and summary tests.
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList row{t.text(r, t.columns.first())};
        for (const QString& c : columns)
            row << t.decimal(r, c).toString();
        out << row.join(QLatin1Char(' '));
    }
    return out;
}

// Sales of two salesmen in two warehouses (a return among them), a
// requisition, and a posted and a pending stock-in, with series and models.
void addSalesmenShop(Db& db) {
    // Two warehouses so the summary has one row per code and the salesman report can show it
    // ignores the warehouse.
    addDepot(db, 1, QStringLiteral("总库"));
    addDepot(db, 2, QStringLiteral("分库"));
    // X1 earns 200 − 150 = 50; X2 in warehouse 2 loses 100 − 113 = 13; X3 is a return of one A,
    // charged −100 at cost −75; L1 is a requisition earning 50 − 30 = 20.
    addLine(db, {true, "X1", "甲", "A", 2, 75, 200});
    addLine(db, {true, "X2", "乙", "B", 1, 113, 100, 2});
    addLine(db, {true, "X3", "甲", "A", -1, 75, -100});
    addLine(db, {false, "L1", "丙", "A", 1, 30, 50});
    // Every sales header except X2 gets jbr Wang, so Wang owns X1 and its return X3 while Li owns
    // X2; the requisition header lives in another table and has no salesman.
    db.exec(QStringLiteral("update pjxsmxsum set jbr='Wang' where xs_no<>'X2'"));
    db.exec(QStringLiteral("update pjxsmxsum set jbr='Li' where xs_no='X2'"));
    // Everything starts as one series and model; X2 then moves to its own series, and X3 keeps the
    // series but takes another model, so by series Wang has one row and by model two.
    db.exec(QStringLiteral("update pjxsmx set chexi='VW',chexing='Jetta'"));
    db.exec(QStringLiteral("update pjxsmx set chexi='Toyota',chexing='Corolla' where xs_no='X2'"));
    db.exec(QStringLiteral("update pjxsmx set chexing='Polo' where xs_no='X3'"));
    db.exec(QStringLiteral("update pjllmx set chexi='VW',chexing='Jetta'"));
    // rkjd 0 posts R1 and 1 leaves R2 pending; only R1's 500 may appear as stock-in cost, which
    // partsSummaryPages checks.
    for (const auto& [no, rkjd, amount] : {std::tuple{"R1", 0, 500.0}, std::tuple{"R2", 1, 999.0}}) {
        insertRow(db, QStringLiteral("rkmxsum"),
                  {{QStringLiteral("rk_no"), QLatin1String(no)},
                   {QStringLiteral("rk_date"), QStringLiteral("2024-07-10 08:00:00")},
                   {QStringLiteral("kfcode"), 1},
                   {QStringLiteral("rkjd"), rkjd}});
        insertRow(db, QStringLiteral("rkmx"),
                  {{QStringLiteral("rk_no"), QLatin1String(no)},
                   {QStringLiteral("pjcode"), QStringLiteral("A")},
                   {QStringLiteral("chexi"), QStringLiteral("VW")},
                   {QStringLiteral("chexing"), QStringLiteral("Jetta")},
                   {QStringLiteral("rkjine"), amount}});
    }
}

}  // namespace

// Every slot builds its own TestWorld, so no slot sees rows another one wrote.
class BusinessReportsTest : public QObject {
    Q_OBJECT
private slots:
    void partProfitBySource_data();
    void partProfitBySource();
    void profitFilters();
    void customerProfitBySource_data();
    void customerProfitBySource();
    void mechanicsCountEachOrderOncePerMechanic();
    void repairCategories();
    void salesmen();
    void partsSummaryPages();
    void costCheckLines_data();
    void costCheckLines();
    void costCheckListsSettledOrders();
    void reconcileStockIns();
    void reconcileSales();
};

void BusinessReportsTest::partProfitBySource_data() {
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("rows");
    // Rates of gains and losses; the totals rate is 37 / 300 to two decimals.
    QTest::newRow("sales, gain and loss")
        << QList<Line>{{true, "X1", "甲", "A", 2, 75, 200}, {true, "X1", "甲", "B", 1, 113, 100}} << int(Source::Sales)
        << QStringList{"A 50 25", "B -13 -13", "合计 37 12.33"};
    // A loss in the mixed mode gives the negative rate, not the loss.
    QTest::newRow("mixed, loss") << QList<Line>{{true, "X1", "甲", "A", 1, 100, 80}} << int(Source::Both)
                                 << QStringList{"A -20 -25", "合计 -20 -25"};
    // Sold and requisitioned: one row with both added up.
    QTest::newRow("mixed, both sides added")
        << QList<Line>{{true, "X1", "甲", "A", 1, 30, 50}, {false, "L1", "乙", "A", 2, 30, 150}} << int(Source::Both)
        << QStringList{"A 110 55", "合计 110 55"};
    // Each side's cost is rounded to cents, halves to even, before the sides
    // are added: 0.12 + 0.12, not round(0.25) or 0.13 + 0.13.
    QTest::newRow("mixed, each side's cost rounded")
        << QList<Line>{{true, "X1", "甲", "A", 1, 0.125, 1}, {false, "L1", "乙", "A", 1, 0.125, 1}} << int(Source::Both)
        << QStringList{"A 1.76 88", "合计 1.76 88"};
    // A sale and a requisition return that cancel: left out, no error.
    QTest::newRow("mixed, amounts cancel") << QList<Line>{{true, "X1", "甲", "A", 1, 30, 50},
                                                          {false, "L1", "乙", "A", -1, 30, -50},
                                                          {true, "X1", "甲", "B", 1, 10, 20}}
                                           << int(Source::Both) << QStringList{"B 10 50", "合计 10 50"};
    // The sale of A is ignored in this mode; B earns 40 − 10 = 30, a rate of 30 / 40 = 75.
    QTest::newRow("requisitions only") << QList<Line>{{true, "X1", "甲", "A", 1, 30, 50},
                                                      {false, "L1", "乙", "B", 1, 10, 40}}
                                       << int(Source::Requisitions) << QStringList{"B 30 75", "合计 30 75"};
    // With no lines the report still returns its totals row, with zero profit and zero rate rather
    // than a division error.
    QTest::newRow("nothing found") << QList<Line>{} << int(Source::Both) << QStringList{"合计 0 0"};
}

// Source travels through the data table as an int and is cast back before building the filter.
void BusinessReportsTest::partProfitBySource() {
    QFETCH(QList<Line>, lines);
    QFETCH(int, source);
    QFETCH(QStringList, rows);
    TestWorld world;
    for (const Line& l : lines)
        addLine(world.db(), l);
    QCOMPARE(profitRows(partProfit(world.db(), filter(Source(source))), QStringLiteral("pjcode")), rows);
}

void BusinessReportsTest::profitFilters() {
    TestWorld world;
    Db& db = world.db();
    // Expected: A 10 / 20 = 50, B 20 / 30 = 66.67, E 50 / 60 = 83.33; C and D are filtered out,
    // leaving totals 80 / 110 = 72.73.
    addLine(db, {true, "X1", "甲公司", "A", 1, 10, 20});
    addLine(db, {true, "X2", "乙公司", "B", 1, 10, 30});
    addLine(db, {true, "X3", "甲公司", "C", 1, 10, 40, 2});                         // other warehouse
    addLine(db, {true, "X4", "甲公司", "D", 1, 10, 50, 1, "2024-08-01 00:00:00"});  // after the range
    addLine(db, {true, "X5", "甲公司", "E", 1, 10, 60, 1, "2024-07-30 23:59:59"});  // last day
    ProfitFilter f = filter(Source::Both);
    QCOMPARE(profitRows(partProfit(db, f), QStringLiteral("pjcode")),
             (QStringList{"A 10 50", "B 20 66.67", "E 50 83.33", "合计 80 72.73"}));
    // Both fragments must match: the customer fragment keeps the three customers that contain it,
    // and the part fragment then narrows those to E.
    f.customer = QStringLiteral("甲");
    f.part = QStringLiteral("件E");
    QCOMPARE(profitRows(partProfit(db, f), QStringLiteral("pjcode")), (QStringList{"E 50 83.33", "合计 50 83.33"}));
    // A fragment with a like wildcard matches it literally.
    f.part = QStringLiteral("%");
    // A literal percent sign matches no part, so only a zero totals row remains.
    QCOMPARE(profitRows(partProfit(db, f), QStringLiteral("pjcode")), QStringList{"合计 0 0"});
}

void BusinessReportsTest::customerProfitBySource_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("both") << int(Source::Both) << QStringList{"乙 30 75", "甲 -10 -50", "合计 20 33.33"};
    QTest::newRow("sales") << int(Source::Sales) << QStringList{"甲 -10 -50", "合计 -10 -50"};
    QTest::newRow("requisitions") << int(Source::Requisitions) << QStringList{"乙 30 75", "合计 30 75"};
}

void BusinessReportsTest::customerProfitBySource() {
    QFETCH(int, source);
    QFETCH(QStringList, rows);
    TestWorld world;
    // The sale to one customer loses 20 − 30 = −10, a rate of −50; the requisition for the other
    // earns 40 − 10 = 30, a rate of 75; together 20 / 60 = 33.33.
    addLine(world.db(), {true, "X1", "甲", "A", 1, 30, 20});
    addLine(world.db(), {false, "L1", "乙", "B", 1, 10, 40});
    QStringList got = profitRows(customerProfit(world.db(), filter(Source(source))), QStringLiteral("khmc"));
    // The engines order Chinese names differently; the totals row stays last.
    std::sort(got.begin(), got.end() - 1);
    // Sorting all but the last entry needs at least one row, which every expected list has in its
    // totals row.
    QStringList want = rows;
    std::sort(want.begin(), want.end() - 1);
    QCOMPARE(got, want);
}

void BusinessReportsTest::mechanicsCountEachOrderOncePerMechanic() {
    TestWorld world;
    Db& db = world.db();
    // Zhang's two items on W1 add to 1.5 + 0.5 = 2 hours and 60 + 20 = 80; Li's single W1 item is
    // also 2 hours and 80.
    settleOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), QStringLiteral("已结"), {});
    addItem(db, QStringLiteral("W1"), QStringLiteral("01"), QStringLiteral("Zhang"), 1.5, 60);
    addItem(db, QStringLiteral("W1"), QStringLiteral("02"), QStringLiteral("Zhang"), 0.5, 20);
    addItem(db, QStringLiteral("W1"), QStringLiteral("03"), QStringLiteral("Li"), 2, 80);
    // W2 is not settled, so Li's 3 hours and 120 must stay out of the labour figures.
    settleOrder(db, QStringLiteral("W2"), QStringLiteral("保养"), QStringLiteral("待结"), {});
    addItem(db, QStringLiteral("W2"), QStringLiteral("01"), QStringLiteral("Li"), 3, 120);

    const SqlTable t = mechanicLabour(db, day, day);
    QStringList got;
    for (int r = 0; r < t.rowCount(); ++r)
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(t.text(r, "xm"), t.decimal(r, "gshj").toString(), t.decimal(r, "gsfhj").toString(),
                        t.decimal(r, "wxtc").toString());
    // wxtc is the order count: Zhang's two items on one order give 1, and the totals row gives 2,
    // not 3.
    QCOMPARE(got, (QStringList{"Li 2 80 1", "Zhang 2 80 1", "合计 4 160 2"}));
    // The item drill-down lists item rows, so Zhang has two even though his order counts once.
    QCOMPARE(mechanicItems(db, QStringLiteral("Zhang"), day, day).rowCount(), 2);
    QCOMPARE(mechanicItems(db, QStringLiteral("Li"), day, day).rowCount(), 1);
    QCOMPARE(mechanicLabour(db, day.addDays(1), day.addDays(2)).rowCount(), 1);  // only the totals row
}

void BusinessReportsTest::repairCategories() {
    TestWorld world;
    Db& db = world.db();
    // Two orders in one category and one in another: the settled page has two category rows plus
    // totals, and ssjine totals 150 + 70 + 900 = 1120.
    settleOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), QStringLiteral("已结"),
                {{QStringLiteral("gsf"), 100}, {QStringLiteral("sjjine"), 150}});
    settleOrder(db, QStringLiteral("W2"), QStringLiteral("保养"), QStringLiteral("已结"),
                {{QStringLiteral("gsf"), 50}, {QStringLiteral("sjjine"), 70}});
    settleOrder(db, QStringLiteral("W3"), QStringLiteral("事故"), QStringLiteral("已结"),
                {{QStringLiteral("gsf"), 300}, {QStringLiteral("sjjine"), 900}});
    // Open orders and their requisitions; a cancelled one is left out.
    addRepairOrder(db, QStringLiteral("W4"), QStringLiteral("在修"),
                   {{QStringLiteral("flmc"), QStringLiteral("保养")}});
    // W4 and W5 get only a repair order, no expense row, so they appear only on the open pages;
    // the cancelled W5 is excluded there too.
    addRepairOrder(db, QStringLiteral("W5"), QStringLiteral("作废"),
                   {{QStringLiteral("flmc"), QStringLiteral("保养")}});
    for (const char* order : {"W4", "W5"}) {
        const QString no = QStringLiteral("L") + QLatin1String(order);
        insertRow(db, QStringLiteral("pjllmxsum"),
                  {{QStringLiteral("ll_no"), no},
                   {QStringLiteral("wx_no"), QLatin1String(order)},
                   {QStringLiteral("ll_date"), QStringLiteral("2024-07-10 09:00:00")}});
        // Each requisition line of 2 at 12.5 charges 25 and costs 2 × 10.125 = 20.25, the llf and
        // cbe checked for the one open order.
        insertRow(db, QStringLiteral("pjllmx"),
                  {{QStringLiteral("ll_no"), no},
                   {QStringLiteral("llqty"), 2},
                   {QStringLiteral("llprice"), 12.5},
                   {QStringLiteral("costprice"), 10.125}});
    }

    const SqlTable settled = settledCategories(db, day, day);
    QCOMPARE(settled.rowCount(), 3);
    const int last = settled.rowCount() - 1;
    QVERIFY(isTotalsRow(settled, last));
    QCOMPARE(settled.decimal(last, "lc"), d("3"));
    QCOMPARE(settled.decimal(last, "ssjine"), d("1120"));
    QCOMPARE(settledCategoryOrders(db, QStringLiteral("保养"), day, day).rowCount(), 2);

    const SqlTable open = openCategories(db, day, day);
    // One open category row plus totals, since W5's requisition is not counted.
    QCOMPARE(open.rowCount(), 2);
    QCOMPARE(open.text(0, "flmc"), QStringLiteral("保养"));
    QCOMPARE(open.decimal(0, "lc"), d("1"));
    QCOMPARE(open.decimal(0, "llf"), d("25"));
    QCOMPARE(open.decimal(0, "cbe"), d("20.25"));
    const SqlTable orders = openCategoryOrders(db, QStringLiteral("保养"), day, day);
    QCOMPARE(orders.rowCount(), 1);
    QCOMPARE(orders.text(0, "wx_no"), QStringLiteral("W4"));
}

void BusinessReportsTest::salesmen() {
    TestWorld world;
    Db& db = world.db();
    addSalesmenShop(db);
    // Sales cost, sales amount, profit and rate, each after the name column.
    const QStringList figures{"xscb", "xsje", "lr", "lrl"};
    // Every warehouse, returns negative, requisitions not counted.
    QCOMPARE(figureRows(salesmanProfit(db, {}, day, day), figures),
             (QStringList{"Li 113 100 -13 -13", "Wang 75 100 25 25", "合计 188 200 12 6"}));
    // The name fragment matches Wang and not Li.
    QCOMPARE(figureRows(salesmanProfit(db, QStringLiteral("an"), day, day), figures),
             (QStringList{"Wang 75 100 25 25", "合计 75 100 25 25"}));
    // A day with no sales still gives the zero totals row.
    QCOMPARE(figureRows(salesmanProfit(db, {}, day.addDays(1), day.addDays(1)), figures), QStringList{"合计 0 0 0 0"});
    QCOMPARE(figureRows(salesmanByVehicle(db, QStringLiteral("Wang"), Vehicle::Series, day, day), figures),
             (QStringList{"VW 75 100 25 25", "合计 75 100 25 25"}));
    // Jetta carries X1's 150 and 200; Polo is the return alone, whose −25 over −100 gives a rate
    // of 25.
    QCOMPARE(figureRows(salesmanByVehicle(db, QStringLiteral("Wang"), Vehicle::Model, day, day), figures),
             (QStringList{"Jetta 150 200 50 25", "Polo -75 -100 -25 25", "合计 75 100 25 25"}));
}

void BusinessReportsTest::partsSummaryPages() {
    TestWorld world;
    Db& db = world.db();
    addSalesmenShop(db);
    // Stock-in cost, sales cost and amount, requisition cost and amount, profit and rate.
    const QStringList figures{"rkcb", "xscb", "xsje", "llcb", "llje", "lr", "lrl"};
    // Only the posted stock-in; profit on sales and requisitions together.
    const SqlTable warehouses = partsSummary(db, day, day);
    // First warehouse: profit (100 − 75) + (50 − 30) = 45 over 150 gives 30; second: −13 over 100.
    // Totals 32 over 250 give 12.8; R2's 999 is absent.
    QCOMPARE(figureRows(warehouses, figures), (QStringList{"总库 500 75 100 30 50 45 30", "分库 0 113 100 0 0 -13 -13",
                                                           "合计 500 188 200 30 50 32 12.8"}));
    // Rows carry their warehouse code, and the second row is warehouse 2.
    QCOMPARE(warehouses.value(1, QStringLiteral("kfcode")).toInt(), 2);
    // The sales cost equals the profit report's for the same warehouse.
    ProfitFilter f = filter(Source::Sales);
    // Sales mode in warehouse 1 yields part A and then the totals, so row 1 is the totals row,
    // whose cost 150 − 75 = 75 must equal the summary's xscb.
    QCOMPARE(partProfit(db, f).decimal(1, QStringLiteral("cb")), warehouses.decimal(0, QStringLiteral("xscb")));
    QCOMPARE(figureRows(partsSummaryByVehicle(db, 1, Vehicle::Series, day, day), figures),
             (QStringList{"VW 500 75 100 30 50 45 30", "合计 500 75 100 30 50 45 30"}));
    // Jetta holds R1's 500, X1 and L1: profit 50 + 20 = 70 over 250 gives 28; Polo is X3 alone.
    QCOMPARE(
        figureRows(partsSummaryByVehicle(db, 1, Vehicle::Model, day, day), figures),
        (QStringList{"Jetta 500 150 200 30 50 70 28", "Polo 0 -75 -100 0 0 -25 25", "合计 500 75 100 30 50 45 30"}));
    QCOMPARE(figureRows(partsSummary(db, day.addDays(1), day.addDays(1)), figures), QStringList{"合计 0 0 0 0 0 0 0"});
}

void BusinessReportsTest::costCheckLines_data() {
    // Each line: quantity, cost price, charged amount.
    QTest::addColumn<QList<QList<double>>>("lines");
    QTest::addColumn<QStringList>("costs");  // each line's cost, then the totals: cost and charged
    // −1 × 10.125 is −10.125, which rounds half to even to −10.12; the totals cost 20.25 − 10.12 =
    // 10.13 is a sum of rounded lines, and the charged total is 30 − 15 = 15.
    QTest::newRow("issue and return") << QList<QList<double>>{{2, 10.125, 30}, {-1, 10.125, -15}}
                                      << QStringList{"20.25", "-10.12", "10.13", "15"};
    // 3.333 rounds to 3.33 before summing, giving 20.25 + 3.33 = 23.58.
    QTest::newRow("rounded per line") << QList<QList<double>>{{2, 10.125, 30}, {1, 3.333, 5}}
                                      << QStringList{"20.25", "3.33", "23.58", "35"};
    // No lines leave only the totals row, so the list is its cost and its charge, both zero.
    QTest::newRow("no parts") << QList<QList<double>>{} << QStringList{"0", "0"};
}

void BusinessReportsTest::costCheckLines() {
    QFETCH(QList<QList<double>>, lines);
    QFETCH(QStringList, costs);
    TestWorld world;
    Db& db = world.db();
    settleOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), QStringLiteral("已结"), {});
    // Each line gets its own requisition header for W1 with a different day of the month; the
    // single-digit day format holds only for up to nine lines.
    for (int i = 0; i < lines.size(); ++i) {
        const QString no = QStringLiteral("L%1").arg(i);
        insertRow(db, QStringLiteral("pjllmxsum"),
                  {{QStringLiteral("ll_no"), no},
                   {QStringLiteral("wx_no"), QStringLiteral("W1")},
                   {QStringLiteral("ll_date"), QStringLiteral("2024-07-0%1 09:00:00").arg(i + 1)}});
        insertRow(db, QStringLiteral("pjllmx"),
                  {{QStringLiteral("ll_no"), no},
                   {QStringLiteral("pjcode"), QStringLiteral("A")},
                   {QStringLiteral("llqty"), lines[i][0]},
                   {QStringLiteral("costprice"), lines[i][1]},
                   {QStringLiteral("lljine"), lines[i][2]}});
    }
    const SqlTable t = costcheck::issuedParts(db, QStringLiteral("W1"));
    QStringList got;
    for (int r = 0; r < t.rowCount(); ++r)
        got << t.decimal(r, "cbje").toString();
    // The charged amount is read only from the last row, the totals row.
    got << t.decimal(t.rowCount() - 1, "lljine").toString();
    QCOMPARE(got, costs);
    QVERIFY(isTotalsRow(t, t.rowCount() - 1));
}

void BusinessReportsTest::costCheckListsSettledOrders() {
    TestWorld world;
    Db& db = world.db();
    settleOrder(db, QStringLiteral("W1"), QStringLiteral("保养"), QStringLiteral("已结"), {});
    // W2 is pending, so only W1 and W3 are listed and row 1 is W3.
    settleOrder(db, QStringLiteral("W2"), QStringLiteral("保养"), QStringLiteral("待结"), {});
    settleOrder(db, QStringLiteral("W3"), QStringLiteral("保养"), QStringLiteral("已结"), {});
    // A one-day range with the other three fields left empty.
    costcheck::OrderFilter f{day, day, {}, {}, {}};
    const SqlTable all = costcheck::settledOrders(db, f);
    QCOMPARE(all.rowCount(), 2);
    QCOMPARE(all.text(1, "wx_no"), QStringLiteral("W3"));
    // The order fragment matches W3 only.
    f.order = QStringLiteral("3");
    QCOMPARE(costcheck::settledOrders(db, f).rowCount(), 1);
}

void BusinessReportsTest::reconcileStockIns() {
    TestWorld world;
    Db& db = world.db();
    addDepot(db, 1, QStringLiteral("总库"));
    // Three posted documents (one a return) and one still pending.
    const std::tuple<const char*, double, int> docs[] = {
        {"RK1", 100, 0}, {"RK2", 50.5, 0}, {"RK3", -20, 0}, {"RK4", 999, 1}};
    // RK4 is pending (rkjd 1), so its 999 must not show; the three posted documents give four rows
    // with the totals.
    for (const auto& [no, amount, state] : docs)
        insertRow(db, QStringLiteral("rkmxsum"),
                  {{QStringLiteral("rk_no"), QLatin1String(no)},
                   {QStringLiteral("rk_date"), QStringLiteral("2024-07-10 09:00:00")},
                   {QStringLiteral("kfcode"), 1},
                   {QStringLiteral("gname"), QStringLiteral("供应商甲")},
                   {QStringLiteral("hjjine"), amount},
                   {QStringLiteral("hjjine_hs"), amount},
                   {QStringLiteral("rkjd"), state}});
    reconciliation::PurchaseFilter f;
    f.from = day;
    f.to = day;
    const SqlTable t = reconciliation::stockIns(db, f);
    QCOMPARE(t.rowCount(), 4);
    QCOMPARE(t.text(2, "rk_no"), QStringLiteral("RK3"));
    QCOMPARE(t.text(2, "kfname"), QStringLiteral("总库"));
    QVERIFY(isTotalsRow(t, 3));
    // The totals row's gname holds a record-count text for the three documents, and hjjine totals
    // 100 + 50.5 − 20 = 130.5.
    QCOMPARE(t.text(3, "gname"), QStringLiteral("记录共计：3条"));
    QCOMPARE(t.decimal(3, "hjjine"), d("130.5"));
    // Warehouse 2 has no documents, so only the totals row comes back.
    f.warehouse = 2;
    QCOMPARE(reconciliation::stockIns(db, f).rowCount(), 1);
}

void BusinessReportsTest::reconcileSales() {
    TestWorld world;
    Db& db = world.db();
    // A sale with lines from two warehouses, and a return.
    addLine(db, {true, "X1", "甲", "A", 1, 10, 40, 1});
    addLine(db, {true, "X1", "甲", "B", 1, 20, 60, 2});
    addLine(db, {true, "X2", "乙", "A", -1, 10, -40, 1});
    // addLine leaves the header sums unset, so the test writes xscbe and xsdjine onto the headers
    // directly.
    db.exec(QStringLiteral("update pjxsmxsum set xscbe=30,xsdjine=100 where xs_no='X1'"));
    db.exec(QStringLiteral("update pjxsmxsum set xscbe=10,xsdjine=-40 where xs_no='X2'"));
    const SqlTable t = reconciliation::sales(db, {day, day, {}, {}, {}});
    QStringList numbers;
    for (int r = 0; r < t.rowCount(); ++r)
        numbers << t.text(r, "xs_no");
    // X1 shows once per line, as its two lines lie in different warehouses, while the count in the
    // totals row is two documents.
    QCOMPARE(numbers, (QStringList{"X1", "X1", "X2", "合计"}));
    QCOMPARE(t.text(3, "khmc"), QStringLiteral("记录共计：2条"));
    // Each document is counted once, and the return's cost comes off: 30 − 10 = 20, while the
    // amounts add as stored, 100 + (−40) = 60.
    QCOMPARE(t.decimal(3, "xscbe"), d("20"));
    QCOMPARE(t.decimal(3, "xsdjine"), d("60"));
}

// Provides main(), which runs every private slot in order, each data slot feeding its test.
QTEST_MAIN(BusinessReportsTest)
#include "test_business_reports.moc"
