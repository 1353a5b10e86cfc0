#pragma once
// Export of any grid to a spreadsheet file (.xlsx, or the legacy .xls when
// the name ends so): asks before overwriting, shows the progress window,
// writes the worksheet and opens the file through the desktop.

#include <QString>
#include <QVariantList>

#include <functional>

class QTableView;
class ListModel;

// Writes the view's rows to fileName. Does nothing when the view has no
// rows or the name is empty. Returns true when a file was written.
bool exportGridToFile(QTableView* view, const QString& fileName, bool showProgress = true);

// Asks for a file name (.xlsx offered first, .xls second; ".xlsx" is
// appended when the name has neither), then exports.
bool exportGridWithDialog(QTableView* view, const QString& suggestedName = QString());

// Exports every row of a list (not only the rows the grid has fetched), in
// the grid's order of columns and rows, after asking for a file name.
bool exportListWithDialog(QTableView* view, const ListModel& rows, const QString& suggestedName = QString());

// Rows to export that a grid does not hold whole: a list's, or a result
// read a page at a time.
struct ExportRows {
    int columnCount = 0;
    // The number of rows, counted up to cap + 1; empty when only reading the
    // rows tells (they are then counted as they are written).
    std::function<int(int cap)> countUpTo;
    // Hands every row to `row`, in order, until it returns false.
    std::function<void(const std::function<bool(const QVariantList&)>& row)> forEachRow;
};
// Exports those rows in the grid's order of columns after asking for a
// file name.
bool exportRowsWithDialog(QTableView* view, const ExportRows& rows, const QString& suggestedName = QString());
