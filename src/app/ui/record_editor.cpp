#include "app/ui/record_editor.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecordEditor::RecordEditor(QWidget* parent) : QDialog(parent) {
    auto* outer = new QVBoxLayout(this);
    m_form = new QFormLayout;
    outer->addLayout(m_form);
}

void RecordEditor::setRole(EditorRole role) {
    m_role = role;
    if (m_ok)
        m_ok->setVisible(role != EditorRole::Details);
}

QLineEdit* RecordEditor::addText(const QString& objectName, const QString& caption, const QString& column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->installEventFilter(this);
    m_form->addRow(caption, edit);
    m_fields << Field{column, edit, {}};
    return edit;
}

QComboBox* RecordEditor::addChoice(const QString& objectName, const QString& caption, const QString& column,
                                   const QStringList& entries, const QString& defaultEntry) {
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    box->addItems(entries);
    box->setCurrentIndex(int(entries.indexOf(defaultEntry)));
    box->installEventFilter(this);
    m_form->addRow(caption, box);
    m_fields << Field{column, box, defaultEntry};
    return box;
}

void RecordEditor::addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                              const QString& cancelCaption) {
    const DialogButtons buttons = makeDialogButtons(this, okName, okCaption, cancelName, cancelCaption);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons.row);
    connect(m_ok, &QPushButton::clicked, this, &RecordEditor::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] { ui::guarded([this] { cancel(); }); });
    m_ok->setVisible(!detailsOnly());
}

QWidget* RecordEditor::field(const QString& column) const {
    for (const Field& f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return f.widget;
    return nullptr;
}

QLineEdit* RecordEditor::textField(const QString& column) const { return qobject_cast<QLineEdit*>(field(column)); }

void RecordEditor::setRecord(const QVariantMap& row) {
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (field(it.key()))
            setValue(it.key(), it.value().toString());
}

void RecordEditor::setValue(const QString& column, const QString& text) {
    QWidget* w = field(column);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text.trimmed());
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        const int i = box->findText(text.trimmed());
        if (i >= 0)
            box->setCurrentIndex(i);
        else if (box->isEditable())
            box->setEditText(text.trimmed());
        else
            box->setCurrentIndex(-1);
    }
}

QString RecordEditor::value(const QString& column) const {
    QWidget* w = field(column);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().trimmed();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText().trimmed();
    return {};
}

QVariantMap RecordEditor::values() const {
    QVariantMap out;
    for (const Field& f : m_fields)
        out.insert(f.column, value(f.column));
    return out;
}

void RecordEditor::clearFields() {
    for (const Field& f : m_fields) {
        if (auto* edit = qobject_cast<QLineEdit*>(f.widget))
            edit->clear();
        else if (auto* box = qobject_cast<QComboBox*>(f.widget))
            box->setCurrentIndex(box->findText(f.defaultEntry));
    }
}

void RecordEditor::okClicked() {
    if (detailsOnly())
        return;
    bool saved = false;
    ui::guarded([&] { saved = save(); });
    if (!saved)
        return;
    emit recordSaved(m_saved);
    if (!m_keepOpen)
        accept();
}

void RecordEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { prepare(); });
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on to the next field instead of closing the dialog.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
