#pragma once
// Stock-in lines from a spreadsheet: the first sheet, titles in row 1 (15
// columns in the sample's order, compared trimmed), one line per data row.
// The titles are checked first; then every data row must have its code,
// name and origin, a quantity above 0 and prices that are numbers of 0 or
// more, and a part the catalogue lacks must pass the parts editor's checks
// (name and unit lengths, number limits); a refusal names the row (and the
// field) and nothing is taken. A part the catalogue lacks comes with what is needed to
// create it when the stock-in completes (never before: a discarded document
// leaves no part behind). Rows of the same code and origin become one line:
// quantities added, the first row's prices kept.

#include "data/database.h"
#include "data/outcome.h"
#include "data/spreadsheet_reader.h"
#include "purchase/stock_in.h"

#include <functional>

namespace stockin {

QStringList importTitles();
QString importSampleFile();
bool writeImportSample(const QString& path, QString* error);

// Called after each row read with its number (from 1) and the data rows.
using ImportProgress = std::function<void(int row, int rows)>;

Posted<QList<Line>> importLines(const Db& db, const spreadsheet::Sheet& sheet, const ImportProgress& progress = {});

// The document's lines with the imported ones: a part already on it gets the
// quantity added and keeps its prices; others are appended.
QList<Line> mergeLines(QList<Line> document, const QList<Line>& imported);

}  // namespace stockin
