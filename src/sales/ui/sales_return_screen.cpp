#include "sales/ui/sales_return_screen.h"
#include "app/session.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/numbering.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/sale_customer_picker.h"
#include "sales/ui/sale_line_editors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int firstCustomerName = 1;

using outgoingui::readOnlyField;

}  // namespace

SalesReturnScreen::SalesReturnScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TXH_pjthFrm"));
    setWindowTitle(QStringLiteral("配件退货"));
    m_doc = sales::newReturnDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("错误删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成退货"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出查询"), [this] { closeScreen(); });

    // ---- header
    const int entryWidth = placement::widthForCharacters(this, 9);
    m_number = readOnlyField(this, "edtthdh");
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
    addHeaderField(0, 0, QStringLiteral("退货单号："), m_number);
    addHeaderField(0, 2, QStringLiteral("退货日期："), m_date);
    addHeaderField(0, 4, QStringLiteral("客户名称："), m_customer);
    addHeaderField(1, 0, QStringLiteral("联系人/单位："), m_contact);
    addHeaderField(1, 2, QStringLiteral("手机："), m_phone);
    addHeaderField(1, 4, QStringLiteral("发票类型："), m_invoiceType);
    addHeaderField(2, 0, QStringLiteral("税率："), m_taxRate);
    addHeaderField(2, 2, QStringLiteral("业 务 员："), m_salesman);
    addHeaderField(2, 4, QStringLiteral("备注信息："), m_remark);
    for (int c : {1, 3, 5})
        headerGrid()->setColumnStretch(c, 1);

    // ---- the customer's sales
    outgoingui::SearchRow search(this);
    m_from = outgoingui::dateField(this, "derq1");
    m_to = outgoingui::dateField(this, "derq2");
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_search = outgoingui::searchField(this, "edttj", QStringLiteral("输入配件编号、名称、拼音码查询"));
    search.addDateRange(QStringLiteral("销售日期："), m_from, QStringLiteral("至"), m_to);
    search.add(QStringLiteral("仓库名称："), m_warehouse);
    search.add(QStringLiteral("查询条件："), m_search);
    QPushButton* query = search.addQueryButton();
    search.placeIn(bodyLayout());

    m_sales = new ListModel(dm(), this);
    m_salesGrid = makeSearchGrid(m_sales, QStringLiteral("DBGrid1"),
                                 {{QStringLiteral("kfname"), QStringLiteral("仓库")},
                                  {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                  {QStringLiteral("parea"), QStringLiteral("产地")},
                                  {QStringLiteral("xsprice"), QStringLiteral("单价")},
                                  {QStringLiteral("xsqty"), QStringLiteral("数量")},
                                  {QStringLiteral("units"), QStringLiteral("单位")},
                                  {QStringLiteral("xsjine"), QStringLiteral("金额")},
                                  {QStringLiteral("xs_no"), QStringLiteral("单号")},
                                  {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                  {QStringLiteral("xs_date"), QStringLiteral("日期")},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                  {QStringLiteral("czy"), QStringLiteral("操作员")}});
    bodyLayout()->addWidget(m_salesGrid, 1);
    connect(m_salesGrid, &QTableView::doubleClicked, this, [this] { ui::guarded([this] { addLineFromGrid(); }); });
    connect(m_sales, &ListModel::queryFailed, this, [] { seams::inform(QStringLiteral("查询错误。")); });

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
        .reset = [this] { resetDocument(); },
        .check = [this] { return sales::checkReturn(m_doc->header(), m_doc->lines()); },
        .post = [this] { return sales::completeReturn(dm(), m_doc->header(), m_doc->lines(), session::current().czy); },
        .posted = [this](const QString& number) { m_number->setText(number); },
        .printDocument = [this](const QString& number) { return print(number); },
    });

    connect(m_customer, &QComboBox::activated, this,
            [this](int index) { ui::guarded([this, index] { customerActivated(index); }); });
    connect(m_invoiceType, &QComboBox::activated, this, [this] { ui::guarded([this] { invoiceTypeChosen(); }); });
    connect(m_date, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { m_doc->editHeader([&](sales::Header& h) { h.date = d; }); });
    connect(m_remark, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](sales::Header& h) { h.remark = t; }); });
    connect(m_salesman, &QComboBox::editTextChanged, this,
            [this](const QString& t) { m_doc->editHeader([&](sales::Header& h) { h.jbr = t; }); });
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        if (!m_doc->header().khcode.isEmpty())
            ui::guarded([this] { searchSales(); });
    });
    connect(query, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchSales(); }); });
    connect(this, &DocumentScreen::linesChanged, this, [this] { followLines(); });
}

void SalesReturnScreen::resetDocument() {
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
    m_doc->reset(header);

    const QSignalBlocker b1(m_date), b2(m_remark), b3(m_salesman), b4(m_search), b5(m_customer);
    m_number->setText(header.number);
    m_date->setDate(header.date);
    m_from->setDate(header.date.addDays(-30));
    m_to->setDate(header.date);
    m_remark->clear();
    m_contact->clear();
    m_phone->clear();
    m_customer->clear();
    m_customer->addItems(QStringList{sales::findCustomerEntry} + sales::customerNames(dm()));
    m_customer->setCurrentIndex(-1);
    m_customer->setEnabled(true);
    m_invoiceType->clear();
    m_invoiceType->addItems(invoiceTypes);
    m_invoiceType->setCurrentIndex(invoiceTypes.isEmpty() ? -1 : 0);
    m_taxRate->setText(header.taxRate ? header.taxRate->toString() : QStringLiteral("0"));
    m_salesman->clear();
    m_salesman->addItems(lookups::employeeNames(dm()));
    m_salesman->setCurrentIndex(-1);
    m_salesman->setEditText(QString());
    m_warehouse->clear();
    m_warehouse->addItems(QStringList{QString()} + lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(-1);
    m_search->clear();
    m_sales->clear();
}

void SalesReturnScreen::setCustomer(const std::optional<sales::Customer>& c) {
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
        m_sales->clear();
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
    searchSales();
}

void SalesReturnScreen::customerActivated(int index) {
    if (index == 0) {
        SaleCustomerPicker picker(this);
        picker.setMode(SaleCustomerPicker::Mode::Return);
        if (modal::run(picker) == QDialog::Accepted)
            setCustomer(picker.chosenCustomer());
        else
            setCustomer(std::nullopt);
        return;
    }
    const Posted<sales::Customer> found = sales::customerByName(dm(), m_customer->itemText(index));
    if (!found) {
        setCustomer(std::nullopt);
        seams::inform(found.message);
        return;
    }
    setCustomer(found.value);
}

void SalesReturnScreen::invoiceTypeChosen() {
    const QString type = m_invoiceType->currentText().trimmed();
    const std::optional<Decimal> rate = lookups::taxRate(dm(), type);
    m_doc->editHeader([&](sales::Header& h) {
        h.fplx = rate ? type : QString();
        h.taxRate = rate;
    });
    m_taxRate->setText(rate ? rate->toString() : QStringLiteral("0"));
}

void SalesReturnScreen::searchSales() {
    const QString code = m_doc->header().khcode;
    if (code.isEmpty() || !m_from->date().isValid() || !m_to->date().isValid()) {
        seams::inform(QStringLiteral("请选择要查询的客户和日期段。"));
        return;
    }
    m_sales->setQuery(sales::returnSearchQuery(code));
    m_sales->setFilterValues({{QStringLiteral("derq1"), QVariantList{m_from->date(), m_to->date()}},
                              {QStringLiteral("cbck"), m_warehouse->currentText().trimmed()},
                              {QStringLiteral("edttj"), m_search->text().trimmed()}});
    m_sales->reloadOrReport();
}

void SalesReturnScreen::addLineFromGrid() {
    const QModelIndex current = m_salesGrid->currentIndex();
    if (!current.isValid() || m_sales->rowCount() == 0)
        return;
    const QVariantMap row = m_sales->rowMap(current.row());
    // Earlier returns (negative quantities) are not returned again.
    if (Decimal::fromVariant(row.value(QStringLiteral("xsqty"))) <= Decimal())
        return;
    if (m_doc->hasLines() && row.value(QStringLiteral("khcode")).toString().trimmed() != m_doc->header().khcode) {
        seams::inform(QStringLiteral("客户不同。"));
        return;
    }
    const sales::Line line = sales::lineFromSaleRow(row);
    const bool directAlready = std::any_of(m_doc->lines().cbegin(), m_doc->lines().cend(),
                                           [](const sales::Line& l) { return l.kfcode == -1; });
    if (m_doc->hasLines() && (line.kfcode == -1 || directAlready)) {
        seams::inform(QStringLiteral("随进随销配件需单独退货。"));
        return;
    }
    ReturnLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(line, row.value(QStringLiteral("kfname")).toString().trimmed(),
                      sales::netBought(dm(), m_doc->header().khcode, line.pjcode, line.parea));
    modal::run(editor);
}

void SalesReturnScreen::followLines() { m_customer->setEnabled(!m_doc->hasLines()); }

bool SalesReturnScreen::print(const QString& number) {
    const printing::PrintResult r = printing::printDocument(dm(), sales::printRequest(sales::load(dm(), number)),
                                                            printing::PrintAction::Print, this);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}
