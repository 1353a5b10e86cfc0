/*
 * Shows one stored requisition read-only, using a fixed setup of seven header fields, ten line
 * columns and a "退出" close caption. load passes requisition::load to the base viewer's showLoaded,
 * which calls showDocument with the result. showDocument first copies the document into m_stored
 * and only then fills the title, fields and lines. print reads that copy, so it has something to
 * print only after a document has been shown.
 */
#include "sales/ui/requisition_viewer.h"
#include "data/database.h"
#include "reports/ui/document_printer.h"

namespace {

StoredDocumentViewer::Setup requisitionViewerSetup() {
    StoredDocumentViewer::Setup s;
    s.objectName = QStringLiteral("TXH_llylFrm");
    s.title = QStringLiteral("领 料 单");
    // Each entry gives the field's object name, its caption, its row and its column; the fields
    // sit in columns 0, 2 and 4 of three rows, and the remark has a row to itself.
    s.fields = {{"edtlldh", "单号：", 0, 0},     {"edtrq", "日期：", 0, 2},   {"edtkhm", "客户名称：", 0, 4},
                {"edtwxdh", "维修单号：", 1, 0}, {"edtcp", "车牌号：", 1, 2}, {"edtllr", "领料人：", 1, 4},
                {"edtbz", "备  注：", 2, 0}};
    s.gridName = QStringLiteral("DBGrid2");
    s.lineColumns = {{"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"},  {"llprice", "单价"},
                     {"llqty", "数量"},      {"units", "单位"},      {"lljine", "金额"}, {"chexi", "车系"},
                     {"chexing", "车型"},    {"hplace", "货位"}};
    s.closeCaption = QStringLiteral("退出");
    return s;
}

}  // namespace

RequisitionViewer::RequisitionViewer(QWidget* parent) : StoredDocumentViewer(requisitionViewerSetup(), parent) {}

bool RequisitionViewer::load(const QString& number) {
    return showLoaded(requisition::load(dm(), number), QStringLiteral("领料单"), number,
                      [this](const requisition::Stored& stored) { showDocument(stored); });
}

void RequisitionViewer::showDocument(const requisition::Stored& stored) {
    m_stored = stored;
    showTitle(requisition::storedTitle(stored));
    const SqlTable& h = stored.header;
    setFields(h, {{"edtlldh", "ll_no"},
                  {"edtkhm", "khmc"},
                  {"edtwxdh", "wx_no"},
                  {"edtcp", "cpcode"},
                  {"edtllr", "jbr"},
                  {"edtbz", "llremark"}});
    // Only the first ten characters of ll_date are shown, which keeps the date part of a longer
    // date-time text.
    setField("edtrq", headerText(h, "ll_date").left(10));
    showLines(stored.lines, requisition::storedTotalsText(stored));
}

bool RequisitionViewer::print() {
    // An empty header means no document has been shown, so nothing is sent to the printer and
    // false is returned.
    if (m_stored.header.isEmpty())
        return false;
    return printing::printStored(dm(), requisition::printRequest(m_stored), this);
}
