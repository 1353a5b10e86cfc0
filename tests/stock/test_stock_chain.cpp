// One part through every kind of movement, posted through the postings of
// each document in the average-cost mode, then read back through the in/out
// summary, the movements of the part and the stock alarm: each figure the
// shop sees must account for every piece that moved.

#include "purchase/stock_in.h"
#include "purchase/supplier_return.h"
#include "sales/sales.h"
#include "stock/stock_alarm.h"
#include "stock/stock_summaries.h"
#include "stock/stocktaking.h"
#include "stock/transfers.h"
#include "summary_figures.h"
#include "support/test_support.h"

namespace {

// Every document and query here names this one part by code P1 and origin GZ; op is the operator
// each posting receives.
const QString P1 = QStringLiteral("P1");
const QString GZ = QStringLiteral("广州");
const QString op = QStringLiteral("管理员");
const QDate day(2024, 7, 15);

// Puts the books in the 202407 period with the rk_bj, xs_bj and db_bj flags at 0 and pjdatasetup
// at 0. Under that setting each warehouse keeps one stock row, so stockText shows one entry per
// kfcode. The part's sastock of 8 is the safety stock the alarm compares against at the end.
void shop(Db& db) {
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', rk_bj=0, xs_bj=0, db_bj=0")));
    QVERIFY_SQL(db.exec(QStringLiteral("update softsetup set pjdatasetup=0")));
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"));
    addCustomer(db, QStringLiteral("K1"), QStringLiteral("张三"));
    addDepot(db, 1, QStringLiteral("主仓库"));
    addDepot(db, 2, QStringLiteral("二仓"));
    addPart(db, P1, GZ, {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}, {QStringLiteral("sastock"), 8}});
}

// Both purchases and the supplier return use this header: supplier G1 into warehouse 1 at tax rate
// 0, so the summary's amounts come out as plain quantity times cost.
stockin::Header purchaseHeader() {
    stockin::Header h;
    h.number = QStringLiteral("RK");
    h.date = day;
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("华通汽配");
    h.fplb = QStringLiteral("普通发票");
    h.taxRate = d("0");
    h.kfcode = 1;
    h.kfname = QStringLiteral("主仓库");
    return h;
}

// Quantity and price arrive as text and go through d(), so each call picks exact decimal values.
stockin::Line purchaseLine(const char* qty, const char* price) {
    stockin::Line l;
    l.pjcode = P1;
    l.parea = GZ;
    l.pjname = QStringLiteral("机油滤清器");
    l.units = QStringLiteral("个");
    l.rkqty = d(qty);
    l.rkdj = d(price);
    l.prices = {d("9"), d("8"), d("7"), d("6")};
    return l;
}

// Sale header into warehouse 1; the return case clears its kfcode and relies on the line's own.
sales::Header saleHeader() {
    sales::Header h;
    h.number = QStringLiteral("XS");
    h.date = day;
    h.khcode = QStringLiteral("K1");
    h.khmc = QStringLiteral("张三");
    h.fplx = QStringLiteral("普通发票");
    h.taxRate = d("0");
    h.kfcode = 1;
    h.kfname = QStringLiteral("主仓库");
    return h;
}

// Every sale line goes out at price 9 with costprice 4.5, the average the two purchases produce,
// so the outgoing amounts in the summary are quantity times 4.5.
sales::Line saleLine(const char* qty) {
    sales::Line l;
    l.kfcode = 1;
    l.pjcode = P1;
    l.parea = GZ;
    l.pjname = QStringLiteral("机油滤清器");
    l.qty = d(qty);
    l.price = d("9");
    l.costprice = 4.5;
    return l;
}

// Moves 5 out of warehouse 1 at 4.5; the receiving warehouse comes from the transfer header's
// xkfcode.
transfer::Line transferLine() {
    transfer::Line l;
    l.ykfcode = 1;
    l.pjcode = P1;
    l.parea = GZ;
    l.pjname = QStringLiteral("机油滤清器");
    l.dbdj = 4.5;
    l.dbqty = d("5");
    l.dbjg = d("4.5");
    l.prices = {d("9"), d("8"), d("7"), d("6")};
    return l;
}

// The stock rows as "1:7@4.5 2:5@4.5" (warehouse: quantity at cost).
QString stockText(Db& db) {
    // Ordering by kfcode keeps the text stable once a second warehouse row appears after the
    // transfer.
    const SqlTable rows = db.select(QStringLiteral("select kfcode,qty,costprice from pjkctabx order by kfcode"));
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << QStringLiteral("%1:%2@%3")
                   .arg(rows.text(r, QStringLiteral("kfcode")), numberText(rows.number(r, QStringLiteral("qty"))),
                        numberText(rows.number(r, QStringLiteral("costprice"))));
    return out.join(QLatin1Char(' '));
}

// The last movement's balance and the appended current quantity.
QString lastBalances(const SqlTable& rows) {
    // Needs the last movement and the appended current-stock row; with fewer than two rows it
    // returns an empty string, which no expected value matches.
    const int n = rows.rowCount();
    if (n < 2)
        return {};
    return numberText(rows.number(n - 2, QStringLiteral("jcs"))) + QLatin1Char('/') +
           numberText(rows.number(n - 1, QStringLiteral("jcs")));
}

}  // namespace

class StockChainTest : public QObject {
    Q_OBJECT

private slots:
    void onePartThroughEveryMovement() {
        TestWorld world;
        Database& db = world.db();
        shop(db);

        // 10 at 4 and 10 at 5 average to 20 at (40 + 50) / 20 = 4.5 in warehouse 1.
        for (const char* price : {"4", "5"}) {
            const Posted<QString> in = stockin::complete(db, purchaseHeader(), {purchaseLine("10", price)}, op);
            QVERIFY2(in.ok, qPrintable(in.message));
        }
        QCOMPARE(stockText(db), QStringLiteral("1:20@4.5"));

        const Posted<QString> sold = sales::completeSale(db, saleHeader(), {saleLine("6")}, op);
        QVERIFY2(sold.ok, qPrintable(sold.message));
        // 20 - 6 = 14; the sale takes pieces out at the average, so the cost stays 4.5.
        QCOMPARE(stockText(db), QStringLiteral("1:14@4.5"));

        sales::Header back = saleHeader();
        // The return's header carries no warehouse, so the 2 pieces go back by the line's kfcode
        // 1: 14 + 2 = 16.
        back.kfcode.reset();
        const Posted<QString> returned = sales::completeReturn(db, back, {saleLine("2")}, op);
        QVERIFY2(returned.ok, qPrintable(returned.message));
        QCOMPARE(stockText(db), QStringLiteral("1:16@4.5"));

        supplierreturn::Line toSupplier;
        toSupplier.pjcode = P1;
        toSupplier.parea = GZ;
        toSupplier.pjname = QStringLiteral("机油滤清器");
        toSupplier.units = QStringLiteral("个");
        toSupplier.rkqty = d("4");
        toSupplier.rkdj = d("4.5");
        const Posted<QString> sentBack = supplierreturn::complete(db, purchaseHeader(), {toSupplier}, op);
        QVERIFY2(sentBack.ok, qPrintable(sentBack.message));
        // Sending 4 back to the supplier: 16 - 4 = 12 at an unchanged 4.5.
        QCOMPARE(stockText(db), QStringLiteral("1:12@4.5"));

        transfer::Header move;
        move.number = QStringLiteral("DB");
        move.dateTime = QStringLiteral("2024-07-15 10:30:00");
        move.xkfcode = 2;
        const Posted<QString> saved = transfer::save(db, move, {transferLine()}, op);
        QVERIFY2(saved.ok, qPrintable(saved.message));
        // Stock is checked only after execute runs on the saved number: warehouse 1 keeps 12 - 5 =
        // 7, and warehouse 2 gets a new row of 5 at the cost the pieces left with.
        const Outcome executed = transfer::execute(db, saved.value);
        QVERIFY2(executed.ok, qPrintable(executed.message));
        QCOMPARE(stockText(db), QStringLiteral("1:7@4.5 2:5@4.5"));

        // A count of 6 against the 7 on hand in warehouse 1 books a shortfall of one piece.
        const stocktaking::Correction counted{
            QStringLiteral("20240715160000"), 1, P1, GZ, QStringLiteral("6"), QStringLiteral("盘亏")};
        const Outcome corrected = stocktaking::correct(db, counted, QDateTime(day, QTime(16, 0)));
        QVERIFY2(corrected.ok, qPrintable(corrected.message));
        QCOMPARE(stockText(db), QStringLiteral("1:6@4.5 2:5@4.5"));

        // The in/out summary of warehouse 1 for the day.
        const SqlTable summary = stocksummary::summary(db, 1, day, day);
        QCOMPARE(summary.rowCount(), 2);
        // Supplier returns net against stock-ins and customer returns against sales: rks = 20 - 4
        // = 16, rkje = 16 x 4.5 = 72, cks = 6 - 2 = 4, ckje = 18. The closing figures are jcs = 16
        // - 4 - 5 - 1 = 6 and jcje = 6 x 4.5 = 27.
        QCOMPARE(figures(summary, 0,
                         {"rks", "rkje", "cks", "ckje", "dcs", "dcje", "drs", "drje", "xzs", "xzje", "jcs", "jcje"}),
                 QStringLiteral("rks=16 rkje=72 cks=4 ckje=18 dcs=5 dcje=22.5 xzs=-1 xzje=-4.5 jcs=6 jcje=27"));
        // Every movement happened on the summary's own day, so nothing carries into the opening:
        // qcs and qcje are 0.
        QCOMPARE(figures(summary, 0, {"qcs", "qcje"}), QStringLiteral("qcs=0 qcje=0"));
        // Warehouse 2 received the transfer at the cost it left with.
        const SqlTable target = stocksummary::summary(db, 2, day, day);
        QCOMPARE(figures(target, 0, {"qcs", "drs", "drje", "jcs", "jcje"}),
                 QStringLiteral("qcs=0 drs=5 drje=22.5 jcs=5 jcje=22.5"));

        // Every movement's running balance ends at the stock row.
        const SqlTable w1 = stocksummary::movements(db, 1, P1, GZ);
        QCOMPARE(w1.rowCount(),
                 8);  // two stock-ins, sale, return, return to supplier, transfer, correction; the stock now
        // 6/6 means the last movement's running balance equals the stock row's quantity; warehouse
        // 2's only movement is the incoming transfer.
        QCOMPARE(lastBalances(w1), QStringLiteral("6/6"));
        QCOMPARE(lastBalances(stocksummary::movements(db, 2, P1, GZ)), QStringLiteral("5/5"));

        // The alarm with a safety stock of 8 lists both warehouses.
        const SqlTable alarm = stockalarm::rows(db);
        QStringList listed;
        for (int r = 0; r < alarm.rowCount(); ++r)
            listed << alarm.text(r, QStringLiteral("kfname")) + QLatin1Char(':') +
                          numberText(alarm.number(r, QStringLiteral("qty")));
        // Sorting makes the check independent of the order the alarm returns its rows in; both 6
        // and 5 are below the safety stock of 8.
        listed.sort();
        QCOMPARE(listed.join(QLatin1Char(' ')), QStringLiteral("主仓库:6 二仓:5"));
    }
};

// Nothing in the chain test creates a widget, so it runs without a GUI application.
QTEST_GUILESS_MAIN(StockChainTest)
#include "test_stock_chain.moc"
