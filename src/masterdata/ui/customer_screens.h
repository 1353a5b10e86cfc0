#pragma once
// Customer screens: the list tab CustomerListScreen (`TJB_khFrm`, "客户信息管理"),
// the editor CustomerEditor (`TGX_khbjFrm`, "客户信息编辑") that every caller
// opens in its own mode, and the customer picker CustomerPicker
// (`TJB_carkhcxFrm`, "客户查询") of the vehicle editor.

#include "app/ui/list_screen.h"
#include "app/ui/picker_dialog.h"
#include "app/ui/record_editor.h"
#include "masterdata/customers.h"

#include <functional>

// Customer editor. After a save, savedRecord() holds the customer's columns
// (khcode, khmc, qqcode ...), and the write-back, when set, is called with
// them before the editor closes; the caller applies them to its own screen
// (hand the customer to a sale, copy it into a vehicle). A cancelled editor
// (Rejected) lets the caller undo its own preparations (the parts sale
// clears the selection of its customer list).
class CustomerEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode {
        ListNew,       // the customer list's "新增"
        ListEdit,      // the customer list's "修改"
        SaleEdit,      // the parts sale edits its customer
        SaleNew,       // the parts sale adds a customer
        QuotationNew,  // the quotation adds a customer
        PickerNew,     // the vehicle editor's customer picker adds one
        Details,       // only shows
    };

    explicit CustomerEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setWriteBack(std::function<void(const QVariantMap&)> writeBack) { m_writeBack = std::move(writeBack); }
    customers::CustomerDraft draft() const;

protected:
    void prepare() override;
    bool save() override;

private:
    Mode m_mode = Mode::ListNew;
    std::function<void(const QVariantMap&)> m_writeBack;
};

inline constexpr EditorModeCode<CustomerEditor::Mode> customerEditorModes[] = {
    {"JB", CustomerEditor::Mode::ListNew, EditorRole::Create},
    {"XG", CustomerEditor::Mode::ListEdit, EditorRole::Modify},
    {"XSXG", CustomerEditor::Mode::SaleEdit, EditorRole::Modify},
    {"XS", CustomerEditor::Mode::SaleNew, EditorRole::Create},
    {"BJ", CustomerEditor::Mode::QuotationNew, EditorRole::Create},
    {"CL", CustomerEditor::Mode::PickerNew, EditorRole::Create},
    {"XQ", CustomerEditor::Mode::Details, EditorRole::Details},
};

class CustomerListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit CustomerListScreen(QWidget* parent = nullptr);
};

// The chosen (or newly added) customer's row is given by chosenRecord()
// after modal::run() returned Accepted.
class CustomerPicker : public PickerDialog {
    Q_OBJECT
public:
    explicit CustomerPicker(QWidget* parent = nullptr);
    void addCustomer();
};
