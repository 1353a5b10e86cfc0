#pragma once
// PurchaseOrderQueryScreen (`TJH_cgcxFrm`, "采购单查询"): the stored purchase
// orders of known suppliers, searched by number, supplier code and supplier
// name or mnemonic (fragments) and an order date range with both days
// included; a totals line under the grid. "单据查看" shows the current order in
// PurchaseOrderViewer, "单据删除" deletes it (only its author, after two
// questions, header and lines together), "生成入库单" turns it into a pending
// stock-in through PendingStockInDialog, "数据导出" writes the list to a
// spreadsheet file.
//
// PurchaseOrderViewer (`TJH_cgylFrm`, "采购单预览"): a stored order shown
// read-only with its lines and totals; "打印" prints it on the order template.
//
// PendingStockInDialog (`TJH_cgscrkFrm`, "生成入库单"): the warehouse and
// invoice type the pending stock-in of an order is made with.
//
// PendingStockInScreen (`TJH_zxrkFrm`, "入库单执行入库"): the pending stock-ins;
// "执行入库" receives the current one into stock (only its author, once),
// "单据查看" shows it, "单据删除" deletes it, "刷新数据" lists again.

#include "app/ui/document_preview.h"
#include "app/ui/form_dialog.h"
#include "app/ui/list_screen.h"
#include "app/ui/query_screen.h"
#include "purchase/purchase_orders.h"

class PurchaseOrderQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit PurchaseOrderQueryScreen(QWidget* parent = nullptr);

    void viewCurrent();         // "单据查看"
    void removeCurrent();       // "单据删除"
    void makePendingStockIn();  // "生成入库单"
};

class PurchaseOrderViewer : public DocumentPreview {
    Q_OBJECT
public:
    explicit PurchaseOrderViewer(QWidget* parent = nullptr);
    // Reads the order; false (after a message) when it is not stored.
    bool load(const QString& number);
    bool print() override;

private:
    purchaseorder::Stored m_stored;
};

class PendingStockInDialog : public FormDialog {
    Q_OBJECT
public:
    explicit PendingStockInDialog(const QString& orderNumber, QWidget* parent = nullptr);
    // The number of the pending stock-in made; empty until one is.
    QString madeNumber() const { return m_made; }

private:
    void make();
    QString m_order;
    QString m_made;
};

class PendingStockInScreen : public ListScreen {
    Q_OBJECT
public:
    explicit PendingStockInScreen(QWidget* parent = nullptr);

    void executeCurrent();  // "执行入库"
    void viewCurrent();     // "单据查看"
    void removeCurrent();   // "单据删除"
};
