#pragma once
// The dispatch screen (维修派工): the orders in the workshop, the chosen
// order's customer and vehicle, and its items, which the foreman dispatches
// to mechanics, completes, stops and resumes one by one or all at once.
// Every action is written when it is taken (see repair/dispatch.h); a
// completed order leaves the list. Beside it, the viewer of the parts
// issued to the order (领料明细).

#include "data/outcome.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QLineEdit;
class QMenu;
class QTableView;
class QLabel;
class RepairItemGrid;
class SqlTableModel;

class RepairDispatchScreen : public QDialog {
    Q_OBJECT
public:
    explicit RepairDispatchScreen(QWidget* parent = nullptr);

    // The list again with the search text as it is.
    void refresh();
    QString currentOrder() const;
    bool chooseOrder(const QString& wxNo);
    RepairItemGrid* itemGrid() const { return m_items; }
    QTableView* orderGrid() const { return m_orders; }
    QMenu* itemMenu() const { return m_menu; }

    // The history of a vehicle's settled orders, opened by 历史档案; the
    // order's own screens install it. Without it the button is unavailable.
    using HistoryOpener = std::function<void(QWidget* parent, const QString& plate)>;
    static void setHistoryOpener(HistoryOpener opener);

    // The actions of the item menu, also reached by the tool bar.
    void dispatchItem();
    void completeItem();
    void stopItem();
    void resumeItem();
    void deleteItem();
    void addItem();
    void dispatchAll();
    void completeAll();
    void showIssuedParts();

private:
    void showOrder();
    void reloadItems();
    void singleAction(int action);
    void afterAction(const Outcome& result);

    QLineEdit* m_search;
    QTableView* m_orders;
    SqlTableModel* m_orderModel;
    RepairItemGrid* m_items;
    QMenu* m_menu;
    QHash<QString, QLineEdit*> m_details;
};

// 领料明细: the parts issued to an order and given back, with their total.
class IssuedPartsViewer : public QDialog {
    Q_OBJECT
public:
    IssuedPartsViewer(const QString& wxNo, const QString& plate, const QString& customer, QWidget* parent = nullptr);
    QTableView* grid() const { return m_grid; }

private:
    QTableView* m_grid;
    SqlTableModel* m_model;
};
