// The spreadsheet export: the record bytes of the worksheet stream, the
// title rows, extra fields, blanks, numbers and GBK text; and the screen
// side (overwrite question, opening the file).

#include "app/ui/grid_export.h"
#include "data/biff_export.h"
#include "data/table_model.h"
#include "data/text_helpers.h"
#include "support/libreoffice.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <cstring>

namespace {

struct Record {
    quint16 type;
    QByteArray data;
};

QList<Record> parse(const QByteArray& bytes) {
    QList<Record> records;
    int at = 0;
    while (at + 4 <= bytes.size()) {
        const auto u16 = [&](int i) { return quint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8); };
        const quint16 type = u16(at);
        const quint16 length = u16(at + 2);
        records << Record{type, bytes.mid(at + 4, length)};
        at += 4 + length;
    }
    return records;
}

quint16 u16(const QByteArray& b, int i) { return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8); }

// row, column and what the cell holds, as text: "L:text", "N:1.5", "R:7", "B"
QMap<QPair<int, int>, QString> cells(const QByteArray& bytes) {
    QMap<QPair<int, int>, QString> out;
    for (const Record& r : parse(bytes)) {
        if (r.type == 0x0809 || r.type == 0x000A || r.type == 0x0042)
            continue;
        const QPair<int, int> at(u16(r.data, 0), u16(r.data, 2));
        if (r.type == 0x0204)
            out[at] = QStringLiteral("L:") + fromGbk(r.data.mid(8, u16(r.data, 6)));
        else if (r.type == 0x0203) {
            double v;
            std::memcpy(&v, r.data.constData() + 6, 8);
            out[at] = QStringLiteral("N:") + QString::number(v);
        } else if (r.type == 0x027E) {
            const quint32 raw = quint32(u16(r.data, 6)) | quint32(u16(r.data, 8)) << 16;
            out[at] = QStringLiteral("R:") + QString::number(qint32(raw - 2) / 4);
        } else if (r.type == 0x0201)
            out[at] = QStringLiteral("B");
    }
    return out;
}

// One integer column holding each record's number.
SqlTable numberedRows(int count) {
    SqlTable t;
    t.columns = {QStringLiteral("n")};
    t.rows.reserve(count);
    for (int i = 0; i < count; ++i)
        t.rows << QVariantList{qlonglong(i)};
    return t;
}

// A file of the world's folder that holds "old" (3 bytes): an export
// refused must leave it so.
QString oldFile(TestWorld& world, const QString& name) {
    const QString file = world.file(name);
    QFile old(file);
    if (old.open(QIODevice::WriteOnly))
        old.write("old");
    return file;
}

SqlTable sample() {
    SqlTable t;
    t.columns = {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("qty"), QStringLiteral("price"),
                 QStringLiteral("note")};
    t.rows << QVariantList{QStringLiteral("A-1"), QStringLiteral("刹车片"), qlonglong(12), 35.5, QVariant()};
    t.rows << QVariantList{QStringLiteral("B-2"), QStringLiteral("机油"), qlonglong(-3), 0.1 + 0.2,
                           QStringLiteral("x")};
    return t;
}

}  // namespace

class BiffExportTest : public QObject {
    Q_OBJECT

private slots:
    void streamFrameAndRecordLayout() {
        SqlTableModel model;
        model.setTable(sample());
        const QByteArray bytes = biffWorksheetBytes(model, {{0, QStringLiteral("编号"), true}});
        QVERIFY(bytes.startsWith(QByteArray::fromHex("090808000000100000000000")));
        QVERIFY(bytes.endsWith(QByteArray::fromHex("0a000000")));
        const QList<Record> records = parse(bytes);
        // The code page record names GBK (936).
        QCOMPARE(records[1].type, quint16(0x0042));
        QCOMPARE(records[1].data, QByteArray::fromHex("a803"));
        // LABEL of the title: row 0, column 0, format 0, length 4, GBK bytes of 编号.
        QCOMPARE(records[2].type, quint16(0x0204));
        QCOMPARE(records[2].data, QByteArray::fromHex("000000000000"
                                                      "0400") +
                                      toGbk(QStringLiteral("编号")));
        // The integer cell 12 is an RK record of 4*12+2.
        bool sawRk = false;
        for (const Record& r : records)
            if (r.type == 0x027E && r.data == QByteArray::fromHex("0100"
                                                                  "0200"
                                                                  "0000"
                                                                  "32000000"))
                sawRk = true;
        QVERIFY(sawRk);
        // A blank carries the format 0x17.
        bool sawBlank = false;
        for (const Record& r : records)
            if (r.type == 0x0201 && r.data == QByteArray::fromHex("0100"
                                                                  "0400"
                                                                  "1700"))
                sawBlank = true;
        QVERIFY(sawBlank);
    }

    void cellsTitlesAndExtraFields() {
        SqlTableModel model;
        model.setTable(sample());
        // Grid: code, a two-part title over the name, quantity; price and note are
        // fields outside the grid and follow without titles.
        const QList<GridColumn> grid = {{0, QStringLiteral("编号"), true},
                                        {1, QStringLiteral("配件|名称"), true},
                                        {2, QStringLiteral("数量"), true}};
        const auto c = cells(biffWorksheetBytes(model, grid));
        QCOMPARE(c.value({0, 0}), QStringLiteral("L:编号"));
        QCOMPARE(c.value({0, 1}), QStringLiteral("L:配件"));
        QCOMPARE(c.value({1, 1}), QStringLiteral("L:名称"));
        QCOMPARE(c.value({1, 0}), QStringLiteral("L:"));  // shorter titles get an empty second part
        QCOMPARE(c.value({1, 2}), QStringLiteral("L:"));
        QVERIFY(!c.contains({0, 3}));  // no titles over extra fields
        QCOMPARE(c.value({2, 0}), QStringLiteral("L:A-1"));
        QCOMPARE(c.value({2, 1}), QStringLiteral("L:刹车片"));
        QCOMPARE(c.value({2, 2}), QStringLiteral("R:12"));
        QCOMPARE(c.value({2, 3}), QStringLiteral("N:35.5"));
        QCOMPARE(c.value({2, 4}), QStringLiteral("B"));  // null → blank
        QCOMPARE(c.value({3, 2}), QStringLiteral("R:-3"));
        QCOMPARE(c.value({3, 3}), QStringLiteral("N:0.3"));
        QCOMPARE(c.value({3, 4}), QStringLiteral("L:x"));
    }

    void hiddenColumnsAreBlankAndTitlesStayAboveTheirData() {
        SqlTableModel model;
        model.setTable(sample());
        const QList<GridColumn> grid = {{0, QStringLiteral("编号"), false},
                                        {1, QStringLiteral("名称"), true},
                                        {2, QStringLiteral("*****数量"), true}};
        const auto c = cells(biffWorksheetBytes(model, grid));
        QVERIFY(!c.contains({0, 0}));
        QCOMPARE(c.value({0, 1}), QStringLiteral("L:名称"));
        QCOMPARE(c.value({1, 0}), QStringLiteral("B"));
        QCOMPARE(c.value({1, 1}), QStringLiteral("L:刹车片"));
        QCOMPARE(c.value({1, 2}), QStringLiteral("B"));
    }

    void exportAsksBeforeOverwritingAndOpensTheFile() {
        TestWorld world;
        SqlTableModel model;
        model.setTable(sample());
        QTableView view;
        view.setModel(&model);
        const QString file = world.file(QStringLiteral("list.xls"));
        QVERIFY(exportGridToFile(&view, file, false));
        QCOMPARE(world.shell.opened, QStringList{file});
        QVERIFY(world.prompter.prompts.isEmpty());

        // Existing file, answered No: nothing written, nothing opened.
        QFile::resize(file, 3);
        world.prompter.expect(QStringLiteral("export.overwrite"), false);
        QVERIFY(!exportGridToFile(&view, file, false));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("已存在文件（") + file + QStringLiteral("），是否覆盖？"));
        QCOMPARE(QFileInfo(file).size(), 3);

        world.prompter.expect(QStringLiteral("export.overwrite"), true);
        QVERIFY(exportGridToFile(&view, file, false));
        QVERIFY(QFileInfo(file).size() > 100);

        // The dialog flow appends ".xlsx" unless ".xls" was typed; an empty
        // grid exports nothing.
        world.files.answers.enqueue(world.file(QStringLiteral("named")));
        QVERIFY(exportGridWithDialog(&view));
        QVERIFY(QFile::exists(world.file(QStringLiteral("named.xlsx"))));
        world.files.answers.enqueue(world.file(QStringLiteral("old.XLS")));
        QVERIFY(exportGridWithDialog(&view));
        QVERIFY(QFile::exists(world.file(QStringLiteral("old.XLS"))));
        SqlTableModel empty;
        view.setModel(&empty);
        QVERIFY(!exportGridToFile(&view, world.file(QStringLiteral("empty.xls")), false));
        QVERIFY(!QFile::exists(world.file(QStringLiteral("empty.xls"))));
    }

    // Where LibreOffice is installed, the written file must open in Calc with
    // numbers as numbers and the Chinese text intact.
    void opensInLibreOfficeCalc() {
        TestWorld world;
        SqlTableModel model;
        model.setTable(sample());
        const QString file = world.file(QStringLiteral("calc.xls"));
        QString error;
        QVERIFY(writeBiffWorksheet(model, {{0, QStringLiteral("编号"), true}, {1, QStringLiteral("配件|名称"), true}},
                                   file, &error));
        bool skipped = false;
        const QStringList lines = libreOfficeCsvLines(file, world.folder(), &skipped);
        if (skipped)
            QSKIP("LibreOffice is not installed");
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("编号,配件,,,"));
        QCOMPARE(lines.value(1).trimmed(), QStringLiteral(",名称,,,"));
        QCOMPARE(lines.value(2).trimmed(), QStringLiteral("A-1,刹车片,12,35.5,"));
        QCOMPARE(lines.value(3).trimmed(), QStringLiteral("B-2,机油,-3,0.3,x"));
    }

    // A worksheet holds 65536 rows with its title rows (row numbers are 16
    // bits); a longer grid is refused before anything is written, never
    // wrapped round onto its first rows.
    void rowsBeyondTheSheetAreRefused_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("written");
        QTest::newRow("65535 records under one title row") << 65535 << "编号" << true;
        QTest::newRow("70000 records") << 70000 << "编号" << false;
        QTest::newRow("65536 records under one title row") << 65536 << "编号" << false;
        QTest::newRow("65534 records under two title rows") << 65534 << "上|下" << true;
        QTest::newRow("65535 records under two title rows") << 65535 << "上|下" << false;
    }

    void rowsBeyondTheSheetAreRefused() {
        QFETCH(int, records);
        QFETCH(QString, title);
        QFETCH(bool, written);
        TestWorld world;
        SqlTableModel model;
        model.setTable(numberedRows(records));
        const QList<GridColumn> grid = {{0, title, true}};
        const QString file = world.file(QStringLiteral("rows.xls"));
        QString error;
        int lastProgress = 0;
        BiffExportOptions options;
        options.progress = [&](int record) { lastProgress = record; };
        QCOMPARE(writeBiffWorksheet(model, grid, file, &error, options), written);
        if (!written) {
            QVERIFY(!QFile::exists(file));
            QCOMPARE(lastProgress, 0);
            QVERIFY2(error.contains(QString::number(records)) && error.contains(QStringLiteral("65536")),
                     qPrintable(error));
            QVERIFY(biffWorksheetBytes(model, grid).isEmpty());
            return;
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto c = cells(f.readAll());
        const int titleRows = int(title.count(QLatin1Char('|'))) + 1;
        QCOMPARE(c.size(), titleRows + records);
        QCOMPARE(c.value({titleRows, 0}), QStringLiteral("R:0"));
        QCOMPARE(c.value({65535, 0}), QStringLiteral("R:") + QString::number(records - 1));
        QCOMPARE(lastProgress, records);
    }

    void screenRefusesTooManyRowsWithoutTouchingTheFile() {
        TestWorld world;
        SqlTableModel model;
        model.setTable(numberedRows(70000));
        QTableView view;
        view.setModel(&model);
        const QString file = oldFile(world, QStringLiteral("big.xls"));
        QVERIFY(!exportGridToFile(&view, file, true));
        // One message, no overwrite question, the old file as it was, nothing opened.
        QCOMPARE(world.prompter.prompts.size(), 1);
        QCOMPARE(world.prompter.prompts[0].kind, Prompt::Kind::Message);
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("数据共 70000 行，超过了 Excel 工作表的容量（连同标题行最多 65536 行），没有导出。"
                                "请缩小查询范围后再导出。"));
        QCOMPARE(QFileInfo(file).size(), 3);
        QVERIFY(world.shell.opened.isEmpty());
    }

    // Rows that can only be counted by reading them (a result read a page at
    // a time on its screen) are written as they come; when the sheet fills,
    // the rest are counted for the message and the existing file stays.
    void rowsCountedWhileWrittenAreRefusedWhenTheSheetFills_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("written");
        QTest::newRow("a sheet's worth") << 65535 << true;
        QTest::newRow("one more") << 65536 << false;
        QTest::newRow("70000") << 70000 << false;
    }
    void rowsCountedWhileWrittenAreRefusedWhenTheSheetFills() {
        QFETCH(int, records);
        QFETCH(bool, written);
        TestWorld world;
        SqlTableModel model;
        model.setTable(numberedRows(1));  // the grid holds a first page only
        QTableView view;
        view.setModel(&model);
        const QString file = oldFile(world, QStringLiteral("pages.xls"));
        world.files.answers.enqueue(file);
        world.prompter.expect(QStringLiteral("export.overwrite"), true);
        const ExportRows rows{1, {}, [records](const std::function<bool(const QVariantList&)>& row) {
                                  for (int i = 0; i < records && row({qlonglong(i)}); ++i) {
                                  }
                              }};
        QCOMPARE(exportRowsWithDialog(&view, rows), written);
        if (!written) {
            QCOMPARE(world.prompter.lastText(),
                     QStringLiteral("数据共 %1 行，超过了 Excel 工作表的容量（连同标题行最多 65536 行），没有导出。"
                                    "请缩小查询范围后再导出。")
                         .arg(records));
            QCOMPARE(QFileInfo(file).size(), 3);
            QVERIFY(world.shell.opened.isEmpty());
            return;
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto c = cells(f.readAll());
        QCOMPARE(c.size(), 1 + records);
        QCOMPARE(c.value({65535, 0}), QStringLiteral("R:65534"));
        QCOMPARE(world.shell.opened, QStringList{file});
    }

    // The progress window is told every few hundred records and at the end,
    // not after every record.
    void progressEveryFewHundredRecords() {
        SqlTableModel model;
        model.setTable(numberedRows(1000));
        QList<int> reported;
        BiffExportOptions options;
        options.progress = [&](int record) { reported << record; };
        biffWorksheetBytes(model, {{0, QStringLiteral("编号"), true}}, options);
        QVERIFY2(!reported.isEmpty() && reported.size() <= 10, qPrintable(QString::number(reported.size())));
        QCOMPARE(reported.last(), 1000);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
    }

    // Label texts in GBK: at most 255 bytes, cut before a character, never
    // inside one; a character GBK lacks becomes "?".
    void labelTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        const QString chinese200 = QString(200, QChar(0x4E2D));  // 中
        QTest::newRow("ASCII") << "A-1 x"
                               << "A-1 x";
        QTest::newRow("Chinese") << "刹车片"
                                 << "刹车片";
        QTest::newRow("GBK-only characters") << "喆張"
                                             << "喆張";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("outside GBK") << "a😀b"
                                     << "a?b";
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << "a?b";
        QTest::newRow("255 ASCII") << QString(255, QLatin1Char('x')) << QString(255, QLatin1Char('x'));
        QTest::newRow("300 ASCII") << QString(300, QLatin1Char('x')) << QString(255, QLatin1Char('x'));
        QTest::newRow("200 Chinese") << chinese200 << chinese200.left(127);
        QTest::newRow("one ASCII then Chinese")
            << QStringLiteral("a") + chinese200 << QStringLiteral("a") + chinese200.left(127);
        QTest::newRow("254 ASCII then Chinese")
            << QString(254, QLatin1Char('x')) + QStringLiteral("中") << QString(254, QLatin1Char('x'));
    }

    void labelTexts() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        SqlTable t;
        t.columns = {QStringLiteral("name")};
        t.rows << QVariantList{text};
        SqlTableModel model;
        model.setTable(t);
        const QList<Record> records = parse(biffWorksheetBytes(model, {{0, QStringLiteral("名称"), true}}));
        const Record& cell = records[3];  // after the head, the code page and the title
        QCOMPARE(cell.type, quint16(0x0204));
        QCOMPARE(u16(cell.data, 0), quint16(1));
        QCOMPARE(u16(cell.data, 6), quint16(cell.data.size() - 8));
        QCOMPARE(cell.data.mid(8), toGbk(stored));
    }

    // A writer fed rows one at a time (as a list that streams its query
    // does) writes the same bytes as the export of a model.
    void rowsFedOneAtATimeGiveTheSameSheet() {
        SqlTableModel model;
        model.setTable(sample());
        const QList<GridColumn> grid = {{1, QStringLiteral("配件|名称"), true}, {0, QStringLiteral("编号"), false}};
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        BiffWorksheetWriter writer(grid, int(sample().columns.size()));
        QVERIFY(writer.begin(&buffer));
        for (const QVariantList& row : sample().rows)
            QVERIFY(writer.writeRecord(row));
        QVERIFY(writer.finish());
        QCOMPARE(buffer.data(), biffWorksheetBytes(model, grid));
    }

    void unwritableFileIsReported() {
        TestWorld world;
        SqlTableModel model;
        model.setTable(sample());
        QTableView view;
        view.setModel(&model);
        QVERIFY(!exportGridToFile(&view, world.file(QStringLiteral("no/such/folder/x.xls")), false));
        QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("导出失败")));
        QVERIFY(world.shell.opened.isEmpty());
    }
};

QTEST_MAIN(BiffExportTest)
#include "test_biff_export.moc"
