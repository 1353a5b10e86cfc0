/*
 * Implements the supplier editor and the supplier list. The editor's mode gives its role (create,
 * modify or details) through supplierEditorModes; prepare clears and numbers a new record, and
 * save sends the draft built from suppliers::fields to suppliers::create or suppliers::update and
 * keeps the entered values for savedSupplier. The list screen opens that editor for its new, edit
 * and details actions, deletes through suppliers::remove with a question that names a referenced
 * supplier, enables spreadsheet import and sets up the grid, query and contact menu.
 */
#include "masterdata/ui/supplier_screens.h"
#include "app/ui/entry_limits.h"
#include "data/seams.h"
#include "masterdata/suppliers.h"
#include "masterdata/ui/spreadsheet_import_dialog.h"

#include <QLineEdit>

// Field widgets come from suppliers::fields, the same list draft() reads back; the address and web
// fields share one length limit and the remark has its own.
SupplierEditor::SupplierEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_gysbjFrm"));
    setWindowTitle(QStringLiteral("供应商编辑"));
    addFields(suppliers::fields());
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
    for (const char* column : {"gaddress", "gweb"})
        setLengthLimit(QLatin1String(column), entrylimits::address);
    setLengthLimit(QStringLiteral("gremark"), entrylimits::remark);
}

// The role is looked up from the mode table, e.g. StockInNew gives Create and StockInEdit gives
// Modify; prepare and save branch on that role, and save also on m_mode.
void SupplierEditor::setMode(Mode mode) {
    m_mode = mode;
    setRole(roleOf(supplierEditorModes, mode));
}

// Only creating modes reset the form; modify and details keep what the caller set with setRecord.
// The new code is taken from the current clock so the record can be saved as it stands, and focus
// goes to the name field when it exists.
void SupplierEditor::prepare() {
    if (!isCreating())
        return;
    clearFields();
    setValue(QStringLiteral("gcode"), suppliers::newCode(seams::clock().now()));
    if (QWidget* name = field(QStringLiteral("gname")))
        name->setFocus();
}

suppliers::SupplierDraft SupplierEditor::draft() const {
    return draftOf(suppliers::fields(), [this](const QString& column) { return value(column); });
}

// Only PurchaseOrderNew asks create to check the code for a duplicate; every other creating mode
// checks the name. On failure the message is shown and no saved record is set.
bool SupplierEditor::save() {
    const suppliers::SupplierDraft d = draft();
    const Posted<QString> o =
        isCreating()
            ? suppliers::create(
                  dm(), d, m_mode == Mode::PurchaseOrderNew ? suppliers::NewCheck::Code : suppliers::NewCheck::Name)
            : suppliers::update(dm(), d);
    if (!o) {
        seams::warn(o.message);
        return false;
    }
    // savedSupplier reads these values, so callers get exactly what was entered.
    setSavedRecord(values());
    return true;
}

// Takes the five columns callers use; a key missing from the saved record gives an empty string.
SupplierPick SupplierEditor::savedSupplier() const {
    const QVariantMap r = savedRecord();
    return {r.value(QStringLiteral("gcode")).toString(), r.value(QStringLiteral("gname")).toString(),
            r.value(QStringLiteral("qqcode")).toString(), r.value(QStringLiteral("glxr")).toString(),
            r.value(QStringLiteral("ghandset")).toString()};
}

SupplierListScreen::SupplierListScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_gysFrm"));
    setWindowTitle(QStringLiteral("供应商信息管理"));
    // New, edit and details open the editor in the ListNew, ListEdit and Details modes.
    setEditing({
        .editor = editorFor<SupplierEditor>(SupplierEditor::Mode::ListNew, SupplierEditor::Mode::ListEdit,
                                            SupplierEditor::Mode::Details),
        .remove =
            [](const QVariantMap& row) {
                return suppliers::remove(dm(), row.value(QStringLiteral("gcode")).toString());
            },
        // A supplier that documents or an open payable refer to is deleted
        // only when the person confirms knowing that; the question names it.
        .deleteQuestion =
            [](const QVariantMap& row) {
                if (!suppliers::references(dm(), row.value(QStringLiteral("gcode")).toString()).any())
                    return QString();  // the standard question
                // The referenced-delete template has its generic question part replaced by one
                // naming the record kind and this supplier's name.
                return QString(suppliers::referencedDeleteQuestion)
                    .replace(
                        suppliers::deleteQuestion,
                        deleteQuestionFor(QStringLiteral("供应商"), row.value(QStringLiteral("gname")).toString()));
            },
        .recordKind = QStringLiteral("供应商"),
        .recordName = nameFromColumn(QStringLiteral("gname")),
    });
    addRecordToolbar();
    // No before check is passed, so the import opens directly.
    enableSpreadsheetImport(this, sheetimport::Kind::Suppliers);
    setGrid(QStringLiteral("dbgGYS"), {{QStringLiteral("gcode"), QStringLiteral("供应商编号")},
                                       {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                       {QStringLiteral("gcity"), QStringLiteral("省/市/地区")},
                                       {QStringLiteral("gaddress"), QStringLiteral("地址")},
                                       {QStringLiteral("gpostalcode"), QStringLiteral("邮编")},
                                       {QStringLiteral("gfax"), QStringLiteral("传真")},
                                       {QStringLiteral("ywlx"), QStringLiteral("业务联系")},
                                       {QStringLiteral("glxr"), QStringLiteral("联系人")},
                                       {QStringLiteral("qqcode"), QStringLiteral("QQ号")},
                                       {QStringLiteral("glxphone"), QStringLiteral("电话")},
                                       {QStringLiteral("ghandset"), QStringLiteral("手机")},
                                       {QStringLiteral("gkhbank"), QStringLiteral("开户银行")},
                                       {QStringLiteral("gbankcode"), QStringLiteral("银行账号")},
                                       {QStringLiteral("gtax"), QStringLiteral("税号")},
                                       {QStringLiteral("gweb"), QStringLiteral("网址")},
                                       {QStringLiteral("gemail"), QStringLiteral("邮箱")},
                                       {QStringLiteral("gremark"), QStringLiteral("备注")}});
    setQuery(suppliers::listQuery());
    setCountText(QStringLiteral("供应商信息记录数："));
    setHintText(QStringLiteral("单击右键可选择 QQ聊天 或 拨打电话 或 发送短信"));
    // The contact menu is keyed on the QQ column; the hint above tells the person to right-click
    // for chat, call or SMS.
    addContactMenu(QStringLiteral("qqcode"));
}
