#include "app/ui/read_only_grid.h"

#include <QTableView>

QTableView* makeReadOnlyGrid(QWidget* parent, QAbstractItemModel* model, const QString& objectName) {
    auto* grid = new QTableView(parent);
    if (!objectName.isEmpty())
        grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}
