#pragma once
// The right-aligned button row of a dialog: an OK-kind and a cancel-kind
// button with their object names. Neither is a default button, so Enter in
// a field never closes the dialog by accident.

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

struct DialogButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons makeDialogButtons(QWidget* parent, const QString& okName, const QString& okCaption,
                                const QString& cancelName, const QString& cancelCaption);
