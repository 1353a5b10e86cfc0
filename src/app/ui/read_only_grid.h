#pragma once
// The read-only grid every list, picker and code-table dialog shows: whole
// rows selected one at a time, no editing in place.

#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

QTableView* makeReadOnlyGrid(QWidget* parent, QAbstractItemModel* model, const QString& objectName = {});
