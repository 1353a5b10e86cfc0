#pragma once
// Pieces the stock summary tabs share: a read-only grid over a model that
// shows its captions before the first query, and a warehouse list with an
// empty first entry (nothing chosen yet), and the grid's rows replaced by
// the whole result that was worked out beside the screen.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QDate;
class QDateEdit;
class QObject;
class QTableView;
class QWidget;
class SqlTableModel;
class SqlTable;

namespace summaryui {

// A model with these columns and captions and no rows yet.
SqlTableModel* captionedModel(QObject* parent, const QList<QPair<QString, QString>>& columns);
// A read-only grid choosing whole rows.
QTableView* readOnlyGrid(QWidget* parent, const QString& objectName, SqlTableModel* model);
// A date field showing yyyy-MM-dd with a calendar.
QDateEdit* dateField(QWidget* parent, const QString& objectName, const QDate& date);
QComboBox* warehouseList(QWidget* parent, const QString& objectName);
// Fills the lists with the warehouse names after an empty entry.
void fillWarehouses(const QList<QComboBox*>& lists);
// The code of the chosen warehouse; none while the empty entry is chosen.
std::optional<int> chosenWarehouse(const QComboBox* list);
// The grid's first rows give way to the whole result (or to the first rows
// with a totals row under them): the rows shown stay where they are, the
// place in the grid and the chosen row are kept.
// `arranged` hides the columns again after the model is reset.
void showWholeResult(QTableView* grid, SqlTableModel* model, const SqlTable& rows,
                     const std::function<void()>& arranged);

}  // namespace summaryui
