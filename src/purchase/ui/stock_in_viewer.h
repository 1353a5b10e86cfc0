#pragma once
// StockInViewer (`TJH_rkylFrm`, "单据查看"): a posted stock-in - or a return
// to supplier, stored the same way with negative quantities - shown read-only
// with its lines and totals, and printed on the stock-in template ("单据打印").
// A return is titled "退 库 单" on screen and on paper. Its openers (the
// stock-in's "单据打开", the stock-in/return query, the reconciliation) load
// the document by number:
//   StockInViewer viewer(this);
//   if (viewer.load(number)) modal::run(viewer);
//
// StockInDocumentPicker (`TJH_djdkFrm`, "入库单据打开"): the posted stock-in
// and return documents, newest first, searched by number or supplier; the
// chosen row's number is read back with chosenNumber().

#include "app/ui/picker_dialog.h"
#include "app/ui/stored_document_viewer.h"
#include "purchase/stock_in.h"

class StockInViewer : public StoredDocumentViewer {
    Q_OBJECT
public:
    explicit StockInViewer(QWidget* parent = nullptr);

    // Reads the document; false (after a message) when it is not stored.
    bool load(const QString& number);
    void showDocument(const stockin::Stored& stored);
    const stockin::Stored& document() const { return m_stored; }
    // "单据打印": true when it was printed (or saved as PDF).
    bool print() override;

private:
    stockin::Stored m_stored;
};

class StockInDocumentPicker : public PickerDialog {
    Q_OBJECT
public:
    explicit StockInDocumentPicker(QWidget* parent = nullptr);
    QString chosenNumber() const { return chosenRecord().value(QStringLiteral("rk_no")).toString(); }
};
