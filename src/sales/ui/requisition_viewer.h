#pragma once
// RequisitionViewer (`TXH_llylFrm`, "单据查看"): a stored requisition or
// requisition return shown read-only with its lines and amount; "打印"
// prints it on the 领料单 template with the amount in words (positive for a
// return). A return (negative amounts) is titled "退 料 单". The
// requisition query opens it for the number of its current line:
//   RequisitionViewer viewer(this);
//   if (viewer.load(number)) modal::run(viewer);

#include "app/ui/stored_document_viewer.h"
#include "sales/requisitions.h"

class RequisitionViewer : public StoredDocumentViewer {
    Q_OBJECT
public:
    explicit RequisitionViewer(QWidget* parent = nullptr);

    // Reads the document; false (after a message) when it is not stored.
    bool load(const QString& number);
    void showDocument(const requisition::Stored& stored);
    const requisition::Stored& document() const { return m_stored; }
    // "打印": true when it was printed (or saved as PDF).
    bool print() override;

private:
    requisition::Stored m_stored;
};
