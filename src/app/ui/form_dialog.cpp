/*
 * Builds a form dialog from FormSection descriptions. Each section becomes a grid, inside a group
 * box when it has a caption, with one label and one entry widget per field chosen by the field's
 * rule. Fields are kept in m_fields and looked up by column, and their widgets are found by object
 * name among the dialog's children, so text, setText, amount and setChoices all work by column.
 * addButtons records the OK button, which enterAddsFromLastField falls back on when it is given no
 * add action.
 */
#include "app/ui/form_dialog.h"

#include "app/ui/dialog_buttons.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "data/seams.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) { m_body = new QVBoxLayout(this); }

QGridLayout* FormDialog::addSection(const FormSection& section) {
    QWidget* owner = this;
    auto* grid = new QGridLayout;
    m_grids << grid;
    if (section.caption.isEmpty()) {
        m_body->addLayout(grid);
    } else {
        auto* box = new QGroupBox(section.caption, this);
        box->setLayout(grid);
        m_body->addWidget(box);
        owner = box;
    }
    // Fields fill the rows left to right, two grid columns per field (label, then entry). For
    // example, with 2 columns the field at index 3 lands on row 1, grid columns 2 and 3. A columns
    // value below 1 is treated as 1.
    const int columns = std::max(1, section.columns);
    for (int i = 0; i < section.fields.size(); ++i) {
        const FormField& f = section.fields[i];
        QWidget* entry = nullptr;
        if (f.rule == FieldRule::Choice) {
            auto* box = new QComboBox(owner);
            box->addItems(formfields::entries(f));
            entry = box;
        } else if (f.rule == FieldRule::DateTime) {
            // A date-time field starts at the current time of the seams clock.
            auto* edit = new QDateTimeEdit(seams::clock().now(), owner);
            edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            entry = edit;
        } else {
            auto* edit = new QLineEdit(owner);
            edit->setReadOnly(f.rule == FieldRule::ReadOnly);
            entry = edit;
        }
        entry->setObjectName(f.objectName);
        auto* label = new QLabel(f.caption, owner);
        label->setBuddy(entry);
        const int row = i / columns;
        const int column = (i % columns) * 2;
        grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(entry, row, column + 1);
        m_fields << f;
    }
    return grid;
}

void FormDialog::addButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                            const QString& cancelCaption, std::function<void()> ok) {
    const DialogButtons buttons = makeDialogButtons(this, okName, okCaption, cancelName, cancelCaption);
    m_body->addLayout(buttons.row);
    m_ok = buttons.ok;
    ui::on(buttons.ok, &QPushButton::clicked, this, std::move(ok));
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormDialog::enterAddsFromLastField(std::function<void()> add) {
    QList<QWidget*> widgets;
    // Widgets are gathered in field order across all sections, and any column whose widget is not
    // found is skipped.
    for (const FormField& f : std::as_const(m_fields))
        if (QWidget* w = widgetOf(f.column))
            widgets << w;
    if (add)
        ui::enterAddsFromLastField(widgets, std::move(add));
    else
        ui::enterAddsFromLastField(widgets, m_ok);
}

const FormField* FormDialog::fieldOf(const QString& column) const {
    // When several fields share a column, the first one wins.
    for (const FormField& f : m_fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

QWidget* FormDialog::widgetOf(const QString& column) const {
    const FormField* f = fieldOf(column);
    // findChild searches recursively by default, so it also reaches entries that sit inside a
    // section's group box.
    return f ? findChild<QWidget*>(f->objectName) : nullptr;
}

QLineEdit* FormDialog::entry(const QString& column) const { return qobject_cast<QLineEdit*>(widgetOf(column)); }
QComboBox* FormDialog::choice(const QString& column) const { return qobject_cast<QComboBox*>(widgetOf(column)); }
QDateTimeEdit* FormDialog::dateTime(const QString& column) const {
    return qobject_cast<QDateTimeEdit*>(widgetOf(column));
}

void FormDialog::addBeside(const QString& column, QWidget* extra) {
    QWidget* entry = widgetOf(column);
    QGridLayout* grid = nullptr;
    // Finds the section grid that holds the entry; a missing column or widget leaves the form
    // unchanged.
    for (QGridLayout* g : m_grids)
        if (entry && g->indexOf(entry) >= 0)
            grid = g;
    if (!grid)
        return;
    const int index = grid->indexOf(entry);
    int row = 0, cell = 0, rows = 0, cells = 0;
    grid->getItemPosition(index, &row, &cell, &rows, &cells);
    auto* pair = new QHBoxLayout;
    pair->setContentsMargins(0, 0, 0, 0);
    // The grid item is removed and deleted while its widget stays. The entry then moves into a
    // horizontal pair in the same cell, where it stretches and the extra widget keeps its own
    // size.
    delete grid->takeAt(index);
    pair->addWidget(entry, 1);
    pair->addWidget(extra);
    grid->addLayout(pair, row, cell);
}

QString FormDialog::text(const QString& column) const {
    if (QLineEdit* e = entry(column))
        return e->text();
    if (QComboBox* c = choice(column))
        return c->currentText();
    if (QDateTimeEdit* d = dateTime(column))
        return d->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return {};
}

void FormDialog::setText(const QString& column, const QString& text) {
    // Date-time fields are not changed by setText.
    if (QLineEdit* e = entry(column))
        e->setText(text);
    else if (QComboBox* c = choice(column))
        c->setCurrentText(text);
}

Posted<Decimal> FormDialog::amount(const QString& column) const {
    const FormField* f = fieldOf(column);
    // An unknown column gives a failure with an empty message.
    return f ? formfields::amount(*f, text(column)) : Posted<Decimal>::failure(QString());
}

void FormDialog::setChoices(const QString& column, const QStringList& entries) {
    QComboBox* c = choice(column);
    if (!c)
        return;
    c->clear();
    // A blank first entry lets the field be left with nothing chosen.
    c->addItem(QString());
    c->addItems(entries);
}
