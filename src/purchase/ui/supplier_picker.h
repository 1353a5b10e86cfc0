#pragma once
// SupplierPicker (`TJH_gyscxFrm`, "供应商查询"): the picker the stock-in, the
// return to supplier and the purchase order choose their supplier with. The
// grid follows the search text (code, name or mnemonic); "确定", a double
// click or Enter choose the current supplier. "新增" creates one through the
// supplier editor in the caller's mode and chooses it at once; "修改" edits
// the current one and shows it again in the grid. The return to supplier
// offers no "新增". The caller reads the choice back:
//   SupplierPicker picker(this);
//   picker.setCaller(SupplierPicker::Caller::StockIn);
//   if (modal::run(picker) == QDialog::Accepted) use(picker.chosenSupplier());
//   else /* "取消": the caller's supplier is deselected */;

#include "app/ui/party_field.h"
#include "app/ui/picker_dialog.h"
#include "purchase/stock_in.h"

class QLabel;
class QPushButton;

class SupplierPicker : public PickerDialog {
    Q_OBJECT
public:
    // The caller modes: "RK" stock-in, "TK" return to supplier, "CG" purchase order.
    enum class Caller { StockIn, SupplierReturn, PurchaseOrder };

    explicit SupplierPicker(QWidget* parent = nullptr);
    void setCaller(Caller caller);
    Caller caller() const { return m_caller; }

    stockin::Supplier chosenSupplier() const { return stockin::supplierFromRow(chosenRecord()); }

    void addSupplier();   // "新增"
    void editSupplier();  // "修改"

private:
    // Runs the search again and makes the supplier of `code` current (the
    // first row when it is not listed).
    void searchAgain(const QString& code = {});

    Caller m_caller = Caller::StockIn;
    QLabel* m_addHint;
    QPushButton* m_add;
};

// The suppliers as the party of a purchasing document: the list's names with
// "新增" (the supplier editor in the caller's mode; none for a return) and
// "查询" (this picker in the caller's mode) before them, the lookup by exact name.
PartyDescription supplierParty(SupplierPicker::Caller caller);
