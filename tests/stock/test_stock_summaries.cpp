// The stock alarm, the in/out summary, the movements of one part and the
// slow/fast-mover analysis, over small stored fixtures: the alarm compares
// each stock row on its own; only posted documents count,
// corrections are a movement of their own, the opening figures hold after a
// correction, the cost layers of a part are summed once, the row "合计"
// worked out on its own is the whole summary's, the running
// balance ends at the stock row, no work table is left in the database, and
// a count that is no number is refused naming the field.

#include "stock/stock_alarm.h"
#include "stock/stock_summaries.h"
#include "summary_figures.h"
#include "support/test_support.h"

namespace {

const QString P1 = QStringLiteral("P1");
const QString GZ = QStringLiteral("广州");
const QDate day(2024, 7, 15);

// The pjcode of each row, in order.
QString codes(const SqlTable& rows) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, QStringLiteral("pjcode"));
    return out.join(QLatin1Char(' '));
}

// The summary of warehouse 1 on `day` read a page after another as a
// screen reads it, with `parts` stocked parts a page; and how many pages.
std::pair<SqlTable, int> readInPages(const Db& db, int parts) {
    SqlTable out;
    std::optional<stocksummary::PartKey> after;
    int pages = 0;
    do {
        stocksummary::PartPage page = stocksummary::summaryPage(db, 1, day, day, after, parts);
        if (out.columns.isEmpty())
            out.columns = page.rows.columns;
        out.rows << page.rows.rows;
        after = page.last;
    } while (after && ++pages < 100);
    return {out, pages + 1};
}

void shop(Db& db) {
    addDepot(db, 1, QStringLiteral("主仓库"));
    addDepot(db, 2, QStringLiteral("二仓"));
    for (const char* code : {"P1", "P2", "P3", "P4"})
        addPart(db, QLatin1String(code), GZ, {{QStringLiteral("pjname"), QStringLiteral("机油滤清器")}});
}

void stockIn(Db& db, const QString& number, const QString& date, double qty, double price, int rkjd = 0,
             const QString& code = P1, const QString& origin = GZ, int kfcode = 1) {
    insertRow(db, QStringLiteral("rkmxsum"),
              {{QStringLiteral("rk_no"), number},
               {QStringLiteral("rk_date"), date},
               {QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("gname"), QStringLiteral("华通汽配")},
               {QStringLiteral("rkjd"), rkjd}});
    insertRow(db, QStringLiteral("rkmx"),
              {{QStringLiteral("rk_no"), number},
               {QStringLiteral("pjcode"), code},
               {QStringLiteral("parea"), origin},
               {QStringLiteral("rkqty"), qty},
               {QStringLiteral("rkdj"), price}});
}

// A sale (a negative quantity: a sales return), from warehouse 1 unless told.
void sale(Db& db, const QString& number, const QString& date, double qty, double cost, const QString& code = P1,
          const QString& origin = GZ, int kfcode = 1) {
    insertRow(db, QStringLiteral("pjxsmxsum"),
              {{QStringLiteral("xs_no"), number},
               {QStringLiteral("xs_date"), date},
               {QStringLiteral("khmc"), QStringLiteral("张三")}});
    insertRow(db, QStringLiteral("pjxsmx"),
              {{QStringLiteral("xs_no"), number},
               {QStringLiteral("pjcode"), code},
               {QStringLiteral("parea"), origin},
               {QStringLiteral("kfcode"), kfcode},
               {QStringLiteral("xsqty"), qty},
               {QStringLiteral("costprice"), cost}});
}

// A requisition line of a repair order from warehouse 1.
void requisition(Db& db, const QString& number, const QString& date, double qty, const QString& code,
                 const QString& origin) {
    insertRow(db, QStringLiteral("pjllmxsum"), {{QStringLiteral("ll_no"), number}, {QStringLiteral("ll_date"), date}});
    insertRow(db, QStringLiteral("pjllmx"),
              {{QStringLiteral("ll_no"), number},
               {QStringLiteral("pjcode"), code},
               {QStringLiteral("parea"), origin},
               {QStringLiteral("kfcode"), 1},
               {QStringLiteral("llqty"), qty},
               {QStringLiteral("costprice"), 4}});
}

// A transfer line of `code` between two warehouses; bj 1 while it is pending.
void transfer(Db& db, const QString& number, int from, int to, const QString& code, double qty, double cost,
              int bj = 0) {
    insertRow(db, QStringLiteral("dbmx"),
              {{QStringLiteral("db_no"), number},
               {QStringLiteral("db_date"), QStringLiteral("2024-07-15 10:30:00")},
               {QStringLiteral("ykfcode"), from},
               {QStringLiteral("xkfcode"), to},
               {QStringLiteral("pjcode"), code},
               {QStringLiteral("parea"), GZ},
               {QStringLiteral("dbqty"), qty},
               {QStringLiteral("dbdj"), cost},
               {QStringLiteral("bj"), bj}});
}

// A transfer line of P1 out of warehouse 1 into 2.
void transferOut(Db& db, const QString& number, double qty, double cost, int bj) {
    transfer(db, number, 1, 2, P1, qty, cost, bj);
}

void correction(Db& db, const QString& number, double before, double after, const QString& code = P1,
                const QString& origin = GZ) {
    insertRow(db, QStringLiteral("kcxz"),
              {{QStringLiteral("xz_no"), number},
               {QStringLiteral("xz_date"), QStringLiteral("2024-07-15 16:00:00")},
               {QStringLiteral("kfcode"), 1},
               {QStringLiteral("pjcode"), code},
               {QStringLiteral("parea"), origin},
               {QStringLiteral("xzq_qty"), before},
               {QStringLiteral("xzh_qty"), after}});
}

int rowOf(const SqlTable& rows, const QString& code) {
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.text(r, QStringLiteral("pjcode")) == code)
            return r;
    return -1;
}

const QStringList allFigures{"qcs",  "qcje", "rks",  "rkje", "cks",  "ckje", "dcs",
                             "dcje", "drs",  "drje", "xzs",  "xzje", "jcs",  "jcje"};

}  // namespace

class StockSummariesTest : public QObject {
    Q_OBJECT

private slots:
    // Each stock row is compared with its part's safety stock on its own: a
    // negative row under a safety stock of 0, a part in two warehouses, a
    // cost layer below it while the layers together are above; equal rows
    // and the price bands of a warehouse fold into one line.
    void alarmComparesEachStockRow() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        insertRow(db, QStringLiteral("depot"),
                  {{QStringLiteral("kfcode"), 1}, {QStringLiteral("kfname"), QStringLiteral("主仓库")}});
        addPart(db, QStringLiteral("P5"), GZ);
        QVERIFY_SQL(db.exec(QStringLiteral("update pjdata set sastock=5 where pjcode<>'P1'")));
        addStock(db, P1, GZ, 1, -1, 4);
        addStock(db, QStringLiteral("P2"), GZ, 1, 3, 4);
        addStock(db, QStringLiteral("P2"), GZ, 2, 4, 4);
        addStock(db, QStringLiteral("P3"), GZ, 1, 2, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        addStock(db, QStringLiteral("P3"), GZ, 1, 2, 5, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(db, QStringLiteral("P4"), GZ, 1, 3, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        addStock(db, QStringLiteral("P4"), GZ, 1, 6, 5, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(db, QStringLiteral("P5"), GZ, 1, 5, 4);
        const SqlTable rows = stockalarm::rows(db);
        QStringList listed;
        for (int r = 0; r < rows.rowCount(); ++r)
            listed << rows.text(r, QStringLiteral("pjcode")) + QLatin1Char(':') +
                          rows.text(r, QStringLiteral("kfname")) + QLatin1Char(':') +
                          numberText(rows.number(r, QStringLiteral("qty")));
        listed.sort();
        QCOMPARE(listed.join(QLatin1Char(' ')),
                 QStringLiteral("P1:主仓库:-1 P2:主仓库:3 P2:二仓:4 P3:主仓库:2 P4:主仓库:3"));
        QVERIFY(stockalarm::anyBelowSafetyStock(db));
    }

    // Pending stock-ins and unexecuted transfers moved no stock; a document
    // before the range is not counted. The opening quantity is then what the
    // stock row held before the range.
    void summaryCountsOnlyPostedDocuments() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 9, 4);
        stockIn(world.db(), QStringLiteral("RK0"), QStringLiteral("2024-07-01"), 2, 4);
        stockIn(world.db(), QStringLiteral("RK1"), QStringLiteral("2024-07-15"), 10, 4);
        stockIn(world.db(), QStringLiteral("RK2"), QStringLiteral("2024-07-15"), 5, 4, 1);
        transferOut(world.db(), QStringLiteral("DB1"), 3, 4, 0);
        transferOut(world.db(), QStringLiteral("DB2"), 2, 4, 1);
        const SqlTable rows = stocksummary::summary(world.db(), 1, QDate(2024, 7, 10), day);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(figures(rows, 0, allFigures),
                 QStringLiteral("qcs=2 qcje=8 rks=10 rkje=40 dcs=3 dcje=12 jcs=9 jcje=36"));
        QCOMPARE(rows.text(0, QStringLiteral("pjname")), QStringLiteral("机油滤清器"));
        // The target warehouse sees only the executed transfer coming in.
        const SqlTable target = stocksummary::summary(world.db(), 2, day, day);
        QCOMPARE(figures(target, 0, {"drs", "drje"}), QStringLiteral("drs=3 drje=12"));
    }

    // A correction is a movement of its own: without it the opening
    // figures of a corrected part would be off by the correction.
    void correctionsKeepTheOpeningRight() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 8, 4);
        stockIn(world.db(), QStringLiteral("RK1"), QStringLiteral("2024-07-15"), 10, 4);
        correction(world.db(), QStringLiteral("20240715160000"), 10, 8);
        const SqlTable rows = stocksummary::summary(world.db(), 1, day, day);
        QCOMPARE(figures(rows, 0, allFigures),
                 QStringLiteral("qcs=0 qcje=0 rks=10 rkje=40 xzs=-2 xzje=-8 jcs=8 jcje=32"));
    }

    // Cost layers: the part is one row whose movements are counted once,
    // and the total row sums each amount once.
    void costLayersAreSummedPerPart() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 3, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        addStock(world.db(), P1, GZ, 1, 5, 6, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(world.db(), QStringLiteral("P2"), GZ, 1, 1, 10);
        sale(world.db(), QStringLiteral("XS1"), QStringLiteral("2024-07-15"), 2, 4);
        const SqlTable rows = stocksummary::summary(world.db(), 1, day, day);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(figures(rows, rowOf(rows, P1), allFigures),
                 QStringLiteral("qcs=10 qcje=50 cks=2 ckje=8 jcs=8 jcje=42"));
        const int total = rows.rowCount() - 1;
        QVERIFY(isTotalsRow(rows, total));
        QCOMPARE(figures(rows, total, allFigures),
                 QStringLiteral("qcje=60 rkje=0 ckje=8 dcje=0 drje=0 xzje=0 jcje=52"));
    }

    // The row "合计" worked out on its own is the one the whole summary ends
    // with, in every warehouse and range: each source counted once per part
    // and rounded per part as the rows are (0.333 twice is 0.66, where the
    // sum rounded once would be 0.67) and a half cent to even as the
    // summary's rounding does, posted documents only, a part that
    // moved without stock counted, stock and lines whose part has no origin
    // or code left out as the rows leave them out.
    void totalsAreTheWholeSummarysLastRow() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        const QString P2 = QStringLiteral("P2"), P3 = QStringLiteral("P3"), P4 = QStringLiteral("P4");
        addStock(db, P1, GZ, 1, 3, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        addStock(db, P1, GZ, 1, 5, 6, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(db, P2, GZ, 1, 1, 0.333);
        addStock(db, P3, GZ, 1, 1, 1.015);  // 1.02: the half cent rounds to even
        addStock(db, QStringLiteral("P5"), GZ, 1, 2, 3, {{QStringLiteral("parea"), QVariant()}});
        stockIn(db, QStringLiteral("RK1"), QStringLiteral("2024-07-15"), 10, 4);
        stockIn(db, QStringLiteral("RK2"), QStringLiteral("2024-07-15"), 5, 4, 1);  // pending
        stockIn(db, QStringLiteral("RK3"), QStringLiteral("2024-07-15"), 1, 0.333, 0, P2);
        stockIn(db, QStringLiteral("RK4"), QStringLiteral("2024-07-15"), 1, 0.333, 0, P3);
        sale(db, QStringLiteral("XS1"), QStringLiteral("2024-07-15"), 2, 4);
        sale(db, QStringLiteral("XS2"), QStringLiteral("2024-07-15"), 1, 0.333, P2);
        sale(db, QStringLiteral("XS3"), QStringLiteral("2024-07-15"), 1, 3, P1);
        db.exec(QStringLiteral("update pjxsmx set pjcode=null where xs_no='XS3'"));
        requisition(db, QStringLiteral("LL1"), QStringLiteral("2024-07-15"), 1, P3, GZ);
        transferOut(db, QStringLiteral("DB1"), 3, 4, 0);
        transferOut(db, QStringLiteral("DB2"), 2, 4, 1);  // not executed
        transfer(db, QStringLiteral("DB3"), 2, 1, P4, 1, 0.333);
        transfer(db, QStringLiteral("DB4"), 2, 1, P2, 1, 0.333);
        correction(db, QStringLiteral("20240715160000"), 10, 8);

        const QList<std::tuple<int, QDate, QDate>> asked{
            {1, day, day}, {2, day, day}, {1, QDate(2024, 6, 1), QDate(2024, 6, 30)}};
        for (const auto& [kfcode, from, to] : asked) {
            const SqlTable whole = stocksummary::summary(db, kfcode, from, to);
            QCOMPARE(stocksummary::totals(db, kfcode, from, to), whole.rows.last());
        }
        SqlTable total = stocksummary::summary(db, 1, day, day);
        total.rows = {stocksummary::totals(db, 1, day, day)};
        QCOMPARE(figures(total, 0, allFigures),
                 QStringLiteral("qcje=36.86 rkje=40.66 ckje=12.33 dcje=12 drje=0.66 xzje=-10.5 jcje=43.35"));
    }

    // A part none of whose amounts is above or below zero is left out.
    void partsWithoutAmountsAreLeftOut() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 0, 4);
        sale(world.db(), QStringLiteral("XS1"), QStringLiteral("2024-07-15"), 1, 0);
        const SqlTable rows = stocksummary::summary(world.db(), 1, day, day);
        QCOMPARE(rows.rowCount(), 1);
        QVERIFY(isTotalsRow(rows, 0));
    }

    // The pages a screen reads one after another are the whole summary's
    // part rows, whatever the number of stocked parts a page: a part without
    // amounts counts among them but shows no row, a part that moved without
    // a stock row (before the first stocked part, between two, after the
    // last) comes in key order, another warehouse's stock stays out.
    void pagesAreTheWholeSummary() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        addPart(db, QStringLiteral("P0"), GZ);
        addPart(db, QStringLiteral("P5"), GZ);
        addStock(db, P1, GZ, 1, 3, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        addStock(db, P1, GZ, 1, 5, 6, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(db, QStringLiteral("P2"), GZ, 1, 0, 4);
        addStock(db, QStringLiteral("P4"), GZ, 1, 1, 4);
        addStock(db, QStringLiteral("P4"), GZ, 2, 7, 1);
        for (const char* code : {"P0", "P3", "P5"})
            sale(db, QStringLiteral("XS") + QLatin1String(code), QStringLiteral("2024-07-15"), 1, 2,
                 QLatin1String(code));
        SqlTable whole = stocksummary::summary(db, 1, day, day);
        whole.rows.removeLast();  // the row "合计"
        QCOMPARE(codes(whole), QStringLiteral("P0 P1 P3 P4 P5"));
        // Pages of 1..4 stocked parts (P1, P2, P4 are stocked); a page short
        // of its parts goes to the end.
        const QList<int> pages{4, 2, 2, 1};
        for (int parts = 1; parts <= pages.size(); ++parts) {
            const auto [rows, read] = readInPages(db, parts);
            QCOMPARE(rows.columns, whole.columns);
            QCOMPARE(rows.rows, whole.rows);
            QCOMPARE(read, pages.at(parts - 1));
        }
    }

    // A page is read up to its last stocked part through the parts: a part
    // that moved without stock before it, a part whose origin sorts after
    // that part's origin, a stock-in late on the range's last day all
    // belong; another warehouse's sale and a sale before the range do not.
    // A stock row whose origin is null ends no page (the engines sort nulls
    // at different ends) and shows no row. P1..P5 in key order, P2 and P4
    // without stock.
    void pagesReadUpToTheirLastStockedPart() {
        TestWorld world;
        Db& db = world.db();
        shop(db);
        const QString late = QStringLiteral("Z"), early = QStringLiteral("A");
        for (const char* code : {"P2", "P3", "P4", "P5"})
            addPart(db, QLatin1String(code), early);
        addPart(db, P1, late);
        addStock(db, P1, late, 1, 3, 4);
        addStock(db, QStringLiteral("P3"), early, 1, 2, 5);
        addStock(db, QStringLiteral("P5"), early, 1, 1, 6);
        addStock(db, QStringLiteral("P6"), early, 1, 1, 6);
        db.exec(QStringLiteral("update pjkctabx set parea=null where pjcode='P6'"));
        sale(db, QStringLiteral("XS1"), QStringLiteral("2024-07-15 09:00:00"), 1, 4, P1, late);
        sale(db, QStringLiteral("XS2"), QStringLiteral("2024-07-15 09:00:00"), 2, 4, P1, late, 2);
        sale(db, QStringLiteral("XS3"), QStringLiteral("2024-07-14 23:59:59"), 4, 4, P1, late);
        sale(db, QStringLiteral("XS4"), QStringLiteral("2024-07-15 10:00:00"), 1, 7, QStringLiteral("P2"), early);
        stockIn(db, QStringLiteral("RK1"), QStringLiteral("2024-07-15 23:59:59"), 2, 5, 0, QStringLiteral("P3"), early);
        requisition(db, QStringLiteral("LL1"), QStringLiteral("2024-07-15 11:00:00"), 1, QStringLiteral("P4"), early);
        correction(db, QStringLiteral("20240715160000"), 2, 1, QStringLiteral("P5"), early);
        SqlTable whole = stocksummary::summary(db, 1, day, day);
        whole.rows.removeLast();  // the row "合计"
        QStringList parts;
        for (int r = 0; r < whole.rowCount(); ++r)
            parts << whole.text(r, QStringLiteral("pjcode")) + QLatin1Char(':') +
                         figures(whole, r, {"rks", "cks", "xzs", "jcs"});
        QCOMPARE(parts.join(u" / "),
                 QStringLiteral("P1:cks=1 jcs=3 / P2:cks=1 / P3:rks=2 jcs=2 / P4:cks=1 / P5:xzs=-1 jcs=1"));
        const QList<int> firstPage{1, 3, 5, 5};  // the rows of a first page of 1..4 stocked parts
        for (int first = 1; first <= 4; ++first) {
            const stocksummary::PartPage page = stocksummary::summaryPage(db, 1, day, day, std::nullopt, first);
            QCOMPARE(page.rows.rows, whole.rows.mid(0, firstPage.at(first - 1)));
            QCOMPARE(page.last.has_value(), first < 4);
            QCOMPARE(readInPages(db, first).first.rows, whole.rows);
        }
    }

    // The summaries leave nothing behind in the database: another
    // workstation's query can never meet this one's rows.
    void noWorkTablesAreLeft() {
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, 3, 4);
        const QStringList before = world.db().tableNames();
        stocksummary::summary(world.db(), 1, day, day);
        stocksummary::summaryPage(world.db(), 1, day, day, std::nullopt, 1);
        stocksummary::moverPage(world.db(), stocksummary::Movers::Slow, {1, day, day, day, day}, 1, std::nullopt, 1);
        stocksummary::movements(world.db(), 1, P1, GZ);
        stocksummary::movers(world.db(), stocksummary::Movers::Slow, {1, day, day, day, day}, 1);
        QCOMPARE(world.db().tableNames(), before);
    }

    // The running balance is counted back from the stock row, so its last
    // value is the stock row's quantity whether or not the row began with
    // stock no document brought in; pending documents are not listed.
    void movementsEndAtTheStockRow_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("balances");
        QTest::newRow("every piece came through a document")
            << 3.0 << "RK1:10 XS1:4 XS2:6 DB1:5 20240715160000:3 当前库存数：:3";
        QTest::newRow("an opening stock before the documents")
            << 13.0 << "RK1:20 XS1:14 XS2:16 DB1:15 20240715160000:13 当前库存数：:13";
    }
    void movementsEndAtTheStockRow() {
        QFETCH(double, stock);
        QFETCH(QString, balances);
        TestWorld world;
        shop(world.db());
        addStock(world.db(), P1, GZ, 1, stock, 4);
        stockIn(world.db(), QStringLiteral("RK1"), QStringLiteral("2024-07-14"), 10, 4);
        stockIn(world.db(), QStringLiteral("RK2"), QStringLiteral("2024-07-14"), 5, 4, 1);
        sale(world.db(), QStringLiteral("XS1"), QStringLiteral("2024-07-15"), 6, 4);
        sale(world.db(), QStringLiteral("XS2"), QStringLiteral("2024-07-15"), -2, 4);
        transferOut(world.db(), QStringLiteral("DB1"), 1, 4, 0);
        transferOut(world.db(), QStringLiteral("DB2"), 1, 4, 1);
        correction(world.db(), QStringLiteral("20240715160000"), 5, 3);
        const SqlTable rows = stocksummary::movements(world.db(), 1, P1, GZ);
        QStringList shown;
        for (int r = 0; r < rows.rowCount(); ++r)
            shown << rows.text(r, QStringLiteral("dh")) + QLatin1Char(':') +
                         numberText(rows.number(r, QStringLiteral("jcs")));
        QCOMPARE(shown.join(QLatin1Char(' ')), balances);
        // The correction is a row of its own, out by what it took away.
        QCOMPARE(rows.text(4, QStringLiteral("zy")), QStringLiteral("库存修正"));
        QCOMPARE(rows.number(4, QStringLiteral("csl")), 2.0);
        QVERIFY(rows.value(4, QStringLiteral("rsl")).isNull());
    }

    void movementsOfAPartThatNeverMoved() {
        TestWorld world;
        shop(world.db());
        const SqlTable rows = stocksummary::movements(world.db(), 1, P1, GZ);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("dh")), QStringLiteral("当前库存数："));
        QCOMPARE(rows.number(0, QStringLiteral("jcs")), 0.0);
    }

    // The pages of the analysis one after another are the whole result,
    // however many stocked parts a page reads: a part's cost layers in one
    // order; issues counted through the parts as by date (a requisition, a
    // sale late on the last day, no return, no other warehouse's sale);
    // only this warehouse's posted stock-ins. P1 (two layers) was issued
    // three times, P2 once, P3 twice; P4 came in pending, P5 into warehouse 2.
    void moverPagesAreTheWholeResult_data() {
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("parts");
        QTest::newRow("slow, below 2") << false << 2 << "P2";
        QTest::newRow("slow, below 3") << false << 3 << "P2 P3";
        QTest::newRow("slow, below 4") << false << 4 << "P1:2 P1:5 P2 P3";
        QTest::newRow("fast, above 1") << true << 1 << "P1:2 P1:5 P3";
        QTest::newRow("fast, above 2") << true << 2 << "P1:2 P1:5";
    }
    void moverPagesAreTheWholeResult() {
        QFETCH(bool, fast);
        QFETCH(int, count);
        QFETCH(QString, parts);
        TestWorld world;
        Db& db = world.db();
        shop(db);
        addPart(db, QStringLiteral("P5"), GZ);
        addStock(db, P1, GZ, 1, 5, 4, {{QStringLiteral("rk_no"), QStringLiteral("RK2")}});
        addStock(db, P1, GZ, 1, 2, 6, {{QStringLiteral("rk_no"), QStringLiteral("RK1")}});
        for (const char* code : {"P2", "P3", "P4", "P5"})
            addStock(db, QLatin1String(code), GZ, 1, 1, 4);
        const QString received = QStringLiteral("2024-07-05 18:00:00");
        stockIn(db, QStringLiteral("RK1"), received, 2, 6);
        stockIn(db, QStringLiteral("RK2"), received, 5, 4, 0, QStringLiteral("P2"));
        stockIn(db, QStringLiteral("RK3"), received, 5, 4, 0, QStringLiteral("P3"));
        stockIn(db, QStringLiteral("RK4"), received, 5, 4, 1, QStringLiteral("P4"));
        stockIn(db, QStringLiteral("RK5"), received, 5, 4, 0, QStringLiteral("P5"), GZ, 2);
        sale(db, QStringLiteral("XS1"), QStringLiteral("2024-07-06"), 1, 4);
        sale(db, QStringLiteral("XS2"), QStringLiteral("2024-07-10"), 1, 4);
        requisition(db, QStringLiteral("LL1"), QStringLiteral("2024-07-11"), 1, P1, GZ);
        sale(db, QStringLiteral("XS3"), QStringLiteral("2024-07-10"), 1, 4, QStringLiteral("P2"));
        for (const char* number : {"XS4", "XS5"})
            sale(db, QLatin1String(number), QStringLiteral("2024-07-10"), 1, 4, QStringLiteral("P2"), GZ, 2);
        sale(db, QStringLiteral("XS6"), QStringLiteral("2024-07-10"), 1, 4, QStringLiteral("P3"));
        sale(db, QStringLiteral("XS8"), QStringLiteral("2024-07-15 20:00:00"), 1, 4, QStringLiteral("P3"));
        sale(db, QStringLiteral("XS7"), QStringLiteral("2024-07-12"), -1, 4, QStringLiteral("P3"));
        const auto kind = fast ? stocksummary::Movers::Fast : stocksummary::Movers::Slow;
        const stocksummary::MoverFilter filter{1, QDate(2024, 7, 1), QDate(2024, 7, 5), QDate(2024, 7, 6), day};
        const SqlTable whole = stocksummary::movers(db, kind, filter, count);
        QStringList found;
        for (int r = 0; r < whole.rowCount(); ++r) {
            const QString code = whole.text(r, QStringLiteral("pjcode"));
            found << (code == P1 ? code + QLatin1Char(':') + numberText(whole.number(r, QStringLiteral("qty"))) : code);
        }
        QCOMPARE(found.join(QLatin1Char(' ')), parts);
        for (int parts = 1; parts <= 6; ++parts) {
            SqlTable read;
            std::optional<stocksummary::PartKey> after;
            int pages = 0;
            do {
                stocksummary::PartPage page = stocksummary::moverPage(db, kind, filter, count, after, parts);
                QCOMPARE(page.rows.columns, whole.columns);
                read.rows << page.rows.rows;
                after = page.last;
                QVERIFY(++pages <= 6);
            } while (after);
            QCOMPARE(read.rows, whole.rows);
            // P1..P5 are stocked in warehouse 1; a page short of its parts
            // goes to the end.
            QCOMPARE(pages, 5 / parts + 1);
        }
    }

    void countIsAWholeNumberAboveZero_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");  // 0: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("a number") << " 3 " << 3 << "";
        QTest::newRow("empty") << "" << 0 << "请选择仓库，日期段，输入次数。";
        QTest::newRow("zero") << "0" << 0 << "请选择仓库，日期段，输入次数。";
        QTest::newRow("below zero") << "-2" << 0 << "请选择仓库，日期段，输入次数。";
        QTest::newRow("letters") << "abc" << 0 << "出库次数“abc”不是整数，请输入大于0的整数。";
        QTest::newRow("a fraction") << "2.5" << 0 << "出库次数“2.5”不是整数，请输入大于0的整数。";
    }
    void countIsAWholeNumberAboveZero() {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(QString, message);
        const Posted<int> parsed = stocksummary::parseCount(typed, QStringLiteral("出库次数"));
        QCOMPARE(parsed.ok, count > 0);
        QCOMPARE(parsed.ok ? parsed.value : 0, count);
        QCOMPARE(parsed.message, message);
    }

    // P1 was issued three times, P2 never, P3 received before the range,
    // P4 only through a pending stock-in; a return is no issue.
    void slowAndFastMovers_data() {
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("parts");
        QTest::newRow("slow, below 2") << false << 2 << "P2";
        QTest::newRow("slow, below 4") << false << 4 << "P1 P2";
        QTest::newRow("fast, above 2") << true << 2 << "P1";
        QTest::newRow("fast, above 3") << true << 3 << "";
    }
    void slowAndFastMovers() {
        QFETCH(bool, fast);
        QFETCH(int, count);
        QFETCH(QString, parts);
        TestWorld world;
        shop(world.db());
        for (const char* code : {"P1", "P2", "P3", "P4"})
            addStock(world.db(), QLatin1String(code), GZ, 1, 5, 4);
        stockIn(world.db(), QStringLiteral("RK1"), QStringLiteral("2024-07-01"), 10, 4);
        stockIn(world.db(), QStringLiteral("RK2"), QStringLiteral("2024-07-01"), 5, 4, 0, QStringLiteral("P2"));
        stockIn(world.db(), QStringLiteral("RK3"), QStringLiteral("2024-06-01"), 5, 4, 0, QStringLiteral("P3"));
        stockIn(world.db(), QStringLiteral("RK4"), QStringLiteral("2024-07-01"), 5, 4, 1, QStringLiteral("P4"));
        for (const char* number : {"XS1", "XS2", "XS3"})
            sale(world.db(), QLatin1String(number), QStringLiteral("2024-07-10"), 1, 4);
        sale(world.db(), QStringLiteral("XS4"), QStringLiteral("2024-07-11"), -1, 4);
        const stocksummary::MoverFilter filter{1, QDate(2024, 7, 1), QDate(2024, 7, 5), QDate(2024, 7, 6), day};
        const SqlTable rows = stocksummary::movers(
            world.db(), fast ? stocksummary::Movers::Fast : stocksummary::Movers::Slow, filter, count);
        QStringList codes;
        for (int r = 0; r < rows.rowCount(); ++r)
            codes << rows.text(r, QStringLiteral("pjcode"));
        QCOMPARE(codes.join(QLatin1Char(' ')), parts);
        if (!rows.isEmpty())
            QCOMPARE(rows.text(0, QStringLiteral("kfname")), QStringLiteral("主仓库"));
    }
};

QTEST_GUILESS_MAIN(StockSummariesTest)
#include "test_stock_summaries.moc"
