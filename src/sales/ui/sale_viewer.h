#pragma once
// SaleViewer (`TXH_xsylFrm`, "单据查看"): a stored sale or sales return shown
// read-only with its lines and totals; "重印" prints it again on the sale
// template of its invoice kind, with the amount in words of the total with
// tax. A return (negative amounts) is titled "退 货 单". Its openers (the
// sales query, the reconciliation) load the document by number:
//   SaleViewer viewer(this);
//   if (viewer.load(number)) modal::run(viewer);

#include "app/ui/stored_document_viewer.h"
#include "sales/sales.h"

class SaleViewer : public StoredDocumentViewer {
    Q_OBJECT
public:
    explicit SaleViewer(QWidget* parent = nullptr);

    // Reads the document; false (after a message) when it is not stored.
    bool load(const QString& number);
    void showDocument(const sales::Stored& stored);
    const sales::Stored& document() const { return m_stored; }
    // "重印": true when it was printed (or saved as PDF).
    bool print() override;

private:
    sales::Stored m_stored;
};
