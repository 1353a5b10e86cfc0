#pragma once
// The employee list EmployeeListScreen (`TJB_ygFrm`, "员工信息管理", a tab) and
// the employee editor EmployeeEditor (`TJB_ygbjFrm`, "员工编辑").

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"
#include "masterdata/employees.h"

class EmployeeEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode {
        New,  // stays open after each employee, showing the next number
        Edit,
        Details,
    };
    explicit EmployeeEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    employees::EmployeeDraft draft() const;
    void prepare() override;
    int createdCount() const { return m_created; }

protected:
    bool save() override;

private:
    void startNew();
    Mode m_mode = Mode::New;
    int m_created = 0;
};

inline constexpr EditorModeCode<EmployeeEditor::Mode> employeeEditorModes[] = {
    {"ZJ", EmployeeEditor::Mode::New, EditorRole::Create},
    {"XG", EmployeeEditor::Mode::Edit, EditorRole::Modify},
    {"XQ", EmployeeEditor::Mode::Details, EditorRole::Details},
};

class EmployeeListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit EmployeeListScreen(QWidget* parent = nullptr);
};
