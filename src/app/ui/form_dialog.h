#pragma once
// FormDialog: a modal form built from field tables (src/app/form_fields.h).
// Each section is a table of fields laid out in rows of caption and entry,
// `columns` pairs to a row, filled row by row; a section with a caption
// stands in a group box. The dialog reads and sets its entries by column,
// reads a Money field as an amount refused by name, and ends with the OK-
// and cancel-kind buttons; the OK handler runs guarded and decides itself
// whether the dialog closes.
//
//   setObjectName("TCW_sydFrm"); setWindowTitle("收银单");
//   addSection({.fields = {{"sy_no", "edtsydh", "收银单号：", FieldRule::ReadOnly}}});
//   addSection({.caption = "收款编辑", .fields = {{"received", "edtsse", "实收金额：", FieldRule::Money},
//                                                {"fplx", "cbfplx", "发票类型：", FieldRule::Choice}}});
//   addButtons("BitBtn1", "收银", "BitBtn2", "取消", [this] { pay(); });

#include "app/form_fields.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

struct FormSection {
    QString caption{};  // empty: no group box
    FormFields fields{};
    int columns = 2;  // caption-entry pairs to a row
};

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget* parent = nullptr);

    QString text(const QString& column) const;  // an entry's text or a list's current entry
    void setText(const QString& column, const QString& text);
    // A Money field's text as an amount; a refusal names the field and the text.
    Posted<Decimal> amount(const QString& column) const;
    QLineEdit* entry(const QString& column) const;
    QComboBox* choice(const QString& column) const;
    QDateTimeEdit* dateTime(const QString& column) const;
    // A list's entries: an empty first entry, then `entries`.
    void setChoices(const QString& column, const QStringList& entries);

protected:
    // Adds a section under the ones before; its grid takes further widgets
    // in the rows after the fields.
    QGridLayout* addSection(const FormSection& section);
    void addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                    const QString& cancelCaption, std::function<void()> ok);
    // Enter in a field moves on to the next field that can be filled; in the
    // last one it runs `add` (the dialog's adding or confirming action),
    // or presses the OK button when `add` is empty.
    void enterAddsFromLastField(std::function<void()> add = {});
    // Puts `extra` (a search button) beside a field's entry, in its cell.
    void addBeside(const QString& column, QWidget* extra);
    QVBoxLayout* body() const { return m_body; }

private:
    const FormField* fieldOf(const QString& column) const;
    QWidget* widgetOf(const QString& column) const;

    QVBoxLayout* m_body;
    FormFields m_fields;
    QList<QGridLayout*> m_grids;
    QPushButton* m_ok = nullptr;
};
