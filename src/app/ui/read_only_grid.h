#pragma once
// The read-only grid every list, picker and code-table dialog shows: whole
// rows selected one at a time, no editing in place. A cell shows its value
// on one line; a value longer than its column is elided ("…") and shown
// whole as the cell's tool tip, so a long value never needs a wider column.
// By keys: Tab and Shift+Tab leave the grid, the arrows move the current
// row, and Enter on a row does what a double click does (when a double
// click does anything; otherwise Enter goes on to the window, e.g. to the
// dialog's default button).

#include <QString>

class DocumentLineModel;
class QAbstractItemModel;
class QTableView;
class QWidget;

QTableView* makeReadOnlyGrid(QWidget* parent, QAbstractItemModel* model, const QString& objectName = {});

// Sizes each column to its title and values, none wider than `widest`
// pixels (a longer value is elided), and makes the grid at least as wide as
// its columns, so a dialog of a few columns opens showing them all without
// scrolling sideways. Called once the rows are there.
void fitColumns(QTableView* grid, int widest);

// Hides the grid's columns its document line model marks hidden (a
// warehouse code, a cost price): a grid over a document's lines shows only
// the columns meant for every operator.
void hideMarkedColumns(QTableView* grid, const DocumentLineModel* model);

// Sizes each visible column to its title and the rows shown, at most
// `widest` pixels wide (longer texts show elided, whole in their tool tip);
// the grid itself keeps its width.
void sizeColumnsToContent(QTableView* grid, int widest);
