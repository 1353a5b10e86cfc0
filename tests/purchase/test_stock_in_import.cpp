// Stock-in lines from a spreadsheet: the checks that refuse a sheet (naming
// the row), rows of one part merged, parts the catalogue lacks created only
// when the stock-in completes, and the stock-in screen's "数据导入".

#include "data/xlsx_export.h"
#include "purchase/stock_in_import.h"
#include "purchase/ui/stock_in_import_dialog.h"
#include "purchase/ui/stock_in_screen.h"
#include "support/test_support.h"

#include <QComboBox>

using spreadsheet::Cell;
using spreadsheet::Sheet;

namespace {

// Code, name, origin, qty, unit, reference, cost, retail, requisition,
// wholesale, claim, brand, series, model, place.
using Row = QStringList;

// Builds one data row in the column order listed above: unit "套", reference price 100, retail 20,
// requisition 18, wholesale 16 and claim 0. Index 1 is the name, 4 the unit, 5 the reference price
// and 9 the wholesale price, which is what the refusal cases clear or overwrite.
Row row(const char* code, const char* origin, const char* qty, const char* cost, const char* name = "刹车片") {
    return {code, name, origin, qty, "套", "100", cost, "20", "18", "16", "0", "博世", "朗逸", "1.6L", "A-01"};
}

// Titles go in sheet row 1 and data from sheet row 2, both from column 1. That is why the first
// data row is reported as 第2行. Empty strings are never set, so a cleared field becomes an absent
// cell rather than an empty text cell.
Sheet sheetOf(const QList<Row>& rows, QStringList titles = stockin::importTitles()) {
    Sheet sheet;
    for (int c = 0; c < titles.size(); ++c)
        sheet.set(1, c + 1, {Cell::Kind::Text, titles[c], 0});
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.set(r + 2, c + 1, {Cell::Kind::Text, rows[r][c], 0});
    return sheet;
}

// Sets the period and resets rk_bj, then adds warehouse 1, the invoice type, supplier G1 and part
// P1 (origin 国产, name 旧名称, cost 9). P1 is therefore on file, and any other code is new to the
// catalogue.
void shop(TestWorld& world) {
    Db& db = world.db();
    QVERIFY_SQL(db.exec(QStringLiteral("update datedh set year_month='202407', rk_bj=0")));
    addDepot(db, 1, QStringLiteral("总库"));
    addInvoiceType(db, QStringLiteral("普通发票"), 0);
    addSupplier(db, QStringLiteral("G1"), QStringLiteral("华通汽配"));
    addPart(db, QStringLiteral("P1"), QStringLiteral("国产"), {{"pjname", "旧名称"}, {"costprice", 9.0}});
}

// A stock-in from the supplier into the warehouse of shop().
stockin::Header header() {
    // Matches shop(): same supplier, invoice type and warehouse, tax rate 0, so completion only
    // fails for the reason a test sets up.
    stockin::Header h;
    h.number = QStringLiteral("RK2024070001");
    h.date = QDate(2024, 7, 15);
    h.gcode = QStringLiteral("G1");
    h.gname = QStringLiteral("华通汽配");
    h.fplb = QStringLiteral("普通发票");
    h.taxRate = d("0");
    h.kfcode = 1;
    h.kfname = QStringLiteral("总库");
    return h;
}

}  // namespace

class StockInImportTest : public QObject {
    Q_OBJECT
private slots:
    // P1 appears twice, 2 at cost 10 and 3 at cost 12. The merge sums the quantity to 5 and keeps
    // the first row's cost of 10. P2 is new and carries its reference price and the three selling
    // prices from the sheet. pjdata still holds one row, so importing writes no part.
    void sameRowsMergeAndNewPartsWait() {
        TestWorld world;
        shop(world);
        const auto lines = stockin::importLines(
            world.db(), sheetOf({row("P1", "国产", "2", "10"), row("P2", "进口", "4", "7.5", "机油"),
                                 row("P1", "国产", "3", "12")}));
        QVERIFY2(lines.ok, qPrintable(lines.message));
        QCOMPARE(lines.value.size(), 2);
        QCOMPARE(lines.value[0].rkqty, d("5"));
        QCOMPARE(lines.value[0].rkdj, d("10"));
        QVERIFY(!lines.value[0].newPart);  // on file: not changed
        QVERIFY(lines.value[1].newPart);
        QCOMPARE(lines.value[1].newPart->wdprice, d("100"));
        QCOMPARE(lines.value[1].prices.xsprice, d("20"));
        QCOMPARE(lines.value[1].prices.pfprice, d("16"));
        QCOMPARE(lines.value[1].prices.llprice, d("18"));
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), 1);

        // A hand-typed line of the part takes the imported quantity.
        const QList<stockin::Line> merged = stockin::mergeLines({lines.value[1]}, lines.value);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged[0].rkqty, d("8"));

        // The new part comes into being with the stock-in, at the file's cost.
        const auto posted = stockin::complete(world.db(), header(), lines.value, QStringLiteral("管理员"));
        QVERIFY2(posted.ok, qPrintable(posted.message));
        const SqlTable part = world.db().select(QStringLiteral("select * from pjdata where pjcode='P2'"));
        QCOMPARE(part.rowCount(), 1);
        QCOMPARE(part.text(0, "useys"), QStringLiteral("是"));
        QCOMPARE(part.number(0, "costprice"), 7.5);
        QCOMPARE(part.number(0, "wdprice"), 100.0);
        QCOMPARE(part.text(0, "pjnamepy"), QStringLiteral("JY"));
        QCOMPARE(world.db().scalar(QStringLiteral("select pjname from pjdata where pjcode='P1'")).toString(),
                 QStringLiteral("旧名称"));
    }

    // Each case gives the rows, the title row and a text the refusal message must contain.
    void refusedSheets_data() {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("because");
        const QStringList titles = stockin::importTitles();
        Row noName = row("P2", "国产", "1", "5");
        noName[1].clear();
        Row emptyPrice = row("P2", "国产", "1", "5");
        emptyPrice[9].clear();
        // The bad row is the second data row, so it is reported as sheet row 3 even though row 2
        // is valid.
        QTest::newRow("name missing") << QList<Row>{row("P1", "国产", "1", "5"), noName} << titles
                                      << "第3行：需导入的表中配件编号、配件名称、产地不能为空";
        // The cost 面议 is not a number, and an empty wholesale cell is refused with the same
        // message.
        QTest::newRow("price in words") << QList<Row>{row("P2", "国产", "1", "面议")} << titles << "第2行：数值类信息";
        QTest::newRow("empty price") << QList<Row>{emptyPrice} << titles << "第2行：数值类信息";
        QTest::newRow("quantity 0") << QList<Row>{row("P2", "国产", "0", "5")} << titles << "第2行：数量必须大于0。";
        QTest::newRow("negative price") << QList<Row>{row("P2", "国产", "1", "-5")} << titles
                                        << "第2行：价格不能为负数。";
        // One column too few or one too many, with matching titles, both fail the column check.
        QTest::newRow("14 columns") << QList<Row>{row("P2", "国产", "1", "5").mid(0, 14)} << titles.mid(0, 14)
                                    << "列信息必须与样表一致";
        QTest::newRow("16 columns") << QList<Row>{row("P2", "国产", "1", "5") << "x"} << (titles + QStringList{"备注"})
                                    << "列信息必须与样表一致";
        QStringList spaced = titles;
        spaced[1] = QStringLiteral("配件 名称");
        QTest::newRow("title with an inner blank")
            << QList<Row>{row("P2", "国产", "1", "5")} << spaced << "列信息必须与样表一致";
        // The titles are checked before the rows.
        QTest::newRow("wrong titles and a bad row")
            << QList<Row>{row("P2", "国产", "0", "5")} << spaced << "列信息必须与样表一致";
        // A part the catalogue lacks meets the parts editor's limits, named
        // with the row and the field; a part on file keeps its own name.
        const char* longName = "前轮左侧盘式制动器刹车片总成带报警线及安装附件套装原厂";
        Row longUnit = row("P2", "国产", "1", "5");
        // 盒子装 is three characters, one over the unit limit of 2.
        longUnit[4] = QStringLiteral("盒子装");
        Row hugeReference = row("P2", "国产", "1", "5");
        hugeReference[5] = QStringLiteral("100000000");
        QTest::newRow("new part's name too long")
            << QList<Row>{row("P1", "国产", "1", "5", longName), row("P2", "国产", "1", "5", longName)} << titles
            << "第3行：配件名称不能超过50个字节（25个汉字）。";
        QTest::newRow("new part's unit too long")
            << QList<Row>{longUnit} << titles << "第2行：计量单位不能超过2个字符。";
        QTest::newRow("new part's reference price too high")
            << QList<Row>{hugeReference} << titles << "第2行：参考价“100000000”超出上限";
    }

    // The message only has to contain the expected text, so a row prefix or extra wording may
    // surround it.
    void refusedSheets() {
        QFETCH(QList<Row>, rows);
        QFETCH(QStringList, titles);
        QFETCH(QString, because);
        TestWorld world;
        shop(world);
        const auto lines = stockin::importLines(world.db(), sheetOf(rows, titles));
        QVERIFY(!lines.ok);
        QVERIFY2(lines.message.contains(because), qPrintable(lines.message));
    }

    // A new part that would break the catalogue's limits stops the stock-in
    // with the part and the field named, and nothing is written.
    void completionChecksTheNewPart() {
        TestWorld world;
        shop(world);
        const auto lines = stockin::importLines(world.db(), sheetOf({row("P2", "进口", "4", "7.5", "机油")}));
        QVERIFY2(lines.ok, qPrintable(lines.message));
        QList<stockin::Line> changed = lines.value;
        changed[0].units = QStringLiteral("大桶装");
        const auto posted = stockin::complete(world.db(), header(), changed, QStringLiteral("管理员"));
        QVERIFY(!posted.ok);
        QCOMPARE(posted.message, QStringLiteral("配件P2：计量单位不能超过2个字符。"));
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='P2'")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 0);
    }

    // The delivered sample passes the checks it documents.
    void sampleImports() {
        TestWorld world;
        shop(world);
        const QString file = world.file(stockin::importSampleFile());
        QString error;
        QVERIFY2(stockin::writeImportSample(file, &error), qPrintable(error));
        const auto read = spreadsheet::read(file);
        QVERIFY2(read.sheet, qPrintable(read.error));
        const auto lines = stockin::importLines(world.db(), *read.sheet);
        QVERIFY2(lines.ok, qPrintable(lines.message));
        QCOMPARE(lines.value.size(), 1);
    }

    // Two sheet rows of P2 (2 at 10 and 3 at 12) must reach the document as one line of 5. The
    // import should not create P2.
    void screenImportsIntoTheDocument() {
        TestWorld world;
        world.signIn();
        shop(world);
        const QString file = world.file(QStringLiteral("入库.xlsx"));
        QString error;
        QList<QVariantList> rows;
        for (const Row& r : {row("P2", "进口", "2", "10"), row("P2", "进口", "3", "12")}) {
            QVariantList values;
            for (const QString& v : r)
                values << v;
            rows << values;
        }
        QVERIFY2(writeTitledSheet(file, stockin::importTitles(), rows, &error), qPrintable(error));
        // The warehouse's price band gives the retail price from the cost.
        QVERIFY_SQL(world.db().exec(QStringLiteral("update depot set ks_je=0,js_je=1000,xsjjv=3 where kfcode=1")));
        StockInScreen screen;
        screen.show();
        // The handler is registered before the click that opens the dialog. Inside it, the file
        // answer is queued before the browse button, and the confirmation before the import
        // button, because each is consumed by the click that follows it.
        world.dialogs.expect<StockInImportDialog>(QStringLiteral("TJH_rkdrFrm"), [&](StockInImportDialog& dialog) {
            world.files.answers.enqueue(file);
            click(&dialog, QStringLiteral("SpeedButton3"));
            world.prompter.expect(QStringLiteral("stockin.import"), true);
            click(&dialog, QStringLiteral("SpeedButton1"));
        });
        click(&screen, QStringLiteral("tobjhdr"));
        QCOMPARE(world.dialogs.pending(), 0);
        QCOMPARE(world.prompter.lastText(), QStringLiteral("数据导入成功!"));
        QCOMPARE(screen.document()->lineCount(), 1);
        QCOMPARE(screen.document()->lines()[0].rkqty, d("5"));
        QCOMPARE(screen.document()->lines()[0].prices.xsprice, d("30"));
        // After the import the warehouse combo is locked.
        QVERIFY(!child<QComboBox>(&screen, QStringLiteral("cbck"))->isEnabled());
        QCOMPARE(countRows(world.db(), QStringLiteral("pjdata"), QStringLiteral("pjcode='P2'")), 0);
    }
};

QTEST_MAIN(StockInImportTest)
#include "test_stock_in_import.moc"
