// Workshop requisition and return without a window: issuing lowers the
// stock (exactly what is there, never more; one cost layer only), the price
// floor of the operator's deviation, returns limited to what was issued to
// the order net over every warehouse, the stored signs with the header the
// sum of its lines, the order's state re-checked at completion, a vanished
// stock row made again, the return search by order number, the customer's
// last price, and a failed write said as such.

#include "sales/requisitions.h"
#include "sales/sales.h"
#include "support/test_support.h"

using requisition::Header;
using requisition::Line;

namespace {

const QString wx = QStringLiteral("WX2024070001");

// Customer K1 张三 with an order in the workshop, two warehouses, part P1.
void shop(Db& db, const QString& wxjd = QStringLiteral("在修")) {
    // Year_month 202407 and ll_bj 0 are the starting point for the stored numbers: the first
    // requisition in a fresh world is expected as LL2024070001, and ll_bj is expected to be 1
    // afterwards.
    db.exec(QStringLiteral("update datedh set year_month='202407', ll_bj=0"));
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    // Warehouses 1 and 2 both exist so overReturnAcrossWarehouses can stock and issue from each.
    // Warehouse 1 is the one the return search later shows as 主仓库.
    for (int k : {1, 2})
        addDepot(db, k, k == 1 ? QStringLiteral("主仓库") : QStringLiteral("二仓"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("广州"));
    // The order row takes its wxjd from the parameter, which defaults to 在修. orderNoLongerInRepair
    // changes it later with an update instead, after a first issue has been stored.
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wx},
               {QStringLiteral("wx_date"), QStringLiteral("2024-07-14 08:00:00")},
               {QStringLiteral("khcode"), QStringLiteral("K1")},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("cpcode"), QStringLiteral("粤A12345")},
               {QStringLiteral("wxjd"), wxjd}});
}

// Each call adds one more P1 row in the given warehouse, so two calls with different costs make
// two cost layers. The llprice of 15 matches the default line price in part().
void stockRow(Db& db, double qty, double cost, int kfcode = 1) {
    addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), kfcode, qty, cost, {{QStringLiteral("llprice"), 15}});
}

// Only the first row's qty for the warehouse is read, not a total over layers. That is why the
// layer test reads pjkctabx directly.
double stockQty(Db& db, int kfcode = 1) {
    return db.select(QStringLiteral("select qty from pjkctabx where kfcode=:k"), {{QStringLiteral("k"), kfcode}})
        .number(0, QStringLiteral("qty"));
}

// Quantity and price are parsed from decimal text by d(), so values like "0.385"-producing "0.77"
// or "1000000" reach the code exactly. The default cost 4 matches the cost most tests give the
// stock.
Line part(const char* qty, int kfcode = 1, const char* price = "15", double cost = 4) {
    Line l;
    l.kfcode = kfcode;
    l.pjcode = QStringLiteral("P1");
    l.pjname = QStringLiteral("机油滤清器");
    l.parea = QStringLiteral("广州");
    l.qty = d(qty);
    l.price = d(price);
    l.costprice = cost;
    return l;
}

// Every test uses this header or a copy with the date, order number or customer changed. Its date
// 2024-07-15 falls inside the 06-15..07-15 search window and outside the one ending 07-14.
Header header() {
    Header h;
    h.date = QDate(2024, 7, 15);
    h.order = {wx, QStringLiteral("K1"), QStringLiteral("张三"), QStringLiteral("李经理"), QStringLiteral("粤A12345")};
    h.jbr = QStringLiteral("王师傅");
    h.remark = QStringLiteral("换机油");
    return h;
}

// Both wrappers pass the operator 管理员, which issueLowersStock finds stored in czy.
Posted<QString> issue(Database& db, const QList<Line>& lines) {
    return requisition::completeRequisition(db, header(), lines, QStringLiteral("管理员"));
}

Posted<QString> bringBack(Database& db, const QList<Line>& lines) {
    return requisition::completeReturn(db, header(), lines, QStringLiteral("管理员"));
}

}  // namespace

// Every test builds its own TestWorld, so no rows carry over from one test to the next.
class RequisitionsTest : public QObject {
    Q_OBJECT

private slots:
    // Exactly the stock succeeds and leaves 0; one more is refused with
    // nothing stored and the stock untouched.
    void issueLowersStock_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("left");
        // The stock is always 5: issuing 2 leaves 3, issuing 5 leaves 0, and 6 is refused and
        // leaves 5.
        QTest::newRow("part of the stock") << "2" << true << 3.0;
        QTest::newRow("exactly the stock") << "5" << true << 0.0;
        QTest::newRow("one more") << "6" << false << 5.0;
    }
    void issueLowersStock() {
        QFETCH(QString, qty);
        QFETCH(bool, accepted);
        QFETCH(double, left);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 5, 4);
        // The row's quantity goes through toLatin1 because part() takes the C string that d()
        // parses.
        const auto out = issue(db, {part(qty.toLatin1().constData())});
        QCOMPARE(out.ok, accepted);
        QCOMPARE(stockQty(db), left);
        if (!accepted) {
            QCOMPARE(out.message,
                     QStringLiteral("配件编号：P1\r配件产地：广州\r的配件，库存数小于领料数，请修正后领料。"));
            QCOMPARE(countRows(db, QStringLiteral("pjllmxsum")), 0);
            QCOMPARE(countRows(db, QStringLiteral("pjllmx")), 0);
            return;
        }
        QCOMPARE(out.value, QStringLiteral("LL2024070001"));
        const SqlTable h = db.select(QStringLiteral("select * from pjllmxsum"));
        QCOMPARE(h.text(0, QStringLiteral("wx_no")), wx);
        QCOMPARE(h.text(0, QStringLiteral("khcode")), QStringLiteral("K1"));
        QCOMPARE(h.text(0, QStringLiteral("khmc")), QStringLiteral("张三"));
        QCOMPARE(h.text(0, QStringLiteral("cpcode")), QStringLiteral("粤A12345"));
        QCOMPARE(h.text(0, QStringLiteral("jbr")), QStringLiteral("王师傅"));
        QCOMPARE(h.text(0, QStringLiteral("llremark")), QStringLiteral("换机油"));
        QCOMPARE(h.text(0, QStringLiteral("czy")), QStringLiteral("管理员"));
        // The header amount is quantity × 15: 2 gives 30, and 5 gives 75.
        QCOMPARE(h.number(0, QStringLiteral("lldjine")), qty.toDouble() * 15);
        const SqlTable l = db.select(QStringLiteral("select * from pjllmx"));
        QCOMPARE(l.text(0, QStringLiteral("ll_no")), out.value);
        QCOMPARE(l.number(0, QStringLiteral("llqty")), qty.toDouble());
        // The line carries the cost 4 given by part(), which is the same as the stock layer's
        // cost.
        QCOMPARE(l.number(0, QStringLiteral("costprice")), 4.0);
        // ll_bj goes from the 0 set in shop() to 1 once a requisition is stored.
        QCOMPARE(db.scalar(QStringLiteral("select ll_bj from datedh")).toInt(), 1);
    }

    // A price, quantity or line amount past its limit is refused by name
    // before anything is written: 1000 × 10^13 once wrapped around into
    // another amount while the stock fell. A return is checked the same way.
    void amountsPastTheLimitWriteNothing_data() {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // Every expected message starts with the line number and part code, then names the field,
        // its value and the limit it passed.
        const QString line = QStringLiteral("第1行（P1）：");
        // 10^13 is past the limit as a price on its own, before any multiplication by the
        // quantity.
        QTest::newRow("price past") << false << "1000"
                                    << "10000000000000"
                                    << line + "单价“10000000000000”超出上限：金额最大为 99999999.99。";
        // Price 100000 is within the limit, but 1000 × 100000 = 100000000 passes 99999999.99, so
        // the line amount is the field named.
        QTest::newRow("line amount past") << false << "1000"
                                          << "100000" << line + "金额“100000000”超出上限：金额最大为 99999999.99。";
        // 1000000 is one past 999999. Price 1 keeps the amount small, so only the quantity trips.
        QTest::newRow("quantity past") << false << "1000000"
                                       << "1" << line + "数量“1000000”超出上限：数量最大为 999999。";
        // Nothing was issued before this return, so it would also be an over-return. The price
        // message is still the one expected, so the limits are checked first.
        QTest::newRow("return price past") << true << "1"
                                           << "100000000" << line + "单价“100000000”超出上限：金额最大为 99999999.99。";
    }
    void amountsPastTheLimitWriteNothing() {
        QFETCH(bool, returning);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        // A stock of 2000000 covers every quantity here, so only a limit can refuse, and an
        // unchanged stock shows nothing moved.
        stockRow(db, 2000000, 4);
        const QList<Line> lines{part(qty.toLatin1().constData(), 1, price.toLatin1().constData())};
        const auto out = returning ? bringBack(db, lines) : issue(db, lines);
        QCOMPARE(out.message, message);
        QCOMPARE(stockQty(db), 2000000.0);
        QCOMPARE(countRows(db, QStringLiteral("pjllmxsum")), 0);
        QCOMPARE(countRows(db, QStringLiteral("pjllmx")), 0);
    }

    // Issuing from the layer at cost 5 leaves the layer at cost 6 as it was;
    // the line keeps the cost of its layer.
    void costLayerIssueLeavesOtherLayer() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        // Set before issuing. With pjdatasetup 1, the issue is expected to draw only from the
        // layer named by costLayer.
        db.exec(QStringLiteral("update softsetup set pjdatasetup=1"));
        stockRow(db, 2, 5);
        stockRow(db, 2, 6);
        Line five = part("1", 1, "15", 5);
        // costLayer 5 selects the row at cost 5, and the line's own cost is also 5; that cost is
        // checked in pjllmx below.
        five.costLayer = 5.0;
        const auto out = issue(db, {five});
        QVERIFY2(out.ok, qPrintable(out.message));
        // Ordered by costprice, row 0 is the cost-5 layer (2 − 1 = 1 left) and row 1 is the cost-6
        // layer (still 2).
        const SqlTable rows = db.select(QStringLiteral("select costprice,qty from pjkctabx order by costprice"));
        QCOMPARE(rows.number(0, QStringLiteral("qty")), 1.0);
        QCOMPARE(rows.number(1, QStringLiteral("qty")), 2.0);
        QCOMPARE(db.select(QStringLiteral("select costprice from pjllmx")).number(0, QStringLiteral("costprice")), 5.0);
    }

    // The operator's deviation 20 on a cost of 10 makes a floor of 12 (a
    // cent of tolerance); without a deviation any price goes.
    void priceFloor_data() {
        QTest::addColumn<int>("deviation");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("accepted");
        // Deviation 20 on cost 10 gives 10 × 1.2 = 12. 11.99 is accepted within the one-cent
        // tolerance, while 11.5 is refused.
        QTest::newRow("at the floor") << 20 << "12" << true;
        QTest::newRow("a cent below") << 20 << "11.99" << true;
        QTest::newRow("below the floor") << 20 << "11.5" << false;
        // With deviation 0 there is no floor, so 0.5 against a cost of 10 still passes.
        QTest::newRow("no deviation") << 0 << "0.5" << true;
    }
    void priceFloor() {
        QFETCH(int, deviation);
        QFETCH(QString, price);
        QFETCH(bool, accepted);
        TestWorld world;
        // The deviation is stored on operator row xh '100' in czytab and read back by
        // operatorDeviation, so the floor comes from the database rather than a literal.
        world.db().exec(QStringLiteral("update czytab set pjfd=:f where xh='100'"), {{QStringLiteral("f"), deviation}});
        const std::optional<Decimal> floor =
            sales::priceFloor(10, sales::operatorDeviation(world.db(), QStringLiteral("100")));
        // Quantity 1 against stock 5 satisfies the quantity rule, so only the price can cause a
        // refusal.
        const Outcome o = requisition::checkRequisitionLine(d("1"), d(price.toLatin1().constData()), 5, floor);
        QCOMPARE(o.ok, accepted);
        if (!accepted)
            QCOMPARE(o.message, QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于12"));
    }

    // Issued 5, returned 2: 3 is left to bring back, 4 is refused by the
    // editor and by the completion.
    void returnsLimitedToNetIssued() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        // Stock 10: issuing 5 leaves 5, returning 2 makes 7, and the refused return of 4 leaves it
        // at 7.
        stockRow(db, 10, 4);
        QVERIFY(issue(db, {part("5")}).ok);
        QVERIFY(bringBack(db, {part("2")}).ok);
        // For this order, part and origin: 5 issued − 2 returned = 3.
        const Decimal net = requisition::netIssued(db, wx, QStringLiteral("P1"), QStringLiteral("广州"));
        QCOMPARE(net, d("3"));
        // With nothing else in the document, 3 fits exactly, 4 is one too many, and 0 is refused
        // as well.
        QVERIFY(requisition::checkReturnLine(d("3"), Decimal(), net).ok);
        QCOMPARE(requisition::checkReturnLine(d("4"), Decimal(), net).message, requisition::overReturn);
        QVERIFY(!requisition::checkReturnLine(d("0"), Decimal(), net).ok);
        const auto out = bringBack(db, {part("4")});
        QVERIFY(!out.ok);
        // The completion names the part and origin, then appends the net still returnable, 3.
        QCOMPARE(out.message,
                 QStringLiteral("配件编号：P1\r配件产地：广州\r") + requisition::overReturn + QStringLiteral("：3"));
        QCOMPARE(stockQty(db), 7.0);
        // Two headers remain, the issue and the accepted return; the refused return added none.
        QCOMPARE(countRows(db, QStringLiteral("pjllmxsum")), 2);
    }

    // 2 issued from each warehouse: 4 may come back in all, never 2 + 3,
    // whether the lines stand in one return or the editor adds them.
    void overReturnAcrossWarehouses_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2 + 2") << "2" << true;
        QTest::newRow("2 + 3") << "3" << false;
    }
    void overReturnAcrossWarehouses() {
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        // Two units in each warehouse, all of them issued, so both stocks are 0 before the return.
        stockRow(db, 2, 4, 1);
        stockRow(db, 2, 4, 2);
        QVERIFY(issue(db, {part("2", 1), part("2", 2)}).ok);
        const QList<Line> lines{part("2", 1), part(second.toLatin1().constData(), 2)};
        // The net issued is counted over both warehouses: 2 + 2 = 4, not 2 per warehouse.
        const Decimal issued = requisition::netIssued(db, wx, QStringLiteral("P1"), QStringLiteral("广州"));
        // The first line's 2 is already in the document. Adding the second line gives 2 + 2 = 4,
        // which fits, or 2 + 3 = 5, which exceeds 4.
        const Decimal inDocument =
            requisition::returnedInDocument({lines.first()}, QStringLiteral("P1"), QStringLiteral("广州"));
        QCOMPARE(requisition::checkReturnLine(lines.last().qty, inDocument, issued).ok, accepted);
        // The completion applies the same total. If it refuses, both stocks stay 0; if it accepts,
        // each warehouse gets 2 back.
        QCOMPARE(bringBack(db, lines).ok, accepted);
        QCOMPARE(stockQty(db, 1), accepted ? 2.0 : 0.0);
        QCOMPARE(stockQty(db, 2), accepted ? 2.0 : 0.0);
    }

    // The return is stored negative; each line's amount is rounded once and
    // the header is their sum (0.385 and 0.465 round to even: 0.38 + 0.46).
    void returnStoredNegativeWithHeaderTheSumOfItsLines() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        addPart(db, QStringLiteral("P2"), QStringLiteral("广州"));
        stockRow(db, 5, 4);
        // P2 has 5 units at cost 2, so issuing 2 of it at price 0.31 succeeds.
        addStock(db, QStringLiteral("P2"), QStringLiteral("广州"), 1, 5, 2);
        Line second = part("2", 1, "0.31", 2);
        second.pjcode = QStringLiteral("P2");
        QVERIFY(issue(db, {part("2"), second}).ok);
        Line back2 = second;
        back2.qty = d("1.5");
        const auto out = bringBack(db, {part("0.5", 1, "0.77"), back2});
        QVERIFY2(out.ok, qPrintable(out.message));
        // P1 stock: 5 − 2 issued + 0.5 returned = 3.5.
        QCOMPARE(stockQty(db), 3.5);
        const requisition::Stored s = requisition::load(db, out.value);
        QVERIFY(s.isReturn);
        QCOMPARE(s.lines.rowCount(), 2);
        // Both quantity and amount are stored with a negative sign for a return.
        QCOMPARE(s.lines.number(0, QStringLiteral("llqty")), -0.5);
        QCOMPARE(s.lines.number(0, QStringLiteral("lljine")), -0.38);
        QCOMPARE(s.lines.number(1, QStringLiteral("llqty")), -1.5);
        QCOMPARE(s.lines.number(1, QStringLiteral("lljine")), -0.46);
        QCOMPARE(s.header.number(0, QStringLiteral("lldjine")), -0.84);
        QCOMPARE(requisition::storedTitle(s), QStringLiteral("退 料 单"));
        // The totals text counts the lines and shows the signed total.
        QCOMPARE(requisition::storedTotalsText(s), QStringLiteral("退料配件记录数：2条，合计金额：-0.84元。"));
        const printing::PrintRequest r = requisition::printRequest(s);
        // A return prints with the requisition template; only Memo1 carries the return title.
        QCOMPARE(r.templateName, QStringLiteral("领料单"));
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo1")), QStringLiteral("退 料 单"));
        // The amount in words is built from 0.84, without the sign.
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("0.84")));
        QVERIFY(r.data.dataSets.contains(QStringLiteral("frxllsum")));
        QCOMPARE(r.data.dataSets.value(QStringLiteral("frxllmx")).rowCount(), 2);
        // The delivered template takes it: title, order and amount in words.
        const printing::PreparedPrint prepared = printing::prepare(db, r);
        QVERIFY2(prepared.ok, qPrintable(prepared.message));
        QVERIFY(prepared.html.contains(QStringLiteral("退 料 单")));
        QVERIFY(prepared.html.contains(QStringLiteral("维修单号：") + wx));
        QVERIFY(prepared.html.contains(printing::amountInWordsText(d("0.84"))));
    }

    // The order left the workshop since the screen opened (settled or voided
    // on another workstation): neither a requisition nor a return is stored.
    void orderNoLongerInRepair_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("isReturn");
        // Four states other than 在修, each tried for both a requisition and a return: eight rows in
        // all.
        for (const char* state : {"竣工", "待结", "已结", "作废"}) {
            QTest::newRow(QByteArray("requisition, ").append(state).constData()) << QString::fromUtf8(state) << false;
            QTest::newRow(QByteArray("return, ").append(state).constData()) << QString::fromUtf8(state) << true;
        }
    }
    void orderNoLongerInRepair() {
        QFETCH(QString, state);
        QFETCH(bool, isReturn);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 5, 4);
        // The first issue is made while the state is still 在修. It stores one header and leaves a
        // stock of 3; the state is changed after it.
        QVERIFY(issue(db, {part("2")}).ok);
        db.exec(QStringLiteral("update wx_receive set wxjd=:s"), {{QStringLiteral("s"), state}});
        const auto out = isReturn ? bringBack(db, {part("1")}) : issue(db, {part("1")});
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("请选择维修状态为 在修 单据。"));
        // A stock of 3 and a single header show the refused attempt wrote nothing.
        QCOMPARE(stockQty(db), 3.0);
        QCOMPARE(countRows(db, QStringLiteral("pjllmxsum")), 1);
    }

    // The stock row was deleted after the issue: the return makes it again
    // with the returned quantity and the cost the part left with.
    void vanishedStockRowIsMadeAgain() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 2, 4);
        QVERIFY(issue(db, {part("2")}).ok);
        // Removes every stock row, including the one the issue brought down to 0.
        db.exec(QStringLiteral("delete from pjkctabx"));
        const auto out = bringBack(db, {part("2")});
        QVERIFY2(out.ok, qPrintable(out.message));
        const SqlTable row = db.select(QStringLiteral("select * from pjkctabx"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.number(0, QStringLiteral("qty")), 2.0);
        // The cost 4 is the one the issued line carried, and warehouse 1 comes from the returned
        // line.
        QCOMPARE(row.number(0, QStringLiteral("costprice")), 4.0);
        QCOMPARE(row.number(0, QStringLiteral("kfcode")), 1.0);
    }

    // Found by the order's number: the customer renamed since still finds
    // the order's requisitions (returns included), another order's stay out,
    // and so do those outside the dates.
    void returnSearchByOrderNumber() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 10, 4);
        // Issuing 3 and returning 1 on wx gives two rows whose llqty sum to 3 + (−1) = 2.
        QVERIFY(issue(db, {part("3")}).ok);
        QVERIFY(bringBack(db, {part("1")}).ok);
        Header other = header();
        // The second order gets its own 在修 row so its requisition is accepted. Its rows must then
        // stay out of the search for wx.
        other.order.wx_no = QStringLiteral("WX2024070002");
        insertRow(db, QStringLiteral("wx_receive"),
                  {{QStringLiteral("wx_no"), other.order.wx_no}, {QStringLiteral("wxjd"), QStringLiteral("在修")}});
        QVERIFY(requisition::completeRequisition(world.db(), other, {part("1")}, QStringLiteral("管理员")).ok);
        // The customer name is changed in both khinfo and wx_receive, so a search that matched on
        // the name would lose these rows.
        db.exec(QStringLiteral("update khinfo set khmc='张三（已改名）'"));
        db.exec(QStringLiteral("update wx_receive set khmc='张三（已改名）'"));

        const ListQuery q = requisition::returnSearchQuery(wx);
        auto rowsIn = [&](QDate from, QDate to) {
            // filtered binds the date pair to derq1 and returns the SQL together with its
            // parameters for select.
            const SqlStatement s = q.filtered({{QStringLiteral("derq1"), QVariantList{from, to}}});
            return db.select(s.sql, s.params);
        };
        // The window 06-15..07-15 includes documents dated 07-15.
        const SqlTable rows = rowsIn(QDate(2024, 6, 15), QDate(2024, 7, 15));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(0, QStringLiteral("kfname")), QStringLiteral("主仓库"));
        double sum = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QCOMPARE(rows.text(r, QStringLiteral("wx_no")), wx);
            sum += rows.number(r, QStringLiteral("llqty"));
        }
        // The return's −1 is stored negative, so the rows total 2.
        QCOMPARE(sum, 2.0);
        // A window ending 07-14 leaves out every document dated 07-15.
        QCOMPARE(rowsIn(QDate(2024, 6, 1), QDate(2024, 7, 14)).rowCount(), 0);
    }

    // The customer's latest requisition price of the part; returns and
    // other customers do not count.
    void lastPrice() {
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 10, 4);
        // Before any requisition for K1, lastPrice gives Decimal().
        QCOMPARE(requisition::lastPrice(db, QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("广州")),
                 Decimal());
        QVERIFY(issue(db, {part("1", 1, "15")}).ok);
        Header later = header();
        // 16.5 on 07-16 is later than 15 on 07-15. On 07-17, a return at 9 and K2's requisition at
        // 30 come later still, but neither may count.
        later.date = QDate(2024, 7, 16);
        QVERIFY(
            requisition::completeRequisition(world.db(), later, {part("1", 1, "16.5")}, QStringLiteral("管理员")).ok);
        later.date = QDate(2024, 7, 17);
        QVERIFY(requisition::completeReturn(world.db(), later, {part("1", 1, "9")}, QStringLiteral("管理员")).ok);
        later.order.khcode = QStringLiteral("K2");
        QVERIFY(requisition::completeRequisition(world.db(), later, {part("1", 1, "30")}, QStringLiteral("管理员")).ok);
        QCOMPARE(requisition::lastPrice(db, QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("广州")),
                 d("16.5"));
    }

    // A write the database refuses: nothing stored, the stock as it was,
    // and the operator told.
    void failedWriteIsSaid_data() {
        QTest::addColumn<bool>("isReturn");
        QTest::newRow("requisition") << false;
        QTest::newRow("return") << true;
    }
    void failedWriteIsSaid() {
        QFETCH(bool, isReturn);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 5, 4);
        QVERIFY(issue(db, {part("2")}).ok);
        // The earlier issue is stored before inserts into pjllmxsum are made to fail.
        refuseWrites(db, QStringLiteral("pjllmxsum"), QStringLiteral("insert"));
        LogCapture log;
        const auto out = isReturn ? bringBack(db, {part("1")}) : issue(db, {part("1")});
        QVERIFY(!out.ok);
        QCOMPARE(out.message,
                 isReturn ? QStringLiteral("退料失败，单据未保存。") : QStringLiteral("领料失败，单据未保存。"));
        // The stock is still the 3 left by the earlier issue, and pjllmx holds only that issue's
        // line, so the failed document left no stock change and no line behind.
        QCOMPARE(stockQty(db), 3.0);
        QCOMPARE(countRows(db, QStringLiteral("pjllmx")), 1);
    }

    // Each case leaves out one required part of the call. Requisitions and returns each have their
    // own message.
    void refusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("message");
        const QString requisitionEmpty = QStringLiteral("维修单号、领料人、领料日期、领料数据不能为空。");
        const QString returnEmpty = QStringLiteral("退料人、退料日期、退料配件不能为空。");
        QTest::newRow("requisition without a line") << "nolines" << false << requisitionEmpty;
        QTest::newRow("requisition without a person") << "noperson" << false << requisitionEmpty;
        // Only the requisition case clears the order number; its message is the one that lists it.
        QTest::newRow("requisition without an order") << "noorder" << false << requisitionEmpty;
        QTest::newRow("return without a line") << "nolines" << true << returnEmpty;
        QTest::newRow("return without a person") << "noperson" << true << returnEmpty;
    }
    void refusals() {
        QFETCH(QString, what);
        QFETCH(bool, isReturn);
        QFETCH(QString, message);
        TestWorld world;
        Database& db = world.db();
        shop(db);
        stockRow(db, 5, 4);
        Header h = header();
        QList<Line> lines{part("1")};
        if (what == QLatin1String("nolines"))
            lines.clear();
        if (what == QLatin1String("noperson"))
            h.jbr = QStringLiteral("  ");
        if (what == QLatin1String("noorder"))
            h.order.wx_no.clear();
        const auto out = isReturn ? requisition::completeReturn(world.db(), h, lines, QStringLiteral("管理员"))
                                  : requisition::completeRequisition(world.db(), h, lines, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        // Every refusal leaves the stock at 5.
        QCOMPARE(stockQty(db), 5.0);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(RequisitionsTest)
#include "test_requisitions.moc"
