#include "data/biff_export.h"
#include "data/text_helpers.h"

#include <QDataStream>
#include <QSaveFile>
#include <cstring>

namespace {

class BiffWriter {
public:
    QByteArray bytes;

    void bof() { record(0x0809, QByteArray::fromHex("0000100000000000")); }
    // The texts are GBK (code page 936). Saying so lets a spreadsheet program
    // on any system read them; without it, one outside a Chinese Windows
    // reads them as Western text.
    void codePage() { record(0x0042, QByteArray::fromHex("a803")); }
    void eof() { record(0x000A, {}); }

    void label(int row, int col, const QString& text) {
        QByteArray data = cell(row, col, 0);
        const QByteArray gbk = fitLabel(toGbk(text));
        appendU16(data, quint16(gbk.size()));
        data += gbk;
        record(0x0204, data);
    }

    void number(int row, int col, double value) {
        QByteArray data = cell(row, col, 0);
        char raw[8];
        std::memcpy(raw, &value, 8);   // x86 and ARM Linux are little-endian
        data.append(raw, 8);
        record(0x0203, data);
    }

    void integer(int row, int col, qint32 value) {
        QByteArray data = cell(row, col, 0);
        appendU32(data, quint32(value) * 4u + 2u);
        record(0x027E, data);
    }

    void blank(int row, int col) { record(0x0201, cell(row, col, 0x17)); }

private:
    static void appendU16(QByteArray& b, quint16 v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    }
    static void appendU32(QByteArray& b, quint32 v) {
        appendU16(b, quint16(v & 0xFFFF));
        appendU16(b, quint16(v >> 16));
    }
    static QByteArray cell(int row, int col, quint16 format) {
        QByteArray b;
        appendU16(b, quint16(row));
        appendU16(b, quint16(col));
        appendU16(b, format);
        return b;
    }
    // A label holds at most 255 bytes; cut before a character, never inside one.
    static QByteArray fitLabel(const QByteArray& gbk) {
        if (gbk.size() <= 255)
            return gbk;
        int cut = 0;
        while (cut < gbk.size()) {
            const int step = static_cast<unsigned char>(gbk[cut]) >= 0x81 ? 2 : 1;
            if (cut + step > 255)
                break;
            cut += step;
        }
        return gbk.left(cut);
    }
    void record(quint16 type, const QByteArray& data) {
        appendU16(bytes, type);
        appendU16(bytes, quint16(data.size()));
        bytes += data;
    }
};

// Integer cells hold 30 bits; larger whole numbers go into floating cells.
bool fitsIntegerCell(qlonglong v) { return v >= -(1 << 29) && v < (1 << 29); }

void writeValue(BiffWriter& w, int row, int col, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        w.blank(row, col);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        if (fitsIntegerCell(value.toLongLong()))
            w.integer(row, col, qint32(value.toLongLong()));
        else
            w.number(row, col, value.toDouble());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.number(row, col, value.toDouble());
        return;
    case QMetaType::QByteArray:
        w.label(row, col, QString());
        return;
    default:
        w.label(row, col, value.toString());
    }
}

}  // namespace

QByteArray biffWorksheetBytes(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                              const BiffExportOptions& options) {
    // Field order: the grid's columns, then the model's other columns.
    QList<GridColumn> fields;
    QList<bool> inGrid(model.columnCount(), false);
    for (GridColumn c : gridColumns) {
        if (c.field < 0 || c.field >= model.columnCount())
            continue;
        if (c.title.contains(QStringLiteral("*****")))
            c.visible = false;
        inGrid[c.field] = true;
        fields << c;
    }
    for (int f = 0; f < model.columnCount(); ++f)
        if (!inGrid[f])
            fields << GridColumn{f, QString(), true};

    BiffWriter w;
    w.bof();
    w.codePage();

    // Title rows. Each visible grid column's title parts stand above its own
    // data column, so a hidden column never shifts the titles off their data.
    int titleRows = 0;
    QList<QStringList> parts;
    for (const GridColumn& c : fields) {
        const bool titled = c.visible && inGrid[c.field];
        parts << (titled ? c.title.split(QLatin1Char('|')) : QStringList());
        titleRows = std::max(titleRows, int(parts.last().size()));
    }
    for (int r = 0; r < titleRows; ++r)
        for (int col = 0; col < fields.size(); ++col)
            if (fields[col].visible && inGrid[fields[col].field])
                w.label(r, col, r < parts[col].size() ? parts[col][r] : QString());

    for (int record = 0; record < model.rowCount(); ++record) {
        const int row = titleRows + record;
        for (int col = 0; col < fields.size(); ++col) {
            if (!fields[col].visible) {
                w.blank(row, col);
                continue;
            }
            writeValue(w, row, col, model.data(model.index(record, fields[col].field), Qt::EditRole));
        }
        if (options.progress)
            options.progress(record + 1);
    }
    w.eof();
    return w.bytes;
}

bool writeBiffWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                        const QString& fileName, QString* error, const BiffExportOptions& options) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(biffWorksheetBytes(model, gridColumns, options));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
