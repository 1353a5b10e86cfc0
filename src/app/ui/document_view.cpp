/*
 * Registers one view action as both a tool button and the handler for a double click anywhere on
 * the screen's grid.
 */
#include "app/ui/document_view.h"

#include "app/ui/guard.h"

#include <QTableView>

namespace ui {
void addViewButton(ListScreen* screen, const QString& buttonName, std::function<void()> view) {
    screen->addButton(buttonName, QStringLiteral("单据查看"), view);
    ui::on(screen->grid(), &QTableView::doubleClicked, screen, std::move(view));
}
}  // namespace ui
