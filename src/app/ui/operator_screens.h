#pragma once
// The operator list, the operator editor and the password change.

#include "app/operators.h"
#include "app/ui/record_editor.h"

#include <QDialog>

class QLineEdit;
class QTableView;
class SqlTableModel;

// Operator editor (`TXT_czyxzFrm`): adds operators one after another, or
// edits one; recordSaved() tells the list to show the change.
class OperatorEditor : public RecordEditor {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    explicit OperatorEditor(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    operators::Draft draft() const;

protected:
    void prepare() override;
    bool save() override;

private:
    Mode m_mode = Mode::Add;
};

inline constexpr EditorModeCode<OperatorEditor::Mode> operatorEditorModes[] = {
    {"XZ", OperatorEditor::Mode::Add, EditorRole::Create},
    {"XG", OperatorEditor::Mode::Edit, EditorRole::Modify},
};

class OperatorListScreen : public QDialog {
    Q_OBJECT
public:
    explicit OperatorListScreen(QWidget* parent = nullptr);
    void reload();
    QTableView* grid() const { return m_grid; }

public slots:
    void addOperator();
    void editOperator();
    void deleteOperator();

private:
    QString currentNumber() const;
    QTableView* m_grid;
    SqlTableModel* m_model;
};

// The password change (`TXT_xgmmFrm`) of the signed-in operator.
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeDialog(QWidget* parent = nullptr);

public slots:
    void save();

private:
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirmation;
};
