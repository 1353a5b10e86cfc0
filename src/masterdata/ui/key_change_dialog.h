#pragma once
// PartKeyChangeDialog: renames a part's (code, origin) pair throughout the database
// in one transaction (parts::changePartKey).

#include "app/ui/form_dialog.h"

class PartKeyChangeDialog : public FormDialog {
    Q_OBJECT
public:
    PartKeyChangeDialog(const QString& oldCode, const QString& oldArea, QWidget* parent = nullptr);
    QString newCode() const { return m_newCode; }
    QString newArea() const { return m_newArea; }
    void confirmClicked();

private:
    QString m_newCode;
    QString m_newArea;
};
