/*
 * Reads the first worksheet of an .xlsx or .xls workbook into a Sheet of 1-based Cells, each with
 * a kind, a number and its display text, or returns a message saying why it cannot. read() picks
 * the reader from the file's first bytes. Zip packages go to XlsxReader, which pulls parts through
 * ZipParts under the byte Limits, follows the package and workbook relationships to the first
 * sheet, and loads shared strings and cell styles before the sheet itself. For the sheet,
 * XlsxReader first tries SheetScanner on the raw bytes; the scanner calls back into the reader's
 * valueOf, and the reader falls back to QXmlStreamReader when the scanner gives up or the global
 * scanning flag (setScanning) is off. The other signature goes to readXls through freexl, and
 * number cells styled as dates become text through shapeOf and dateCell.
 */
#include "data/spreadsheet_reader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <zip.h>

namespace spreadsheet {

namespace {

// The largest sheet a workbook format allows; a reference past it is a
// damaged file, not a reason to allocate.
constexpr int maxRows = 1048576;
// parseReference fails as soon as the column letters pass this, so "XFD1" (column 16384) is
// accepted and "XFE1" (16385) is refused.
constexpr int maxColumns = 16384;

// Sheet::cell returns a reference to this shared default for every position it does not store, so
// a lookup never grows the sheet and never returns a dangling reference.
const Cell emptyCell;

// Messages name only the file, never its folders.
QString shown(const QString& path) { return QFileInfo(path).fileName(); }

QString damaged(const QString& path) { return QStringLiteral("文件“%1”已损坏或不完整，无法读取。").arg(shown(path)); }

QString encrypted(const QString& path) {
    return QStringLiteral("文件“%1”设有打开密码，无法读取：请在表格软件中取消密码后另存，再导入。").arg(shown(path));
}

}  // namespace

// ---- Sheet ----------------------------------------------------------------

const Cell& Sheet::cell(int row, int column) const {
    // Row and column are 1-based. A row past the stored ones, or a column past the end of a
    // shorter row, reads as the empty cell rather than failing.
    if (row < 1 || row > rows_.size())
        return emptyCell;
    const auto& cells = rows_[row - 1];
    if (column < 1 || column > cells.size())
        return emptyCell;
    return cells[column - 1];
}

// Only this view trims whitespace; cell().text keeps the text as stored.
QString Sheet::text(int row, int column) const { return cell(row, column).text.trimmed(); }

// Empty cells are never stored, so a sheet ends at its last row that holds a value and rows_ holds
// only as many rows as that.
void Sheet::set(int row, int column, Cell value) {
    if (value.isEmpty() || row < 1 || column < 1)
        return;
    if (rows_.size() < row) {
        // Rows come in order: grow the row list by halves, not one by one.
        if (rows_.capacity() < row)
            rows_.reserve(std::max<qsizetype>(row, rows_.capacity() + rows_.capacity() / 2 + 16));
        // Example: with capacity 100, row 101 reserves max(101, 100 + 50 + 16) = 166 rows. resize
        // then adds empty rows for any row numbers that were skipped.
        rows_.resize(row);
    }
    auto& cells = rows_[row - 1];
    // Reserving to columns_, the widest row so far, lets a row filled left to right allocate once.
    if (cells.size() < column) {
        // A row is as wide as the rows before it, most likely.
        if (cells.capacity() < column)
            cells.reserve(std::max(column, columns_));
        cells.resize(column);
    }
    cells[column - 1] = std::move(value);
    // columns_ only grows; it records the widest row ever stored.
    columns_ = std::max(columns_, column);
}

// ---- Values ---------------------------------------------------------------

QString numberText(double value) {
    // NaN and infinities give an empty text.
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // A whole number below 1e15 in magnitude prints through qint64, so 42.0 gives "42". Other
    // values take the shortest fixed form that reads back the same, so 0.1 gives "0.1" and 1e20
    // gives twenty-one digits with no exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

Cell dateCell(double serial, bool system1904, bool hasDate, bool hasTime) {
    Cell c;
    c.number = serial;
    // A serial that is not finite, is negative or lies above this bound stays a plain number, with
    // its number text.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) {
        c.kind = Cell::Kind::Number;
        c.text = numberText(serial);
        return c;
    }
    // The whole part counts days; the fraction is rounded to the nearest second.
    qint64 days = static_cast<qint64>(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    // Rounding can reach a full day: a fraction of 0.9999999 gives 86399.99 seconds, which rounds
    // to 86400 and becomes midnight of the next day.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    // In the 1900 system, serials below 61 count from the later base and serials from 61 on count
    // from the earlier one, so serials 60 and 61 land on the same day. The 1904 system counts from
    // its base with no such step.
    QDate base;
    if (system1904)
        base = QDate(1904, 1, 1);
    else if (days >= 61)
        base = QDate(1899, 12, 30);  // the 1900 system counts a 29 February 1900
    else
        base = QDate(1899, 12, 31);
    const QDate date = base.addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // A style that marks neither a date nor a time still shows the cell as a date.
    if (!hasDate && !hasTime)
        hasDate = true;
    if (hasDate && hasTime) {
        c.kind = Cell::Kind::DateTime;
        c.text = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    } else if (hasDate) {
        c.kind = Cell::Kind::Date;
        c.text = date.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        c.kind = Cell::Kind::Time;
        c.text = time.toString(QStringLiteral("hh:mm:ss"));
    }
    return c;
}

namespace {

// The shape of a number format: date parts, time parts, or both. any() is what turns a number cell
// into a date, time or date-time cell.
struct FormatShape {
    bool date = false;
    bool time = false;
    bool any() const { return date || time; }
};

// What a number format shows: its first section without quoted texts,
// escaped and padding characters and [colour]/[condition] brackets; an
// elapsed-time bracket ([h], [mm], [ss]) counts as a time.
FormatShape shapeOf(const QString& code) {
    FormatShape shape;
    // A bare 'm' is only noted here, because whether it is a month or minutes depends on an h or s
    // anywhere in the same section.
    bool sawMonthOrMinute = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        // Only the first section counts; whatever follows the first ';' is ignored.
        if (ch == u';')
            break;
        // A quoted literal is skipped whole, so quoted letters such as a 'd' never count. An
        // unclosed quote ends the scan with what was seen so far.
        if (ch == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        // A backslash, '_' or '*' consumes the character after it, so "\d" or "_)" adds nothing to
        // the shape.
        if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
            continue;
        }
        // Colour and condition brackets such as [Red] or [>100] are skipped. A bracket made of one
        // repeated letter from h, m or s, such as [h] or [mm], marks a time.
        if (ch == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's') &&
                inside.count(inside[0]) == inside.size())
                shape.time = true;
            i = end;
            continue;
        }
        // Letters compare case-insensitively: y or d marks a date, h or s a time. For example,
        // "General" and "0.00" contain none of these and give no shape.
        const QChar lower = ch.toLower();
        if (lower == u'y' || lower == u'd')
            shape.date = true;
        else if (lower == u'h' || lower == u's')
            shape.time = true;
        else if (lower == u'm')
            sawMonthOrMinute = true;
        else if (ch == u'上' || ch == u'下')
            shape.time = true;  // 上午/下午
    }
    // AM/PM is searched in the whole code, quotes and later sections included. Its own 'M' only
    // sets sawMonthOrMinute in the loop, and the time flag set here keeps that 'M' from being read
    // as a month.
    if (code.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive))
        shape.time = true;
    // "m" alone is a month; beside hours or seconds it is minutes.
    if (sawMonthOrMinute && !shape.time)
        shape.date = true;
    // Example: "yyyy-mm-dd" gives a date, "h:mm" and "mm:ss" a time only, "mm" alone a date, and
    // "yyyy-mm-dd h:mm" both.
    return shape;
}

// The built-in number formats that show dates or times, including the
// East Asian ones a Chinese spreadsheet program writes by number.
QString builtInFormat(int id) {
    // A function-local table, built on first use. Each code is read by shapeOf just like a custom
    // code, and every listed code yields a date or a time. An id not listed, such as 0, gives an
    // empty code and therefore no shape, so such cells stay numbers.
    static const QHash<int, QString> formats = {{14, "yyyy-mm-dd"},
                                                {15, "d-mmm-yy"},
                                                {16, "d-mmm"},
                                                {17, "mmm-yy"},
                                                {18, "h:mm AM/PM"},
                                                {19, "h:mm:ss AM/PM"},
                                                {20, "h:mm"},
                                                {21, "h:mm:ss"},
                                                {22, "yyyy-mm-dd h:mm"},
                                                {27, "yyyy\"年\"m\"月\""},
                                                {28, "m\"月\"d\"日\""},
                                                {29, "m\"月\"d\"日\""},
                                                {30, "m-d-yy"},
                                                {31, "yyyy\"年\"m\"月\"d\"日\""},
                                                {32, "h\"时\"mm\"分\""},
                                                {33, "h\"时\"mm\"分\"ss\"秒\""},
                                                {34, "上午/下午h\"时\"mm\"分\""},
                                                {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
                                                {36, "yyyy\"年\"m\"月\""},
                                                {45, "mm:ss"},
                                                {46, "[h]:mm:ss"},
                                                {47, "mm:ss.0"},
                                                {50, "yyyy\"年\"m\"月\""},
                                                {51, "m\"月\"d\"日\""},
                                                {52, "yyyy\"年\"m\"月\""},
                                                {53, "m\"月\"d\"日\""},
                                                {54, "m\"月\"d\"日\""},
                                                {55, "上午/下午h\"时\"mm\"分\""},
                                                {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
                                                {57, "yyyy\"年\"m\"月\""},
                                                {58, "m\"月\"d\"日\""}};
    return formats.value(id);
}

}  // namespace

bool isDateFormat(const QString& formatCode) { return shapeOf(formatCode).any(); }

// True exactly for the ids in the table, since every listed code yields a shape.
bool isBuiltInDateFormat(int numFmtId) { return !builtInFormat(numFmtId).isEmpty(); }

// ---- .xlsx ----------------------------------------------------------------

namespace {

// Reads whole parts of a zip package into memory and keeps a running total of the bytes read,
// checked against Limits. error() holds the message of the last failure, and the destructor
// discards the archive without writing anything.
class ZipParts {
public:
    ZipParts(const QString& path, const Limits& limits) : path_(path), limits_(limits) {}
    ~ZipParts() {
        if (zip_)
            zip_discard(zip_);
    }

    // A missing file, an unreadable file and a file that is not a zip all report the same
    // damaged-file message.
    bool open() {
        int code = 0;
        zip_ = zip_open(QFile::encodeName(path_).constData(), ZIP_RDONLY, &code);
        if (!zip_)
            error_ = damaged(path_);
        return zip_ != nullptr;
    }

    // An exact-name lookup. XlsxReader calls this only after open() has succeeded.
    bool has(const QString& name) const { return zip_name_locate(zip_, name.toUtf8().constData(), 0) >= 0; }

    // The bytes of one part, or nothing with error() set.
    std::optional<QByteArray> part(const QString& name) {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // A part that cannot be stat'ed is reported as damaged.
        if (zip_stat(zip_, utf8.constData(), 0, &st) != 0) {
            error_ = damaged(path_);
            return std::nullopt;
        }
        // An encrypted entry reports the password message rather than the damaged one.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error_ = encrypted(path_);
            return std::nullopt;
        }
        // The size is checked before decompression only when libzip reports one, so an entry
        // declared too large fails before any bytes are inflated.
        if ((st.valid & ZIP_STAT_SIZE) && !fits(qint64(st.size), name))
            return std::nullopt;
        zip_file_t* file = zip_fopen(zip_, utf8.constData(), 0);
        if (!file) {
            error_ = damaged(path_);
            return std::nullopt;
        }
        QByteArray bytes;
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
            // The stored size may lie: count what really comes out.
            if (!fits(bytes.size() + n, name)) {
                zip_fclose(file);
                return std::nullopt;
            }
            bytes.append(buffer, qsizetype(n));
        }
        zip_fclose(file);
        // A negative read result is a decompression fault and is reported as damaged.
        if (n < 0) {
            error_ = damaged(path_);
            return std::nullopt;
        }
        // Only a complete read adds to the running total, so a failed part leaves the budget as it
        // was.
        total_ += bytes.size();
        return bytes;
    }

    const QString& error() const { return error_; }

private:
    // Example: partBytes 50 MiB and totalBytes 200 MiB, with 180 MiB already read. A 30 MiB part
    // fails because 180 + 30 > 200, and the message states min(50, 200 - 180) = 20 MB.
    bool fits(qint64 size, const QString& name) {
        if (size <= limits_.partBytes && total_ + size <= limits_.totalBytes)
            return true;
        error_ = QStringLiteral("文件“%1”中的“%2”解压后超过%3 MB，不予读取。")
                     .arg(shown(path_), name)
                     .arg(std::min(limits_.partBytes, limits_.totalBytes - total_) / (1024 * 1024));
        return false;
    }

    QString path_;
    Limits limits_;
    zip_t* zip_ = nullptr;
    qint64 total_ = 0;
    QString error_;
};

// "_x000D_" and the like stand for characters XML cannot carry as they are.
QString unescaped(const QString& text) {
    // Most text holds no "_x", so it is returned without copying.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A match needs seven characters: "_x", four hex digits and "_". For example, "_x0041_"
        // gives 'A'. If the four characters are not hex they are copied as they stand, and four
        // hex digits always fit one UTF-16 unit.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// The text of an <si> or <is> element the reader stands on: its <t>
// elements in order, the phonetic runs (<rPh>) left out.
QString richText(QXmlStreamReader& xml) {
    // The name of the opening element is kept so that only its own end tag stops the loop, not the
    // end of a nested element.
    const QString end = xml.name().toString();
    QString text;
    // A depth count rather than a flag, so a <t> anywhere inside a phonetic run is left out.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return unescaped(text);
}

// Resolves a relationship target against a folder. Examples: "xl" with "worksheets/sheet1.xml"
// gives "xl/worksheets/sheet1.xml", and "xl/worksheets" with "../media/a.png" gives
// "xl/media/a.png". A leading '/' means the package root and is dropped, and a ".." above the root
// is ignored.
QString joined(const QString& base, const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.isEmpty() ? QStringList{} : base.split(u'/');
    for (const QString& piece : target.split(u'/')) {
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts.append(piece);
        }
    }
    return parts.join(u'/');
}

// "xl/workbook.xml" gives "xl"; a name at the top level gives an empty folder.
QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

struct Relationship {
    QString type;
    QString target;
};

// Relationships of a part by id, their targets resolved against the part.
QHash<QString, Relationship> relationshipsOf(ZipParts& zip, const QString& part) {
    QHash<QString, Relationship> out;
    const QString folder = folderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    // For "xl/workbook.xml" this is "xl/_rels/workbook.xml.rels". For the empty part, the package
    // itself, it is "_rels/.rels".
    const QString relsName = joined(folder, QStringLiteral("_rels/%1.rels").arg(name));
    // A missing or unreadable relationships part gives an empty map. XML faults are not reported;
    // the relationships read before the fault are kept.
    if (!zip.has(relsName))
        return out;
    const auto bytes = zip.part(relsName);
    if (!bytes)
        return out;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const auto a = xml.attributes();
        // Targets are resolved against the owning part's folder. A repeated Id replaces the
        // earlier entry.
        out.insert(a.value("Id").toString(),
                   {a.value("Type").toString(), joined(folder, a.value("Target").toString())});
    }
    return out;
}

// Matches on the end of the relationship type. If several relationships match, QHash iteration
// order decides which target is returned. With no match, the fallback is returned.
QString targetOfType(const QHash<QString, Relationship>& rels, QStringView typeEnd, const QString& fallback) {
    for (const auto& r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return fallback;
}

// Process-wide and atomic. readSheet reads it at the moment it starts each sheet.
std::atomic<bool> scanning{true};

class XlsxReader;

// The worksheet part read straight from its UTF-8 bytes, as nearly every
// writer lays it out: <row> and <c> elements with their r, s and t
// attributes, a <v> value or an inline <is> text, formulas skipped. It gives
// up (scan() is false) on anything it does not know - a namespace prefix, a
// CDATA section or document type, an unknown entity, a carriage return
// that XML would fold, a tag left open - and on any fault, so the general
// reader reads that part: a sheet is never read differently, only faster.
class SheetScanner {
public:
    // p_ and end_ point into the caller's bytes, and every Tag view points there too, so the bytes
    // must outlive the scan. readSheet keeps them alive in its own scope.
    SheetScanner(const QByteArray& bytes, XlsxReader& reader, Sheet& sheet)
        : p_(bytes.constData()), end_(bytes.constData() + bytes.size()), reader_(reader), sheet_(sheet) {}
    bool scan();

private:
    // One tag as seen in the bytes. attributes is the raw text after the name, including its
    // leading space.
    struct Tag {
        QByteArrayView name;
        bool closing = false;
        bool empty = false;  // "<x/>"
        QByteArrayView attributes;
    };
    bool nextTag(Tag& tag);
    bool cell(const Tag& tag);
    bool cellContent(QString& value, bool& hasValue, bool& inlineText);
    bool inlineText(QString& text);
    bool textUntil(QByteArrayView endTag, QString& out);
    bool skipPast(QByteArrayView text);
    bool skipElement(QByteArrayView endTag);
    static QString latin1(QByteArrayView text) { return QString::fromLatin1(text); }
    static QByteArrayView attribute(QByteArrayView attributes, QByteArrayView name);
    static bool decode(QByteArrayView raw, QString& out);

    const char* p_;
    const char* end_;
    XlsxReader& reader_;
    Sheet& sheet_;
    QList<QByteArrayView> open_;  // the elements open around the place read
    // row_ and column_ start at 0 before any <row>. A <c> without an r attribute takes the column
    // after column_.
    int row_ = 0;
    int column_ = 0;
};

// Reads the part order the values depend on: the workbook first (for the 1904 flag and the first
// sheet), then the shared strings and the styles, and the sheet last, because valueOf needs all
// three. SheetScanner is a friend so it can use valueOf and parseReference.
class XlsxReader {
    friend class SheetScanner;

public:
    XlsxReader(const QString& path, const Limits& limits) : path_(path), zip_(path, limits) {}

    ReadOutcome read() {
        if (!zip_.open())
            return fail(zip_.error());
        const auto packageRels = relationshipsOf(zip_, QString());
        // Without an officeDocument relationship, the usual workbook path is tried.
        const QString workbook = targetOfType(packageRels, u"/officeDocument", QStringLiteral("xl/workbook.xml"));
        if (!zip_.has(workbook))
            return fail(notWorkbook());
        const auto rels = relationshipsOf(zip_, workbook);
        QString sheetPart;
        if (!readWorkbook(workbook, rels, sheetPart))
            return fail(error_);
        if (!readSharedStrings(targetOfType(rels, u"/sharedStrings", QString())))
            return fail(error_);
        if (!readStyles(targetOfType(rels, u"/styles", QString())))
            return fail(error_);
        Sheet sheet;
        if (!readSheet(sheetPart, sheet))
            return fail(error_);
        // scanned_ tells the caller whether SheetScanner, rather than the XML reader, produced the
        // sheet.
        return {std::move(sheet), {}, scanned_};
    }

private:
    ReadOutcome fail(const QString& message) { return {std::nullopt, message}; }
    QString notWorkbook() const { return QStringLiteral("文件“%1”不是Excel工作簿（.xlsx）。").arg(shown(path_)); }

    // A part named but absent is damaged. A failed read passes on ZipParts' own message: too
    // large, encrypted or damaged.
    bool load(const QString& part, QByteArray& bytes) {
        if (!zip_.has(part)) {
            error_ = damaged(path_);
            return false;
        }
        auto read = zip_.part(part);
        if (!read) {
            error_ = zip_.error();
            return false;
        }
        bytes = std::move(*read);
        return true;
    }

    bool xmlFailed(const QXmlStreamReader& xml) {
        if (!xml.hasError())
            return false;
        error_ = damaged(path_);
        return true;
    }

    bool readWorkbook(const QString& part, const QHash<QString, Relationship>& rels, QString& sheetPart) {
        QByteArray bytes;
        if (!load(part, bytes))
            return false;
        QXmlStreamReader xml(bytes);
        QString firstSheetId;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr") {
                const auto v = xml.attributes().value("date1904");
                // Only "1" or "true" select the 1904 system; anything else, or no workbookPr at
                // all, means the 1900 system.
                system1904_ = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet" && firstSheetId.isEmpty()) {
                // Only the first <sheet> is used. a.name() is the local name, so the
                // relationship's r:id matches while sheetId does not.
                for (const auto& a : xml.attributes())
                    if (a.name() == u"id")
                        firstSheetId = a.value().toString();
            }
        }
        if (xmlFailed(xml))
            return false;
        // A first sheet with no id, or with an id missing from the workbook's relationships, is
        // reported as a workbook without sheets.
        if (firstSheetId.isEmpty() || !rels.contains(firstSheetId)) {
            error_ = QStringLiteral("文件“%1”中没有工作表。").arg(shown(path_));
            return false;
        }
        sheetPart = rels.value(firstSheetId).target;
        return true;
    }

    bool readSharedStrings(const QString& part) {
        // A workbook with no shared strings is accepted. Any t="s" cell in it then fails as
        // damaged in valueOf.
        if (part.isEmpty() || !zip_.has(part))
            return true;
        QByteArray bytes;
        if (!load(part, bytes))
            return false;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                strings_.append(richText(xml));
        }
        return !xmlFailed(xml);
    }

    bool readStyles(const QString& part) {
        if (part.isEmpty() || !zip_.has(part))
            return true;
        QByteArray bytes;
        if (!load(part, bytes))
            return false;
        QXmlStreamReader xml(bytes);
        // Custom formats are looked up as each xf is read, so an xf sees the numFmt elements that
        // came before it. A custom id replaces a built-in code with the same id.
        QHash<int, QString> custom;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"cellXfs")
                inCellXfs = false;
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                custom.insert(a.value("numFmtId").toInt(), a.value("formatCode").toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = a.value("numFmtId").toInt();
                const QString code = custom.contains(id) ? custom.value(id) : builtInFormat(id);
                styles_.append(shapeOf(code));
            }
        }
        return !xmlFailed(xml);
    }

    // "B12" gives column 2 and row 12; false for anything else.
    static bool parseReference(QStringView ref, int& row, int& column) {
        qsizetype i = 0;
        int col = 0;
        // Only ASCII letters count, upper or lower case, read in base 26: "AB" gives 1 * 26 + 2 =
        // 28. The bound is checked inside the loop, so a long run of letters cannot overflow.
        while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
            col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
            if (col > maxColumns)
                return false;
            ++i;
        }
        bool ok = false;
        // The rest must be a whole row number from 1 to maxRows, so "B", "B0" and "$B$12" all
        // fail.
        const int r = ref.mid(i).toInt(&ok);
        if (col == 0 || !ok || r < 1 || r > maxRows)
            return false;
        row = r;
        column = col;
        return true;
    }

    bool readSheet(const QString& part, Sheet& sheet) {
        QByteArray bytes;
        if (!load(part, bytes))
            return false;
        // Most sheets are read straight from their bytes; a sheet the
        // scanner does not know, or finds fault with, is read again by the
        // XML reader, which gives the answer (and the message) for it.
        if (scanning && SheetScanner(bytes, *this, sheet).scan()) {
            scanned_ = true;
            return true;
        }
        // The scanner may already have stored cells and set error_ before giving up, so both are
        // reset before the XML reader starts again.
        sheet = Sheet();
        error_.clear();
        QXmlStreamReader xml(bytes);
        int row = 0;
        int column = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                const auto r = xml.attributes().value("r");
                bool ok = false;
                const int number = r.toInt(&ok);
                // A row without r follows the previous one: after row 7 it becomes 8. Each new row
                // restarts its columns at 0.
                row = ok ? number : row + 1;
                column = 0;
                if (row < 1 || row > maxRows)
                    return corrupt();
            } else if (xml.name() == u"c") {
                const auto ref = xml.attributes().value("r");
                int r = row;
                if (ref.isEmpty())
                    ++column;
                else if (!parseReference(ref, r, column) || r != row)
                    return corrupt();
                // Guards the case where the column was counted on, not parsed.
                if (column > maxColumns)
                    return corrupt();
                Cell value;
                if (!readCell(xml, value))
                    return false;
                sheet.set(row, column, std::move(value));
            }
        }
        return !xmlFailed(xml);
    }

    bool corrupt() {
        error_ = damaged(path_);
        return false;
    }

    bool readCell(QXmlStreamReader& xml, Cell& out) {
        const auto a = xml.attributes();
        const QStringView type = a.value(QLatin1String("t"));
        // A missing or non-numeric s gives style 0.
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        // Reads up to this cell's end tag. The last <v> or <is> wins, and a formula's text is
        // never taken as the value.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.isStartElement() && xml.name() == u"is") {
                value = richText(xml);
                hasValue = true;
            } else if (xml.isEndElement() && xml.name() == u"c") {
                break;
            }
        }
        // A cell with no value stores nothing; it fails only if the XML itself failed.
        if (!hasValue || xml.hasError())
            return !xmlFailed(xml);
        return valueOf(type, style, value, out);
    }

    // Shared by both sheet readers, so a cell gets the same Cell whichever reader read it.
    bool valueOf(QStringView type, int style, const QString& value, Cell& out) {
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= strings_.size())
                return corrupt();
            return text(strings_[index], out);
        }
        if (type == u"inlineStr")
            return text(value, out);  // unescaped as it was read
        // Formula text results and error values carry "_x...._" escapes that have not yet been
        // undone.
        if (type == u"str" || type == u"e")
            return text(unescaped(value), out);
        if (type == u"b") {
            out.kind = Cell::Kind::Boolean;
            // Only "1" is true; any other value is false.
            out.number = value.trimmed() == u"1" ? 1 : 0;
            out.text = out.number ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            return true;
        }
        if (type == u"d")
            return isoDate(value, out);
        // Numbers, and any type not handled above, must parse as a number, or the sheet is
        // reported as damaged.
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        if (!ok)
            return corrupt();
        // A style index outside styles_, including when there are no styles at all, gives a plain
        // number.
        const FormatShape shape = style >= 0 && style < styles_.size() ? styles_[style] : FormatShape{};
        if (shape.any()) {
            out = dateCell(number, system1904_, shape.date, shape.time);
            return true;
        }
        out.kind = Cell::Kind::Number;
        out.number = number;
        out.text = numberText(number);
        return true;
    }

    // Leaving out untouched for an empty text makes Sheet::set skip the cell.
    static bool text(const QString& value, Cell& out) {
        if (value.isEmpty())
            return true;  // an empty text holds no value
        out.kind = Cell::Kind::Text;
        out.text = value;
        return true;
    }

    bool isoDate(const QString& value, Cell& out) {
        const QDateTime at = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        // A value that does not parse as an ISO date and time is kept as text.
        if (!at.isValid())
            return text(value, out);
        // Either of these two dates marks a time with no day; a midnight time marks a date with no
        // time.
        const bool timeOnly = at.date() == QDate(1899, 12, 31) || at.date() == QDate(1899, 12, 30);
        if (timeOnly) {
            out.kind = Cell::Kind::Time;
            out.text = at.time().toString(QStringLiteral("hh:mm:ss"));
        } else if (at.time() == QTime(0, 0)) {
            out.kind = Cell::Kind::Date;
            out.text = at.date().toString(QStringLiteral("yyyy-MM-dd"));
        } else {
            out.kind = Cell::Kind::DateTime;
            out.text = at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        return true;
    }

    QString path_;
    ZipParts zip_;
    QString error_;
    bool system1904_ = false;
    bool scanned_ = false;
    QStringList strings_;
    QVector<FormatShape> styles_;
};

// ---- .xls -----------------------------------------------------------------

class XlsHandle {
public:
    // Closes the freexl handle on every return path of readXls.
    ~XlsHandle() {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

// An encrypted .xlsx is an OLE compound file holding an "EncryptedPackage"
// stream; its directory names the stream in UTF-16.
bool SheetScanner::scan() {
    // ended is true only when the last tag seen is </worksheet>. Tags other than <row> and <c>
    // outside cells, such as sheetData or cols, pass through nextTag's checks and are otherwise
    // ignored.
    bool ended = false;
    Tag tag;
    while (nextTag(tag)) {
        if (tag.closing) {
            ended = tag.name == "worksheet";
            continue;
        }
        ended = false;
        if (tag.name == "row") {
            bool ok = false;
            const int number = latin1(attribute(tag.attributes, "r")).toInt(&ok);
            row_ = ok ? number : row_ + 1;
            column_ = 0;
            if (row_ < 1 || row_ > maxRows)
                return false;
        } else if (tag.name == "c" && !cell(tag)) {
            return false;
        }
    }
    // The scan counts only if the whole part was consumed with every element closed. Text after
    // the last tag is fine, because nextTag moves p_ to the end when it finds no further '<'.
    return ended && open_.isEmpty() && p_ == end_;
}

// The next tag; false at the end of the part or where the scanner gives up.
// Comments and the XML declaration are passed over. Every end tag must
// close the element last opened.
bool SheetScanner::nextTag(Tag& tag) {
    while (true) {
        // Text between tags outside cells is passed over without being read.
        const char* open = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
        if (!open) {
            p_ = end_;
            return false;
        }
        p_ = open + 1;
        // Processing instructions, the XML declaration among them, are skipped.
        if (p_ < end_ && *p_ == '?') {
            if (!skipPast("?>"))
                return false;
            continue;
        }
        // Of the markup that starts with '!', only comments are skipped; a CDATA section or a
        // document type gives up.
        if (p_ < end_ && *p_ == '!') {
            if (QByteArrayView(p_, end_ - p_).startsWith("!--") && skipPast("-->"))
                continue;
            return false;
        }
        const char* close = static_cast<const char*>(std::memchr(p_, '>', size_t(end_ - p_)));
        if (!close)
            return false;
        QByteArrayView inside(p_, close - p_);
        p_ = close + 1;
        tag = Tag();
        if (inside.startsWith('/')) {
            tag.closing = true;
            inside = inside.sliced(1);
        } else if (inside.endsWith('/')) {
            tag.empty = true;
            inside.chop(1);
        }
        qsizetype n = 0;
        // The name runs up to the first whitespace; everything after it is left raw in attributes.
        while (n < inside.size() && !std::isspace(static_cast<unsigned char>(inside[n])))
            ++n;
        tag.name = inside.first(n);
        tag.attributes = inside.sliced(n);
        // An empty name or a name with a namespace prefix gives up.
        if (tag.name.isEmpty() || tag.name.contains(':'))
            return false;
        // An empty-element tag is never pushed. An end tag that does not match the innermost open
        // element gives up.
        if (tag.closing) {
            if (open_.isEmpty() || open_.last() != tag.name)
                return false;
            open_.removeLast();
        } else if (!tag.empty) {
            open_.append(tag.name);
        }
        return true;
    }
}

bool SheetScanner::cell(const Tag& tag) {
    const QByteArrayView ref = attribute(tag.attributes, "r");
    int r = row_;
    if (ref.isEmpty())
        ++column_;
    else if (!XlsxReader::parseReference(QString::fromLatin1(ref), r, column_) || r != row_)
        return false;
    // row_ below 1 catches a <c> without r that comes before any <row>.
    if (column_ > maxColumns || row_ < 1)
        return false;
    QString value;
    bool hasValue = false;
    bool isInline = false;
    // An empty <c/> has no content and no value, so nothing is stored for it.
    if (!tag.empty && !cellContent(value, hasValue, isInline))
        return false;
    if (!hasValue)
        return true;
    const QString type = QString::fromLatin1(attribute(tag.attributes, "t"));
    const int style = latin1(attribute(tag.attributes, "s")).toInt();
    Cell out;
    // Inline text arrives raw from inlineText and is unescaped here, just as richText unescapes it
    // for the XML reader.
    if (!reader_.valueOf(type, style, isInline ? unescaped(value) : value, out))
        return false;
    sheet_.set(row_, column_, std::move(out));
    return true;
}

// What stands between <c> and </c>: the last <v> or <is> gives the value.
bool SheetScanner::cellContent(QString& value, bool& hasValue, bool& isInline) {
    Tag tag;
    while (nextTag(tag)) {
        if (tag.closing)
            return tag.name == "c";
        // Clearing first makes the last <v> or <is> win, as it does in readCell.
        if (tag.name == "v") {
            value.clear();
            if (!tag.empty && !textUntil("</v>", value))
                return false;
            hasValue = true;
            isInline = false;
        } else if (tag.name == "f") {
            if (!tag.empty && !skipElement("</f>"))
                return false;
        } else if (tag.name == "is") {
            value.clear();
            if (!tag.empty && !inlineText(value))
                return false;
            hasValue = true;
            isInline = true;
        } else {
            return false;
        }
    }
    return false;
}

// The <t> texts of an inline string in order, its phonetic runs left out.
bool SheetScanner::inlineText(QString& text) {
    Tag tag;
    while (nextTag(tag)) {
        // End tags other than </is> only close run elements that nextTag has already matched.
        if (tag.closing) {
            if (tag.name == "is")
                return true;
            continue;  // </r>, </rPr> and the like
        }
        if (tag.name == "t") {
            // A <t> must hold only text up to </t>; nested markup inside it makes textUntil give
            // up.
            if (!tag.empty && !textUntil("</t>", text))
                return false;
        } else if (tag.name == "rPh") {
            if (!tag.empty && !skipElement("</rPh>"))
                return false;
        }
    }
    return false;
}

// Appends the text up to `endTag`, which must follow it, and steps past it:
// the element just opened is closed.
bool SheetScanner::textUntil(QByteArrayView endTag, QString& out) {
    const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
    // The first '<' after the text must begin endTag: "12</v>" gives "12", and any nested tag
    // gives up.
    if (!lt || !QByteArrayView(lt, end_ - lt).startsWith(endTag))
        return false;
    QString part;
    if (!decode(QByteArrayView(p_, lt - p_), part))
        return false;
    out += part;
    p_ = lt + endTag.size();
    // nextTag pushed this element when it read the opening tag. Its end tag is consumed here
    // instead, so the element is popped here.
    open_.removeLast();
    return true;
}

// Steps past the element just opened (a formula, a phonetic run).
bool SheetScanner::skipElement(QByteArrayView endTag) {
    // Nothing between the opening tag and endTag is checked, and the first endTag found ends the
    // element.
    if (!skipPast(endTag))
        return false;
    open_.removeLast();
    return true;
}

bool SheetScanner::skipPast(QByteArrayView text) {
    // p_ stays where it was when the text is not found.
    const qsizetype at = QByteArrayView(p_, end_ - p_).indexOf(text);
    if (at < 0)
        return false;
    p_ += at + text.size();
    return true;
}

// The value of name="..." (or '...') among a tag's attributes; empty when
// it is absent. The attributes of the sheet's cells hold no entities.
QByteArrayView SheetScanner::attribute(QByteArrayView attributes, QByteArrayView name) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = attributes.indexOf(name, from);
        if (at < 0)
            return {};
        from = at + name.size();
        // A match must start a word. Looking for "t" in ` ht="15" t="s"`, the "t" of "ht" is
        // skipped and the next match is taken. A match not followed by '=', such as the "s" of
        // "spans", is also passed over.
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(attributes[at - 1]));
        qsizetype i = from;
        while (i < attributes.size() && attributes[i] == ' ')
            ++i;
        if (!startsWord || i >= attributes.size() || attributes[i] != '=')
            continue;
        ++i;
        while (i < attributes.size() && attributes[i] == ' ')
            ++i;
        // An unquoted value reads as absent. Only spaces, not tabs, are allowed around '='.
        if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\''))
            return {};
        const qsizetype close = attributes.indexOf(attributes[i], i + 1);
        if (close < 0)
            return {};
        return attributes.sliced(i + 1, close - i - 1);
    }
}

// Text of the part with its five named entities and character references
// replaced; false for anything else the general reader would fold or refuse.
bool SheetScanner::decode(QByteArrayView raw, QString& out) {
    // A carriage return gives up, because the XML reader would fold it into a line feed and the
    // two readers would then disagree.
    if (raw.contains('\r'))
        return false;
    // Text without any '&' is converted directly.
    if (!raw.contains('&')) {
        out = QString::fromUtf8(raw);
        return true;
    }
    QByteArray plain;
    plain.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            plain.append(raw[i]);
            continue;
        }
        const qsizetype semi = raw.indexOf(';', i);
        if (semi < 0)
            return false;
        const QByteArrayView name = raw.sliced(i + 1, semi - i - 1);
        static const std::pair<const char*, char> named[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool found = false;
        for (const auto& [entity, c] : named)
            if (name == entity) {
                plain.append(c);
                found = true;
            }
        if (!found) {
            // A character reference such as "&#65;" or "&#x41;" gives 'A' as UTF-8 bytes, and the
            // whole text is converted from UTF-8 once at the end. Zero, a value past 0x10FFFF or a
            // surrogate gives up, as does any other named entity.
            if (!name.startsWith('#'))
                return false;
            bool ok = false;
            const uint code =
                name.startsWith("#x") ? latin1(name.sliced(2)).toUInt(&ok, 16) : latin1(name.sliced(1)).toUInt(&ok, 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            const char32_t c = code;
            plain.append(QString::fromUcs4(&c, 1).toUtf8());
        }
        // i moves to the ';', and the loop's increment steps past it.
        i = semi;
    }
    out = QString::fromUtf8(plain);
    return true;
}

// Any file that cannot be opened counts as not encrypted.
bool holdsEncryptedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name =
        QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptedPackage"), sizeof(u"EncryptedPackage") - 2);
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray chunk = carry + file.read(1 << 20);
        if (chunk.contains(name))
            return true;
        // The last name-sized bytes of each chunk are carried into the next one, so a name split
        // across two 1 MiB reads is still found.
        carry = chunk.right(name.size());
    }
    return false;
}

// Dates and times keep the text freexl gives. Empty text and any type not listed, such as an empty
// cell, give an empty Cell that Sheet::set does not store.
Cell xlsCell(const FreeXL_CellValue& v) {
    Cell c;
    switch (v.type) {
    case FREEXL_CELL_INT:
        c.kind = Cell::Kind::Number;
        c.number = v.value.int_value;
        c.text = numberText(c.number);
        break;
    case FREEXL_CELL_DOUBLE:
        c.kind = Cell::Kind::Number;
        c.number = v.value.double_value;
        c.text = numberText(c.number);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        c.text = QString::fromUtf8(v.value.text_value);
        if (!c.text.isEmpty())
            c.kind = Cell::Kind::Text;
        break;
    case FREEXL_CELL_DATE:
        c.kind = Cell::Kind::Date;
        c.text = QString::fromUtf8(v.value.text_value);
        break;
    case FREEXL_CELL_DATETIME:
        c.kind = Cell::Kind::DateTime;
        c.text = QString::fromUtf8(v.value.text_value);
        break;
    case FREEXL_CELL_TIME:
        c.kind = Cell::Kind::Time;
        c.text = QString::fromUtf8(v.value.text_value);
        break;
    default: break;
    }
    return c;
}

ReadOutcome readXls(const QString& path) {
    XlsHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    // If freexl cannot open the file, a file holding an encrypted package gets the password
    // message; anything else is reported as damaged.
    if (opened != FREEXL_OK) {
        if (holdsEncryptedPackage(path))
            return {std::nullopt, encrypted(path)};
        return {std::nullopt, damaged(path)};
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return {std::nullopt, encrypted(path)};
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return {std::nullopt, QStringLiteral("文件“%1”中没有工作表。").arg(shown(path))};
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Only the first sheet is read, and the failure of any single cell fails the whole read.
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        return {std::nullopt, damaged(path)};
    Sheet sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                return {std::nullopt, damaged(path)};
            // freexl counts from 0; the Sheet counts from 1.
            sheet.set(int(r) + 1, int(c) + 1, xlsCell(value));
        }
    }
    return {std::move(sheet), {}};
}

}  // namespace

void setScanning(bool on) { scanning = on; }

ReadOutcome read(const QString& path, const Limits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("文件“%1”不存在或无法打开。").arg(shown(path))};
    // The first eight bytes decide the reader. A zip needs only its four-byte prefix, while the
    // other signature must match all eight bytes.
    const QByteArray head = file.read(8);
    const qint64 size = file.size();
    file.close();
    static const QByteArray zipMagic("PK\x03\x04", 4);
    static const QByteArray oleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(zipMagic))
        return XlsxReader(path, limits).read();
    if (head == oleMagic) {
        // An .xls is checked here against totalBytes as a whole file, because freexl reads it
        // directly. An .xlsx is limited part by part inside ZipParts instead.
        if (size > limits.totalBytes)
            return {std::nullopt, QStringLiteral("文件“%1”超过%2 MB，不予读取。")
                                      .arg(shown(path))
                                      .arg(limits.totalBytes / (1024 * 1024))};
        return readXls(path);
    }
    return {std::nullopt, QStringLiteral("文件“%1”不是Excel电子表格（.xls或.xlsx），无法读取。").arg(shown(path))};
}

}  // namespace spreadsheet
