#pragma once
// Vehicle screens: the list tab TJB_carFrm ("车辆信息管理") and the editor
// TGX_carbjFrm ("车辆信息编辑") that the vehicle list and the repair order
// open in their own modes.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/vehicles.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Vehicle editor. Modes: "JB" (list "新增"), "XG" (list "修改"), "WXD" and
// "WXDXZ" (repair order adds a vehicle), "WXDXG" (repair order edits the
// vehicle of its plate, set with setRepairPlate), "XQ" details only.
// "增加" saves in the adding modes, "确定" in the editing modes. In the
// repair-order modes the editor hands the saved vehicle back through the
// repair-order write-back (and repairOrderVehicle()).
class TGX_carbjFrm : public RecordEditor {
    Q_OBJECT
public:
    explicit TGX_carbjFrm(QWidget* parent = nullptr);

    void setRepairPlate(const QString& plate) { m_repairPlate = plate; }
    void setRepairOrderWriteBack(std::function<void(const vehicles::RepairOrderVehicle&)> f) { m_repairWriteBack = std::move(f); }
    // Called after a create in mode "JB" (the list requeries and positions).
    void setListWriteBack(std::function<void(const QString& plate)> f) { m_listWriteBack = std::move(f); }
    vehicles::RepairOrderVehicle repairOrderVehicle() const { return m_handedOver; }

    // Fills vehicle and owner fields from a row of the vehicle list (or of
    // vehicles::withOwner): texts trimmed, the dates from their columns.
    void fillFrom(const QVariantMap& row);
    vehicles::VehicleDraft draft() const;
    bool ownerIsNew() const { return m_ownerNew; }

    void addClicked();        // "增加"
    void lookupOwner();       // leaving edtkhmc or Enter in it
    void pickOwner(const QString& searchText);   // "查询客户" / several matches
    void changePlate();       // "修改车牌"

protected:
    void prepare() override;
    bool save() override;     // "确定"
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* ownerEdit(const QString& name) const;
    void setOwnerState(bool isNew);
    void fillOwner(const QVariantMap& customer);
    void resetForm();
    void loadLists();
    bool isAddingMode() const;

    QComboBox* m_brand;
    QComboBox* m_model;
    QDateEdit* m_ccDate = nullptr;
    QDateEdit* m_checkDate = nullptr;
    QDateEdit* m_sbDate = nullptr;
    QLabel* m_ownerCode;
    QLabel* m_ownerState;
    QPushButton* m_add;
    QPushButton* m_pick;
    QPushButton* m_replate;
    bool m_ownerNew = false;
    QString m_lookedUpName;
    QString m_repairPlate;
    vehicles::RepairOrderVehicle m_handedOver;
    std::function<void(const vehicles::RepairOrderVehicle&)> m_repairWriteBack;
    std::function<void(const QString&)> m_listWriteBack;
};

// Vehicle list tab.
class TJB_carFrm : public ListScreen {
    Q_OBJECT
public:
    explicit TJB_carFrm(QWidget* parent = nullptr);
    void addVehicle();
    void editVehicle();
    void showDetails();
    void deleteVehicle();

private:
    void runEditor(const QString& mode);
};
