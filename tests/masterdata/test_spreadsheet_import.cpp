// The master-data imports on sheets built in the test: codes of their own
// blocks, the end of data, the fixed values, the vehicles' trapped date
// fields, duplicate plates and parts, code-table entries, and refusals that
// name the row and store nothing.

#include "data/xlsx_export.h"
#include "masterdata/spreadsheet_import.h"
#include "masterdata/ui/spreadsheet_import_dialog.h"
#include "support/test_support.h"
#include "support/xls_fixture.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>

using spreadsheet::Cell;
using spreadsheet::Sheet;
using SheetRows = QList<QMap<int, Cell>>;

namespace {

// Text and date cells carry only their text, with a numeric value of 0. Number cells carry both
// the value and the text that spreadsheet::numberText gives for it.
Cell text(const QString& t) { return {Cell::Kind::Text, t, 0}; }
Cell number(double v) { return {Cell::Kind::Number, spreadsheet::numberText(v), v}; }
Cell date(const QString& d) { return {Cell::Kind::Date, d, 0}; }

// Row 1 holds titles; each further row is given by column -> cell.
Sheet sheetOf(const SheetRows& rows, int titleColumns = 3) {
    // Titles fill row 1 in columns 1 to titleColumns. Data row r goes to sheet row r + 2, so the
    // refusals below count rows the way the sheet does: the third data row is 第4行.
    Sheet sheet;
    for (int c = 1; c <= titleColumns; ++c)
        sheet.set(1, c, text(QStringLiteral("标题%1").arg(c)));
    for (int r = 0; r < rows.size(); ++r)
        for (auto it = rows[r].begin(); it != rows[r].end(); ++it)
            sheet.set(r + 2, it.key(), it.value());
    return sheet;
}

// A fixed clock makes codes and stamps predictable. The first customer block is KH_20261213D10001,
// and register_date reads 2026-12-13 09:15:00.
const QDateTime now(QDate(2026, 12, 13), QTime(9, 15, 0));

int count(TestWorld& world, const QString& table, const QString& where = {}) {
    return countRows(world.db(), table, where);
}

// A sheet file of rows (column -> text) under the titles of the import's sample.
QString xlsxFile(TestWorld& world, const QString& name, sheetimport::Kind kind, const QList<QMap<int, QString>>& rows) {
    // The titles come from the sample for kind, so the written file has the layout the import
    // expects, with one grid column per title.
    const QStringList titles = sheetimport::sampleTitles(kind);
    QList<GridColumn> grid;
    for (int c = 0; c < titles.size(); ++c)
        grid << GridColumn{c, titles[c], true};
    XlsxWorksheetWriter sheet(grid, int(titles.size()));
    const QString path = world.file(name);
    // A failed open or commit returns an empty path, which the callers check before they import.
    if (!sheet.open(path))
        return {};
    for (const auto& row : rows) {
        QVariantList values(titles.size());
        for (auto it = row.begin(); it != row.end(); ++it)
            values[it.key() - 1] = it.value();
        sheet.writeRecord(values);
    }
    return sheet.commit() ? path : QString();
}

QString xlsFile(TestWorld& world, const QString& name, const QList<QMap<int, QString>>& rows) {
    // Only three titles are written, in row 0, with 0-based rows and columns. Data row r therefore
    // lands in row r + 1 and column key - 1.
    QList<XlsCell> cells = {
        {0, 0, QStringLiteral("配件编号")}, {0, 1, QStringLiteral("配件名称")}, {0, 2, QStringLiteral("产地")}};
    for (int r = 0; r < rows.size(); ++r)
        for (auto it = rows[r].begin(); it != rows[r].end(); ++it)
            cells << XlsCell{r + 1, it.key() - 1, it.value()};
    QFile file(world.file(name));
    // Only the open is checked. The returned name is the file's path under the test world.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(xlsWorkbook(cells));
    return file.fileName();
}

// Runs the import dialog of `kind` on a file, questions answered by id.
struct DialogRun {
    // stillOpen is whether the dialog is visible after the import. refreshed counts calls to the
    // refresh callback. height is the dialog's height after the import. duplicateRows is the row
    // count of the duplicate grid, or 0 when the dialog has no grid.
    bool stillOpen = false;
    int refreshed = 0;
    int height = 0;
    int duplicateRows = 0;
};

DialogRun importThroughDialog(TestWorld& world, sheetimport::Kind kind, const QString& path) {
    DialogRun run;
    // The callback counts the refreshes the dialog asks for. The tests expect 1 after a stored
    // import and 0 after a refusal.
    SpreadsheetImportDialog dialog(kind, [&] { ++run.refreshed; });
    dialog.show();
    // The path is queued before btnChoose is clicked, so the file question gets an answer without
    // a real chooser. Questions during the import are answered by whatever each test set with
    // prompter.expect.
    world.files.answers.enqueue(path);
    click(&dialog, QStringLiteral("btnChoose"));
    click(&dialog, QStringLiteral("btnImport"));
    run.stillOpen = dialog.isVisible();
    run.height = dialog.height();
    // duplicateGrid may be null, so its model is read only when the grid exists.
    if (dialog.duplicateGrid())
        run.duplicateRows = dialog.duplicateGrid()->model()->rowCount();
    return run;
}

}  // namespace

class SpreadsheetImportTest : public QObject {
    Q_OBJECT

private slots:
    void customersGetCodesOfTheirOwnBlock() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_20260101120000"), QStringLiteral("华通汽配"));
        // The first name is padded and matches an existing customer; the second is the same name.
        // Both import, stored trimmed, with no duplicate check on names. Row three has nothing in
        // column 1, which ends the data, so row four is never read.
        const Sheet sheet =
            sheetOf({{{1, text(QStringLiteral(" 华通汽配 "))}, {8, text(QStringLiteral("13800138000"))}},
                     {{1, text(QStringLiteral("华通汽配"))}, {20, text(QStringLiteral("老客户"))}},
                     {{2, text(QStringLiteral("没有名称"))}},
                     {{1, text(QStringLiteral("空行之后"))}}});
        // Progress comes after each stored row as (row, total): 1 of 4, then 2 of 4. The total
        // counts all four data rows, including those after the stop.
        QList<int> seen;
        const auto result = sheetimport::importSheet(world.db(), sheetimport::Kind::Customers, sheet, now,
                                                     [&](int row, int rows) { seen << row << rows; });
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 2);
        QCOMPARE(seen, (QList<int>{1, 4, 2, 4}));
        // The LIKE pattern with escaped underscores takes only the new block's codes and leaves
        // out the customer KH_20260101120000 added first.
        const SqlTable rows =
            world.db().select(QStringLiteral("select khcode,khmc,khpinyin,handset1,khremark,huiy,register_date,khysk "
                                             "from khinfo where khcode like 'KH\\_2026121_D%' "
                                             "escape '\\' order by khcode"));
        QCOMPARE(rows.rowCount(), 2);
        // Codes run on within a block: D10001, then D10002, in sheet order.
        QCOMPARE(rows.text(0, "khcode"), QStringLiteral("KH_20261213D10001"));
        QCOMPARE(rows.text(1, "khcode"), QStringLiteral("KH_20261213D10002"));
        QCOMPARE(rows.text(0, "khmc"), QStringLiteral("华通汽配"));
        // khpinyin is the name's mnemonic. huiy defaults to 否, register_date is the given time,
        // and khysk is 0.
        QCOMPARE(rows.text(0, "khpinyin"), QStringLiteral("HTQP"));
        QCOMPARE(rows.text(0, "handset1"), QStringLiteral("13800138000"));
        QCOMPARE(rows.text(1, "khremark"), QStringLiteral("老客户"));
        QCOMPARE(rows.text(0, "huiy"), QStringLiteral("否"));
        QCOMPARE(rows.text(0, "register_date"), QStringLiteral("2026-12-13 09:15:00"));
        QCOMPARE(rows.number(0, "khysk"), 0.0);

        // The next import takes the next block, whatever the date.
        const auto again = sheetimport::importSheet(world.db(), sheetimport::Kind::Customers,
                                                    sheetOf({{{1, text(QStringLiteral("第二批"))}}}), now.addDays(30));
        QVERIFY(again.ok);
        QCOMPARE(world.db().scalar(QStringLiteral("select khcode from khinfo where khmc='第二批'")).toString(),
                 QStringLiteral("KH_20261214D10001"));
    }

    void emptyFirstKeyImportsNothing() {
        // The first data row lacks column 1, so the import ends there and never reads the named
        // row after it. The result is still ok, with nothing stored.
        TestWorld world;
        const auto result = sheetimport::importSheet(
            world.db(), sheetimport::Kind::Suppliers,
            sheetOf({{{2, text(QStringLiteral("城市"))}}, {{1, text(QStringLiteral("被忽略"))}}}), now);
        QVERIFY(result.ok);
        QCOMPARE(result.imported, 0);
        QCOMPARE(count(world, QStringLiteral("gysinfo")), 0);
    }

    void suppliersWithFixedValues() {
        TestWorld world;
        // Column 1 is the name, from which gpinyin HTQP is derived; column 6 is glxr and column 15
        // is gremark. ywlx gets 存在, which is not taken from the sheet. gcode has the same
        // date-and-block form as customer codes, with a GYS_ prefix.
        const auto result = sheetimport::importSheet(world.db(), sheetimport::Kind::Suppliers,
                                                     sheetOf({{{1, text(QStringLiteral("华通汽配"))},
                                                               {6, text(QStringLiteral("王经理"))},
                                                               {15, text(QStringLiteral("月结"))}}}),
                                                     now);
        QVERIFY2(result.ok, qPrintable(result.message));
        const SqlTable rows = world.db().select(QStringLiteral("select * from gysinfo"));
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, "gcode"), QStringLiteral("GYS_20261213D10001"));
        QCOMPARE(rows.text(0, "gpinyin"), QStringLiteral("HTQP"));
        QCOMPARE(rows.text(0, "glxr"), QStringLiteral("王经理"));
        QCOMPARE(rows.text(0, "gremark"), QStringLiteral("月结"));
        QCOMPARE(rows.text(0, "ywlx"), QStringLiteral("存在"));
    }

    // Dates set in the order check, made, first-service mileage, first
    // service: the first cell that is no date leaves the rest at defaults.
    void vehiclesWithTheirOwners_data() {
        QTest::addColumn<QVariant>("checkDate");
        QTest::addColumn<QVariant>("madeDate");
        QTest::addColumn<QString>("storedCheck");
        QTest::addColumn<QString>("storedMade");
        QTest::addColumn<QString>("storedMileage");
        QTest::addColumn<QString>("storedService");
        const QVariant none;
        // Each row gives the check and made dates as typed, then the stored check date, made date,
        // first-service mileage and first-service date. Here the made date 2020/5/6 is stored as
        // 2020-05-06.
        QTest::newRow("all given") << QVariant(QStringLiteral("2026-03-01")) << QVariant(QStringLiteral("2020/5/6"))
                                   << "2026-03-01"
                                   << "2020-05-06"
                                   << "5000"
                                   << "2021-01-02";
        // A missing check date falls back to now. A missing made date stays empty but does not
        // stop the later fields, so mileage 5000 and the 2021-01-02 service date are kept.
        QTest::newRow("no check date: now") << none << none << "2026-12-13 09:15:00"
                                            << ""
                                            << "5000"
                                            << "2021-01-02";
        // A made date that is not a date is stored empty, and the mileage and service date stay at
        // their defaults of "0" and "".
        QTest::newRow("bad made date stops the rest")
            << none << QVariant(QStringLiteral("去年")) << "2026-12-13 09:15:00"
            << ""
            << "0"
            << "";
        QTest::newRow("bad check date stops all")
            << QVariant(QStringLiteral("不详")) << QVariant(QStringLiteral("2020-05-06")) << "2026-12-13 09:15:00"
            << ""
            << "0"
            << "";
    }

    void vehiclesWithTheirOwners() {
        QFETCH(QVariant, checkDate);
        QFETCH(QVariant, madeDate);
        QFETCH(QString, storedCheck);
        QFETCH(QString, storedMade);
        QFETCH(QString, storedMileage);
        QFETCH(QString, storedService);
        TestWorld world;
        // Owner, plate, brand, mileage, service date, service mileage and phone sit in columns 1,
        // 2, 7, 10, 13, 14 and 23. The dates under test go into columns 15 and 12, and only when
        // the data row gives them.
        QMap<int, Cell> row = {{1, text(QStringLiteral("张三"))},        {2, text(QStringLiteral("京A12345"))},
                               {7, text(QStringLiteral("大众"))},        {10, number(12000)},
                               {13, date(QStringLiteral("2021-01-02"))}, {14, number(5000)},
                               {23, text(QStringLiteral("13900001111"))}};
        if (checkDate.isValid())
            row.insert(15, text(checkDate.toString()));
        if (madeDate.isValid())
            row.insert(12, text(madeDate.toString()));
        const auto result = sheetimport::importSheet(world.db(), sheetimport::Kind::Vehicles, sheetOf({row}), now);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 1);
        // The join shows that a vehicle import also creates its owner as a customer with the first
        // block's code. That customer's huiy stays empty, unlike the 否 the customer import stores.
        const SqlTable car = world.db().select(
            QStringLiteral("select c.*, k.khmc, k.handset1, k.huiy from carinfo c join khinfo k on k.khcode=c.khcode"));
        QCOMPARE(car.rowCount(), 1);
        QCOMPARE(car.text(0, "khcode"), QStringLiteral("KH_20261213D10001"));
        QCOMPARE(car.text(0, "khmc"), QStringLiteral("张三"));
        QCOMPARE(car.text(0, "handset1"), QStringLiteral("13900001111"));
        QCOMPARE(car.text(0, "huiy"), QString());
        QCOMPARE(car.text(0, "pinpai"), QStringLiteral("大众"));
        QCOMPARE(car.number(0, "mileage"), 12000.0);
        QCOMPARE(car.text(0, "check_date"), storedCheck);
        QCOMPARE(car.text(0, "cc_date"), storedMade);
        QCOMPARE(car.text(0, "sbmi"), storedMileage);
        QCOMPARE(car.text(0, "sb_date"), storedService);
    }

    // A refused row fails the whole import, names the row, stores nothing.
    void refusedRowsStoreNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SheetRows>("rows");
        QTest::addColumn<QString>("because");
        // Builds a row with only the owner and the plate, in columns 1 and 2.
        const auto vehicle = [](const char* owner, const char* plate) {
            return QMap<int, Cell>{{1, text(QString::fromUtf8(owner))}, {2, text(QString::fromUtf8(plate))}};
        };
        // The repeat is reported on sheet row 4 against row 2, and the valid vehicle between them
        // is not stored either.
        QTest::newRow("plate twice in the sheet")
            << int(sheetimport::Kind::Vehicles)
            << SheetRows{vehicle("甲", "京A00001"), vehicle("乙", "京A00002"), vehicle("丙", "京A00001")}
            << "第4行：车牌号“京A00001”与第2行重复。";
        // 京C99999 is the plate added to the database before the import.
        QTest::newRow("plate on file") << int(sheetimport::Kind::Vehicles)
                                       << SheetRows{vehicle("甲", "京B00009"), vehicle("乙", "京C99999")}
                                       << "第3行：车牌号“京C99999”已存在。";
        QTest::newRow("vehicle without plate")
            << int(sheetimport::Kind::Vehicles) << SheetRows{vehicle("甲", "")} << "第2行：车牌号为空。";
        // Only the row prefix is checked for the mileage given in words.
        QTest::newRow("mileage in words")
            << int(sheetimport::Kind::Vehicles)
            << SheetRows{{{1, text("甲")}, {2, text("京A1")}, {10, text(QStringLiteral("一万"))}}} << "第2行：";
        // The refusal falls on the second part, after the first was read, yet 国产 reaches no code
        // table.
        QTest::newRow("cost price in words")
            << int(sheetimport::Kind::Parts)
            << SheetRows{{{1, text("P1")}, {2, text("刹车片")}, {3, text("国产")}},
                         {{1, text("P2")}, {2, text("机油")}, {3, text("国产")}, {10, text("面议")}}}
            << "第3行：成本价“面议”";
        // Twenty-six characters of 件 exceed a name limit stated in bytes.
        QTest::newRow("part name too long")
            << int(sheetimport::Kind::Parts)
            << SheetRows{{{1, text("P1")}, {2, text(QString(26, QChar(u'件')))}, {3, text("国产")}}}
            << "第2行：配件名称不能超过50个字节";
    }

    void refusedRowsStoreNothing() {
        QFETCH(int, kind);
        QFETCH(SheetRows, rows);
        QFETCH(QString, because);
        TestWorld world;
        // These are the only khinfo and carinfo rows. Counts of 1 afterwards show that no owner,
        // vehicle, part or origin from the rows accepted before the refused one was kept.
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("老客户"));
        addVehicle(world.db(), QStringLiteral("京C99999"), QStringLiteral("KH_1"));
        const auto result = sheetimport::importSheet(world.db(), sheetimport::Kind(kind), sheetOf(rows), now);
        QVERIFY(!result.ok);
        QVERIFY2(result.message.startsWith(sheetimport::msg::failed()), qPrintable(result.message));
        QVERIFY2(result.message.contains(because), qPrintable(result.message));
        QCOMPARE(count(world, QStringLiteral("khinfo")), 1);
        QCOMPARE(count(world, QStringLiteral("carinfo")), 1);
        QCOMPARE(count(world, QStringLiteral("pjdata")), 0);
        QCOMPARE(count(world, QStringLiteral("cdtab"), QStringLiteral("parea='国产'")), 0);
    }

    // These slots are defined after the class body, in the same order.
    void dialogImportsVehiclesFromXlsx();
    void dialogShowsDuplicatePartsFromXls();
    void dialogRefusesWhatItCannotRead();
    void sampleLinkOpensFromTheKeyboard();
    void samplesMatchTheImport_data();
    void samplesMatchTheImport();

    void partsWithDuplicatesAndCodeTables() {
        TestWorld world;
        // P1 国产 is already on file under an old name, and 博世 is already in pptab.
        addPart(world.db(), QStringLiteral("P1"), QStringLiteral("国产"), {{"pjname", "旧名称"}, {"costprice", 9.0}});
        world.db().exec(QStringLiteral("insert into pptab(pinpai,shuoming) values('博世','')"));
        const auto part = [](const char* code, const char* name, const char* origin, const char* brand) {
            return QMap<int, Cell>{{1, text(QString::fromUtf8(code))},
                                   {2, text(QString::fromUtf8(name))},
                                   {3, text(QString::fromUtf8(origin))},
                                   {4, text(QString::fromUtf8(brand))}};
        };
        // For this row, column 10 is the cost, column 16 the stock and column 8 the unit.
        auto priced = part("P2", "机油", "进口", "美孚");
        priced.insert(10, number(35.5));
        priced.insert(16, number(4));
        priced.insert(8, text(QStringLiteral("桶")));
        // Five rows give three stored parts (P1 进口, P2 and P3) and two duplicates in sheet order:
        // P1 国产, which is on file, and the second P2. Duplicates are set aside without failing the
        // import.
        const Sheet sheet = sheetOf({part("P1", "刹车片", "国产", "博世"),  // on file
                                     part("P1", "刹车片", "进口", "博世"),  // other origin
                                     priced,                                //
                                     part("P2", "机油二", "进口", ""),      // twice in the sheet
                                     part("P3", "滤芯", "国产", "")});
        const auto result = sheetimport::importSheet(world.db(), sheetimport::Kind::Parts, sheet, now);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.duplicates.size(), 2);
        QCOMPARE(result.duplicates[0].pjcode, QStringLiteral("P1"));
        QCOMPARE(result.duplicates[0].parea, QStringLiteral("国产"));
        QCOMPARE(result.duplicates[1].pjname, QStringLiteral("机油二"));
        // The part on file is unchanged.
        QCOMPARE(world.db()
                     .scalar(QStringLiteral("select pjname from pjdata where pjcode='P1' and parea='国产'"))
                     .toString(),
                 QStringLiteral("旧名称"));
        // Only the first P2 row is stored, with its price, stock and unit. wdprice is 0, mbzsl is
        // null, useys is 是, and pjnamepy is the mnemonic JY.
        const SqlTable oil = world.db().select(QStringLiteral("select * from pjdata where pjcode='P2'"));
        QCOMPARE(oil.rowCount(), 1);
        QCOMPARE(oil.number(0, "costprice"), 35.5);
        QCOMPARE(oil.number(0, "wdprice"), 0.0);
        QCOMPARE(oil.number(0, "sastock"), 4.0);
        QVERIFY(oil.value(0, "mbzsl").isNull());
        QCOMPARE(oil.text(0, "units"), QStringLiteral("桶"));
        QCOMPARE(oil.text(0, "useys"), QStringLiteral("是"));
        QCOMPARE(oil.text(0, "pjnamepy"), QStringLiteral("JY"));
        // Each new entry once; the empty brand once; 博世 was known.
        QCOMPARE(count(world, QStringLiteral("pptab")), 3);
        QCOMPARE(count(world, QStringLiteral("pptab"), QStringLiteral("pinpai=''")), 1);
        QCOMPARE(count(world, QStringLiteral("cdtab"), QStringLiteral("parea='进口'")), 1);
        QCOMPARE(count(world, QStringLiteral("brandtab"), QStringLiteral("chexi=''")), 1);
    }
};

void SpreadsheetImportTest::dialogImportsVehiclesFromXlsx() {
    TestWorld world;
    // Two vehicles: the first has mileage and a made date, the second only an owner and a plate.
    const QString path =
        xlsxFile(world, QStringLiteral("车辆.xlsx"), sheetimport::Kind::Vehicles,
                 {{{1, "张三"}, {2, "京A12345"}, {10, "35000"}, {12, "2020-05-06"}}, {{1, "李四"}, {2, "京B54321"}}});
    QVERIFY(!path.isEmpty());
    // The confirmation is answered yes. On success the dialog closes, refreshes once and shows the
    // done message.
    world.prompter.expect(QStringLiteral("import.confirm"), true);
    const DialogRun run = importThroughDialog(world, sheetimport::Kind::Vehicles, path);
    QVERIFY(!run.stillOpen);
    QCOMPARE(run.refreshed, 1);
    QCOMPARE(world.prompter.lastText(), sheetimport::msg::done());
    const SqlTable cars =
        world.db().select(QStringLiteral("select cpcode,khcode,mileage,cc_date from carinfo order by cpcode"));
    QCOMPARE(cars.rowCount(), 2);
    // The owners' codes carry the date the dialog's run uses, not now, which only the direct
    // imports receive. Ordered by cpcode, 京A comes before 京B, so D10001 and D10002 follow sheet
    // order.
    QCOMPARE(cars.text(0, "khcode"), QStringLiteral("KH_20240715D10001"));
    QCOMPARE(cars.number(0, "mileage"), 35000.0);
    QCOMPARE(cars.text(0, "cc_date"), QStringLiteral("2020-05-06"));
    QCOMPARE(cars.text(1, "khcode"), QStringLiteral("KH_20240715D10002"));
}

// The parts dialog asks nothing, and grows to show what it left out.
void SpreadsheetImportTest::dialogShowsDuplicatePartsFromXls() {
    TestWorld world;
    // P1 国产 on file makes the sheet's first row a duplicate.
    addPart(world.db(), QStringLiteral("P1"), QStringLiteral("国产"));
    const QString path = xlsFile(world, QStringLiteral("配件.xls"),
                                 {{{1, "P1"}, {2, "刹车片"}, {3, "国产"}}, {{1, "P2"}, {2, "机油"}, {3, "进口"}}});
    const DialogRun run = importThroughDialog(world, sheetimport::Kind::Parts, path);
    QVERIFY(run.stillOpen);  // for checking the list
    QCOMPARE(run.refreshed, 1);
    // The dialog grows to a height of 508 to show the duplicate grid with its one row. pjdata then
    // holds the old P1 and the new P2.
    QCOMPARE(run.height, 508);
    QCOMPARE(run.duplicateRows, 1);
    QCOMPARE(countRows(world.db(), QStringLiteral("pjdata")), 2);
}

void SpreadsheetImportTest::dialogRefusesWhatItCannotRead() {
    TestWorld world;
    // A text file under an .xls name must be refused as not being a spreadsheet.
    QFile notes(world.file(QStringLiteral("客户.xls")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("khmc,phone\n");
    notes.close();
    world.prompter.expect(QStringLiteral("import.confirm"), true);
    const DialogRun run = importThroughDialog(world, sheetimport::Kind::Customers, notes.fileName());
    QVERIFY(run.stillOpen);
    // A refusal triggers no refresh, leaves the dialog open and stores no customers.
    QCOMPARE(run.refreshed, 0);
    QVERIFY(world.prompter.lastText().startsWith(sheetimport::msg::failed()));
    QVERIFY(world.prompter.lastText().contains(QStringLiteral("不是Excel电子表格")));
    QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), 0);

    // No file chosen: the path is asked for.
    SpreadsheetImportDialog dialog(sheetimport::Kind::Suppliers, {});
    world.prompter.expect(QStringLiteral("import.confirm"), true);
    click(&dialog, QStringLiteral("btnImport"));
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请选择需导入文件路径。"));
}

// The sample link is in the Tab chain, Tab moves onto it and Enter opens
// the sample.
void SpreadsheetImportTest::sampleLinkOpensFromTheKeyboard() {
    TestWorld world;
    const auto kind = sheetimport::Kind::Customers;
    const QString sample = world.file(sheetimport::sampleFileName(kind));
    QString error;
    QVERIFY2(sheetimport::writeSample(kind, sample, &error), qPrintable(error));
    SpreadsheetImportDialog dialog(kind, {});
    dialog.show();
    dialog.activateWindow();
    // keyClick needs an active window, so the test waits until the dialog has one.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* link = child<QLabel>(&dialog, QStringLiteral("lbSample"));
    // The label takes Tab focus, so it sits in the dialog's Tab chain.
    QVERIFY(link->focusPolicy() & Qt::TabFocus);
    link->setFocus(Qt::TabFocusReason);
    QVERIFY(link->hasFocus());
    // The Tab moves to the link inside the label, so focus stays on the label itself.
    QTest::keyClick(link, Qt::Key_Tab);  // onto the link inside the label
    QVERIFY(link->hasFocus());
    QTest::keyClick(link, Qt::Key_Return);
    // Return opens the sample through the test world's shell, which records each path it opens.
    QCOMPARE(world.shell.opened, QStringList{sample});
}

// Each sample reads back with the titles in the order the import takes
// them, and its example row imports.
void SpreadsheetImportTest::samplesMatchTheImport_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    // One data row per kind, named after the table its sample row lands in.
    for (const auto& [kind, table] :
         {std::pair{sheetimport::Kind::Vehicles, "carinfo"}, std::pair{sheetimport::Kind::Customers, "khinfo"},
          std::pair{sheetimport::Kind::Suppliers, "gysinfo"}, std::pair{sheetimport::Kind::Parts, "pjdata"}})
        QTest::newRow(table) << int(kind) << QString::fromUtf8(table);
}

void SpreadsheetImportTest::samplesMatchTheImport() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    TestWorld world;
    const auto k = sheetimport::Kind(kind);
    const QString path = world.file(sheetimport::sampleFileName(k));
    QString error;
    QVERIFY2(sheetimport::writeSample(k, path, &error), qPrintable(error));
    // Reading the written sample back through spreadsheet::read checks that it is a readable
    // sheet.
    const auto read = spreadsheet::read(path);
    QVERIFY2(read.sheet, qPrintable(read.error));
    const QStringList titles = sheetimport::sampleTitles(k);
    // The sheet has exactly as many columns as there are titles, and row 1 holds them in order,
    // with 1-based columns.
    QCOMPARE(read.sheet->columnCount(), int(titles.size()));
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(read.sheet->text(1, c + 1), titles[c]);
    // The sample's example row must import as exactly one row of its table.
    const auto result = sheetimport::importSheet(world.db(), k, *read.sheet, now);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(countRows(world.db(), table), 1);
}

// Builds the application object and runs every private slot, including the data-driven ones once
// per data row.
QTEST_MAIN(SpreadsheetImportTest)
#include "test_spreadsheet_import.moc"
