/*
 * Operator management screens. OperatorListScreen lists the czytab rows in a read-only grid and
 * opens OperatorEditor through modal::run to add or edit, reloading itself on the editor's
 * recordSaved signal. OperatorEditor builds its fields on RecordEditor with addText, each tied to
 * a record key (xh, czy, bmmc, zwmc, pjfd, czyremark), and save hands the resulting draft to
 * operators::add or operators::edit. PasswordChangeDialog shows the signed-in operator from the
 * session and passes the three typed passwords to operators::changePassword. Every refusal comes
 * back as an Outcome whose message is shown through seams::inform.
 */
#include "app/ui/operator_screens.h"
#include "app/operators.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/input_rules.h"
#include "app/ui/key_rules.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/seams.h"
#include "data/table_model.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a line edit owned by parent and gives it the object name it is found by.
QLineEdit* namedEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// The button is placed on the bar and returned so the caller can connect its click.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    bar->addWidget(b);
    return b;
}

}  // namespace

OperatorEditor::OperatorEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXT_czyxzFrm"));
    setWindowTitle(QStringLiteral("新增操作员"));
    // The last argument of addText is the record key the field reads and writes. The number
    // accepts at most three digit characters, so 999 is the largest value and 1000 cannot be
    // typed.
    QLineEdit* number = addText(QStringLiteral("edtbh"), QStringLiteral("操作员号："), QStringLiteral("xh"));
    number->setMaxLength(3);
    number->setPlaceholderText(QStringLiteral("操作员号在999以内"));
    inputrules::digitsOnly(number);
    addText(QStringLiteral("edtmc"), QStringLiteral("操作员名："), QStringLiteral("czy"));
    addText(QStringLiteral("edtbm"), QStringLiteral("部门名称："), QStringLiteral("bmmc"));
    addText(QStringLiteral("edtzw"), QStringLiteral("职务名称："), QStringLiteral("zwmc"));
    QLineEdit* rate = addText(QStringLiteral("edtfd"), QStringLiteral("价格浮动（%）："), QStringLiteral("pjfd"));
    inputrules::decimalOnly(rate);
    rate->setToolTip(QStringLiteral("价格浮动指在成本价基础上，上浮一定百分比，0不浮动。"));
    rate->setStatusTip(rate->toolTip());
    // A blank or all-space rate becomes "0" once editing finishes, so this field never hands an
    // empty rate to the draft.
    connect(rate, &QLineEdit::editingFinished, this, [rate] {
        if (rate->text().trimmed().isEmpty())
            rate->setText(QStringLiteral("0"));
    });
    addText(QStringLiteral("edtbz"), QStringLiteral("备注信息："), QStringLiteral("czyremark"));
    addButtons(QStringLiteral("SpeedButton2"), QStringLiteral("确定"), QStringLiteral("SpeedButton3"),
               QStringLiteral("取消"));
}

// The mode is kept for prepare and save, and is mapped to its editor role through
// operatorEditorModes (Add to Create, Edit to Modify).
void OperatorEditor::setMode(Mode mode) {
    m_mode = mode;
    setRole(roleOf(operatorEditorModes, mode));
}

// The draft's fields are read in this order from the field keys: number, name, department, post,
// remark, rate.
operators::Draft OperatorEditor::draft() const {
    return {value(QStringLiteral("xh")),   value(QStringLiteral("czy")),       value(QStringLiteral("bmmc")),
            value(QStringLiteral("zwmc")), value(QStringLiteral("czyremark")), value(QStringLiteral("pjfd"))};
}

// In add mode the editor stays open after a save, so operators can be entered one after another.
// In edit mode the number is the record's key and is made read-only. Add mode starts from empty
// fields with the rate set to 0.
void OperatorEditor::prepare() {
    setKeepOpenAfterSave(m_mode == Mode::Add);
    textField(QStringLiteral("xh"))->setReadOnly(m_mode == Mode::Edit);
    if (m_mode == Mode::Add) {
        clearFields();
        setValue(QStringLiteral("pjfd"), QStringLiteral("0"));
        textField(QStringLiteral("xh"))->setFocus();
    }
}

// Add and edit send the same draft through different operators calls. A refusal shows the
// outcome's message and returns false, leaving the fields exactly as typed so they can be
// corrected.
bool OperatorEditor::save() {
    const Outcome outcome = m_mode == Mode::Add ? operators::add(dm(), draft()) : operators::edit(dm(), draft());
    if (!outcome) {
        seams::inform(outcome.message);
        return false;
    }
    // The saved values are handed over before add mode clears the fields; in the other order an
    // empty record would be reported.
    setSavedRecord(values());
    if (m_mode == Mode::Add) {
        // The next operator can be typed at once.
        clearFields();
        setValue(QStringLiteral("pjfd"), QStringLiteral("0"));
        textField(QStringLiteral("xh"))->setFocus();
    }
    return true;
}

// A dialog holding a toolbar of four commands above the read-only operator grid; the rows are
// loaded at construction.
OperatorListScreen::OperatorListScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_czyFrm"));
    setWindowTitle(QStringLiteral("操作员信息"));
    resize(760, 420);
    auto* bar = new QToolBar(this);
    connect(toolButton(bar, "ToolButton3", QStringLiteral("新增")), &QToolButton::clicked, this,
            &OperatorListScreen::addOperator);
    connect(toolButton(bar, "ToolButton6", QStringLiteral("修改")), &QToolButton::clicked, this,
            &OperatorListScreen::editOperator);
    connect(toolButton(bar, "ToolButton2", QStringLiteral("删除")), &QToolButton::clicked, this,
            &OperatorListScreen::deleteOperator);
    // 退出 accepts the dialog rather than rejecting it.
    connect(toolButton(bar, "ToolButton1", QStringLiteral("退出")), &QToolButton::clicked, this, &QDialog::accept);

    m_model = new SqlTableModel(this);
    // Seven columns get captions. The query also selects gsdm, which gets no caption here.
    m_model->setCaptions({{"xh", "编号"},
                          {"czy", "姓名"},
                          {"gsmc", "隶属公司"},
                          {"bmmc", "部门"},
                          {"zwmc", "职务"},
                          {"pjfd", "价格浮动"},
                          {"czyremark", "备注信息"}});
    m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
    // A double click on a row does the same as 修改.
    connect(m_grid, &QTableView::doubleClicked, this, &OperatorListScreen::editOperator);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid);
    reload();
}

// A failed select shows an empty table instead of letting the SqlError escape. The first row is
// selected whenever there is one, so 修改 and 删除 have a current row.
void OperatorListScreen::reload() {
    try {
        m_model->setTable(
            dm().select(QStringLiteral("select xh,czy,gsmc,bmmc,zwmc,pjfd,czyremark,gsdm from czytab order by xh")));
    } catch (const SqlError&) {
        m_model->setTable({});
    }
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// Returns an empty string when no row is current.
QString OperatorListScreen::currentNumber() const {
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? m_model->text(index.row(), QStringLiteral("xh")) : QString();
}

void OperatorListScreen::addOperator() {
    OperatorEditor editor(this);
    editor.setMode(OperatorEditor::Mode::Add);
    connect(&editor, &RecordEditor::recordSaved, this, &OperatorListScreen::reload);
    modal::run(editor);
}

// Does nothing without a current row, and refuses the administrator's row with a message before
// any editor opens.
void OperatorListScreen::editOperator() {
    if (m_model->rowCount() == 0 || !m_grid->currentIndex().isValid())
        return;
    const int row = m_grid->currentIndex().row();
    if (m_model->text(row, QStringLiteral("xh")) == operators::administrator) {
        seams::inform(QStringLiteral("不能修改管理员。"));
        return;
    }
    OperatorEditor editor(this);
    editor.setMode(OperatorEditor::Mode::Edit);
    QVariantMap record = m_model->table().rowMap(row);
    // The rate is replaced by its QVariant::toInt conversion before the editor sees it, so no
    // fraction is shown; a value that does not convert becomes "0".
    record.insert(QStringLiteral("pjfd"), QString::number(record.value(QStringLiteral("pjfd")).toInt()));
    editor.setRecord(record);
    // The list reloads after each successful save; the editor lives on the stack, so the
    // connection ends when modal::run returns.
    connect(&editor, &RecordEditor::recordSaved, this, &OperatorListScreen::reload);
    modal::run(editor);
}

// An empty list, no current number, and the administrator's number all get the same 管理员不能删除
// message. The confirmation is asked under the key operator.delete.
void OperatorListScreen::deleteOperator() {
    const QString number = currentNumber();
    if (m_model->rowCount() == 0 || number.isEmpty() || number == operators::administrator) {
        seams::inform(QStringLiteral("管理员不能删除。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("operator.delete"), QStringLiteral("确定删除此用户吗？")))
        return;
    const Outcome outcome = operators::remove(dm(), number);
    if (!outcome)
        seams::inform(outcome.message, MessageIcon::Error);
    // The list is reloaded even after a failed removal.
    reload();
}

// The number and name come from the session, are read-only, and only the three password fields
// take typing.
PasswordChangeDialog::PasswordChangeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TXT_xgmmFrm"));
    setWindowTitle(QStringLiteral("修改密码"));
    m_number = namedEdit(this, "edtbh");
    m_name = namedEdit(this, "edtmc");
    m_number->setReadOnly(true);
    m_name->setReadOnly(true);
    m_old = namedEdit(this, "edtjmm");
    m_new = namedEdit(this, "edtxmm");
    m_confirmation = namedEdit(this, "edtqrmm");
    for (QLineEdit* e : {m_old, m_new, m_confirmation})
        e->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户编号："), m_number);
    form->addRow(QStringLiteral("用户名称："), m_name);
    form->addRow(QStringLiteral("旧 密 码："), m_old);
    form->addRow(QStringLiteral("新 密 码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirmation);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定"),
                                                    QStringLiteral("SpeedButton2"), QStringLiteral("取消"));
    ui::on(buttons.ok, &QPushButton::clicked, this, [this] { save(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    m_number->setText(session::current().xh);
    m_name->setText(session::current().czy);
    // The number and name are only shown: the dialog opens on the old
    // password, Enter walks the three passwords and presses "确定".
    m_number->setFocusPolicy(Qt::ClickFocus);
    m_name->setFocusPolicy(Qt::ClickFocus);
    m_old->setFocus(Qt::OtherFocusReason);
    ui::enterAddsFromLastField({m_old, m_new, m_confirmation}, buttons.ok);
}

// The outcome's message is shown on success and on failure alike; only success closes the dialog.
void PasswordChangeDialog::save() {
    const Outcome outcome =
        operators::changePassword(dm(), m_number->text(), m_old->text(), m_new->text(), m_confirmation->text());
    seams::inform(outcome.message);
    if (outcome) {
        accept();
        return;
    }
    // The password at fault is selected, so retyping replaces it: the new
    // one when its two entries differ, else the old one.
    const bool mismatch = outcome.message == operators::newPasswordsDiffer;
    QLineEdit* fault = mismatch ? m_new : m_old;
    fault->setFocus(Qt::OtherFocusReason);
    fault->selectAll();
}
