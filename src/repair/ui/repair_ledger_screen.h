#pragma once
// The repair ledger tab (维修业务台账): the repair orders by reception date
// and progress, coloured by their progress, with the items and the issued
// parts of the chosen order below, and every action on an order. The
// screens of the order, its settlement and its requisitions take their
// order from the ledger's choice (selectedOrder).

#include "app/ui/list_screen.h"
#include "repair/dispatch.h"
#include "repair/ledger.h"

#include <QPointer>

class QPushButton;
class QTableView;
class QToolButton;
class RepairItemGrid;
class SqlTableModel;

class RepairLedgerScreen : public ListScreen {
    Q_OBJECT
public:
    explicit RepairLedgerScreen(QWidget* parent = nullptr);

    // The chosen order's row (every wx_receive column); empty when none.
    QVariantMap selectedOrder() const;
    // 开始查询: the list again with the filters as they are.
    void search();
    // "短信提醒客户提车": the pick-up reminder of the chosen order.
    void remindPickUp();
    // Chooses an order in the list and shows its details; false when the
    // filters do not list it.
    bool showOrder(const QString& wxNo);

    RepairItemGrid* itemGrid() const { return m_items; }
    QTableView* partsGrid() const { return m_partsGrid; }
    QWidget* detailArea() const { return m_detail; }

    // Opens the repair order screen for the ledger's chosen order: the
    // order's own screens install it (mode "WXD" new, "WXDXG" modify,
    // "CKWXD" view); without it those actions are unavailable.
    using OrderOpener = std::function<void(QWidget* parent, const QString& mode, const QVariantMap& order)>;
    static void setOrderOpener(OrderOpener opener);

protected:
    void firstShow() override;

private:
    void showDetails();
    void reloadItems();
    void newOrder();
    void modifyOrder();
    void viewOrder();
    void settle();
    void voidOrder();
    void addItem();
    void deleteItem();
    void dispatchItems();
    void requisition(const QString& action);
    void itemEdited(const QString& xmdm, const dispatch::ItemWork& work);
    bool refusedFor(int orderAction, bool warning = false);
    void openAction(const QString& action);

    ledger::StateColours m_colours;
    RepairItemGrid* m_items = nullptr;
    SqlTableModel* m_parts = nullptr;
    QTableView* m_partsGrid = nullptr;
    QWidget* m_detail = nullptr;
    QWidget* m_itemButtons = nullptr;
    QPushButton* m_sms = nullptr;
    QString m_shownOrder;
    QString m_defaultMechanic;
    bool m_listed = false;  // shown once, so its filters hold their dates
};

// The open ledger tab, or none.
RepairLedgerScreen* openRepairLedger();
