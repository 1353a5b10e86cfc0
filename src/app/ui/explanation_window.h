/*
 * Declares the dialog that explains the program at start-up.
 */
#pragma once

#include <QDialog>

// "启动时不显示" (softsetup.rjsm).
class ExplanationWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExplanationWindow(QWidget* parent = nullptr);
};
