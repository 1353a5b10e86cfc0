#pragma once
// The main window TFrm: the frame every screen lives in.

#include <QMainWindow>

class QLabel;

class TFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm(QWidget* parent = nullptr);
    // Opens the screen registered under an action name in its pattern.
    void runAction(const QString& action);

private:
    QLabel* m_operatorPane;
};
