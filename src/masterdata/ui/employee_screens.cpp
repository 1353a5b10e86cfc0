#include "masterdata/ui/employee_screens.h"
#include "masterdata/employees.h"
#include "data/seams.h"

#include <QLineEdit>
#include <QPushButton>

TJB_ygbjFrm::TJB_ygbjFrm(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TJB_ygbjFrm"));
    setWindowTitle(QStringLiteral("员工编辑"));
    QLineEdit* number = addText(QStringLiteral("edtbh"), QStringLiteral("编    号："), QStringLiteral("rycode"));
    // The number comes from the numbering rule (largest + 1) and is shown
    // whole: a length limit would cut 10000 to 1000, a number already taken.
    number->setReadOnly(true);
    addText(QStringLiteral("edtxm"), QStringLiteral("姓    名："), QStringLiteral("ryname"));
    addChoice(QStringLiteral("cbxb"), QStringLiteral("性    别："), QStringLiteral("rysex"),
              {QStringLiteral("男"), QStringLiteral("女")}, QStringLiteral("男"));
    addText(QStringLiteral("edtsf"), QStringLiteral("身份证号："), QStringLiteral("idcard"));
    addText(QStringLiteral("edtdh"), QStringLiteral("电话："), QStringLiteral("ryphone"));
    addText(QStringLiteral("edtbm"), QStringLiteral("部门："), QStringLiteral("dept"));
    addText(QStringLiteral("edtbaz"), QStringLiteral("班组："), QStringLiteral("team"));
    addText(QStringLiteral("edtzw"), QStringLiteral("职务："), QStringLiteral("ryduty"));
    addText(QStringLiteral("edtbz"), QStringLiteral("备    注："), QStringLiteral("remark"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), QStringLiteral("SpeedButton3"),
               QStringLiteral("取消"));
}

void TJB_ygbjFrm::startNew() {
    clearFields();
    try {
        setValue(QStringLiteral("rycode"), QString::number(employees::nextNumber(dm())));
    } catch (const SqlError& e) {
        seams::inform(e.driverText(), MessageIcon::Warning);
    }
    if (QWidget* name = field(QStringLiteral("ryname")))
        name->setFocus();
}

void TJB_ygbjFrm::prepare() {
    const bool adding = mode() == QLatin1String("ZJ");
    okButton()->setText(adding ? QStringLiteral("增加") : QStringLiteral("修改"));
    setKeepOpenAfterSave(adding);
    if (adding)
        startNew();
}

bool TJB_ygbjFrm::save() {
    const QVariantMap fields = values();
    const bool adding = mode() == QLatin1String("ZJ");
    const Outcome o = adding ? employees::create(dm(), fields) : employees::update(dm(), fields);
    if (!o) {
        if (!o.message.isEmpty())
            seams::inform(o.message, MessageIcon::Warning);
        return false;
    }
    setSavedRecord(fields);
    if (adding) {
        ++m_created;
        startNew();
    }
    return true;
}

TJB_ygFrm::TJB_ygFrm(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_ygFrm"));
    setWindowTitle(QStringLiteral("员工信息管理"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("新增"), [this] { addRecord(); });
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("修改"), [this] { editRecord(); });
    addButton(QStringLiteral("ToolButton7"), QStringLiteral("详情"), [this] { showDetails(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"), [this] { deleteRecord(); });
    addStandardButton(ListButton::Refresh, QStringLiteral("ToolButton4"), QStringLiteral("刷新"));
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出"));
    setLoader([] { return employees::load(dm()); });
    setGrid(QStringLiteral("dbgyg"),
            {{QStringLiteral("rycode"), QStringLiteral("编号")},     {QStringLiteral("ryname"), QStringLiteral("姓名")},
             {QStringLiteral("rysex"), QStringLiteral("性别")},      {QStringLiteral("IDcard"), QStringLiteral("身份证号")},
             {QStringLiteral("ryPhone"), QStringLiteral("电话")},    {QStringLiteral("dept"), QStringLiteral("部门")},
             {QStringLiteral("team"), QStringLiteral("班组")},       {QStringLiteral("ryduty"), QStringLiteral("职务")},
             {QStringLiteral("remark"), QStringLiteral("备注")}});
    setCountText(QStringLiteral("员工记录数："));
}

void TJB_ygFrm::addRecord() {
    TJB_ygbjFrm editor(this);
    editor.setMode(QStringLiteral("ZJ"));
    modal::run(editor);
    if (editor.createdCount() > 0) {
        requery();
        locate(QStringLiteral("rycode"), editor.savedRecord().value(QStringLiteral("rycode")));
    }
}

void TJB_ygFrm::editRecord() {
    if (!hasRows())
        return;
    TJB_ygbjFrm editor(this);
    editor.setMode(QStringLiteral("XG"));
    editor.setRecord(currentRecord());
    if (modal::run(editor) != QDialog::Accepted)
        return;
    requery();
    locate(QStringLiteral("rycode"), editor.savedRecord().value(QStringLiteral("rycode")));
}

void TJB_ygFrm::showDetails() {
    if (!hasRows())
        return;
    TJB_ygbjFrm editor(this);
    editor.setMode(QStringLiteral("XQ"));
    editor.setRecord(currentRecord());
    modal::run(editor);
}

void TJB_ygFrm::deleteRecord() {
    if (!hasRows())
        return;
    if (!seams::confirm(QStringLiteral("确定删除当前记录吗？")))
        return;
    const Outcome o = employees::remove(dm(), currentRecord().value(QStringLiteral("rycode")).toInt());
    if (!o) {
        seams::inform(o.message, MessageIcon::Warning);
        return;
    }
    removeCurrentRowFromGrid();
}
