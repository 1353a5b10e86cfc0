#pragma once
// The supplier list SupplierListScreen (`TJB_gysFrm`, "供应商信息管理", a tab)
// and the supplier editor SupplierEditor (`TGX_gysbjFrm`, "供应商编辑"). The
// editor is also opened by the stock-in and purchase-order screens; they
// set its mode, run it and read savedSupplier() back:
//   SupplierEditor ed(this); ed.setMode(SupplierEditor::Mode::StockInNew);
//   if (modal::run(ed) == QDialog::Accepted) { auto s = ed.savedSupplier(); ... }
//   else { /* "取消": clear the supplier selection */ }
// For the editing modes the caller fills it first: ed.setRecord(row).

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/suppliers.h"

struct SupplierPick {
    QString code;
    QString name;
    QString qq;
    QString contact;
    QString mobile;
};

class SupplierEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode {
        ListNew,           // the supplier list's "新增"
        ListEdit,          // the supplier list's "修改"
        StockInNew,        // the stock-in adds a supplier
        StockInEdit,       // the stock-in's supplier picker edits one
        PurchaseOrderNew,  // the purchase order adds one (only the code must be new)
        Details,           // only shows
    };
    explicit SupplierEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    SupplierPick savedSupplier() const;
    suppliers::SupplierDraft draft() const;
    // Prepares the fields for the mode (done when shown; tests may call it).
    void prepare() override;

protected:
    bool save() override;

private:
    Mode m_mode = Mode::ListNew;
};

inline constexpr EditorModeCode<SupplierEditor::Mode> supplierEditorModes[] = {
    {"JB", SupplierEditor::Mode::ListNew, EditorRole::Create},
    {"XG", SupplierEditor::Mode::ListEdit, EditorRole::Modify},
    {"RK", SupplierEditor::Mode::StockInNew, EditorRole::Create},
    {"RKXG", SupplierEditor::Mode::StockInEdit, EditorRole::Modify},
    {"CG", SupplierEditor::Mode::PurchaseOrderNew, EditorRole::Create},
    {"XQ", SupplierEditor::Mode::Details, EditorRole::Details},
};

class SupplierListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit SupplierListScreen(QWidget* parent = nullptr);
};
