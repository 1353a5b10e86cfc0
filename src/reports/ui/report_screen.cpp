/*
 * Builds report panes and the screens that host them. A pane runs its maker as a BackgroundValue
 * job: start wraps the work and picks the grid's columns inside the job. showAnswer then takes the
 * Answer back and either drops it, warns, shows the refusal, or shows the rows and emits answered.
 * ReportModel colours the totals and negative rows and ignores sort requests, so the totals row
 * stays last. The screen holds its panes either directly or as tabs, and routes a filter's submit
 * and the query tool to the current pane. It also refuses to export or print while that pane is
 * querying.
 */
#include "reports/ui/report_screen.h"

#include "app/background_value.h"
#include "app/totals_row.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/filter_fields.h"
#include "app/ui/flow_layout.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "reports/ui/print_preview_dialog.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSize>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The grid's rows as they come (no sorting: the totals row stays last),
// the totals row drawn in maroon and, when asked, rows whose sign column is
// below zero (a return) in red.
class ReportModel : public SqlTableModel {
public:
    using SqlTableModel::SqlTableModel;
    // Empty means no row is drawn red; it is set through setNegativeRowsBy.
    QString signColumn;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole && index.isValid() && !table().columns.isEmpty()) {
            // The totals row is tested first, so it stays maroon even when its sign column is
            // negative. The column check also covers a table that has no columns yet.
            if (totalsrow::is(table(), index.row()))
                return QBrush(QColor(128, 0, 0));
            if (!signColumn.isEmpty() && table().decimal(index.row(), signColumn) < Decimal())
                return QBrush(Qt::red);
        }
        return SqlTableModel::data(index, role);
    }
    // Sort requests, such as a header click, are ignored, so the rows keep the maker's order and
    // the totals row stays last.
    void sort(int, Qt::SortOrder) override {}
};

// The columns of `rows` the grid shows, in the grid's order.
SqlTable shown(const SqlTable& rows, const QList<ReportColumn>& columns) {
    SqlTable out;
    QList<int> from;
    for (const ReportColumn& c : columns) {
        out.columns << c.name;
        // columnIndex gives a negative index for a column the rows lack; that column is still
        // shown, with null cells. Example: columns xm and gsfhj over rows that only have xm give a
        // gsfhj column of empty cells.
        from << rows.columnIndex(c.name);
    }
    for (const QVariantList& row : rows.rows) {
        QVariantList r;
        for (int i : from)
            r << (i >= 0 ? row.value(i) : QVariant());
        out.rows << r;
    }
    return out;
}

// The choices of the filters as a report's head prints them.
QStringList describe(const QList<ListFilter>& filters, const ListFilterValues& values) {
    QStringList out;
    for (const ListFilter& f : filters) {
        const QVariant value = values.value(f.name);
        // A date range is printed only when its value holds two entries: the start caption and
        // date, then the end caption and date. Check filters are never printed, and other filters
        // only when their trimmed text is not blank.
        if (f.kind == ListFilter::Kind::DateRange) {
            const QVariantList range = value.toList();
            if (range.size() == 2)
                out << QStringLiteral("%1%2 %3 %4")
                           .arg(f.caption, range[0].toDate().toString(QStringLiteral("yyyy-MM-dd")), f.endCaption,
                                range[1].toDate().toString(QStringLiteral("yyyy-MM-dd")));
        } else if (f.kind != ListFilter::Kind::Check && !value.toString().trimmed().isEmpty()) {
            out << f.caption + value.toString().trimmed();
        }
    }
    return out;
}

// The printed chart's size in pixels, drawn across the page's text width
// (700 pixels at the print layout's 96 dots per inch): a little finer than
// the page, its labels still readable.
const QSize chartPrintSize(840, 470);

// The pane whose grid `grid` is, if any.
const ReportPane* paneOf(const QWidget* grid) {
    // Walking up the parents finds the pane even when the grid sits deeper inside it. A grid
    // outside any pane, such as one added with addBelow, gives null.
    for (const QObject* o = grid; o; o = o->parent())
        if (const auto* pane = qobject_cast<const ReportPane*>(o))
            return pane;
    return nullptr;
}

}  // namespace

// What a query beside the window gives back: the rows or the refusal, with
// the filters' values they were made from.
struct ReportPane::Answer {
    // Empty when the maker refused; refusal then holds the text to show.
    std::optional<SqlTable> rows;
    QString refusal;
    ListFilterValues values;
    SqlTable grid;  // the grid's columns of the rows, picked beside the window too
};

ReportPane::ReportPane(QWidget* parent, const QString& gridName, const QList<ReportColumn>& columns)
    : QWidget(parent), m_columns(columns) {
    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("filters"));
    m_filterLayout = new FlowLayout(m_filterRow);
    m_filterLayout->setContentsMargins(0, 0, 0, 0);
    m_fields = std::make_unique<FilterFields>(m_filterRow, m_filterLayout);
    m_model = new ReportModel(this);
    QHash<QString, QString> captions;
    for (const ReportColumn& c : columns)
        captions.insert(c.name, c.caption);
    m_model->setCaptions(captions);
    // The model starts with the report's columns and no rows, so the captions show before the
    // first query.
    m_model->setTable(shown({}, columns));
    m_grid = makeReadOnlyGrid(this, m_model, gridName);
    m_grid->setSortingEnabled(false);
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->addWidget(m_grid);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("queryState"));
    m_state->hide();
    m_run = new BackgroundValue(this);
    // Each finished job reaches showAnswer on the window's side, with ok false when the job
    // failed.
    ui::on(m_run, &BackgroundValue::ready, this, [this](const QVariant& value, bool ok) { showAnswer(value, ok); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_split, 1);
    layout->addWidget(m_state);
}

ReportPane::~ReportPane() = default;

void ReportPane::addFilter(const ListFilter& filter) {
    m_filters << filter;
    m_fields->add(
        filter, [](bool) {},
        [this] {
            // The screen sets m_submitted in addPane; before that, a submit does nothing.
            if (m_submitted)
                m_submitted();
        });
}

// m_model is always the ReportModel made in the constructor, which is what this cast relies on.
void ReportPane::setNegativeRowsBy(const QString& column) { static_cast<ReportModel*>(m_model)->signColumn = column; }

void ReportPane::setChart(const ReportChart::Setup& setup) {
    m_chart = new ReportChart(m_split, setup);
    m_split->addWidget(m_chart);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
}

ListFilterValues ReportPane::values() const { return m_fields->values(m_filters); }

void ReportPane::run() {
    if (!m_maker)
        return;
    // The filters' values are read here on the window thread and captured by value, along with a
    // copy of the maker, so the job reads no widget.
    start([maker = m_maker, chosen = values()](const Db& db) {
        Answer answer;
        answer.values = chosen;
        answer.rows = maker(db, chosen, &answer.refusal);
        return answer;
    });
}

void ReportPane::load(Rows rows) {
    // A loaded answer carries no filter values, so describe produces no conditions for it.
    start([rows = std::move(rows)](const Db& db) { return Answer{rows(db), {}, {}, {}}; });
}

void ReportPane::start(std::function<Answer(const Db& db)> work) {
    // A new query clears any pending drop left by setRows, so this query's answer is shown.
    m_dropAnswer = false;
    m_state->setText(QStringLiteral("正在查询……"));
    m_state->show();
    m_run->start(dm(), [work = std::move(work), columns = m_columns](const Db& db) {
        Answer answer = work(db);
        // The grid's columns are picked inside the job as well, and only when the maker gave rows.
        if (answer.rows)
            answer.grid = shown(*answer.rows, columns);
        return QVariant::fromValue(answer);
    });
}

// Returns false while an answer is set to be dropped, so export and print go ahead on rows put in
// with setRows.
bool ReportPane::isQuerying() const { return m_run->isRunning() && !m_dropAnswer; }

void ReportPane::showAnswer(const QVariant& value, bool ok) {
    m_state->clear();
    m_state->hide();
    // std::exchange reads and clears the flag in one step: the dropped answer is discarded once,
    // and the next answer is shown.
    if (std::exchange(m_dropAnswer, false))
        return;
    if (!ok) {
        seams::warn(QStringLiteral("查询失败。"));
        return;
    }
    const auto answer = value.value<Answer>();
    // A refusal is shown as information, and the grid keeps its rows.
    if (!answer.rows) {
        seams::inform(answer.refusal);
        return;
    }
    showRows(*answer.rows, answer.grid);
    // Set after showRows, which clears the conditions. It uses the values the query started with,
    // not the fields' current ones.
    m_conditions = describe(m_filters, answer.values);
    emit answered(*answer.rows, answer.values);
}

void ReportPane::setRows(const SqlTable& rows) {
    if (isQuerying()) {
        // Only the label is hidden; the job keeps running, and showAnswer discards its answer.
        m_dropAnswer = true;
        m_state->hide();
    }
    showRows(rows, shown(rows, m_columns));
}

void ReportPane::showRows(const SqlTable& rows, const SqlTable& grid) {
    m_conditions.clear();
    m_model->setTable(grid);
    fitColumns(m_grid, 240);
    if (m_chart)
        m_chart->showRows(rows);
}

// The model's table holds only the shown columns, so rows() and printing see the grid's columns,
// not every column the maker returned.
const SqlTable& ReportPane::rows() const { return m_model->table(); }

printing::ReportPrint ReportPane::printable(const QString& title, bool withChart) const {
    printing::ReportPrint report;
    report.title = title;
    report.conditions = m_conditions;
    for (const ReportColumn& c : m_columns)
        report.columns << std::pair{c.name, c.caption};
    report.rows = rows();
    if (withChart && m_chart)
        report.chartPng = m_chart->picturePng(chartPrintSize);
    return report;
}

void ReportPane::showChart(bool shown) {
    if (m_chart)
        m_chart->setVisible(shown);
}

namespace reportfilters {

ListFilter text(const char* name, const char* caption) {
    return ListFilter::text(QLatin1String(name), QString::fromUtf8(caption), {}, {});
}

ListFilter dates(const char* from, const char* caption, const char* to, const char* endCaption) {
    return ListFilter::dateRange(QLatin1String(from), QString::fromUtf8(caption), QLatin1String(to),
                                 QString::fromUtf8(endCaption), {});
}

ListFilter choice(const char* name, const char* caption, const QStringList& entries, bool editable) {
    ListFilter f = ListFilter::choice(QLatin1String(name), QString::fromUtf8(caption), {}, {}, entries);
    if (editable)
        f.kind = ListFilter::Kind::TextChoice;
    return f;
}

QStringList withNone(QStringList entries) {
    entries.prepend(QString());
    return entries;
}

}  // namespace reportfilters

std::optional<ReportRange> reportRange(const ListFilterValues& values, const QString& startName) {
    const QVariantList range = values.value(startName).toList();
    // Refused when there are not two entries, the start is not a valid date, or the start comes
    // after the end; the same day twice is a valid range.
    if (range.size() != 2 || !range[0].toDate().isValid() || !(range[0].toDate() <= range[1].toDate()))
        return std::nullopt;
    return ReportRange{range[0].toDate(), range[1].toDate()};
}

ReportPane::Maker rangedMaker(const QString& startName, RangedRows rows) {
    return [startName, rows = std::move(rows)](const Db& db, const ListFilterValues& v,
                                               QString* refusal) -> std::optional<SqlTable> {
        const std::optional<ReportRange> range = reportRange(v, startName);
        if (!range) {
            *refusal = QStringLiteral("请选择日期段。");
            return std::nullopt;
        }
        return rows(db, *range, v);
    };
}

ReportScreen::ReportScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tools = new QHBoxLayout();
    // The stretch stays last and addTool inserts before it, so buttons line up on the left in the
    // order they were added.
    m_tools->addStretch(1);
    layout->addLayout(m_tools);
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
}

ReportPane* ReportScreen::addPane(ReportPane* pane, const QString& page) {
    m_panes << pane;
    pane->setSubmitted([this] { query(); });
    // Without a page caption the pane goes straight into the body. The first captioned pane
    // creates the tab widget, and later captioned panes become its tabs.
    if (page.isEmpty()) {
        m_body->layout()->addWidget(pane);
        return pane;
    }
    if (!m_pages) {
        m_pages = new QTabWidget(m_body);
        m_pages->setObjectName(QStringLiteral("PageControl1"));
        m_body->layout()->addWidget(m_pages);
    }
    m_pages->addTab(pane, page);
    return pane;
}

QToolButton* ReportScreen::addTool(const QString& name, const QString& caption, std::function<void()> handler) {
    QToolButton* button = makeToolButton(this, name, caption, std::move(handler));
    m_tools->insertWidget(m_tools->count() - 1, button);
    return button;
}

void ReportScreen::addStandardTools(const StandardTools& tools) {
    if (!tools.query.isEmpty())
        addTool(tools.query, QStringLiteral("开始查询"), [this] { query(); });
    addTool(tools.exportGrid, QStringLiteral("数据导出"), [this] { exportGrid(); });
    addTool(tools.print, QStringLiteral("打印报表"), [this] { printReport(); });
    // The chart tools are added only when some pane already has a chart, so this has to run after
    // the panes and their charts are set up. The exit button is added last in both branches.
    if (std::none_of(m_panes.cbegin(), m_panes.cend(), [](const ReportPane* p) { return p->chart() != nullptr; })) {
        addTool(tools.exit, tools.exitCaption, [this] { closeScreen(); });
        return;
    }
    m_chartSwitch =
        addTool(QStringLiteral("tbChart"), QStringLiteral("隐藏图表"), [this] { showCharts(!m_chartsShown); });
    addTool(QStringLiteral("tbChartPng"), QStringLiteral("导出图表"), [this] {
        // The current pane may have no chart, and then nothing is saved.
        if (ReportChart* chart = currentPane()->chart())
            chart->saveWithDialog(windowTitle());
    });
    addTool(tools.exit, tools.exitCaption, [this] { closeScreen(); });
}

void ReportScreen::addBelow(QWidget* widget) { m_body->layout()->addWidget(widget); }

ReportPane* ReportScreen::currentPane() const {
    // With pages, the current tab is the pane; otherwise it is the first pane, or null when there
    // is none.
    if (m_pages)
        return static_cast<ReportPane*>(m_pages->currentWidget());
    return m_panes.value(0);
}

bool ReportScreen::exportGrid() {
    auto* focused = qobject_cast<QTableView*>(QApplication::focusWidget());
    // A focused grid counts only if it lies inside this screen, so a grid added with addBelow can
    // be exported; otherwise the current pane's grid is used.
    QTableView* grid = focused && isAncestorOf(focused) ? focused : currentPane()->grid();
    if (const ReportPane* pane = paneOf(grid); pane && pane->isQuerying()) {
        seams::inform(QStringLiteral("正在查询，请稍候再导出。"));
        return false;
    }
    // An empty grid exports nothing and shows no message.
    if (grid->model()->rowCount() == 0)
        return false;
    return exportGridWithDialog(grid, windowTitle());
}

bool ReportScreen::printReport() {
    const ReportPane* pane = currentPane();
    if (pane->isQuerying()) {
        seams::inform(QStringLiteral("正在查询，请稍候再打印。"));
        return false;
    }
    if (pane->rows().rowCount() == 0) {
        seams::inform(QStringLiteral("没有可打印的记录，请先查询。"));
        return false;
    }
    // The chart goes into the print only while charts are shown.
    printing::PrintPreviewDialog preview(printing::reportPrint(pane->printable(windowTitle(), m_chartsShown)), this);
    modal::run(preview);
    return true;
}

void ReportScreen::showCharts(bool shown) {
    m_chartsShown = shown;
    for (ReportPane* pane : m_panes)
        pane->showChart(shown);
    if (m_chartSwitch)
        m_chartSwitch->setText(shown ? QStringLiteral("隐藏图表") : QStringLiteral("显示图表"));
}

void ReportScreen::closeScreen() {
    // In a tab the main window sets delete-on-close, so close() frees the
    // screen and its tab; elsewhere the screen frees itself.
    const bool deletes = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletes)
        deleteLater();
}
