#pragma once
// RecordEditor: the modal editor of one master record (a supplier, an
// employee, a customer ...). Its caller sets a short mode text before showing
// it ("JB" new from the list, "XG" edit, "RK" new from stock-in, ...); the
// editor prepares itself for that mode when shown, checks and saves through
// the subsystem's logic when its OK button is pressed, and afterwards hands
// a typed result back (savedRecord(), or a subclass's own typed getter) that
// the caller reads after exec() returned QDialog::Accepted.
//
// A subclass describes its fields in the constructor and implements
// prepare() and save():
//   addText("edtbh", "编号：", "gcode")->setReadOnly(true);
//   addText("edtmc", "名称：", "gname");
//   addChoice("cbyw", "业务联系：", "ywlx", {"存在", "停止"}, "存在");
//   addButtons("SpeedButton1", "确定", "SpeedButton2", "取消");
//   void prepare() override { if (isNewMode()) { clearFields(); ... } }
//   bool save() override { Outcome o = suppliers::create(...); if (!o) { inform(o.message); return false; } return true; }
// save() returning true closes the dialog as Accepted (keepOpenAfterSave()
// keeps it open, e.g. for entering several employees in a row).
//
// Caller side:
//   TGX_gysbjFrm ed(this); ed.setMode("XG"); ed.setRecord(list->currentRecord());
//   if (ed.exec() == QDialog::Accepted) list->locate("gcode", ed.savedRecord().value("gcode"));
// setDetailsOnly(true) (mode text "XQ") hides the OK button: the editor only shows.
//
// Screens open editors with modal::run(editor) instead of editor.exec(), so a
// test can install a runner that fills the editor and presses its buttons
// without a nested event loop (modal::setRunner; an empty runner restores exec).
//
// Enter in a field moves the focus to the next field (as Tab does).
// values() gives column -> trimmed text (choices give their current text).

#include <QDialog>
#include <QVariantMap>
#include <functional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);

    // The caller's mode, set before exec(); the mode "XQ" means details only.
    void setMode(const QString& mode);
    QString mode() const { return m_mode; }
    void setDetailsOnly(bool on);
    bool detailsOnly() const { return m_detailsOnly; }

    // Fills the fields from a row by column name: texts trimmed, a choice
    // selects its entry (or shows the text when it is not in the list).
    void setRecord(const QVariantMap& row);
    QVariantMap values() const;
    QString value(const QString& column) const;
    void setValue(const QString& column, const QString& text);
    void clearFields();   // texts emptied, choices back to their default

    // What the last successful save wrote (column -> value), for the caller.
    QVariantMap savedRecord() const { return m_saved; }

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* field(const QString& column) const;
    QLineEdit* textField(const QString& column) const;

protected:
    QLineEdit* addText(const QString& objectName, const QString& caption, const QString& column);
    QComboBox* addChoice(const QString& objectName, const QString& caption, const QString& column,
                         const QStringList& entries, const QString& defaultEntry);
    void addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                    const QString& cancelCaption);
    QFormLayout* form() const { return m_form; }
    void setSavedRecord(const QVariantMap& record) { m_saved = record; }
    void setKeepOpenAfterSave(bool on) { m_keepOpen = on; }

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

    struct Field {
        QString column;
        QWidget* widget;
        QString defaultEntry;
    };
    QList<Field> m_fields;
    QFormLayout* m_form;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_mode;
    bool m_detailsOnly = false;
    bool m_keepOpen = false;
    QVariantMap m_saved;
};

namespace modal {
int run(QDialog& dialog);
void setRunner(std::function<int(QDialog&)> runner);
}  // namespace modal
