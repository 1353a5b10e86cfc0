/*
 * Sets up the stock-in/return query screen on QueryScreen. It adds toolbar buttons for query,
 * view, export and exit, the stock-in line query and its totals, and choice lists for warehouse,
 * series, model and origin. It also sets the result grid's fourteen columns. Rows are coloured by
 * quantity, and the view button opens the current row's document by its rk_no.
 */
#include "purchase/ui/stock_in_query_screen.h"

#include "app/ui/document_view.h"
#include "app/ui/guard.h"
#include "app/ui/line_colours.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "purchase/stock_in_queries.h"
#include "purchase/ui/stock_in_viewer.h"

#include <QTableView>

StockInQueryScreen::StockInQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TJH_rkcxFrm"));
    setWindowTitle(QStringLiteral("配件入库/退库查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton3"), QStringLiteral("开始查询"));
    ui::addViewButton(this, QStringLiteral("ToolButton5"), [this] { viewCurrent(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton6"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    setQuery(stockin::lineQuery());
    setTotals(stockin::lineTotals());
    // An empty first entry is put before the warehouse names, and not in the other three lists, so
    // the warehouse choice can be left blank. Each list is read from dm() when its lambda is
    // called.
    setChoiceSource(QStringLiteral("cbck"), [] { return QStringList{QString()} + lookups::warehouseNames(dm()); });
    setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    setChoiceSource(QStringLiteral("cbcd"), [] { return parts::originValues(dm()); });
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("rk_no"), QStringLiteral("单号")},
                                        {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                        {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                        {QStringLiteral("parea"), QStringLiteral("产地")},
                                        {QStringLiteral("rkdj"), QStringLiteral("单价")},
                                        {QStringLiteral("rkqty"), QStringLiteral("数量")},
                                        {QStringLiteral("units"), QStringLiteral("单位")},
                                        {QStringLiteral("rkjine"), QStringLiteral("金额")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商")},
                                        {QStringLiteral("rk_date"), QStringLiteral("入库日期")},
                                        {QStringLiteral("chexi"), QStringLiteral("车系")},
                                        {QStringLiteral("chexing"), QStringLiteral("车型")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}});
    // The hint shows the colouring below together with sorting by clicking a column title.
    setHintText(QStringLiteral("红色为退库              点击标题即可排序"));
    // The colour of each line is chosen from its rkqty value; according to the hint, return lines
    // show in red.
    ui::colourLinesByQuantity(this, QStringLiteral("rkqty"), true);
}

// StockInViewer opens on the rk_no of the grid's current row.
void StockInQueryScreen::viewCurrent() { ui::viewDocument<StockInViewer>(this, QStringLiteral("rk_no")); }
