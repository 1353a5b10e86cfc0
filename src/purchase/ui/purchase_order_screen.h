#pragma once
// PurchaseOrderScreen (`TJH_cgFrm`, "配件采购"): the tab where a purchase order
// is composed. It stands on DocumentScreen and mirrors a purchaseorder::
// Document: the supplier (PartyField with the "new" and "find" entries), the
// parts to order from (one warehouse's stock or all warehouses', searched by
// code, name, mnemonic or origin, in-use parts only on request, with the
// quantity issued on the days chosen, the current month at first) and the
// order's lines with their totals. A double click or Enter on a part opens
// PurchaseOrderLineEditor; "完成采购" opens PurchaseOrderDialog, whose "完成"
// stores the order through the shared completion flow and offers to print
// it. "单据打开" reopens one of the operator's stored orders for change (the
// same number and date are kept).
//
// PurchaseOrderLineEditor (`TJH_cgbjFrm`, "采购配件编辑"), PurchaseOrderDialog
// (`TJH_cgdFrm`, "采购单"), PurchaseOrderPicker (`TJH_cgddkFrm`, "采购单打开")
// and ReceiptHistoryDialog (`TJH_cglsrkFrm`, "历史入库情况") are its dialogs.

#include "app/ui/document_screen.h"
#include "app/ui/form_dialog.h"
#include "app/ui/picker_dialog.h"
#include "app/ui/record_editor.h"
#include "app/ui/search_panel.h"
#include "purchase/purchase_orders.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

class PurchaseOrderScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit PurchaseOrderScreen(QWidget* parent = nullptr);

    purchaseorder::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_search->model(); }
    QTableView* partsGrid() const { return m_search->grid(); }

    // "开始查询": the parts of the warehouse chosen (or of all warehouses);
    // without either, "请选择仓库或选择“不限仓库”".
    void searchParts();
    void addLineFromGrid();  // the line editor on the current part
    void openStoredOrder();  // "单据打开"
    void openOrder(const QString& number);
    void newPart();      // "新增配件"
    void showHistory();  // "历史入库"
    void finishOrder();  // "完成采购"

private:
    // The parts of the warehouse chosen now; nothing (and no rows) without one.
    void searchQuietly();
    std::optional<std::optional<int>> chosenWarehouse() const;

    purchaseorder::Document* m_doc;
    SearchPanel* m_search;
    PartyField* m_supplier;
    QComboBox* m_warehouse;
    QCheckBox* m_anyWarehouse;
    QDateEdit* m_issuedFrom;
    QDateEdit* m_issuedTo;
    bool m_stored = false;  // the last completion stored the order
};

class PurchaseOrderLineEditor : public RecordEditor {
    Q_OBJECT
public:
    explicit PurchaseOrderLineEditor(QWidget* parent = nullptr);
    void setDocument(purchaseorder::Document* document) { m_document = document; }
    // The part of the parts grid: its texts, safety stock and stock; the
    // quantity 0 and the reference price as the price.
    void setPart(const QVariantMap& partRow);
    const purchaseorder::Line& line() const { return m_line; }

protected:
    void prepare() override;
    bool save() override;

private:
    purchaseorder::Document* m_document = nullptr;
    purchaseorder::Line m_line;
};

class PurchaseOrderDialog : public FormDialog {
    Q_OBJECT
public:
    // `finish` runs the completion flow and says whether the order was stored.
    PurchaseOrderDialog(purchaseorder::Document* document, std::function<bool()> finish, QWidget* parent = nullptr);
    QString totalsText() const;

private:
    void done();
    purchaseorder::Document* m_doc;
    std::function<bool()> m_finish;
    QLabel* m_totals;
};

class PurchaseOrderPicker : public PickerDialog {
    Q_OBJECT
public:
    explicit PurchaseOrderPicker(QWidget* parent = nullptr);
    QString chosenNumber() const { return chosenRecord().value(QStringLiteral("cg_no")).toString().trimmed(); }

protected:
    // Only the operator's own orders may be opened ("非本操作员。").
    bool mayChoose(const QVariantMap& record) override;
    // The search fields and, once both are set, the order dates.
    ListFilterValues filterValues() const override;

private:
    QList<QDateEdit*> m_dates;
};

class ReceiptHistoryDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptHistoryDialog(const QVariantMap& part, const SqlTable& receipts, QWidget* parent = nullptr);
};
