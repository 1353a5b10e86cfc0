/*
 * Makes one tool button per entry in list order and ends the row with a stretch that keeps the
 * buttons to the left.
 */
#include "finance/ui/tool_row.h"

#include "app/ui/dialog_buttons.h"

#include <QHBoxLayout>
#include <QToolButton>

QHBoxLayout* makeToolRow(QWidget* parent, const QList<ToolEntry>& tools) {
    auto* row = new QHBoxLayout;
    for (const ToolEntry& tool : tools)
        row->addWidget(makeToolButton(parent, tool.name, tool.caption, tool.run));
    row->addStretch();
    return row;
}
