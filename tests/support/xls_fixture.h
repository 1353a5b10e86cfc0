#pragma once
// Legacy .xls workbooks written record by record for tests: a BIFF8
// workbook stream (shared strings, numbers, a date style) in a version 3
// compound file, as a spreadsheet program saves one.

#include <QByteArray>
#include <QList>
#include <QVariant>

struct XlsCell {
    int row, column;  // from 0
    QVariant value;   // QString: a shared string; double: a number
    int xf = 0;       // 1 is the date style
};

// The file's bytes; a password record makes it an encrypted workbook.
QByteArray xlsWorkbook(const QList<XlsCell>& cells, bool system1904 = false, bool withPassword = false);
