/*
 * Shows one stored sale or sales return read-only, using a fixed setup of ten header fields, ten
 * line columns and a "重印" print caption. The setup also names the number and date fields and their
 * caption labels. load passes sales::load to showLoaded, which calls showDocument. showDocument
 * copies the document into m_stored, then chooses the title and the two captions from isReturn and
 * fills the fields and lines. print works from the copy in m_stored.
 */
#include "sales/ui/sale_viewer.h"
#include "data/database.h"
#include "reports/ui/document_printer.h"

namespace {

StoredDocumentViewer::Setup saleViewerSetup() {
    StoredDocumentViewer::Setup s;
    s.objectName = QStringLiteral("TXH_xsylFrm");
    s.title = QStringLiteral("销 售 单");
    s.fields = {{"edtxsdh", "销售单号：", 0, 0},   {"edtrq", "销售日期：", 0, 2},  {"edtkhmc", "客户名称：", 0, 4},
                {"edtlxr", "联系人/单位：", 1, 0}, {"edtdh", "手机：", 1, 2},      {"edtfplx", "发票类型：", 1, 4},
                {"edtsl", "税率：", 2, 0},         {"edtywy", "业 务 员：", 2, 2}, {"edtczy", "操作员：", 2, 4},
                {"edtbz", "备注信息：", 3, 0}};
    // The number and date fields are named together with the object names of their caption labels.
    s.numberField = QStringLiteral("edtxsdh");
    s.numberCaptionName = QStringLiteral("labdh");
    s.dateField = QStringLiteral("edtrq");
    s.dateCaptionName = QStringLiteral("labrq");
    s.gridName = QStringLiteral("DBGrid2");
    s.lineColumns = {{"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"},  {"xsprice", "单价"},
                     {"xsqty", "数量"},      {"units", "单位"},      {"xsjine", "金额"}, {"chexi", "车系"},
                     {"chexing", "车型"},    {"hplace", "货位"}};
    s.printCaption = QStringLiteral("重印");
    return s;
}

}  // namespace

SaleViewer::SaleViewer(QWidget* parent) : StoredDocumentViewer(saleViewerSetup(), parent) {}

bool SaleViewer::load(const QString& number) {
    return showLoaded(sales::load(dm(), number), QStringLiteral("销售单"), number,
                      [this](const sales::Stored& stored) { showDocument(stored); });
}

void SaleViewer::showDocument(const sales::Stored& stored) {
    m_stored = stored;
    // One flag picks all three texts, so a return changes the title, the number caption and the
    // date caption together.
    const bool isReturn = stored.isReturn;
    showTitle(isReturn ? QStringLiteral("退 货 单") : QStringLiteral("销 售 单"),
              isReturn ? QStringLiteral("退货单号：") : QStringLiteral("销售单号："),
              isReturn ? QStringLiteral("退货日期：") : QStringLiteral("销售日期："));
    const SqlTable& h = stored.header;
    setFields(h, {{"edtxsdh", "xs_no"},
                  {"edtkhmc", "khmc"},
                  {"edtlxr", "lxr1"},
                  {"edtdh", "lxphone1"},
                  {"edtfplx", "fplx"},
                  {"edtsl", "shl"},
                  {"edtywy", "jbr"},
                  {"edtczy", "czy"},
                  {"edtbz", "xsremark"}});
    // Only the first ten characters of xs_date are shown, which keeps the date part.
    setField("edtrq", headerText(h, "xs_date").left(10));
    showLines(stored.lines, sales::storedTotalsText(stored));
}

bool SaleViewer::print() {
    // Without a shown document the print is refused and false is returned.
    if (m_stored.header.isEmpty())
        return false;
    return printing::printStored(dm(), sales::printRequest(m_stored), this);
}
