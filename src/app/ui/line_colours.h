#pragma once
// Colours of document lines in the line queries: a line with a negative
// quantity (a return) is drawn red, or blue when it passed by no warehouse
// (kfcode -1); with colourDirect, a positive line that passed by no
// warehouse is drawn green. Without colourDirect only returns through a
// warehouse are coloured.

#include <QString>

class ListScreen;

namespace ui {
void colourLinesByQuantity(ListScreen* screen, const QString& qtyColumn, bool colourDirect);
}
