/*
 * Writes a grid model as a legacy Excel worksheet stream. Records are built byte by byte in a 64
 * KiB buffer owned by the private writer and go to the device only when the buffer nears full and
 * at finish(). Texts become GBK through a table built once from the system converter.
 * BiffWorksheetWriter needs begin(), then writeRecord() for each record, then finish(); writeModel
 * drives that order for a whole model, and BiffFile wraps it in a file that replaces the target
 * only on commit.
 */
#include "data/biff_export.h"

#include <QBuffer>
#include <QIODevice>
#include <QSaveFile>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

#include <array>

// put16 orders its bytes itself, but number() copies the double's bytes as they lie in memory, and
// the table is built by feeding char16_t units as UTF-16LE, so both need a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "the worksheet's numbers and the converter's UTF-16 input are little-endian");

namespace {

// Integer cells hold 30 bits; larger whole numbers go into floating cells.
bool fitsIntegerCell(qlonglong v) { return v >= -(1 << 29) && v < (1 << 29); }

// How many records pass between two progress reports.
constexpr int progressStep = 256;

// The GBK bytes of every 16-bit character (high byte first; 0 where GBK has
// none), made once from the system's converter: a lookup per character
// costs far less than a conversion call per cell.
const std::array<quint16, 65536>& gbkTable() {
    // A function-local static, so it is built on the first label only, and the language makes that
    // first build happen once even across threads.
    static const std::array<quint16, 65536> table = [] {
        std::array<quint16, 65536> t{};
        iconv_t gbk = iconv_open("GBK", "UTF-16LE");
        // Without the converter the table stays all zero, so every non-ASCII character is written
        // as "?".
        if (gbk == iconv_t(-1))
            return t;
        // Characters below 0x80 are copied as they are by toGbkLabel, and lone surrogate halves
        // cannot convert, so their entries stay 0.
        for (char32_t u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            char16_t unit = char16_t(u);
            char* in = reinterpret_cast<char*>(&unit);
            size_t inLeft = 2;
            char bytes[4];
            char* out = bytes;
            size_t outLeft = sizeof bytes;
            // Resets the converter's state, so a failed character leaves nothing behind for the
            // next one.
            iconv(gbk, nullptr, nullptr, nullptr, nullptr);
            // Only results of exactly two bytes are kept; any other result leaves the entry 0 and
            // the character becomes "?".
            if (iconv(gbk, &in, &inLeft, &out, &outLeft) != size_t(-1) && out - bytes == 2)
                t[u] = quint16((quint16(quint8(bytes[0])) << 8) | quint8(bytes[1]));
        }
        iconv_close(gbk);
        return t;
    }();
    return table;
}

// A negative count drops the "数据共 N 行" part; writeRecord passes -1 when the sheet fills during
// writing.
QString refusal(qsizetype records) {
    const QString limit = QStringLiteral("超过了 Excel 工作表的容量（连同标题行最多 %1 行），没有导出。"
                                         "请缩小查询范围后再导出。")
                              .arg(biffSheetRows);
    if (records < 0)
        return QStringLiteral("数据") + limit;
    return QStringLiteral("数据共 %1 行，").arg(records) + limit;
}

}  // namespace

struct BiffWorksheetWriter::Private {
    // The references bind to members of `layout`, which is declared first and so is built before
    // them; moving its declaration below them would bind them to an object not yet made.
    Private(const QList<GridColumn>& gridColumns, int fieldCount)
        : layout(gridColumns, fieldCount), fields(layout.fields), titled(layout.titled), parts(layout.parts),
          titleRows(layout.titleRows) {}
    SheetLayout layout;
    const QList<GridColumn>& fields;
    const QList<bool>& titled;
    const QList<QStringList>& parts;
    const int titleRows;

    QIODevice* out = nullptr;
    int nextRow = 0;
    int records = 0;
    bool failed = false;
    QString error;

    // Records are gathered here and written in large pieces.
    static constexpr size_t bufferSize = 1 << 16;
    // The largest record written, a label: 4 bytes of type and length, 8 of row, column, format
    // and text length, and up to 255 text bytes. room() flushes when less than this is left, so a
    // record never runs past the buffer's end.
    static constexpr size_t largestRecord = 4 + 8 + 255;
    std::unique_ptr<char[]> buffer{new char[bufferSize]};
    size_t used = 0;

    // The buffer is emptied even when the write fails, so later records never overrun it; after a
    // failure nothing more reaches the device.
    void flush() {
        if (used == 0 || failed)
            return;
        if (out->write(buffer.get(), qint64(used)) != qint64(used)) {
            failed = true;
            error = out->errorString();
        }
        used = 0;
    }
    void room() {
        if (used + largestRecord > bufferSize)
            flush();
    }
    void put16(quint16 v) {
        buffer[used++] = char(v & 0xFF);
        buffer[used++] = char(v >> 8);
    }
    void put32(quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    }
    void head(quint16 type, quint16 length) {
        room();
        put16(type);
        put16(length);
    }
    void cell(int row, int col, quint16 format) {
        put16(quint16(row));
        put16(quint16(col));
        put16(format);
    }

    void bof() {
        head(0x0809, 8);
        static const char data[8] = {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
        std::memcpy(buffer.get() + used, data, 8);
        used += 8;
    }
    // The texts are GBK (code page 936). Saying so lets a spreadsheet program
    // on any system read them; without it, one outside a Chinese Windows
    // reads them as Western text.
    void codePage() {
        head(0x0042, 2);
        put16(936);
    }
    void eof() { head(0x000A, 0); }

    void blank(int row, int col) {
        head(0x0201, 6);
        cell(row, col, 0x17);
    }
    // A 30-bit value moved up two bits with 2 added: 5 is stored as 22, and -1 as 0xFFFFFFFE;
    // fitsIntegerCell keeps the value within ±2^29, so the result fits 32 bits.
    void integer(int row, int col, qint32 value) {
        head(0x027E, 10);
        cell(row, col, 0);
        put32(quint32(value) * 4u + 2u);
    }
    void number(int row, int col, double value) {
        head(0x0203, 14);
        cell(row, col, 0);
        std::memcpy(buffer.get() + used, &value, 8);
        used += 8;
    }
    // The text is converted straight into the buffer 12 bytes past the record's start, where it
    // belongs, and the head and lengths are written in front once its length is known. For "A", n
    // is 1 and the record length is 9.
    void label(int row, int col, const QString& text) {
        room();
        char* record = buffer.get() + used;
        const size_t n = toGbkLabel(text, record + 12);
        put16(0x0204);
        put16(quint16(8 + n));
        cell(row, col, 0);
        put16(quint16(n));
        used += n;
    }

    // Writes the text's GBK bytes to `out` (room for 255 bytes): at most
    // 255, cut before a character that does not fit, never inside one; a
    // character GBK lacks becomes "?". Reads the text's UTF-16 in place and
    // looks each character up in the code page's table.
    size_t toGbkLabel(const QString& text, char* out) const {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
        const size_t length = size_t(text.size());
        const std::array<quint16, 65536>& table = gbkTable();
        size_t n = 0;
        for (size_t i = 0; i < length; ++i) {
            const char16_t u = units[i];
            // ASCII stays one byte, with no table lookup.
            if (u < 0x80) {
                if (n + 1 > 255)
                    break;
                out[n++] = char(u);
                continue;
            }
            const quint16 code = table[u];
            if (code == 0) {
                if (n + 1 > 255)
                    break;
                out[n++] = '?';
                // A character outside the 16-bit range is one "?" for both halves.
                if (QChar::isHighSurrogate(u) && i + 1 < length && QChar::isLowSurrogate(units[i + 1]))
                    ++i;
                continue;
            }
            // A two-byte character that does not fit ends the text: with 254 bytes used, a Chinese
            // character is dropped and the label holds 254 bytes.
            if (n + 2 > 255)
                break;
            out[n++] = char(code >> 8);
            out[n++] = char(code & 0xff);
        }
        return n;
    }

    // Null and invalid values become blanks. Whole numbers and Bool become integer cells when they
    // fit 30 bits: 600000000 is beyond 536870911 and so becomes a floating cell. Byte arrays
    // become empty labels, and everything else becomes its text.
    void value(int row, int col, const QVariant& v) {
        if (!v.isValid() || v.isNull()) {
            blank(row, col);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            if (fitsIntegerCell(v.toLongLong()))
                integer(row, col, qint32(v.toLongLong()));
            else
                number(row, col, v.toDouble());
            return;
        case QMetaType::Double:
        case QMetaType::Float: number(row, col, v.toDouble()); return;
        case QMetaType::QByteArray: label(row, col, QString()); return;
        default: label(row, col, v.toString());
        }
    }
};

BiffWorksheetWriter::BiffWorksheetWriter(const QList<GridColumn>& gridColumns, int fieldCount)
    : d(std::make_unique<Private>(gridColumns, fieldCount)) {}

BiffWorksheetWriter::~BiffWorksheetWriter() {}

int BiffWorksheetWriter::titleRows() const { return d->titleRows; }

// With 2 title rows, 65534 records fit exactly; 65535 are refused.
QString BiffWorksheetWriter::rowLimitMessage(qsizetype records) const {
    return d->titleRows + records > biffSheetRows ? refusal(records) : QString();
}

// A titled column gets a label in each title row, the empty label where it has fewer parts than
// there are rows; untitled columns get no title cell. Device errors surface here only if the
// buffer filled.
bool BiffWorksheetWriter::begin(QIODevice* out) {
    d->out = out;
    d->bof();
    d->codePage();
    for (int r = 0; r < d->titleRows; ++r)
        for (int col = 0; col < d->fields.size(); ++col)
            if (d->titled[col])
                d->label(r, col, r < d->parts[col].size() ? d->parts[col][r] : QString());
    d->nextRow = d->titleRows;
    return !d->failed;
}

bool BiffWorksheetWriter::writeRecord(const QVariantList& values) {
    if (d->failed)
        return false;
    // The check comes before nextRow moves, so a full sheet writes nothing. The error is set
    // without `failed`, so each later call is refused too.
    if (d->nextRow >= biffSheetRows) {
        d->error = refusal(-1);
        return false;
    }
    const int row = d->nextRow++;
    for (int col = 0; col < d->fields.size(); ++col) {
        const GridColumn& field = d->fields[col];
        // A hidden column still gets a blank, so the columns after it keep their positions; a
        // field index beyond the values also gives a blank.
        if (!field.visible)
            d->blank(row, col);
        else
            d->value(row, col, field.field < values.size() ? values[field.field] : QVariant());
    }
    ++d->records;
    return !d->failed;
}

bool BiffWorksheetWriter::finish() {
    // The end record goes into the buffer before the last flush, so it reaches the device with the
    // rest.
    d->eof();
    d->flush();
    return !d->failed;
}

int BiffWorksheetWriter::recordsWritten() const { return d->records; }

QString BiffWorksheetWriter::errorString() const { return d->error; }

namespace {

// The model's rows through a writer to `out`.
bool writeModel(const QAbstractItemModel& model, BiffWorksheetWriter& writer, QIODevice* out,
                const BiffExportOptions& options) {
    // Takes the edit role, so cells get the model's raw values rather than their display text.
    if (!writer.begin(out))
        return false;
    const int fieldCount = model.columnCount();
    const int records = model.rowCount();
    // One list reused for every record, refilled field by field.
    QVariantList values(fieldCount);
    for (int record = 0; record < records; ++record) {
        for (int f = 0; f < fieldCount; ++f)
            values[f] = model.data(model.index(record, f), Qt::EditRole);
        if (!writer.writeRecord(values))
            return false;
        if (options.progress && (record + 1) % progressStep == 0)
            options.progress(record + 1);
    }
    // With 600 records the reports are 256, 512 and 600; with 512 the last report already came in
    // the loop; with 0 records none comes.
    if (options.progress && records % progressStep != 0)
        options.progress(records);
    return writer.finish();
}

}  // namespace

QString biffRowLimitMessage(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns) {
    return BiffWorksheetWriter(gridColumns, model.columnCount()).rowLimitMessage(model.rowCount());
}

QByteArray biffWorksheetBytes(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                              const BiffExportOptions& options) {
    BiffWorksheetWriter writer(gridColumns, model.columnCount());
    // A refused model gives empty bytes without writing anything.
    if (!writer.rowLimitMessage(model.rowCount()).isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeModel(model, writer, &buffer, options))
        return {};
    buffer.close();
    return bytes;
}

namespace {

// The legacy worksheet stream in a file that is replaced on commit.
class BiffFile : public WorksheetFile {
public:
    BiffFile(const QList<GridColumn>& gridColumns, int fieldCount) : writer_(gridColumns, fieldCount) {}

    QString rowLimitMessage(qsizetype records) const override { return writer_.rowLimitMessage(records); }
    // The records that fit under the title rows: 65535 with one title row.
    qsizetype recordLimit() const override { return biffSheetRows - writer_.titleRows(); }
    // The save file writes aside and replaces the target only on commit, so an existing file
    // survives a failed export.
    bool open(const QString& fileName) override {
        file_ = std::make_unique<QSaveFile>(fileName);
        if (!file_->open(QIODevice::WriteOnly)) {
            error_ = file_->errorString();
            return false;
        }
        return writer_.begin(file_.get());
    }
    bool writeRecord(const QVariantList& values) override { return writer_.writeRecord(values); }
    // When the stream fails, the pending file is dropped and the writer's reason remains available
    // through errorString().
    bool commit() override {
        if (!writer_.finish()) {
            cancel();
            return false;
        }
        if (!file_->commit()) {
            error_ = file_->errorString();
            return false;
        }
        return true;
    }
    void cancel() override {
        if (file_)
            file_->cancelWriting();
    }
    int recordsWritten() const override { return writer_.recordsWritten(); }
    // Reasons are tried in order: this object's own message, then the file's error, then the
    // writer's.
    QString errorString() const override {
        if (!error_.isEmpty())
            return error_;
        if (file_ && file_->error() != QFileDevice::NoError)
            return file_->errorString();
        return writer_.errorString();
    }

private:
    BiffWorksheetWriter writer_;
    std::unique_ptr<QSaveFile> file_;
    QString error_;
};

}  // namespace

std::unique_ptr<WorksheetFile> biffWorksheetFile(const QList<GridColumn>& gridColumns, int fieldCount) {
    return std::make_unique<BiffFile>(gridColumns, fieldCount);
}

bool writeBiffWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns, const QString& fileName,
                        QString* error, const BiffExportOptions& options) {
    return writeWorksheet(model, *biffWorksheetFile(gridColumns, model.columnCount()), fileName, error, options);
}
