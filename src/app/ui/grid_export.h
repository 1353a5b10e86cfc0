#pragma once
// Export of any grid to a spreadsheet file (.xlsx, or the legacy .xls when
// the name ends so): asks before overwriting, shows the progress window,
// writes the worksheet and opens the file through the desktop.

#include <QString>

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
