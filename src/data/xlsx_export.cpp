/*
 * Streams one worksheet's XML into a temporary file as rows arrive. At commit it zips that file
 * with fixed package, workbook and style parts into a file beside the target and renames it over
 * the target. XlsxWorksheetWriter::open writes the sheet head and the title rows, writeRecord
 * appends one row per call, and commit closes the XML, zips and renames. Private holds the shared
 * buffer, the row counter and the first error. Once a step fails, the failed flag makes later
 * writeRecord and commit calls return false, and cancel sets that flag too. writeTitledSheet runs
 * the whole sequence for a plain list of titles and rows.
 */
#include "data/xlsx_export.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Indexes into the cellXfs list of the styles part below, so they must follow its order.
constexpr int styleDate = 1;
constexpr int styleDateTime = 2;
constexpr int styleTitle = 3;

// The fixed parts are zipped exactly as written. The part names listed here must match the names
// zipInto adds.
const char* const contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
const char* const packageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// The sheet entry's r:id rId1 is resolved through workbookRels, which points rId1 at the worksheet
// and rId2 at the styles.
const char* const workbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="导出数据" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const workbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
// Cell styles: 0 plain, 1 date, 2 date-time, 3 bold title.
const char* const styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/><numFmt numFmtId="165" formatCode="yyyy-mm-dd hh:mm:ss"/></numFmts>)"
    R"(<fonts count="2"><font><sz val="11"/><name val="宋体"/><charset val="134"/></font><font><b/><sz val="11"/><name val="宋体"/><charset val="134"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

// Column letters for a zero-based index in base 26 with no zero digit. Index 0 gives A and 25
// gives Z. Index 26 gives n=27, digit A, then n=1 gives another A, so AA. Index 701 gives ZZ.
QByteArray columnName(int index) {
    QByteArray name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

// Text as XML character data. Characters XML cannot carry, and a literal
// "_x" that a reader would take for such an escape, are written "_xHHHH_".
void appendEscaped(QByteArray& out, const QString& text) {
    qsizetype plain = 0;  // start of the run of characters written as they are
    // Writes the plain run up to end, then moves the run's start past end. The character at end,
    // which the caller writes in escaped form, is therefore skipped. The final call with the
    // text's size writes the tail.
    const auto flush = [&](qsizetype end) {
        if (end > plain)
            out += QStringView(text).mid(plain, end - plain).toUtf8();
        plain = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The text is walked by UTF-16 unit. Surrogates are never escaped, so both halves of a
        // pair stay in one plain run and convert to UTF-8 together.
        const char16_t c = text[i].unicode();
        const char* entity = c == u'&'   ? "&amp;"
                             : c == u'<' ? "&lt;"
                             : c == u'>' ? "&gt;"
                             : c == u'"' ? "&quot;"
                                         : nullptr;
        // Control characters other than tab, line feed and carriage return, and U+FFFE and U+FFFF,
        // cannot appear in XML 1.0 text, so they take the _xHHHH_ form.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // An underscore followed by x is itself escaped, so a_x1 becomes a, _x005F_, x1, and a
        // reader does not decode what follows as a code.
        const bool escapeLike = c == u'_' && i + 1 < text.size() && text[i + 1] == u'x';
        if (!entity && !control && c != 0xFFFE && c != 0xFFFF && !escapeLike)
            continue;
        flush(i);
        if (entity) {
            out += entity;
        } else {
            // Nine bytes hold _x, four hex digits, the closing underscore and the terminator. A
            // UTF-16 unit never needs more than four digits.
            char code[9];
            std::snprintf(code, sizeof code, "_x%04X_", unsigned(c));
            out += code;
        }
    }
    flush(text.size());
}

// Whole values under 10^15 in size are printed through qint64, so they come out as plain digits:
// 3.0 gives 3. Other values use the shortest text that reads back to the same double.
QByteArray numberText(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// Days since the sheet's day zero (1899-12-30) with the time as a fraction.
double serialOf(const QDateTime& at) {
    static const QDate zero(1899, 12, 30);
    // The milliseconds since midnight, divided by the milliseconds in a day, give the fraction.
    // Noon two days after day zero gives 2 + 0.5 = 2.5. The date and clock time are taken as they
    // read.
    return double(zero.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

// A text that is exactly a date or a date-time as the database keeps them.
std::optional<QDateTime> storedDate(const QString& text) {
    const qsizetype n = text.size();
    // Only lengths 10 (date), 16 (with hh:mm) and 19 (with hh:mm:ss) qualify, with dashes at
    // positions 4 and 7. The length test runs first, so the index reads stay inside the text.
    if ((n != 10 && n != 16 && n != 19) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    QString iso = text;
    if (n > 10) {
        if (text[10] != u' ' && text[10] != u'T')
            return std::nullopt;
        // A space separator is changed to T so that Qt::ISODate accepts the date-time form.
        iso[10] = u'T';
    }
    // A date alone gets midnight. An impossible date or time gives an invalid QDateTime, and the
    // caller then keeps the text as text.
    const QDateTime at =
        n == 10 ? QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0)) : QDateTime::fromString(iso, Qt::ISODate);
    // Years before 1900 give none, so such values stay text cells.
    if (!at.isValid() || at.date().year() < 1900)
        return std::nullopt;
    return at;
}

// The process's file-creation mask, read without changing it (setting it
// to read it back would race with other threads creating files).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    // Used when the file does not open or holds no Umask line.
    return 022;
}

}  // namespace

// State for one writer. Sheet XML collects in buffer and goes to the temporary file sheet in
// chunks. nextRow is the 1-based number the next row gets, title rows included, and records counts
// only data rows.
struct XlsxWorksheetWriter::Private {
    Private(const QList<GridColumn>& gridColumns, int fieldCount) : layout(gridColumns, fieldCount) {
        // One column-letter string per layout field, computed once, so each cell reference is a
        // lookup plus the row number.
        for (int col = 0; col < layout.fields.size(); ++col)
            columns << columnName(col);
    }

    SheetLayout layout;
    QList<QByteArray> columns;
    QString target;
    std::unique_ptr<QTemporaryFile> sheet;
    QByteArray buffer;
    int nextRow = 1;
    int records = 0;
    bool failed = false;
    QString error;

    // Only the first failure's text is kept, so a later consequence does not hide the cause.
    void fail(const QString& why) {
        if (!failed)
            error = why;
        failed = true;
    }

    void flush() {
        // Once failed, nothing more reaches the file.
        if (buffer.isEmpty() || failed)
            return;
        // A short write counts as a failure. The buffer is cleared either way, so no bytes are
        // written twice.
        if (sheet->write(buffer) != buffer.size())
            fail(sheet->errorString());
        buffer.clear();
    }
    void put(const QByteArray& bytes) {
        buffer += bytes;
        // Flushes once 64 KiB have built up, which bounds memory however many rows come.
        if (buffer.size() >= (1 << 16))
            flush();
    }

    // Writes the cell's opening tag with a reference such as B7: the column letters, then the row.
    // Style 0 and a null type are left out, and a reader then takes the cell as plain-styled and
    // numeric.
    void cellHead(int col, int style, const char* type) {
        buffer += "<c r=\"";
        buffer += columns[col];
        buffer += QByteArray::number(nextRow);
        buffer += '"';
        if (style) {
            buffer += " s=\"";
            buffer += QByteArray::number(style);
            buffer += '"';
        }
        if (type) {
            buffer += " t=\"";
            buffer += type;
            buffer += '"';
        }
        buffer += '>';
    }
    void text(int col, const QString& value, int style = 0) {
        // An empty text writes no cell, so the cell is blank rather than holding an empty string.
        if (value.isEmpty())
            return;
        cellHead(col, style, "inlineStr");
        // Strings go inline, so no shared-strings part is needed. xml:space preserve keeps leading
        // and trailing spaces.
        buffer += "<is><t xml:space=\"preserve\">";
        appendEscaped(buffer, value);
        buffer += "</t></is></c>";
    }
    void number(int col, double value, int style = 0) {
        // NaN and infinities have no cell form, so they leave the cell empty.
        if (!std::isfinite(value))
            return;
        cellHead(col, style, nullptr);
        buffer += "<v>" + numberText(value) + "</v></c>";
    }
    void date(int col, const QDateTime& at, bool withTime) {
        // Date cells are numbers with a date style. withTime picks the date-time format (style 2)
        // over the date-only one (style 1).
        number(col, serialOf(at), withTime ? styleDateTime : styleDate);
    }

    void value(int col, const QVariant& v) {
        // Invalid and null variants write no cell.
        if (!v.isValid() || v.isNull())
            return;
        switch (v.typeId()) {
        case QMetaType::Bool:
            cellHead(col, 0, "b");
            buffer += v.toBool() ? "<v>1</v></c>" : "<v>0</v></c>";
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float: number(col, v.toDouble()); return;
        case QMetaType::QDate: date(col, QDateTime(v.toDate(), QTime(0, 0)), false); return;
        case QMetaType::QDateTime: date(col, v.toDateTime(), true); return;
        // Byte arrays are never written.
        case QMetaType::QByteArray: return;
        default: break;
        }
        // Every other type goes through its text form. A text shaped like a stored date becomes a
        // date cell, with the time shown when the text is longer than the ten date characters.
        const QString s = v.toString();
        if (const auto at = storedDate(s))
            date(col, *at, s.size() > 10);
        else
            text(col, s);
    }

    void rowStart() { buffer += "<row r=\"" + QByteArray::number(nextRow) + "\">"; }
    void rowEnd() {
        buffer += "</row>";
        ++nextRow;
        // Checked once per row, because the cell writers append to the buffer directly instead of
        // going through put.
        if (buffer.size() >= (1 << 16))
            flush();
    }

    QByteArray sheetHead() const {
        QByteArray head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
        // Freezes the title rows: with 2 title rows, ySplit is 2 and the first scrolling cell is
        // A3.
        if (layout.titleRows > 0) {
            const QByteArray rows = QByteArray::number(layout.titleRows);
            head += R"(<sheetViews><sheetView workbookViewId="0"><pane ySplit=")" + rows + R"(" topLeftCell="A)" +
                    QByteArray::number(layout.titleRows + 1) +
                    R"(" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>)";
        }
        if (!layout.fields.isEmpty()) {
            head += "<cols>";
            for (int col = 0; col < layout.fields.size(); ++col) {
                // The width is the longest title part's UTF-8 byte count plus 2, held between 10
                // and 50. A part of four CJK characters (12 bytes) gives 14.
                int width = 10;
                for (const QString& part : layout.parts[col])
                    width = std::max(width, std::min(50, int(part.toUtf8().size()) + 2));
                const QByteArray n = QByteArray::number(col + 1);
                head += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + QByteArray::number(width) +
                        "\" customWidth=\"1\"" + (layout.fields[col].visible ? "" : " hidden=\"1\"") + "/>";
            }
            head += "</cols>";
        }
        return head + "<sheetData>";
    }

    bool zipInto(const QString& path);
};

XlsxWorksheetWriter::XlsxWorksheetWriter(const QList<GridColumn>& gridColumns, int fieldCount)
    : d(std::make_unique<Private>(gridColumns, fieldCount)) {}

XlsxWorksheetWriter::~XlsxWorksheetWriter() = default;

QString XlsxWorksheetWriter::rowLimitMessage(qsizetype records) const {
    // Empty when the title rows plus the records fit in one sheet. With 1 title row, 1048575
    // records fit and 1048576 do not.
    if (d->layout.titleRows + records <= xlsxSheetRows)
        return {};
    return QStringLiteral("数据共 %1 行，超过了 Excel 工作表的容量（连同标题行最多 %2 行），没有导出。"
                          "请缩小查询范围后再导出。")
        .arg(records)
        .arg(xlsxSheetRows);
}

qsizetype XlsxWorksheetWriter::recordLimit() const { return xlsxSheetRows - d->layout.titleRows; }

bool XlsxWorksheetWriter::open(const QString& fileName) {
    d->target = fileName;
    // The sheet XML goes to the system temporary folder. Only the finished zip is written beside
    // the target.
    d->sheet = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("garage-sheet-XXXXXX.xml")));
    if (!d->sheet->open()) {
        d->fail(d->sheet->errorString());
        return false;
    }
    d->put(d->sheetHead());
    // Title row r holds part r of each titled column. A column with fewer parts leaves that row's
    // cell empty.
    for (int r = 0; r < d->layout.titleRows; ++r) {
        d->rowStart();
        for (int col = 0; col < d->layout.fields.size(); ++col)
            if (d->layout.titled[col] && r < d->layout.parts[col].size())
                d->text(col, d->layout.parts[col][r], styleTitle);
        d->rowEnd();
    }
    return !d->failed;
}

bool XlsxWorksheetWriter::writeRecord(const QVariantList& values) {
    if (d->failed)
        return false;
    // If nextRow is past the last sheet row, this record cannot fit. The message is set directly,
    // so failed stays false, and it reports records + 1, the count including this record.
    if (d->nextRow > xlsxSheetRows) {
        d->error = rowLimitMessage(d->records + 1);
        return false;
    }
    d->rowStart();
    for (int col = 0; col < d->layout.fields.size(); ++col) {
        const GridColumn& field = d->layout.fields[col];
        // field.field indexes into values, so a record may hold more values than the sheet shows.
        // Hidden columns, and indexes past the record's end, write no cell.
        if (field.visible && field.field < values.size())
            d->value(col, values[field.field]);
    }
    d->rowEnd();
    ++d->records;
    return !d->failed;
}

bool XlsxWorksheetWriter::Private::zipInto(const QString& path) {
    int code = 0;
    // ZIP_TRUNCATE overwrites the empty file that commit reserved under this name.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        fail(QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return false;
    }
    const auto add = [&](const char* name, zip_source_t* source) {
        // When zip_file_add fails, the source still belongs to the caller and is freed here. On
        // success the archive owns it.
        if (!source || zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            return false;
        }
        return true;
    };
    const auto fixed = [&](const char* name, const char* text) {
        // The fixed texts are static, so the buffer sources borrow them and never free them (freep
        // 0).
        return add(name, zip_source_buffer(zip, text, std::strlen(text), 0));
    };
    // The && chain stops at the first part that cannot be added. The sheet is added from its
    // temporary file, which libzip reads when the archive closes, so sheet must stay alive until
    // zip_close.
    const bool added =
        fixed("[Content_Types].xml", contentTypes) && fixed("_rels/.rels", packageRels) &&
        fixed("xl/workbook.xml", workbook) && fixed("xl/_rels/workbook.xml.rels", workbookRels) &&
        fixed("xl/styles.xml", styles) &&
        add("xl/worksheets/sheet1.xml", zip_source_file(zip, QFile::encodeName(sheet->fileName()).constData(), 0, -1));
    // On failure zip_discard drops the archive. The partial file itself is removed later by
    // commit's temporary file object.
    if (!added || zip_close(zip) != 0) {
        fail(QString::fromLocal8Bit(zip_strerror(zip)));
        zip_discard(zip);
        return false;
    }
    return true;
}

bool XlsxWorksheetWriter::commit() {
    if (d->failed || !d->sheet)
        return false;
    // Closes the XML before the last flush. The QFile's own buffer is then flushed too, so the zip
    // source reads the whole sheet from disk.
    d->buffer += "</sheetData></worksheet>";
    d->flush();
    if (!d->failed && !d->sheet->flush())
        d->fail(d->sheet->errorString());
    if (d->failed)
        return false;
    // The workbook is made beside the target and put in its place whole.
    const QFileInfo target(d->target);
    // The partial workbook sits in the target's folder under a dot-prefixed name, so the rename
    // stays on one file system.
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!partial.open()) {
        d->fail(partial.errorString());
        return false;
    }
    // Opening only reserves a unique name, and closing releases the handle before libzip rewrites
    // the file. If a later step fails, the object removes the file when it goes out of scope.
    partial.close();
    if (!d->zipInto(partial.fileName()))
        return false;
    // The file gets the permissions a new file of this user gets, not the
    // temporary file's owner-only ones.
    ::chmod(QFile::encodeName(partial.fileName()).constData(), 0666 & ~currentUmask());
    // The rename replaces an existing target in one step, so the target holds either the old
    // workbook or the new one. The chmod just before it, with a umask of 022, gives 0644.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(d->target).constData()) != 0) {
        d->fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The file now lives under the target's name, so the object must not try to remove its old
    // name.
    partial.setAutoRemove(false);
    // Dropping the sheet removes the temporary XML, and any further commit returns false.
    d->sheet.reset();
    return true;
}

void XlsxWorksheetWriter::cancel() {
    // Marks the writer failed, so later writeRecord and commit calls return false. The error text
    // is left as it was.
    d->sheet.reset();
    d->failed = true;
}

int XlsxWorksheetWriter::recordsWritten() const { return d->records; }

QString XlsxWorksheetWriter::errorString() const { return d->error; }

bool writeTitledSheet(const QString& path, const QStringList& titles, const QList<QVariantList>& rows, QString* error) {
    QList<GridColumn> grid;
    for (int c = 0; c < titles.size(); ++c)
        grid << GridColumn{c, titles[c], true};
    XlsxWorksheetWriter sheet(grid, int(titles.size()));
    // Each step runs only while every earlier one succeeded. On any failure, cancel drops the
    // temporary sheet and the first error is handed back.
    bool written = sheet.open(path);
    for (const QVariantList& row : rows)
        written = written && sheet.writeRecord(row);
    written = written && sheet.commit();
    if (!written) {
        sheet.cancel();
        if (error)
            *error = sheet.errorString();
    }
    return written;
}
