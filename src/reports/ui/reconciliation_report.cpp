/*
 * A two-tab reconciliation screen, stock-in orders on the first tab and sales orders on the
 * second, each with its own filters and a maker that turns the filter values into a query through
 * the reconciliation functions. The first tool reruns the query; the second opens the order of the
 * selected row in the stock-in or sale viewer, depending on which tab is current. The tab order
 * set in the constructor is what viewDocument relies on to tell the two apart.
 */
#include "reports/ui/reconciliation_report.h"

#include "app/totals_row.h"
#include "app/ui/filter_fields.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "purchase/ui/stock_in_viewer.h"
#include "reports/business_reports.h"
#include "sales/ui/sale_viewer.h"

#include <QTableView>

using reportfilters::choice;
using reportfilters::dates;
using reportfilters::text;
using reportfilters::withNone;

namespace {

// Column names are plain ASCII field names, so they go through QLatin1String, while the captions
// are Chinese literals and must be decoded as UTF-8.
QList<ReportColumn> columns(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<ReportColumn> out;
    for (const auto& [name, caption] : list)
        out << ReportColumn{QLatin1String(name), QString::fromUtf8(caption)};
    return out;
}

}  // namespace

ReconciliationReport::ReconciliationReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("TCW_djdzFrm"));
    setWindowTitle(QStringLiteral("进货/销货对账"));
    // Fetched once and used by the invoice-type filters of both tabs.
    const QStringList invoiceTypes = lookups::invoiceTypes(dm());
    // This pane must stay the first one added: viewDocument treats panes().first() as the stock-in
    // tab.
    auto* purchase = addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                                            columns({{"rk_no", "单号"},
                                                     {"gname", "供应商"},
                                                     {"fplb", "发票类别"},
                                                     {"shl", "税率"},
                                                     {"hjjine", "金额"},
                                                     {"she", "税额"},
                                                     {"hjjine_hs", "含税额"},
                                                     {"rk_date", "日期"},
                                                     {"kfname", "仓库"},
                                                     {"cg_name", "采购员"},
                                                     {"czy", "操作员"},
                                                     {"rkremark", "备注"}})),
                             QStringLiteral("          进货对账          "));
    purchase->setObjectName(QStringLiteral("tabjh"));
    purchase->addFilter(choice("cbck", "仓库名称：", withNone(lookups::warehouseNames(dm()))));
    purchase->addFilter(dates("rDate1", "入库日期：", "rDate2", "至"));
    purchase->addFilter(choice("cbfplx", "发票类型：", withNone(invoiceTypes)));
    purchase->addFilter(text("edtrkdh", "入库单号："));
    purchase->addFilter(text("edtgys", "供 应 商："));
    purchase->setNegativeRowsBy(QStringLiteral("hjjine"));
    purchase->setMaker(
        rangedMaker(QStringLiteral("rDate1"), [](const Db& db, const ReportRange& range, const ListFilterValues& v) {
            reconciliation::PurchaseFilter f;
            const QString warehouse = v.value(QStringLiteral("cbck")).toString();
            // An empty warehouse choice leaves f.warehouse unset; a chosen name with no code still
            // sets it, to -2, instead of leaving it unset.
            if (!warehouse.isEmpty())
                f.warehouse = lookups::warehouseCode(db, warehouse).value_or(-2);
            f.from = range.from;
            f.to = range.to;
            f.invoiceType = v.value(QStringLiteral("cbfplx")).toString();
            f.number = v.value(QStringLiteral("edtrkdh")).toString();
            f.supplier = v.value(QStringLiteral("edtgys")).toString();
            return reconciliation::stockIns(db, f);
        }));

    auto* sales = addPane(new ReportPane(this, QStringLiteral("DBGrid2"),
                                         columns({{"xs_no", "单号"},
                                                  {"khmc", "客户名称"},
                                                  {"fplx", "发票类型"},
                                                  {"shl", "税率"},
                                                  {"xscbe", "成本"},
                                                  {"xsdjine", "金额"},
                                                  {"she", "税额"},
                                                  {"xsdjine_hs", "含税额"},
                                                  {"xs_date", "日期"},
                                                  {"jbr", "业务员"},
                                                  {"czy", "操作员"}})),
                          QStringLiteral("          销货对账          "));
    sales->setObjectName(QStringLiteral("tabxh"));
    sales->addFilter(dates("cDate1", "出库日期：", "cDate2", "至"));
    sales->addFilter(text("edtkhmc", "客户名称："));
    sales->addFilter(choice("cbcfp", "发票类型：", withNone(invoiceTypes)));
    sales->addFilter(text("edtckdh", "出库单号："));
    sales->setNegativeRowsBy(QStringLiteral("xsdjine"));
    sales->setMaker(
        rangedMaker(QStringLiteral("cDate1"), [](const Db& db, const ReportRange& range, const ListFilterValues& v) {
            // Aggregate initialisation: the values go in SalesFilter's member order (from, to,
            // customer, invoice type, number), so reordering those members would silently swap
            // filters.
            reconciliation::SalesFilter f{range.from, range.to, v.value(QStringLiteral("edtkhmc")).toString(),
                                          v.value(QStringLiteral("cbcfp")).toString(),
                                          v.value(QStringLiteral("edtckdh")).toString()};
            return reconciliation::sales(db, f);
        }));

    addTool(QStringLiteral("ToolButton3"), QStringLiteral("开始查询"), [this] { query(); });
    addTool(QStringLiteral("ToolButton1"), QStringLiteral("单据查看"), [this] { viewDocument(); });
    addStandardTools({{}, QStringLiteral("ToolButton6"), QStringLiteral("ToolButton2"), QStringLiteral("退出查询")});
}

void ReconciliationReport::viewDocument() {
    ReportPane* pane = currentPane();
    const int row = pane->grid()->currentIndex().row();
    const SqlTable& rows = pane->rows();
    // Nothing happens without a selection, or on the totals row, which has no order behind it.
    if (row < 0 || row >= rows.rowCount() || totalsrow::is(rows, row))
        return;
    // The first column is the order number on both tabs (rk_no or xs_no), as the column lists
    // above place it.
    const QString number = rows.text(row, rows.columns.first());
    if (pane == panes().first()) {
        StockInViewer viewer(this);
        // The viewer is shown only when the number loads.
        if (viewer.load(number))
            modal::run(viewer);
    } else {
        SaleViewer viewer(this);
        if (viewer.load(number))
            modal::run(viewer);
    }
}
