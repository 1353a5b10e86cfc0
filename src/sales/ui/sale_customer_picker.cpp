/*
 * Sets up the customer picker on top of PickerDialog: its query, a code-and-name grid, add and
 * edit buttons, the choose/cancel pair, and a hint label in front of the add button. setMode shows
 * the add button, the hint and the edit button only in Mode::Sale. Both handlers check the mode
 * again, so they do nothing in Return mode. A customer added here is chosen at once, and after an
 * edit the model reloads and the edited customer is selected again.
 */
#include "sales/ui/sale_customer_picker.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/log.h"
#include "masterdata/ui/customer_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

SaleCustomerPicker::SaleCustomerPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TXH_khcxFrm"));
    setWindowTitle(QStringLiteral("客户查询"));
    setQuery(sales::customerPickerQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("khcode"), QStringLiteral("客户代码")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")}});
    grid()->setToolTip(QStringLiteral("双击 或 按回车 选定并返回"));
    m_add = addButton(QStringLiteral("SpeedButton3"), QStringLiteral("新增"), [this] { addCustomer(); });
    m_edit = addButton(QStringLiteral("spbxg"), QStringLiteral("修改"), [this] { editCustomer(); });
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
    m_addHint = new QLabel(QStringLiteral("未查询到客户请点击->"), this);
    // The hint goes into the first horizontal layout that holds the add button, just before it; if
    // no layout holds the button, the label is placed in none.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>()) {
        const int at = row->indexOf(m_add);
        if (at >= 0) {
            row->insertWidget(at, m_addHint);
            break;
        }
    }
}

void SaleCustomerPicker::setMode(Mode mode) {
    m_mode = mode;
    const bool sale = mode == Mode::Sale;
    m_add->setVisible(sale);
    m_addHint->setVisible(sale);
    m_edit->setVisible(sale);
}

void SaleCustomerPicker::addCustomer() {
    if (m_mode != Mode::Sale)
        return;
    CustomerEditor editor(this);
    editor.setMode(CustomerEditor::Mode::SaleNew);
    editor.clearFields();
    // Cancelling the editor leaves the picker open with nothing chosen.
    if (modal::run(editor) != QDialog::Accepted)
        return;
    // The new customer is on file: it becomes the sale's customer.
    chooseRecord(editor.savedRecord());
}

void SaleCustomerPicker::editCustomer() {
    // With an empty grid there is no row to edit, so the button does nothing.
    if (m_mode != Mode::Sale || model()->rowCount() == 0)
        return;
    const QModelIndex current = grid()->currentIndex();
    // When there is no valid current index the first row is edited; the rowCount check above
    // guarantees that row 0 exists.
    const QVariantMap row = model()->rowMap(current.isValid() ? current.row() : 0);
    // The editor gets the whole record, so a save keeps every column.
    const SqlTable record = customers::byCode(dm(), row.value(QStringLiteral("khcode")).toString());
    // If the code no longer finds a record, no editor is opened.
    if (record.isEmpty())
        return;
    CustomerEditor editor(this);
    editor.setMode(CustomerEditor::Mode::SaleEdit);
    editor.setRecord(record.rowMap(0));
    if (modal::run(editor) != QDialog::Accepted)
        return;
    // If the reload fails (it reports this itself), the grid keeps its old selection.
    if (!model()->reloadOrReport())
        return;
    int found = -1;
    // A SqlError from findRow is logged and found stays at -1, so the first row is selected
    // instead of the edited customer.
    try {
        found = model()->findRow({{QStringLiteral("khcode"), row.value(QStringLiteral("khcode"))}});
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
    }
    grid()->selectRow(found >= 0 ? found : 0);
}
