/*
 * Implements the common body of the record editors: a dialog whose fields are registered as Field
 * entries (column, widget, default entry, caption, length limit) and are looked up by column,
 * ignoring case. Each add function puts its field into the form and installs the dialog as the
 * field's event filter, so eventFilter() handles Enter. The first show spreads forms of eight rows
 * or more over two columns; each show made by the program then calls the subclass's prepare() and
 * refits the dialog. The OK button runs okClicked(): the length check, the subclass's save(),
 * recordSaved(), then accept() unless the editor stays open.
 */
#include "app/ui/record_editor.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "app/ui/window_placement.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// A form of this many rows or more is laid out in two columns.
constexpr int rowsForTwoColumns = 8;
// Entries are made wide enough for this many Chinese characters, so a code
// ("KH_20240715103000") or a name shows whole.
constexpr int entryCharacters = 12;

// A widget item is unwrapped: the grid makes its own item for the widget, so the form's wrapper is
// deleted. A layout is its own item and moves whole once it has lost its parent, which addLayout
// requires. Anything else, such as a spacer, is dropped.
void placeItem(QGridLayout* grid, QLayoutItem* item, int row, int column, int columnSpan, Qt::Alignment alignment) {
    if (QWidget* w = item->widget()) {
        grid->addWidget(w, row, column, 1, columnSpan, alignment);
        delete item;
    } else if (QLayout* l = item->layout()) {
        l->setParent(nullptr);  // taken from the form, now the grid's
        grid->addLayout(l, row, column, 1, columnSpan, alignment);
    } else {
        delete item;
    }
}

// Lays the rows of a form out in two caption-entry columns side by side,
// the left one filled first, so the reading and the Tab order run down the
// left column and on down the right. Rows of one widget across the form
// (a state line) follow below, across both columns. The form keeps one row
// holding the grid, so it stays where its owner put it.
void spreadOverTwoColumns(QFormLayout* form) {
    struct Pair {
        QLayoutItem* label;
        QLayoutItem* field;
    };
    QList<Pair> pairs;
    QList<QLayoutItem*> across;
    // takeRow(0) removes the first row on each pass and hands its items to the caller, so the loop
    // empties the form. Rows with both parts become pairs, and single-part rows go across.
    while (form->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = form->takeRow(0);
        if (row.labelItem && row.fieldItem)
            pairs << Pair{row.labelItem, row.fieldItem};
        else if (row.fieldItem)
            across << row.fieldItem;
        else if (row.labelItem)
            across << row.labelItem;
    }
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(form->horizontalSpacing());
    grid->setVerticalSpacing(form->verticalSpacing());
    // Half the pairs, rounded up, go left: with 9 pairs perColumn is 5, so pairs 0 to 4 fill rows
    // 0 to 4 of grid columns 0 and 1, pairs 5 to 8 fill rows 0 to 3 of columns 3 and 4, and column
    // 2 is the gap.
    const int perColumn = int(pairs.size() + 1) / 2;
    for (int i = 0; i < pairs.size(); ++i) {
        const int row = i % perColumn;
        const int column = (i / perColumn) * 3;
        placeItem(grid, pairs[i].label, row, column, 1, form->labelAlignment());
        placeItem(grid, pairs[i].field, row, column + 1, 1, {});
    }
    // Across rows start below the taller left column and span all five grid columns.
    for (int i = 0; i < across.size(); ++i)
        placeItem(grid, across[i], perColumn + i, 0, 5, {});
    grid->setColumnMinimumWidth(2, 18);  // between the two columns
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    form->addRow(grid);
}

}  // namespace

RecordEditor::RecordEditor(QWidget* parent) : QDialog(parent) {
    auto* outer = new QVBoxLayout(this);
    m_form = new QFormLayout;
    outer->addLayout(m_form);
}

void RecordEditor::setRole(EditorRole role) {
    m_role = role;
    // The OK button may not exist yet; addButtons() applies the same rule when it makes the
    // button, so either call order works.
    if (m_ok)
        m_ok->setVisible(role != EditorRole::Details);
}

QLineEdit* RecordEditor::addText(const QString& objectName, const QString& caption, const QString& column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(placement::widthForCharacters(edit, entryCharacters));
    edit->installEventFilter(this);
    m_form->addRow(caption, edit);
    m_fields << Field{column, edit, {}, caption, entrylimits::standard};
    return edit;
}

QComboBox* RecordEditor::addChoice(const QString& objectName, const QString& caption, const QString& column,
                                   const QStringList& entries, const QString& defaultEntry) {
    auto* box = new ElidedComboBox(this, entryCharacters - 2);
    box->setObjectName(objectName);
    box->addItems(entries);
    // A default that is not among the entries gives index -1, an empty selection.
    box->setCurrentIndex(int(entries.indexOf(defaultEntry)));
    box->installEventFilter(this);
    m_form->addRow(caption, box);
    m_fields << Field{column, box, defaultEntry, caption, entrylimits::standard};
    return box;
}

QWidget* RecordEditor::addField(const FormField& f) {
    if (f.rule == FieldRule::Choice) {
        const QStringList entries = formfields::entries(f);
        // The first entry is the default; with no entries it is empty and nothing is selected.
        return addChoice(f.objectName, f.caption, f.column, entries, entries.value(0));
    }
    QLineEdit* edit = addText(f.objectName, f.caption, f.column);
    edit->setReadOnly(f.rule == FieldRule::ReadOnly);
    return edit;
}

void RecordEditor::addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                              const QString& cancelCaption) {
    const DialogButtons buttons = makeDialogButtons(this, okName, okCaption, cancelName, cancelCaption);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // Relies on the dialog's layout still being the QVBoxLayout made in the constructor; the
    // button row goes below the form.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons.row);
    connect(m_ok, &QPushButton::clicked, this, &RecordEditor::okClicked);
    ui::on(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    m_ok->setVisible(!detailsOnly());
}

void RecordEditor::enterAddsFromLastField() {
    QList<QWidget*> widgets;
    for (const Field& f : std::as_const(m_fields))
        widgets << f.widget;
    ui::enterAddsFromLastField(widgets, m_ok);
}

// Returns the first field whose column matches, ignoring case, and nullptr for an unknown column,
// in which case setLengthLimit() changes nothing.
RecordEditor::Field* RecordEditor::fieldEntry(const QString& column) {
    for (Field& f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void RecordEditor::setLengthLimit(const QString& column, int characters) {
    if (Field* f = fieldEntry(column))
        f->limit = characters;
}

int RecordEditor::lengthLimit(const QString& column) const {
    for (const Field& f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return f.limit;
    // An unknown column reports 0, the value that stands for no limit.
    return 0;
}

bool RecordEditor::checkLengths() {
    QSet<const QWidget*> registered;
    for (const Field& f : m_fields) {
        registered.insert(f.widget);
        // Only fields the operator can type in are checked: disabled fields, read-only texts and
        // fixed lists are skipped.
        if (!f.widget->isEnabled())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(f.widget); edit && edit->isReadOnly())
            continue;
        if (auto* box = qobject_cast<QComboBox*>(f.widget); box && !box->isEditable())
            continue;
        // Returns false at the first field that fits() rejects; later fields are not checked.
        if (!entrylimits::fits(f.widget, f.caption, value(f.column), f.limit))
            return false;
    }
    // Text fields a subclass made itself (a vehicle's owner) take the
    // standard length; each is named by the caption whose buddy it is.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Line edits inside a combo box or a spin box are parts of those widgets, not fields, and
        // are left out.
        if (registered.contains(edit) || qobject_cast<QComboBox*>(edit->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        if (edit->isReadOnly() || !edit->isEnabled() || !edit->isVisibleTo(this))
            continue;
        QString caption;
        // If several labels have this edit as their buddy, the last one found names it; with none,
        // a generic caption is used.
        for (const QLabel* label : labels)
            if (label->buddy() == edit)
                caption = label->text();
        if (!entrylimits::fits(edit, caption.isEmpty() ? QStringLiteral("此项") : caption, edit->text().trimmed(),
                               entrylimits::standard))
            return false;
    }
    return true;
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
        // The text is trimmed before matching: a matching entry is selected, an editable list
        // shows the text, and a fixed list without it shows nothing.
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
    // Each registered field gives its trimmed text under its column name; widgets that were never
    // registered are left out.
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
    // Details mode never saves, even when the button is clicked from code.
    if (detailsOnly())
        return;
    if (!checkLengths())
        return;
    bool saved = false;
    // saved stays false unless save() runs to its end and returns true.
    ui::guarded([&] { saved = save(); });
    if (!saved)
        return;
    // m_saved holds whatever the subclass set with setSavedRecord() during save().
    emit recordSaved(m_saved);
    if (!m_keepOpen)
        accept();
}

void RecordEditor::arrangeForms() {
    // The editor's own form and any a subclass added (in a group box).
    for (QFormLayout* form : findChildren<QFormLayout*>())
        if (form->rowCount() >= rowsForTwoColumns)
            spreadOverTwoColumns(form);
}

void RecordEditor::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Arranging happens once, before the first show; later shows do not rearrange the forms.
        if (!m_arranged) {
            arrangeForms();
            m_arranged = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

void RecordEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized dialog;
    // only a show made by the program prepares the mode again.
    if (event->spontaneous())
        return;
    ui::guarded([this] { prepare(); });
    // The mode may have shown or hidden buttons and rows.
    placement::fitAndCentre(this);
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In the confirming field Enter is consumed even when the OK button is disabled or
            // hidden.
            if (!m_confirming.isEmpty() && watched == field(m_confirming)) {
                if (m_ok && m_ok->isEnabled() && m_ok->isVisibleTo(this))
                    m_ok->click();
                return true;
            }
            // Enter moves on to the next field instead of closing the dialog.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
