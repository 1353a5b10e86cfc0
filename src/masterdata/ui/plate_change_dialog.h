#pragma once
// PlateChangeDialog ("修改车牌号"): gives a vehicle a new plate. Only the vehicle
// register changes; documents keep the plate they recorded.

#include "app/ui/form_dialog.h"

class QLabel;

class PlateChangeDialog : public FormDialog {
    Q_OBJECT
public:
    // oldPlate is shown in labycp; ownerCode is the vehicle's stored owner.
    PlateChangeDialog(const QString& oldPlate, const QString& ownerCode, QWidget* parent = nullptr);
    QString newPlate() const { return m_newPlate; }
    void confirmClicked();

private:
    QLabel* m_oldPlate;
    QString m_owner;
    QString m_newPlate;
};
