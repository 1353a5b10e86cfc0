/*
 * Runs the parts sales return: a header with the customer, a search panel over that customer's
 * earlier sales, and the return's lines. Choosing a customer runs the search. Picking a grid row
 * passes the checks and then opens ReturnLineEditor on m_doc. setFlows gives DocumentScreen the
 * confirmation texts and the reset, start, check, post and print steps. Posting calls
 * sales::completeReturn with the current session operator.
 */
#include "sales/ui/sales_return_screen.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/sale_line_editors.h"
#include "sales/ui/sale_screen_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QTableView>

SalesReturnScreen::SalesReturnScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TXH_pjthFrm"));
    setWindowTitle(QStringLiteral("配件退货"));
    // m_doc is made first because the header binding, the search callbacks and the lines all read
    // it.
    m_doc = sales::newReturnDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("错误删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成退货"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出查询"), [this] { closeScreen(); });

    // ---- header
    m_customer = new PartyField(this, saleui::customers(SaleCustomerPicker::Mode::Return));
    // HeaderFields is local; its widgets are made with the screen as parent, and after bind only
    // their pointers go out of scope.
    saleui::HeaderFields header(this, "edtthdh");
    addHeaderField(0, 0, QStringLiteral("退货单号："), header.number);
    addHeaderField(0, 2, QStringLiteral("退货日期："), header.date);
    addHeaderField(0, 4, QStringLiteral("客户名称："), m_customer->list());
    addHeaderField(1, 0, QStringLiteral("联系人/单位："), m_customer->contact());
    addHeaderField(1, 2, QStringLiteral("手机："), m_customer->phone());
    addHeaderField(1, 4, QStringLiteral("发票类型："), header.invoiceType);
    addHeaderField(2, 0, QStringLiteral("税率："), header.taxRate);
    addHeaderField(2, 2, QStringLiteral("业 务 员："), header.salesman);
    addHeaderField(2, 4, QStringLiteral("备注信息："), header.remark);
    // The stretch goes to columns 1, 3 and 5, beside the captions in columns 0, 2 and 4.
    for (int c : {1, 3, 5})
        headerGrid()->setColumnStretch(c, 1);
    header.bind(this, m_doc, m_customer);
    connect(m_customer, &PartyField::chosen, this, [this] { customerChosen(); });

    // ---- the customer's sales: typing searches once a customer is chosen
    m_search = new SearchPanel(this, QStringLiteral("DBGrid1"),
                               QList<ListColumn>{{QStringLiteral("kfname"), QStringLiteral("仓库")}} +
                                   outgoingui::storedLineColumns(outgoing::saleKind(), QStringLiteral("单号")) +
                                   QList<ListColumn>{{QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                                     {QStringLiteral("xs_date"), QStringLiteral("日期")},
                                                     {QStringLiteral("chexing"), QStringLiteral("车型")},
                                                     {QStringLiteral("chexi"), QStringLiteral("车系")},
                                                     {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                                     {QStringLiteral("czy"), QStringLiteral("操作员")}});
    // returnSearchQuery is called with an empty code here only to take its filter list. Typed
    // changes search only once a customer is chosen; other changes do not search.
    m_search->addFilters(sales::returnSearchQuery({}).filters, [this](bool typed) {
        if (typed && !m_doc->header().khcode.isEmpty())
            searchSales();
    });
    m_search->setChoiceSource(QStringLiteral("cbck"),
                              [] { return QStringList{QString()} + lookups::warehouseNames(dm()); });
    m_search->addQueryButton([this] { searchSales(); });
    m_search->setPick([this] { addLineFromGrid(); });
    m_search->setFailureText(QStringLiteral("查询错误。"));
    // The panel's controls go into the body first; then the grid is added with stretch 1, so it
    // takes the spare height.
    m_search->placeIn(bodyLayout());
    bodyLayout()->addWidget(m_search->grid(), 1);

    // ---- the lines
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已入退货单配件"),
             outgoingui::partLineColumns<sales::Line>(QStringLiteral("xsprice"), QStringLiteral("xsqty"),
                                                      QStringLiteral("xsjine"), true),
             [this] { return sales::returnTotalsText(m_doc->totals()); });

    setFlows({
        .deleteLine = {QStringLiteral("return.deleteLine"), QStringLiteral("确定删除吗？")},
        .discard = {QStringLiteral("return.discard"), QStringLiteral("确定取消吗？")},
        .close = {QStringLiteral("return.close"), QStringLiteral("确定作废此退货单吗？"), MessageIcon::Warning},
        .complete = {QStringLiteral("return.complete"), QStringLiteral("确定完成吗？")},
        .print = {QStringLiteral("return.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset = [this] { m_doc->reset(saleui::freshHeader()); },
        .started = [this] { outgoingui::startReturnSearch(*m_search, m_doc->header().date); },
        .check = [this] { return sales::checkReturn(m_doc->header(), m_doc->lines()); },
        .post = [this] { return sales::completeReturn(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .printDocument =
            [this](const QString& number) {
                // Printing reloads the stored return by its number and prints that.
                return printing::printStored(dm(), sales::printRequest(sales::load(dm(), number)), this);
            },
    });
    // The customer stays while the return has lines.
    connect(this, &DocumentScreen::linesChanged, this, [this] { m_customer->list()->setEnabled(!m_doc->hasLines()); });
}

void SalesReturnScreen::customerChosen() {
    // Clearing the customer also clears the search rows.
    if (m_doc->header().khcode.isEmpty())
        m_search->clearRows();
    else
        searchSales();
}

void SalesReturnScreen::searchSales() {
    const QString code = m_doc->header().khcode;
    // Searching needs both a customer and the derq1 dates; otherwise it shows a message and stops.
    if (code.isEmpty() || !m_search->datesChosen(QStringLiteral("derq1"))) {
        seams::inform(QStringLiteral("请选择要查询的客户和日期段。"));
        return;
    }
    m_search->run(sales::returnSearchQuery(code));
}

void SalesReturnScreen::addLineFromGrid() {
    const std::optional<QVariantMap> row = outgoingui::returnableRow(*m_search, QStringLiteral("xsqty"));
    if (!row)
        return;
    // Once lines exist, a row of a different customer (its khcode trimmed before comparing) is
    // refused.
    if (m_doc->hasLines() && row->value(QStringLiteral("khcode")).toString().trimmed() != m_doc->header().khcode) {
        seams::inform(QStringLiteral("客户不同。"));
        return;
    }
    const sales::Line line = sales::lineFromSaleRow(*row);
    // Lines with kfcode -1 are the kind the message calls 随进随销.
    const bool directAlready = std::any_of(m_doc->lines().cbegin(), m_doc->lines().cend(),
                                           [](const sales::Line& l) { return l.kfcode == -1; });
    // A document that has lines refuses such a line, and it refuses any line once it holds one of
    // them, so such a line is always returned on its own.
    if (m_doc->hasLines() && (line.kfcode == -1 || directAlready)) {
        seams::inform(QStringLiteral("随进随销配件需单独退货。"));
        return;
    }
    ReturnLineEditor editor(this);
    editor.setDocument(m_doc);
    // The editor opens with the line, the trimmed warehouse name, and sales::netBought for this
    // customer, part code and origin.
    editor.setOpening(line, row->value(QStringLiteral("kfname")).toString().trimmed(),
                      sales::netBought(dm(), m_doc->header().khcode, line.pjcode, line.parea));
    modal::run(editor);
}
