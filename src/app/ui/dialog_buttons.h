#pragma once
// The right-aligned button row of a dialog: an OK-kind and a cancel-kind
// button with their object names. Neither is a default button, so Enter in
// a field never closes the dialog by accident.

#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

struct DialogButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons makeDialogButtons(QWidget* parent, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption);

// A text tool button of a screen's tool bar; its handler runs guarded (an
// error is logged and shown, the screen goes on).
QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& caption,
                            std::function<void()> handler);

// One button of a tool row.
struct ToolEntry {
    QString name;
    QString caption;
    std::function<void()> run;  // runs guarded, as makeToolButton's handler
};
// The tool row across the top of a screen that is not a list screen: text
// tool buttons in the given order, left-aligned.
QHBoxLayout* makeToolRow(QWidget* parent, const QList<ToolEntry>& tools);
