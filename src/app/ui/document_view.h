#pragma once
// "单据查看" of a query screen: the current row's stored document shown in
// its viewer, from a tool button and from a double click on the grid.
//
//   ui::addViewButton(this, "ToolButton5", [this] { viewCurrent(); });
//   void MyQuery::viewCurrent() { ui::viewDocument<StockInViewer>(this, "rk_no"); }

#include "app/ui/list_screen.h"
#include "app/ui/modal.h"

#include <functional>

namespace ui {

// Shows the document whose number is the current row's `column` in a V (a
// dialog with bool load(number), which explains itself when it fails);
// nothing without a current row.
template <class V>
void viewDocument(ListScreen* screen, const QString& column) {
    const QString number = screen->currentText(column);
    if (number.isEmpty())
        return;
    V viewer(screen);
    if (viewer.load(number))
        modal::run(viewer);
}

// The "单据查看" button of the list and a double click on its grid, both running `view`.
void addViewButton(ListScreen* screen, const QString& buttonName, std::function<void()> view);

}  // namespace ui
