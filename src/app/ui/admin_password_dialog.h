#pragma once
// AdminPasswordDialog: asks for the administrator's password before an
// action that cannot be undone (the data initialisation). It only gathers
// the password; the caller checks it.

#include <QDialog>

class QLineEdit;

class AdminPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdminPasswordDialog(const QString& purpose, QWidget* parent = nullptr);
    // The password as typed (not trimmed, as the sign-in takes it).
    QString password() const;

private:
    QLineEdit* m_password;
};
