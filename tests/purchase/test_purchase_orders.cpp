// Purchase orders without a window: saving a new and a changed order (line
// amounts, totals, the author rule), deleting one in one transaction, the
// pending stock-in made from an order and its execution (moving average,
// cost layers, payables on and off, a second execution, bad lines).

#include "purchase/purchase_orders.h"
#include "support/test_support.h"

using purchaseorder::Header;
using purchaseorder::Line;

namespace {

// The operator passed to every save, removal and execution below; the author checks compare
// against this string, so passing any other string is how a test gets the refusal.
const QString op = QStringLiteral("管理员");

// Builds an order line in which only the part code, quantity and price vary; quantity and price
// are parsed from text by d(), so a value such as 0.125 stays exact and does not pass through a
// double.
Line line(const QString& code, const char* qty, const char* price) {
    Line l;
    l.pjcode = code;
    l.pjname = QStringLiteral("刹车片");
    l.parea = QStringLiteral("广州");
    l.units = QStringLiteral("个");
    l.cgqty = d(qty);
    l.cgdj = d(price);
    return l;
}

// The supplier code G1 matches the supplier row that shop() adds, so a save can find it; the
// purchaser is filled in because a blank purchaser is refused (see savingRefusals).
Header header() {
    Header h;
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("华通汽配");
    h.glxr = QStringLiteral("王经理");
    h.purchaser = QStringLiteral("李四");
    return h;
}

// Adds the least data every test needs: supplier G1, warehouse 1, and parts P1 to P3 all with the
// origin that line() uses.
void shop(Db& db) {
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"));
    addDepot(db, 1, QStringLiteral("主仓库"));
    for (const char* code : {"P1", "P2", "P3"})
        addPart(db, QLatin1String(code), QStringLiteral("广州"));
}

// On failure this prints the message and still returns out.value, so the caller's own check (a
// number prefix, a non-empty document number) is what makes the test fail.
QString saved(Database& db, const QList<Line>& lines, Header h = header()) {
    const auto out = purchaseorder::save(db, h, lines, op);
    if (!out.ok)
        qWarning() << out.message;
    return out.value;
}

// A pending stock-in of the order into warehouse 1.
QString pending(Database& db, const QString& order, const char* rate = "0") {
    // The braced fields are, in order, the order number, the target warehouse, the invoice type
    // and the tax rate; pendingDocument passes std::nullopt as the warehouse to get the refusal.
    const auto out = purchaseorder::makePendingStockIn(db, {order, 1, QStringLiteral("普通发票"), d(rate)}, op);
    if (!out.ok)
        qWarning() << out.message;
    return out.value;
}

// Sorting by cost price means that, with cost layers, the last row is the one with the highest
// cost; execution() reads that row.
SqlTable stockOf(Db& db, const QString& code) {
    return db.select(QStringLiteral("select * from pjkctabx where pjcode=:p order by costprice"),
                     {{QStringLiteral("p"), code}});
}

// Reads supplier G1's payables balance, which should be 0 until an execution posts a payable.
double payable(Db& db) { return db.scalar(QStringLiteral("select gysyfk from gysinfo where gcode='G1'")).toDouble(); }

// rkjd is 1 while the stock-in document is pending and 0 once it has been executed, as the
// execution tests show.
int rkjd(Db& db, const QString& number) {
    return db.scalar(QStringLiteral("select rkjd from rkmxsum where rk_no=:n"), {{QStringLiteral("n"), number}})
        .toInt();
}

}  // namespace

// Each test builds a fresh TestWorld, so no rows carry over from one test to the next.
class PurchaseOrderTest : public QObject {
    Q_OBJECT

private slots:
    // Each line is rounded to cents halves to even; the order's total is the
    // sum of the rounded lines.
    void lineAmounts_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        // Worked: 1 × 0.125 = 0.125 rounds to 0.12; 3 × 0.125 = 0.375 rounds to 0.38; 0.5 × 3.33 =
        // 1.665 rounds to 1.66, in each case to the even cent.
        QTest::newRow("a half cent down to even") << "1"
                                                  << "0.125"
                                                  << "0.12";
        QTest::newRow("a half cent up to even") << "3"
                                                << "0.125"
                                                << "0.38";
        QTest::newRow("fractions of a unit") << "0.5"
                                             << "3.33"
                                             << "1.66";
    }
    void lineAmounts() {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        // toLatin1() turns the columns back into the const char* that line() takes; the temporary
        // byte arrays live until the end of the full expression.
        QCOMPARE(line(QStringLiteral("P1"), qty.toLatin1(), price.toLatin1()).amount(), d(amount));
    }

    void savingANewOrder() {
        TestWorld world;
        shop(world.db());
        // The two lines round to 0.12 and 0.38, giving the stored total cgdhj of 0.5 and a stored
        // second-line amount of 0.38.
        const QString number =
            saved(world.db(), {line(QStringLiteral("P1"), "1", "0.125"), line(QStringLiteral("P2"), "3", "0.125")});
        QVERIFY(number.startsWith(QStringLiteral("CG")));
        const purchaseorder::Stored s = purchaseorder::load(world.db(), number);
        QCOMPARE(s.header.rowCount(), 1);
        QCOMPARE(s.header.number(0, QStringLiteral("cgdhj")), 0.5);
        // The date comes from the test world's clock and not from the wall clock, so the expected
        // stamp is fixed.
        QCOMPARE(s.header.text(0, QStringLiteral("cg_date")), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(s.header.text(0, QStringLiteral("czy")), op);
        QCOMPARE(s.header.text(0, QStringLiteral("cg_name")), QStringLiteral("李四"));
        QCOMPARE(s.lines.rowCount(), 2);
        QCOMPARE(s.lines.number(1, QStringLiteral("cgjine")), 0.38);
        QCOMPARE(purchaseorder::storedTotalsText(s), QStringLiteral("采购配件记录数：2条，合计金额：0.5元。"));
        // Orders move no stock and post no payables.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjkctabx")), 0);
        QCOMPARE(payable(world.db()), 0.0);
    }

    // The stored name is the supplier's own, whatever the list showed
    // (a command entry of the list is never a name).
    void storedNameIsTheSuppliers() {
        TestWorld world;
        shop(world.db());
        Header h = header();
        // The header carries a list command entry as its name; the save must take the name from
        // the supplier row found by gcode.
        h.gname = QStringLiteral("...< 新增供应商 >...");
        const QString number = saved(world.db(), {line(QStringLiteral("P1"), "1", "2")}, h);
        QCOMPARE(purchaseorder::load(world.db(), number).header.text(0, QStringLiteral("gname")),
                 QStringLiteral("华通汽配"));
    }

    // Reopened, a line removed and another added: same number and date,
    // exactly the new lines; another operator may not change it.
    void changingAStoredOrder() {
        TestWorld world;
        shop(world.db());
        const QString number =
            saved(world.db(), {line(QStringLiteral("P1"), "2", "5"), line(QStringLiteral("P2"), "1", "4")});
        // Moving the clock three days on shows that saving again keeps the original cg_date
        // instead of taking the new time.
        world.clock.time = world.clock.time.addDays(3);
        const purchaseorder::Stored s = purchaseorder::load(world.db(), number);
        Header h = purchaseorder::headerOf(s);
        QList<Line> lines = purchaseorder::linesOf(s);
        QCOMPARE(lines.size(), 2);
        lines.removeFirst();
        lines.append(line(QStringLiteral("P3"), "4", "2.5"));
        h.purchaser = QStringLiteral("张三");

        // This is refused before anything is written, so the later save by op still finds the
        // lines loaded above.
        const auto other = purchaseorder::save(world.db(), h, lines, QStringLiteral("别人"));
        QVERIFY(!other.ok);
        QCOMPARE(other.message, purchaseorder::notAuthor);

        // Saving again returns the same number. Here stockordermx holds one row per order, so its
        // count of 1 shows no second order was created. The new total is 1 × 4 + 4 × 2.5 = 14.
        QCOMPARE(saved(world.db(), lines, h), number);
        const purchaseorder::Stored after = purchaseorder::load(world.db(), number);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockordermx")), 1);
        QCOMPARE(after.header.text(0, QStringLiteral("cg_date")), QStringLiteral("2024-07-15 10:30:00"));
        QCOMPARE(after.header.text(0, QStringLiteral("cg_name")), QStringLiteral("张三"));
        QCOMPARE(after.header.number(0, QStringLiteral("cgdhj")), 14.0);
        QCOMPARE(after.lines.rowCount(), 2);
        // The removed P1 line is gone and the added P3 line follows the kept P2 line.
        QCOMPARE(after.lines.text(0, QStringLiteral("pjcode")), QStringLiteral("P2"));
        QCOMPARE(after.lines.text(1, QStringLiteral("pjcode")), QStringLiteral("P3"));
    }

    void savingRefusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        // Each row breaks one thing in an otherwise valid order; every refusal must leave both
        // order tables empty.
        QTest::newRow("no lines") << "nolines"
                                  << "请选择采购配件。";
        QTest::newRow("no supplier") << "nosupplier"
                                     << "供应商名称、采购员不能为空。";
        QTest::newRow("no purchaser") << "nopurchaser"
                                      << "供应商名称、采购员不能为空。";
        QTest::newRow("quantity 0") << "qty0"
                                    << "第1行（P1）：采购数量，采购单价不能为零。";
        QTest::newRow("price below 0") << "priceneg"
                                       << "第1行（P1）：采购数量，采购单价不能为零。";
        QTest::newRow("the same part twice") << "twice"
                                             << "第2行（P1）：采购单中已存在此配件。";
        QTest::newRow("supplier deleted meanwhile") << "gone"
                                                    << "供应商已不存在，可能已被其他操作员删除，请重新选择。";
    }
    void savingRefusals() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestWorld world;
        shop(world.db());
        Header h = header();
        QList<Line> lines{line(QStringLiteral("P1"), "1", "2")};
        if (what == "nolines")
            lines.clear();
        if (what == "nosupplier")
            h.gcode.clear();
        // A purchaser made only of spaces counts as blank, so the check looks past whitespace.
        if (what == "nopurchaser")
            h.purchaser = QStringLiteral("  ");
        if (what == "qty0")
            lines[0].cgqty = d("0");
        if (what == "priceneg")
            lines[0].cgdj = d("-1");
        if (what == "twice")
            lines.append(line(QStringLiteral("P1"), "2", "3"));
        // Removing the supplier after the header was built stands in for another operator deleting
        // it in the meantime.
        if (what == "gone")
            world.db().exec(QStringLiteral("delete from gysinfo"));
        const auto out = purchaseorder::save(world.db(), h, lines, op);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockordermx")) +
                     countRows(world.db(), QStringLiteral("stockorder")),
                 0);
    }

    // Header and lines go together or not at all; only the author deletes.
    void deletingAnOrder() {
        TestWorld world;
        shop(world.db());
        const QString number =
            saved(world.db(), {line(QStringLiteral("P1"), "2", "5"), line(QStringLiteral("P2"), "1", "4")});
        // The author check comes first, before the forced failure is set up below.
        const Outcome other = purchaseorder::remove(world.db(), number, QStringLiteral("别人"));
        QVERIFY(!other.ok);
        QCOMPARE(other.message, purchaseorder::notAuthor);

        // Deleting from stockordermx now fails. Afterwards the two line rows in stockorder and the
        // one header row are all still there, so a failed removal leaves the order whole.
        refuseWrites(world.db(), QStringLiteral("stockordermx"), QStringLiteral("delete"));
        const Outcome failed = purchaseorder::remove(world.db(), number, op);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("删除失败。"));
        QCOMPARE(countRows(world.db(), QStringLiteral("stockorder")), 2);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockordermx")), 1);
    }

    void deletedOrderLeavesNothing() {
        TestWorld world;
        shop(world.db());
        const QString number = saved(world.db(), {line(QStringLiteral("P1"), "2", "5")});
        const QString kept = saved(world.db(), {line(QStringLiteral("P2"), "2", "5")});
        // Only the removed order's header and line go; the other order keeps its header row and
        // its single line.
        QVERIFY(purchaseorder::remove(world.db(), number, op).ok);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockordermx")), 1);
        QCOMPARE(countRows(world.db(), QStringLiteral("stockorder")), 1);
        QCOMPARE(purchaseorder::load(world.db(), kept).lines.rowCount(), 1);
    }

    // The order's end date counts as a whole day.
    void queryIncludesTheEndDate() {
        TestWorld world;
        shop(world.db());
        // The order is stamped 31 July at 10:00. A range ending 31 July finds it and a range
        // ending 30 July does not, so the end date's whole day is included.
        world.clock.time = QDateTime(QDate(2024, 7, 31), QTime(10, 0));
        const QString number = saved(world.db(), {line(QStringLiteral("P1"), "1", "1")});
        const ListQuery q = purchaseorder::orderQuery();
        auto listed = [&](QDate from, QDate to) {
            // derq1 takes the from and to dates as a two-value list; the second argument is left
            // empty.
            const SqlStatement s = q.all({{QStringLiteral("derq1"), QVariantList{from, to}}}, {});
            return world.db().select(s.sql, s.params).rowCount();
        };
        QCOMPARE(listed(QDate(2024, 7, 1), QDate(2024, 7, 31)), 1);
        QCOMPARE(listed(QDate(2024, 7, 1), QDate(2024, 7, 30)), 0);
        QVERIFY(!number.isEmpty());
    }

    // The part list's issued quantity: sales and requisitions of the days
    // chosen (the end day whole), returns taken off, of the warehouse or of all.
    void issuedQuantity_data() {
        QTest::addColumn<int>("kfcode");  // 0: all warehouses
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("stock");
        // Warehouse 1 in July: XS1 2 + XS2 5 (18:00 on the 31st counts) − TH1 1 = 6. XS3 is in
        // August and XS4 is in warehouse 2. With every warehouse, XS4 6 and LL1 1 are added,
        // giving 13, and stock is 10 + 4 = 14. Ending 30 July leaves 2 − 1 = 1.
        QTest::newRow("July, warehouse 1") << 1 << QDate(2024, 7, 1) << QDate(2024, 7, 31) << 6.0 << 10.0;
        QTest::newRow("July, every warehouse") << 0 << QDate(2024, 7, 1) << QDate(2024, 7, 31) << 13.0 << 14.0;
        QTest::newRow("the end day ends at midnight") << 1 << QDate(2024, 7, 1) << QDate(2024, 7, 30) << 1.0 << 10.0;
        QTest::newRow("nothing issued") << 1 << QDate(2024, 6, 1) << QDate(2024, 6, 30) << 0.0 << 10.0;
    }
    void issuedQuantity() {
        QFETCH(int, kfcode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, issued);
        QFETCH(double, stock);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        addDepot(db, 2, QStringLiteral("二库"));
        // The arguments are part, origin, warehouse, quantity and cost: 10 in warehouse 1 and 4 in
        // warehouse 2.
        addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), 1, 10, 4);
        addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), 2, 4, 4);
        const QString part = QStringLiteral("P1"), origin = QStringLiteral("广州");
        // Writes one sales header with its date and a single line; a negative quantity is how a
        // return is recorded here.
        auto sale = [&](const char* no, const char* date, int kf, double qty) {
            insertRow(db, QStringLiteral("pjxsmxsum"), {{"xs_no", no}, {"xs_date", date}});
            insertRow(db, QStringLiteral("pjxsmx"),
                      {{"xs_no", no}, {"pjcode", part}, {"parea", origin}, {"kfcode", kf}, {"xsqty", qty}});
        };
        sale("XS1", "2024-07-01 08:00:00", 1, 2);
        sale("XS2", "2024-07-31 18:00:00", 1, 5);
        sale("TH1", "2024-07-10 09:00:00", 1, -1);  // a sales return
        sale("XS3", "2024-08-01 09:00:00", 1, 9);
        sale("XS4", "2024-07-20 09:00:00", 2, 6);
        insertRow(db, QStringLiteral("pjllmxsum"), {{"ll_no", "LL1"}, {"ll_date", "2024-07-05 10:00:00"}});
        insertRow(db, QStringLiteral("pjllmx"),
                  {{"ll_no", "LL1"}, {"pjcode", part}, {"parea", origin}, {"kfcode", 2}, {"llqty", 1}});
        const ListQuery q =
            purchaseorder::partSearchQuery(kfcode ? std::optional<int>(kfcode) : std::nullopt, from, to);
        // edttj narrows the list to P1; even across every warehouse the part must come back as one
        // row with the summed figures.
        const SqlStatement st = q.all({{QStringLiteral("edttj"), QStringLiteral("P1")}}, {});
        const SqlTable rows = db.select(st.sql, st.params);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.number(0, QStringLiteral("xsqty")), issued);
        QCOMPARE(rows.number(0, QStringLiteral("qty")), stock);
    }

    // Executing the pending stock-in of an order: the stock row's quantity
    // and cost, the payable when jhyfbj was 1 at making it.
    void execution_data() {
        QTest::addColumn<bool>("layers");
        QTest::addColumn<int>("jhyfbj");
        QTest::addColumn<double>("heldQty");  // < 0: no stock row
        QTest::addColumn<double>("heldCost");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<double>("qtyAfter");   // of the row of the highest cost
        QTest::addColumn<double>("costAfter");  // of that row
        QTest::addColumn<double>("payableAfter");
        // Moving average: (6 × 4.5 + 5 × 6) / 11 = 57 / 11, and the payable is 5 × 6 = 30. The
        // next row gives (40 + 50) / 20 = 4.5. With a 0.13 rate the payable stays 10 × 100 = 1000,
        // with no tax. With layers, the 6 at 4.5 stays and a second row of 5 at 6 is added.
        QTest::newRow("6 at 4.5 receiving 5 at 6, payable") << false << 1 << 6.0 << 4.5 << "5"
                                                            << "6"
                                                            << "0" << 1 << 11.0 << 57.0 / 11.0 << 30.0;
        QTest::newRow("10 at 4 receiving 10 at 5, no payable") << false << 0 << 10.0 << 4.0 << "10"
                                                               << "5"
                                                               << "0" << 1 << 20.0 << 4.5 << 0.0;
        QTest::newRow("payable without tax") << false << 1 << 0.0 << 0.0 << "10"
                                             << "100"
                                             << "0.13" << 1 << 10.0 << 100.0 << 1000.0;
        QTest::newRow("no stock row yet") << false << 0 << -1.0 << 0.0 << "4"
                                          << "2.5"
                                          << "0" << 1 << 4.0 << 2.5 << 0.0;
        QTest::newRow("cost layers: a row of its own") << true << 1 << 6.0 << 4.5 << "5"
                                                       << "6"
                                                       << "0" << 2 << 5.0 << 6.0 << 30.0;
    }
    void execution() {
        QFETCH(bool, layers);
        QFETCH(int, jhyfbj);
        QFETCH(double, heldQty);
        QFETCH(double, heldCost);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, rate);
        QFETCH(int, rowsAfter);
        QFETCH(double, qtyAfter);
        QFETCH(double, costAfter);
        QFETCH(double, payableAfter);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        // pjdatasetup switches between cost layers (1) and moving average (0); jhyfbj decides
        // whether execution posts a payable.
        db.exec(QStringLiteral("update softsetup set pjdatasetup=:l,jhyfbj=:y"),
                {{QStringLiteral("l"), layers ? 1 : 0}, {QStringLiteral("y"), jhyfbj}});
        if (heldQty >= 0)
            addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), 1, heldQty, heldCost,
                     {{QStringLiteral("llprice"), 7.5}});
        const QString rk =
            pending(db, saved(db, {line(QStringLiteral("P1"), qty.toLatin1(), price.toLatin1())}), rate.toLatin1());
        QVERIFY(!rk.isEmpty());
        QCOMPARE(rkjd(db, rk), 1);
        // Making the pending document moves no stock: the count of stock rows is unchanged.
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx")), heldQty >= 0 ? 1 : 0);  // nothing moved yet

        const Outcome out = purchaseorder::executePending(db, rk, op);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(rkjd(db, rk), 0);
        const SqlTable rows = stockOf(db, QStringLiteral("P1"));
        QCOMPARE(rows.rowCount(), rowsAfter);
        const int last = rowsAfter - 1;
        QCOMPARE(rows.number(last, QStringLiteral("qty")), qtyAfter);
        // A tolerance is used because 57/11 has no exact double value.
        QVERIFY(qAbs(rows.number(last, QStringLiteral("costprice")) - costAfter) < 1e-9);
        // An existing row keeps its requisition price; a new one has none.
        QCOMPARE(rows.number(last, QStringLiteral("llprice")), heldQty >= 0 && !layers ? 7.5 : 0.0);
        QCOMPARE(payable(db), payableAfter);
        // jhyfbj is only 0 or 1 here, so it is also the expected number of payable entries.
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx")), jhyfbj);
        if (jhyfbj == 1) {
            const SqlTable entry = db.select(QStringLiteral("select * from cw_yfkmx"));
            QCOMPARE(entry.text(0, QStringLiteral("yf_no")), rk);
            // The payable entry carries the stock-in number and the same amount that was added to
            // the supplier's balance.
            QCOMPARE(entry.number(0, QStringLiteral("qkjine")), payableAfter);
            QCOMPARE(entry.number(0, QStringLiteral("jqbj")), 1.0);
        }
    }

    // A double click or a second workstation: the second execution is
    // refused and nothing moves twice.
    void executedOnce() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        db.exec(QStringLiteral("update softsetup set jhyfbj=1"));
        const QString rk = pending(db, saved(db, {line(QStringLiteral("P1"), "5", "6")}));
        // The document is executed first through a second connection, then again through the first
        // one, which must see it as already done.
        std::unique_ptr<Database> second = world.secondConnection();
        QVERIFY(purchaseorder::executePending(*second, rk, op).ok);
        const Outcome again = purchaseorder::executePending(db, rk, op);
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QStringLiteral("入库单：%1 已执行入库或已被删除，不能重复执行。").arg(rk));
        // A quantity of 5 and a payable of 5 × 6 = 30 show the refused attempt changed nothing.
        QCOMPARE(stockOf(db, QStringLiteral("P1")).number(0, QStringLiteral("qty")), 5.0);
        QCOMPARE(payable(db), 30.0);
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx")), 1);
        // Nor can an executed document be deleted as pending.
        QVERIFY(!purchaseorder::deletePending(db, rk, op).ok);
        QCOMPARE(countRows(db, QStringLiteral("rkmx")), 1);
    }

    // Refused with nothing written: the document stays pending, stock and
    // payables untouched.
    void executionRefusals_data() {
        // Each row's first column is SQL run after the pending document is made, breaking one
        // thing; the second column is the message expected from execution.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 0 (would divide by zero)") << "update rkmx set rkqty=0"
                                                           << "第1行（P1）：入库数量必须大于0。";
        QTest::newRow("quantity below 0") << "update rkmx set rkqty=-2"
                                          << "第1行（P1）：入库数量必须大于0。";
        QTest::newRow("price below 0") << "update rkmx set rkdj=-1"
                                       << "第1行（P1）：入库单价不能小于0。";
        QTest::newRow("stock row below 0") << "update pjkctabx set qty=-1"
                                           << "配件编号：P1\r配件产地：广州\r的配件，库存数<0，请修正后退库。";
        QTest::newRow("another operator's document") << "update rkmxsum set czy='别人'"
                                                     << "非本单据操作员。";
    }
    void executionRefusals() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        db.exec(QStringLiteral("update softsetup set jhyfbj=1"));
        addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), 1, 6, 4.5);
        const QString rk = pending(db, saved(db, {line(QStringLiteral("P1"), "5", "6")}));
        db.exec(what);
        // The quantity is read after the breaking SQL, so the check below holds even for the row
        // that changes the stock quantity itself.
        const double held = stockOf(db, QStringLiteral("P1")).number(0, QStringLiteral("qty"));
        const Outcome out = purchaseorder::executePending(db, rk, op);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(rkjd(db, rk), 1);
        QCOMPARE(stockOf(db, QStringLiteral("P1")).number(0, QStringLiteral("qty")), held);
        // jhyfbj is 1, so a payable of 0 shows that no partial posting happened before the
        // refusal.
        QCOMPARE(payable(db), 0.0);
        QCOMPARE(countRows(db, QStringLiteral("cw_yfkmx")), 0);
    }

    // The pending document carries the order's lines and number, nothing
    // received; deleting it takes header and lines, only by its author.
    void pendingDocument() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        const QString order =
            saved(db, {line(QStringLiteral("P1"), "5", "6"), line(QStringLiteral("P2"), "1", "0.125")});
        // With no warehouse given, the making is refused before anything is written.
        const auto missing =
            purchaseorder::makePendingStockIn(db, {order, std::nullopt, QStringLiteral("普通发票"), d("0")}, op);
        QVERIFY(!missing.ok);
        QCOMPARE(missing.message, QStringLiteral("发票类型、需入库仓库不能为空。"));
        const QString rk = pending(db, order, "0.13");
        const SqlTable h = db.select(QStringLiteral("select * from rkmxsum"));
        QCOMPARE(h.rowCount(), 1);
        QCOMPARE(h.text(0, QStringLiteral("cg_no")), order);
        // The total is 30.13, not the order's 30 + 0.12: the half cent of 30.125 goes up here, and
        // the 0.13 tax rate is not added in. yfbj 0 shows nothing has been posted yet.
        QCOMPARE(h.number(0, QStringLiteral("hjjine")), 30.13);
        QCOMPARE(h.number(0, QStringLiteral("yfbj")), 0.0);
        QCOMPARE(countRows(db, QStringLiteral("rkmx"), QStringLiteral("rk_no=:n"), {{QStringLiteral("n"), rk}}), 2);
        QCOMPARE(countRows(db, QStringLiteral("pjkctabx")), 0);

        const ListQuery q = purchaseorder::pendingQuery();
        const SqlStatement s = q.all({}, {});
        const SqlTable listed = db.select(s.sql, s.params);
        QCOMPARE(listed.rowCount(), 1);
        // The pending list shows the warehouse by its name, not by its code.
        QCOMPARE(listed.text(0, QStringLiteral("kfname")), QStringLiteral("主仓库"));

        // The refusal message for a pending document is notDocumentAuthor, which is a different
        // constant from the order's notAuthor.
        QCOMPARE(purchaseorder::deletePending(db, rk, QStringLiteral("别人")).message,
                 purchaseorder::notDocumentAuthor);
        // With the header delete refused, both line rows remain, so a pending document is never
        // left half deleted.
        refuseWrites(db, QStringLiteral("rkmxsum"), QStringLiteral("delete"));
        QVERIFY(!purchaseorder::deletePending(db, rk, op).ok);
        QCOMPARE(countRows(db, QStringLiteral("rkmx")), 2);
    }
};

QTEST_GUILESS_MAIN(PurchaseOrderTest)
#include "test_purchase_orders.moc"
