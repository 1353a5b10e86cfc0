#pragma once
// The shapes every business report screen stands on.
//
// ReportPane: the filters of one report (made from ListFilter descriptions
// by the kit's FilterFields), its read-only grid with the totals row last
// and drawn in maroon, and, when the report has one, its chart beside the
// grid. A report with two pages (settled and open orders) has two panes.
//
// ReportScreen: a tab of the main window with a tool row over one pane or
// over a page per pane. The standard tools query the current pane, export
// the grid that has the focus (else the current pane's), switch the charts
// on and off, save the current chart as a PNG and close the screen. The
// subclass says how a pane's rows are made from its filters' values: a
// refusal is shown and nothing is queried.
//
// A pane's rows are made beside the window (BackgroundValue: a connection
// of its own in a thread of its own), so a report over a large shop never
// freezes the window. The filters' values are read when the query starts;
// until the answer comes the grid keeps the rows it had, the pane says
// "正在查询……" and its export and print wait. A newer query supersedes the
// one on its way. The maker therefore runs off the window's thread: it uses
// the connection it is given, touches no widget and captures no screen -
// what it needs besides the values is read before and captured by value.
// A screen that keeps something of the rows shown (their date range, a
// column the grid leaves out) takes it from answered().
//
//   auto* pane = addPane(new ReportPane(this, "DBGrid1", {{"xm", "姓名"}, {"gsfhj", "工时费合计"}}));
//   pane->addFilter(ListFilter::dateRange("derq1", "起始日期：", "derq2", "截止日期：", {}));
//   pane->setMaker(rangedMaker("derq1", [](const Db& db, const ReportRange& range, const ListFilterValues&) {
//       return bizreports::mechanicLabour(db, range.from, range.to);
//   }));
//   pane->setChart({"各维修工工时费", "xm", "gsfhj"});
//   addStandardTools({"ToolButton3", "ToolButton6", "ToolButton2", "退出查询"});

#include "app/list_query.h"
#include "data/sql.h"
#include "reports/report_print.h"
#include "reports/ui/report_chart.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class BackgroundValue;
class FilterFields;
class FlowLayout;
class QHBoxLayout;
class QLabel;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class SqlTableModel;

struct ReportColumn {
    QString name;
    QString caption;
};

class ReportPane : public QWidget {
    Q_OBJECT
public:
    ReportPane(QWidget* parent, const QString& gridName, const QList<ReportColumn>& columns);
    ~ReportPane() override;

    // --- description ---
    // A filter field; Enter in a text field runs `submitted` (set by the screen).
    void addFilter(const ListFilter& filter);
    void setChart(const ReportChart::Setup& setup);
    // Rows whose value in `column` is below zero (returns) are drawn in red.
    void setNegativeRowsBy(const QString& column);
    // Rows of the grid made on `db` from the filters' values: a refusal text
    // or the rows. Runs off the window's thread (see above).
    using Maker =
        std::function<std::optional<SqlTable>(const Db& db, const ListFilterValues& values, QString* refusal)>;
    void setMaker(Maker maker) { m_maker = std::move(maker); }
    void setSubmitted(std::function<void()> submitted) { m_submitted = std::move(submitted); }

    // --- use ---
    ListFilterValues values() const;
    FilterFields& fields() { return *m_fields; }
    // Starts making the rows from the filters' values and returns; when they
    // come they are shown. A refusal is shown and a failed statement says
    // "查询失败。", both keeping the grid as it was.
    void run();
    // Makes the rows from `rows` beside the window and shows them, as run()
    // does: the rows of a page the screen fills itself from another pane's choice.
    using Rows = std::function<SqlTable(const Db& db)>;
    void load(Rows rows);
    // A query is on its way: the rows shown are the previous ones.
    bool isQuerying() const;
    // Shows rows made elsewhere; the answer of a query on its way is dropped.
    void setRows(const SqlTable& rows);
    const SqlTable& rows() const;
    // The choices the rows shown were made with ("出库日期：2024-07-01 至
    // 2024-07-31"), empty filters left out; none for rows set from outside.
    const QStringList& conditions() const { return m_conditions; }
    // The rows shown as a printed report under `title`, with the chart's
    // picture when asked and the pane has a chart.
    printing::ReportPrint printable(const QString& title, bool withChart) const;
    QTableView* grid() const { return m_grid; }
    ReportChart* chart() const { return m_chart; }
    void showChart(bool shown);

signals:
    // A query's rows are shown: every column the maker gave (the grid shows
    // its own) and the filters' values they were made with.
    void answered(const SqlTable& rows, const ListFilterValues& values);

private:
    struct Answer;
    void start(std::function<Answer(const Db& db)> work);
    void showAnswer(const QVariant& value, bool ok);
    // The rows as made and as the grid shows them.
    void showRows(const SqlTable& rows, const SqlTable& grid);

    QWidget* m_filterRow;
    FlowLayout* m_filterLayout;
    std::unique_ptr<FilterFields> m_fields;
    QList<ListFilter> m_filters;
    QList<ReportColumn> m_columns;
    SqlTableModel* m_model;
    QTableView* m_grid;
    QSplitter* m_split;
    ReportChart* m_chart = nullptr;
    QStringList m_conditions;
    QLabel* m_state;
    BackgroundValue* m_run;
    bool m_dropAnswer = false;  // rows were set while the query was on its way
    Maker m_maker;
    std::function<void()> m_submitted;
};

// The filters of a report pane. A report reads the values itself, so the
// filters carry no condition of their own.
namespace reportfilters {
// A text typed (a fragment the report matches).
ListFilter text(const char* name, const char* caption);
// A date range: the start's name and caption, then the end's.
ListFilter dates(const char* from, const char* caption, const char* to, const char* endCaption);
// A list of entries; an editable one takes a typed text as well.
ListFilter choice(const char* name, const char* caption, const QStringList& entries, bool editable = false);
// The entries with an empty one first: no choice made, every row.
QStringList withNone(QStringList entries);
}  // namespace reportfilters

// A date range a report may run over: both days given, the start not after the end.
struct ReportRange {
    QDate from, to;
};
std::optional<ReportRange> reportRange(const ListFilterValues& values, const QString& startName);
// A pane's maker for a report over the date range of the filter `startName`:
// refuses with "请选择日期段。" when the range is not one.
using RangedRows = std::function<SqlTable(const Db& db, const ReportRange& range, const ListFilterValues& values)>;
ReportPane::Maker rangedMaker(const QString& startName, RangedRows rows);

class ReportScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportScreen(QWidget* parent = nullptr);

    struct StandardTools {
        QString query, exportGrid, exit, exitCaption;
        QString print = QStringLiteral("tbPrint");
    };

    // --- description ---
    // The first pane fills the screen; each further one becomes a page (the
    // first then too), captioned by `page`.
    ReportPane* addPane(ReportPane* pane, const QString& page = {});
    QToolButton* addTool(const QString& name, const QString& caption, std::function<void()> handler);
    // 开始查询, 数据导出, 打印报表, 隐藏图表 / 导出图表 when a pane has a
    // chart, and the exit button. Called after the panes are added.
    void addStandardTools(const StandardTools& tools);
    // A widget under the panes (a detail grid).
    void addBelow(QWidget* widget);

    // --- use ---
    ReportPane* currentPane() const;
    // The page control when the panes are pages (else none).
    QTabWidget* pages() const { return m_pages; }
    QList<ReportPane*> panes() const { return m_panes; }
    void query() { currentPane()->run(); }
    // Exports the grid that has the focus (else the current pane's); while
    // its pane's query is on its way says so and exports nothing.
    bool exportGrid();
    // Shows the current pane's report in the print preview (print or PDF
    // from there), its chart below the grid while the charts are shown.
    // Without rows, or while its query is on its way, says so and shows nothing.
    bool printReport();
    bool chartsShown() const { return m_chartsShown; }
    void showCharts(bool shown);
    void closeScreen();

private:
    QHBoxLayout* m_tools;
    QWidget* m_body;
    QTabWidget* m_pages = nullptr;
    QList<ReportPane*> m_panes;
    QToolButton* m_chartSwitch = nullptr;
    bool m_chartsShown = true;
};
