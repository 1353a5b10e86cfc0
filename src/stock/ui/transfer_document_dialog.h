#pragma once
// TransferDocumentDialog (`TKC_dbdFrm`, "调拨单"): saves the transfer
// composed on the tab. It shows the next number, the date and time, the
// source warehouse and the lines; the operator chooses the target and may
// write a remark. "完成" refuses a missing target or one that is the source
// of any line, asks, saves the lines as pending (the number drawn again),
// offers to print and closes accepted; "取消" saves nothing.
//   TransferDocumentDialog dialog(this);
//   dialog.setDocument(doc, sourceName);
//   if (modal::run(dialog) == QDialog::Accepted) startAfresh();

#include "app/ui/form_dialog.h"
#include "stock/transfers.h"

class QLabel;
class QTableView;
class DocumentLineModel;

class TransferDocumentDialog : public FormDialog {
    Q_OBJECT
public:
    explicit TransferDocumentDialog(QWidget* parent = nullptr);

    void setDocument(transfer::Document* document, const QString& sourceName);
    // "完成": true when the document was saved (the dialog is then accepted).
    bool complete();
    QString storedNumber() const { return m_stored; }

    void setVisible(bool visible) override;

private:
    void fill();

    transfer::Document* m_doc = nullptr;
    QString m_source;
    QString m_stored;
    QTableView* m_grid;
    DocumentLineModel* m_lines;
    QLabel* m_totals;
};
