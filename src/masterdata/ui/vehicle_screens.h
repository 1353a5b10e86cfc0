#pragma once
// Vehicle screens: the list tab VehicleListScreen (`TJB_carFrm`, "车辆信息管理")
// and the editor VehicleEditor (`TGX_carbjFrm`, "车辆信息编辑") that the vehicle list and the repair order
// open in their own modes.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/vehicles.h"

#include <QMap>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Vehicle editor. "增加" saves in the adding modes, "确定" in the editing
// modes. In the repair-order modes the editor hands the saved vehicle back
// through the repair-order write-back (and repairOrderVehicle()).
class VehicleEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode {
        ListNew,          // the vehicle list's "新增" (stays open for the next vehicle)
        ListEdit,         // the vehicle list's "修改"
        RepairOrderNew,   // the repair order adds a vehicle
        RepairOrderAdd,   // the repair order adds a vehicle for a new order
        RepairOrderEdit,  // the repair order edits the vehicle of its plate (setRepairPlate)
        Details,          // only shows
    };
    explicit VehicleEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    void setRepairPlate(const QString& plate) { m_repairPlate = plate; }
    void setRepairOrderWriteBack(std::function<void(const vehicles::RepairOrderVehicle&)> f) {
        m_repairWriteBack = std::move(f);
    }
    vehicles::RepairOrderVehicle repairOrderVehicle() const { return m_handedOver; }

    // Fills vehicle and owner fields from a row of the vehicle list (or of
    // vehicles::withOwner): texts trimmed, the dates from their columns.
    void setRecord(const QVariantMap& row) override;
    vehicles::VehicleDraft draft() const;
    bool ownerIsNew() const { return m_ownerNew; }

    void addClicked();                          // "增加"
    void lookupOwner();                         // leaving edtkhmc or Enter in it
    void pickOwner(const QString& searchText);  // "查询客户" / several matches
    void changePlate();                         // "修改车牌"

protected:
    void prepare() override;
    bool save() override;  // "确定"
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The owner's entry of a column of vehicles::ownerFields() (null for
    // the code, a label), and the text of any of them.
    QLineEdit* ownerEdit(const QString& column) const;
    QString ownerText(const QString& column) const;
    void setOwnerText(const QString& column, const QString& text);
    void setOwnerState(bool isNew);
    void fillOwner(const QVariantMap& customer);
    void resetForm();
    void loadLists();
    bool isAddingMode() const;

    QComboBox* m_brand;
    QComboBox* m_model;
    QMap<QString, QDateEdit*> m_dates;  // by column: cc_date, check_date, sb_date
    QMap<QString, QWidget*> m_owner;    // by column
    QLabel* m_ownerCode = nullptr;
    QLabel* m_ownerState;
    QPushButton* m_add;
    QPushButton* m_pick;
    QPushButton* m_replate;
    bool m_ownerNew = false;
    QString m_lookedUpName;
    QString m_repairPlate;
    vehicles::RepairOrderVehicle m_handedOver;
    std::function<void(const vehicles::RepairOrderVehicle&)> m_repairWriteBack;
    Mode m_mode = Mode::ListNew;
};

inline constexpr EditorModeCode<VehicleEditor::Mode> vehicleEditorModes[] = {
    {"JB", VehicleEditor::Mode::ListNew, EditorRole::Create},
    {"XG", VehicleEditor::Mode::ListEdit, EditorRole::Modify},
    {"WXD", VehicleEditor::Mode::RepairOrderNew, EditorRole::Create},
    {"WXDXZ", VehicleEditor::Mode::RepairOrderAdd, EditorRole::Create},
    {"WXDXG", VehicleEditor::Mode::RepairOrderEdit, EditorRole::Modify},
    {"XQ", VehicleEditor::Mode::Details, EditorRole::Details},
};

// Vehicle list tab. Deleting a vehicle offers to delete its owner too.
class VehicleListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit VehicleListScreen(QWidget* parent = nullptr);

private:
    void offerOwnerDelete(const QString& ownerCode);
};
