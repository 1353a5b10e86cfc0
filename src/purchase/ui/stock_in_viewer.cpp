/*
 * Sets up StoredDocumentViewer for stock-ins and returns from a Setup built for each viewer, then
 * loads a stored document by number and shows its header and lines. load reads the document and
 * passes it to showDocument, which keeps it in m_stored. print works from that kept copy and
 * refuses while nothing is loaded. The file also defines the picker that lists stored documents
 * and returns the chosen number.
 */
#include "purchase/ui/stock_in_viewer.h"
#include "app/ui/list_screen.h"
#include "data/database.h"
#include "data/seams.h"
#include "reports/ui/document_printer.h"

#include <QTableView>

namespace {

StoredDocumentViewer::Setup stockInViewerSetup() {
    StoredDocumentViewer::Setup s;
    s.objectName = QStringLiteral("TJH_rkylFrm");
    s.title = QStringLiteral("入 库 单");
    // Each field is a widget name, a caption, a row and a column, three to a row at columns 0, 2
    // and 4, with the remark alone on row 3.
    s.fields = {{"edtrkdh", "入库单号：", 0, 0}, {"daterk", "入库日期：", 0, 2}, {"edtgys", "供应商：", 0, 4},
                {"edtlxr", "联系人：", 1, 0},    {"edtdh", "手  机：", 1, 2},    {"edtfplx", "发票类型：", 1, 4},
                {"edtsl", "税率：", 2, 0},       {"edtck", "仓库：", 2, 2},      {"edtcgy", "采 购 员：", 2, 4},
                {"edtbz", "备  注：", 3, 0}};
    s.numberField = QStringLiteral("edtrkdh");
    s.numberCaptionName = QStringLiteral("Label2");
    s.dateField = QStringLiteral("daterk");
    s.dateCaptionName = QStringLiteral("Label3");
    s.gridName = QStringLiteral("DBGrid1");
    // The lines as the stock-in's lines grid shows them, the requisition
    // price left out and the claim price called the agent's price.
    s.lineColumns = {{"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"},     {"rkqty", "入库数量"},
                     {"units", "单位"},      {"rkdj", "入库单价"},   {"pfprice", "批发价"}, {"xsprice", "零售价"},
                     {"dlprice", "代理价"},  {"rkjine", "入库金额"}};
    s.toolsOnTop = true;
    s.printButtonName = QStringLiteral("tobxg");
    s.printCaption = QStringLiteral("单据打印");
    s.closeButtonName = QStringLiteral("ToolButton6");
    s.closeCaption = QStringLiteral("退出编辑");
    return s;
}

}  // namespace

StockInViewer::StockInViewer(QWidget* parent) : StoredDocumentViewer(stockInViewerSetup(), parent) {}

bool StockInViewer::load(const QString& number) {
    const stockin::Stored stored = stockin::load(dm(), number);
    // An empty header means the number is not stored; the warning quotes the number trimmed.
    if (stored.header.isEmpty()) {
        seams::warn(QStringLiteral("入库单“%1”不存在。").arg(number.trimmed()));
        return false;
    }
    showDocument(stored);
    return true;
}

void StockInViewer::showDocument(const stockin::Stored& stored) {
    m_stored = stored;
    // The return flag picks the title and the captions of the number and date fields; the field
    // names stay the same.
    const bool isReturn = stored.isReturn;
    showTitle(isReturn ? QStringLiteral("退 库 单") : QStringLiteral("入 库 单"),
              isReturn ? QStringLiteral("退库单号：") : QStringLiteral("入库单号："),
              isReturn ? QStringLiteral("退库日期：") : QStringLiteral("入库日期："));
    const SqlTable& h = stored.header;
    setField("edtrkdh", headerText(h, "rk_no"));
    // Only the first ten characters of the stored date text are shown.
    setField("daterk", headerText(h, "rk_date").left(10));
    setField("edtgys", headerText(h, "gname"));
    setField("edtlxr", headerText(h, "glxr"));
    setField("edtdh", headerText(h, "glxphone"));
    setField("edtfplx", headerText(h, "fplb"));
    setField("edtsl", headerText(h, "shl"));
    // The warehouse name comes from stored.kfname, not from the header table.
    setField("edtck", stored.kfname);
    setField("edtcgy", headerText(h, "cg_name"));
    setField("edtbz", headerText(h, "rkremark"));
    showLines(stored.lines, stockin::storedTotalsText(stored));
}

bool StockInViewer::print() {
    // Nothing is printed before a document has been shown.
    if (m_stored.header.isEmpty())
        return false;
    // The viewer's current title is passed along, so a return prints under the return title that
    // showDocument set.
    return printing::printStored(dm(), stockin::printRequest(m_stored, title()), this);
}

// ---------------------------------------------------------------- opening a stored document

StockInDocumentPicker::StockInDocumentPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TJH_djdkFrm"));
    setWindowTitle(QStringLiteral("入库单据打开"));
    setQuery(stockin::storedDocumentsQuery());
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("rk_no"), QStringLiteral("入库单号")},
                                        {QStringLiteral("rk_date"), QStringLiteral("入库日期")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("fplb"), QStringLiteral("发票类型")},
                                        {QStringLiteral("hjjine_hs"), QStringLiteral("总金额")},
                                        {QStringLiteral("kfname"), QStringLiteral("仓库")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}});
    grid()->setToolTip(QStringLiteral("双击 或 按回车 打开单据"));
    addChooseButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
                     QStringLiteral("取消"));
}
