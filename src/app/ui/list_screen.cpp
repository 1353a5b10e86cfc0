/*
 * Builds the common list tab: a button row, a wrapping filter row, a sortable read-only grid over
 * a ListModel and a two-label status line. Filter edits reach requery either at once or through
 * the single-shot typing timer. requery binds the filter values, reloads, reapplies the column
 * layout and tries to keep the previous record selected by its key columns. The record actions
 * follow the ListEditing description. runEditor requeries after a save, and deleteRecord checks,
 * asks, removes and then requeries or drops the row. The first show fills the choice lists and
 * clears the filters, which runs the first query.
 */
#include "app/ui/list_screen.h"
#include "app/contact_links.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/flow_layout.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/party_field.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/log.h"
#include "data/seams.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared by every screen. setTypingDelay clamps a negative value to 0, and at 0 filterEdited
// queries at once even for typed changes.
int g_typingDelay = 350;
}  // namespace

void ListScreen::setTypingDelay(int ms) { g_typingDelay = std::max(0, ms); }

ListScreen::ListScreen(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    m_buttons->addStretch();  // the buttons stand together at the left, however wide the tab
    outer->addLayout(m_buttons);

    // The filters wrap onto further lines on a narrow window.
    m_filterRow = new QWidget(this);
    m_filterLayout = new FlowLayout(m_filterRow);
    m_filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filterRow->hide();  // shown when the first filter is added
    // The member starts with a null row and layout; it is rebuilt here with the real ones before
    // any filter is added.
    m_filters = FilterFields(m_filterRow, m_filterLayout);
    outer->addWidget(m_filterRow);

    m_model = new ListModel(dm(), this);
    // The rows show at once; the count follows when the engine has it.
    m_model->countBeside(dm());
    m_grid = makeReadOnlyGrid(this, m_model);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow, so no order is suggested before the first title click.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    outer->addWidget(m_grid, 1);
    connect(m_model, &ListModel::queryFailed, this,
            [] { seams::inform(QStringLiteral("查询失败。"), MessageIcon::Warning); });
    // A count the model delivers after the rows still reaches the status line and the signals.
    connect(m_model, &ListModel::countChanged, this, [this] { reportCount(); });
    // A sort from a title click starts the list again from the top.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // After every reset, the listed order, hidden flags and widths are applied again to the
        // new result.
        applyColumns();
        if (m_model->rowCount() > 0)
            m_grid->selectRow(0);
    });

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    m_statusPane0 = new QLabel(status);
    m_statusPane0->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusPane1 = new QLabel(status);
    m_statusPane1->setObjectName(QStringLiteral("StatusPanel1"));
    m_statusPane0->setTextFormat(Qt::PlainText);
    m_statusPane1->setTextFormat(Qt::PlainText);
    statusLayout->addWidget(m_statusPane0);
    statusLayout->addWidget(m_statusPane1, 1);
    outer->addWidget(status);

    // Each typed change restarts the timer, so only the last of a quick run of keystrokes queries.
    // requery stops the timer, so a query from another path cancels a pending one.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    ui::on(m_typing, &QTimer::timeout, this, [this] { requery(); });
}

// ---------------------------------------------------------------- description

void ListScreen::setQuery(const ListQuery& query) {
    // The caller's query is copied so that, when it names no sort columns, the visible columns of
    // an earlier setGrid fill them. The filter fields are still built from the original, whose
    // filters are the same.
    ListQuery q = query;
    if (q.sortableColumns.isEmpty())
        for (const ListColumn& c : m_columns)
            if (!c.hidden)
                q.sortableColumns << c.column;
    m_model->setQuery(q);
    for (const ListFilter& f : query.filters)
        addFilterField(f);
}

void ListScreen::addFilterField(const ListFilter& f) {
    // The second callback runs requery directly, bypassing the typing pause, m_suspendQuery and
    // the query-on-edit setting.
    m_filters.add(
        f, [this](bool typed) { filterEdited(typed); }, [this] { requery(); });
    m_filterRow->show();
}

void ListScreen::setChoiceSource(const QString& filter, std::function<QStringList()> entries) {
    m_choiceSources.insert(filter, std::move(entries));
}

void ListScreen::setGrid(const QString& objectName, const QList<ListColumn>& columns) {
    m_grid->setObjectName(objectName);
    m_columns = columns;
    QHash<QString, QString> captions;
    for (const ListColumn& c : columns)
        if (!c.caption.isEmpty())
            captions.insert(c.column, c.caption);
    m_model->setCaptions(captions);
    // setQuery and setGrid may come in either order: whichever runs second fills sortableColumns
    // from the visible columns if they are still empty.
    ListQuery q = m_model->query();
    if (q.sortableColumns.isEmpty()) {
        for (const ListColumn& c : columns)
            if (!c.hidden)
                q.sortableColumns << c.column;
        m_model->setQuery(q);
    }
}

void ListScreen::setCountText(const QString& prefix, const QString& suffix) {
    m_countPrefix = prefix;
    m_countSuffix = suffix;
}

void ListScreen::setHintText(const QString& text) {
    m_hintText = text;
    m_statusPane1->setText(text);
}

QToolButton* ListScreen::addButton(const QString& objectName, const QString& caption, std::function<void()> handler) {
    auto* button = makeToolButton(this, objectName, caption, std::move(handler));
    // Inserting at count() - 1 puts each button before the stretch added in the constructor, so
    // buttons stay in calling order.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QToolButton* ListScreen::addStandardButton(ListButton::Role role, const QString& objectName, const QString& caption) {
    switch (role) {
    case ListButton::Query:
    case ListButton::Refresh: return addButton(objectName, caption, [this] { requery(); });
    case ListButton::Export: return addButton(objectName, caption, [this] { exportGrid(); });
    case ListButton::Import: {
        // Off until the screen gives it an import of its own.
        QToolButton* b = addButton(objectName, caption, nullptr);
        b->setEnabled(false);
        return b;
    }
    case ListButton::Exit: return addButton(objectName, caption, [this] { closeScreen(); });
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void ListScreen::setEditing(const ListEditing& editing) { m_editing = editing; }

void ListScreen::addRecordToolbar(RecordToolbar kind) {
    // Full adds 查询 first and 导入 before 退出. The other kind leaves both out, and the remaining
    // buttons keep the same order.
    const bool full = kind == RecordToolbar::Full;
    if (full)
        addStandardButton(ListButton::Query, QStringLiteral("ToolButton9"), QStringLiteral("查询"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("新增"), [this] { addRecord(); });
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("修改"), [this] { editRecord(); });
    addButton(QStringLiteral("ToolButton7"), QStringLiteral("详情"), [this] { showDetails(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"), [this] { deleteRecord(); });
    addStandardButton(ListButton::Refresh, QStringLiteral("ToolButton4"), QStringLiteral("刷新"));
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("导出"));
    if (full)
        addStandardButton(ListButton::Import, QStringLiteral("ToolButton8"), QStringLiteral("导入"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出"));
}

void ListScreen::addContactMenu(const QString& qqColumn) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [&](const char* name, const QString& caption, std::function<void()> handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        ui::on(action, &QAction::triggered, this, handler);
    };
    add("QQ1", QStringLiteral("QQ联系"), [this, qqColumn] {
        // With no rows, or when the link comes back empty, the warning is shown and nothing is
        // opened.
        const QString link = hasRows() ? contactlinks::qqChatLink(currentText(qqColumn)) : QString();
        if (link.isEmpty()) {
            seams::warn(QStringLiteral("QQ号不存在。"));
            return;
        }
        seams::shell().openDocument(link);
    });
    add("N1", QStringLiteral("拨打电话"), contactdevice::offer);
    add("N2", QStringLiteral("发送短信"), contactdevice::offer);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

QWidget* ListScreen::filterField(const QString& objectName) const { return m_filters.field(objectName); }

// ---------------------------------------------------------------- querying

void ListScreen::filterEdited(bool typed) {
    // m_suspendQuery silences the edits that clearFilters and setFilterDates make themselves.
    if (m_suspendQuery || !m_queryOnEdit)
        return;
    // With the default 350 ms, three keystrokes 100 ms apart give a single query 350 ms after the
    // last one.
    if (typed && g_typingDelay > 0) {
        m_typing->start(g_typingDelay);
        return;
    }
    ui::guarded([this] { requery(); });
}

QString ListScreen::filterText(const QString& objectName) const { return m_filters.text(objectName); }

ListFilterValues ListScreen::filterValues() const { return m_filters.values(m_model->query().filters); }

// Key columns are matched without case, so a record holding "GCODE" fills the key "gcode". Unless
// every key column is found, the result is an empty map, so a partial key is never used. With no
// key columns, the result is empty as well.
QVariantMap ListScreen::keyOf(const QVariantMap& record) const {
    QVariantMap key;
    for (const QString& column : m_model->query().keyColumns) {
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                key.insert(column, it.value());
    }
    return key.size() == m_model->query().keyColumns.size() ? key : QVariantMap();
}

void ListScreen::requery() {
    m_typing->stop();
    // The key is read before the reload, while the current row still refers to the old result.
    const QVariantMap selected = hasRows() ? keyOf(currentRecord()) : QVariantMap();
    m_model->setFilterValues(filterValues());
    m_model->reloadOrReport();
    applyColumns();
    // The record chosen before stays chosen when the new first page holds
    // it; paging on through a large result to find it would freeze the window.
    if (!selected.isEmpty())
        locate(selected, 0);
    reportCount();
}

void ListScreen::applyColumns() {
    if (m_columns.isEmpty())
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    // Listed columns first, in the given order; the rest hidden behind them.
    int visual = 0;
    for (const ListColumn& c : m_columns) {
        const int logical = m_model->columnIndex(c.column);
        // A listed column the result lacks is skipped and takes no visual slot.
        if (logical < 0)
            continue;
        // For listed columns a, b and c, the header ends up showing a at 0, b at 1 and c at 2,
        // whatever their logical positions.
        header->moveSection(header->visualIndex(logical), visual++);
        m_grid->setColumnHidden(logical, c.hidden);
    }
    const QStringList& columns = m_model->columns();
    for (int logical = 0; logical < columns.size(); ++logical) {
        bool listed = false;
        // A result column that no ListColumn names, compared without case, is hidden, so extra
        // query columns stay out of view.
        for (const ListColumn& c : m_columns)
            listed = listed || c.column.compare(columns[logical], Qt::CaseInsensitive) == 0;
        if (!listed)
            m_grid->setColumnHidden(logical, true);
    }
    // Numbers, codes and dates show whole; long names end elided.
    sizeColumnsToContent(m_grid, placement::widthForCharacters(m_grid, 16));
}

void ListScreen::reportCount() {
    // An empty prefix means no count text at all. Prefix "供应商信息记录数：", count "5" and the default
    // suffix give "供应商信息记录数：5 条。".
    m_statusText = m_countPrefix.isEmpty() ? QString() : m_countPrefix + m_model->countText() + m_countSuffix;
    m_statusPane0->setText(m_statusText);
    // recordCountChanged fires on every report; statusTextChanged fires only for a non-empty text.
    emit recordCountChanged(m_model->totalCount());
    if (!m_statusText.isEmpty())
        emit statusTextChanged(m_statusText);
}

void ListScreen::clearFilters() {
    // Without the flag, emptying each field could query once per field; with it, there is one
    // query at the end.
    m_suspendQuery = true;
    m_filters.clear();
    m_suspendQuery = false;
    requery();
}

void ListScreen::setFilterDates(const QString& startName, const QDate& from, const QDate& to) {
    m_suspendQuery = true;
    // No query runs here; the caller decides when to run one.
    m_filters.setDates(m_model->query().filters, startName, from, to);
    m_suspendQuery = false;
}

// ---------------------------------------------------------------- rows

bool ListScreen::hasRows() const { return m_model->rowCount() > 0; }
int ListScreen::rowCount() const { return m_model->rowCount(); }

int ListScreen::currentRow() const {
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        return i.row();
    // Without a current index, the first row counts as current, so actions work on a freshly
    // loaded grid before any click.
    return hasRows() ? 0 : -1;
}

QVariantMap ListScreen::currentRecord() const { return m_model->rowMap(currentRow()); }

QString ListScreen::currentText(const QString& column) const {
    const int row = currentRow();
    // A row of -1 gives an empty text without asking the model.
    return row < 0 ? QString() : m_model->text(row, column);
}

bool ListScreen::locate(const QVariantMap& values, int maxRows) {
    int row = -1;
    try {
        // A database failure while searching is logged and treated as not found.
        row = m_model->findRow(values, maxRows);
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
    }
    if (row < 0) {
        // When the record is not found, the first row is still selected if there are rows.
        if (hasRows())
            m_grid->selectRow(0);
        return false;
    }
    // The cursor goes to the leftmost shown section, which is logicalIndex(0), rather than to
    // logical column 0, which may be hidden or moved.
    m_grid->setCurrentIndex(m_model->index(row, m_grid->horizontalHeader()->logicalIndex(0)));
    m_grid->selectRow(row);
    return true;
}

void ListScreen::removeCurrentRowFromGrid() {
    const int row = currentRow();
    if (row < 0)
        return;
    m_model->removeHeldRow(row);
    // Removing row 4 of 5 selects the new last row, 3; removing row 1 selects the row that moved
    // up into position 1.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(std::min(row, m_model->rowCount() - 1));
    reportCount();
}

bool ListScreen::exportGrid() { return exportListWithDialog(m_grid, *m_model, windowTitle()); }

void ListScreen::closeScreen() {
    emit closeRequested();
    // In a tab the main window sets delete-on-close, so close() frees the
    // screen and its tab; elsewhere the screen frees itself.
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletes)
        deleteLater();
}

// ---------------------------------------------------------------- record actions

void ListScreen::runEditor(ListAction action) {
    // Edit and Details need a current row; Add runs even on an empty grid.
    if (!m_editing.editor || (action != ListAction::Add && !hasRows()))
        return;
    std::unique_ptr<RecordEditor> editor =
        m_editing.editor(this, action, action == ListAction::Add ? QVariantMap() : currentRecord());
    if (!editor)
        return;
    // Unlike requery's locate, this one uses the default limit, paging up to 20000 rows to find
    // the saved record.
    connect(editor.get(), &RecordEditor::recordSaved, this, [this](const QVariantMap& record) {
        requery();
        locate(keyOf(record));
    });
    // The editor is owned here and destroyed when this function returns after the modal run, which
    // also drops the connection.
    modal::run(*editor);
}

void ListScreen::addRecord() { runEditor(ListAction::Add); }
void ListScreen::editRecord() { runEditor(ListAction::Edit); }
void ListScreen::showDetails() { runEditor(ListAction::Details); }

std::function<QString(const QVariantMap& row)> nameFromColumn(const QString& column) {
    return [column](const QVariantMap& row) {
        // Lookup ignores case. A missing column gives an empty name, which deleteQuestionFor turns
        // into the generic question.
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value().toString().trimmed();
        return QString();
    };
}

QString deleteQuestionFor(const QString& kind, const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("确定删除当前记录吗？");
    // Kind "客户" with name " 张三汽修 " gives "确定删除客户“张三汽修”吗？", with the name trimmed.
    return QStringLiteral("确定删除%1“%2”吗？").arg(kind, name.trimmed());
}

QString ListScreen::deleteQuestion(const QVariantMap& row) const {
    // The list's own question is used only when it is non-empty; otherwise the standard one is
    // built from recordKind and recordName.
    const QString own = m_editing.deleteQuestion ? m_editing.deleteQuestion(row) : QString();
    if (!own.isEmpty())
        return own;
    return deleteQuestionFor(m_editing.recordKind, m_editing.recordName ? m_editing.recordName(row) : QString());
}

void ListScreen::deleteRecord() {
    if (!m_editing.remove || !hasRows())
        return;
    const QVariantMap row = currentRecord();
    if (m_editing.checkDelete) {
        Outcome check;
        try {
            check = m_editing.checkDelete(row);
        } catch (const SqlError& e) {
            applog::sqlFailure(windowTitle(), e);
            check = Outcome::failure(QStringLiteral("删除失败。"));
        }
        if (!check) {
            seams::warn(check.message);
            return;
        }
    }
    if (!seams::confirm(QStringLiteral("list.delete"), deleteQuestion(row)))
        return;
    const Outcome out = m_editing.remove(row);
    if (!out) {
        seams::warn(out.message);
        return;
    }
    if (m_editing.requeryAfterDelete) {
        requery();
    } else {
        // The delete-specific prefix is in place only for the count that removeCurrentRowFromGrid
        // reports, then restored, so later queries show the usual text.
        const QString prefix = m_countPrefix;
        if (!m_editing.deletedCountPrefix.isEmpty())
            m_countPrefix = m_editing.deletedCountPrefix;
        removeCurrentRowFromGrid();
        m_countPrefix = prefix;
    }
    // afterDelete receives the row as it was read before the delete.
    if (m_editing.afterDelete)
        m_editing.afterDelete(row);
}

// ---------------------------------------------------------------- showing

void ListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_shown limits the first-show work to one run, however often the screen is hidden and shown
    // again.
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { firstShow(); });
    }
}

void ListScreen::firstShow() {
    // Choice lists are filled before clearFilters runs the first query, so list filters already
    // hold their entries.
    fillChoiceLists();
    clearFilters();
}

void ListScreen::fillChoiceLists() {
    for (auto it = m_choiceSources.constBegin(); it != m_choiceSources.constEnd(); ++it) {
        QStringList entries;
        try {
            // A failing source is logged and its filter filled with no entries; the remaining
            // sources still run.
            entries = it.value()();
        } catch (const SqlError& e) {
            applog::sqlFailure(windowTitle(), e);
        }
        m_filters.fillChoice(it.key(), entries);
    }
}
