/*
 * Builds the supplier picker on PickerDialog, and the PartyDescription that lets a purchasing
 * document's supplier combo create, find or look up suppliers. The mode set with setCaller decides
 * whether suppliers may be created and in which editor mode, and supplierParty applies the same
 * rule to its "new" entry. Adding chooses the saved record at once, ending the choice with it.
 * Editing reloads the grid and selects the edited supplier again by code.
 */
#include "purchase/ui/supplier_picker.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/log.h"
#include "masterdata/ui/supplier_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

SupplierPicker::SupplierPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TJH_gyscxFrm"));
    setWindowTitle(QStringLiteral("供应商查询"));
    setQuery(stockin::supplierPickerQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("gcode"), QStringLiteral("供应商编号")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("glxr"), QStringLiteral("联系人")},
                                        {QStringLiteral("ghandset"), QStringLiteral("手机")}});
    grid()->setToolTip(QStringLiteral("双击 或 按回车 选定并返回"));
    m_add = addButton(QStringLiteral("SpeedButton3"), QStringLiteral("新增"), [this] { addSupplier(); });
    addButton(QStringLiteral("spbxg"), QStringLiteral("修改"), [this] { editSupplier(); });
    addButton(QStringLiteral("spbcx"), QStringLiteral("查询"), [this] { searchAgain(); });
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
    // The hint stands just before "新增", in the button row.
    m_addHint = new QLabel(QStringLiteral("未查询到供应商请点击->"), this);
    // The hint is inserted into the first child row layout that holds "新增", just before it.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>()) {
        const int at = row->indexOf(m_add);
        if (at >= 0) {
            row->insertWidget(at, m_addHint);
            break;
        }
    }
}

void SupplierPicker::setCaller(Caller caller) {
    m_caller = caller;
    // Only the supplier return hides "新增" and its hint; the other callers keep both.
    const bool canAdd = caller != Caller::SupplierReturn;
    m_add->setVisible(canAdd);
    m_addHint->setVisible(canAdd);
}

void SupplierPicker::addSupplier() {
    // This repeats the hidden-button rule for direct calls, since addSupplier is public.
    if (m_caller == Caller::SupplierReturn)
        return;
    SupplierEditor editor(this);
    // The purchase order creates in its own mode; every other caller that reaches here creates in
    // the stock-in mode.
    editor.setMode(m_caller == Caller::PurchaseOrder ? SupplierEditor::Mode::PurchaseOrderNew
                                                     : SupplierEditor::Mode::StockInNew);
    if (modal::run(editor) != QDialog::Accepted)
        return;
    // The new supplier is on file: it becomes the caller's supplier.
    chooseRecord(editor.savedRecord());
}

void SupplierPicker::editSupplier() {
    // With an empty grid there is nothing to edit.
    if (model()->rowCount() == 0)
        return;
    const QModelIndex current = grid()->currentIndex();
    // When the grid has no current index, the first row is edited.
    const QVariantMap row = model()->rowMap(current.isValid() ? current.row() : 0);
    SupplierEditor editor(this);
    // Editing always uses the stock-in edit mode, whatever the caller.
    editor.setMode(SupplierEditor::Mode::StockInEdit);
    editor.setRecord(row);
    if (modal::run(editor) != QDialog::Accepted)
        return;
    searchAgain(editor.savedSupplier().code);
}

void SupplierPicker::searchAgain(const QString& code) {
    // The model holds the search text of the last change of edtgys.
    if (!model()->reloadOrReport())
        return;
    int found = -1;
    if (!code.isEmpty()) {
        try {
            found = model()->findRow({{QStringLiteral("gcode"), code}});
        } catch (const SqlError& e) {
            applog::sqlFailure(windowTitle(), e);
        }
    }
    // For example, a code that is not listed, or a failed lookup, selects row 0 when there are
    // rows; an empty grid selects nothing.
    if (found >= 0)
        grid()->selectRow(found);
    else if (model()->rowCount() > 0)
        grid()->selectRow(0);
}

namespace {
// Maps a supplier onto Party in the order code, name, contact, phone, then qqcode.
Party partyOf(const stockin::Supplier& s) { return {s.gcode, s.gname, s.glxr, s.ghandset, s.qqcode}; }
}  // namespace

PartyDescription supplierParty(SupplierPicker::Caller caller) {
    PartyDescription d{.listName = QStringLiteral("cbgys"),
                       .contactName = QStringLiteral("edtlxr"),
                       .phoneName = QStringLiteral("edtdh"),
                       .newEntry = QStringLiteral("...< 新增供应商 >..."),
                       .findEntry = QStringLiteral("...< 查询供应商 >...")};
    d.names = [] { return stockin::supplierNames(dm()); };
    // A return gets no "new" entry and no create function, matching the picker's hidden "新增".
    if (caller == SupplierPicker::Caller::SupplierReturn)
        d.newEntry.clear();
    else
        d.create = [caller](QWidget* parent) -> std::optional<Party> {
            SupplierEditor editor(parent);
            editor.setMode(caller == SupplierPicker::Caller::PurchaseOrder ? SupplierEditor::Mode::PurchaseOrderNew
                                                                           : SupplierEditor::Mode::StockInNew);
            if (modal::run(editor) != QDialog::Accepted)
                return std::nullopt;
            // The saved record goes through supplierFromRow, the same conversion chosenSupplier
            // uses.
            return partyOf(stockin::supplierFromRow(editor.savedRecord()));
        };
    d.find = [caller](QWidget* parent) -> std::optional<Party> {
        SupplierPicker picker(parent);
        picker.setCaller(caller);
        if (modal::run(picker) != QDialog::Accepted)
            return std::nullopt;
        return partyOf(picker.chosenSupplier());
    };
    // The exact-name lookup is converted to a Party through partyOf.
    d.byName = [](const QString& name) { return asParty(stockin::supplierByName(dm(), name), partyOf); };
    return d;
}
