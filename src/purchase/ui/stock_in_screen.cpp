#include "purchase/ui/stock_in_screen.h"
#include "app/contact_links.h"
#include "app/session.h"
#include "app/ui/choice_hint.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/shell_helpers.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/log.h"
#include "data/numbering.h"
#include "data/program_folder.h"
#include "masterdata/lookups.h"
#include "masterdata/ui/part_screens.h"
#include "masterdata/ui/supplier_screens.h"
#include "purchase/ui/stock_in_line_editor.h"
#include "purchase/ui/stock_in_viewer.h"
#include "purchase/ui/supplier_picker.h"
#include "reports/ui/document_printer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The supplier list's two fixed entries, before the suppliers' names.
const QString newSupplierEntry = QStringLiteral("...< 新增供应商 >...");
const QString findSupplierEntry = QStringLiteral("...< 查询供应商 >...");
constexpr int firstSupplierName = 2;

const QString pendingPartRefusal = QStringLiteral("当前配件存在于未执行入库单据中，请执行入库后再修改。");

QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

QVariant decimalValue(Decimal d) { return QVariant::fromValue(d); }

}  // namespace

StockInScreen::StockInScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TJH_rkFrm"));
    setWindowTitle(QStringLiteral("配件入库"));
    m_doc = stockin::newDocument(this);

    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("单据打开"), [this] { openStoredDocument(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("入错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成入库"), [this] { complete(); });
    // The spreadsheet import of stock-ins comes later; the button is there but off.
    addToolButton(QStringLiteral("tobjhdr"), QStringLiteral("数据导入"), nullptr)->setEnabled(false);
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("单据取消"), [this] { discard(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    const int entryWidth = placement::widthForCharacters(this, 9);
    m_number = readOnlyField(this, "edtrkdh");
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("daterk"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_supplier = new ElidedComboBox(this, 9);
    m_supplier->setObjectName(QStringLiteral("cbgys"));
    m_contact = readOnlyField(this, "edtlxr");
    m_mobile = readOnlyField(this, "edtdh");
    m_invoiceType = new ElidedComboBox(this, 9);
    m_invoiceType->setObjectName(QStringLiteral("cbfplx"));
    m_taxRate = readOnlyField(this, "edtsl");
    m_purchaser = new ElidedComboBox(this, 9);
    m_purchaser->setObjectName(QStringLiteral("cbcgy"));
    m_purchaser->setEditable(true);
    m_purchaser->lineEdit()->setMaxLength(entrylimits::standard);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edtbz"));
    m_remark->setMaxLength(entrylimits::remark);
    m_warehouse = new ElidedComboBox(this, 9);
    m_warehouse->setObjectName(QStringLiteral("cbck"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edttj"));
    m_search->setToolTip(QStringLiteral("条件可以是：配件编号、名称、型号、规格。"));
    m_search->setPlaceholderText(m_search->toolTip());
    for (QWidget* w : {static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_contact),
                       static_cast<QWidget*>(m_mobile), static_cast<QWidget*>(m_taxRate)})
        w->setMinimumWidth(entryWidth);

    m_numberCaption = addHeaderField(0, 0, QStringLiteral("入库单号："), m_number);
    addHeaderField(0, 2, QStringLiteral("入库日期："), m_date);
    addHeaderField(0, 4, QStringLiteral("供应商："), m_supplier);
    addHeaderField(0, 6, QStringLiteral("联系人："), m_contact);
    addHeaderField(1, 0, QStringLiteral("手  机："), m_mobile);
    addHeaderField(1, 2, QStringLiteral("发票类型："), m_invoiceType);
    addHeaderField(1, 4, QStringLiteral("税    率："), m_taxRate);
    addHeaderField(1, 6, QStringLiteral("采购员："), m_purchaser);
    addHeaderField(2, 0, QStringLiteral("备  注："), m_remark, 3);
    addHeaderField(2, 4, QStringLiteral("需入库仓库："), m_warehouse);
    addHeaderField(3, 0, QStringLiteral("查询条件(F3)："), m_search, 3);

    // A click on the number's caption starts the introduction to this screen.
    m_numberCaption->setCursor(Qt::PointingHandCursor);
    m_numberCaption->setToolTip(QStringLiteral("入库介绍"));
    m_numberCaption->installEventFilter(
        new shellui::PressWatcher([this] { ui::guarded([this] { openIntroduction(); }); }, m_numberCaption));

    // "QQ联系", with the telephone and text-message devices in its menu.
    auto* qq = new QToolButton(this);
    qq->setObjectName(QStringLiteral("RzMenuToolbarButton1"));
    qq->setText(QStringLiteral("QQ联系"));
    qq->setPopupMode(QToolButton::MenuButtonPopup);
    connect(qq, &QToolButton::clicked, this, [this] { ui::guarded([this] { contactByQQ(); }); });
    auto* contacts = new QMenu(qq);
    contacts->setObjectName(QStringLiteral("PopupMenu1"));
    // The telephone and text-message devices are sold by the maker; OK shows its product page.
    auto device = [] {
        if (seams::confirm(QStringLiteral("contact.externalDevice"),
                           QStringLiteral("此功能需外部设备支持，\r\r确定-查看购买方式\r\r取消-返回系统")))
            seams::shell().openDocument(contactlinks::productPage());
    };
    for (const auto& [name, caption] : {std::pair{"N1", "打电话"}, std::pair{"N2", "发短信"}}) {
        QAction* action = contacts->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [device] { ui::guarded(device); });
    }
    qq->setMenu(contacts);
    headerGrid()->addWidget(qq, 2, 6, 1, 2, Qt::AlignLeft);

    auto* partButtons = new QHBoxLayout;
    auto* change = new QPushButton(QStringLiteral("配件资料修改"), this);
    change->setObjectName(QStringLiteral("btnzlxg"));
    auto* add = new QPushButton(QStringLiteral("新增资料中不存在的配件"), this);
    add->setObjectName(QStringLiteral("btnxz"));
    for (QPushButton* b : {change, add}) {
        b->setAutoDefault(false);
        partButtons->addWidget(b);
    }
    partButtons->addStretch();
    headerGrid()->addLayout(partButtons, 3, 4, 1, 4);
    connect(change, &QPushButton::clicked, this, [this] { ui::guarded([this] { changePart(); }); });
    connect(add, &QPushButton::clicked, this, [this] { ui::guarded([this] { newPart(); }); });
    headerGrid()->setColumnStretch(1, 1);
    headerGrid()->setColumnStretch(3, 1);
    headerGrid()->setColumnStretch(5, 1);
    headerGrid()->setColumnStretch(7, 1);

    // ---- the parts to choose from
    auto* hint = new QLabel(
        QStringLiteral("      双击记录 或 按回车 调出配件编辑窗口                             点击标题排序   "), this);
    bodyLayout()->addWidget(hint);
    m_parts = new ListModel(dm(), this);
    m_partsGrid = makeSearchGrid(m_parts, QStringLiteral("dbgkc"),
                                 {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                  {QStringLiteral("parea"), QStringLiteral("产地")},
                                  {QStringLiteral("qty"), QStringLiteral("当前库存")},
                                  {QStringLiteral("costprice"), QStringLiteral("成本价")},
                                  {QStringLiteral("wdprice"), QStringLiteral("参考价")},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("units"), QStringLiteral("单位"), true}});
    bodyLayout()->addWidget(m_partsGrid, 1);
    m_partsGrid->installEventFilter(this);
    connect(m_partsGrid, &QTableView::doubleClicked, this, [this] { ui::guarded([this] { addLineFromGrid(); }); });
    connect(m_parts, &ListModel::queryFailed, this,
            [] { seams::inform(QStringLiteral("查询失败。"), MessageIcon::Warning); });

    // ---- the lines
    using L = stockin::Line;
    auto text = [](QString L::*field) { return [field](const L& l) { return QVariant(l.*field); }; };
    auto number = [](Decimal L::*field) { return [field](const L& l) { return decimalValue(l.*field); }; };
    auto price = [](Decimal stock::Prices::*field) {
        return [field](const L& l) { return decimalValue(l.prices.*field); };
    };
    setLines(
        m_doc, QStringLiteral("dbgrkmx"), QStringLiteral("已选择入库配件"),
        QList<DocumentColumn<L>>{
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
        },
        [this] { return m_doc->hasLines() ? stockin::totalsText(m_doc->totals()) : stockin::emptyTotalsText; });

    setFlows({
        .deleteLine = {QStringLiteral("stockin.deleteLine"), QStringLiteral("确定删除吗？")},
        .discard = {QStringLiteral("stockin.discard"), QStringLiteral("取消将清除当前入库单已编辑数据，确定取消吗？")},
        .close = {QStringLiteral("stockin.close"), QStringLiteral("确定作废此入库单吗？"), MessageIcon::Warning},
        .complete = {QStringLiteral("stockin.complete"), QStringLiteral("确定完成吗？")},
        .print = {QStringLiteral("stockin.print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset = [this] { resetDocument(); },
        .check = [this] { return stockin::checkDocument(m_doc->header(), m_doc->lines()); },
        .post = [this] { return stockin::complete(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .posted = [this](const QString& number) { m_number->setText(number); },
        .printDocument = [this](const QString& number) { return print(number); },
    });

    // ---- what the fields change
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { warehouseChosen(); }); });
    connect(m_supplier, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { supplierActivated(index); }); });
    connect(m_invoiceType, &QComboBox::activated, this, [this] { ui::guarded([this] { invoiceTypeChosen(); }); });
    connect(m_date, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { m_doc->editHeader([&](stockin::Header& h) { h.date = d; }); });
    connect(m_remark, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](stockin::Header& h) { h.remark = t; }); });
    connect(m_purchaser, &QComboBox::editTextChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](stockin::Header& h) { h.purchaser = t; }); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_partsGrid->setFocus(Qt::OtherFocusReason); });
    connect(this, &DocumentScreen::linesChanged, this, [this] { followLines(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
}

// ---------------------------------------------------------------- reset

void StockInScreen::resetDocument() {
    stockin::Header header;
    header.date = seams::clock().now().date();
    try {
        header.number = nextDocumentNumber(dm(), QStringLiteral("RK"));
    } catch (const NumberingError& e) {
        seams::warn(e.message());
    }
    m_doc->reset(header);

    const QSignalBlocker blockDate(m_date), blockRemark(m_remark), blockPurchaser(m_purchaser),
        blockWarehouse(m_warehouse), blockSearch(m_search);
    m_number->setText(header.number);
    m_date->setDate(header.date);
    m_remark->clear();
    m_taxRate->setText(QStringLiteral("0"));
    m_invoiceType->clear();
    m_invoiceType->addItems(lookups::invoiceTypes(dm()));
    m_invoiceType->setCurrentIndex(-1);
    ui::hintWhenEmpty(m_invoiceType, QStringLiteral("基础信息→发票类型"));
    m_invoiceType->setEnabled(false);
    m_purchaser->clear();
    m_purchaser->addItems(lookups::employeeNames(dm()));
    m_purchaser->setCurrentIndex(-1);
    m_purchaser->setEditText(QString());
    m_supplier->clear();
    m_supplier->addItems(QStringList{newSupplierEntry, findSupplierEntry} + stockin::supplierNames(dm()));
    m_supplier->setCurrentIndex(-1);
    m_contact->clear();
    m_mobile->clear();
    m_warehouse->clear();
    m_warehouse->addItems(lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(m_warehouse->count() > 0 ? 0 : -1);
    m_warehouse->setEnabled(true);
    m_search->clear();
    warehouseChosen();
}

// ---------------------------------------------------------------- header choices

void StockInScreen::warehouseChosen() {
    const QString name = m_warehouse->currentText().trimmed();
    const std::optional<int> code = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    m_doc->editHeader([&](stockin::Header& h) {
        h.kfcode = code;
        h.kfname = code ? name : QString();
    });
    // Lines brought in before the warehouse was chosen take its price bands.
    if (m_doc->hasLines() && code) {
        QList<stockin::Line> lines = m_doc->lines();
        stockin::applyBands(dm(), name, lines);
        m_doc->setLines(lines);
    }
    searchParts();
}

void StockInScreen::searchParts() {
    const std::optional<int> code = m_doc->header().kfcode;
    m_parts->setQuery(stockin::partSearchQuery(code.value_or(-1)));
    m_parts->setFilterValues({{QStringLiteral("edttj"), m_search->text().trimmed()}});
    m_parts->reloadOrReport();
}

void StockInScreen::setSupplier(const std::optional<stockin::Supplier>& s) {
    const QSignalBlocker block(m_supplier);
    if (!s) {
        m_supplier->setCurrentIndex(-1);
        m_contact->clear();
        m_mobile->clear();
        m_doc->editHeader([](stockin::Header& h) {
            h.gcode.clear();
            h.gname.clear();
            h.glxr.clear();
            h.ghandset.clear();
            h.qqcode.clear();
        });
        return;
    }
    int index = -1;
    for (int i = firstSupplierName; i < m_supplier->count() && index < 0; ++i)
        if (m_supplier->itemText(i) == s->gname)
            index = i;
    if (index < 0) {
        m_supplier->addItem(s->gname);
        index = m_supplier->count() - 1;
    }
    m_supplier->setCurrentIndex(index);
    m_contact->setText(s->glxr);
    m_mobile->setText(s->ghandset);
    m_doc->editHeader([&](stockin::Header& h) {
        h.gcode = s->gcode;
        h.gname = s->gname;
        h.glxr = s->glxr;
        h.ghandset = s->ghandset;
        h.qqcode = s->qqcode;
    });
}

void StockInScreen::supplierActivated(int index) {
    if (index == 0) {
        SupplierEditor editor(this);
        editor.setMode(SupplierEditor::Mode::StockInNew);
        if (modal::run(editor) == QDialog::Accepted)
            setSupplier(stockin::supplierFromRow(editor.savedRecord()));
        else
            setSupplier(std::nullopt);
        return;
    }
    if (index == 1) {
        SupplierPicker picker(this);
        picker.setCaller(SupplierPicker::Caller::StockIn);
        if (modal::run(picker) == QDialog::Accepted)
            setSupplier(picker.chosenSupplier());
        else
            setSupplier(std::nullopt);
        return;
    }
    // A name from the list stands for the one supplier of exactly that name.
    const Posted<stockin::Supplier> found = stockin::supplierByName(dm(), m_supplier->itemText(index));
    if (!found) {
        setSupplier(std::nullopt);
        seams::inform(found.message);
        return;
    }
    setSupplier(found.value);
}

void StockInScreen::invoiceTypeChosen() {
    const QString type = m_invoiceType->currentText().trimmed();
    const std::optional<Decimal> rate = lookups::taxRate(dm(), type);
    m_doc->editHeader([&](stockin::Header& h) {
        h.fplb = rate ? type : QString();
        h.taxRate = rate;
    });
    m_taxRate->setText(rate ? rate->toString() : QStringLiteral("0"));
}

void StockInScreen::followLines() {
    const bool lines = m_doc->hasLines();
    m_warehouse->setEnabled(!lines);
    m_invoiceType->setEnabled(lines);
    if (lines)
        return;
    // Without lines there is nothing to tax: the invoice type is chosen again.
    m_invoiceType->setCurrentIndex(-1);
    m_taxRate->setText(QStringLiteral("0"));
    if (!m_doc->header().fplb.isEmpty() || m_doc->header().taxRate)
        m_doc->editHeader([](stockin::Header& h) {
            h.fplb.clear();
            h.taxRate.reset();
        });
}

// ---------------------------------------------------------------- lines

bool StockInScreen::readyForLines() {
    if (!m_doc->header().gcode.isEmpty() && !m_warehouse->currentText().trimmed().isEmpty())
        return true;
    // The focus moves first, so it does not come back to the grid afterwards.
    m_warehouse->setFocus(Qt::OtherFocusReason);
    seams::inform(QStringLiteral("请选择供应商、仓库。"));
    return false;
}

void StockInScreen::addLineFromGrid() {
    if (m_parts->rowCount() == 0 || !readyForLines())
        return;
    const QModelIndex current = m_partsGrid->currentIndex();
    const QVariantMap row = m_parts->rowMap(current.isValid() ? current.row() : 0);
    openLineEditor(stockin::lineStart(dm(), row));
}

void StockInScreen::openLineEditor(const stockin::LineStart& opening) {
    StockInLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(opening, m_warehouse->currentText().trimmed());
    modal::run(editor);
}

void StockInScreen::newPart() {
    if (m_warehouse->currentText().trimmed().isEmpty() || !m_doc->header().kfcode) {
        seams::inform(QStringLiteral("请选择仓库。"));
        m_warehouse->setFocus(Qt::OtherFocusReason);
        return;
    }
    PartEditor editor(this);
    editor.setMode(PartEditor::Mode::StockInNew);
    editor.setStockInWarehouse(*m_doc->header().kfcode, m_warehouse->currentText().trimmed());
    // Each part created opens the line editor on it; the part editor stays
    // open behind it for the next part.
    editor.setStockInLineWriteBack(
        [this](const parts::NewPartLine& part) { openLineEditor(StockInLineEditor::startFromNewPart(part)); });
    modal::run(editor);
    searchParts();
}

void StockInScreen::changePart() {
    if (m_warehouse->currentText().trimmed().isEmpty()) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    if (m_parts->rowCount() == 0)
        return;
    const QModelIndex current = m_partsGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const QString code = m_parts->text(row, QStringLiteral("pjcode"));
    const QString area = m_parts->text(row, QStringLiteral("parea"));
    stockin::Line key;
    key.pjcode = code;
    key.parea = area;
    if (m_doc->indexOf(key) >= 0 || stockin::inPendingStockIn(dm(), code, area)) {
        seams::inform(pendingPartRefusal);
        return;
    }
    const SqlTable part = parts::byKey(dm(), code, area);
    if (part.isEmpty())
        return;
    PartEditor editor(this);
    editor.setMode(PartEditor::Mode::StockInEdit);
    editor.setRecord(part.rowMap(0));
    editor.setPartWriteBack([this](const QString& newCode, const QString& newArea, const QString&) {
        searchParts();
        locatePart(newCode, newArea);
    });
    modal::run(editor);
}

void StockInScreen::locatePart(const QString& code, const QString& area) {
    int row = -1;
    try {
        row = m_parts->findRow({{QStringLiteral("pjcode"), code}, {QStringLiteral("parea"), area}});
    } catch (const SqlError& e) {
        applog::sqlFailure(windowTitle(), e);
    }
    if (row >= 0)
        m_partsGrid->selectRow(row);
}

// ---------------------------------------------------------------- completion and printing

bool StockInScreen::print(const QString& number) {
    const printing::PrintResult r = printing::printDocument(dm(), stockin::printRequest(stockin::load(dm(), number)),
                                                            printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

void StockInScreen::openStoredDocument() {
    StockInDocumentPicker picker(this);
    if (modal::run(picker) != QDialog::Accepted)
        return;
    StockInViewer viewer(this);
    if (viewer.load(picker.chosenNumber()))
        modal::run(viewer);
}

// ---------------------------------------------------------------- the rest

void StockInScreen::openIntroduction() {
    const QString program = programfolder::file(QStringLiteral("demo/入库介绍.exe"));
    if (QFileInfo(program).isFile())
        seams::shell().openDocument(program);
}

void StockInScreen::contactByQQ() {
    const QString link = contactlinks::qqChatLink(m_doc->header().qqcode);
    if (link.isEmpty()) {
        seams::warn(QStringLiteral("QQ号不存在。"));
        return;
    }
    seams::shell().openDocument(link);
}

bool StockInScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_partsGrid) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::guarded([this] { addLineFromGrid(); });
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Coming back to the window or from a menu is not entering the grid.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ui::guarded([this] { readyForLines(); });
        }
    }
    return DocumentScreen::eventFilter(watched, event);
}
