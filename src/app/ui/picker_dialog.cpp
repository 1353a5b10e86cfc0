/*
 * Generic modal picker. setQuery builds one search field per text filter and runs the first query,
 * setGrid names and orders the visible columns, and the button helpers add actions. Each edit in a
 * search field runs requery, which passes filterValues() to the ListModel, reloads it, reapplies
 * column order and visibility, and selects the first row. Enter, a double click or the choose
 * button leads to choose, which takes the current or first row, asks mayChoose, and on approval
 * stores the row and accepts.
 */
#include "app/ui/picker_dialog.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/log.h"
#include "data/seams.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The search row and the button row are only created here. setQuery and addButton fill them later,
// so the order of calls in a subclass constructor decides what each row holds.
PickerDialog::PickerDialog(QWidget* parent) : QDialog(parent) {
    auto* outer = new QVBoxLayout(this);
    m_searchRow = new QHBoxLayout;
    outer->addLayout(m_searchRow);
    m_model = new ListModel(dm(), this);
    m_model->countNothing();  // no count is shown here
    m_grid = makeReadOnlyGrid(this, m_model);
    // The filter sees the grid's key presses before the grid does, so Enter reaches choose once
    // through eventFilter and is not also handled by the grid.
    m_grid->installEventFilter(this);
    outer->addWidget(m_grid, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    outer->addLayout(m_buttons);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(m_model, &ListModel::queryFailed, this,
            [] { seams::inform(QStringLiteral("查询失败。"), MessageIcon::Warning); });
}

PickerDialog::~PickerDialog() = default;

void PickerDialog::setQuery(const ListQuery& query) {
    m_model->setQuery(query);
    // Each text filter is a search field, three to a row.
    auto* fields = new QGridLayout;
    for (const ListFilter& f : query.filters) {
        if (f.kind != ListFilter::Kind::Text)
            continue;
        // n is the field's position among the text filters so far. For example, the fifth field (n
        // = 4) goes to grid row 1, with its label in column 2 and its edit in column 3; only the
        // edit columns stretch.
        const int n = int(m_searchFields.size());
        auto* label = new QLabel(f.caption, this);
        auto* search = new QLineEdit(this);
        search->setObjectName(f.name);
        search->setMinimumWidth(placement::widthForCharacters(search, 8));
        search->setToolTip(f.toolTip);
        label->setBuddy(search);
        fields->addWidget(label, n / 3, n % 3 * 2);
        fields->addWidget(search, n / 3, n % 3 * 2 + 1);
        fields->setColumnStretch(n % 3 * 2 + 1, 1);
        m_searchFields.append(search);
        search->installEventFilter(this);
        ui::on(search, &QLineEdit::textChanged, this, [this] { requery(); });
    }
    m_searchRow->addLayout(fields, 1);
    // Runs the first query even when the query has no text filter.
    requery();
}

void PickerDialog::setGrid(const QString& objectName, const QList<ListColumn>& columns) {
    m_grid->setObjectName(objectName);
    // Kept because applyColumns runs again after every requery, not only here.
    m_columns = columns;
    QHash<QString, QString> captions;
    for (const ListColumn& c : columns)
        captions.insert(c.column, c.caption);
    m_model->setCaptions(captions);
    applyColumns();
}

QPushButton* PickerDialog::addButton(const QString& objectName, const QString& caption, std::function<void()> handler) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Not auto-default, so Enter does not fire a button just because it has the focus; Enter is
    // handled by eventFilter.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [handler] { ui::guarded(handler); });
    return button;
}

void PickerDialog::addChooseButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                                    const QString& cancelCaption) {
    addButton(okName, okCaption, [this] { choose(); });
    addButton(cancelName, cancelCaption, [this] { reject(); });
}

void PickerDialog::setSearchText(const QString& text) {
    if (!m_searchFields.isEmpty())
        m_searchFields.first()->setText(text);  // queries through textChanged
}

// Maps each field's objectName, which is its filter's name, to the field's current text.
ListFilterValues PickerDialog::filterValues() const {
    ListFilterValues values;
    for (const QLineEdit* search : m_searchFields)
        values.insert(search->objectName(), search->text());
    return values;
}

void PickerDialog::requery() {
    m_model->setFilterValues(filterValues());
    m_model->reloadOrReport();
    applyColumns();
    // Selecting the first row after each reload gives Enter and the choose button a row before the
    // person moves.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// Each listed column the model has is moved to the next visual position in the order given; for
// example, listing {b, a} over model columns a, b, c shows b, a, c. Then every model column that
// is unlisted, or listed as hidden, is hidden, with names compared case-insensitively.
void PickerDialog::applyColumns() {
    QHeaderView* header = m_grid->horizontalHeader();
    const QStringList& columns = m_model->columns();
    int visual = 0;
    for (const ListColumn& c : m_columns) {
        const int logical = m_model->columnIndex(c.column);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    for (int logical = 0; logical < columns.size(); ++logical) {
        bool listed = false;
        for (const ListColumn& c : m_columns)
            listed = listed || (!c.hidden && c.column.compare(columns[logical], Qt::CaseInsensitive) == 0);
        m_grid->setColumnHidden(logical, !listed);
    }
}

void PickerDialog::setVisible(bool visible) {
    // Fitting and centring happen only on the change from hidden to shown.
    if (visible && !isVisible()) {
        if (!m_columnsFitted) {
            // Once: fitted again at each search, the columns would jump while typing.
            fitColumns(m_grid, placement::widthForCharacters(m_grid, 14));
            m_columnsFitted = true;
        }
        placement::fitAndCentre(this);
    }
    QDialog::setVisible(visible);
    // The picker opens on its first search field, its text selected.
    if (visible && !m_searchFields.isEmpty()) {
        m_searchFields.first()->setFocus(Qt::OtherFocusReason);
        m_searchFields.first()->selectAll();
    }
}

void PickerDialog::choose() {
    const QModelIndex current = m_grid->currentIndex();
    // With no current index the first row is taken; an empty model gives -1 and nothing happens.
    const int row = current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
    if (row < 0)
        return;
    const QVariantMap record = m_model->rowMap(row);
    // When mayChoose refuses, the dialog stays open and no choice is stored.
    if (mayChoose(record))
        chooseRecord(record);
}

void PickerDialog::chooseRecord(const QVariantMap& record) {
    m_chosen = record;
    accept();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool inSearch = field && m_searchFields.contains(field);
    // Enter picks the current row (the first one when none is current), from
    // the grid or from a search field; Down in a search field goes into the results.
    if (enter && (watched == m_grid || inSearch)) {
        ui::guarded([this] { choose(); });
        // The key is consumed, so neither the field, the grid nor a default button also acts on
        // it.
        return true;
    }
    // Down moves to the grid only when there are rows; otherwise the key goes on to the field.
    if (key == Qt::Key_Down && inSearch && m_model->rowCount() > 0) {
        m_grid->setFocus(Qt::TabFocusReason);
        if (!m_grid->currentIndex().isValid())
            m_grid->selectRow(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
