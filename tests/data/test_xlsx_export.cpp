// The .xlsx export: what the reader and LibreOffice Calc read back from a
// written workbook (typed cells, titles, hidden columns, characters XML
// cannot carry), a sheet past the legacy 65536-row limit, and a failed
// write that leaves an existing file alone.

#include "data/spreadsheet_reader.h"
#include "data/worksheet_file.h"
#include "data/xlsx_export.h"
#include "support/libreoffice.h"
#include "support/test_support.h"

#include <QStandardItemModel>

using spreadsheet::Cell;

namespace {

// Three rows of six columns set under Qt::EditRole; the model is parented to the given object and
// lives until it goes, and appendRow hands the items to the model.
QStandardItemModel* sampleModel(QObject* parent) {
    auto* model = new QStandardItemModel(0, 6, parent);
    // Row 1 mixes typed values; row 2 holds a date-time given as text and text that looks like an
    // _x escape with a control character; row 3 holds nulls, a boolean, a QDateTime and a date
    // string no calendar has.
    const QList<QVariantList> rows = {{QStringLiteral("刹车片 <前>&后"), 12, 35.5, QDate(2026, 12, 13),
                                       QStringLiteral("00123"), QStringLiteral("内部")},
                                      {QStringLiteral("机油"), qint64(13800138000), -0.3,
                                       QStringLiteral("2026-01-02 08:30:00"), QStringLiteral("a_x0041_b\x01"),
                                       QVariant()},
                                      {QVariant(), true, QVariant(), QDateTime(QDate(2025, 6, 1), QTime(23, 59, 59)),
                                       QStringLiteral("2026-13-40"), QStringLiteral("x")}};
    for (const auto& values : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : values) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model->appendRow(items);
    }
    return model;
}

// A title with a | reads back on two title rows; the sixth column, titled with leading asterisks,
// is the one whose data the cases expect back empty.
const QList<GridColumn> sampleGrid = {{0, QStringLiteral("配件|名称"), true}, {1, QStringLiteral("数量"), true},
                                      {2, QStringLiteral("单价"), true},      {3, QStringLiteral("日期"), true},
                                      {4, QStringLiteral("编号"), true},      {5, QStringLiteral("*****备注"), true}};

}  // namespace

class XlsxExportTest : public QObject {
    Q_OBJECT

private slots:
    // Sheet rows 1 and 2 are titles, so model row 0 is sheet row 3, and model column c is sheet
    // column c + 1.
    void readsBackTyped_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        const auto row = [](const char* name, int r, int c, const QString& text, Cell::Kind kind) {
            QTest::newRow(name) << r << c << text << int(kind);
        };
        row("first title row", 1, 1, QStringLiteral("配件"), Cell::Kind::Text);
        row("second title row", 2, 1, QStringLiteral("名称"), Cell::Kind::Text);
        // A title without a | sits on the first title row, with the second title row blank under
        // it.
        row("single title on the first row", 1, 2, QStringLiteral("数量"), Cell::Kind::Text);
        row("markup characters", 3, 1, QStringLiteral("刹车片 <前>&后"), Cell::Kind::Text);
        row("whole number", 3, 2, QStringLiteral("12"), Cell::Kind::Number);
        row("fraction", 3, 3, QStringLiteral("35.5"), Cell::Kind::Number);
        row("typed date", 3, 4, QStringLiteral("2026-12-13"), Cell::Kind::Date);
        row("code keeps its zeros", 3, 5, QStringLiteral("00123"), Cell::Kind::Text);
        // The model holds text in column 6, yet the cell reads back with no value.
        row("hidden column left empty", 3, 6, QString(), Cell::Kind::Empty);
        row("mobile number", 4, 2, QStringLiteral("13800138000"), Cell::Kind::Number);
        row("negative fraction", 4, 3, QStringLiteral("-0.3"), Cell::Kind::Number);
        // A string in date-time form is written as a date-time, not as text.
        row("stored date-time text", 4, 4, QStringLiteral("2026-01-02 08:30:00"), Cell::Kind::DateTime);
        // The escape-like text and the \x01 must read back exactly as they were.
        row("escape-like text and a control character", 4, 5, QStringLiteral("a_x0041_b\x01"), Cell::Kind::Text);
        row("null value", 5, 1, QString(), Cell::Kind::Empty);
        row("boolean", 5, 2, QStringLiteral("TRUE"), Cell::Kind::Boolean);
        row("typed date-time", 5, 4, QStringLiteral("2025-06-01 23:59:59"), Cell::Kind::DateTime);
        // 2026-13-40 fails as a date, so it stays text.
        row("impossible date stays text", 5, 5, QStringLiteral("2026-13-40"), Cell::Kind::Text);
    }

    void readsBackTyped() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, kind);
        TestWorld world;
        const QString file = world.file(QStringLiteral("导出.xlsx"));
        QString error;
        // The .xlsx suffix selects the .xlsx writer; the same call with .xls fails at 65536 rows
        // in holdsMoreRowsThanTheLegacySheet.
        QVERIFY2(writeWorksheet(*sampleModel(this), sampleGrid, file, &error), qPrintable(error));
        const auto read = spreadsheet::read(file);
        QVERIFY2(read.sheet, qPrintable(read.error));
        QCOMPARE(read.sheet->cell(row, column).text, text);
        QCOMPARE(int(read.sheet->cell(row, column).kind), kind);
    }

    void opensInLibreOfficeCalc() {
        TestWorld world;
        const QString file = world.file(QStringLiteral("calc.xlsx"));
        QString error;
        QVERIFY2(writeWorksheet(*sampleModel(this), sampleGrid, file, &error), qPrintable(error));
        bool skipped = false;
        // skipped is set when LibreOffice is missing; otherwise lines are the CSV rows Calc
        // produced from the file.
        const QStringList lines = libreOfficeCsvLines(file, world.folder(), &skipped);
        if (skipped)
            QSKIP("LibreOffice is not installed");
        // Five fields only, since the hidden sixth column is not in Calc's output; value() gives
        // an empty string for a missing line, so a short result fails the compare.
        QCOMPARE(lines.value(0), QStringLiteral("配件,数量,单价,日期,编号"));
        QCOMPARE(lines.value(1), QStringLiteral("名称,,,,"));
        QCOMPARE(lines.value(2), QStringLiteral("刹车片 <前>&后,12,35.5,2026-12-13,00123"));
        // Only the first four fields of this row are compared.
        QCOMPARE(lines.value(3).section(u',', 0, 3), QStringLiteral("机油,13800138000,-0.3,2026-01-02 08:30:00"));
    }

    // Past the legacy sheet's 65536 rows, still one sheet; the legacy file
    // refuses the same rows.
    void holdsMoreRowsThanTheLegacySheet() {
        TestWorld world;
        // 70000 rows of a number and a text; the single title row makes 70001 sheet rows.
        QStandardItemModel model(70000, 2);
        for (int r = 0; r < model.rowCount(); ++r) {
            model.setData(model.index(r, 0), r + 1);
            model.setData(model.index(r, 1), QStringLiteral("第%1行").arg(r + 1));
        }
        const QList<GridColumn> grid = {{0, QStringLiteral("序号"), true}, {1, QStringLiteral("内容"), true}};
        QString error;
        // The same rows into .xls fail before the .xlsx write, with 65536 in the message.
        QVERIFY(!writeWorksheet(model, grid, world.file(QStringLiteral("rows.xls")), &error));
        QVERIFY(error.contains(QStringLiteral("65536")));
        const QString file = world.file(QStringLiteral("rows.xlsx"));
        QVERIFY2(writeWorksheet(model, grid, file, &error), qPrintable(error));
        const auto read = spreadsheet::read(file);
        QVERIFY2(read.sheet, qPrintable(read.error));
        QCOMPARE(read.sheet->rowCount(), 70001);
        // The last model row, r = 69999, holds r + 1 = 70000 in both columns.
        QCOMPARE(read.sheet->text(70001, 1), QStringLiteral("70000"));
        QCOMPARE(read.sheet->text(70001, 2), QStringLiteral("第70000行"));
        // The limit's edge: one row below xlsxSheetRows gives no message, xlsxSheetRows itself
        // gives one.
        QCOMPARE(XlsxWorksheetWriter(grid, 2).rowLimitMessage(xlsxSheetRows - 1), QString());
        QVERIFY(!XlsxWorksheetWriter(grid, 2).rowLimitMessage(xlsxSheetRows).isEmpty());
    }

    // A write that fails leaves the earlier file as it was and no partial
    // file beside it.
    void failedWriteKeepsTheEarlierFile() {
        TestWorld world;
        const QString file = world.file(QStringLiteral("keep.xlsx"));
        // Puts known bytes in place, to check afterwards that the failed write left them alone.
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        // The writer is opened on the existing file and given one record before the cancel.
        XlsxWorksheetWriter writer(sampleGrid, 6);
        QVERIFY(writer.open(file));
        QVERIFY(writer.writeRecord({QStringLiteral("x"), 1}));
        writer.cancel();
        // After cancel, commit must fail and leave the earlier file.
        QVERIFY(!writer.commit());
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
        // Hidden files are listed too, so a leftover file whose name contains keep would be
        // caught.
        QCOMPARE(QDir(world.folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("keep")),
                 QStringList{QStringLiteral("keep.xlsx")});

        QString error;
        // A folder that does not exist makes the write fail and set the error text.
        QVERIFY(!writeWorksheet(*sampleModel(this), sampleGrid, world.file(QStringLiteral("no/such/folder/x.xlsx")),
                                &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(XlsxExportTest)
#include "test_xlsx_export.moc"
