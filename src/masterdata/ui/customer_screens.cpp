/*
 * Sets up the three customer screens on their shared base classes. The editor shows the customer
 * fields and saves them through customers::createCustomer or updateCustomer. The list screen ties
 * that editor to its new, edit and details actions and adds delete, spreadsheet import, the grid
 * and the query. The picker lets the user choose a customer or add one, and a customer added from
 * the picker is handed back just like a picked row.
 */
#include "masterdata/ui/customer_screens.h"
#include "masterdata/ui/spreadsheet_import_dialog.h"

#include "app/ui/entry_limits.h"
#include "data/seams.h"

#include <QLineEdit>
#include <QTableView>

// ---------------------------------------------------------------- editor

CustomerEditor::CustomerEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TGX_khbjFrm"));
    setWindowTitle(QStringLiteral("客户信息编辑"));
    addFields(customers::fields());
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
    for (const char* column : {"kaddress", "kpaddress"})
        setLengthLimit(QLatin1String(column), entrylimits::address);
    setLengthLimit(QStringLiteral("khremark"), entrylimits::remark);
}

void CustomerEditor::setMode(Mode mode) {
    m_mode = mode;
    // The mode's role comes from customerEditorModes. SaleNew, for example, maps to
    // EditorRole::Create, so isCreating() is true in that mode.
    setRole(roleOf(customerEditorModes, mode));
}

customers::CustomerDraft CustomerEditor::draft() const {
    // Fills each draft member with the editor's current value for its column, found by column
    // name.
    return draftOf(customers::fields(), [this](const QString& column) { return value(column); });
}

void CustomerEditor::prepare() {
    // Only an editor that is creating is cleared and given a fresh code from the clock; editing
    // keeps the loaded record. The code entry is read-only in every mode.
    if (isCreating()) {
        clearFields();
        setValue(QStringLiteral("khcode"), customers::newCustomerCode(seams::clock().now()));
        field(QStringLiteral("khmc"))->setFocus();
    }
    textField(QStringLiteral("khcode"))->setReadOnly(true);
}

bool CustomerEditor::save() {
    const customers::CustomerDraft d = draft();
    // The clock's date is passed to both create and update.
    const QDate today = seams::clock().now().date();
    const Posted<QString> out =
        isCreating() ? customers::createCustomer(dm(), d, today) : customers::updateCustomer(dm(), d, today);
    // On failure the warning is shown and false is returned.
    if (!out) {
        seams::warn(out.message);
        return false;
    }
    // On success the shown values become savedRecord(), and the write-back, if set, receives them.
    const QVariantMap saved = values();
    setSavedRecord(saved);
    if (m_writeBack)
        m_writeBack(saved);
    return true;
}

// ---------------------------------------------------------------- list

CustomerListScreen::CustomerListScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_khFrm"));
    setWindowTitle(QStringLiteral("客户信息管理"));
    setEditing({
        .editor = editorFor<CustomerEditor>(CustomerEditor::Mode::ListNew, CustomerEditor::Mode::ListEdit,
                                            CustomerEditor::Mode::Details),
        .remove =
            [](const QVariantMap& row) {
                // The row's khcode identifies the customer to delete.
                return customers::deleteCustomer(dm(), row.value(QStringLiteral("khcode")).toString());
            },
        .deletedCountPrefix = QStringLiteral("客户信息记录数："),
        .recordKind = QStringLiteral("客户"),
        .recordName = nameFromColumn(QStringLiteral("khmc")),
    });
    addRecordToolbar();
    // Customers alone: vehicles with their owners come in through the vehicle list.
    enableSpreadsheetImport(this, sheetimport::Kind::Customers, [] {
        return seams::confirm(
            QStringLiteral("customers.import"),
            QStringLiteral(
                "此功能为客户信息导入，不导入车辆信息，\r\r维修公司，请在车辆信息管理中导入数据，确定导入吗？"),
            QStringLiteral("警告"), MessageIcon::Warning);
    });
    setGrid(QStringLiteral("dbgkh"), {{QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                      {QStringLiteral("kaddress"), QStringLiteral("地址")},
                                      {QStringLiteral("kpostalcode"), QStringLiteral("邮编")},
                                      {QStringLiteral("qqcode"), QStringLiteral("QQ号")},
                                      {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                      {QStringLiteral("handset1"), QStringLiteral("手机")},
                                      {QStringLiteral("lxphone1"), QStringLiteral("电话")},
                                      {QStringLiteral("kpaddress"), QStringLiteral("开票地址")},
                                      {QStringLiteral("khbank"), QStringLiteral("开户银行")},
                                      {QStringLiteral("bankcode"), QStringLiteral("银行账号")},
                                      {QStringLiteral("taxcode"), QStringLiteral("税号")},
                                      {QStringLiteral("register_date"), QStringLiteral("登记日期")},
                                      {QStringLiteral("email"), QStringLiteral("邮箱")},
                                      {QStringLiteral("khcode"), QStringLiteral(" 编号")},
                                      {QStringLiteral("huiy"), QStringLiteral("是否会员")},
                                      {QStringLiteral("khremark"), QStringLiteral("备注")},
                                      {QStringLiteral("khpinyin"), {}, true},
                                      {QStringLiteral("khysk"), {}, true}});
    setQuery(customers::listQuery());
    setCountText(QStringLiteral("  查询到客户记录数："));
    addContactMenu(QStringLiteral("qqcode"));
}

// ---------------------------------------------------------------- picker

CustomerPicker::CustomerPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TJB_carkhcxFrm"));
    setWindowTitle(QStringLiteral("客户查询"));
    ListQuery q = customers::pickerQuery();
    // The tooltip is set on the first filter of customers::pickerQuery() before the query is
    // installed, so that filter must exist.
    q.filters[0].toolTip = QStringLiteral("输入名称查询");
    setQuery(q);
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("khcode"), QStringLiteral("客户编号")},
                                        {QStringLiteral("kcity"), QStringLiteral("省/市/地区")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")}});
    grid()->setToolTip(QStringLiteral("双击 或 按回车 选定并返回"));
    // 增加 opens the editor in PickerNew mode; a customer saved there is chosen at once.
    addButton(QStringLiteral("SpeedButton3"), QStringLiteral("增加"), [this] { addCustomer(); });
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}

void CustomerPicker::addCustomer() {
    CustomerEditor editor(this);
    editor.setMode(CustomerEditor::Mode::PickerNew);
    // A rejected editor returns early, and nothing is chosen.
    if (modal::run(editor) != QDialog::Accepted)
        return;
    // The new customer is on file now: hand it back as if it had been picked.
    chooseRecord(editor.savedRecord());
}
