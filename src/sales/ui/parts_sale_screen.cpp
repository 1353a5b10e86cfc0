#include "sales/ui/parts_sale_screen.h"
#include "app/contact_links.h"
#include "app/permissions.h"
#include "app/session.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/shell_helpers.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/program_folder.h"
#include "masterdata/lookups.h"
#include "masterdata/parts.h"
#include "masterdata/ui/customer_screens.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/part_information_dialog.h"
#include "sales/ui/quotation_open_dialog.h"
#include "sales/ui/sale_customer_picker.h"
#include "sales/ui/sale_line_editors.h"
#include "stock/stock_service.h"

#include <QCheckBox>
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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int firstCustomerName = 2;

using outgoingui::readOnlyField;

}  // namespace

PartsSaleScreen::PartsSaleScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TXH_pjxsFrm"));
    setWindowTitle(QStringLiteral("配件销售"));
    m_doc = sales::newSaleDocument(this);

    // "全部取消" starts afresh without a question.
    addToolButton(QStringLiteral("ToolButton8"), QStringLiteral("全部取消"), [this] { reset(); });
    addToolButton(QStringLiteral("ToolButton7"), QStringLiteral("单据导入"), [this] { importQuotation(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"), [this] { showPartInformation(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("售错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成销售"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    const int entryWidth = placement::widthForCharacters(this, 9);
    m_number = readOnlyField(this, "edtxsdh");
    m_date = outgoingui::dateField(this, "edtrq");
    m_customer = new ElidedComboBox(this, 9);
    m_customer->setObjectName(QStringLiteral("cbkh"));
    m_contact = readOnlyField(this, "edtdw");
    m_phone = readOnlyField(this, "edtdh");
    m_invoiceType = new ElidedComboBox(this, 9);
    m_invoiceType->setObjectName(QStringLiteral("cbfp"));
    m_taxRate = readOnlyField(this, "edtsl");
    m_remark = outgoingui::remarkField(this);
    m_salesman = new ElidedComboBox(this, 9);
    m_salesman->setObjectName(QStringLiteral("cbywy"));
    m_salesman->setEditable(true);
    m_salesman->lineEdit()->setMaxLength(entrylimits::standard);
    for (QWidget* w : {static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_contact),
                       static_cast<QWidget*>(m_phone), static_cast<QWidget*>(m_taxRate)})
        w->setMinimumWidth(entryWidth);

    addHeaderField(0, 0, QStringLiteral("客户名称："), m_customer);
    addHeaderField(0, 2, QStringLiteral("联系人/单位："), m_contact);
    addHeaderField(0, 4, QStringLiteral("手机："), m_phone);
    QLabel* invoiceCaption = addHeaderField(1, 0, QStringLiteral("发票类型："), m_invoiceType);
    addHeaderField(1, 2, QStringLiteral("税率："), m_taxRate);
    addHeaderField(1, 4, QStringLiteral("业 务 员："), m_salesman);
    addHeaderField(2, 0, QStringLiteral("销售单号："), m_number);
    addHeaderField(2, 2, QStringLiteral("销售日期："), m_date);
    addHeaderField(2, 4, QStringLiteral("备注信息："), m_remark);

    // A click on "发票类型：" starts the introduction to this screen.
    invoiceCaption->setCursor(Qt::PointingHandCursor);
    invoiceCaption->installEventFilter(new shellui::PressWatcher(
        [] {
            ui::guarded([] {
                const QString program = programfolder::file(QStringLiteral("demo/销售介绍.exe"));
                if (QFileInfo(program).isFile())
                    seams::shell().openDocument(program);
            });
        },
        invoiceCaption));

    auto* qq = new QToolButton(this);
    qq->setObjectName(QStringLiteral("RzMenuToolbarButton1"));
    qq->setText(QStringLiteral("QQ联系"));
    qq->setPopupMode(QToolButton::MenuButtonPopup);
    connect(qq, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            const QString link = contactlinks::qqChatLink(m_doc->header().qqcode);
            if (link.isEmpty())
                seams::warn(QStringLiteral("QQ号不存在。"));
            else
                seams::shell().openDocument(link);
        });
    });
    auto* contacts = new QMenu(qq);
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
    headerGrid()->addWidget(qq, 0, 6, Qt::AlignLeft);
    for (int c : {1, 3, 5})
        headerGrid()->setColumnStretch(c, 1);

    // ---- the search
    outgoingui::SearchRow search(this);
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_series = outgoingui::filterBox(this, "cbcx");
    m_model = outgoingui::filterBox(this, "cbcxing");
    m_search = outgoingui::searchField(this, "edtqttj", QStringLiteral("条件可以是：配件编号、名称、型号、规格。"));
    m_priceChoice = new QComboBox(this);
    m_priceChoice->setObjectName(QStringLiteral("cbmrjg"));
    m_priceChoice->addItems({QStringLiteral("零售价"), QStringLiteral("批发价")});
    m_withEmpty = outgoingui::checkBox(this, QStringLiteral("包括库存数量为零的"), "chc0");
    m_showCost = outgoingui::checkBox(this, QStringLiteral("查看成本价"), "chccbj");
    search.add(QStringLiteral("仓库名称："), m_warehouse);
    search.add(QStringLiteral("配件车系："), m_series);
    search.add(QStringLiteral("配件车型："), m_model);
    search.add(QStringLiteral("其他条件："), m_search);
    search.add(QStringLiteral("默认价格："), m_priceChoice);
    search.addWidgets({m_withEmpty, m_showCost});
    QPushButton* query = search.addQueryButton();
    search.placeIn(bodyLayout());

    m_parts = new ListModel(dm(), this);
    m_partsGrid = makeSearchGrid(m_parts, QStringLiteral("DBGrid1"),
                                 {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                  {QStringLiteral("parea"), QStringLiteral("产地")},
                                  {QStringLiteral("qty"), QStringLiteral("数量")},
                                  {QStringLiteral("units"), QStringLiteral("单位")},
                                  {QStringLiteral("costprice"), QStringLiteral("成本价"), true},
                                  {QStringLiteral("xsprice"), QStringLiteral("零售价")},
                                  {QStringLiteral("pfprice"), QStringLiteral("批发价"), true},
                                  {QStringLiteral("dlprice"), QStringLiteral("代理价"), true},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("hplace"), QStringLiteral("货位")}});
    bodyLayout()->addWidget(m_partsGrid, 1);
    m_partsGrid->installEventFilter(this);
    connect(m_partsGrid, &QTableView::doubleClicked, this, [this] { ui::guarded([this] { addLineFromGrid(); }); });
    connect(m_parts, &ListModel::queryFailed, this, [] { seams::inform(QStringLiteral("查询失败。")); });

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
        .reset = [this] { resetDocument(); },
        .check = [this] { return sales::checkSale(m_doc->header(), m_doc->lines()); },
        .post = [this] { return sales::completeSale(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .posted = [this](const QString& number) { m_number->setText(number); },
        .printDocument = [this](const QString& number) { return print(number); },
    });

    // ---- what the fields change
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { warehouseChosen(); }); });
    connect(m_customer, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { customerActivated(index); }); });
    connect(m_invoiceType, &QComboBox::activated, this, [this] { ui::guarded([this] { invoiceTypeChosen(); }); });
    connect(m_date, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { m_doc->editHeader([&](sales::Header& h) { h.date = d; }); });
    connect(m_remark, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](sales::Header& h) { h.remark = t; }); });
    connect(m_salesman, &QComboBox::editTextChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](sales::Header& h) { h.jbr = t; }); });
    for (QComboBox* box : {m_series, m_model})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_withEmpty, &QCheckBox::toggled, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(query, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_priceChoice, &QComboBox::currentIndexChanged, this, [this] { priceChoiceChanged(); });
    connect(m_showCost, &QCheckBox::toggled, this, [this] { costShownChanged(); });
}

// ---------------------------------------------------------------- reset

void PartsSaleScreen::resetDocument() {
    sales::Header header;
    header.date = seams::clock().now().date();
    try {
        header.number = nextDocumentNumber(dm(), QStringLiteral("XS"));
    } catch (const NumberingError& e) {
        seams::warn(e.message());
    }
    const QStringList invoiceTypes = lookups::invoiceTypes(dm());
    if (!invoiceTypes.isEmpty()) {
        header.fplx = invoiceTypes.first();
        header.taxRate = lookups::taxRate(dm(), header.fplx);
        if (!header.taxRate)
            header.fplx.clear();
    }
    // The customer is forgotten as well: the next sale chooses its own.
    m_doc->reset(header);

    const QSignalBlocker b1(m_date), b2(m_remark), b3(m_salesman), b4(m_warehouse), b5(m_search), b6(m_series),
        b7(m_model), b8(m_withEmpty), b9(m_customer);
    m_number->setText(header.number);
    m_date->setDate(header.date);
    m_remark->clear();
    m_contact->clear();
    m_phone->clear();
    m_customer->clear();
    m_customer->addItems(QStringList{sales::newCustomerEntry, sales::findCustomerEntry} + sales::customerNames(dm()));
    m_customer->setCurrentIndex(-1);
    m_invoiceType->clear();
    m_invoiceType->addItems(invoiceTypes);
    m_invoiceType->setCurrentIndex(invoiceTypes.isEmpty() ? -1 : 0);
    m_taxRate->setText(header.taxRate ? header.taxRate->toString() : QStringLiteral("0"));
    m_salesman->clear();
    m_salesman->addItems(lookups::employeeNames(dm()));
    m_salesman->setCurrentIndex(-1);
    m_salesman->setEditText(QString());
    m_warehouse->clear();
    m_warehouse->addItems(lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(-1);
    m_series->clear();
    m_series->addItems(QStringList{QString()} + parts::seriesValues(dm()));
    m_series->setCurrentIndex(-1);
    m_model->clear();
    m_model->addItems(QStringList{QString()} + parts::modelValues(dm()));
    m_model->setCurrentIndex(-1);
    m_search->clear();
    m_withEmpty->setChecked(false);
    const bool mayShowCost = permissions::currentHolds(QStringLiteral("T01"));
    m_showCost->setVisible(mayShowCost);
    if (!mayShowCost)
        m_showCost->setChecked(false);
    costShownChanged();
    priceChoiceChanged();
    m_parts->clear();
}

// ---------------------------------------------------------------- header choices

void PartsSaleScreen::warehouseChosen() {
    const QString name = m_warehouse->currentText().trimmed();
    const std::optional<int> code = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    m_doc->editHeader([&](sales::Header& h) {
        h.kfcode = code;
        h.kfname = code ? name : QString();
    });
    searchParts();
}

void PartsSaleScreen::searchParts() {
    const std::optional<int> code = m_doc->header().kfcode;
    if (!code) {
        m_parts->clear();
        return;
    }
    m_parts->setQuery(sales::partSearchQuery(*code));
    m_parts->setFilterValues({{QStringLiteral("cbcx"), m_series->currentText().trimmed()},
                              {QStringLiteral("cbcxing"), m_model->currentText().trimmed()},
                              {QStringLiteral("edtqttj"), m_search->text().trimmed()},
                              {QStringLiteral("chc0"), m_withEmpty->isChecked()}});
    m_parts->reloadOrReport();
    priceChoiceChanged();
    costShownChanged();
}

void PartsSaleScreen::setCustomer(const std::optional<sales::Customer>& c) {
    const QSignalBlocker block(m_customer);
    if (!c) {
        m_customer->setCurrentIndex(-1);
        m_contact->clear();
        m_phone->clear();
        m_doc->editHeader([](sales::Header& h) {
            h.khcode.clear();
            h.khmc.clear();
            h.lxr1.clear();
            h.phone.clear();
            h.qqcode.clear();
        });
        return;
    }
    int index = -1;
    for (int i = firstCustomerName; i < m_customer->count() && index < 0; ++i)
        if (m_customer->itemText(i) == c->khmc)
            index = i;
    if (index < 0) {
        m_customer->addItem(c->khmc);
        index = m_customer->count() - 1;
    }
    m_customer->setCurrentIndex(index);
    m_contact->setText(c->lxr1);
    m_phone->setText(c->phone);
    m_doc->editHeader([&](sales::Header& h) {
        h.khcode = c->khcode;
        h.khmc = c->khmc;
        h.lxr1 = c->lxr1;
        h.phone = c->phone;
        h.qqcode = c->qqcode;
    });
}

void PartsSaleScreen::customerActivated(int index) {
    if (index == 0) {
        CustomerEditor editor(this);
        editor.setMode(CustomerEditor::Mode::SaleNew);
        editor.clearFields();
        if (modal::run(editor) == QDialog::Accepted)
            setCustomer(sales::customerFromRow(editor.savedRecord()));
        else
            setCustomer(std::nullopt);
        return;
    }
    if (index == 1) {
        SaleCustomerPicker picker(this);
        picker.setMode(SaleCustomerPicker::Mode::Sale);
        if (modal::run(picker) == QDialog::Accepted)
            setCustomer(picker.chosenCustomer());
        else
            setCustomer(std::nullopt);
        return;
    }
    // A name from the list stands for the one customer of exactly that name.
    const Posted<sales::Customer> found = sales::customerByName(dm(), m_customer->itemText(index));
    if (!found) {
        setCustomer(std::nullopt);
        seams::inform(found.message);
        return;
    }
    setCustomer(found.value);
}

void PartsSaleScreen::invoiceTypeChosen() {
    const QString type = m_invoiceType->currentText().trimmed();
    const std::optional<Decimal> rate = lookups::taxRate(dm(), type);
    m_doc->editHeader([&](sales::Header& h) {
        h.fplx = rate ? type : QString();
        h.taxRate = rate;
    });
    m_taxRate->setText(rate ? rate->toString() : QStringLiteral("0"));
}

void PartsSaleScreen::priceChoiceChanged() {
    const int retail = m_parts->columnIndex(QStringLiteral("xsprice"));
    const int wholesale = m_parts->columnIndex(QStringLiteral("pfprice"));
    const bool useWholesale = m_priceChoice->currentIndex() == 1;
    if (retail >= 0)
        m_partsGrid->setColumnHidden(retail, useWholesale);
    if (wholesale >= 0)
        m_partsGrid->setColumnHidden(wholesale, !useWholesale);
}

void PartsSaleScreen::costShownChanged() {
    const int cost = m_parts->columnIndex(QStringLiteral("costprice"));
    if (cost >= 0)
        m_partsGrid->setColumnHidden(cost, !(m_showCost->isVisible() && m_showCost->isChecked()));
}

// ---------------------------------------------------------------- lines

bool PartsSaleScreen::readyForLines() {
    if (!m_doc->header().khcode.isEmpty() && m_doc->header().kfcode)
        return true;
    m_warehouse->setFocus(Qt::OtherFocusReason);
    seams::inform(QStringLiteral("请选择客户名称、仓库。"));
    return false;
}

void PartsSaleScreen::addLineFromGrid() {
    if (!m_doc->header().kfcode || m_parts->rowCount() == 0) {
        m_warehouse->setFocus(Qt::OtherFocusReason);
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    if (!readyForLines())
        return;
    const QModelIndex current = m_partsGrid->currentIndex();
    const QVariantMap row = m_parts->rowMap(current.isValid() ? current.row() : 0);
    const bool wholesale = m_priceChoice->currentIndex() == 1;
    const sales::Line line = sales::lineFromStockRow(row, *m_doc->header().kfcode, wholesale, stock::costLayers(dm()));
    const std::optional<Decimal> floor =
        sales::priceFloor(line.costprice, sales::operatorDeviation(dm(), session::current().xh));
    SaleLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(line, row.value(QStringLiteral("qty")).toDouble(), m_doc->header().kfname,
                      sales::lastPrice(dm(), m_doc->header().khcode, line.pjcode, line.parea), floor);
    modal::run(editor);
}

void PartsSaleScreen::showPartInformation() {
    if (m_parts->rowCount() == 0)
        return;
    const QModelIndex current = m_partsGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    PartInformationDialog dialog(this);
    if (dialog.load(m_parts->text(row, QStringLiteral("pjcode")), m_parts->text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

void PartsSaleScreen::importQuotation() {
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
    if (q.czy != session::current().czy.trimmed()) {
        seams::inform(QStringLiteral("非本操作员。"));
        return;
    }
    // The quotation's customer, code and name together, takes the place of
    // the one shown (the dialog lists every customer's quotations), and its
    // lines replace the sale's.
    setCustomer(q.customer);
    m_doc->setLines(q.lines);
}

// ---------------------------------------------------------------- printing

bool PartsSaleScreen::print(const QString& number) {
    const printing::PrintResult r = printing::printDocument(dm(), sales::printRequest(sales::load(dm(), number)),
                                                            printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

bool PartsSaleScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_partsGrid) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui::guarded([this] { addLineFromGrid(); });
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ui::guarded([this] { readyForLines(); });
        }
    }
    return DocumentScreen::eventFilter(watched, event);
}
