/*
 * Builds dialog and tool buttons, each parented to the given widget, and returns their rows as
 * layouts for the caller to place.
 */
#include "app/ui/dialog_buttons.h"

#include "app/ui/guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

DialogButtons makeDialogButtons(QWidget* parent, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption) {
    DialogButtons b;
    b.row = new QHBoxLayout;
    // The stretch goes in first, so both buttons are pushed to the right end of the row.
    b.row->addStretch();
    b.ok = new QPushButton(okCaption, parent);
    b.ok->setObjectName(okName);
    b.ok->setAutoDefault(false);
    b.cancel = new QPushButton(cancelCaption, parent);
    b.cancel->setObjectName(cancelName);
    b.cancel->setAutoDefault(false);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& caption,
                            std::function<void()> handler) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // An empty handler leaves the button unconnected; a given one is connected through ui::on.
    if (handler)
        ui::on(button, &QToolButton::clicked, button, std::move(handler));
    return button;
}

QHBoxLayout* makeToolRow(QWidget* parent, const QList<ToolEntry>& tools) {
    auto* row = new QHBoxLayout;
    for (const ToolEntry& tool : tools)
        row->addWidget(makeToolButton(parent, tool.name, tool.caption, tool.run));
    // The stretch after the buttons keeps them together at the left.
    row->addStretch();
    return row;
}
