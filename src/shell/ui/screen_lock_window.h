#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The screen lock: hides the program behind the signed-in operator's password.
class ScreenLockWindow : public QDialog {
    Q_OBJECT
public:
    explicit ScreenLockWindow(QWidget* parent = nullptr);
    // Loads the picture; false after the message when it is missing.
    bool prepare();
    bool isLocked() const { return m_locked; }

public slots:
    void unlock();
    void reject() override;  // Esc does not close the lock

private:
    QLineEdit* m_password;
    QLabel* m_picture;
    bool m_locked = true;
};
