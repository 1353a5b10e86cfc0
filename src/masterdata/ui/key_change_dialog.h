#pragma once
// PartKeyChangeDialog: renames a part's (code, origin) pair throughout the database
// in one transaction (parts::changePartKey).

#include <QDialog>

class QComboBox;
class QLineEdit;

class PartKeyChangeDialog : public QDialog {
    Q_OBJECT
public:
    PartKeyChangeDialog(const QString& oldCode, const QString& oldArea, QWidget* parent = nullptr);
    QString newCode() const { return m_newCode; }
    QString newArea() const { return m_newArea; }
    void confirmClicked();

private:
    QLineEdit* m_oldCode;
    QLineEdit* m_oldArea;
    QLineEdit* m_code;
    QComboBox* m_area;
    QString m_newCode;
    QString m_newArea;
};
