#pragma once
// Spreadsheet files read back by a real spreadsheet program.

#include <QString>
#include <QStringList>

// The lines of a spreadsheet file as LibreOffice Calc converts it to CSV
// (UTF-8, comma-separated), its profile kept in `workFolder`. Empty with
// `skipped` set when LibreOffice is not installed.
QStringList libreOfficeCsvLines(const QString& file, const QString& workFolder, bool* skipped);
