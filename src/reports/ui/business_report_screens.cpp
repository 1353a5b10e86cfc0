/*
 * Builds the business report screens on ReportScreen. Each constructor adds one or more ReportPane
 * grids with their columns, filters and a chart, plus a maker that turns the filter values into a
 * SqlTable from a bizreports query, or refuses with a message. Screens that drill down store the
 * date range from each pane's answered signal, so a later breakdown queries the range the shown
 * rows came from and not the filters as edited since. A drill-down takes the grid's current row
 * through chosenRow, which skips the totals row. It then either loads a second pane or opens a
 * ReportDetailDialog subclass, whose Setup names its widgets and columns and may add a chart.
 */
#include "reports/ui/business_report_screens.h"

#include "app/totals_row.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/filter_fields.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "reports/business_reports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

using namespace bizreports;
using reportfilters::choice;
using reportfilters::dates;
using reportfilters::withNone;

namespace {

// Refusal shown by both profit reports when the warehouse or either date is missing.
const QString askWarehouseAndRange = QStringLiteral("请选择仓库和日期段。");

// The warehouse, date and customer filters shared by both profit reports
// and the filter they give (none, with the refusal, when incomplete).
std::optional<ProfitFilter> profitFilter(const Db& db, const ListFilterValues& v, const char* datesName,
                                         const char* sourceName, QString* refusal) {
    // An empty optional means the chosen warehouse text gave no code; that case is refused below,
    // just like a missing date.
    const std::optional<int> warehouse = lookups::warehouseCode(db, v.value(QStringLiteral("cbck")).toString());
    const auto range = reportRange(v, QLatin1String(datesName));
    // Both are required, so the caller must pass a refusal pointer that can be written to. Callers
    // return nullopt as soon as this function does.
    if (!warehouse || !range) {
        *refusal = askWarehouseAndRange;
        return std::nullopt;
    }
    ProfitFilter f;
    f.warehouse = *warehouse;
    f.from = range->from;
    f.to = range->to;
    // The source and customer only narrow the query: whatever text they hold, empty included, is
    // passed through and never causes a refusal.
    f.source = sourceOf(v.value(QLatin1String(sourceName)).toString());
    f.customer = v.value(QStringLiteral("edtkhmc")).toString();
    return f;
}

// The figure columns, as field name and caption, that both profit reports append after their own
// key columns.
const QList<ReportColumn> profitColumns = {{QStringLiteral("cb"), QStringLiteral("出库成本")},
                                           {QStringLiteral("je"), QStringLiteral("出库金额")},
                                           {QStringLiteral("lr"), QStringLiteral("利润")},
                                           {QStringLiteral("lrl"), QStringLiteral("利润率%")}};

// The row chosen in a report grid, unless it is none or the totals row.
std::optional<int> chosenRow(const ReportPane* pane) {
    // With no current index the row is -1, which the check below rejects.
    const int row = pane->grid()->currentIndex().row();
    const SqlTable& rows = pane->rows();
    // The bounds check also rejects an index left over from rows that have since been replaced by
    // shorter ones.
    if (row < 0 || row >= rows.rowCount() || totalsrow::is(rows, row))
        return std::nullopt;
    return row;
}

// The tool names and exit caption shared by PartProfitReport, CustomerProfitReport, MechanicReport
// and CategoryReport. SalesmanReport adds its own ToolButton3, so it passes an empty first name
// instead.
ReportScreen::StandardTools queryTools() {
    return {QStringLiteral("ToolButton3"), QStringLiteral("ToolButton6"), QStringLiteral("ToolButton2"),
            QStringLiteral("退出查询")};
}

}  // namespace

// A single pane of parts with their profit figures. A query needs a warehouse and an outgoing date
// range; series, model, part, customer and source only narrow it.
PartProfitReport::PartProfitReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_xslrFrm"));
    setWindowTitle(QStringLiteral("配件销售利润分析"));
    QList<ReportColumn> columns = {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                   {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                   {QStringLiteral("parea"), QStringLiteral("产地")},
                                   {QStringLiteral("sl"), QStringLiteral("数量")}};
    // Key columns come first, then cb, je, lr and lrl, giving eight columns in all.
    columns << profitColumns;
    auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid1"), columns));
    pane->addFilter(choice("cbck", "仓库：", withNone(lookups::warehouseNames(dm()))));
    pane->addFilter(choice(
        "cbcx", "车系：",
        lookups::columnTexts(dm(), QStringLiteral("select chexi from brandtab"), QStringLiteral("chexi")), true));
    pane->addFilter(choice(
        "cbcxing", "车型：",
        lookups::columnTexts(dm(), QStringLiteral("select chexing from modeltab"), QStringLiteral("chexing")), true));
    pane->addFilter(dates("derq1", "出库日期：", "derq2", "至"));
    pane->addFilter(reportfilters::text("edtpjm", "配件名称："));
    pane->addFilter(reportfilters::text("edtkhmc", "客户名称："));
    pane->addFilter(choice("cbfs", "方式：", sourceNames()));
    pane->setChart({QStringLiteral("各配件利润"), QStringLiteral("pjname"), QStringLiteral("lr")});
    // profitFilter already handles the refusal. This report then adds the series, model and part
    // texts, which CustomerProfitReport does not read.
    pane->setMaker([](const Db& db, const ListFilterValues& v, QString* refusal) -> std::optional<SqlTable> {
        // derq1 is the start field of the date pair added above; reportRange finds the range by
        // that name.
        std::optional<ProfitFilter> f = profitFilter(db, v, "derq1", "cbfs", refusal);
        if (!f)
            return std::nullopt;
        f->series = v.value(QStringLiteral("cbcx")).toString();
        f->model = v.value(QStringLiteral("cbcxing")).toString();
        f->part = v.value(QStringLiteral("edtpjm")).toString();
        return partProfit(db, *f);
    });
    addStandardTools(queryTools());
}

// The same profit query shape as PartProfitReport, grouped by customer. Its filter names differ
// (date1, cbckfs), so they are passed to profitFilter explicitly.
CustomerProfitReport::CustomerProfitReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_jybbFrm"));
    setWindowTitle(QStringLiteral("配件经营报表"));
    QList<ReportColumn> columns = {{QStringLiteral("khmc"), QStringLiteral("客户名称")}};
    columns << profitColumns;
    auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid1"), columns));
    pane->addFilter(choice("cbck", "仓库名称：", withNone(lookups::warehouseNames(dm()))));
    pane->addFilter(dates("date1", "出库日期：", "date2", "至"));
    pane->addFilter(reportfilters::text("edtkhmc", "客户名称："));
    pane->addFilter(choice("cbckfs", "出库方式：", sourceNames()));
    pane->setChart({QStringLiteral("各客户利润"), QStringLiteral("khmc"), QStringLiteral("lr")});
    pane->setMaker([](const Db& db, const ListFilterValues& v, QString* refusal) -> std::optional<SqlTable> {
        const std::optional<ProfitFilter> f = profitFilter(db, v, "date1", "cbckfs", refusal);
        if (!f)
            return std::nullopt;
        return customerProfit(db, *f);
    });
    addStandardTools(queryTools());
}

// The upper pane shows each mechanic's labour totals for a date range. Clicking a mechanic fills
// the lower pane with that mechanic's item lines for the same range.
MechanicReport::MechanicReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_wxgFrm"));
    setWindowTitle(QStringLiteral("维修工统计"));
    auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                                        {{QStringLiteral("xm"), QStringLiteral("姓名")},
                                         {QStringLiteral("gshj"), QStringLiteral("工时合计")},
                                         {QStringLiteral("gsfhj"), QStringLiteral("工时费合计")},
                                         {QStringLiteral("wxtc"), QStringLiteral("维修台次")}}));
    pane->addFilter(dates("derq1", "起始日期：", "derq2", "截止日期："));
    pane->setChart({QStringLiteral("各维修工工时费"), QStringLiteral("xm"), QStringLiteral("gsfhj")});
    pane->setMaker(
        rangedMaker(QStringLiteral("derq1"), [](const Db& db, const ReportRange& range, const ListFilterValues&) {
            return mechanicLabour(db, range.from, range.to);
        }));
    // m_items is placed with addBelow, not addPane, so it is not among panes(). That is why
    // panes().first() in showItems is the upper grid.
    m_items = new ReportPane(this, QStringLiteral("DBGrid2"),
                             {{QStringLiteral("xmdm"), QStringLiteral("维修项目编号")},
                              {QStringLiteral("xmmc"), QStringLiteral("维修项目名称")},
                              {QStringLiteral("man_haur"), QStringLiteral("工时")},
                              {QStringLiteral("wxgsjine"), QStringLiteral("工时费")},
                              {QStringLiteral("wxwg_date"), QStringLiteral("完工时间")},
                              {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                              {QStringLiteral("cpcode"), QStringLiteral("车牌号")}});
    addBelow(m_items);
    // Each new answer records its range and empties the item lines, which belonged to the previous
    // rows.
    ui::on(pane, &ReportPane::answered, this, [this](const SqlTable&, const ListFilterValues& values) {
        // This dereferences the range unchecked, so it relies on the pane answering only when
        // derq1 holds a complete range.
        m_range = *reportRange(values, QStringLiteral("derq1"));
        m_items->setRows({});
    });
    // Only a mouse click loads items; moving the current row with the keyboard leaves the lower
    // grid as it was.
    ui::on(pane->grid(), &QTableView::clicked, this, [this](const QModelIndex& index) { showItems(index.row()); });
    addStandardTools(queryTools());
}

// Row -1, a row past the end, or the totals row empties the lower grid. Any other row loads that
// mechanic's items for m_range.
void MechanicReport::showItems(int row) {
    const SqlTable& rows = panes().first()->rows();
    // Here the totals row is recognised by its xm column, the key of this grid.
    if (row < 0 || row >= rows.rowCount() || totalsrow::is(rows, row, QStringLiteral("xm"))) {
        m_items->setRows({});
        return;
    }
    const QString mechanic = rows.value(row, QStringLiteral("xm")).toString();
    // The name and range are captured by value, so a later answer that changes m_range does not
    // change a load already handed to the pane.
    m_items->load(
        [mechanic, range = m_range](const Db& db) { return mechanicItems(db, mechanic, range.from, range.to); });
}

namespace {

// The charges of a settled order or of a category of them.
const QList<ReportColumn> settledChargeColumns = {
    {QStringLiteral("gsf"), QStringLiteral("工时费")},      {QStringLiteral("llf"), QStringLiteral("材料费")},
    {QStringLiteral("wjgf"), QStringLiteral("外加工费")},   {QStringLiteral("qtfy"), QStringLiteral("其他费用")},
    {QStringLiteral("she"), QStringLiteral("税额")},        {QStringLiteral("yhjine"), QStringLiteral("优惠金额")},
    {QStringLiteral("ysjine"), QStringLiteral("应收金额")}, {QStringLiteral("cbe"), QStringLiteral("成本额")},
    {QStringLiteral("ssjine"), QStringLiteral("实收金额")}};

// Gives the key column, then lc, then the nine settled charges, eleven columns in all; the settled
// and business pages both use it.
QList<ReportColumn> settledCategoryColumns(const QString& key, const QString& caption) {
    QList<ReportColumn> columns = {{key, caption}, {QStringLiteral("lc"), QStringLiteral("辆次")}};
    return columns + settledChargeColumns;
}

}  // namespace

// Three tabs: settled orders by dispatch category, open orders by dispatch category, and settled
// orders by business category. Double-clicking a row or using 查看明细 opens that category's orders.
CategoryReport::CategoryReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_wxflFrm"));
    setWindowTitle(QStringLiteral("维修派单分类报表"));
    auto* settled =
        addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                               settledCategoryColumns(QStringLiteral("flmc"), QStringLiteral("维修单分类"))),
                QStringLiteral("已结维修单查询"));
    settled->addFilter(dates("wxdate1", "结算日期：", "wxdate2", "至"));
    settled->setChart(
        {QStringLiteral("各分类实收金额"), QStringLiteral("flmc"), QStringLiteral("ssjine"), ReportChart::Kind::Pie});
    auto* open = addPane(new ReportPane(this, QStringLiteral("DBGrid2"),
                                        {{QStringLiteral("flmc"), QStringLiteral("维修单分类")},
                                         {QStringLiteral("lc"), QStringLiteral("辆次")},
                                         {QStringLiteral("llf"), QStringLiteral("日期段内材料费")},
                                         {QStringLiteral("cbe"), QStringLiteral("日期段内材料成本")}}),
                         QStringLiteral("未结维修单查询"));
    open->addFilter(dates("wjdate1", "领料日期：", "wjdate2", "至"));
    open->setChart({QStringLiteral("各分类材料费"), QStringLiteral("flmc"), QStringLiteral("llf")});
    auto* business =
        addPane(new ReportPane(this, QStringLiteral("DBGrid3"),
                               settledCategoryColumns(QStringLiteral("ywflmc"), QStringLiteral("业务分类"))),
                QStringLiteral("业务分类查询"));
    business->addFilter(dates("ywdate1", "结算日期：", "ywdate2", "至"));
    business->setChart({QStringLiteral("各业务分类实收金额"), QStringLiteral("ywflmc"), QStringLiteral("ssjine"),
                        ReportChart::Kind::Pie});
    using Rows = SqlTable (*)(const Db&, const QDate&, const QDate&);
    // Index i of this table is also the page's slot in m_ranges and its
    // CategoryDetailDialog::Kind. The tabs must therefore stay added in the order Settled, Open,
    // Business.
    const std::tuple<ReportPane*, const char*, Rows> pages[] = {{settled, "wxdate1", &settledCategories},
                                                                {open, "wjdate1", &openCategories},
                                                                {business, "ywdate1", &settledBusinessCategories}};
    // The count 3 matches the table above and the size of m_ranges.
    for (int i = 0; i < 3; ++i) {
        ReportPane* pane = std::get<0>(pages[i]);
        const QString start = QLatin1String(std::get<1>(pages[i]));
        const Rows rows = std::get<2>(pages[i]);
        pane->setMaker(rangedMaker(start, [rows](const Db& db, const ReportRange& range, const ListFilterValues&) {
            return rows(db, range.from, range.to);
        }));
        // i and start are captured per page, so each page records only its own range.
        ui::on(pane, &ReportPane::answered, this, [this, i, start](const SqlTable&, const ListFilterValues& values) {
            m_ranges[i] = *reportRange(values, start);
        });
        // showDetails reads currentPane, the visible tab, which is the one whose grid received the
        // double-click.
        ui::on(pane->grid(), &QTableView::doubleClicked, this, [this] { showDetails(); });
    }
    addStandardTools(queryTools());
    addTool(QStringLiteral("ToolButton1"), QStringLiteral("查看明细"), [this] { showDetails(); });
    auto* hint = new QLabel(QStringLiteral("      提示：双击记录或单击明细查看某一分类明细列表。"), this);
    hint->setObjectName(QStringLiteral("StatusBar1"));
    addBelow(hint);
}

// Nothing happens without a chosen non-totals row, or when the category has no orders in the
// recorded range.
void CategoryReport::showDetails() {
    const ReportPane* pane = currentPane();
    const std::optional<int> row = chosenRow(pane);
    if (!row)
        return;
    // The tab index becomes the Kind through the enum order. For example, page 1 gives Kind::Open
    // and openCategoryOrders.
    const int page = int(panes().indexOf(pane));
    const auto kind = CategoryDetailDialog::Kind(page);
    // The category is read from the row's first field, which is the key column (flmc or ywflmc) of
    // every page.
    const QString category = pane->rows().value(*row, pane->rows().columns.first()).toString();
    const auto rowsOf = kind == CategoryDetailDialog::Kind::Settled ? &settledCategoryOrders
                        : kind == CategoryDetailDialog::Kind::Open  ? &openCategoryOrders
                                                                    : &settledBusinessCategoryOrders;
    // m_ranges[page] is the range of the last answer on this page, so the detail query covers the
    // same dates as the row that was clicked.
    const SqlTable orders = rowsOf(dm(), category, m_ranges[page].from, m_ranges[page].to);
    if (orders.isEmpty())
        return;
    CategoryDetailDialog dialog(this, category, orders, kind);
    modal::run(dialog);
}

// Lays out the caption label, then the pane (the only stretching item), then the button row. The
// ok button of the pair serves as 导出 and the cancel button as 退出.
ReportDetailDialog::ReportDetailDialog(QWidget* parent, const Setup& setup, const SqlTable& rows) : QDialog(parent) {
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(setup.caption, this);
    caption->setObjectName(setup.captionName);
    layout->addWidget(caption);
    m_pane = new ReportPane(this, setup.gridName, setup.columns);
    if (setup.chart)
        m_pane->setChart(*setup.chart);
    // The rows are given directly; the pane has no maker or filters and never queries by itself.
    m_pane->setRows(rows);
    layout->addWidget(m_pane, 1);
    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("BitBtn1"), QStringLiteral("导出"),
                                                    QStringLiteral("BitBtn2"), QStringLiteral("退出"));
    layout->addLayout(buttons.row);
    ui::on(buttons.ok, &QPushButton::clicked, this, [this] { exportRows(); });
    ui::on(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(900, 480);
}

// Scans for any row that is not a totals row. At the first one found it exports the whole grid, so
// an empty grid or one holding only a totals row exports nothing.
void ReportDetailDialog::exportRows() {
    const SqlTable& rows = m_pane->rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!totalsrow::is(rows, r)) {
            exportGridWithDialog(m_pane->grid(), windowTitle());
            return;
        }
}

namespace {

// Every kind lists order number, customer, plate and intake date. Open orders then add progress,
// material fee and material cost in the range; settled and business orders add the settling date
// and the nine charges. The business kind changes only the names and caption, and no kind has a
// chart.
ReportDetailDialog::Setup categoryDetail(const QString& category, CategoryDetailDialog::Kind kind) {
    using Kind = CategoryDetailDialog::Kind;
    const bool business = kind == Kind::Business;
    QList<ReportColumn> columns = {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                   {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                   {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                   {QStringLiteral("wx_date"), QStringLiteral("接车日期")}};
    if (kind == Kind::Open)
        columns << ReportColumn{QStringLiteral("wxjd"), QStringLiteral("维修进度")}
                << ReportColumn{QStringLiteral("llf"), QStringLiteral("日期段内材料费")}
                << ReportColumn{QStringLiteral("cbe"), QStringLiteral("日期段内材料成本")};
    else
        columns << ReportColumn{QStringLiteral("js_date"), QStringLiteral("结算日期")} << settledChargeColumns;
    return {business ? QStringLiteral("TBB_ywflmxFrm") : QStringLiteral("TBB_wxflmxFrm"),
            business ? QStringLiteral("维修业务分类明细") : QStringLiteral("维修分类明细"),
            QStringLiteral("labfl"),
            (business ? QStringLiteral("业务分类：") : QStringLiteral("维修单分类：")) + category,
            QStringLiteral("DBGrid1"),
            columns,
            std::nullopt};
}

}  // namespace

CategoryDetailDialog::CategoryDetailDialog(QWidget* parent, const QString& category, const SqlTable& orders, Kind kind)
    : ReportDetailDialog(parent, categoryDetail(category, kind), orders) {}

namespace {

// The figure columns of the salesman report and its breakdown.
const QList<ReportColumn> salesColumns = {{QStringLiteral("xscb"), QStringLiteral("销售成本")},
                                          {QStringLiteral("xsje"), QStringLiteral("销售金额")},
                                          {QStringLiteral("lr"), QStringLiteral("利润")},
                                          {QStringLiteral("lrl"), QStringLiteral("利润率%")}};

// The figure columns of every page of the parts summary.
const QList<ReportColumn> summaryColumns = {
    {QStringLiteral("rkcb"), QStringLiteral("入库金额")}, {QStringLiteral("xscb"), QStringLiteral("销售成本")},
    {QStringLiteral("xsje"), QStringLiteral("销售金额")}, {QStringLiteral("llcb"), QStringLiteral("领料成本")},
    {QStringLiteral("llje"), QStringLiteral("领料金额")}, {QStringLiteral("lr"), QStringLiteral("利润")},
    {QStringLiteral("lrl"), QStringLiteral("利润率%")}};

// Puts the key column before the given figure columns, so keyed with salesColumns gives five
// columns and with summaryColumns eight.
QList<ReportColumn> keyed(const QString& name, const QString& caption, const QList<ReportColumn>& figures) {
    QList<ReportColumn> columns = {{name, caption}};
    return columns + figures;
}

}  // namespace

// Sales figures per salesman over a required date range, optionally limited to one salesman. 车系查看
// and 车型查看 break the current salesman down for the recorded range.
SalesmanReport::SalesmanReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_ywyFrm"));
    setWindowTitle(QStringLiteral("配件业务员销售报表"));
    auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                                        keyed(QStringLiteral("jbr"), QStringLiteral("业务员"), salesColumns)));
    pane->addFilter(dates("derq1", "起始日期：", "derq2", "结束日期："));
    pane->addFilter(choice("cbywy", "业务员：", withNone(lookups::employeeNames(dm())), true));
    pane->setChart({QStringLiteral("各业务员销售金额"), QStringLiteral("jbr"), QStringLiteral("xsje")});
    pane->setMaker(
        rangedMaker(QStringLiteral("derq1"), [](const Db& db, const ReportRange& range, const ListFilterValues& v) {
            // The salesman text is trimmed before it reaches salesmanProfit.
            return salesmanProfit(db, v.value(QStringLiteral("cbywy")).toString().trimmed(), range.from, range.to);
        }));
    // The range of the rows shown, read later by showBreakdown.
    ui::on(pane, &ReportPane::answered, this, [this](const SqlTable&, const ListFilterValues& values) {
        m_range = *reportRange(values, QStringLiteral("derq1"));
    });
    addTool(QStringLiteral("ToolButton3"), QStringLiteral("开始查询"), [this] { query(); });
    addTool(QStringLiteral("ToolButton4"), QStringLiteral("车系查看"), [this] { showBreakdown(false); });
    addTool(QStringLiteral("ToolButton5"), QStringLiteral("车型查看"), [this] { showBreakdown(true); });
    // The first name is empty because ToolButton3 is already added above as this screen's own
    // query tool.
    addStandardTools({{}, QStringLiteral("ToolButton6"), QStringLiteral("ToolButton2"), QStringLiteral("退出查询")});
}

// Unlike CategoryReport, the query runs first and the dialog opens even when the breakdown comes
// back empty.
void SalesmanReport::showBreakdown(bool byModel) {
    const ReportPane* pane = panes().first();
    const std::optional<int> row = chosenRow(pane);
    if (!row)
        return;
    // The salesman is read from jbr, the key column, and passed unchanged as the dialog's caption
    // and the query's name.
    const QString salesman = pane->rows().value(*row, QStringLiteral("jbr")).toString();
    SalesmanDetailDialog dialog(
        this, salesman, byModel,
        salesmanByVehicle(dm(), salesman, byModel ? Vehicle::Model : Vehicle::Series, m_range.from, m_range.to));
    modal::run(dialog);
}

namespace {

// byModel picks the key field, title, grid name, key caption and chart title together. For
// example, false gives chexi, dbgcx, 车系 and 各车系销售金额.
ReportDetailDialog::Setup salesmanDetail(const QString& salesman, bool byModel) {
    const QString key = byModel ? QStringLiteral("chexing") : QStringLiteral("chexi");
    return {QStringLiteral("TBB_ywyckFrm"),
            byModel ? QStringLiteral("业务员销售（按车型）") : QStringLiteral("业务员销售（按车系）"),
            QStringLiteral("labxm"),
            QStringLiteral("业务员姓名：") + salesman,
            byModel ? QStringLiteral("dbgcxing") : QStringLiteral("dbgcx"),
            keyed(key, byModel ? QStringLiteral("车型") : QStringLiteral("车系"), salesColumns),
            ReportChart::Setup{byModel ? QStringLiteral("各车型销售金额") : QStringLiteral("各车系销售金额"), key,
                               QStringLiteral("xsje")}};
}

}  // namespace

SalesmanDetailDialog::SalesmanDetailDialog(QWidget* parent, const QString& salesman, bool byModel, const SqlTable& rows)
    : ReportDetailDialog(parent, salesmanDetail(salesman, byModel), rows) {}

// The first page sums figures per warehouse over a date range. The series and model pages have no
// filters or maker; showPage fills them for the warehouse chosen on the first page.
PartsSummaryReport::PartsSummaryReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TBB_pjfxFrm"));
    setWindowTitle(QStringLiteral("配件汇总分析报表"));
    auto* warehouses =
        addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                               keyed(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), summaryColumns)),
                QStringLiteral("按仓库汇总"));
    warehouses->addFilter(dates("date1", "经营日期从：", "date2", "至"));
    warehouses->setChart({QStringLiteral("各仓库利润"), QStringLiteral("ckmc"), QStringLiteral("lr")});
    warehouses->setMaker(
        rangedMaker(QStringLiteral("date1"), [](const Db& db, const ReportRange& range, const ListFilterValues&) {
            return partsSummary(db, range.from, range.to);
        }));
    // The vehicle pages belong to the warehouse rows shown.
    ui::on(warehouses, &ReportPane::answered, this, [this](const SqlTable& rows, const ListFilterValues& values) {
        m_range = *reportRange(values, QStringLiteral("date1"));
        m_warehouses = rows;
        for (int page = 1; page < panes().size(); ++page)
            panes()[page]->setRows({});
    });
    // The first warehouse is chosen when the rows arrive, so the other pages open on it.
    ui::on(warehouses->grid()->model(), &QAbstractItemModel::modelReset, this, [warehouses] {
        if (warehouses->rows().rowCount() > 1)
            warehouses->grid()->setCurrentIndex(warehouses->grid()->model()->index(0, 0));
    });
    // The key field and caption of page 1 (series) and page 2 (model), in that order, which
    // showPage's page-to-Vehicle choice relies on.
    const std::pair<const char*, const char*> vehicles[] = {{"cx", "车系名称"}, {"cxing", "车型名称"}};
    const char* pageCaptions[] = {"按车系汇总", "按车型汇总"};
    for (int i = 0; i < 2; ++i) {
        // The grid names come out as DBGrid2 and DBGrid3.
        auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid%1").arg(i + 2),
                                            keyed(QLatin1String(vehicles[i].first),
                                                  QString::fromUtf8(vehicles[i].second), summaryColumns)),
                             QString::fromUtf8(pageCaptions[i]));
        // The chart title takes the first two characters of the caption; for example, 车系名称 gives
        // 车系利润.
        pane->setChart({QStringLiteral("%1利润").arg(QString::fromUtf8(vehicles[i].second).left(2)),
                        QLatin1String(vehicles[i].first), QStringLiteral("lr")});
    }
    ui::on(pages(), &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    // Switching to page 0 first triggers showPage(0), which returns at once; the warehouse query
    // then runs.
    addTool(QStringLiteral("ToolButton1"), QStringLiteral("查询汇总"), [this, warehouses] {
        pages()->setCurrentIndex(0);
        warehouses->run();
    });
    addStandardTools({{}, QStringLiteral("ToolButton6"), QStringLiteral("ToolButton2"), QStringLiteral("退出汇总")});
}

// Page 0 (and -1) does nothing. On page 1 or 2 without a chosen warehouse it goes back to page 0
// and informs the user; otherwise it loads that warehouse's summary for the recorded range.
void PartsSummaryReport::showPage(int page) {
    if (page <= 0)
        return;
    const ReportPane* warehouses = panes().first();
    const std::optional<int> row = chosenRow(warehouses);
    if (!row) {
        // Returning to page 0 signals currentChanged again with 0, which returns at once, so this
        // does not recurse.
        pages()->setCurrentIndex(0);
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    // The page shows the chosen warehouse only: another's rows go at once.
    const int warehouse = m_warehouses.value(*row, QStringLiteral("kfcode")).toInt();
    const Vehicle vehicle = page == 1 ? Vehicle::Series : Vehicle::Model;
    ReportPane* pane = panes()[page];
    pane->setRows({});
    // Values are captured by value, so a later answer does not change a load already handed to the
    // pane.
    pane->load([warehouse, vehicle, range = m_range](const Db& db) {
        return partsSummaryByVehicle(db, warehouse, vehicle, range.from, range.to);
    });
}
