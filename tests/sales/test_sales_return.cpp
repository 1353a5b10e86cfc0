// Sales return without a window: what a customer may return (net of his
// earlier returns, over every warehouse, checked again under the lock), the
// return search limited to the chosen customer, the stock raised back (a
// deleted row made again), the stored signs, and the print's amount in words.

#include "sales/sales.h"
#include "support/test_support.h"

using sales::Header;
using sales::Line;

namespace {

void shop(Db& db) {
    // No stock row is made here; each test adds what it needs with stockRow.
    db.exec(QStringLiteral("update datedh set year_month='202407', xs_bj=0"));
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addCustomer(db, QStringLiteral("K2"), QStringLiteral("张三丰"));
    // Warehouse 1 is 主仓库 and warehouse 2 is 二仓.
    for (int k : {1, 2})
        addDepot(db, k, k == 1 ? QStringLiteral("主仓库") : QStringLiteral("二仓"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("广州"));
}

void stockRow(Db& db, double qty, double cost, int kfcode = 1) {
    addStock(db, QStringLiteral("P1"), QStringLiteral("广州"), kfcode, qty, cost);
}

// A stored sale (or, with a negative quantity, return) line of a customer.
void soldBefore(Db& db, const QString& number, const QString& khcode, double qty, int kfcode = 1,
                const QString& date = QStringLiteral("2024-07-10")) {
    // Each call stores its own header and one line under the number; both amounts are qty × 10 at
    // price 10, with cost 4.
    insertRow(
        db, QStringLiteral("pjxsmxsum"),
        {{QStringLiteral("xs_no"), number},
         {QStringLiteral("xs_date"), date},
         {QStringLiteral("khcode"), khcode},
         {QStringLiteral("khmc"), khcode == QLatin1String("K1") ? QStringLiteral("张三") : QStringLiteral("张三丰")},
         {QStringLiteral("xsdjine"), qty * 10}});
    insertRow(db, QStringLiteral("pjxsmx"),
              {{QStringLiteral("xs_no"), number},
               {QStringLiteral("pjcode"), QStringLiteral("P1")},
               {QStringLiteral("parea"), QStringLiteral("广州")},
               {QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("xsqty"), qty},
               {QStringLiteral("xsprice"), 10},
               {QStringLiteral("xsjine"), qty * 10},
               {QStringLiteral("costprice"), 4}});
}

// A return line of P1 with a positive quantity; storedWithNegativeSigns shows the stored quantity
// turning negative. Cost 4 matches soldBefore.
Line back(const char* qty, int kfcode = 1, const char* price = "10") {
    Line l;
    l.kfcode = kfcode;
    l.pjcode = QStringLiteral("P1");
    l.pjname = QStringLiteral("机油滤清器");
    l.parea = QStringLiteral("广州");
    l.qty = d(qty);
    l.price = d(price);
    l.costprice = 4;
    return l;
}

// A return header for K1 on July 15 under 普通发票; refusals clears parts of it.
Header header(const char* rate = "0") {
    Header h;
    h.date = QDate(2024, 7, 15);
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.fplx = QStringLiteral("普通发票");
    h.taxRate = d(rate);
    return h;
}

// Stock of P1 in one warehouse, from its first matching row.
double stockQty(Db& db, int kfcode = 1) {
    return db.select(QStringLiteral("select qty from pjkctabx where kfcode=:k"), {{QStringLiteral("k"), kfcode}})
        .number(0, QStringLiteral("qty"));
}

}  // namespace

class SalesReturnTest : public QObject {
    Q_OBJECT

private slots:
    // Net of earlier returns, summed over every warehouse; other customers'
    // purchases do not count.
    void netBought() {
        TestWorld world;
        shop(world.db());
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 5);
        soldBefore(world.db(), QStringLiteral("XS2"), QStringLiteral("K1"), -2);
        soldBefore(world.db(), QStringLiteral("XS3"), QStringLiteral("K1"), 1, 2);
        soldBefore(world.db(), QStringLiteral("XS4"), QStringLiteral("K2"), 7);
        // 5 − 2 in warehouse 1 plus 1 in warehouse 2 gives 4; K2's 7 is left out.
        QCOMPARE(sales::netBought(world.db(), QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("广州")),
                 d("4"));
    }

    void returnLineLimit_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("inDocument");
        QTest::addColumn<bool>("accepted");
        // checkReturnLine gets the quantity, what the document already returns of the part, and
        // the limit 3.
        QTest::newRow("0") << "0"
                           << "0" << false;
        QTest::newRow("all that is left") << "3"
                                          << "0" << true;
        QTest::newRow("one more") << "4"
                                  << "0" << false;
        // 2 more beside the 2 already in the document is 4, over the 3.
        QTest::newRow("with a line of another warehouse") << "2"
                                                          << "2" << false;
    }
    void returnLineLimit() {
        QFETCH(QString, qty);
        QFETCH(QString, inDocument);
        QFETCH(bool, accepted);
        QCOMPARE(sales::checkReturnLine(d(qty), d(inDocument), d("3")).ok, accepted);
    }

    // Sold 2 from each warehouse: the return may take 4 in total, never 2 + 3.
    void overReturnOverSeveralWarehouses_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2 + 2") << "2"
                               << "2" << true;
        QTest::newRow("2 + 3") << "2"
                               << "3" << false;
    }
    void overReturnOverSeveralWarehouses() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        TestWorld world;
        shop(world.db());
        // Both stock rows start at 0, so any change is the return's.
        stockRow(world.db(), 0, 4, 1);
        stockRow(world.db(), 0, 4, 2);
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 2, 1);
        soldBefore(world.db(), QStringLiteral("XS2"), QStringLiteral("K1"), 2, 2);
        // One return holds a line per warehouse, checked together against the 4 bought in all.
        const auto out = sales::completeReturn(
            world.db(), header(), {back(first.toLatin1(), 1), back(second.toLatin1(), 2)}, QStringLiteral("管理员"));
        QCOMPARE(out.ok, accepted);
        if (!accepted) {
            // Refused: the message names the part and the limit 4; only the two sales stay stored
            // and warehouse 1 keeps its 0.
            QCOMPARE(out.message, QStringLiteral("配件编号：P1\r配件产地：广州\r") + sales::overReturnMessage(d("4")));
            QCOMPARE(countRows(world.db(), QStringLiteral("pjxsmxsum")), 2);
            QCOMPARE(stockQty(world.db(), 1), 0.0);
        } else {
            // Accepted: each warehouse gets back its 2.
            QCOMPARE(stockQty(world.db(), 1), 2.0);
            QCOMPARE(stockQty(world.db(), 2), 2.0);
        }
    }

    // A return completed on another workstation after this one was typed
    // counts at completion.
    void returnedMeanwhileOnAnotherWorkstation() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), 0, 4);
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 3);
        // When typed, all 3 could be returned.
        QVERIFY(sales::checkReturnLine(d("3"), Decimal(), d("3")).ok);
        // A return of 2 stored afterwards, as if from another workstation, leaves 1.
        soldBefore(world.db(), QStringLiteral("XS2"), QStringLiteral("K1"), -2);
        // Completion checks again and refuses with the limit 1; stock is untouched.
        const auto out = sales::completeReturn(world.db(), header(), {back("3")}, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QVERIFY(out.message.endsWith(sales::overReturnMessage(d("1"))));
        QCOMPARE(stockQty(world.db()), 0.0);
    }

    void storedWithNegativeSigns() {
        TestWorld world;
        shop(world.db());
        stockRow(world.db(), 1, 4);
        soldBefore(world.db(), QStringLiteral("XS2024070009"), QStringLiteral("K1"), 5);
        const auto out =
            sales::completeReturn(world.db(), header("0.13"), {back("3", 1, "3.33")}, QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // Stock of 1 rises by the 3 returned, to 4.
        QCOMPARE(stockQty(world.db()), 4.0);
        const sales::Stored s = sales::load(world.db(), out.value);
        QVERIFY(s.isReturn);
        // The header's amounts are stored negative.
        QCOMPARE(s.header.number(0, QStringLiteral("xsdjine")), -9.99);
        QCOMPARE(s.header.number(0, QStringLiteral("she")), -1.3);
        QCOMPARE(s.header.number(0, QStringLiteral("xsdjine_hs")), -11.29);
        // Cost 12 = 3 × 4, stored positive unlike the amounts.
        QCOMPARE(s.header.number(0, QStringLiteral("xscbe")), 12.0);
        QCOMPARE(s.lines.number(0, QStringLiteral("xsqty")), -3.0);
        QCOMPARE(s.lines.number(0, QStringLiteral("xsjine")), -9.99);
        QCOMPARE(s.lines.number(0, QStringLiteral("xsprice")), 3.33);
        // The stored line keeps its tax positive while its quantity and amount are negative.
        QCOMPARE(s.lines.number(0, QStringLiteral("se")), 1.3);
        const printing::PrintRequest r = sales::printRequest(s);
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo1")), QStringLiteral("退 货 单"));
        // Memo28 carries the total 11.29 in words, given without its sign.
        QCOMPARE(r.data.texts.value(QStringLiteral("Memo28")), printing::amountInWordsText(d("11.29")));
        // On paper the line's tax and amount with tax carry the return's sign
        // like its quantity, amount and totals; the unit price stays positive.
        const SqlTable& printed = r.data.dataSets[QStringLiteral("frxmx")];
        QCOMPARE(printed.number(0, QStringLiteral("se")), -1.3);
        QCOMPARE(printed.number(0, QStringLiteral("xsjine_hs")), -11.29);
        QCOMPARE(printed.number(0, QStringLiteral("xsprice")), 3.33);
        // The totals line names a return and shows all three sums negative.
        QCOMPARE(sales::storedTotalsText(s),
                 QStringLiteral("退货配件记录数：1条，合计金额：-9.99元，税额：-1.3元，总金额：-11.29元。"));
    }

    // The stock row was deleted after the sale: it is made again with the
    // returned quantity and the cost the goods left with.
    void vanishedStockRowIsMadeAgain() {
        TestWorld world;
        shop(world.db());
        // No stockRow is made, so the stock table is empty when the return runs.
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 2);
        const auto out = sales::completeReturn(world.db(), header(), {back("2")}, QStringLiteral("管理员"));
        QVERIFY2(out.ok, qPrintable(out.message));
        const SqlTable row = world.db().select(QStringLiteral("select * from pjkctabx"));
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.number(0, QStringLiteral("qty")), 2.0);
        // Qty 2 and cost 4, the cost both the sale line and the return line carry, in warehouse 1.
        QCOMPARE(row.number(0, QStringLiteral("costprice")), 4.0);
        QCOMPARE(row.number(0, QStringLiteral("kfcode")), 1.0);
    }

    // The search lists the chosen customer's lines only, even when another
    // customer's name holds his.
    void searchDrawsOnTheChosenCustomerOnly() {
        TestWorld world;
        shop(world.db());
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 2);
        soldBefore(world.db(), QStringLiteral("XS2"), QStringLiteral("K2"), 3);
        // XS2 belongs to K2 and XS3 is dated May 1, outside the range.
        soldBefore(world.db(), QStringLiteral("XS3"), QStringLiteral("K1"), 1, 1, QStringLiteral("2024-05-01"));
        const ListQuery q = sales::returnSearchQuery(QStringLiteral("K1"));
        const SqlStatement s =
            q.filtered({{QStringLiteral("derq1"), QVariantList{QDate(2024, 7, 1), QDate(2024, 7, 15)}}});
        const SqlTable rows = world.db().select(s.sql, s.params);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("xs_no")), QStringLiteral("XS1"));
        // The warehouse name is joined in from the depot list.
        QCOMPARE(rows.text(0, QStringLiteral("kfname")), QStringLiteral("主仓库"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no line") << "nolines"
                                 << "退货数据不能为空。";
        QTest::newRow("no customer code") << "nocode"
                                          << "名称不能为空。";
        QTest::newRow("no invoice type") << "noinvoice"
                                         << "发票类型不能为空。";
        // Missing fields are listed together in a fixed order: 名称, 发票类型, 退货日期, 退货数据.
        QTest::newRow("no date, no line") << "nodate+nolines"
                                          << "退货日期、退货数据不能为空。";
        QTest::newRow("nothing") << "nocode+noinvoice+nodate+nolines"
                                 << "名称、发票类型、退货日期、退货数据不能为空。";
        QTest::newRow("sold without stock beside another line") << "direct"
                                                                << "随进随销配件需单独退货。";
    }
    void refusals() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestWorld world;
        shop(world.db());
        // The sale of 5 leaves enough to return 1, so each row's refusal comes from what the row
        // takes away or adds.
        soldBefore(world.db(), QStringLiteral("XS1"), QStringLiteral("K1"), 5);
        Header h = header();
        QList<Line> lines{back("1")};
        const QStringList taken = what.split(QLatin1Char('+'));
        if (taken.contains(QLatin1String("nolines")))
            lines.clear();
        if (taken.contains(QLatin1String("nocode")))
            h.khcode.clear();
        if (taken.contains(QLatin1String("noinvoice")))
            h.taxRate.reset();
        if (taken.contains(QLatin1String("nodate")))
            h.date = QDate();
        // A second line with kfcode -1, the row's sold-without-stock case, joins the first.
        if (what == QLatin1String("direct"))
            lines << back("1", -1);
        const auto out = sales::completeReturn(world.db(), h, lines, QStringLiteral("管理员"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        // Only the sale XS1 stays stored after each refusal.
        QCOMPARE(countRows(world.db(), QStringLiteral("pjxsmxsum")), 1);
    }
};

QTEST_MAIN(SalesReturnTest)
#include "test_sales_return.moc"
