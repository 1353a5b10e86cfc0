// Stock maintenance: the stock list's filters and total value, deleting
// empty rows, the single and the bulk price change with their refusals, and
// the screen with its two dialogs driven through their widgets.

#include "app/list_model.h"
#include "app/permission_editing.h"
#include "app/ui/screen_registry.h"
#include "masterdata/lookups.h"
#include "shell/ui/main_window.h"
#include "shell/ui/workbench_screen.h"
#include "stock/stock_maintenance.h"
#include "stock/ui/bulk_price_change_dialog.h"
#include "stock/ui/price_change_dialog.h"
#include "stock/ui/stock_maintenance_screen.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace sm = stockmaintenance;

// Called by menuAndWorkbenchFollowTheRight after screens::clear(), to refill the screen registry
// with the application and stock screens before a main window is built.
void registerAppScreens();
void registerStockScreens();

namespace {

// A warehouse with two price bands, as the warehouse dialog stores one:
// its stock rows must still be listed once.
void addWarehouse(Db& db, int kfcode, const QString& name) {
    // Bands 0-100 and 100-999999 give one kfcode two depot rows, so a query joining depot by
    // kfcode alone would list each stock row twice; every listing expectation here counts it once.
    insertRow(db, QStringLiteral("depot"),
              {{QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("kfname"), name},
               {QStringLiteral("ks_je"), 0},
               {QStringLiteral("js_je"), 100}});
    insertRow(db, QStringLiteral("depot"),
              {{QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("kfname"), name},
               {QStringLiteral("ks_je"), 100},
               {QStringLiteral("js_je"), 999999}});
}

// Every stock row starts with all four selling prices at 1, which untouched compares against, and
// with origin 北京. Entries in more overwrite any column, such as P2's 广州 origin or a computed
// retail price.
void addStock(Db& db, const QString& code, int kfcode, double qty, double cost, const QVariantMap& more = {}) {
    QVariantMap row{{QStringLiteral("pjcode"), code},    {QStringLiteral("parea"), QStringLiteral("北京")},
                    {QStringLiteral("kfcode"), kfcode},  {QStringLiteral("qty"), qty},
                    {QStringLiteral("costprice"), cost}, {QStringLiteral("xsprice"), 1},
                    {QStringLiteral("pfprice"), 1},      {QStringLiteral("llprice"), 1},
                    {QStringLiteral("dlprice"), 1}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    insertRow(db, QStringLiteral("pjkctabx"), row);
}

// The reference price goes to wdprice and defaults to 0; passing an empty QVariant stores NULL,
// which bulkFixture uses for P3.
void addCataloguePart(Db& db, const QString& code, const QString& name, const QString& series, const QString& model,
                      const QVariant& reference = 0, const QString& origin = QStringLiteral("北京")) {
    addPart(db, code, origin,
            {{QStringLiteral("pjname"), name},
             {QStringLiteral("chexi"), series},
             {QStringLiteral("chexing"), model},
             {QStringLiteral("wdprice"), reference}});
}

// The listing fixture: two warehouses plus one for the rounding case.
//   P1 本田/雅阁 机油滤清器:   总库 3 x 5.85, 分库 0 x 4
//   P2 丰田/凯美瑞 空气滤 广州: 总库 2 x 10.125
//   A%1 东风本田/思域:        分库 -1 x 7
//   P5:                       三库 1 x 2.125
//   X9 (not in the catalogue): 总库 4 x 1
void listingFixture(Db& db) {
    // Warehouse 3 holds only P5, so its 2.125 total tests the rounding on its own.
    addWarehouse(db, 1, QStringLiteral("总库"));
    addWarehouse(db, 2, QStringLiteral("分库"));
    addWarehouse(db, 3, QStringLiteral("三库"));
    addCataloguePart(db, QStringLiteral("P1"), QStringLiteral("机油滤清器"), QStringLiteral("本田"),
                     QStringLiteral("雅阁"));
    addCataloguePart(db, QStringLiteral("P2"), QStringLiteral("空气滤"), QStringLiteral("丰田"),
                     QStringLiteral("凯美瑞"), 0, QStringLiteral("广州"));
    addCataloguePart(db, QStringLiteral("A%1"), QStringLiteral("刹车片"), QStringLiteral("东风本田"),
                     QStringLiteral("思域"));
    addCataloguePart(db, QStringLiteral("P5"), QStringLiteral("火花塞"), QStringLiteral("大众"),
                     QStringLiteral("捷达"));
    // P1's row in 分库 holds 0, so it is listed only when chk0 asks for zero rows.
    addStock(db, QStringLiteral("P1"), 1, 3, 5.85);
    addStock(db, QStringLiteral("P1"), 2, 0, 4);
    addStock(db, QStringLiteral("P2"), 1, 2, 10.125, {{QStringLiteral("parea"), QStringLiteral("广州")}});
    addStock(db, QStringLiteral("A%1"), 2, -1, 7);
    addStock(db, QStringLiteral("P5"), 3, 1, 2.125);
    // X9 has no catalogue row; its 4 x 1 must stay out of both the list and the total.
    addStock(db, QStringLiteral("X9"), 1, 4, 1);
}

// "code@warehouse" of every listed row, in the list's order.
QStringList listed(ListModel& rows) {
    // kfcode is read as text, so rows compare as strings such as P1@1.
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, QStringLiteral("pjcode")) + QLatin1Char('@') + rows.text(r, QStringLiteral("kfcode"));
    return out;
}

// Counts the stock rows of one part in one warehouse, across all its origins and cost layers.
int stockCount(Db& db, const QString& code, int kfcode) {
    return countRows(db, QStringLiteral("pjkctabx"), QStringLiteral("pjcode=:c and kfcode=:k"),
                     {{QStringLiteral("c"), code}, {QStringLiteral("k"), kfcode}});
}

// "retail/wholesale/requisition/claim" of a part's row in a warehouse.
QString prices(Db& db, const QString& code, int kfcode) {
    // Ordering by costprice fixes the order of a part's cost layers, each rendered as its own
    // space-separated group.
    const SqlTable row = db.select(QStringLiteral("select xsprice,pfprice,llprice,dlprice from pjkctabx "
                                                  "where pjcode=:c and kfcode=:k order by costprice"),
                                   {{QStringLiteral("c"), code}, {QStringLiteral("k"), kfcode}});
    QStringList rows;
    for (int r = 0; r < row.rowCount(); ++r)
        rows << QStringList{numberText(row.number(r, QStringLiteral("xsprice"))),
                            numberText(row.number(r, QStringLiteral("pfprice"))),
                            numberText(row.number(r, QStringLiteral("llprice"))),
                            numberText(row.number(r, QStringLiteral("dlprice")))}
                    .join(QLatin1Char('/'));
    return rows.join(QLatin1Char(' '));
}

// The bulk fixture: all prices start at 1.
//   P1 本田/雅阁 参考价 20:   总库 cost 8
//   P2 本田/思域 参考价 0:    总库 cost 8
//   P3 丰田/凯美瑞 参考价 NULL: 总库 cost 8
//   P4 丰田/凯美瑞 参考价 40: 总库 cost 0, 分库 cost 8
//   P6 本田/雅阁 参考价 20:   总库 cost -2
void bulkFixture(Db& db) {
    addWarehouse(db, 1, QStringLiteral("总库"));
    addWarehouse(db, 2, QStringLiteral("分库"));
    addCataloguePart(db, QStringLiteral("P1"), QStringLiteral("机油滤"), QStringLiteral("本田"), QStringLiteral("雅阁"),
                     20);
    addCataloguePart(db, QStringLiteral("P2"), QStringLiteral("空气滤"), QStringLiteral("本田"), QStringLiteral("思域"),
                     0);
    addCataloguePart(db, QStringLiteral("P3"), QStringLiteral("刹车片"), QStringLiteral("丰田"),
                     QStringLiteral("凯美瑞"), QVariant());
    addCataloguePart(db, QStringLiteral("P4"), QStringLiteral("火花塞"), QStringLiteral("丰田"),
                     QStringLiteral("凯美瑞"), 40);
    addCataloguePart(db, QStringLiteral("P6"), QStringLiteral("雨刮"), QStringLiteral("本田"), QStringLiteral("雅阁"),
                     20);
    addStock(db, QStringLiteral("P1"), 1, 5, 8);
    addStock(db, QStringLiteral("P2"), 1, 5, 8);
    addStock(db, QStringLiteral("P3"), 1, 5, 8);
    addStock(db, QStringLiteral("P4"), 1, 5, 0);
    addStock(db, QStringLiteral("P4"), 2, 5, 8);
    addStock(db, QStringLiteral("P6"), 1, 5, -2);
}

// The prices of any row a change must not touch, as addStock sets them.
const QString untouched = QStringLiteral("1/1/1/1");

QLineEdit* lineEdit(QWidget* root, const QString& name) { return root->findChild<QLineEdit*>(name); }
QComboBox* comboBox(QWidget* root, const QString& name) { return root->findChild<QComboBox*>(name); }

// Sends the focus event straight to the field, so its enter and leave handling runs without the
// window holding real keyboard focus.
void focus(QWidget* target, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(target, &event);
}

}  // namespace

class StockMaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ the list

    void listFiltersAndTotal_data() {
        // Each row's filters are keyed by the screen's widget names, with the expected rows in
        // list order and the total as the status line prints it.
        QTest::addColumn<QVariantMap>("filters");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        // 3 x 5.85 + 2 x 10.125 - 7 + 2.125: the part missing from the catalogue is not listed.
        QTest::newRow("nothing chosen: every warehouse, no zero rows")
            << QVariantMap{} << QStringList{"A%1@2", "P1@1", "P2@1", "P5@3"} << QStringLiteral("32.92");
        // chk0 adds P1's zero row in 分库, but the total cannot change: that row adds 0 x 4.
        QTest::newRow("zero rows with chk0")
            << QVariantMap{{"chk0", true}} << QStringList{"A%1@2", "P1@1", "P1@2", "P2@1", "P5@3"}
            << QStringLiteral("32.92");
        // 17.55 + 20.25 = 37.8; X9 is also in 总库 but outside the catalogue, so its 4 is not
        // counted.
        QTest::newRow("one warehouse") << QVariantMap{{"cbck", QStringLiteral("总库")}} << QStringList{"P1@1", "P2@1"}
                                       << QStringLiteral("37.8");
        // P1@2 adds 0 and A%1 adds -1 x 7, so the total is -7.
        QTest::newRow("warehouse with zero and negative rows")
            << QVariantMap{{"cbck", QStringLiteral("分库")}, {"chk0", true}} << QStringList{"A%1@2", "P1@2"}
            << QStringLiteral("-7");
        // 2.125 rounds to the even 2.12, not 2.13.
        QTest::newRow("total rounds halves to even")
            << QVariantMap{{"cbck", QStringLiteral("三库")}} << QStringList{"P5@3"} << QStringLiteral("2.12");
        // 本田 matches P1's series exactly and not A%1's 东风本田, although that name contains it. P1's
        // zero row stays hidden without chk0, which leaves 3 x 5.85 = 17.55.
        QTest::newRow("series is the whole name")
            << QVariantMap{{"cbcx", QStringLiteral("本田")}} << QStringList{"P1@1"} << QStringLiteral("17.55");
        // The model matches by part of its name: 凯 finds 凯美瑞, giving P2's 2 x 10.125 = 20.25.
        QTest::newRow("model fragment") << QVariantMap{{"cbcxing", QStringLiteral("凯")}} << QStringList{"P2@1"}
                                        << QStringLiteral("20.25");
        // The % in the code filter matches only a code that contains a percent sign, A%1, instead
        // of acting as a wildcard for every code.
        QTest::newRow("code fragment taken literally")
            << QVariantMap{{"edtpjh", QStringLiteral("%")}} << QStringList{"A%1@2"} << QStringLiteral("-7");
        // 滤 appears in both 机油滤清器 and 空气滤; P1@2 would again need chk0.
        QTest::newRow("name fragment") << QVariantMap{{"edtpjm", QStringLiteral("滤")}} << QStringList{"P1@1", "P2@1"}
                                       << QStringLiteral("37.8");
        QTest::newRow("origin fragment") << QVariantMap{{"cbcd", QStringLiteral("广")}} << QStringList{"P2@1"}
                                         << QStringLiteral("20.25");
        // No rows give a total of 0, printed as 0 rather than 0.00.
        QTest::newRow("nothing matches") << QVariantMap{{"edtpjh", QStringLiteral("ZZZ")}} << QStringList{}
                                         << QStringLiteral("0");
    }
    void listFiltersAndTotal() {
        QFETCH(QVariantMap, filters);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        TestWorld world;
        listingFixture(world.db());
        // The same filter values drive both the list query and totalValue, so the rows and the
        // total are checked against one another.
        ListFilterValues values;
        for (auto it = filters.constBegin(); it != filters.constEnd(); ++it)
            values.insert(it.key(), it.value());
        ListModel list(world.db());
        list.setQuery(sm::listQuery());
        list.setFilterValues(values);
        QVERIFY_SQL(list.reload());
        QCOMPARE(listed(list), rows);
        // -1 matches no expected total, so only the value totalValue returns can pass.
        double sum = -1;
        QVERIFY_SQL(sum = sm::totalValue(world.db(), values));
        QCOMPARE(numberText(sum), total);
        // The status line combines the list's count text with the total.
        QCOMPARE(sm::statusText(list.countText(), sum),
                 QStringLiteral("查询到配件记录数：%1 条，合计金额：%2 元。").arg(rows.size()).arg(total));
    }

    void warehouseListsAndNumbers() {
        TestWorld world;
        // Added as 2 before 1, so ByNumber has to reorder them; each warehouse also has two depot
        // rows and must still be named once.
        addWarehouse(world.db(), 2, QStringLiteral("分库"));
        addWarehouse(world.db(), 1, QStringLiteral("总库"));
        // A warehouse numbered -1 is left out of the names and has no code to look up.
        insertRow(world.db(), QStringLiteral("depot"),
                  {{QStringLiteral("kfcode"), -1}, {QStringLiteral("kfname"), QStringLiteral("隐藏")}});
        QStringList names;
        QVERIFY_SQL(names = lookups::warehouseNames(world.db(), lookups::WarehouseOrder::ByNumber));
        QCOMPARE(names, (QStringList{QStringLiteral("总库"), QStringLiteral("分库")}));
        QCOMPARE(lookups::warehouseCode(world.db(), QStringLiteral("分库"), lookups::WarehouseOrder::ByNumber),
                 std::optional<int>(2));
        QCOMPARE(lookups::warehouseCode(world.db(), QStringLiteral("隐藏"), lookups::WarehouseOrder::ByNumber),
                 std::nullopt);
        // With no total at all, the status line prints 0 as the amount.
        QCOMPARE(sm::statusText(QStringLiteral("0"), std::nullopt),
                 QStringLiteral("查询到配件记录数：0 条，合计金额：0 元。"));
    }

    // ------------------------------------------------------------ delete

    void deleteEmptyRows_data() {
        QTest::addColumn<QList<double>>("quantities");  // the part's rows in the warehouse
        QTest::addColumn<QString>("message");           // empty: deleted
        QTest::addColumn<int>("left");
        // The only row holds nothing: it goes, and the warehouse is left with none.
        QTest::newRow("empty row") << QList<double>{0} << QString() << 0;
        // A row that holds stock by the time of the delete is refused and kept.
        QTest::newRow("stock arrived meanwhile") << QList<double>{2} << sm::msg::hasStock() << 1;
        QTest::newRow("below zero") << QList<double>{-1} << sm::msg::negativeStock() << 1;
        // With no row to delete, the call fails with rowGone, and 0 rows are left as before.
        QTest::newRow("gone") << QList<double>{} << sm::msg::rowGone() << 0;
        // Cost layers: only the layer that holds nothing goes.
        QTest::newRow("cost layers") << QList<double>{0, 5} << QString() << 1;
    }
    void deleteEmptyRows() {
        QFETCH(QList<double>, quantities);
        QFETCH(QString, message);
        QFETCH(int, left);
        TestWorld world;
        addWarehouse(world.db(), 1, QStringLiteral("总库"));
        addCataloguePart(world.db(), QStringLiteral("P1"), QStringLiteral("机油滤"), {}, {});
        // cost++ gives each layer its own cost, 4 then 5, so two rows of one part in one warehouse
        // form distinct layers.
        double cost = 4;
        for (double qty : quantities)
            addStock(world.db(), QStringLiteral("P1"), 1, qty, cost++);
        addStock(world.db(), QStringLiteral("P1"), 2, 0, 4);  // another warehouse's empty row stays
        // The key's code is "P1 " with a trailing space, yet the expectations show it reaching the
        // P1 rows.
        const Outcome out = sm::deleteEmptyRows(world.db(), {QStringLiteral("P1 "), QStringLiteral("北京"), 1});
        QCOMPARE(out.ok, message.isEmpty());
        QCOMPARE(out.message, message);
        QCOMPARE(stockCount(world.db(), QStringLiteral("P1"), 1), left);
        QCOMPARE(stockCount(world.db(), QStringLiteral("P1"), 2), 1);
        // Only stock rows go; P1's catalogue row in pjdata remains.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), 1);  // the part stays in the catalogue
    }

    void deleteRefusalsAndFailure() {
        // checkDelete decides from the quantity alone: above 0 means stock is held, below 0 means
        // negative stock, and exactly 0 may go.
        QCOMPARE(sm::checkDelete(3).message, sm::msg::hasStock());
        QCOMPARE(sm::checkDelete(-0.5).message, sm::msg::negativeStock());
        QVERIFY(sm::checkDelete(0).ok);
        TestWorld world;
        addStock(world.db(), QStringLiteral("P1"), 1, 0, 4);
        // With deletes on pjkctabx refused by the database, the call reports failure and the empty
        // row survives.
        refuseWrites(world.db(), QStringLiteral("pjkctabx"), QStringLiteral("delete"));
        const Outcome out = sm::deleteEmptyRows(world.db(), {QStringLiteral("P1"), QStringLiteral("北京"), 1});
        QCOMPARE(out.message, QStringLiteral("删除失败。"));
        QCOMPARE(stockCount(world.db(), QStringLiteral("P1"), 1), 1);
    }

    // ------------------------------------------------------------ single price change

    void priceFieldsMustBeNumbers_data() {
        // Retail and claim are the first and fourth price fields; the middle two are fixed at 2
        // and 3, so each message names the field that failed.
        QTest::addColumn<QString>("retail");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc"
                                 << "1" << QStringLiteral("零售价“abc”不是有效的数字。");
        QTest::newRow("two points") << "1"
                                    << "1.2.3" << QStringLiteral("代理价“1.2.3”不是有效的数字。");
        // Scientific notation is refused, even though 1e3 parses as a number in many libraries.
        QTest::newRow("exponent") << "1e3"
                                  << "1" << QStringLiteral("零售价“1e3”不是有效的数字。");
        QTest::newRow("empty") << ""
                               << "1" << QStringLiteral("零售价“”不是有效的数字。");
        // The sign is checked on a well-formed number, so -2 gets its own message.
        QTest::newRow("negative") << "1"
                                  << "-2" << QStringLiteral("代理价“-2”不能为负数。");
        // The largest amount is 99999999.99, so 100000000 is past it.
        QTest::newRow("past the limit") << "100000000"
                                        << "1" << QStringLiteral("零售价“100000000”超出上限：金额最大为 99999999.99。");
        // Surrounding spaces are trimmed and a leading point is allowed, giving 12.5 and 0.5.
        QTest::newRow("good") << " 12.5 "
                              << ".5" << QString();
    }
    void priceFieldsMustBeNumbers() {
        QFETCH(QString, retail);
        QFETCH(QString, claim);
        QFETCH(QString, message);
        const Posted<sm::PriceChangeDraft> d =
            sm::priceChangeDraft({QStringLiteral("P1"), QStringLiteral("北京"), 1}, {retail, "2", "3", claim});
        QCOMPARE(d.message, message);
        // fromUnits counts ten-thousandths here: 125000 is 12.5 and 5000 is 0.5.
        if (d.ok) {
            QCOMPARE(d.value.retail, Decimal::fromUnits(125000));
            QCOMPARE(d.value.claim, Decimal::fromUnits(5000));
        }
    }

    void priceChangeSetsEveryCostLayer() {
        TestWorld world;
        // Cost-layer setting: the part holds two rows in 总库, one per cost.
        world.db().exec(QStringLiteral("update softsetup set pjdatasetup=1"));
        addStock(world.db(), QStringLiteral("P1"), 1, 2, 4);
        addStock(world.db(), QStringLiteral("P1"), 1, 3, 5);
        addStock(world.db(), QStringLiteral("P1"), 2, 3, 5);
        addStock(world.db(), QStringLiteral("P2"), 1, 3, 5);
        // The draft names P1 in warehouse 1, and every cost layer of it there takes the four new
        // prices.
        const Posted<sm::PriceChangeDraft> d =
            sm::priceChangeDraft({QStringLiteral("P1"), QStringLiteral("北京"), 1}, {"9.9", "8.8", "7.7", "6.6"});
        QVERIFY(d.ok);
        QCOMPARE(sm::changePrices(world.db(), d.value).message, QString());
        QCOMPARE(prices(world.db(), QStringLiteral("P1"), 1), QStringLiteral("9.9/8.8/7.7/6.6 9.9/8.8/7.7/6.6"));
        // The same part in 分库 and another part in 总库 keep 1/1/1/1.
        QCOMPARE(prices(world.db(), QStringLiteral("P1"), 2), untouched);
        QCOMPARE(prices(world.db(), QStringLiteral("P2"), 1), untouched);
        // A row deleted meanwhile, and a failing database, say so.
        const Posted<sm::PriceChangeDraft> gone =
            sm::priceChangeDraft({QStringLiteral("P9"), QStringLiteral("北京"), 1}, {"1", "1", "1", "1"});
        // P9 has no stock row, so the change reports rowGone instead of succeeding with nothing
        // written.
        QCOMPARE(sm::changePrices(world.db(), gone.value).message, sm::msg::rowGone());
        // Once updates on pjkctabx are refused, the same P1 draft ends in the failure message.
        refuseWrites(world.db(), QStringLiteral("pjkctabx"), QStringLiteral("update"));
        QCOMPARE(sm::changePrices(world.db(), d.value).message, QStringLiteral("修改失败。"));
    }

    // ------------------------------------------------------------ bulk price change

    void bulkDraftRefusals_data() {
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<bool>("way");
        QTest::addColumn<QStringList>("factors");  // retail, wholesale, requisition, claim
        QTest::addColumn<QString>("message");
        // The factors are in the order retail, wholesale, requisition, claim; requisition at 0 is
        // accepted, so good passes.
        const QStringList good{"1.5", "1.3", "0", "1.2"};
        // Warehouse and way are checked together: missing either one gives the same message.
        QTest::newRow("no warehouse") << false << true << good << sm::msg::chooseWarehouseAndWay();
        QTest::newRow("no way") << true << false << good << sm::msg::chooseWarehouseAndWay();
        QTest::newRow("retail 0") << true << true << QStringList{"0", "1.3", "1", "1.2"} << sm::msg::zeroFactor();
        // An empty factor counts as 0 and is refused like 0 itself.
        QTest::newRow("wholesale empty") << true << true << QStringList{"1.5", "", "1", "1.2"} << sm::msg::zeroFactor();
        QTest::newRow("claim 0.00") << true << true << QStringList{"1.5", "1.3", "1", "0.00"} << sm::msg::zeroFactor();
        // A lone point is not a number; the message names the wholesale markup field.
        QTest::newRow("a point alone") << true << true << QStringList{"1.5", ".", "1", "1.2"}
                                       << QStringLiteral("批发价加价率“.”不是有效的数字。");
        QTest::newRow("requisition may be 0") << true << true << good << QString();
    }
    void bulkDraftRefusals() {
        QFETCH(bool, warehouse);
        QFETCH(bool, way);
        QFETCH(QStringList, factors);
        QFETCH(QString, message);
        // A missing choice is passed as nullopt; series and model stay empty.
        const Posted<sm::BulkPriceDraft> d =
            sm::bulkPriceDraft(warehouse ? std::optional<int>(1) : std::nullopt,
                               way ? std::optional<sm::PriceBase>(sm::PriceBase::Cost) : std::nullopt, {}, {},
                               {factors[0], factors[1], factors[2], factors[3]});
        QCOMPARE(d.message, message);
    }

    void bulkChange_data() {
        QTest::addColumn<int>("base");  // 0 cost, 1 reference price
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("expected");  // prices of P1@1 P2@1 P3@1 P4@1 P4@2 P6@1
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("skipped");
        // Factors 1.5, 1.3, 0 (counts as 1), 1.2 on cost 8: 12, 10.4, 8, 9.6.
        const QString byCost = QStringLiteral("12/10.4/8/9.6");
        // Only rows in warehouse 1 with a cost above 0 change: P1, P2 and P3. P4@1 with cost 0 and
        // P6 with cost -2 stay as they are and are not counted as skipped; P4@2 is in another
        // warehouse.
        QTest::newRow("cost, whole warehouse")
            << 0 << QString() << QString() << QStringList{byCost, byCost, byCost, untouched, untouched, untouched} << 3
            << 0;
        // Series 本田 covers P1, P2 and P6, and P6 drops out on its cost of -2.
        QTest::newRow("cost, one series")
            << 0 << QStringLiteral("本田") << QString()
            << QStringList{byCost, byCost, untouched, untouched, untouched, untouched} << 2 << 0;
        // Adding model 雅阁 leaves P1 and P6, and again only P1 has a cost above 0.
        QTest::newRow("cost, series and model")
            << 0 << QStringLiteral("本田") << QStringLiteral("雅阁")
            << QStringList{byCost, untouched, untouched, untouched, untouched, untouched} << 1 << 0;
        // The reference price 20 of P1, whatever its cost; 0 and NULL are left and counted.
        QTest::newRow("reference price")
            << 1 << QString() << QString()
            << QStringList{QStringLiteral("30/26/20/24"), untouched, untouched, untouched, untouched, untouched} << 1
            << 2;
        // P4@1 has a reference price but no cost: untouched and not counted.
        QTest::newRow("reference price, one series")
            << 1 << QStringLiteral("丰田") << QString()
            << QStringList{untouched, untouched, untouched, untouched, untouched, untouched} << 0 << 1;
    }
    void bulkChange() {
        QFETCH(int, base);
        QFETCH(QString, series);
        QFETCH(QString, model);
        QFETCH(QStringList, expected);
        QFETCH(int, changed);
        QFETCH(int, skipped);
        TestWorld world;
        bulkFixture(world.db());
        // Every case uses warehouse 1 and factors 1.5, 1.3, 0, 1.2, varying only the base, series
        // and model.
        const Posted<sm::BulkPriceDraft> d = sm::bulkPriceDraft(
            1, base == 0 ? sm::PriceBase::Cost : sm::PriceBase::Reference, series, model,
            {QStringLiteral("1.5"), QStringLiteral("1.3"), QStringLiteral("0"), QStringLiteral("1.2")});
        QVERIFY2(d.ok, qPrintable(d.message));
        const Posted<sm::BulkPriceResult> done = sm::changePricesInBulk(world.db(), d.value);
        QVERIFY2(done.ok, qPrintable(done.message));
        QCOMPARE(done.value.changed, changed);
        QCOMPARE(done.value.skipped, skipped);
        // Collected in the fixed order of the expected list: P1@1, P2@1, P3@1, P4@1, P4@2, P6@1.
        const QStringList rows{
            prices(world.db(), QStringLiteral("P1"), 1), prices(world.db(), QStringLiteral("P2"), 1),
            prices(world.db(), QStringLiteral("P3"), 1), prices(world.db(), QStringLiteral("P4"), 1),
            prices(world.db(), QStringLiteral("P4"), 2), prices(world.db(), QStringLiteral("P6"), 1)};
        QCOMPARE(rows, expected);
    }

    void bulkFailureWritesNothing() {
        TestWorld world;
        bulkFixture(world.db());
        // With updates on pjkctabx refused, the bulk change reports its failure, and P1, which a
        // cost-based run on warehouse 1 would change, keeps its starting prices.
        refuseWrites(world.db(), QStringLiteral("pjkctabx"), QStringLiteral("update"));
        // The requisition factor is left empty, which the draft accepts, so the failure comes from
        // the database and not from the draft.
        const Posted<sm::BulkPriceDraft> d = sm::bulkPriceDraft(
            1, sm::PriceBase::Cost, {}, {}, {QStringLiteral("2"), QStringLiteral("2"), {}, QStringLiteral("2")});
        QCOMPARE(sm::changePricesInBulk(world.db(), d.value).message, QStringLiteral("提交失败，请检查录入是否有误。"));
        QCOMPARE(prices(world.db(), QStringLiteral("P1"), 1), untouched);
    }

    void bulkMessageCountsSkippedRows() {
        QCOMPARE(sm::msg::bulkDoneWithSkipped(0), QStringLiteral("调整完成。"));
        // The skipped count follows a \r in a second sentence; with 0 skipped only the first
        // sentence appears.
        QCOMPARE(sm::msg::bulkDoneWithSkipped(2),
                 QStringLiteral("调整完成。\r有 2 条库存记录的配件参考价为0或未设置，这些记录的价格未调整。"));
    }

    // ------------------------------------------------------------ the screens

    void screenListsTotalsAndDeletes() {
        TestWorld world;
        listingFixture(world.db());
        // A new screen lists at once with no filter chosen, matching the first list case: 4 rows
        // and 32.92.
        StockMaintenanceScreen screen;
        screen.show();
        QCOMPARE(screen.objectName(), QStringLiteral("TKC_kcwhFrm"));
        QCOMPARE(screen.rowCount(), 4);
        QCOMPARE(screen.statusText(), QStringLiteral("查询到配件记录数：4 条，合计金额：32.92 元。"));
        QCOMPARE(screen.hintText(), QStringLiteral("点击标题排序"));
        // The visible columns in their order, with their captions.
        auto* grid = screen.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        QStringList captions;
        // Walks the header's visual positions, so the captions are checked in the order shown,
        // with hidden columns skipped.
        for (int visual = 0; visual < grid->model()->columnCount(); ++visual) {
            const int logical = grid->horizontalHeader()->logicalIndex(visual);
            if (!grid->isColumnHidden(logical))
                captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(captions, (QStringList{"配件编号", "配件名称", "产地", "数量", "单位", "参考价", "成本价", "零售价",
                                        "领料价", "批发价", "代理价", "车系", "车型", "货位", "仓库"}));
        QComboBox* warehouse = comboBox(&screen, QStringLiteral("cbck"));
        QCOMPARE(warehouse->count(), 4);  // every warehouse, then each by name
        QCOMPARE(warehouse->currentText(), QString());
        // Choosing 分库 reloads the list; without chk0 only A%1's -1 x 7 shows.
        warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("分库")));
        QCOMPARE(screen.statusText(), QStringLiteral("查询到配件记录数：1 条，合计金额：-7 元。"));
        // Checking chk0 brings back P1's zero row for 2 rows, and the total stays -7.
        screen.findChild<QCheckBox*>(QStringLiteral("chk0"))->setChecked(true);
        QCOMPARE(screen.rowCount(), 2);
        // A row below zero is refused before any question.
        QVERIFY(screen.locate({{QStringLiteral("pjcode"), QStringLiteral("A%1")}}));
        // ToolButton6 is the delete button; the warning comes without any list.delete question.
        click(&screen, QStringLiteral("ToolButton6"));
        QCOMPARE(world.prompter.lastText(), sm::msg::negativeStock());
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        // The empty row goes after the question and the list is read again.
        QVERIFY(screen.locate({{QStringLiteral("pjcode"), QStringLiteral("P1")}}));
        // The prompter answers yes to the list.delete question, whose text names the code, the
        // part name and the warehouse.
        world.prompter.expect(QStringLiteral("list.delete"), true);
        click(&screen, QStringLiteral("ToolButton6"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("确定删除库存记录“P1 机油滤清器（分库）”吗？"));
        QCOMPARE(stockCount(world.db(), QStringLiteral("P1"), 2), 0);
        // The list reloads with A%1 alone, and the total is still -7 because the deleted row held
        // 0.
        QCOMPARE(screen.rowCount(), 1);
        QCOMPARE(screen.statusText(), QStringLiteral("查询到配件记录数：1 条，合计金额：-7 元。"));
    }

    void priceChangeThroughTheDialog() {
        TestWorld world;
        world.signIn();  // the administrator holds T09
        addWarehouse(world.db(), 1, QStringLiteral("总库"));
        addCataloguePart(world.db(), QStringLiteral("P1"), QStringLiteral("机油滤"), QStringLiteral("本田"),
                         QStringLiteral("雅阁"));
        addCataloguePart(world.db(), QStringLiteral("P2"), QStringLiteral("空气滤"), QStringLiteral("本田"),
                         QStringLiteral("雅阁"));
        // A retail price computed as 4.5 x 1.3 is stored as 5.8500000000000005.
        addStock(world.db(), QStringLiteral("P1"), 1, 2, 4.5, {{QStringLiteral("xsprice"), 4.5 * 1.3}});
        addStock(world.db(), QStringLiteral("P2"), 1, 2, 3);
        StockMaintenanceScreen screen;
        screen.show();
        // The dialog opens on the selected row, so P2 is located before ToolButton3 is clicked.
        QVERIFY(screen.locate({{QStringLiteral("pjcode"), QStringLiteral("P2")}}));
        // The callback runs while the dialog opened by ToolButton3 below is showing, with the
        // chosen part filled in and the cost field read-only.
        world.dialogs.expect<PriceChangeDialog>(QStringLiteral("TKC_jgxgFrm"), [&](PriceChangeDialog& d) {
            QCOMPARE(fieldText(&d, QStringLiteral("edtpjh")), QStringLiteral("P2"));
            QVERIFY(lineEdit(&d, QStringLiteral("edtcb"))->isReadOnly());
            setText(&d, QStringLiteral("edtxs"), QStringLiteral("abc"));
            // SpeedButton1 confirms; an invalid retail price shows that field's message and leaves
            // the dialog open for a correction.
            click(&d, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), QStringLiteral("零售价“abc”不是有效的数字。"));
            QVERIFY(d.isVisible());
            setText(&d, QStringLiteral("edtxs"), QStringLiteral("6.5"));
            click(&d, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("ToolButton3"));
        // Only retail changes; the other three fields came in as the stored 1s and were saved
        // unchanged.
        QCOMPARE(prices(world.db(), QStringLiteral("P2"), 1), QStringLiteral("6.5/1/1/1"));
        QCOMPARE(screen.currentText(QStringLiteral("pjcode")), QStringLiteral("P2"));  // still selected
        // The grid shows 6.5 after the save, so the list was read again with P2 kept as the
        // current row.
        QCOMPARE(screen.currentText(QStringLiteral("xsprice")), QStringLiteral("6.5"));
        // The stored 5.8500000000000005 shows as 5.85; cancel changes nothing.
        QVERIFY(screen.locate({{QStringLiteral("pjcode"), QStringLiteral("P1")}}));
        world.dialogs.expect<PriceChangeDialog>(QStringLiteral("TKC_jgxgFrm"), [](PriceChangeDialog& d) {
            QCOMPARE(fieldText(&d, QStringLiteral("edtxs")), QStringLiteral("5.85"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtcb")), QStringLiteral("4.5"));
            QCOMPARE(fieldText(&d, QStringLiteral("edtck")), QStringLiteral("总库"));
            // SpeedButton2 closes the dialog without saving.
            click(&d, QStringLiteral("SpeedButton2"));
        });
        click(&screen, QStringLiteral("ToolButton3"));
        // No dialog expectation is left, so the second click did open the dialog and run its
        // callback.
        QCOMPARE(world.dialogs.pending(), 0);
    }

    void bulkChangeThroughTheDialog() {
        TestWorld world;
        world.signIn();
        bulkFixture(world.db());
        StockMaintenanceScreen screen;
        screen.show();
        // ToolButton5 opens the bulk dialog, and the steps inside run in order against its live
        // widgets.
        world.dialogs.expect<BulkPriceChangeDialog>(QStringLiteral("TKC_jgttFrm"), [&](BulkPriceChangeDialog& d) {
            // Confirming with nothing chosen gives the warehouse-and-way message as information,
            // not as a warning.
            click(&d, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), sm::msg::chooseWarehouseAndWay());
            QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Information);
            QComboBox* way = comboBox(&d, QStringLiteral("cbfs"));
            QCOMPARE(way->currentIndex(), -1);
            way->setCurrentIndex(1);  // 参考价基础上增加
            // The reference-price way shows panck and hides pancb.
            QVERIFY(d.findChild<QWidget*>(QStringLiteral("panck"))->isVisible());
            QVERIFY(!d.findChild<QWidget*>(QStringLiteral("pancb"))->isVisible());
            QComboBox* warehouse = comboBox(&d, QStringLiteral("cbck"));
            warehouse->setCurrentIndex(warehouse->findText(QStringLiteral("总库")));
            // The dialog resolves the chosen name to warehouse 1.
            QCOMPARE(d.warehouseNumber(), std::optional<int>(1));
            // A field showing 0 empties on entry; a third decimal is refused.
            QLineEdit* retail = lineEdit(&d, QStringLiteral("edtxsck"));
            QCOMPARE(retail->text(), QStringLiteral("0"));
            focus(retail, QEvent::FocusIn);
            QCOMPARE(retail->text(), QString());
            QTest::keyClicks(retail, QStringLiteral("1.555"));
            // Keystrokes past the second decimal are dropped, so 1.555 becomes 1.55, while a digit
            // typed before the point is still accepted.
            QCOMPARE(retail->text(), QStringLiteral("1.55"));
            retail->setCursorPosition(0);
            QTest::keyClicks(retail, QStringLiteral("2"));
            QCOMPARE(retail->text(), QStringLiteral("21.55"));
            QTest::keyClicks(retail, QStringLiteral("."));
            QCOMPARE(retail->text(), QStringLiteral("21.55"));  // one point only
            // Only retail is set; wholesale and claim still read 0, so the confirm is refused with
            // zeroFactor.
            retail->setText(QStringLiteral("1.5"));
            click(&d, QStringLiteral("SpeedButton1"));
            QCOMPARE(world.prompter.lastText(), sm::msg::zeroFactor());
            // An emptied field shows 0 again when left.
            QLineEdit* requisition = lineEdit(&d, QStringLiteral("edtllck"));
            focus(requisition, QEvent::FocusIn);
            focus(requisition, QEvent::FocusOut);
            QCOMPARE(requisition->text(), QStringLiteral("0"));
            // Requisition stays at 0, the one factor allowed to be 0.
            setText(&d, QStringLiteral("edtpfck"), QStringLiteral("1.3"));
            setText(&d, QStringLiteral("edtdlck"), QStringLiteral("1.2"));
            // With 1.5, 1.3, 0 and 1.2 on reference prices, this is the same run as the
            // reference-price case in bulkChange.
            click(&d, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("ToolButton5"));
        // Two rows are skipped: P2 with reference 0 and P3 with NULL.
        QCOMPARE(world.prompter.lastText(), sm::msg::bulkDoneWithSkipped(2));
        QCOMPARE(prices(world.db(), QStringLiteral("P1"), 1), QStringLiteral("30/26/20/24"));
        QVERIFY(screen.locate({{QStringLiteral("pjcode"), QStringLiteral("P1")}}));
        // The list was reloaded, so P1's retail shows the new 30.
        QCOMPARE(screen.currentText(QStringLiteral("xsprice")), QStringLiteral("30"));
    }

    void introductionOpensOnlyWhenDelivered() {
        TestWorld world;
        StockMaintenanceScreen screen;
        screen.show();
        auto* label = screen.findChild<QLabel*>(QStringLiteral("Label7"));
        QVERIFY(label);
        // With no demo/库存介绍.exe in the world folder, the link does nothing and shows no message.
        emit label->linkActivated(QStringLiteral("demo"));
        QCOMPARE(world.shell.opened, QStringList());
        QCOMPARE(world.prompter.texts(), QStringList());
        QVERIFY(QDir(world.folder()).mkpath(QStringLiteral("demo")));
        // An empty file is enough, because only its presence is needed before the shell is asked
        // to open it.
        QFile program(world.file(QStringLiteral("demo/库存介绍.exe")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        emit label->linkActivated(QStringLiteral("demo"));
        QCOMPARE(world.shell.opened.size(), 1);
        QVERIFY(world.shell.opened.first().endsWith(QStringLiteral("demo/库存介绍.exe")));
    }

    // Prices are changed only with T09, the list (with its costs) exported
    // only with T07: without them the buttons are not there.
    void priceAndExportButtonsFollowTheirRights_data() {
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<bool>("prices");
        QTest::addColumn<bool>("exporting");
        // C03 alone opens the screen, but it shows none of the price or export buttons.
        QTest::newRow("stock screen only") << QStringList{"C03"} << false << false;
        QTest::newRow("price change") << QStringList{"C03", "T09"} << true << false;
        QTest::newRow("export") << QStringList{"C03", "T07"} << false << true;
    }
    void priceAndExportButtonsFollowTheirRights() {
        QFETCH(QStringList, granted);
        QFETCH(bool, prices);
        QFETCH(bool, exporting);
        TestWorld world;
        addWarehouse(world.db(), 1, QStringLiteral("总库"));
        addCataloguePart(world.db(), QStringLiteral("P1"), QStringLiteral("机油滤"), QStringLiteral("本田"),
                         QStringLiteral("雅阁"));
        addStock(world.db(), QStringLiteral("P1"), 1, 2, 3);
        // Operator 7 must exist in czytab before rights are saved and the operator signs in.
        insertRow(world.db(), QStringLiteral("czytab"),
                  {{QStringLiteral("xh"), QStringLiteral("7")}, {QStringLiteral("czy"), QStringLiteral("店员")}});
        QVERIFY(permissionedit::save(world.db(), QStringLiteral("7"), QSet<QString>(granted.begin(), granted.end())));
        world.signIn(QStringLiteral("7"), QStringLiteral("店员"));
        StockMaintenanceScreen screen;
        screen.show();
        QCOMPARE(screen.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->isVisible(), prices);
        QCOMPARE(screen.findChild<QToolButton*>(QStringLiteral("ToolButton5"))->isVisible(), prices);
        QCOMPARE(screen.findChild<QToolButton*>(QStringLiteral("ToolButton2"))->isVisible(), exporting);
        // The delete button ToolButton6 shows in every case.
        QVERIFY(screen.findChild<QToolButton*>(QStringLiteral("ToolButton6"))->isVisible());
    }

    // The menu item C03 and the workbench's stock button open the screen,
    // for an operator who holds C03 only.
    void menuAndWorkbenchFollowTheRight_data() {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("not granted") << false;
    }
    void menuAndWorkbenchFollowTheRight() {
        QFETCH(bool, granted);
        TestWorld world;
        // The registry is cleared and refilled with the application and stock screens, so this
        // main window finds the stock screen under C03.
        screens::clear();
        registerAppScreens();
        registerStockScreens();
        insertRow(world.db(), QStringLiteral("czytab"),
                  {{QStringLiteral("xh"), QStringLiteral("7")}, {QStringLiteral("czy"), QStringLiteral("店员")}});
        QVERIFY(permissionedit::save(world.db(), QStringLiteral("7"),
                                     granted ? QSet<QString>{QStringLiteral("C03")} : QSet<QString>{}));
        world.signIn(QStringLiteral("7"), QStringLiteral("店员"));
        MainWindow frame;
        // Sign-in is announced before the workbench opens, so the workbench's buttons reflect
        // operator 7's rights.
        frame.operatorSignedIn();
        frame.openWorkbench();
        QCOMPARE(frame.isMenuItemAvailable(QStringLiteral("C03")), granted);
        auto* button = frame.findChild<QToolButton*>(QStringLiteral("tobpjkc"));
        QVERIFY(button);
        QCOMPARE(button->isEnabled(), granted);
        // Without the right, the disabled button is not clicked and nothing more is checked.
        if (!granted)
            return;
        button->click();
        // The screen is found by its object name and must be the page control's current tab,
        // captioned 库存维护.
        auto* screen = frame.findChild<StockMaintenanceScreen*>(QStringLiteral("TKC_kcwhFrm"));
        QVERIFY(screen);
        QCOMPARE(frame.pageControl()->currentWidget(), screen);
        QCOMPARE(frame.pageControl()->tabText(frame.pageControl()->currentIndex()), QStringLiteral("库存维护"));
    }
};

// QTEST_MAIN, unlike the GUI-less form in the chain test, because these cases build and show
// widgets.
QTEST_MAIN(StockMaintenanceTest)
#include "test_stock_maintenance.moc"
