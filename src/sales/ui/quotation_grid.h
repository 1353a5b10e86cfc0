#pragma once
// The grids the quotation screens share: which columns of a result a grid
// shows, in which order and under which titles; the others are hidden.

#include "data/sql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QDateEdit;
class QTableView;
class QWidget;
class SqlTableModel;

namespace quotation_ui {

using Columns = QList<QPair<QString, QString>>;  // column, title

// The stored quotations as the open dialog and the query list them.
const Columns& headerColumns();
// The lines of a quotation (the screen's, the dialog's and the viewer's).
const Columns& lineColumns();
// The same columns and titles as plain text, for a viewer's setup.
const QList<QPair<const char*, const char*>>& lineColumnNames();

// Shows `table` in the grid with only `columns`, in their order.
void showTable(QTableView* grid, SqlTableModel* model, const SqlTable& table, const Columns& columns);

// A date field that may be left empty: it shows nothing until a date is
// chosen (and again after clear()).
QDateEdit* makeOptionalDate(QWidget* parent, const QString& objectName);
// The date of such a field, none while it is empty.
std::optional<QDate> optionalDate(const QDateEdit* edit);
void clearOptionalDate(QDateEdit* edit);

}  // namespace quotation_ui
