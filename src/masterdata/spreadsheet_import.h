#pragma once
// Master data brought in from a spreadsheet prepared after a sample:
// vehicles with their owners, customers, suppliers and parts. Only the
// first worksheet is read; row 1 holds titles; columns are taken by
// position; reading ends at the first row whose key cell is empty (for
// parts: whose code, name or origin is empty).
//
// Each import is one posting: stored whole or not at all. A row that
// cannot be stored (a plate already on file or twice in the sheet, a
// number column holding text, a part name too long for the catalogue)
// fails the whole import with a message naming the row.
//
// Imported customers and suppliers get codes of their own: the prefix,
// eight digits and "D" and a serial from 10001 within the import. The
// eight digits are today's date for the first import, then the last
// imported block's digits plus one, so every import has a block of its own.

#include "data/database.h"
#include "data/outcome.h"
#include "data/spreadsheet_reader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace sheetimport {

enum class Kind { Vehicles, Customers, Suppliers, Parts };

// A part not imported because the catalogue (or an earlier row of the same
// sheet) already holds its code and origin.
struct DuplicatePart {
    QString pjcode;
    QString pjname;
    QString parea;
};

struct Result : Outcome {
    int imported = 0;
    QList<DuplicatePart> duplicates;

    static Result failure(const QString& message) {
        Result r;
        r.ok = false;
        r.message = message;
        return r;
    }
};

// The data rows the dialog announces: the used range's rows less the title row.
int dataRows(const spreadsheet::Sheet& sheet);

// Called after each row read with its number (from 1) and dataRows().
using Progress = std::function<void(int row, int rows)>;

// Stores the sheet's rows; `now` stamps the customers' registration.
Result importSheet(Database& db, Kind kind, const spreadsheet::Sheet& sheet, const QDateTime& now,
                   const Progress& progress = {});

// The first code of an import's block: "KH_" or "GYS_" + eight digits + "D10001".
QString firstCode(const Db& db, Kind kind, const QDate& today);

// The sample workbook of an import, delivered in the program folder: its
// file name, and its titles in the order the import takes the columns.
QString sampleFileName(Kind kind);
QStringList sampleTitles(Kind kind);
// Writes the sample (titles and one example row) to `path`.
bool writeSample(Kind kind, const QString& path, QString* error);

namespace msg {
inline QString failed() { return QStringLiteral("数据导入失败，请检查Excel文件格式是否符合要求。"); }
inline QString done() { return QStringLiteral("数据导入成功!"); }
}  // namespace msg

}  // namespace sheetimport
