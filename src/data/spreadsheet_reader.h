#pragma once
// Reads the first worksheet of a spreadsheet file: legacy Excel workbooks
// (.xls, an OLE compound file with a BIFF stream) and Office Open XML
// workbooks (.xlsx, a zip of XML parts). The format is told by the file's
// first bytes, not by its name.
//
// A cell is kept with its kind, and its text is what an import stores:
//  - numbers without exponent or a trailing ".0" (13800138000, 1001, 4.5);
//  - texts as stored, leading zeros kept ("00123");
//  - dates as "yyyy-MM-dd", date-times as "yyyy-MM-dd hh:mm:ss", times of
//    day as "hh:mm:ss" (both the 1900 and the 1904 date systems);
//  - booleans as "TRUE"/"FALSE".
// The used range runs from A1 to the last row and column holding a value.
//
// A file that is not a spreadsheet, is encrypted, is truncated or holds a
// part that would unpack past a sane size is refused with a message that
// says why; the caller then writes nothing.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace spreadsheet {

struct Cell {
    enum class Kind { Empty, Text, Number, Boolean, Date, DateTime, Time };
    Kind kind = Kind::Empty;
    QString text;       // the value as an import stores it (see above)
    double number = 0;  // numbers, booleans (1/0) and date serials
    bool isEmpty() const { return kind == Kind::Empty; }
};

class Sheet {
public:
    // Rows and columns of the used range, from A1.
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    // The cell at a 1-based row and column; an empty cell outside the range.
    const Cell& cell(int row, int column) const;
    // The trimmed text of a cell.
    QString text(int row, int column) const;

    void set(int row, int column, Cell value);

private:
    QVector<QVector<Cell>> rows_;
    int columns_ = 0;
};

struct Limits {
    // No part of an .xlsx may unpack past this many bytes, nor the whole
    // workbook past totalBytes: a few hundred thousand rows fit well.
    qint64 partBytes = 512LL * 1024 * 1024;
    qint64 totalBytes = 1024LL * 1024 * 1024;
};

struct ReadOutcome {
    std::optional<Sheet> sheet;
    QString error;  // why the file was refused; empty when sheet is set
    // The worksheet of an .xlsx was read straight from its bytes; false when
    // the general XML reader read it (a sheet laid out in a way the fast
    // scanner does not know, or a faulty one, and every .xls).
    bool scanned = false;
};

ReadOutcome read(const QString& path, const Limits& limits = {});
// For tests: read every .xlsx worksheet with the general XML reader alone
// (false), or scan it first (true, the default), to compare the two.
void setScanning(bool on);

// The text of a number as a spreadsheet shows it in "General": the
// shortest digits that read back to the same value, never an exponent.
QString numberText(double value);

// The date or date-time of a serial day number of the workbook's date
// system (1900: serial 1 is 1900-01-01; 1904: serial 0 is 1904-01-01).
Cell dateCell(double serial, bool system1904, bool hasDate, bool hasTime);

// True when an Excel number format shows a date or a time of day.
bool isDateFormat(const QString& formatCode);
bool isBuiltInDateFormat(int numFmtId);

}  // namespace spreadsheet
