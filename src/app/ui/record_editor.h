#pragma once
// RecordEditor: the modal editor of one master record (a supplier, an
// employee, a customer ...). Its caller chooses a mode before showing it
// (new from the list, edit, new from the stock-in screen, details only...);
// each editor names its modes in an enum with one table from the system's
// mode codes ("JB", "XG", "RK" ...) to them, and each mode has a role:
// create, modify or only show. The editor prepares itself for its mode when
// shown, checks and saves through the subsystem's logic when its OK button
// is pressed, and hands a typed result back (savedRecord(), or a subclass's
// own typed getter) that the caller reads after modal::run() returned
// QDialog::Accepted; recordSaved() tells a list to show the saved row (also
// for editors that stay open to enter several records).
//
// A subclass describes its fields in the constructor (one by one, or from a
// field table with addFields(), src/app/form_fields.h) and implements
// prepare() and save():
//   addText("edtbh", "编号：", "gcode")->setReadOnly(true);
//   addText("edtmc", "名称：", "gname");
//   addChoice("cbyw", "业务联系：", "ywlx", {"存在", "停止"}, "存在");
//   addButtons("SpeedButton1", "确定", "SpeedButton2", "取消");
//   void prepare() override { if (isCreating()) { clearFields(); ... } }
//   bool save() override { Outcome o = suppliers::create(dm(), draft()); ... }
// save() returning true closes the dialog as Accepted (keepOpenAfterSave()
// keeps it open, e.g. for entering several employees in a row).
//
// Enter in a field moves the focus to the next field (as Tab does); in the
// field named by setConfirmingField() it presses the OK button.
// values() gives column -> trimmed text (choices give their current text).
//
// Layout: the fields stand in one column of caption and entry; a form of
// eight rows or more (also one a subclass puts in a group box) is laid out
// in two such columns, filled top to bottom, left column first. Each time
// the editor is shown it takes the size of its content, never more than the
// screen's available area, and opens centred on the main window. Text
// entries are made wide enough for a code or a name; lists are as wide and
// show a long entry elided, so no entry widens the editor.
//
// Lengths: every text field and editable choice takes at most
// entrylimits::standard characters unless setLengthLimit() says otherwise
// (a text field a subclass made itself takes the standard length too); the
// OK button refuses a longer text with a message naming the field before
// save() runs. A subclass with a save button of its own calls checkLengths()
// first.

#include "app/form_fields.h"
#include "app/ui/modal.h"

#include <QDialog>
#include <QStringView>
#include <QVariantMap>
#include <functional>
#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What an editor does in the mode its caller chose.
enum class EditorRole { Create, Modify, Details };

// One row of an editor's mode table: the system's code, the editor's mode
// and what the editor does in it.
template <class Mode>
struct EditorModeCode {
    const char* code;
    Mode mode;
    EditorRole role;
};

template <class Mode, std::size_t N>
EditorRole roleOf(const EditorModeCode<Mode> (&table)[N], Mode mode) {
    for (const auto& entry : table)
        if (entry.mode == mode)
            return entry.role;
    return EditorRole::Details;
}

template <class Mode, std::size_t N>
std::optional<Mode> modeFromCode(const EditorModeCode<Mode> (&table)[N], QStringView code) {
    for (const auto& entry : table)
        if (code == QLatin1String(entry.code))
            return entry.mode;
    return std::nullopt;
}

template <class Mode, std::size_t N>
QString codeOf(const EditorModeCode<Mode> (&table)[N], Mode mode) {
    for (const auto& entry : table)
        if (entry.mode == mode)
            return QLatin1String(entry.code);
    return {};
}

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);

    EditorRole role() const { return m_role; }
    bool isCreating() const { return m_role == EditorRole::Create; }
    bool detailsOnly() const { return m_role == EditorRole::Details; }

    // Fills the fields from a row by column name: texts trimmed, a choice
    // selects its entry (or shows the text when it is not in the list). An
    // editor with fields of its own (dates, an owner) fills them too.
    virtual void setRecord(const QVariantMap& row);
    QVariantMap values() const;
    QString value(const QString& column) const;
    void setValue(const QString& column, const QString& text);
    void clearFields();  // texts emptied, choices back to their default

    // What the last successful save wrote (column -> value), for the caller.
    QVariantMap savedRecord() const { return m_saved; }

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* field(const QString& column) const;
    QLineEdit* textField(const QString& column) const;

    // The most characters a field's text may have (0: no limit).
    void setLengthLimit(const QString& column, int characters);
    int lengthLimit(const QString& column) const;

    void setVisible(bool visible) override;

signals:
    // A save succeeded; `record` is what it wrote (savedRecord()).
    void recordSaved(const QVariantMap& record);

protected:
    // Set by the subclass's setMode() from its mode table.
    void setRole(EditorRole role);
    QLineEdit* addText(const QString& objectName, const QString& caption, const QString& column);
    QComboBox* addChoice(const QString& objectName, const QString& caption, const QString& column,
                         const QStringList& entries, const QString& defaultEntry);
    // A field of a field table: Text and Money a text entry, ReadOnly one
    // that is not typed in, Choice a list of the parameter's entries.
    QWidget* addField(const FormField& field);
    template <class Draft>
    void addFields(const QList<DraftField<Draft>>& fields) {
        for (const FormField& f : fields)
            addField(f);
    }
    void addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                    const QString& cancelCaption);
    QFormLayout* form() const { return m_form; }
    void setSavedRecord(const QVariantMap& record) { m_saved = record; }
    // False, after a message naming the field, when a field's text is longer
    // than its limit; read-only and disabled fields are not checked.
    bool checkLengths();
    void setKeepOpenAfterSave(bool on) { m_keepOpen = on; }
    // The rule of an editor that adds a row: Enter in its last field that
    // can be filled presses the OK button (Enter in the others moves on).
    // Called after addButtons().
    void enterAddsFromLastField();
    // The rule of a line editor: Enter in this field (the price, the last
    // entry) presses the OK button; Enter in the others moves on.
    void setConfirmingField(const QString& column) { m_confirming = column; }

    // Called each time the dialog is shown, after the mode was set.
    virtual void prepare() {}
    // The OK button: check and write; true when written.
    virtual bool save() = 0;
    // The cancel button; by default rejects the dialog.
    virtual void cancel() { reject(); }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClicked();
    void arrangeForms();

    struct Field {
        QString column;
        QWidget* widget;
        QString defaultEntry;
        QString caption;
        int limit;
    };
    Field* fieldEntry(const QString& column);
    QList<Field> m_fields;
    QFormLayout* m_form;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    EditorRole m_role = EditorRole::Create;
    QString m_confirming;
    bool m_keepOpen = false;
    bool m_arranged = false;
    QVariantMap m_saved;
};
