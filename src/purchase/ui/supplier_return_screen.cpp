/*
 * Builds the supplier-return tab on DocumentScreen. It binds a header to the screen's
 * supplierreturn::Document, shows a SearchPanel with the stock of the chosen warehouse, and shows
 * the line grid with its totals. Choosing a warehouse records it in the document header and reruns
 * the stock search. A pick in the stock grid first passes readyForLines, then opens
 * SupplierReturnLineEditor on that row with the current cost layers. Line changes come back
 * through followLines, and completion runs checkCompletion before posting the header and lines
 * with the session's operator and offering to print the stored number.
 */
#include "purchase/ui/supplier_return_screen.h"
#include "app/session.h"
#include "app/ui/choice_hint.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "purchase/ui/purchase_document_parts.h"
#include "purchase/ui/supplier_picker.h"
#include "purchase/ui/supplier_return_line_editor.h"
#include "reports/ui/document_printer.h"
#include "stock/stock_service.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

using L = supplierreturn::Line;

// Each column has a key, a caption and a getter. `text` and `number` turn a member pointer into a
// getter that reads one field of the Line. 退库金额 is not a stored field: it is computed by
// Line::amount for each row.
QList<DocumentColumn<L>> lineColumns() {
    auto text = [](QString L::*field) { return [field](const L& l) { return QVariant(l.*field); }; };
    auto number = [](Decimal L::*field) { return [field](const L& l) { return QVariant::fromValue(l.*field); }; };
    return {
        {QStringLiteral("pjcode"), QStringLiteral("配件编号"), text(&L::pjcode)},
        {QStringLiteral("pjname"), QStringLiteral("配件名称"), text(&L::pjname)},
        {QStringLiteral("parea"), QStringLiteral("产地"), text(&L::parea)},
        {QStringLiteral("rkqty"), QStringLiteral("退库数量"), number(&L::rkqty)},
        {QStringLiteral("units"), QStringLiteral("单位"), text(&L::units)},
        {QStringLiteral("rkdj"), QStringLiteral("退库单价"), number(&L::rkdj)},
        {QStringLiteral("rkjine"), QStringLiteral("退库金额"),
         [](const L& l) { return QVariant::fromValue(l.amount()); }},
        {QStringLiteral("chexi"), QStringLiteral("车系"), text(&L::chexi)},
        {QStringLiteral("chexing"), QStringLiteral("车型"), text(&L::chexing)},
    };
}

}  // namespace

SupplierReturnScreen::SupplierReturnScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TJH_tkFrm"));
    setWindowTitle(QStringLiteral("配件退库"));
    // The document is created before any field is bound, because the header, the search and the
    // lines below all read and write through m_doc.
    m_doc = supplierreturn::newDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("退错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成退库"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    m_supplier = new PartyField(this, purchaseui::suppliers(SupplierPicker::Caller::SupplierReturn));
    // HeaderFields builds the shared number, date, tax rate, purchaser and remark fields. Only the
    // invoice type is kept as a member, because followLines and the started flow still need it
    // after construction.
    const purchaseui::HeaderFields header(this, "derq");
    m_invoiceType = header.invoiceType;
    // Offsetting payables follows the setting alone; the box is never offered.
    auto* offset = new QCheckBox(QStringLiteral("抵消应付款"), this);
    offset->setObjectName(QStringLiteral("chcyfk"));
    offset->setEnabled(false);
    offset->hide();

    addHeaderField(0, 0, QStringLiteral("供应商："), m_supplier->list());
    addHeaderField(0, 2, QStringLiteral("联系人："), m_supplier->contact());
    addHeaderField(0, 4, QStringLiteral("手机："), m_supplier->phone());
    headerGrid()->addWidget(m_supplier->makeContactButton(), 0, 6, 1, 2, Qt::AlignLeft);
    addHeaderField(1, 0, QStringLiteral("退库单号："), header.number);
    addHeaderField(1, 2, QStringLiteral("退库日期："), header.date);
    addHeaderField(1, 4, QStringLiteral("发票类型："), m_invoiceType);
    addHeaderField(1, 6, QStringLiteral("税    率："), header.taxRate);
    addHeaderField(2, 0, QStringLiteral("采购员："), header.purchaser);
    addHeaderField(2, 2, QStringLiteral("备  注："), header.remark, 3);
    // Only the field columns stretch; the caption columns 0, 2, 4 and 6 keep their natural width.
    for (int c : {1, 3, 5, 7})
        headerGrid()->setColumnStretch(c, 1);

    // The rate stays empty until an invoice type is chosen.
    header.bind(this, m_doc, m_supplier, QString());

    // ---- the stock of the warehouse to return from
    m_search = new SearchPanel(this, QStringLiteral("DBGrid1"),
                               {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                {QStringLiteral("parea"), QStringLiteral("产地")},
                                {QStringLiteral("qty"), QStringLiteral("库存数")},
                                {QStringLiteral("units"), QStringLiteral("单位")},
                                {QStringLiteral("costprice"), QStringLiteral("成本价")},
                                {QStringLiteral("chexi"), QStringLiteral("车系")},
                                {QStringLiteral("chexing"), QStringLiteral("车型")}});
    m_warehouse = purchaseui::headerList(this, "cbck");
    // The warehouse list sits among the search fields. stockSearchQuery(-1) is built only for its
    // filter list; searchStock builds the real query with the code of the chosen warehouse.
    m_search->addField(QStringLiteral("仓库名称："), m_warehouse);
    // Typing searches quietly; a chosen series or model, Enter and "查询" ask
    // for the warehouse when there is none.
    m_search->addFilters(supplierreturn::stockSearchQuery(-1).filters, [this](bool typed) { searchStock(!typed); });
    // The series and model choices begin with an empty entry, so the search can stay unrestricted
    // by either.
    m_search->setChoiceSource(QStringLiteral("cbcx"),
                              [] { return QStringList{QString()} + parts::seriesValues(dm()); });
    m_search->setChoiceSource(QStringLiteral("cbcxing"),
                              [] { return QStringList{QString()} + parts::modelValues(dm()); });
    m_search->addQueryButton([this] { searchStock(true); });
    // A pick in the stock grid goes to addLineFromGrid, and readyForLines is also handed to the
    // panel as its entry check.
    m_search->setPick([this] { addLineFromGrid(); });
    m_search->setEntryCheck([this] { readyForLines(); });
    m_search->setFailureText(QStringLiteral("查询失败。"), MessageIcon::Warning);
    m_search->placeIn(bodyLayout());
    bodyLayout()->addWidget(m_search->grid(), 1);
    // The warehouse names are read again from the database whenever the screen resets.
    refillOnReset(m_warehouse, [] { return lookups::warehouseNames(dm()); });
    // A change of warehouse records it in the document and reruns the search. That search warns if
    // the header still holds no warehouse code.
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { warehouseChosen(); });

    // ---- the lines; the totals show once an invoice type is chosen
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已选择退库配件"), lineColumns(), [this] {
        // The totals text stays empty while the document has no lines or the header's tax rate
        // tests false, so the totals appear only once both exist.
        return m_doc->hasLines() && m_doc->header().taxRate ? supplierreturn::totalsText(m_doc->totals()) : QString();
    });
    // The totals label that setLines creates as lbstu is renamed lbztt. If no label of that name
    // exists, nothing changes.
    if (auto* totals = findChild<QLabel*>(QStringLiteral("lbstu")))
        totals->setObjectName(QStringLiteral("lbztt"));

    // Each flow pairs a key with its question. reset gives the document a fresh header. started
    // hints at the invoice type, clears the search and focuses the warehouse. post completes the
    // return with the current operator. printDocument prints the stored return by the number that
    // completion returns.
    setFlows({
        .deleteLine = {QStringLiteral("supplierReturn.deleteLine"), QStringLiteral("确定删除此记录吗？")},
        .complete = {QStringLiteral("supplierReturn.complete"), QStringLiteral("确定完成吗？")},
        .print = {QStringLiteral("supplierReturn.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset = [this] { m_doc->reset(purchaseui::freshHeader()); },
        .started =
            [this] {
                ui::hintWhenEmpty(m_invoiceType, QStringLiteral("基础信息→发票类型"));
                m_search->reset();
                m_warehouse->setFocus(Qt::OtherFocusReason);
            },
        .check = [this] { return checkCompletion(); },
        .post =
            [this] { return supplierreturn::complete(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .printDocument =
            [this](const QString& number) {
                return printing::printStored(dm(), supplierreturn::printRequest(dm(), number), this);
            },
    });
    // Every change of the lines runs followLines, so the warehouse and invoice-type fields can
    // follow whether lines are held.
    connect(this, &DocumentScreen::linesChanged, this, [this] { followLines(); });
}

// The warehouse is stored in the header first, because searchStock reads its code from there.
void SupplierReturnScreen::warehouseChosen() {
    purchaseui::chooseWarehouse(*m_doc, m_warehouse->currentText());
    searchStock(true);
}

// With a warehouse code in the header, the search runs for that code. Without one, the old rows
// are cleared so no stock of an earlier warehouse stays pickable, and only an asked search shows
// the warning.
void SupplierReturnScreen::searchStock(bool asked) {
    if (const std::optional<int> code = m_doc->header().kfcode) {
        m_search->run(supplierreturn::stockSearchQuery(*code));
        return;
    }
    m_search->clearRows();
    if (asked)
        seams::warn(QStringLiteral("请选择仓库。"));
}

// supplierreturn::checkDocument alone decides the outcome. The supplier list gets the focus only
// when the check fails, lines are held, and the missing piece is the supplier.
Outcome SupplierReturnScreen::checkCompletion() {
    const Outcome checked = supplierreturn::checkDocument(m_doc->header(), m_doc->lines());
    // A missing supplier is mended at the supplier; the focus moves before
    // the message, so it does not go back to where it was.
    if (!checked && m_doc->hasLines() && supplierreturn::supplierMissing(m_doc->header()))
        m_supplier->list()->setFocus(Qt::OtherFocusReason);
    return checked;
}

void SupplierReturnScreen::followLines() { purchaseui::followLines(*m_doc, m_warehouse, m_invoiceType); }

bool SupplierReturnScreen::readyForLines() { return purchaseui::readyForLines(m_doc->header(), m_warehouse); }

// Nothing opens without a current stock row, or when readyForLines refuses, since it shows its own
// message. The editor gets m_doc and adds the line itself on 确定, so nothing is read back after
// modal::run.
void SupplierReturnScreen::addLineFromGrid() {
    if (m_search->currentRow() < 0 || !readyForLines())
        return;
    SupplierReturnLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(supplierreturn::lineStart(m_search->currentRecord(), stock::costLayers(dm())));
    modal::run(editor);
}
