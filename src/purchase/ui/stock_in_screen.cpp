/*
 * Builds the stock-in editing tab on DocumentScreen: the toolbar, the header fields bound to a
 * stockin::Document, a part search panel whose grid lists parts for the chosen warehouse, and the
 * lines grid with its totals caption. The warehouse combo drives most of the flow. Choosing a
 * warehouse hands the name to the document, re-prices lines already held and reruns the part
 * search for the warehouse's code. Lines come in through modal dialogs: StockInLineEditor is given
 * m_doc, and the import dialog's callback sets the merged lines on it. Each change of the lines
 * then runs followLines, and completion, discard, close, delete and print go through the
 * confirmation flows set at the end of the constructor.
 */
#include "purchase/ui/stock_in_screen.h"

#include "app/session.h"
#include "app/ui/choice_hint.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/log.h"
#include "masterdata/lookups.h"
#include "masterdata/ui/part_screens.h"
#include "purchase/stock_in_import.h"
#include "purchase/ui/purchase_document_parts.h"
#include "purchase/ui/stock_in_import_dialog.h"
#include "purchase/ui/stock_in_line_editor.h"
#include "purchase/ui/stock_in_viewer.h"
#include "purchase/ui/supplier_picker.h"
#include "reports/ui/document_printer.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

using H = stockin::Header;
using L = stockin::Line;

// Wraps the Decimal itself in the QVariant, so grid cells and totals receive the Decimal type
// unconverted.
QVariant decimalValue(Decimal d) { return QVariant::fromValue(d); }

// Each column is a key, a caption and a getter built from a pointer to member: text and number
// read a field of the Line, and price reads a field of its nested stock::Prices. The amount column
// is computed by L::amount() rather than read from a field. The last two columns also pass a true
// flag to DocumentColumn.
QList<DocumentColumn<L>> lineColumns() {
    auto text = [](QString L::*field) { return [field](const L& l) { return QVariant(l.*field); }; };
    auto number = [](Decimal L::*field) { return [field](const L& l) { return decimalValue(l.*field); }; };
    auto price = [](Decimal stock::Prices::*field) {
        return [field](const L& l) { return decimalValue(l.prices.*field); };
    };
    return {
        {QStringLiteral("pjcode"), QStringLiteral("配件编号"), text(&L::pjcode)},
        {QStringLiteral("pjname"), QStringLiteral("配件名称"), text(&L::pjname)},
        {QStringLiteral("parea"), QStringLiteral("产地"), text(&L::parea)},
        {QStringLiteral("rkqty"), QStringLiteral("入库数量"), number(&L::rkqty)},
        {QStringLiteral("units"), QStringLiteral("单位"), text(&L::units)},
        {QStringLiteral("rkdj"), QStringLiteral("入库单价"), number(&L::rkdj)},
        {QStringLiteral("pfprice"), QStringLiteral("批发价"), price(&stock::Prices::pfprice)},
        {QStringLiteral("xsprice"), QStringLiteral("零售价"), price(&stock::Prices::xsprice)},
        {QStringLiteral("llprice"), QStringLiteral("领料价"), price(&stock::Prices::llprice)},
        {QStringLiteral("dlprice"), QStringLiteral("索赔价"), price(&stock::Prices::dlprice)},
        {QStringLiteral("rkjine"), QStringLiteral("入库金额"), [](const L& l) { return decimalValue(l.amount()); }},
        {QStringLiteral("chexi"), QStringLiteral("车系"), text(&L::chexi), true},
        {QStringLiteral("chexing"), QStringLiteral("车型"), text(&L::chexing), true},
    };
}

}  // namespace

StockInScreen::StockInScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TJH_rkFrm"));
    setWindowTitle(QStringLiteral("配件入库"));
    // The document must exist before the header binding, setLines and the flows below, since all
    // of them reach it through m_doc.
    m_doc = stockin::newDocument(this);

    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("单据打开"), [this] { openStoredDocument(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("入错删除"), [this] { deleteCurrentLine(); });
    addCompleteButton(QStringLiteral("ToolButton5"), QStringLiteral("完成入库"));
    addToolButton(QStringLiteral("tobjhdr"), QStringLiteral("数据导入"), [this] { importLines(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("单据取消"), [this] { discard(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    m_supplier = new PartyField(this, purchaseui::suppliers(SupplierPicker::Caller::StockIn));
    // The invoice type and warehouse combos are kept as members because warehouseChosen,
    // followLines and the start hint use them after construction.
    const purchaseui::HeaderFields header(this, "daterk");
    m_invoiceType = header.invoiceType;
    m_warehouse = purchaseui::headerList(this, "cbck");

    // Captions sit in even columns and their fields in the odd column beside them. The number's
    // caption is kept so that it can carry the tooltip and the introduction link.
    QLabel* numberCaption = addHeaderField(0, 0, QStringLiteral("入库单号："), header.number);
    addHeaderField(0, 2, QStringLiteral("入库日期："), header.date);
    addHeaderField(0, 4, QStringLiteral("供应商："), m_supplier->list());
    addHeaderField(0, 6, QStringLiteral("联系人："), m_supplier->contact());
    addHeaderField(1, 0, QStringLiteral("手  机："), m_supplier->phone());
    addHeaderField(1, 2, QStringLiteral("发票类型："), m_invoiceType);
    addHeaderField(1, 4, QStringLiteral("税    率："), header.taxRate);
    addHeaderField(1, 6, QStringLiteral("采购员："), header.purchaser);
    // The remark spans three columns, so the warehouse caption starts at column 4 on the same row.
    addHeaderField(2, 0, QStringLiteral("备  注："), header.remark, 3);
    addHeaderField(2, 4, QStringLiteral("需入库仓库："), m_warehouse);
    numberCaption->setToolTip(QStringLiteral("入库介绍"));
    linkIntroduction(numberCaption, QStringLiteral("demo/入库介绍.exe"));
    headerGrid()->addWidget(m_supplier->makeContactButton(), 2, 6, 1, 2, Qt::AlignLeft);

    header.bind(this, m_doc, m_supplier, QStringLiteral("0"));
    refillOnReset(
        m_warehouse, [] { return lookups::warehouseNames(dm()); }, true);
    // Every index change runs warehouseChosen, including changes made from code.
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { warehouseChosen(); });

    // ---- the parts to choose from: the search text in the header, Enter goes on to the grid
    m_search = new SearchPanel(this, QStringLiteral("dbgkc"),
                               {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                {QStringLiteral("parea"), QStringLiteral("产地")},
                                {QStringLiteral("qty"), QStringLiteral("当前库存")},
                                {QStringLiteral("costprice"), QStringLiteral("成本价")},
                                {QStringLiteral("wdprice"), QStringLiteral("参考价")},
                                {QStringLiteral("chexi"), QStringLiteral("车系")},
                                {QStringLiteral("chexing"), QStringLiteral("车型")},
                                {QStringLiteral("units"), QStringLiteral("单位"), true}});
    // partSearchQuery(-1) is the query for "no warehouse", the same value searchParts passes when
    // kfcode is unset; only its filter list is used here. Any filter change reruns the search, and
    // the third callback moves the focus into the parts grid.
    m_search->addFilters(
        stockin::partSearchQuery(-1).filters, [this](bool) { searchParts(); },
        [this] { partsGrid()->setFocus(Qt::TabFocusReason); });
    m_search->setPick([this] { addLineFromGrid(); });
    // The panel checks for a supplier and a warehouse before it accepts entry.
    m_search->setEntryCheck([this] { readyForLines(); });
    m_search->setFailureText(QStringLiteral("查询失败。"), MessageIcon::Warning);
    headerGrid()->addWidget(m_search->row(), 3, 0, 1, 4);
    setSearchField(static_cast<QLineEdit*>(m_search->field(QStringLiteral("edttj"))), m_search->grid());

    auto* partButtons = new QHBoxLayout;
    auto* change = new QPushButton(QStringLiteral("配件资料修改"), this);
    change->setObjectName(QStringLiteral("btnzlxg"));
    auto* add = new QPushButton(QStringLiteral("新增资料中不存在的配件"), this);
    add->setObjectName(QStringLiteral("btnxz"));
    // Auto-default is switched off so that neither button becomes the default button of an
    // enclosing dialog.
    for (QPushButton* b : {change, add}) {
        b->setAutoDefault(false);
        partButtons->addWidget(b);
    }
    partButtons->addStretch();
    headerGrid()->addLayout(partButtons, 3, 4, 1, 4);
    ui::on(change, &QPushButton::clicked, this, [this] { changePart(); });
    ui::on(add, &QPushButton::clicked, this, [this] { newPart(); });
    // Only the field columns (1, 3, 5, 7) stretch, and equally, so the caption columns keep their
    // natural width.
    for (int c : {1, 3, 5, 7})
        headerGrid()->setColumnStretch(c, 1);

    bodyLayout()->addWidget(new QLabel(
        QStringLiteral("      双击记录 或 按回车 调出配件编辑窗口                             点击标题排序   "), this));
    bodyLayout()->addWidget(m_search->grid(), 1);

    // ---- the lines
    setLines(m_doc, QStringLiteral("dbgrkmx"), QStringLiteral("已选择入库配件"), lineColumns(),
             [this] { return m_doc->hasLines() ? stockin::totalsText(m_doc->totals()) : stockin::emptyTotalsText; });

    // Each flow pairs a key with its confirmation text. reset gives the document a fresh header,
    // and check runs before post, which records the current session's operator. printDocument
    // reloads the posted document by the number it is given, so it prints what was stored rather
    // than the screen's contents.
    setFlows({
        .deleteLine = {QStringLiteral("stockin.deleteLine"), QStringLiteral("确定删除吗？")},
        .discard = {QStringLiteral("stockin.discard"), QStringLiteral("取消将清除当前入库单已编辑数据，确定取消吗？")},
        .close = {QStringLiteral("stockin.close"), QStringLiteral("确定作废此入库单吗？"), MessageIcon::Warning},
        .complete = {QStringLiteral("stockin.complete"), QStringLiteral("确定完成吗？")},
        .print = {QStringLiteral("stockin.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset = [this] { m_doc->reset(purchaseui::freshHeader()); },
        .started =
            [this] {
                ui::hintWhenEmpty(m_invoiceType, QStringLiteral("基础信息→发票类型"));
                m_search->reset();
                // Applies whatever warehouse the combo shows to the fresh document even when the
                // combo's index did not change, and fills the parts grid.
                warehouseChosen();
            },
        .check = [this] { return stockin::checkDocument(m_doc->header(), m_doc->lines()); },
        .post = [this] { return stockin::complete(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .printDocument =
            [this](const QString& number) {
                return printing::printStored(dm(), stockin::printRequest(stockin::load(dm(), number)), this);
            },
    });
    // purchaseui::followLines receives the document and both combos after each change of the
    // lines. This is where the warehouse and invoice-type combos are updated from the lines.
    connect(this, &DocumentScreen::linesChanged, this, [this] { followLines(); });
}

// Trimmed, so a blank or whitespace-only entry counts as no warehouse in the isEmpty tests below.
QString StockInScreen::warehouseName() const { return m_warehouse->currentText().trimmed(); }

// The kfcode test reads the header after chooseWarehouse has had the new name. Lines are re-priced
// only when there are lines and a warehouse code is set.
void StockInScreen::warehouseChosen() {
    const QString name = warehouseName();
    purchaseui::chooseWarehouse(*m_doc, name);
    // Lines brought in before the warehouse was chosen take its price bands.
    if (m_doc->hasLines() && m_doc->header().kfcode) {
        // Lines are copied, banded by the warehouse name and set back as a whole list.
        QList<L> lines = m_doc->lines();
        stockin::applyBands(dm(), name, lines);
        m_doc->setLines(lines);
    }
    // The search reruns even when no warehouse is chosen; it then runs with code -1.
    searchParts();
}

// Lines from a spreadsheet join the document; the warehouse's price bands
// then apply to every line, as after choosing the warehouse.
void StockInScreen::importLines() {
    // The warehouse cannot change while the dialog is open: its name is
    // read once, and the part search it lists for stays as it is.
    const QString warehouse = warehouseName();
    // Both a trimmed name and a warehouse code in the header are needed before the dialog opens.
    if (warehouse.isEmpty() || !m_doc->header().kfcode) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    StockInImportDialog dialog(
        [this, warehouse](const QList<L>& imported) {
            // The callback keeps the lines already held, merges in the imported ones and prices
            // the whole list with the warehouse name captured when the dialog opened.
            QList<L> lines = stockin::mergeLines(m_doc->lines(), imported);
            stockin::applyBands(dm(), warehouse, lines);
            m_doc->setLines(lines);  // the lines fix the warehouse and open the invoice type
        },
        this);
    modal::run(dialog);
}

// With no warehouse code, value_or gives -1. For example, a header with kfcode unset searches with
// partSearchQuery(-1), the same query whose filters were installed in the constructor.
void StockInScreen::searchParts() { m_search->run(stockin::partSearchQuery(m_doc->header().kfcode.value_or(-1))); }

void StockInScreen::followLines() { purchaseui::followLines(*m_doc, m_warehouse, m_invoiceType); }

// The supplier is checked first, and the focus goes to the supplier list. When a supplier is set,
// the warehouse test is left to purchaseui::readyForLines with the header and the warehouse combo.
bool StockInScreen::readyForLines() {
    // A missing supplier is mended at the supplier, not at the warehouse.
    if (m_doc->header().gcode.isEmpty()) {
        m_supplier->list()->setFocus(Qt::OtherFocusReason);
        seams::inform(QStringLiteral("请选择供应商、仓库。"));
        return false;
    }
    return purchaseui::readyForLines(m_doc->header(), m_warehouse);
}

void StockInScreen::addLineFromGrid() {
    // The row test comes first, so an empty grid or an unselected row gives no message.
    if (m_search->currentRow() < 0 || !readyForLines())
        return;
    // lineStart builds the editor's opening state from the grid's current record.
    openLineEditor(stockin::lineStart(dm(), m_search->currentRecord()));
}

// The editor receives the document and the current warehouse name, and runs modally, so any line
// it adds is in m_doc when this returns.
void StockInScreen::openLineEditor(const stockin::LineStart& opening) {
    StockInLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(opening, warehouseName());
    modal::run(editor);
}

void StockInScreen::newPart() {
    // kfcode is dereferenced below only after this test has shown it is set.
    if (warehouseName().isEmpty() || !m_doc->header().kfcode) {
        seams::inform(QStringLiteral("请选择仓库。"));
        m_warehouse->setFocus(Qt::OtherFocusReason);
        return;
    }
    PartEditor editor(this);
    editor.setMode(PartEditor::Mode::StockInNew);
    editor.setStockInWarehouse(*m_doc->header().kfcode, warehouseName());
    // Each part created opens the line editor on it; the part editor stays
    // open behind it for the next part.
    editor.setStockInLineWriteBack(
        [this](const parts::NewPartLine& part) { openLineEditor(StockInLineEditor::startFromNewPart(part)); });
    modal::run(editor);
    // The search reruns after the editor closes so that newly created parts appear in the grid.
    searchParts();
}

void StockInScreen::changePart() {
    if (warehouseName().isEmpty()) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    const int row = m_search->currentRow();
    if (row < 0)
        return;
    // The key carries only the code and origin, which are all that indexOf and the
    // pending-stock-in test are given here.
    L key;
    key.pjcode = m_search->model()->text(row, QStringLiteral("pjcode"));
    key.parea = m_search->model()->text(row, QStringLiteral("parea"));
    // A part is refused when it is on this document's lines or in a stock-in not yet posted.
    if (m_doc->indexOf(key) >= 0 || stockin::inPendingStockIn(dm(), key.pjcode, key.parea)) {
        seams::inform(QStringLiteral("当前配件存在于未执行入库单据中，请执行入库后再修改。"));
        return;
    }
    const SqlTable part = parts::byKey(dm(), key.pjcode, key.parea);
    // When no part is stored under the key, the editor does not open and no message is shown.
    if (part.isEmpty())
        return;
    PartEditor editor(this);
    editor.setMode(PartEditor::Mode::StockInEdit);
    editor.setRecord(part.rowMap(0));
    // The write-back receives the part's code and origin as saved, which may differ from the key.
    // The grid is searched again and the row under the new key is selected; the third argument is
    // ignored.
    editor.setPartWriteBack([this](const QString& newCode, const QString& newArea, const QString&) {
        searchParts();
        locatePart(newCode, newArea);
    });
    modal::run(editor);
}

// A query failure is logged and row stays -1, so the current selection is left as it was.
void StockInScreen::locatePart(const QString& code, const QString& area) {
    int row = -1;
    try {
        row = m_search->model()->findRow({{QStringLiteral("pjcode"), code}, {QStringLiteral("parea"), area}});
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
    }
    if (row >= 0)
        partsGrid()->selectRow(row);
}

// Only an accepted choice opens the viewer, and load shows its own warning and returns false when
// the number is not stored.
void StockInScreen::openStoredDocument() {
    StockInDocumentPicker picker(this);
    if (modal::run(picker) != QDialog::Accepted)
        return;
    StockInViewer viewer(this);
    if (viewer.load(picker.chosenNumber()))
        modal::run(viewer);
}
