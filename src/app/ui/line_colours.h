#pragma once
// Row colours of a list's grid. colourRows draws each row's text in the
// colour a function gives for it (an invalid colour: the grid's own), and
// keeps the grid's own cell behaviour (a cut value shown whole as its tool
// tip).
//
// colourLinesByQuantity is the rule of the line queries: a line with a
// negative quantity (a return) is drawn red, or blue when it passed by no
// warehouse (kfcode -1); with colourDirect, a positive line that passed by
// no warehouse is drawn green. Without colourDirect only returns through a
// warehouse are coloured.

#include <QColor>
#include <QString>
#include <functional>

class ListModel;
class ListScreen;
class QTableView;

namespace ui {
using RowColour = std::function<QColor(const ListModel& rows, int row)>;
void colourRows(QTableView* grid, RowColour colourOf);
void colourLinesByQuantity(ListScreen* screen, const QString& qtyColumn, bool colourDirect);
}  // namespace ui
