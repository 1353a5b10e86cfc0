#pragma once
// QuotationOpenDialog (`TXH_bjddkFrm`, "报价单打开"): the stored quotations of
// every known customer, optionally limited to a date range (both ends included),
// chosen by double click or Enter. Two openers use it:
//   - the quotation tab, to reopen a quotation for change (Mode::Quotation);
//   - the parts sale, to import a quotation's lines and its customer
//     (Mode::Sale), whichever customer the sale shows.
// In both modes only the quotation's author may choose it; another operator's
// quotation is refused with "非本操作员。" and the dialog stays open.
//   QuotationOpenDialog dialog(this);
//   dialog.setMode(QuotationOpenDialog::Mode::Sale);
//   if (modal::run(dialog) == QDialog::Accepted) importQuotation(dialog.chosenNumber());

#include "app/ui/picker_dialog.h"

class QDateEdit;

class QuotationOpenDialog : public PickerDialog {
    Q_OBJECT
public:
    enum class Mode { Quotation, Sale };

    explicit QuotationOpenDialog(QWidget* parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // The chosen quotation's number; empty unless the dialog was accepted.
    QString chosenNumber() const;

    // Runs the list again with the current date fields.
    void refresh() { requery(); }
    // Chooses the current row (what a double click or Enter does).
    void chooseCurrent();

    void setVisible(bool visible) override;

protected:
    ListFilterValues filterValues() const override;
    bool mayChoose(const QVariantMap& record) override;

private:
    Mode m_mode = Mode::Quotation;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
