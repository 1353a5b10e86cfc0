// The spreadsheet reader: cell texts of .xlsx and .xls workbooks made here
// (the .xlsx parts zipped by the real `zip`, the .xls written record by
// record into a compound file), the used range, both date systems, and
// the files it must refuse.

#include "data/spreadsheet_reader.h"
#include "support/xls_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>

using spreadsheet::Cell;

namespace {

// ---- .xlsx fixtures ---------------------------------------------------

const char* contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)";
// The package relationship points at xl/workbook.xml, the part workbookParts supplies under that
// name.
const char* packageRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// The worksheet ids are rId7 and rId8, not a count from rId1, so the reader must follow the r:id
// of the sheet listed first through these relationships to reach worksheets/first.xml.
const char* workbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/first.xml"/><Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/second.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
// Styles: 0 General, 1 built-in date (14), 2 custom date-time, 3 "0.00",
// 4 a custom Chinese date, 5 a colour bracket that must not read as a date.
const char* styles =
    R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy/mm/dd\ hh:mm"/><numFmt numFmtId="165" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="166" formatCode="[Red]0.00"/></numFmts><cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="2"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs></styleSheet>)";
// Four strings, addressed by zero-based index from cells with t="s": 0 is read by A1, 1 by E2
// (leading zeros kept), 2 by A2 (two runs joined, the rPh phonetic text left out), 3 by L2 (the
// _x000A_ escape read as a line break).
const char* sharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>客户名称</t></si><si><t>00123</t></si><si><r><t>华通</t></r><r><t>汽配</t></r><rPh sb="0" eb="2"><t>ホア</t></rPh></si><si><t>行一_x000A_行二</t></si></sst>)";

// The date1904 attribute switches the whole workbook to the 1904 date system; the sheet listed
// first, bound to rId7, is the one the reader must pick.
QByteArray workbook(bool system1904) {
    return QByteArray(
               R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)") +
           (system1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") +
           R"(<sheets><sheet name="客户" sheetId="1" r:id="rId7"/><sheet name="其他" sheetId="2" r:id="rId8"/></sheets></workbook>)";
}

// Wraps raw row markup in a worksheet and its sheetData, so each case supplies only the rows it
// tests.
QByteArray worksheet(const QByteArray& rows) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// The rows of the first sheet the cases below read.
const char* firstSheetRows =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>手机</t></is></c></row>)"
    R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>13800138000</v></c><c r="C2"><v>1001</v></c>)"
    R"(<c r="D2" s="3"><v>4.5</v></c><c r="E2" t="s"><v>1</v></c><c r="F2" s="1"><v>45291</v></c>)"
    R"(<c r="G2" s="2"><v>45291.5</v></c><c r="H2" t="b"><v>1</v></c><c r="I2" s="4"><v>45292</v></c>)"
    R"(<c r="J2" s="5"><v>3</v></c><c r="K2"><v>0.1</v></c><c r="L2" t="s"><v>3</v></c></row>)"
    R"(<row r="3"><c r="A3" t="inlineStr"><is><t>  </t></is></c><c r="N3" t="str"><v>公式</v></c></row>)"
    R"(<row r="6"><c r="A6" t="inlineStr"><is><t></t></is></c><c r="B6" s="1"/></row>)";

// Owns one temporary directory for the life of the test object; every fixture of every slot and
// data row is written under it, and QTemporaryDir removes it when the object goes.
class Files {
public:
    // Only joins the name to the directory and creates nothing, which is how the missing-file case
    // gets a path that does not exist.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Zips the parts into an .xlsx with the real zip tool.
    QString xlsx(const QString& name, const QMap<QString, QByteArray>& parts, const QStringList& zipOptions = {}) {
        // Each archive is staged in its own folder named after it, so the parts of different
        // archives never mix.
        const QString folder = dir_.filePath(name + QStringLiteral(".parts"));
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            const QString file = folder + u'/' + it.key();
            // Creates the folders a nested part name needs, such as xl/_rels for
            // xl/_rels/workbook.xml.rels.
            QDir().mkpath(QFileInfo(file).path());
            write(file, it.value());
        }
        QProcess zip;
        zip.setWorkingDirectory(folder);
        // Zipping "." from inside the staging folder makes the entry names relative, e.g.
        // xl/workbook.xml, as package paths are; -X leaves out extra file attributes, and extra
        // options such as -P come before the archive path.
        zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X")}
                                             << zipOptions << path(name) << QStringLiteral("."));
        // A fixture that cannot be built ends the whole run; this needs the zip tool to be found
        // on the PATH.
        if (!zip.waitForFinished() || zip.exitCode() != 0)
            qFatal("zip failed");
        return path(name);
    }

    // Writes raw bytes under the given name, for the .xls fixtures and the broken files of
    // refusedFiles.
    QString file(const QString& name, const QByteArray& bytes) {
        write(path(name), bytes);
        return path(name);
    }

private:
    // A short write is as fatal as a failed open, so no case reads a half-written fixture.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    }
    QTemporaryDir dir_;
};

// The full package; only the first sheet's rows vary, and the second sheet always holds 99 in A1,
// which no case should read back.
QMap<QString, QByteArray> workbookParts(bool system1904 = false, const QByteArray& rows = firstSheetRows) {
    return {{QStringLiteral("[Content_Types].xml"), contentTypes},
            {QStringLiteral("_rels/.rels"), packageRels},
            {QStringLiteral("xl/workbook.xml"), workbook(system1904)},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
            {QStringLiteral("xl/styles.xml"), styles},
            {QStringLiteral("xl/sharedStrings.xml"), sharedStrings},
            {QStringLiteral("xl/worksheets/first.xml"), worksheet(rows)},
            {QStringLiteral("xl/worksheets/second.xml"), worksheet(R"(<row r="1"><c r="A1"><v>99</v></c></row>)")}};
}

// Row and column count from zero here and read back one higher: {3, 6} is cell (4, 7) and sets the
// used range to 4 rows by 7 columns. The last field is 1 only on 45291.0, the cell expected to
// read as a date.
const QList<XlsCell> xlsCells = {{0, 0, QStringLiteral("客户名称"), 0},
                                 {0, 1, QStringLiteral("手机"), 0},
                                 {1, 0, QStringLiteral("华通汽配"), 0},
                                 {1, 1, 13800138000.0, 0},
                                 {1, 2, 4.5, 0},
                                 {1, 3, QStringLiteral("00123"), 0},
                                 {1, 4, 45291.0, 1},
                                 {3, 6, 1001.0, 0}};

}  // namespace

// Cases check the reader's outcome: a sheet with no error on success, no sheet and an error text
// on refusal; sheet rows and columns are one-based throughout.
class SpreadsheetReaderTest : public QObject {
    Q_OBJECT

private slots:
    void xlsxCellTexts_data();
    void xlsxCellTexts();
    void xlsxUsedRangeAndFirstSheet();
    void xlsCellTexts_data();
    void xlsCellTexts();
    void refusedFiles_data();
    void refusedFiles();
    void numberAndDateTexts_data();
    void numberAndDateTexts();
    void scannerReadsAsTheXmlReader_data();
    void scannerReadsAsTheXmlReader();

private:
    // Lives as long as the test object, so files made in a _data function still exist when its
    // slot runs.
    Files files_;
};

// Row and column are one-based positions in firstSheetRows; kind is compared as the int of a
// Cell::Kind.
void SpreadsheetReaderTest::xlsxCellTexts_data() {
    QTest::addColumn<bool>("system1904");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    const auto row = [](const char* name, bool s1904, int r, int c, const char* text, Cell::Kind kind) {
        QTest::newRow(name) << s1904 << r << c << QString::fromUtf8(text) << int(kind);
    };
    row("shared string", false, 1, 1, "客户名称", Cell::Kind::Text);
    row("inline string", false, 1, 2, "手机", Cell::Kind::Text);
    row("rich runs joined, phonetic left out", false, 2, 1, "华通汽配", Cell::Kind::Text);
    row("mobile number without exponent", false, 2, 2, "13800138000", Cell::Kind::Number);
    row("whole number without .0", false, 2, 3, "1001", Cell::Kind::Number);
    // D2 has style 3, format 2 (0.00), yet reads 4.5: the number text does not follow decimal
    // formats.
    row("a fraction under a number format", false, 2, 4, "4.5", Cell::Kind::Number);
    row("text keeps leading zeros", false, 2, 5, "00123", Cell::Kind::Text);
    // F2 has style 1, built-in format 14, so the serial 45291 becomes 2023-12-31; with no time
    // part the kind is Date.
    row("built-in date format", false, 2, 6, "2023-12-31", Cell::Kind::Date);
    // G2 uses format 164; the .5 of 45291.5 is half a day, giving 12:00:00 and kind DateTime.
    row("custom date-time format", false, 2, 7, "2023-12-31 12:00:00", Cell::Kind::DateTime);
    row("boolean", false, 2, 8, "TRUE", Cell::Kind::Boolean);
    // I2 uses format 165, whose quoted literal text sits between its y, m and d codes; the serial
    // 45292 is one day after F2's.
    row("custom Chinese date format", false, 2, 9, "2024-01-01", Cell::Kind::Date);
    // J2 uses format 166, [Red]0.00: the letters inside the bracket must not count as date codes,
    // so 3 stays a number.
    row("colour bracket is not a date", false, 2, 10, "3", Cell::Kind::Number);
    row("shortest decimal", false, 2, 11, "0.1", Cell::Kind::Number);
    row("escaped line break", false, 2, 12, "行一\n行二", Cell::Kind::Text);
    row("formula text result", false, 3, 14, "公式", Cell::Kind::Text);
    // A3 holds two spaces: the text is trimmed to nothing, but the cell keeps kind Text.
    row("blank text is kept, trimmed to nothing", false, 3, 1, "", Cell::Kind::Text);
    // The same serial 45291 as F2, read under date1904: the two systems lie 1462 days apart,
    // giving 2028-01-01 instead of 2023-12-31.
    row("1904 system shifts dates", true, 2, 6, "2028-01-01", Cell::Kind::Date);
}

void SpreadsheetReaderTest::xlsxCellTexts() {
    QFETCH(bool, system1904);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, kind);
    // Each date system gets its own archive name, so the 1900 and 1904 workbooks never share a
    // file.
    const QString path = files_.xlsx(system1904 ? QStringLiteral("b1904.xlsx") : QStringLiteral("b1900.xlsx"),
                                     workbookParts(system1904));
    const auto outcome = spreadsheet::read(path);
    QVERIFY2(outcome.sheet, qPrintable(outcome.error));
    QCOMPARE(outcome.sheet->text(row, column), text);
    QCOMPARE(int(outcome.sheet->cell(row, column).kind), kind);
}

void SpreadsheetReaderTest::xlsxUsedRangeAndFirstSheet() {
    const auto outcome = spreadsheet::read(files_.xlsx(QStringLiteral("range.xlsx"), workbookParts()));
    QVERIFY2(outcome.sheet, qPrintable(outcome.error));
    // Row 6 holds only an empty text and a styled cell without a value.
    QCOMPARE(outcome.sheet->rowCount(), 3);
    // N3 is the rightmost cell with a value, so the width is 14 columns.
    QCOMPARE(outcome.sheet->columnCount(), 14);
    // A6 is an empty inline string and reads as empty, unlike the trimmed A3.
    QVERIFY(outcome.sheet->cell(6, 1).isEmpty());
    // Positions past the used range give an empty cell instead of failing.
    QVERIFY(outcome.sheet->cell(99, 99).isEmpty());
    // Row 0 lies outside the one-based range and is likewise empty.
    QVERIFY(outcome.sheet->cell(0, 1).isEmpty());
    // The second worksheet's 99 is never read.
    QVERIFY(outcome.sheet->text(1, 1) != QLatin1String("99"));
}

// The .xls counterparts: each position is one higher than its entry in xlsCells.
void SpreadsheetReaderTest::xlsCellTexts_data() {
    QTest::addColumn<bool>("system1904");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("shared string") << false << 1 << 1 << QStringLiteral("客户名称");
    QTest::newRow("Chinese text") << false << 2 << 1 << QStringLiteral("华通汽配");
    QTest::newRow("mobile number") << false << 2 << 2 << QStringLiteral("13800138000");
    QTest::newRow("fraction") << false << 2 << 3 << QStringLiteral("4.5");
    QTest::newRow("leading zeros") << false << 2 << 4 << QStringLiteral("00123");
    QTest::newRow("date") << false << 2 << 5 << QStringLiteral("2023-12-31");
    QTest::newRow("1904 date") << true << 2 << 5 << QStringLiteral("2028-01-01");
    QTest::newRow("whole number") << false << 4 << 7 << QStringLiteral("1001");
    // Row 3 lies inside the used range but has no entry in xlsCells, so its text is a null
    // QString.
    QTest::newRow("empty cell") << false << 3 << 1 << QString();
}

void SpreadsheetReaderTest::xlsCellTexts() {
    QFETCH(bool, system1904);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    // The flag sets the date system of the workbook xlsWorkbook writes.
    const QString path = files_.file(system1904 ? QStringLiteral("b1904.xls") : QStringLiteral("b1900.xls"),
                                     xlsWorkbook(xlsCells, system1904));
    const auto outcome = spreadsheet::read(path);
    QVERIFY2(outcome.sheet, qPrintable(outcome.error));
    QCOMPARE(outcome.sheet->text(row, column), text);
    // Four rows and seven columns follow from the {3, 6} entry, whatever cell the case checks.
    QCOMPARE(outcome.sheet->rowCount(), 4);
    QCOMPARE(outcome.sheet->columnCount(), 7);
}

// Builds every refused file up front; partLimit 0 keeps the reader's default Limits, any other
// value replaces partBytes.
void SpreadsheetReaderTest::refusedFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("because");
    QTest::addColumn<qint64>("partLimit");

    // A good .xlsx, read whole, is the source of the truncated copy.
    const QString good = files_.xlsx(QStringLiteral("good.xlsx"), workbookParts());
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    const QByteArray xls = xlsWorkbook(xlsCells);

    QTest::newRow("missing file") << files_.path(QStringLiteral("nothing.xlsx")) << QStringLiteral("不存在")
                                  << qint64(0);
    // A plain text file with an .xls name: the refusal must come from the content, not the suffix.
    QTest::newRow("text file named .xls") << files_.file(QStringLiteral("notes.xls"), "客户名称,手机\n")
                                          << QStringLiteral("不是Excel电子表格") << qint64(0);
    // Half of a valid archive loses the zip central directory, which sits at the end of the file.
    QTest::newRow("truncated .xlsx") << files_.file(QStringLiteral("cut.xlsx"), whole.left(whole.size() / 2))
                                     << QStringLiteral("已损坏") << qint64(0);
    // The .xls with its last 2000 bytes cut off must be refused as damaged.
    QTest::newRow("truncated .xls") << files_.file(QStringLiteral("cut.xls"), xls.left(xls.size() - 2000))
                                    << QStringLiteral("已损坏") << qint64(0);
    // A valid zip that holds none of the package parts.
    QTest::newRow("zip without a workbook")
        << files_.xlsx(QStringLiteral("other.xlsx"), {{QStringLiteral("readme.txt"), "hello"}})
        << QStringLiteral("不是Excel工作簿") << qint64(0);
    // zip -P encrypts every entry with the given password.
    QTest::newRow("password-protected zip")
        << files_.xlsx(QStringLiteral("locked.xlsx"), workbookParts(), {QStringLiteral("-P"), QStringLiteral("secret")})
        << QStringLiteral("设有打开密码") << qint64(0);
    // With its third argument true, xlsWorkbook builds a workbook that must be refused as
    // password-protected.
    QTest::newRow("password-protected .xls")
        << files_.file(QStringLiteral("locked.xls"), xlsWorkbook(xlsCells, false, true))
        << QStringLiteral("设有打开密码") << qint64(0);
    // A sheet of 2 MB of repeated rows packs into a few kilobytes.
    QByteArray rows;
    // Appends numbered rows until the text reaches 2 MiB; the rows differ only in their numbers,
    // so the archive stays small while the part unpacks past the 1 MiB limit set below.
    for (int r = 1; rows.size() < 2 * 1024 * 1024; ++r)
        rows += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>1</v></c></row>").arg(r).toUtf8();
    QTest::newRow("part unpacking past the limit")
        << files_.xlsx(QStringLiteral("bomb.xlsx"), workbookParts(false, rows)) << QStringLiteral("解压后超过1 MB")
        << qint64(1024 * 1024);
}

void SpreadsheetReaderTest::refusedFiles() {
    QFETCH(QString, path);
    QFETCH(QString, because);
    QFETCH(qint64, partLimit);
    spreadsheet::Limits limits;
    // Only the case with a part limit overrides partBytes; the others read with the defaults.
    if (partLimit > 0)
        limits.partBytes = partLimit;
    const auto outcome = spreadsheet::read(path, limits);
    QVERIFY(!outcome.sheet);
    QVERIFY2(outcome.error.contains(because), qPrintable(outcome.error));
    // Every refusal must name the file, checked by its bare file name.
    QVERIFY2(outcome.error.contains(QFileInfo(path).fileName()), qPrintable(outcome.error));
}

// number is numberText of the value; date, when not empty, is the text dateCell gives for it, and
// an empty date skips that check.
void SpreadsheetReaderTest::numberAndDateTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("system1904");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::newRow("large whole") << 123456789012.0 << false << "123456789012"
                                 << "";
    QTest::newRow("negative fraction") << -2.25 << false << "-2.25"
                                       << "";
    QTest::newRow("first day of 1900") << 1.0 << false << "1"
                                       << "1900-01-01";
    // The 1900 system counts a 29 February 1900 as serial 60, so 61 is 1 March.
    QTest::newRow("day after the phantom leap day") << 61.0 << false << "61"
                                                    << "1900-03-01";
    // In the 1904 system serial 0 is the first day, where in the 1900 system serial 1 is.
    QTest::newRow("first day of 1904") << 0.0 << true << "0"
                                       << "1904-01-01";
    // 1e20 is written with all its digits and no exponent; as a date it lies past the last one, so
    // dateCell gives the same number text.
    QTest::newRow("beyond fifteen digits") << 1e20 << false << "100000000000000000000"
                                           << "100000000000000000000";
}

void SpreadsheetReaderTest::numberAndDateTexts() {
    QFETCH(double, value);
    QFETCH(bool, system1904);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QCOMPARE(spreadsheet::numberText(value), number);
    if (date.isEmpty())
        return;  // past the last date a sheet can hold
    QCOMPARE(spreadsheet::dateCell(value, system1904, true, false).text, date);
}

// Most worksheets are scanned straight from their bytes; whatever the
// scanner reads, or leaves to the XML reader, comes out as the XML reader
// alone reads it: the same cells and kinds, or the same refusal.
void SpreadsheetReaderTest::scannerReadsAsTheXmlReader_data() {
    // rows replaces firstSheetRows; scanned says whether the byte scanner must read the sheet
    // itself (true) or hand it to the XML reader (false).
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<bool>("scanned");
    const auto row = [](const char* name, const char* rows, bool scanned) {
        QTest::newRow(name) << QByteArray(rows) << scanned;
    };
    row("the sheet of the cases above", firstSheetRows, true);
    // Without r attributes, row and column positions must follow the order of the elements.
    row("cells without references",
        R"(<row><c t="inlineStr"><is><t>甲</t></is></c><c><v>2</v></c></row><row><c><v>3</v></c></row>)", true);
    // Predefined entities plus hexadecimal and decimal character references must decode the same
    // way on both paths.
    row("entities and character references",
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>A&amp;B &lt;&#x4E2D;&#22269;&gt; &quot;&apos;</t></is></c></row>)",
        true);
    // Run properties are skipped, the phonetic run is left out, and xml:space="preserve" keeps the
    // blanks around the first run's text.
    row("runs with properties, a phonetic run, kept blanks",
        R"(<row r="1"><c r="A1" t="inlineStr"><is><r><rPr><b/><sz val="11"/></rPr><t xml:space="preserve"> 华通 </t></r>)"
        R"(<r><t>汽配</t></r><rPh sb="0" eb="1"><t>ホ</t></rPh></is></c></row>)",
        true);
    // Comments, spans, formula elements and a shared formula are skipped, _x000D_ is unescaped,
    // and C1 is styled but has no value.
    row("formulas and a comment",
        R"(<row r="1" spans="1:3"><!-- note --><c r="A1"><f>1+1</f><v>2</v></c><c r="B1" t="str"><f t="shared" si="0"/><v>x_x000D_y</v></c><c r="C1" s="1"/></row>)",
        true);
    // A prefixed element name is handed to the XML reader.
    row("a namespace prefix",
        R"(<x:row r="1" xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:c r="A1"><x:v>5</x:v></x:c></x:row>)",
        false);
    // A CDATA section is handed over as well.
    row("a CDATA section", R"(<row r="1"><c r="A1" t="inlineStr"><is><t><![CDATA[a<b]]></t></is></c></row>)", false);
    // An XML reader normalises \r\n to \n; the sheet is handed over and must read as the XML
    // reader reads it.
    row("a carriage return", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb</t></is></c></row>", false);
    // Malformed markup: both paths must refuse with the same error text.
    row("a tag left open", R"(<row r="1"><c r="A1"><v>1</v></row>)", false);
    // &nbsp; is not one of XML's predefined entities, so the XML reader fails on it and the
    // scanner path must give the same refusal.
    row("an undeclared entity", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a&nbsp;b</t></is></c></row>)", false);
    // A3 inside row 2 contradicts its row; handed over, the result must match whatever the XML
    // reader makes of it.
    row("a cell out of its row", R"(<row r="2"><c r="A3"><v>1</v></c></row>)", false);
}

void SpreadsheetReaderTest::scannerReadsAsTheXmlReader() {
    QFETCH(QByteArray, rows);
    QFETCH(bool, scanned);
    // Each data row gets its own archive, named from its tag with spaces turned into hyphens.
    const QString name = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".xlsx");
    const QString path = files_.xlsx(name, workbookParts(false, rows));
    const auto fast = spreadsheet::read(path);
    // Scanning is turned off for the second read and back on before any QCOMPARE, since a failed
    // compare leaves the slot early and would leave it off for later cases.
    spreadsheet::setScanning(false);
    const auto plain = spreadsheet::read(path);
    spreadsheet::setScanning(true);
    QCOMPARE(fast.scanned, scanned);
    QVERIFY(!plain.scanned);
    // Refusals must match word for word, and a sheet must come from both reads or from neither.
    QCOMPARE(fast.error, plain.error);
    QCOMPARE(bool(fast.sheet), bool(plain.sheet));
    if (!plain.sheet)
        return;
    QCOMPARE(fast.sheet->rowCount(), plain.sheet->rowCount());
    QCOMPARE(fast.sheet->columnCount(), plain.sheet->columnCount());
    // Every cell of the used range, one-based and inclusive, must agree in text and in kind.
    for (int r = 1; r <= plain.sheet->rowCount(); ++r)
        for (int c = 1; c <= plain.sheet->columnCount(); ++c) {
            QCOMPARE(fast.sheet->cell(r, c).text, plain.sheet->cell(r, c).text);
            QCOMPARE(int(fast.sheet->cell(r, c).kind), int(plain.sheet->cell(r, c).kind));
        }
}

// Needs no GUI, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(SpreadsheetReaderTest)
#include "test_spreadsheet_reader.moc"
