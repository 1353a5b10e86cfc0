/*
 * Builds legacy .xls files in memory for tests, in two layers. workbookStream writes the BIFF8
 * records of a globals part and one worksheet, and compoundFile wraps those bytes as the only
 * stream of a compound file. Cell strings are gathered first, without duplicates, so the shared
 * string table and the string cells' indices come from the same list. The globals part must record
 * where the worksheet starts, so its size up to that point is worked out before the sheet record
 * is written. All integers go through le16 and le32, so they are little-endian.
 */
#include "support/xls_fixture.h"

#include <QStringList>
#include <QtEndian>
#include <cstring>

namespace {

QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
// Every record is a 16-bit type, a 16-bit length of the data and then the data; a record with 2
// data bytes is 6 bytes long.
QByteArray record(int type, const QByteArray& data) { return le16(type) + le16(int(data.size())) + data; }

// A string with a 16-bit length, always stored as UTF-16.
QByteArray biffString(const QString& s) {
    // The length counts UTF-16 code units, not bytes: "ab" gives a length of 2, the marker byte
    // and 4 bytes of text.
    QByteArray b = le16(int(s.size())) + QByteArray(1, '\x01');
    for (QChar c : s)
        b += le16(c.unicode());
    return b;
}

QByteArray workbookStream(const QList<XlsCell>& cells, bool system1904, bool withPassword) {
    const auto bof = [](int kind) {
        return record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
    };
    QStringList strings;
    for (const auto& c : cells)
        if (c.value.typeId() == QMetaType::QString && !strings.contains(c.value.toString()))
            strings << c.value.toString();
    QByteArray globals = bof(0x0005);
    if (withPassword)
        globals += record(0x002F, le16(0) + le16(0x1234) + le16(0x5678));
    globals += record(0x0042, le16(1200)) + record(0x0022, le16(system1904 ? 1 : 0));
    const QByteArray xfRest = QByteArray(14, '\0');
    globals += record(0x00E0, le16(0) + le16(0) + le16(0x0001) + xfRest);   // 0: General
    globals += record(0x00E0, le16(0) + le16(14) + le16(0x0001) + xfRest);  // 1: a date
    // Both counts at the head of the table are the number of distinct strings, because each string
    // is stored once however many cells use it.
    QByteArray sst = le32(quint32(strings.size())) + le32(quint32(strings.size()));
    for (const auto& s : strings)
        sst += biffString(s);
    globals += record(0x00FC, sst);
    // Keeps the stream above the compound file's small-stream size.
    globals += record(0x0089, QByteArray(4200, ' '));
    const QByteArray sheetName = QByteArray(1, '\x02') + QByteArray(1, '\x01') + le16(u'表') + le16(u'一');
    const int boundSheetSize = 4 + 6 + int(sheetName.size());
    const int eofSize = 4;
    // The worksheet starts right after the globals written so far, the sheet record and the end
    // record. With the two-character name, the sheet record is 4 + 6 + 6 = 16 bytes and the end
    // record is 4, so the offset is the current size plus 20.
    const quint32 sheetOffset = quint32(globals.size() + boundSheetSize + eofSize);
    globals += record(0x0085, le32(sheetOffset) + QByteArray(2, '\0') + sheetName);
    globals += record(0x000A, {});

    int lastRow = 0, lastColumn = 0;
    for (const auto& c : cells) {
        lastRow = std::max(lastRow, c.row + 1);
        lastColumn = std::max(lastColumn, c.column + 1);
    }
    QByteArray sheet =
        bof(0x0010) + record(0x0200, le32(0) + le32(quint32(lastRow)) + le16(0) + le16(lastColumn) + le16(0));
    for (const auto& c : cells) {
        const QByteArray at = le16(c.row) + le16(c.column) + le16(c.xf);
        if (c.value.typeId() == QMetaType::QString) {
            sheet += record(0x00FD, at + le32(quint32(strings.indexOf(c.value.toString()))));
        } else {
            QByteArray number(8, '\0');
            const double v = c.value.toDouble();
            std::memcpy(number.data(), &v, 8);
            sheet += record(0x0203, at + number);
        }
    }
    sheet += record(0x000A, {});
    return globals + sheet;
}

// A version 3 compound file: the FAT in sector 0, the directory in sector
// 1 and the one stream "Workbook" from sector 2.
QByteArray compoundFile(const QByteArray& stream) {
    constexpr quint32 endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noStream = 0xFFFFFFFF;
    // Whole 512-byte sectors the stream needs, rounded up: a 5000-byte stream takes 10.
    const int sectors = int((stream.size() + 511) / 512);
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0') + le16(0x003E) + le16(0x0003) + le16(0xFFFE) + le16(9) + le16(6) +
              QByteArray(6, '\0') + le32(0) + le32(1) + le32(1) + le32(0) + le32(4096) + le32(endOfChain) + le32(0) +
              le32(endOfChain) + le32(0) + le32(0);
    for (int i = 1; i < 109; ++i)
        header += le32(freeSector);
    // Sectors 0 and 1 get their own entries, and the stream's sectors then chain from sector 2,
    // each entry naming the next sector. For 10 sectors, the entries for sectors 2 to 10 point to
    // 3 to 11, and sector 11 ends the chain.
    QByteArray fat = le32(0xFFFFFFFD) + le32(endOfChain);
    for (int i = 0; i < sectors; ++i)
        fat += le32(i + 1 < sectors ? quint32(3 + i) : endOfChain);
    while (fat.size() < 512)
        fat += le32(freeSector);
    // Each entry is 128 bytes: the UTF-16 name padded to 64 bytes, the name's byte length with its
    // terminator (18 for "Workbook"), the type, one more byte, the links, zeroed fields, the start
    // sector and the size.
    const auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            e += le16(c.unicode());
        e = e.leftJustified(64, '\0');
        e += le16(name.isEmpty() ? 0 : int(name.size() + 1) * 2) + QByteArray(1, char(type)) + QByteArray(1, '\x01');
        e += le32(noStream) + le32(noStream) + le32(child) + QByteArray(16, '\0') + le32(0) + QByteArray(16, '\0') +
             le32(start) + le32(size) + le32(0);
        return e;
    };
    // The root's child is entry 1, the Workbook stream; the two empty entries bring the directory
    // to 512 bytes, one sector.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0) +
                           entry(QStringLiteral("Workbook"), 2, noStream, 2, quint32(stream.size())) +
                           entry({}, 0, noStream, 0, 0) + entry({}, 0, noStream, 0, 0);
    QByteArray body = stream;
    body.append(QByteArray(sectors * 512 - stream.size(), '\0'));
    return header + fat + directory + body;
}

}  // namespace

QByteArray xlsWorkbook(const QList<XlsCell>& cells, bool system1904, bool withPassword) {
    return compoundFile(workbookStream(cells, system1904, withPassword));
}
