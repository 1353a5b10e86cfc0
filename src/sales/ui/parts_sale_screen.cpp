/*
 * Builds the counter sale screen and ties it to one sales document: the header fields and the
 * customer field bind to the document's header. Choosing a warehouse writes its code and name into
 * the header and searches the parts grid again. Picking a grid row opens a SaleLineEditor, which
 * adds the line to the document. Lines are refused until readyForLines finds both a customer and a
 * warehouse. The confirmation texts and the reset, started, check, post and print steps go to
 * DocumentScreen through setFlows, and completion posts under the current operator's czy.
 */
#include "sales/ui/parts_sale_screen.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/quotation_open_dialog.h"
#include "sales/ui/sale_line_editors.h"
#include "sales/ui/sale_screen_parts.h"
#include "stock/stock_service.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using H = sales::Header;

PartsSaleScreen::PartsSaleScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TXH_pjxsFrm"));
    setWindowTitle(QStringLiteral("配件销售"));
    // The document exists before any field is built, so header.bind and setLines below can attach
    // to it.
    m_doc = sales::newSaleDocument(this);

    // "全部取消" starts afresh without a question.
    addToolButton(QStringLiteral("ToolButton8"), QStringLiteral("全部取消"), [this] { reset(); });
    addToolButton(QStringLiteral("ToolButton7"), QStringLiteral("单据导入"), [this] { importQuotation(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"),
                  [this] { outgoingui::showPartInformation(this, *m_search); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("售错删除"), [this] { deleteCurrentLine(); });
    addCompleteButton(QStringLiteral("ToolButton5"), QStringLiteral("完成销售"));
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    m_customer = new PartyField(this, saleui::customers(SaleCustomerPicker::Mode::Sale));
    saleui::HeaderFields header(this, "edtxsdh");
    addHeaderField(0, 0, QStringLiteral("客户名称："), m_customer->list());
    addHeaderField(0, 2, QStringLiteral("联系人/单位："), m_customer->contact());
    addHeaderField(0, 4, QStringLiteral("手机："), m_customer->phone());
    linkIntroduction(addHeaderField(1, 0, QStringLiteral("发票类型："), header.invoiceType),
                     QStringLiteral("demo/销售介绍.exe"));
    addHeaderField(1, 2, QStringLiteral("税率："), header.taxRate);
    addHeaderField(1, 4, QStringLiteral("业 务 员："), header.salesman);
    addHeaderField(2, 0, QStringLiteral("销售单号："), header.number);
    addHeaderField(2, 2, QStringLiteral("销售日期："), header.date);
    addHeaderField(2, 4, QStringLiteral("备注信息："), header.remark);
    headerGrid()->addWidget(m_customer->makeContactButton(), 0, 6, Qt::AlignLeft);
    // Only the odd columns stretch, so extra width goes to them and not to the even columns or to
    // the contact button in column 6.
    for (int c : {1, 3, 5})
        headerGrid()->setColumnStretch(c, 1);
    header.bind(this, m_doc, m_customer);

    // ---- the parts of the warehouse
    m_search = new SearchPanel(this, QStringLiteral("DBGrid1"),
                               outgoingui::stockColumns({{QStringLiteral("xsprice"), QStringLiteral("零售价")},
                                                         {QStringLiteral("pfprice"), QStringLiteral("批发价"), true},
                                                         {QStringLiteral("dlprice"), QStringLiteral("代理价"), true},
                                                         {QStringLiteral("chexing"), QStringLiteral("车型")},
                                                         {QStringLiteral("chexi"), QStringLiteral("车系")},
                                                         {QStringLiteral("hplace"), QStringLiteral("货位")}}));
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_priceChoice = outgoingui::filterBox(this, "cbmrjg");
    m_priceChoice->addItems({QStringLiteral("零售价"), QStringLiteral("批发价")});
    m_search->addField(QStringLiteral("仓库名称："), m_warehouse);
    // Only the filter list of this query is used here; searchParts builds the query again with the
    // chosen warehouse's code.
    outgoingui::addPartFilters(*m_search, sales::partSearchQuery(-1).filters, [this] { searchParts(); });
    m_search->addField(QStringLiteral("默认价格："), m_priceChoice);
    // Index 1 of 默认价格 is 批发价: it drives this column switch between pfprice and xsprice, and
    // addLineFromGrid reads the same index as "wholesale".
    m_search->addColumnSwitch(
        m_priceChoice, [this] { return m_priceChoice->currentIndex() == 1; }, QStringLiteral("pfprice"),
        QStringLiteral("xsprice"));
    m_search->addCostSwitch(QStringLiteral("查看成本价"), QStringLiteral("chccbj"), QStringLiteral("T01"),
                            QStringLiteral("costprice"));
    m_search->addQueryButton([this] { searchParts(); });
    m_search->setPick([this] { addLineFromGrid(); });
    m_search->setEntryCheck([this] { readyForLines(); });
    m_search->placeIn(bodyLayout());
    setSearchField(static_cast<QLineEdit*>(m_search->field(QStringLiteral("edtqttj"))), m_search->grid());
    bodyLayout()->addWidget(m_search->grid(), 1);
    // The next sale keeps the warehouse of the last one (when it is still
    // there); the first sale starts on the first warehouse.
    onRefill(m_warehouse, [this] {
        // Example: names {A, B, C} with B shown keeps index 1; if B is gone, -1 becomes 0 and A is
        // chosen; with no warehouses at all, -1 is passed and nothing is chosen.
        const QStringList names = lookups::warehouseNames(dm());
        int current = int(names.indexOf(m_warehouse->currentText()));
        if (current < 0 && !names.isEmpty())
            current = 0;
        fillList(m_warehouse, names, current);
    });
    // Every change of the chosen warehouse rewrites the header's warehouse code and name, and then
    // searches again.
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { warehouseChosen(); });

    // ---- the lines
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已入销售单配件"),
             outgoingui::partLineColumns<sales::Line>(QStringLiteral("xsprice"), QStringLiteral("xsqty"),
                                                      QStringLiteral("xsjine")),
             [this] { return sales::saleTotalsText(m_doc->totals()); });

    setFlows({
        .deleteLine = {QStringLiteral("sale.deleteLine"), QStringLiteral("确定删除吗？")},
        .discard = {QStringLiteral("sale.discard"), QStringLiteral("确定取消吗？")},
        .close = {QStringLiteral("sale.close"), QStringLiteral("确定作废此销售单吗？"), MessageIcon::Warning},
        .complete = {QStringLiteral("sale.complete"), QStringLiteral("确定完成吗？")},
        .print = {QStringLiteral("sale.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        // The customer is forgotten as well: the next sale chooses its own.
        .reset = [this] { m_doc->reset(saleui::freshHeader()); },
        .started =
            [this] {
                // A fresh document clears the search fields and takes the warehouse still shown in
                // the box, so the new header gets its code and the grid is refilled.
                m_search->reset();
                warehouseChosen();
            },
        .check = [this] { return sales::checkSale(m_doc->header(), m_doc->lines()); },
        .post = [this] { return sales::completeSale(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .printDocument = [this](const QString& number) { return print(number); },
    });
}

// A blank name, or one with no warehouse code, leaves kfcode empty and kfname blank; searchParts
// then clears the grid and readyForLines refuses lines.
void PartsSaleScreen::warehouseChosen() {
    const QString name = m_warehouse->currentText().trimmed();
    const std::optional<int> code = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    m_doc->editHeader([&](H& h) {
        h.kfcode = code;
        h.kfname = code ? name : QString();
    });
    searchParts();
}

// Without a warehouse the grid is emptied rather than left showing the rows of an earlier search.
void PartsSaleScreen::searchParts() {
    if (const std::optional<int> code = m_doc->header().kfcode)
        m_search->run(sales::partSearchQuery(*code));
    else
        m_search->clearRows();
}

bool PartsSaleScreen::readyForLines() {
    if (!m_doc->header().khcode.isEmpty() && m_doc->header().kfcode)
        return true;
    // The focus goes to what is missing: the customer first, then the warehouse.
    if (m_doc->header().khcode.isEmpty())
        m_customer->list()->setFocus(Qt::OtherFocusReason);
    else
        m_warehouse->setFocus(Qt::OtherFocusReason);
    seams::inform(QStringLiteral("请选择客户名称、仓库。"));
    return false;
}

void PartsSaleScreen::addLineFromGrid() {
    // A missing warehouse or no selected row is both reported as a missing warehouse, before the
    // customer is checked at all.
    if (!m_doc->header().kfcode || m_search->currentRow() < 0) {
        m_warehouse->setFocus(Qt::OtherFocusReason);
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    if (!readyForLines())
        return;
    const QVariantMap row = m_search->currentRecord();
    const H& h = m_doc->header();
    const bool wholesale = m_priceChoice->currentIndex() == 1;
    // The line is built from the selected grid row, the default-price kind and the stock cost
    // layers; its costprice and this operator's deviation (looked up by xh) then give the floor,
    // which may be empty.
    const sales::Line line = sales::lineFromStockRow(row, *h.kfcode, wholesale, stock::costLayers(dm()));
    const std::optional<Decimal> floor =
        sales::priceFloor(line.costprice, sales::operatorDeviation(dm(), session::current().xh));
    SaleLineEditor editor(this);
    editor.setDocument(m_doc);
    // The stock figure is the grid row's qty, and the last price is this customer's for the same
    // part code and origin.
    editor.setOpening(line, row.value(QStringLiteral("qty")).toDouble(), h.kfname,
                      sales::lastPrice(dm(), h.khcode, line.pjcode, line.parea), floor);
    // The editor adds the line to m_doc itself through setDocument; its result is not used here.
    modal::run(editor);
}

void PartsSaleScreen::importQuotation() {
    // Confirmation is asked only when there are lines to lose; an empty sale goes straight to the
    // quotation list.
    if (m_doc->hasLines() && !seams::confirm(QStringLiteral("sale.importQuotation"),
                                             QStringLiteral("导入报价单将清空现有编辑数据，确定导入报价单吗？"),
                                             QStringLiteral("提示"), MessageIcon::Warning))
        return;
    QuotationOpenDialog dialog(this);
    dialog.setMode(QuotationOpenDialog::Mode::Sale);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    const sales::QuotationImport q = sales::loadQuotation(dm(), dialog.chosenNumber());
    if (!q.found) {
        seams::inform(QStringLiteral("报价单不存在，可能已被删除。"));
        return;
    }
    // Only the session's operator code is trimmed, so the quotation's czy must match it exactly.
    if (q.czy != session::current().czy.trimmed()) {
        seams::inform(QStringLiteral("非本操作员。"));
        return;
    }
    // The quotation's customer, code and name together, takes the place of
    // the one shown (the dialog lists every customer's quotations), and its
    // lines replace the sale's.
    m_customer->choose(saleui::partyOf(q.customer));
    m_doc->setLines(q.lines);
}

// The sale is read back by its number, so the printout shows what completeSale stored.
bool PartsSaleScreen::print(const QString& number) {
    return printing::printStored(dm(), sales::printRequest(sales::load(dm(), number)), this);
}
