/*
 * Builds the employee list tab and the employee editor it opens. The list passes its editing to
 * EmployeeEditor in three modes, and employeeEditorModes maps each mode to an editor role. Rows
 * are removed by their numeric rycode. In the editor, prepare works out from the role whether it
 * is adding; when adding, startNew clears the fields and proposes the next employee number. save
 * creates or updates through employees, reports failures, and after a create stays ready for the
 * next employee.
 */
#include "masterdata/ui/employee_screens.h"
#include "app/ui/entry_limits.h"
#include "data/seams.h"

#include <QLineEdit>
#include <QPushButton>

EmployeeEditor::EmployeeEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TJB_ygbjFrm"));
    setWindowTitle(QStringLiteral("员工编辑"));
    addFields(employees::fields());
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), QStringLiteral("SpeedButton3"),
               QStringLiteral("取消"));
    setLengthLimit(QStringLiteral("remark"), entrylimits::remark);
}

void EmployeeEditor::setMode(Mode mode) {
    m_mode = mode;
    // The mode is kept for mode(), while the role found in employeeEditorModes drives
    // isCreating(): New gives Create, Edit gives Modify, Details gives Details.
    setRole(roleOf(employeeEditorModes, mode));
}

employees::EmployeeDraft EmployeeEditor::draft() const {
    // Each column of employees::fields is read from its entry as it stands now, so the draft
    // reflects any unsaved typing.
    return draftOf(employees::fields(), [this](const QString& column) { return value(column); });
}

void EmployeeEditor::startNew() {
    clearFields();
    // The proposed number comes from the database each time, so after a save the next employee
    // gets a fresh number rather than the one just used.
    setValue(QStringLiteral("rycode"), QString::number(employees::nextNumber(dm())));
    if (QWidget* name = field(QStringLiteral("ryname")))
        name->setFocus();
}

void EmployeeEditor::prepare() {
    const bool adding = isCreating();
    // Only the New mode reaches the adding branch; Edit and Details keep the loaded record and
    // label the button for modifying.
    okButton()->setText(adding ? QStringLiteral("增加") : QStringLiteral("修改"));
    setKeepOpenAfterSave(adding);
    if (adding)
        startNew();
}

bool EmployeeEditor::save() {
    const employees::EmployeeDraft d = draft();
    const Posted<int> o = isCreating() ? employees::create(dm(), d) : employees::update(dm(), d);
    if (!o) {
        // A failure with an empty message returns false without a warning dialog.
        if (!o.message.isEmpty())
            seams::warn(o.message);
        return false;
    }
    // The saved record is captured before startNew clears the fields, so it holds the employee
    // just stored.
    setSavedRecord(values());
    if (isCreating()) {
        ++m_created;
        // The editor stays open for the next one: say who was stored under which number.
        seams::inform(employees::createdMessage(o.value, d.ryname));
        startNew();
    }
    return true;
}

EmployeeListScreen::EmployeeListScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJB_ygFrm"));
    setWindowTitle(QStringLiteral("员工信息管理"));
    // Removal reads rycode as an int, so a row whose code is not numeric is passed as 0.
    setEditing({
        .editor = editorFor<EmployeeEditor>(EmployeeEditor::Mode::New, EmployeeEditor::Mode::Edit,
                                            EmployeeEditor::Mode::Details),
        .remove =
            [](const QVariantMap& row) { return employees::remove(dm(), row.value(QStringLiteral("rycode")).toInt()); },
        .recordKind = QStringLiteral("员工"),
        .recordName = nameFromColumn(QStringLiteral("ryname")),
    });
    // This toolbar variant leaves out the query and import actions; the grid below lists every
    // employee column with its caption.
    addRecordToolbar(RecordToolbar::WithoutQueryAndImport);
    setGrid(QStringLiteral("dbgyg"), {{QStringLiteral("rycode"), QStringLiteral("编号")},
                                      {QStringLiteral("ryname"), QStringLiteral("姓名")},
                                      {QStringLiteral("rysex"), QStringLiteral("性别")},
                                      {QStringLiteral("IDcard"), QStringLiteral("身份证号")},
                                      {QStringLiteral("ryPhone"), QStringLiteral("电话")},
                                      {QStringLiteral("dept"), QStringLiteral("部门")},
                                      {QStringLiteral("team"), QStringLiteral("班组")},
                                      {QStringLiteral("ryduty"), QStringLiteral("职务")},
                                      {QStringLiteral("remark"), QStringLiteral("备注")}});
    setQuery(employees::listQuery());
    setCountText(QStringLiteral("员工记录数："));
}
