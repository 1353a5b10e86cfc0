#pragma once
// The settlement bill of the ledger's chosen order (维修结算单), the dialog
// that adds a part to it (配件编辑) and the viewer of a settled order's bill
// (维修单查看). The bill holds its items and part lines in memory; nothing is
// written until 收款, 收银 or 返修 (see repair/settlement.h).

#include "app/ui/form_dialog.h"
#include "repair/settlement.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class SettlementBill : public QDialog {
    Q_OBJECT
public:
    explicit SettlementBill(QWidget* parent = nullptr);

    // Loads the bill of an order (the ledger's chosen one when opened from
    // the ledger or the menu): refused with the reason when the order is not
    // in the workshop or completed.
    void setOrder(const QString& wxNo);
    // 取消: the bill loaded again, edits discarded.
    void reload();
    // 打开: another order's bill, chosen from the orders in 在修 or 竣工.
    void openOther();
    const settlement::Bill& bill() const { return m_bill; }
    QTableWidget* itemGrid() const { return m_itemGrid; }
    QTableWidget* partGrid() const { return m_partGrid; }

    // Leaving the item grid: every item's amount again and today's
    // completion time; an item without hours stops with "请输入工时。".
    bool leaveItemGrid();
    // Reads the fee fields and shows tax, total and amount due; false (with
    // the message shown and nothing changed) when a field is not a number
    // or out of its range.
    bool recalculate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(bool announceRefusal);
    void applyPermissions();
    void showBill();
    void showItems();
    void showParts();
    void showTotals();
    void itemCellChanged(int row, int column);
    void partCellChanged(int row, int column);
    void addPart();
    void deletePart();
    void rememberRemark(bool fixed);
    void settleAndPay();
    void handToCashier();
    void sendBack();
    void print(bool preview);
    void searchLedger();
    QLineEdit* field(const QString& name) const { return m_fields.value(name); }

    QString m_wxNo;
    settlement::Bill m_bill;
    bool m_actionsAllowed = false;
    bool m_filling = false;
    QHash<QString, QLineEdit*> m_fields;
    QComboBox* m_reason;
    QPlainTextEdit* m_remark;
    QCheckBox* m_remarkFixed;
    QTableWidget* m_itemGrid;
    QTableWidget* m_partGrid;
    QToolButton* m_addPart;
    QToolButton* m_deletePart;
    QHash<QString, QToolButton*> m_tools;
};

// 配件编辑: a part added on the bill (no stock, no cost).
class SettlementPartDialog : public FormDialog {
    Q_OBJECT
public:
    SettlementPartDialog(settlement::Bill& bill, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();
    settlement::Bill& m_bill;
};

// 维修单查看: a settled order's bill as stored, read-only, with its print.
class SettlementViewer : public QDialog {
    Q_OBJECT
public:
    explicit SettlementViewer(QWidget* parent = nullptr);
    void setOrder(const QString& wxNo);
    QTableWidget* itemGrid() const { return m_itemGrid; }
    QTableWidget* partGrid() const { return m_partGrid; }

private:
    void print();
    settlement::StoredBill m_stored;
    QHash<QString, QLineEdit*> m_fields;
    QPlainTextEdit* m_remark;
    QTableWidget* m_itemGrid;
    QTableWidget* m_partGrid;
};
