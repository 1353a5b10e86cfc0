#pragma once
// QuotationDocumentDialog (`TXH_bjdFrm`, "报价单"): completes the quotation
// composed on the quotation tab. It shows the number (drawn at completion
// for a new quotation, kept for a stored one) and the date, takes the
// customer, contact, invoice type (whose rate recalculates the tax of every
// line and the totals), salesman and remark, and lists the lines. "完成"
// stores the quotation in one posting, asks "是否打印?" and prints; the
// caller then starts afresh. "取消" closes and stores nothing.
//
// The customer is chosen from the list by exact name (a name several
// customers share, or none has, is refused), picked in the customer picker
// ("  <查询客户......>", the code kept) or added in the customer editor
// ("  <新增客户......>", then chosen); the two command entries are never a
// customer.
//   QuotationDocumentDialog dialog(this);
//   dialog.setDocument(doc);                // header and lines of the tab
//   if (modal::run(dialog) == QDialog::Accepted) startAfresh();

#include "sales/quotations.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class DocumentLineModel;

class QuotationDocumentDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuotationDocumentDialog(QWidget* parent = nullptr);

    // The document to complete; a header without number is a new quotation.
    void setDocument(quotation::Document* document);
    // "完成": true when the quotation was stored (the dialog is then accepted).
    bool complete();
    // The number stored by the last completion.
    QString storedNumber() const { return m_stored; }
    QString totalsText() const;

    static const QString newCustomerEntry;
    static const QString findCustomerEntry;

    void setVisible(bool visible) override;

private:
    void fill();
    void customerChosen(int index);
    void invoiceTypeChosen();
    void setCustomer(const quotation::Customer& customer);
    void showTotals();

    quotation::Document* m_doc = nullptr;
    QString m_stored;
    bool m_filling = false;
    QLineEdit* m_number;
    QLineEdit* m_date;
    QComboBox* m_customer;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QComboBox* m_invoiceType;
    QLineEdit* m_taxRate;
    QComboBox* m_salesman;
    QLineEdit* m_remark;
    QTableView* m_grid;
    DocumentLineModel* m_lines;
    QLabel* m_totals;
};
