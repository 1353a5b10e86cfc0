/*
 * Builds the sales and requisition query tabs in the same way. describeLines sets the query, the
 * date-range check, a totals line over the given amount column, and the filter choice lists.
 * addQueryButtons adds query, view, export and exit buttons. Each constructor then sets its grid
 * from the shared stored-line columns plus its own, a hint, and line colouring by its quantity
 * column. viewDocument opens the matching viewer for the number column of the current line.
 */
#include "sales/ui/sales_query_screens.h"
#include "app/ui/document_view.h"
#include "app/ui/line_colours.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "sales/sales_queries.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/requisition_viewer.h"
#include "sales/ui/sale_viewer.h"

#include <QDate>

namespace {

// Neither query runs without both dates, the start not after the end.
Outcome rangeGiven(const ListFilterValues& values) {
    // derq1 holds the start and end dates; any other size, for example only one date given, fails
    // with missingRange.
    const QVariantList range = values.value(QStringLiteral("derq1")).toList();
    if (range.size() == 2 && salesquery::validRange(range[0].toDate(), range[1].toDate()))
        return Outcome::success();
    return Outcome::failure(salesquery::missingRange);
}

// What both tabs describe alike: the rows and filters, the range check,
// the lists of the filters and the totals line over the amount column.
void describeLines(QueryScreen* screen, const ListQuery& query, const QString& amountColumn) {
    screen->setQuery(query);
    screen->setFilterCheck(rangeGiven);
    // The totals sum a single column, the amount column passed in, under "总金额" with the unit " 元".
    screen->setTotals(querytotals::sums(query, QStringLiteral("查询到记录数："),
                                        {{amountColumn, QStringLiteral("总金额"), QStringLiteral(" 元")}}));
    // The warehouse list starts with an empty entry, which leaves the warehouse unfiltered.
    screen->setChoiceSource(QStringLiteral("cbck"),
                            [] { return QStringList{QString()} + lookups::warehouseNames(dm()); });
    screen->setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    screen->setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    screen->setCountText(QStringLiteral("查询到记录数："));
}

void addQueryButtons(QueryScreen* screen, std::function<void()> view) {
    screen->addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    // The view button calls the callback it is given, which here is the screen's viewDocument.
    ui::addViewButton(screen, QStringLiteral("ToolButton3"), std::move(view));
    screen->addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("数据导出"));
    screen->addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出查询"));
}

}  // namespace

// ---------------------------------------------------------------- sales

SalesQueryScreen::SalesQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TXH_xscxFrm"));
    setWindowTitle(QStringLiteral("配件销售/退货查询"));
    describeLines(this, salesquery::salesQuery(), QStringLiteral("xsjine"));
    // The shared columns take the number caption "单号"; then come the customer, date, series, model
    // and people columns.
    setGrid(QStringLiteral("DBGrid1"), outgoingui::storedLineColumns(outgoing::saleKind(), QStringLiteral("单号")) +
                                           QList<ListColumn>{{QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                                             {QStringLiteral("xs_date"), QStringLiteral("日期")},
                                                             {QStringLiteral("chexi"), QStringLiteral("车系")},
                                                             {QStringLiteral("chexing"), QStringLiteral("车型")},
                                                             {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                                             {QStringLiteral("czy"), QStringLiteral("操作员")}});
    setHintText(QStringLiteral("点击标题排序，红色表示正常退货"));
    addQueryButtons(this, [this] { viewDocument(); });
    ui::colourLinesByQuantity(this, QStringLiteral("xsqty"), true);
}

// Opens SaleViewer with the xs_no of the current line.
void SalesQueryScreen::viewDocument() { ui::viewDocument<SaleViewer>(this, QStringLiteral("xs_no")); }

// ---------------------------------------------------------------- requisitions

RequisitionQueryScreen::RequisitionQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TXH_llcxFrm"));
    setWindowTitle(QStringLiteral("维修领料查询"));
    // Uses the same setup as the sales tab, but totals over lljine.
    describeLines(this, salesquery::requisitionQuery(), QStringLiteral("lljine"));
    // Here the shared columns are captioned "领料单号", and the repair number is added before the
    // customer.
    setGrid(QStringLiteral("DBGrid1"),
            outgoingui::storedLineColumns(outgoing::requisitionKind(), QStringLiteral("领料单号")) +
                QList<ListColumn>{{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                  {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                  {QStringLiteral("ll_date"), QStringLiteral("日期")},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                  {QStringLiteral("czy"), QStringLiteral("操作员")}});
    setHintText(QStringLiteral("红色表示退料     点击标题排序"));
    addQueryButtons(this, [this] { viewDocument(); });
    ui::colourLinesByQuantity(this, QStringLiteral("llqty"), false);
}

// Opens RequisitionViewer with the ll_no of the current line.
void RequisitionQueryScreen::viewDocument() { ui::viewDocument<RequisitionViewer>(this, QStringLiteral("ll_no")); }
