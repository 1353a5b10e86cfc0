/*
 * Builds one dialog from a CodeTableDescription. It has a read-only grid over the table
 * (maintenance mode only), one entry per described field, and buttons that depend on the mode. The
 * dialog is in quick-add mode when the description's class name ends with zjFrm. In that mode
 * there is no grid or model, so every grid step is skipped or returns early. addClicked gathers
 * the texts, checks their lengths and hands them to codetables::add; on success it either writes
 * the value back to the target list and accepts, or reloads the grid and resets the fields. An
 * event filter on every field handles Enter navigation and the zero placeholder of fields marked
 * clearZeroOnEntry.
 */
#include "masterdata/ui/code_table_dialog.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/input_rules.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/table_model.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

CodeTableDialog::CodeTableDialog(const CodeTableDescription& description, QWidget* parent)
    : QDialog(parent), m_d(description), m_quickAdd(description.className.endsWith(QLatin1String("zjFrm"))) {
    setObjectName(m_d.className);
    setWindowTitle(m_d.title);
    auto* outer = new QVBoxLayout(this);

    if (!m_quickAdd) {
        m_model = new SqlTableModel(this);
        m_grid = makeReadOnlyGrid(this, m_model, QStringLiteral("DBGrid1"));
        // The captions come from gridColumns. reloadGrid later hides every loaded column that is
        // not listed there.
        QHash<QString, QString> captions;
        for (const auto& [column, caption] : m_d.gridColumns)
            captions.insert(column, caption);
        m_model->setCaptions(captions);
        outer->addWidget(m_grid, 1);
    }

    auto* form = new QFormLayout;
    for (const CodeField& f : m_d.fields) {
        QWidget* w;
        if (f.kind == CodeFieldKind::Choice) {
            auto* box = new ElidedComboBox(this, 10);
            box->addItems(f.choices);
            // A Choice field starts with no selection, index -1, until resetFields sets its
            // initial text.
            box->setCurrentIndex(-1);
            w = box;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setMinimumWidth(placement::widthForCharacters(edit, 12));
            if (f.kind == CodeFieldKind::Number)
                inputrules::decimalOnly(edit);
            w = edit;
        }
        // Fields are found again by objectName: through m_fields, the description's field(),
        // enterGoesTo and focusField.
        w->setObjectName(f.objectName);
        // The dialog filters each field's events, so eventFilter sees the focus and key events of
        // every entry.
        w->installEventFilter(this);
        form->addRow(f.caption, w);
        m_fields.insert(f.objectName, w);
    }
    outer->addLayout(form);

    if (!m_d.explanationCaption.isEmpty()) {
        // The explanation is a flat button; clicking it shows the description's explanationText
        // through seams::inform.
        auto* explain = new QPushButton(m_d.explanationCaption, this);
        explain->setObjectName(QStringLiteral("Label5"));
        explain->setFlat(true);
        explain->setAutoDefault(false);
        connect(explain, &QPushButton::clicked, this, [this] { seams::inform(m_d.explanationText); });
        outer->addWidget(explain, 0, Qt::AlignLeft);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Every button has autoDefault turned off, so a focused button does not take Enter. Enter
        // is handled per field in eventFilter instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_addButton = button(QStringLiteral("SpeedButton1"), QStringLiteral("增加"));
    connect(m_addButton, &QPushButton::clicked, this, &CodeTableDialog::addClicked);
    // Quick-add has 取消 in place of 删除 and 退出. Its 取消 goes through reject(), which also clears the
    // target list's selection.
    if (m_quickAdd) {
        connect(button(QStringLiteral("SpeedButton2"), QStringLiteral("取消")), &QPushButton::clicked, this,
                &CodeTableDialog::reject);
    } else {
        connect(button(QStringLiteral("SpeedButton2"), QStringLiteral("删除")), &QPushButton::clicked, this,
                &CodeTableDialog::deleteClicked);
        connect(button(QStringLiteral("SpeedButton3"), QStringLiteral("退出")), &QPushButton::clicked, this,
                &QDialog::accept);
    }
    outer->addLayout(buttons);
    // The rows are loaded and the initial field texts are set before the dialog is first shown.
    reload();
}

QWidget* CodeTableDialog::fieldWidget(const QString& objectName) const { return m_fields.value(objectName); }

QString CodeTableDialog::fieldText(const QString& objectName) const {
    QWidget* w = fieldWidget(objectName);
    // An unknown objectName yields a null widget, so neither cast matches and the result is an
    // empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QComboBox*>(w))
        return b->currentText();
    return {};
}

void CodeTableDialog::setFieldText(const QString& objectName, const QString& text) {
    QWidget* w = fieldWidget(objectName);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* b = qobject_cast<QComboBox*>(w))
        b->setCurrentIndex(b->findText(text));
}

void CodeTableDialog::reloadGrid() {
    if (m_quickAdd)
        return;
    try {
        m_loaded = codetables::load(dm(), m_d);
    } catch (const SqlError& e) {
        m_loaded = SqlTable();
        seams::inform(e.driverText(), MessageIcon::Warning);
    }
    m_model->setTable(m_loaded);
    // Names are compared without regard to case, so a gridColumns entry "ppmc" matches a loaded
    // "PPMC". Any other loaded column stays in the model but is hidden.
    for (int c = 0; c < m_loaded.columns.size(); ++c) {
        bool shown = false;
        for (const auto& gc : m_d.gridColumns)
            shown = shown || gc.first.compare(m_loaded.columns[c], Qt::CaseInsensitive) == 0;
        m_grid->setColumnHidden(c, !shown);
    }
    // Row 0 becomes the current row, which is the row deleteClicked acts on until the user picks
    // another one.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void CodeTableDialog::reload() {
    reloadGrid();
    resetFields(false);
}

// On opening, every field returns to its initial text. After a successful add, fields marked
// keepAfterAdd keep their text. Focus then goes to the first described field.
void CodeTableDialog::resetFields(bool afterAdd) {
    for (const CodeField& f : m_d.fields) {
        if (afterAdd && f.keepAfterAdd)
            continue;
        setFieldText(f.objectName, f.initial);
    }
    if (!m_d.fields.isEmpty())
        if (QWidget* first = fieldWidget(m_d.fields.first().objectName))
            first->setFocus();
}

int CodeTableDialog::lengthLimit(const CodeField& field) const {
    if (field.kind != CodeFieldKind::Text)
        return 0;
    // The entry itself (a brand, a car model) is offered in other screens'
    // lists; its explanation only shows in this dialog.
    return field.column.compare(m_d.keyColumn, Qt::CaseInsensitive) == 0 ? entrylimits::standard : entrylimits::address;
}

// Columns are fitted only the first time the dialog is shown. Sizing and centring happen each time
// it goes from hidden to shown.
void CodeTableDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (m_grid && !m_columnsFitted) {
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
}

void CodeTableDialog::addClicked() {
    // The texts are collected untrimmed and passed to codetables::add in that form. Only the
    // length check uses the trimmed text, and the first field that is too long stops the add.
    QHash<QString, QString> texts;
    for (const CodeField& f : m_d.fields)
        texts.insert(f.objectName, fieldText(f.objectName));
    for (const CodeField& f : m_d.fields)
        if (!entrylimits::fits(fieldWidget(f.objectName), f.caption, texts.value(f.objectName).trimmed(),
                               lengthLimit(f)))
            return;
    const codetables::AddResult r = codetables::add(dm(), m_d, texts);
    if (!r.outcome) {
        seams::inform(r.outcome.message, r.icon);
        // On failure, focus moves to the field that the rule named in focusField, if that field
        // exists.
        if (QWidget* w = fieldWidget(r.focusField))
            w->setFocus();
        return;
    }
    if (m_quickAdd) {
        // The added value is the trimmed text of the key column's field. If the target list
        // already holds that text, the existing item is selected instead of adding a second copy.
        m_added = texts.value(m_d.fieldForColumn(m_d.keyColumn)->objectName).trimmed();
        if (m_target) {
            int i = m_target->findText(m_added);
            if (i < 0) {
                m_target->addItem(m_added);
                i = m_target->count() - 1;
            }
            m_target->setCurrentIndex(i);
        }
        accept();
        return;
    }
    // In maintenance mode the dialog stays open for the next entry.
    reloadGrid();
    resetFields(true);
}

void CodeTableDialog::deleteClicked() {
    if (m_quickAdd)
        return;
    // With askBeforeLookingAtRows the question is asked even when the table is empty; the row
    // count is then checked only after the user confirms.
    if (!m_d.askBeforeLookingAtRows && m_model->rowCount() == 0)
        return;
    if (!seams::confirm(QStringLiteral("codetable.delete"), m_d.deleteQuestion, QStringLiteral("提示"),
                        m_d.deleteQuestionIcon))
        return;
    if (m_model->rowCount() == 0)
        return;
    // With no current index, the first row is used. Both its key text and its rowid go to
    // codetables::remove.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    const QString key = m_model->text(row, m_d.keyColumn);
    const qint64 rowId = m_model->value(row, QStringLiteral("rowid")).toLongLong();
    const Outcome o = codetables::remove(dm(), m_d, key, rowId);
    if (!o) {
        seams::inform(o.message, m_d.failureIcon);
        return;
    }
    reloadGrid();
}

void CodeTableDialog::reject() {
    // Cancelling a quick-add leaves the caller's list without a selection.
    if (m_quickAdd && m_target)
        m_target->setCurrentIndex(-1);
    QDialog::reject();
}

// Only widgets registered as fields are handled here; for any other widget the base filter
// decides.
bool CodeTableDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    const CodeField* f = w ? m_d.field(w->objectName()) : nullptr;
    if (!f)
        return QDialog::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(w);
    // A lone "0" is cleared when the field gains focus, so typing replaces it. A blank field gets
    // "0" back when focus leaves.
    if (f->clearZeroOnEntry && edit) {
        if (event->type() == QEvent::FocusIn && edit->text() == QLatin1String("0"))
            edit->clear();
        else if (event->type() == QEvent::FocusOut && edit->text().trimmed().isEmpty())
            edit->setText(QStringLiteral("0"));
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The value "@add" makes Enter act as 增加. Any other value names the field that
            // receives focus next.
            if (f->enterGoesTo == QLatin1String("@add")) {
                addClicked();
                return true;
            }
            if (QWidget* next = fieldWidget(f->enterGoesTo)) {
                next->setFocus();
                return true;
            }
            return true;  // Enter never closes a code-table dialog
        }
    }
    return QDialog::eventFilter(watched, event);
}

CodeTableDialog* quickAddDialog(const QString& className, QWidget* parent) {
    // The dialog is created on the heap with parent as its Qt owner, so it is deleted together
    // with parent unless the caller deletes it earlier.
    return new CodeTableDialog(codetables::description(className), parent);
}
