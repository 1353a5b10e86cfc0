#pragma once
// Pieces the stock summary tabs share: a read-only grid over a model that
// shows its captions before the first query, and a warehouse list with an
// empty first entry (nothing chosen yet).

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QComboBox;
class QDate;
class QDateEdit;
class QObject;
class QTableView;
class QWidget;
class SqlTableModel;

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

}  // namespace summaryui
