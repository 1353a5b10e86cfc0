/*
 * Builds a search area for a screen: a row of captions, filter fields, check boxes and a query
 * button in a flow layout, above a read-only, sortable grid over a ListModel. run() hands the
 * query and the current filter values to the model and reloads it; each model reset then orders
 * and hides the grid's columns as listed and applies the column switches. reset() refills the
 * choice lists and clears the fields and check boxes with their signals blocked, so no search
 * fires, then empties the grid. Enter or a double click in the grid calls the pick function, and
 * entering the grid by key or mouse calls the entry check.
 */
#include "app/ui/search_panel.h"
#include "app/permissions.h"
#include "app/ui/filter_fields.h"
#include "app/ui/flow_layout.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/log.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The fields of the row change without searching.
class FieldsBlocked {
public:
    // findChildren is recursive, so every descendant widget of the row stays blocked until this
    // object is destroyed, when each blocker restores its widget's former state.
    explicit FieldsBlocked(QWidget* row) {
        for (QWidget* child : row->findChildren<QWidget*>())
            m_blockers.push_back(std::make_unique<QSignalBlocker>(child));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> m_blockers;
};

}  // namespace

SearchPanel::SearchPanel(QWidget* owner, const QString& gridName, const QList<ListColumn>& columns)
    : QObject(owner), m_owner(owner), m_row(new QWidget(owner)), m_layout(new FlowLayout(m_row)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_fields = std::make_unique<FilterFields>(m_row, m_layout);
    m_model = new ListModel(dm(), this);
    m_model->countNothing();  // no count is shown here
    QHash<QString, QString> captions;
    for (const ListColumn& c : columns)
        captions.insert(c.column, c.caption);
    m_model->setCaptions(captions);
    m_grid = makeReadOnlyGrid(owner, m_model, gridName);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    // Index -1 shows no sorted column until a title is clicked.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->installEventFilter(this);
    // The result's columns are known once it ran; each new result (a search,
    // a title click) is shown with the listed columns only, in their order,
    // then as the switches say.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, columns] {
        QHeaderView* header = m_grid->horizontalHeader();
        int visual = 0;
        // Listed columns found in the result move to the front in listed order, and missing ones
        // take no place. With the list a, b, c and the result x, c, a, b, the grid shows a, b, c,
        // x.
        for (const ListColumn& c : columns) {
            const int logical = m_model->columnIndex(c.column);
            if (logical >= 0)
                header->moveSection(header->visualIndex(logical), visual++);
        }
        const QStringList& names = m_model->columns();
        // A column stays visible only when it is listed and not marked hidden, compared ignoring
        // case; in the example above, x is hidden.
        for (int logical = 0; logical < names.size(); ++logical) {
            bool shown = false;
            for (const ListColumn& c : columns)
                shown = shown || (!c.hidden && c.column.compare(names[logical], Qt::CaseInsensitive) == 0);
            m_grid->setColumnHidden(logical, !shown);
        }
        // When no cell is current, the first row in the leftmost visual column becomes current, so
        // Enter has a row to pick.
        if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
            m_grid->setCurrentIndex(m_model->index(0, header->logicalIndex(0)));
        // Applied last, so a switch can show a column the list hid, or hide one it showed.
        applySwitches();
    });
    connect(m_model, &ListModel::queryFailed, this, [this] { seams::inform(m_failureText, m_failureIcon); });
    ui::on(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_pick)
            m_pick();
    });
}

SearchPanel::~SearchPanel() = default;

// ---------------------------------------------------------------- the row

void SearchPanel::addField(const QString& caption, QWidget* field) {
    auto* l = new QLabel(caption, m_row);
    l->setBuddy(field);
    m_layout->addWidget(l);
    m_layout->keepWithNext(l);
    m_layout->addWidget(field);
}

void SearchPanel::addFilters(const QList<ListFilter>& filters, std::function<void(bool typed)> edited,
                             std::function<void()> submitted) {
    m_filters += filters;
    // Edits from the fields run inside ui::guarded; without a submit function, submitting calls
    // edited(false).
    auto guardedEdit = [edited](bool typed) { ui::guarded([&] { edited(typed); }); };
    if (!submitted)
        submitted = [edited] { edited(false); };
    for (const ListFilter& f : filters)
        m_fields->add(f, guardedEdit, submitted);
}

void SearchPanel::setChoiceSource(const QString& filter, std::function<QStringList()> entries) {
    m_choiceSources.insert(filter, std::move(entries));
}

void SearchPanel::addWidgets(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields)
        m_layout->addWidget(field);
}

QPushButton* SearchPanel::addQueryButton(std::function<void()> search) {
    auto* query = new QPushButton(QStringLiteral("查询"), m_row);
    query->setObjectName(QStringLiteral("spbcx"));
    query->setAutoDefault(false);
    m_layout->addWidget(query);
    ui::on(query, &QPushButton::clicked, this, std::move(search));
    return query;
}

QCheckBox* SearchPanel::addCheck(const QString& caption, const QString& objectName) {
    QCheckBox* box = makeCheck(caption, objectName);
    // reset() unticks only the boxes made here; cost switches are made with makeCheck() alone.
    m_checks << box;
    return box;
}

QCheckBox* SearchPanel::makeCheck(const QString& caption, const QString& objectName) {
    auto* box = new QCheckBox(caption, m_row);
    box->setObjectName(objectName);
    m_layout->addWidget(box);
    return box;
}

void SearchPanel::addColumnSwitch(QObject* control, std::function<bool()> on, const QString& onColumn,
                                  const QString& offColumn) {
    m_switches << Switch{std::move(on), onColumn, offColumn};
    // Only a check box or a list is connected; a switch on any other control takes effect the next
    // time the switches are applied.
    if (auto* box = qobject_cast<QCheckBox*>(control))
        connect(box, &QCheckBox::toggled, this, [this] { applySwitches(); });
    else if (auto* list = qobject_cast<QComboBox*>(control))
        connect(list, &QComboBox::currentIndexChanged, this, [this] { applySwitches(); });
}

QCheckBox* SearchPanel::addCostSwitch(const QString& caption, const QString& objectName, const QString& right,
                                      const QString& costColumn, int width) {
    QCheckBox* box = makeCheck(caption, objectName);
    m_rightSwitches << std::pair{box, right};
    addColumnSwitch(
        box, [box] { return !box->isHidden() && box->isChecked(); }, costColumn);
    // The width belongs to the switch just appended.
    m_switches.last().width = width;
    return box;
}

void SearchPanel::placeIn(QBoxLayout* layout) { layout->addWidget(m_row); }

void SearchPanel::applySwitches() {
    for (const Switch& s : m_switches) {
        const bool on = s.on();
        const int shown = m_model->columnIndex(s.onColumn);
        const int hidden = m_model->columnIndex(s.offColumn);
        // On shows onColumn and hides offColumn, and off does the reverse. Empty names and columns
        // missing from the result are skipped, and the width is set only when the column is shown
        // and the width is positive.
        if (shown >= 0 && !s.onColumn.isEmpty()) {
            m_grid->setColumnHidden(shown, !on);
            if (on && s.width > 0)
                m_grid->setColumnWidth(shown, s.width);
        }
        if (hidden >= 0 && !s.offColumn.isEmpty())
            m_grid->setColumnHidden(hidden, on);
    }
}

// ---------------------------------------------------------------- the grid

void SearchPanel::setPick(std::function<void()> pick) { m_pick = std::move(pick); }
void SearchPanel::setEntryCheck(std::function<void()> check) { m_entryCheck = std::move(check); }

void SearchPanel::setFailureText(const QString& text, MessageIcon icon) {
    m_failureText = text;
    m_failureIcon = icon;
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid) {
        // Enter is consumed only when a pick function is set; otherwise the grid handles it
        // itself.
        if (event->type() == QEvent::KeyPress && m_pick) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::guarded(m_pick);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && m_entryCheck) {
            // Only a key or a click enters the grid: coming back to the window,
            // from a menu or from another tab (the focus restored) does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
                reason == Qt::ShortcutFocusReason)
                ui::guarded(m_entryCheck);
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- use

void SearchPanel::reset() {
    // Choice lists are refilled from their sources before the fields are cleared, outside the
    // signal blocker.
    for (auto it = m_choiceSources.constBegin(); it != m_choiceSources.constEnd(); ++it)
        m_fields->fillChoice(it.key(), it.value()());
    {
        const FieldsBlocked blocked(m_row);
        m_fields->clear();
        for (QCheckBox* box : m_checks)
            box->setChecked(false);
        for (const ListFilter& f : m_filters)
            if (auto* box = qobject_cast<QCheckBox*>(m_fields->field(f.name)))
                box->setChecked(f.initiallyChecked);
        // The cost stays ticked for whoever may see it.
        for (const auto& [box, right] : m_rightSwitches) {
            const bool allowed = permissions::currentHolds(right);
            box->setVisible(allowed);
            if (!allowed)
                box->setChecked(false);
        }
    }
    // Runs after the blocker has ended; the switches are applied by hand because the blocked
    // toggles emitted nothing.
    m_model->clear();
    applySwitches();
}

void SearchPanel::run(const ListQuery& query) {
    // The query is set before the filter values, and both before the reload.
    m_model->setQuery(query);
    m_model->setFilterValues(m_fields->values(m_filters));
    m_model->reloadOrReport();
}

void SearchPanel::clearRows() { m_model->clear(); }

QWidget* SearchPanel::field(const QString& objectName) const { return m_fields->field(objectName); }

void SearchPanel::setDates(const QString& startName, const QDate& from, const QDate& to) {
    // Blocked so that setting the dates does not start a search.
    const FieldsBlocked blocked(m_row);
    m_fields->setDates(m_filters, startName, from, to);
}

bool SearchPanel::datesChosen(const QString& startName) const {
    const ListFilterValues values = m_fields->values(m_filters);
    const QVariantList dates = values.value(startName).toList();
    // True only when the filter gives exactly two valid dates.
    return dates.size() == 2 && dates[0].toDate().isValid() && dates[1].toDate().isValid();
}

int SearchPanel::chosenRow() const {
    const QModelIndex current = m_grid->currentIndex();
    // Returns -1 when nothing is current or the current row lies beyond the model's rows.
    return current.isValid() && current.row() < m_model->rowCount() ? current.row() : -1;
}

int SearchPanel::currentRow() const {
    if (m_model->rowCount() == 0)
        return -1;
    const int chosen = chosenRow();
    // With rows present but none chosen, the first row counts as current; with no rows, the result
    // is -1.
    return chosen >= 0 ? chosen : 0;
}

QVariantMap SearchPanel::currentRecord() const { return m_model->rowMap(currentRow()); }
