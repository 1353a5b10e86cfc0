#include "app/ui/list_screen.h"
#include "app/ui/grid_export.h"
#include "data/database.h"
#include "data/seams.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ListScreen::ListScreen(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    outer->addLayout(m_buttons);

    m_filterRow = new QWidget(this);
    m_filterLayout = new QHBoxLayout(m_filterRow);
    m_filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filterRow->hide();   // shown when the first filter is added
    outer->addWidget(m_filterRow);

    m_model = new SqlTableModel(this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    outer->addWidget(m_grid, 1);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    m_statusPane0 = new QLabel(status);
    m_statusPane0->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusPane1 = new QLabel(status);
    m_statusPane1->setObjectName(QStringLiteral("StatusPanel1"));
    statusLayout->addWidget(m_statusPane0);
    statusLayout->addWidget(m_statusPane1, 1);
    outer->addWidget(status);
}

QLineEdit* ListScreen::addFilter(const QString& objectName, const QString& caption) {
    auto* label = new QLabel(caption, m_filterRow);
    auto* edit = new QLineEdit(m_filterRow);
    edit->setObjectName(objectName);
    label->setBuddy(edit);
    m_filterLayout->addWidget(label);
    m_filterLayout->addWidget(edit);
    m_filterRow->show();
    m_filters << edit;
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_suspendQuery)
            requery();
    });
    return edit;
}

void ListScreen::setQuery(const ListQuery& query) {
    m_query = query;
    m_loader = nullptr;
}

void ListScreen::setLoader(std::function<SqlTable()> loader) { m_loader = std::move(loader); }

void ListScreen::setGrid(const QString& objectName, const QList<ListColumn>& columns) {
    m_grid->setObjectName(objectName);
    m_columns = columns;
    QHash<QString, QString> captions;
    for (const ListColumn& c : columns)
        if (!c.caption.isEmpty())
            captions.insert(c.column, c.caption);
    m_model->setCaptions(captions);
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
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (handler)
        connect(button, &QToolButton::clicked, this, [handler] { handler(); });
    m_buttons->addWidget(button);
    return button;
}

QToolButton* ListScreen::addStandardButton(ListButton::Role role, const QString& objectName, const QString& caption) {
    switch (role) {
    case ListButton::Query:
    case ListButton::Refresh:
        return addButton(objectName, caption, [this] { requery(); });
    case ListButton::Export:
        return addButton(objectName, caption, [this] { exportGrid(); });
    case ListButton::Import: {
        // The spreadsheet imports come later; the button is there but off.
        QToolButton* b = addButton(objectName, caption, nullptr);
        b->setEnabled(false);
        return b;
    }
    case ListButton::Exit:
        return addButton(objectName, caption, [this] { closeScreen(); });
    }
    return nullptr;
}

QString ListScreen::filterText(const QString& objectName) const {
    for (QLineEdit* e : m_filters)
        if (e->objectName() == objectName)
            return e->text();
    return {};
}

void ListScreen::requery() {
    SqlTable rows;
    try {
        if (m_loader) {
            rows = m_loader();
        } else if (!m_query.statement.isEmpty()) {
            QHash<QString, QString> texts;
            for (QLineEdit* e : m_filters)
                texts.insert(e->objectName(), e->text());
            rows = m_query.run(dm(), texts);
        }
    } catch (const SqlError& e) {
        seams::inform(QStringLiteral("查询失败。\r") + e.driverText(), MessageIcon::Warning);
    }
    m_model->setTable(rows);
    applyColumns();
    const int sortColumn = m_grid->horizontalHeader()->sortIndicatorSection();
    if (sortColumn >= 0 && sortColumn < m_model->columnCount())
        m_model->sort(sortColumn, m_grid->horizontalHeader()->sortIndicatorOrder());
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    reportCount();
}

void ListScreen::applyColumns() {
    const SqlTable& t = m_model->table();
    if (m_columns.isEmpty())
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    // Listed columns first, in the given order; the rest hidden behind them.
    int visual = 0;
    for (const ListColumn& c : m_columns) {
        const int logical = t.columnIndex(c.column);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
        m_grid->setColumnHidden(logical, c.hidden);
    }
    for (int logical = 0; logical < t.columns.size(); ++logical) {
        bool listed = false;
        for (const ListColumn& c : m_columns)
            listed = listed || c.column.compare(t.columns[logical], Qt::CaseInsensitive) == 0;
        if (!listed)
            m_grid->setColumnHidden(logical, true);
    }
}

void ListScreen::reportCount() {
    const int n = m_model->rowCount();
    m_statusText = m_countPrefix.isEmpty() ? QString() : m_countPrefix + QString::number(n) + m_countSuffix;
    m_statusPane0->setText(m_statusText);
    emit recordCountChanged(n);
    if (!m_statusText.isEmpty())
        emit statusTextChanged(m_statusText);
}

void ListScreen::clearFilters() {
    m_suspendQuery = true;
    for (QLineEdit* e : m_filters)
        e->clear();
    m_suspendQuery = false;
    requery();
}

bool ListScreen::hasRows() const { return m_model->rowCount() > 0; }
int ListScreen::rowCount() const { return m_model->rowCount(); }

int ListScreen::currentRow() const {
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        return i.row();
    return hasRows() ? 0 : -1;
}

QVariantMap ListScreen::currentRecord() const {
    const int row = currentRow();
    QVariantMap out;
    if (row < 0)
        return out;
    const SqlTable& t = m_model->table();
    for (int c = 0; c < t.columns.size(); ++c) {
        const QVariant& v = t.rows[row][c];
        out.insert(t.columns[c], v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    return out;
}

QString ListScreen::currentText(const QString& column) const {
    const int row = currentRow();
    return row < 0 ? QString() : m_model->text(row, column);
}

bool ListScreen::locate(const QString& column, const QVariant& value) {
    const SqlTable& t = m_model->table();
    const int c = t.columnIndex(column);
    if (c < 0)
        return false;
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.rows[r][c].toString().trimmed() == value.toString().trimmed()) {
            m_grid->setCurrentIndex(m_model->index(r, m_grid->horizontalHeader()->logicalIndex(0)));
            m_grid->selectRow(r);
            return true;
        }
    }
    return false;
}

void ListScreen::removeCurrentRowFromGrid() {
    const int row = currentRow();
    if (row < 0)
        return;
    SqlTable t = m_model->table();
    t.rows.removeAt(row);
    m_model->setTable(t);
    applyColumns();
    if (m_model->rowCount() > 0)
        m_grid->selectRow(std::min(row, m_model->rowCount() - 1));
    reportCount();
}

void ListScreen::addRecordToolbar(const RecordActions& actions) {
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton9"), QStringLiteral("查询"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("新增"), actions.add);
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("修改"), actions.edit);
    addButton(QStringLiteral("ToolButton7"), QStringLiteral("详情"), actions.details);
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"), actions.remove);
    addStandardButton(ListButton::Refresh, QStringLiteral("ToolButton4"), QStringLiteral("刷新"));
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("导出"));
    addStandardButton(ListButton::Import, QStringLiteral("ToolButton8"), QStringLiteral("导入"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出"));
}

bool ListScreen::exportGrid() { return exportGridWithDialog(m_grid, windowTitle()); }

void ListScreen::closeScreen() {
    emit closeRequested();
    // In a tab the main window sets delete-on-close, so close() frees the
    // screen and its tab; elsewhere the screen frees itself.
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletes)
        deleteLater();
}

void ListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void ListScreen::firstShow() {
    if (m_filters.isEmpty())
        requery();
    else
        clearFilters();
}
