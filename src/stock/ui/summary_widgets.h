#pragma once
// Pieces the stock summary tabs share: a read-only grid over a model that
// shows its captions before the first query, a warehouse list with an
// empty first entry (nothing chosen yet), and the state line under a grid
// read a page of parts at a time.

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
class PartPagesModel;
class SqlTableModel;
class SqlTable;

namespace summaryui {

// A model with these columns and captions and no rows yet.
SqlTableModel* captionedModel(QObject* parent, const QList<QPair<QString, QString>>& columns);
// The same, read a page of parts at a time.
PartPagesModel* captionedPagesModel(QObject* parent, const QList<QPair<QString, QString>>& columns);
// A read-only grid choosing whole rows.
QTableView* readOnlyGrid(QWidget* parent, const QString& objectName, SqlTableModel* model);
// A date field showing yyyy-MM-dd with a calendar.
QDateEdit* dateField(QWidget* parent, const QString& objectName, const QDate& date);
QComboBox* warehouseList(QWidget* parent, const QString& objectName);
// Fills the lists with the warehouse names after an empty entry.
void fillWarehouses(const QList<QComboBox*>& lists);
// The code of the chosen warehouse; none while the empty entry is chosen.
std::optional<int> chosenWarehouse(const QComboBox* list);
// What the state line under a grid read a page of parts at a time says:
// that reading a page failed, that it is looking for rows, that more come
// as it is scrolled, or nothing once every part has been read.
QString pagesState(const PartPagesModel& model);

}  // namespace summaryui
