/*
 * Builds the parts-purchasing screen: a supplier and order-number header, a part search filtered
 * by warehouse and an issue date range, and the tab of lines held in a purchaseorder document. A
 * pick on a found part opens PurchaseOrderLineEditor, which adds the line to that document.
 * Finishing opens PurchaseOrderDialog, whose callback runs the screen's complete flow and reports
 * whether it saved. PurchaseOrderPicker chooses a stored order of the session's czy for openOrder
 * to load, and ReceiptHistoryDialog shows past receipts of the current part. The callbacks given
 * to setFlows supply the reset, check, save and print steps.
 */
#include "purchase/ui/purchase_order_screen.h"
#include "app/document_line_model.h"
#include "app/session.h"
#include "app/ui/date_range_fields.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/input_rules.h"
#include "app/ui/modal.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "data/text_helpers.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "masterdata/ui/part_screens.h"
#include "purchase/ui/purchase_document_parts.h"
#include "purchase/ui/supplier_picker.h"
#include "reports/ui/document_printer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using H = purchaseorder::Header;
using L = purchaseorder::Line;

// Decimals go into the grid through QVariant::fromValue, keeping the Decimal type rather than
// converting to text or double.
QVariant decimalValue(Decimal d) { return QVariant::fromValue(d); }

// The order's lines as the tab (and, with brand and package size, the
// document dialog) shows them.
QList<DocumentColumn<L>> lineColumns(bool withBrand) {
    // Each helper turns a member pointer into a getter, so a column reads l.*field from whichever
    // line the model asks for.
    auto text = [](QString L::*field) { return [field](const L& l) { return QVariant(l.*field); }; };
    auto number = [](Decimal L::*field) { return [field](const L& l) { return decimalValue(l.*field); }; };
    QList<DocumentColumn<L>> columns{{QStringLiteral("pjcode"), QStringLiteral("配件编号"), text(&L::pjcode)},
                                     {QStringLiteral("pjname"), QStringLiteral("配件名称"), text(&L::pjname)}};
    // Only the document dialog passes true; the screen's tab omits the brand column.
    if (withBrand)
        columns.append({QStringLiteral("pinpai"), QStringLiteral("品牌"), text(&L::pinpai)});
    // The amount column is computed by l.amount() rather than read from a field, and the mbzsl
    // column carries a trailing true that marks it; the dialog passes its model to
    // hideMarkedColumns.
    columns.append({
        {QStringLiteral("parea"), QStringLiteral("产地"), text(&L::parea)},
        {QStringLiteral("cgdj"), QStringLiteral("采购单价"), number(&L::cgdj)},
        {QStringLiteral("units"), QStringLiteral("单位"), text(&L::units)},
        {QStringLiteral("cgqty"), QStringLiteral("采购数量"), number(&L::cgqty)},
        {QStringLiteral("cgjine"), QStringLiteral("采购金额"), [](const L& l) { return decimalValue(l.amount()); }},
        {QStringLiteral("chexi"), QStringLiteral("车系"), text(&L::chexi)},
        {QStringLiteral("chexing"), QStringLiteral("车型"), text(&L::chexing)},
        {QStringLiteral("mbzsl"), QStringLiteral("每包装数"), number(&L::mbzsl), true},
    });
    return columns;
}

// The open dialog's date fields show nothing at this date.
const QDate noDate(2000, 1, 1);

// The tab and the document dialog both call this, so they show the same totals text for the same
// document.
QString totalsOf(const purchaseorder::Document* doc) { return purchaseorder::totalsText(doc->totals()); }

}  // namespace

PurchaseOrderScreen::PurchaseOrderScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TJH_cgFrm"));
    setWindowTitle(QStringLiteral("配件采购"));
    // The document exists before the bindings below, since bindParty, bindShown and setLines all
    // take m_doc.
    m_doc = purchaseorder::newDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("开始查询"), [this] { searchParts(); });
    addToolButton(QStringLiteral("ToolButton7"), QStringLiteral("单据打开"), [this] { openStoredOrder(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("新增配件"), [this] { newPart(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("历史入库"), [this] { showHistory(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("入错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("完成采购"), [this] { finishOrder(); });
    addToolButton(QStringLiteral("ToolButton8"), QStringLiteral("单据取消"), [this] { discard(); });
    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("退出查询"), [this] { closeScreen(); });

    // ---- the supplier and the order being changed
    m_supplier = new PartyField(this, purchaseui::suppliers(SupplierPicker::Caller::PurchaseOrder));
    auto* number = new QLineEdit(this);
    number->setObjectName(QStringLiteral("edtcgdh"));
    number->setReadOnly(true);
    placement::showWhole(number, placement::Content::DocumentNumber);
    addHeaderField(0, 0, QStringLiteral("供应商："), m_supplier->list());
    addHeaderField(0, 2, QStringLiteral("联系人："), m_supplier->contact());
    addHeaderField(0, 4, QStringLiteral("手  机："), m_supplier->phone());
    // The contact button goes in column 6, after the three caption-and-field pairs of row 0.
    headerGrid()->addWidget(m_supplier->makeContactButton(), 0, 6);
    addHeaderField(1, 4, QStringLiteral("采购单号："), number);
    // Choosing a supplier writes it into the header through storeSupplier; the number field only
    // shows the header's number.
    bindParty(m_doc, m_supplier, purchaseui::storeSupplier);
    bindShown(m_doc, number, [](const H& h) { return h.number; });

    // ---- where the parts are listed from
    m_warehouse = new ElidedComboBox(this, 9);
    m_warehouse->setObjectName(QStringLiteral("cbck"));
    m_anyWarehouse = new QCheckBox(QStringLiteral("不限仓库"), this);
    m_anyWarehouse->setObjectName(QStringLiteral("chcckxz"));
    addHeaderField(1, 0, QStringLiteral("仓库："), m_warehouse);
    headerGrid()->addWidget(m_anyWarehouse, 1, 2, 1, 2);
    // The warehouse names are refilled from the lookup through refillOnReset.
    refillOnReset(m_warehouse, [] { return lookups::warehouseNames(dm()); });
    // A warehouse change searches again without a warning; searchQuietly clears the rows when the
    // name resolves to nothing.
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { searchQuietly(); });
    ui::on(m_anyWarehouse, &QCheckBox::toggled, this, [this](bool any) {
        // With any warehouse ticked, the list is disabled, and chosenWarehouse returns the 'any'
        // case before reading its text.
        m_warehouse->setEnabled(!any);
        searchQuietly();
    });

    // The days whose issues the list counts (出库数量).
    m_issuedFrom = new QDateEdit(this);
    m_issuedFrom->setObjectName(QStringLiteral("derq1"));
    m_issuedTo = new QDateEdit(this);
    m_issuedTo->setObjectName(QStringLiteral("derq2"));
    auto* dates = new QHBoxLayout;
    auto* datesCaption = new QLabel(QStringLiteral("出库日期："), this);
    datesCaption->setToolTip(QStringLiteral("查询所设日期段内配件的出库量。"));
    dates->addWidget(datesCaption);
    // Both edits get the same format, popup and tooltip; the separator label follows only the
    // first, so the row reads caption, from, separator, to, span choice.
    for (QDateEdit* date : {m_issuedFrom, m_issuedTo}) {
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        date->setToolTip(datesCaption->toolTip());
        dates->addWidget(date);
        if (date == m_issuedFrom)
            dates->addWidget(new QLabel(QStringLiteral("至"), this));
    }
    dates->addWidget(daterangefields::makeSpanChoice(this, m_issuedFrom, m_issuedTo));
    dates->addStretch();
    headerGrid()->addLayout(dates, 3, 0, 1, 7);
    // Only m_issuedTo's change triggers a search; changing the start date alone does not refresh
    // the list.
    onRefill(m_issuedFrom, [this] { daterangefields::showInitial(m_issuedFrom, m_issuedTo); });
    ui::on(m_issuedTo, &QDateEdit::dateChanged, this, [this] { searchQuietly(); });

    m_search = new SearchPanel(this, QStringLiteral("DBGrid1"),
                               {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                {QStringLiteral("parea"), QStringLiteral("产地")},
                                {QStringLiteral("sastock"), QStringLiteral("安全库存")},
                                {QStringLiteral("qty"), QStringLiteral("当前库存")},
                                {QStringLiteral("xsqty"), QStringLiteral("出库数量")},
                                {QStringLiteral("wdprice"), QStringLiteral("参考价")},
                                {QStringLiteral("chexi"), QStringLiteral("车系")},
                                {QStringLiteral("chexing"), QStringLiteral("车型")}});
    // The query here is built with no warehouse and empty dates, and only its filters are used;
    // each filter change re-runs searchQuietly.
    m_search->addFilters(purchaseorder::partSearchQuery(std::nullopt, {}, {}).filters,
                         [this](bool) { searchQuietly(); });
    m_search->setChoiceSource(QStringLiteral("cbcx"), [] { return parts::seriesValues(dm()); });
    m_search->setChoiceSource(QStringLiteral("cbcxing"), [] { return parts::modelValues(dm()); });
    // A pick opens the line editor for the current found row.
    m_search->setPick([this] { addLineFromGrid(); });
    m_search->setFailureText(QStringLiteral("查询失败。"), MessageIcon::Warning);
    headerGrid()->addWidget(m_search->row(), 2, 0, 1, 7);
    // Odd columns take the extra width; the even ones keep their natural width.
    for (int c : {1, 3, 5})
        headerGrid()->setColumnStretch(c, 1);

    bodyLayout()->addWidget(new QLabel(
        QStringLiteral("  选择查询结果的相应记录双击即可调出录入窗口。                          点击标题排序"), this));
    bodyLayout()->addWidget(m_search->grid(), 1);

    // ---- the lines
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已采购配件"), lineColumns(false),
             [this] { return totalsOf(m_doc); });

    setFlows({
        .deleteLine = {QStringLiteral("purchaseorder.deleteLine"), QStringLiteral("确定删除此记录吗？")},
        .discard = {QStringLiteral("purchaseorder.discard"),
                    QStringLiteral("取消将清除当前采购单已编辑数据，确定取消吗？")},
        .close = {QStringLiteral("purchaseorder.close"), QStringLiteral("确定放弃此采购单吗？"), MessageIcon::Warning},
        .complete = {QStringLiteral("purchaseorder.complete"), QStringLiteral("确定完成吗?"), MessageIcon::Warning},
        .print = {QStringLiteral("purchaseorder.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset =
            [this] {
                // The header starts empty apart from the drawn number; the supplier comes from the
                // binding, and the purchaser and remark come from the document dialog.
                H header;
                header.number = drawNumber(QStringLiteral("CG"));
                m_doc->reset(header);
            },
        .started = [this] { m_search->reset(); },
        .check = [this] { return purchaseorder::checkOrder(m_doc->header(), m_doc->lines()); },
        .post = [this] { return purchaseorder::save(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .posted = [this](const QString&) { m_stored = true; },
        .printDocument =
            [this](const QString& number) {
                // Printing reloads the stored order by number instead of using m_doc, so it prints
                // what save wrote.
                return printing::printStored(dm(), purchaseorder::printRequest(purchaseorder::load(dm(), number)),
                                             this);
            },
    });
}

// Three results are possible. An engaged optional holding nullopt means any warehouse, a
// disengaged one means nothing usable is chosen, and otherwise the inner value is the warehouse
// code.
std::optional<std::optional<int>> PurchaseOrderScreen::chosenWarehouse() const {
    // A ticked 'any warehouse' wins even when a name is also selected.
    if (m_anyWarehouse->isChecked())
        return std::optional<int>();
    const QString name = m_warehouse->currentText().trimmed();
    const std::optional<int> code = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    // A blank name and one the lookup does not know both give the disengaged result; searchParts
    // then warns, and searchQuietly clears the rows.
    if (!code)
        return std::nullopt;
    // The found code is wrapped into the outer optional by the return's conversion, making it
    // engaged.
    return code;
}

void PurchaseOrderScreen::searchQuietly() {
    // The if tests only the outer optional; *warehouse may still be nullopt, which is passed on as
    // the any-warehouse case.
    if (const auto warehouse = chosenWarehouse())
        m_search->run(purchaseorder::partSearchQuery(*warehouse, m_issuedFrom->date(), m_issuedTo->date()));
    else
        m_search->clearRows();
}

void PurchaseOrderScreen::searchParts() {
    // Only the explicit search warns; the quiet path taken on combo, checkbox, filter and date
    // changes just clears the grid.
    if (!chosenWarehouse()) {
        seams::warn(QStringLiteral("请选择仓库或选择“不限仓库”"));
        return;
    }
    searchQuietly();
}

void PurchaseOrderScreen::addLineFromGrid() {
    // Without a current found row there is no part to load, so nothing opens.
    if (m_search->currentRow() < 0)
        return;
    PurchaseOrderLineEditor editor(this);
    // With the document set, the editor's save adds the accepted line to m_doc itself; the screen
    // does nothing after the editor closes.
    editor.setDocument(m_doc);
    editor.setPart(m_search->currentRecord());
    modal::run(editor);
}

void PurchaseOrderScreen::openStoredOrder() {
    // The question is asked only when lines exist; an empty document goes straight to the picker.
    if (hasLines() && !seams::confirm(QStringLiteral("purchaseorder.open"),
                                      QStringLiteral("打开采购单将清空现有编辑，确定打开已保存采购单吗？"),
                                      QStringLiteral("提示"), MessageIcon::Warning))
        return;
    PurchaseOrderPicker picker(this);
    // Cancelling the picker leaves the current document as it was.
    if (modal::run(picker) == QDialog::Accepted)
        openOrder(picker.chosenNumber());
}

void PurchaseOrderScreen::openOrder(const QString& number) {
    const purchaseorder::Stored stored = purchaseorder::load(dm(), number);
    // An empty header is taken as the order no longer being stored; the message is shown and the
    // current document is kept.
    if (stored.header.isEmpty()) {
        seams::warn(QStringLiteral("此采购单已不存在，可能已被删除。"));
        return;
    }
    // The lines are replaced; the warehouse and the parts listed stay.
    const H h = purchaseorder::headerOf(stored);
    m_doc->reset(h);
    m_doc->setLines(purchaseorder::linesOf(stored));
    // The supplier field is pointed at the stored supplier, with the header's ghandset as the
    // Party's phone and the fifth member left empty.
    m_supplier->choose(Party{h.gcode, h.gname, h.glxr, h.ghandset, {}});
}

void PurchaseOrderScreen::newPart() {
    PartEditor editor(this);
    editor.setMode(PartEditor::Mode::PurchaseOrderNew);
    modal::run(editor);
    // The search runs again after the editor closes, accepted or not, so a newly created part can
    // appear in the list.
    searchQuietly();
}

void PurchaseOrderScreen::showHistory() {
    if (m_search->currentRow() < 0)
        return;
    // The history is looked up by the found row's pjcode and parea together.
    const QVariantMap part = m_search->currentRecord();
    const SqlTable receipts = purchaseorder::receiptHistory(dm(), part.value(QStringLiteral("pjcode")).toString(),
                                                            part.value(QStringLiteral("parea")).toString());
    // An empty result only informs; the dialog opens only when there are receipts.
    if (receipts.isEmpty()) {
        seams::inform(QStringLiteral("此配件没有入库记录。"));
        return;
    }
    ReceiptHistoryDialog dialog(part, receipts, this);
    modal::run(dialog);
}

void PurchaseOrderScreen::finishOrder() {
    // With no lines there is nothing to finish, and the dialog does not open.
    if (!hasLines())
        return;
    PurchaseOrderDialog dialog(
        m_doc,
        [this] {
            // m_stored turns true only in the posted callback, so it is cleared before complete
            // and read after it. The dialog closes only when this very call saved; a failed check,
            // a refusal or a declined confirmation leaves it false and the dialog open.
            m_stored = false;
            complete();
            return m_stored;
        },
        this);
    modal::run(dialog);
}

// ---------------------------------------------------------------- line editor

PurchaseOrderLineEditor::PurchaseOrderLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TJH_cgbjFrm"));
    setWindowTitle(QStringLiteral("采购配件编辑"));
    const char* const shown[][3] = {{"pjcode", "edtpjh", "配件编号："}, {"pjname", "edtpjm", "配件名称："},
                                    {"parea", "edtcd", "配件产地："},   {"sastock", "edtaqkc", "安全库存："},
                                    {"qty", "edtdqkc", "当前库存："},   {"units", "edtdw", "单位："}};
    // The part's own data is read-only and takes no focus, so tabbing moves only between the
    // editable fields.
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    const char* const editable[][3] = {{"chexi", "edtcx", "配件车系："},
                                       {"chexing", "edtcxing", "配件车型："},
                                       {"pinpai", "edtpp", "配件品牌："},
                                       {"mbzsl", "edtbzs", "每包装数："}};
    for (const auto& f : editable)
        addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
    // The package count, quantity and price take amount entry; mbzsl is fetched by column because
    // the loop above already made it.
    inputrules::amountEntry(textField(QStringLiteral("mbzsl")));
    inputrules::amountEntry(addText(QStringLiteral("edtcgl"), QStringLiteral("采购数量："), QStringLiteral("cgqty")));
    inputrules::amountEntry(addText(QStringLiteral("edtcgj"), QStringLiteral("采购价格："), QStringLiteral("cgdj")));
    setConfirmingField(QStringLiteral("cgdj"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void PurchaseOrderLineEditor::setPart(const QVariantMap& row) {
    // The line starts from the found row, and setRecord fills the fields from its columns; brand,
    // stock, package count, quantity and price are then set explicitly.
    m_line = purchaseorder::lineFromPart(row);
    setRecord(purchase::columnsOf(m_line));
    setValue(QStringLiteral("pinpai"), m_line.pinpai);
    for (const char* column : {"sastock", "qty", "mbzsl"})
        setValue(QLatin1String(column), numberText(row.value(QLatin1String(column)).toDouble()));
    // Quantity starts at 0, which prepare selects for typing over; price starts from the line's
    // cgdj.
    setValue(QStringLiteral("cgqty"), QStringLiteral("0"));
    setValue(QStringLiteral("cgdj"), m_line.cgdj.toString());
}

void PurchaseOrderLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("cgqty"));
    // With the text selected, the first keystroke replaces the 0 that setPart put there.
    quantity->setFocus();
    quantity->selectAll();
}

bool PurchaseOrderLineEditor::save() {
    QLineEdit* quantity = textField(QStringLiteral("cgqty"));
    // Every refusal warns and returns focus to the quantity, whichever field was at fault.
    auto refuse = [quantity](const QString& text) {
        seams::warn(text);
        quantity->setFocus();
        return false;
    };
    // An empty field counts as zero; other text goes through Decimal::parse. For example, a blank
    // mbzsl gives 0 and passes the package-count test below.
    auto number = [this](const char* column) {
        const QString t = value(QLatin1String(column)).trimmed();
        return t.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(t);
    };
    L line = m_line;
    line.chexi = value(QStringLiteral("chexi")).trimmed();
    line.chexing = value(QStringLiteral("chexing")).trimmed();
    line.pinpai = value(QStringLiteral("pinpai")).trimmed();
    // The duplicate test runs on the line with the edited series, model and brand, before any
    // number is checked.
    if (m_document && m_document->indexOf(line) >= 0)
        return refuse(purchaseorder::alreadyInOrder);
    const std::optional<Decimal> qty = number("cgqty"), price = number("cgdj"), perPackage = number("mbzsl");
    // A blank quantity or price becomes zero and passes this test; what checkLine accepts is
    // decided there.
    if (!qty || !price)
        return refuse(QStringLiteral("采购数量，采购单价不能为零。"));
    if (!perPackage)
        return refuse(QStringLiteral("每包装数“%1”不是有效的数字。").arg(value(QStringLiteral("mbzsl"))));
    line.cgqty = *qty;
    line.cgdj = *price;
    line.mbzsl = *perPackage;
    if (const Outcome check = purchaseorder::checkLine(line); !check)
        return refuse(check.message);
    // addLine can still refuse the line, and that refusal is reported with the same text as the
    // earlier duplicate test.
    if (m_document && !m_document->addLine(line))
        return refuse(purchaseorder::alreadyInOrder);
    // m_line and the saved record change only after the line is in the document, so a refused save
    // leaves them as they were.
    m_line = line;
    setSavedRecord(values());
    return true;
}

// ---------------------------------------------------------------- document dialog

PurchaseOrderDialog::PurchaseOrderDialog(purchaseorder::Document* document, std::function<bool()> finish,
                                         QWidget* parent)
    : FormDialog(parent), m_doc(document), m_finish(std::move(finish)) {
    setObjectName(QStringLiteral("TJH_cgdFrm"));
    setWindowTitle(QStringLiteral("采购单"));
    auto* title = new QLabel(QStringLiteral("采 购 单"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    // Scaling pointSizeF keeps the title in proportion to the inherited font; for example, 9 pt
    // becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    body()->addWidget(title);
    addSection(
        {.fields = {
             {QStringLiteral("cg_no"), QStringLiteral("edtcgdh"), QStringLiteral("采购单号："), FieldRule::ReadOnly},
             {QStringLiteral("cg_date"), QStringLiteral("derq"), QStringLiteral("采购日期："), FieldRule::ReadOnly}}});
    addSection(
        {.caption = QStringLiteral("供应商信息"),
         .fields = {
             {QStringLiteral("gname"), QStringLiteral("cbgys"), QStringLiteral("供应商："), FieldRule::ReadOnly},
             {QStringLiteral("glxr"), QStringLiteral("edtlxr"), QStringLiteral("联系人："), FieldRule::ReadOnly},
             {QStringLiteral("glxphone"), QStringLiteral("edtdh"), QStringLiteral("手  机："), FieldRule::ReadOnly},
             {QStringLiteral("cg_name"), QStringLiteral("cbcgy"), QStringLiteral("采 购 员："), FieldRule::Choice},
             {QStringLiteral("cgremark"), QStringLiteral("edtbz"), QStringLiteral("备  注："), FieldRule::Text}}});
    const H& h = m_doc->header();
    setText(QStringLiteral("cg_no"), h.number);
    // A header with no date yet shows the current time as formatted by dateTimeText; done writes
    // back only the purchaser and the remark.
    setText(QStringLiteral("cg_date"), h.date.isEmpty() ? sqltext::dateTimeText(seams::clock().now()) : h.date);
    setText(QStringLiteral("gname"), h.gname);
    setText(QStringLiteral("glxr"), h.glxr);
    setText(QStringLiteral("glxphone"), h.ghandset);
    setText(QStringLiteral("cgremark"), h.remark);
    entry(QStringLiteral("cgremark"))->setMaxLength(entrylimits::remark);
    QComboBox* purchaser = choice(QStringLiteral("cg_name"));
    // The choices are filled before the list becomes editable and before setEditText, so the
    // header's purchaser shows even when it is not among the employee names.
    setChoices(QStringLiteral("cg_name"), lookups::employeeNames(dm()));
    purchaser->setEditable(true);
    purchaser->lineEdit()->setMaxLength(entrylimits::standard);
    purchaser->setEditText(h.purchaser);
    placement::showWhole(entry(QStringLiteral("cg_no")), placement::Content::DocumentNumber);
    placement::showWhole(entry(QStringLiteral("cg_date")), placement::Content::DateTime);

    auto* lines = new DocumentLineModel(this);
    // The grid is bound to the same document as the screen's tab, adds the brand column, and hides
    // the marked mbzsl column through hideMarkedColumns.
    lines->bind(m_doc, lineColumns(true));
    QTableView* grid = makeReadOnlyGrid(this, lines, QStringLiteral("DBGrid1"));
    hideMarkedColumns(grid, lines);
    fitColumns(grid, 160);
    body()->addWidget(grid, 1);
    // The totals text is taken once, when the dialog is built; m_totals is set only here.
    m_totals = new QLabel(totalsOf(m_doc), this);
    m_totals->setObjectName(QStringLiteral("lbztt"));
    body()->addWidget(m_totals);
    // The first line is selected only when one exists.
    if (m_doc->hasLines())
        grid->selectRow(0);
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("完成"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { done(); });
}

// Returns the label text set in the constructor.
QString PurchaseOrderDialog::totalsText() const { return m_totals->text(); }

void PurchaseOrderDialog::done() {
    const QString purchaser = text(QStringLiteral("cg_name")).trimmed();
    const QString remark = text(QStringLiteral("cgremark")).trimmed();
    // Purchaser and remark go into the header before m_finish runs, so the save made by the
    // screen's complete flow includes them; they stay in the header even if finishing fails.
    m_doc->editHeader([&](H& h) {
        h.purchaser = purchaser;
        h.remark = remark;
    });
    // The dialog is accepted only when m_finish reports a save; otherwise it stays open for
    // another try or for cancelling.
    if (m_finish())
        accept();
}

// ---------------------------------------------------------------- open dialog

PurchaseOrderPicker::PurchaseOrderPicker(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TJH_cgddkFrm"));
    setWindowTitle(QStringLiteral("采购单打开"));
    // The order date fields start empty (no date limit); once both hold a
    // date, the list keeps to the orders of those days.
    auto* dates = new QHBoxLayout;
    // Both edits start at noDate, their minimum, where setSpecialValueText shows a blank; the
    // first gets the 'from' caption because m_dates is still empty at that point.
    for (const char* name : {"derq1", "derq2"}) {
        auto* date = new QDateEdit(this);
        date->setObjectName(QLatin1String(name));
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        date->setMinimumDate(noDate);
        date->setSpecialValueText(QStringLiteral(" "));
        date->setDate(noDate);
        dates->addWidget(new QLabel(m_dates.isEmpty() ? QStringLiteral("日期从：") : QStringLiteral("至"), this));
        dates->addWidget(date);
        m_dates.append(date);
    }
    searchRow()->addLayout(dates);
    setQuery(purchaseorder::orderQuery());
    for (QDateEdit* date : std::as_const(m_dates))
        ui::on(date, &QDateEdit::dateChanged, this, [this] { requery(); });
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cg_no"), QStringLiteral("采购单号")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("cgdhj"), QStringLiteral("采购金额")},
                                        {QStringLiteral("cg_date"), QStringLiteral("采购日期")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")},
                                        {QStringLiteral("cgremark"), QStringLiteral("备注信息")}});
    grid()->setToolTip(QStringLiteral("提示：双击 或 按回车 选定记录"));
    addChooseButtons(QStringLiteral("SpeedButton2"), QStringLiteral("确定"), QStringLiteral("SpeedButton1"),
                     QStringLiteral("退出"));
}

ListFilterValues PurchaseOrderPicker::filterValues() const {
    ListFilterValues values = PickerDialog::filterValues();
    const QDate from = m_dates.value(0)->date(), to = m_dates.value(1)->date();
    // The range is added under the derq1 key only when both dates have moved past noDate. For
    // example, a from date set while the to date stays at noDate gives no date filter.
    if (from > noDate && to > noDate)
        values.insert(QStringLiteral("derq1"), QVariantList{from, to});
    return values;
}

bool PurchaseOrderPicker::mayChoose(const QVariantMap& record) {
    // Both sides are trimmed, so padding in the stored czy does not block the author.
    if (record.value(QStringLiteral("czy")).toString().trimmed() == session::current().czy.trimmed())
        return true;
    seams::warn(purchaseorder::notAuthor);
    return false;
}

// ---------------------------------------------------------------- receipt history

ReceiptHistoryDialog::ReceiptHistoryDialog(const QVariantMap& part, const SqlTable& receipts, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TJH_cglsrkFrm"));
    setWindowTitle(QStringLiteral("历史入库情况"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const char* const shown[][3] = {
        {"pjcode", "edtpjh", "配件编号："}, {"pjname", "edtpjm", "配件名称："}, {"parea", "edtcd", "产地："}};
    // Each caption-and-field pair takes two grid columns in row 0, so the three pairs fill columns
    // 0 to 5.
    int column = 0;
    for (const auto& f : shown) {
        auto* edit = new QLineEdit(part.value(QLatin1String(f[0])).toString().trimmed(), this);
        edit->setObjectName(QLatin1String(f[1]));
        edit->setReadOnly(true);
        auto* caption = new QLabel(QString::fromUtf8(f[2]), this);
        caption->setBuddy(edit);
        fields->addWidget(caption, 0, column++);
        fields->addWidget(edit, 0, column++);
    }
    layout->addLayout(fields);
    // The model shows the receipts that showHistory already read, under the captions set here.
    auto* model = new SqlTableModel(this);
    model->setCaptions({{QStringLiteral("rk_no"), QStringLiteral("入库单号")},
                        {QStringLiteral("gname"), QStringLiteral("供应商")},
                        {QStringLiteral("rkqty"), QStringLiteral("数量")},
                        {QStringLiteral("rkdj"), QStringLiteral("进价")},
                        {QStringLiteral("rk_date"), QStringLiteral("入库日期")}});
    model->setTable(receipts);
    QTableView* grid = makeReadOnlyGrid(this, model, QStringLiteral("DBGrid1"));
    fitColumns(grid, 200);
    layout->addWidget(grid, 1);
}
