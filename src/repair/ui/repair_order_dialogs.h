#pragma once
// The small dialogs around the repair order: the vehicle query
// (TWX_clcxFrm) with its plate prompt (TWX_wxdcpFrm), the list of orders in
// 在修 to open for modify (TWX_dkwxdFrm), the repair-item chooser
// (TWX_wxxmlbFrm) with its new-item dialog (TWX_xmxzFrm) and the history of
// one vehicle's settled orders (TWX_wxdaFrm).

#include "app/ui/form_dialog.h"
#include "app/ui/picker_dialog.h"
#include "masterdata/vehicles.h"
#include "repair/repair_orders.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QTableView;
class SqlTableModel;

// 车辆查询: vehicles with their owners by six filters; the chosen row is read
// back with chosenVehicle() after Accepted. A vehicle without plate gets one
// through the plate prompt first; "增加" adds a vehicle through the vehicle
// editor and hands it back as the choice.
class VehicleQueryDialog : public PickerDialog {
    Q_OBJECT
public:
    explicit VehicleQueryDialog(QWidget* parent = nullptr);
    void setPlateFilter(const QString& plate);
    void search() { requery(); }
    QVariantMap chosenVehicle() const { return chosenRecord(); }
    // A vehicle added here, as the repair order takes it.
    std::optional<vehicles::RepairOrderVehicle> addedVehicle() const { return m_added; }
    void addVehicle();

protected:
    bool mayChoose(const QVariantMap& row) override;

private:
    std::optional<vehicles::RepairOrderVehicle> m_added;
};

// 请输入车牌号: gives a vehicle found by VIN and owner its plate.
class PlateDialog : public FormDialog {
    Q_OBJECT
public:
    explicit PlateDialog(const QVariantMap& vehicle, QWidget* parent = nullptr);
    QString plate() const;
    void confirm();

private:
    QVariantMap m_vehicle;
};

// 维修单列表: the orders in 在修 (or those of another list of orders, e.g.
// the ones a bill may be opened for); the chosen order's number is read back.
class OpenOrdersPicker : public PickerDialog {
    Q_OBJECT
public:
    explicit OpenOrdersPicker(QWidget* parent = nullptr);
    OpenOrdersPicker(const ListQuery& orders, QWidget* parent);
};

// 维修项目选择: the repair-item catalogue. The caller hands in how a chosen
// item is taken: `take(item, andReturn)` adds it to the caller's items and
// says whether it was taken (an item already held is not). "项目选中" (and a
// double click, Enter) takes the item and stays open; "选中返回" takes it and
// closes when it was taken.
class RepairItemPicker : public PickerDialog {
    Q_OBJECT
public:
    using Take = std::function<bool(const repairorder::Item& item, bool andReturn)>;
    RepairItemPicker(Decimal rate, Take take, QWidget* parent = nullptr);
    void pick(bool andReturn);
    void addCatalogueItem();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Decimal m_rate;
    Take m_take;
};

// 维修项目新增: a new catalogue item (code, name, hours).
class NewRepairItemDialog : public FormDialog {
    Q_OBJECT
public:
    explicit NewRepairItemDialog(QWidget* parent = nullptr);
    void add();
    QString code() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_hours;
};

// The settled orders of one plate and the items and parts of the chosen
// one: the repair order's tab "维修档案" and the history viewer. The orders
// show their settlement date from `settledDate` (js_date of the bill or
// sy_date of the cashier).
class RepairHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit RepairHistoryPanel(const QString& settledDate, QWidget* parent = nullptr);
    // Fills the panel, the vehicle as the newest order names it; false when
    // the plate has no settled order.
    bool load(const QString& plate);
    void showVehicle(const QString& plate, const QString& vin, const QString& customer, const QString& contact);
    void showOrder(int row);

private:
    QString m_settledDate;
    SqlTableModel* m_orders;
    SqlTableModel* m_items;
    SqlTableModel* m_parts;
    QTableView* m_ordersGrid;
};

// 历史维修档案: the history of one plate in a window of its own.
class RepairHistoryViewer : public QDialog {
    Q_OBJECT
public:
    explicit RepairHistoryViewer(QWidget* parent = nullptr);
    RepairHistoryPanel* panel() const { return m_panel; }

private:
    RepairHistoryPanel* m_panel;
};

// Opens the history of a plate, when it has one.
void openRepairHistory(QWidget* parent, const QString& plate);
