/*
 * Builds two screens. TransferQueryScreen lists transfer lines through transfer::linesQuery, with
 * totals and warehouse choice lists. TransferViewer shows one stored transfer as a read-only
 * document. viewCurrent passes the current row's db_no to ui::viewDocument, which opens a
 * TransferViewer. The viewer's load reads the document once into m_stored, and both the shown
 * fields and print work from that copy, so print always acts on the last load.
 */
#include "stock/ui/transfer_query_screen.h"

#include "app/ui/document_view.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"

#include <QLineEdit>
#include <QTableView>

TransferQueryScreen::TransferQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TKC_dbcxFrm"));
    setWindowTitle(QStringLiteral("调拨查询"));
    // The standard buttons and the view button are added in this order; the first string is each
    // button's object name.
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    ui::addViewButton(this, QStringLiteral("ToolButton4"), [this] { viewCurrent(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton3"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    // The keys must match the columns returned by transfer::linesQuery. Both the transfer price
    // and amount (dbjg, dbhj) and the cost price and amount (dbdj, dbjine) are shown.
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                        {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                        {QStringLiteral("parea"), QStringLiteral("产地")},
                                        {QStringLiteral("dbjg"), QStringLiteral("调拨价")},
                                        {QStringLiteral("dbqty"), QStringLiteral("数量")},
                                        {QStringLiteral("units"), QStringLiteral("单位")},
                                        {QStringLiteral("dbhj"), QStringLiteral("调拨金额")},
                                        {QStringLiteral("db_no"), QStringLiteral("调拨单号")},
                                        {QStringLiteral("db_date"), QStringLiteral("调拨日期")},
                                        {QStringLiteral("ykfname"), QStringLiteral("调出仓库")},
                                        {QStringLiteral("xkfname"), QStringLiteral("调入仓库")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")},
                                        {QStringLiteral("dbremark"), QStringLiteral("调拨备注")},
                                        {QStringLiteral("dbdj"), QStringLiteral("成本价")},
                                        {QStringLiteral("dbjine"), QStringLiteral("成本金额")}});
    setQuery(transfer::linesQuery());
    setTotals(transfer::linesTotals());
    // The source and target lists share one source. It is passed as a function rather than a list,
    // so the names are read from dm() when the screen asks for them, not when the screen is built.
    for (const char* list : {"cbyck", "cbmbck"})
        setChoiceSource(QLatin1String(list), [] { return lookups::warehouseNames(dm()); });
}

// TransferViewer is the template argument, so the view button and a double click open this file's
// viewer on the db_no of the current row.
void TransferQueryScreen::viewCurrent() { ui::viewDocument<TransferViewer>(this, QStringLiteral("db_no")); }

// ---------------------------------------------------------------- viewer

TransferViewer::TransferViewer(QWidget* parent)
    : DocumentPreview({.objectName = "TKC_dbdylFrm",
                       .title = "调 拨 单",
                       .windowTitle = "调拨单",
                       .fields = {{"edtdbdh", "调拨单号：", 0, 0},
                                  {"edtrq", "调拨日期：", 0, 2},
                                  {"edtyck", "源仓库：", 1, 0},
                                  {"edtmbk", "目标库：", 1, 2},
                                  {"edtbz", "备注信息：", 2, 0}},
                       .numberField = "edtdbdh",
                       .dateField = "edtrq",
                       .lineColumns = {{"pjcode", "配件编号"},
                                       {"pjname", "配件名称"},
                                       {"parea", "产地"},
                                       {"dbjg", "调拨价"},
                                       {"dbqty", "数量"},
                                       {"units", "单位"},
                                       {"dbhj", "调拨金额"},
                                       {"xsprice", "销售价"},
                                       {"pfprice", "批发价"},
                                       {"llprice", "领料价"},
                                       {"chexi", "车系"},
                                       {"chexing", "车型"},
                                       {"hplace", "货位"}}},
                      parent) {}

// m_stored is overwritten even when nothing is found. After a failed load it is empty, and print
// then returns false.
bool TransferViewer::load(const QString& number) {
    m_stored = transfer::load(dm(), number);
    // The message shows the trimmed number: " DB01 " appears as “DB01”.
    return showFound(!m_stored.isEmpty(), QStringLiteral("调拨单“%1”不存在。").arg(number.trimmed()), [this] {
        // The number, date and remark are taken from the stored line records. The two warehouse
        // names come from the Stored fields, not from the lines.
        setFields(m_stored.lines, {{"edtdbdh", "db_no"}, {"edtrq", "db_date"}, {"edtbz", "dbremark"}});
        setField("edtyck", m_stored.ykfname);
        setField("edtmbk", m_stored.xkfname);
        // The totals text is built from the stored document, not summed from the grid.
        showLines(m_stored.lines, transfer::storedTotalsText(m_stored));
    });
}

// The emptiness test comes first, so printStored is never called without a loaded document.
bool TransferViewer::print() {
    return !m_stored.isEmpty() && printing::printStored(dm(), transfer::printRequest(m_stored), this);
}
