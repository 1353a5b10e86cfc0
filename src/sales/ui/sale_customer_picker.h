#pragma once
// SaleCustomerPicker (`TXH_khcxFrm`, "客户查询"): the customer picker of the
// parts sale (mode "XS") and the sales return (mode "TH"). The grid follows
// the name field (code, name or mnemonic); "确定", a double click or Enter
// choose the current customer, whose code the caller keeps. For the sale,
// "新增" adds a customer through the customer editor and chooses it at once,
// "修改" edits the current one; the return only chooses (both are hidden).
//   SaleCustomerPicker picker(this);
//   picker.setMode(SaleCustomerPicker::Mode::Sale);
//   if (modal::run(picker) == QDialog::Accepted) use(picker.chosenCustomer());

#include "app/ui/picker_dialog.h"
#include "sales/sales.h"

class QLabel;
class QPushButton;

class SaleCustomerPicker : public PickerDialog {
    Q_OBJECT
public:
    enum class Mode { Sale, Return };

    explicit SaleCustomerPicker(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    sales::Customer chosenCustomer() const { return sales::customerFromRow(chosenRecord()); }

    void addCustomer();   // "新增"
    void editCustomer();  // "修改"

private:
    Mode m_mode = Mode::Sale;
    QLabel* m_addHint;
    QPushButton* m_add;
    QPushButton* m_edit;
};
