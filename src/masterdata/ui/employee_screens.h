#pragma once
// The employee list TJB_ygFrm ("员工信息管理", a tab) and the employee
// editor TJB_ygbjFrm ("员工编辑"). Editor modes: "ZJ" new (stays open after
// each employee, showing the next number), "XG" edit, "XQ" details only.

#include "app/ui/list_screen.h"
#include "app/ui/record_editor.h"

class TJB_ygbjFrm : public RecordEditor {
    Q_OBJECT
public:
    explicit TJB_ygbjFrm(QWidget* parent = nullptr);
    void prepare() override;
    int createdCount() const { return m_created; }

protected:
    bool save() override;

private:
    void startNew();
    int m_created = 0;
};

class TJB_ygFrm : public ListScreen {
    Q_OBJECT
public:
    explicit TJB_ygFrm(QWidget* parent = nullptr);

    void addRecord();
    void editRecord();
    void showDetails();
    void deleteRecord();
};
