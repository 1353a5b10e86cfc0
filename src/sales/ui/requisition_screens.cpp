#include "sales/ui/requisition_screens.h"
#include "app/permissions.h"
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
#include "masterdata/parts.h"
#include "repair/ui/repair_ledger_screen.h"
#include "reports/ui/document_printer.h"
#include "sales/sales.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/part_information_dialog.h"
#include "sales/ui/requisition_line_editors.h"
#include "stock/stock_service.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace {

using outgoingui::dateField;
using outgoingui::readOnlyField;

QComboBox* personField(QWidget* parent) {
    auto* box = new ElidedComboBox(parent, 9);
    box->setObjectName(QStringLiteral("cbllr"));
    box->setEditable(true);
    box->lineEdit()->setMaxLength(entrylimits::standard);
    return box;
}

void fillPeople(QComboBox* box) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(lookups::employeeNames(dm()));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

QString drawnNumber() {
    try {
        return nextDocumentNumber(dm(), QStringLiteral("LL"));
    } catch (const NumberingError& e) {
        seams::warn(e.message());
        return {};
    }
}

// The lines grid's columns, the same on both screens.
QList<DocumentColumn<requisition::Line>> lineColumns() {
    return outgoingui::partLineColumns<requisition::Line>(QStringLiteral("llprice"), QStringLiteral("llqty"),
                                                          QStringLiteral("lljine"));
}

// The order's fields at the top of both screens.
void addOrderFields(DocumentScreen* screen, const requisition::Order& order, int row) {
    screen->addHeaderField(row, 0, QStringLiteral("车牌号："), readOnlyField(screen, "edtcp", order.cpcode));
    screen->addHeaderField(row, 2, QStringLiteral("客户名称："), readOnlyField(screen, "edtkhm", order.khmc));
    screen->addHeaderField(row, 4, QStringLiteral("联系人："), readOnlyField(screen, "edtlxr", order.lxr1));
    screen->addHeaderField(row, 6, QStringLiteral("维修单号："), readOnlyField(screen, "edtwxdh", order.wx_no));
}

// The document's own header row (row 1) of both screens: its number, date,
// the person drawing or bringing back the parts and the remark; `verb`
// (领料 / 退料) starts the captions.
std::tuple<QLineEdit*, QDateEdit*, QComboBox*, QLineEdit*>
addDocumentFields(DocumentScreen* screen, const char* numberName, const QString& verb) {
    QLineEdit* number = readOnlyField(screen, numberName);
    QDateEdit* date = dateField(screen, "edtrq");
    QComboBox* person = personField(screen);
    QLineEdit* remark = outgoingui::remarkField(screen);
    const int entryWidth = placement::widthForCharacters(screen, 9);
    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(date)})
        w->setMinimumWidth(entryWidth);
    screen->addHeaderField(1, 0, verb + QStringLiteral("单号："), number);
    screen->addHeaderField(1, 2, verb + QStringLiteral("日期："), date);
    screen->addHeaderField(1, 4, verb + QStringLiteral("人："), person);
    screen->addHeaderField(1, 6, QStringLiteral("备  注："), remark);
    for (int c : {1, 3, 5, 7})
        screen->headerGrid()->setColumnStretch(c, 1);
    return {number, date, person, remark};
}

// Earlier returns (negative quantities) of the return search drawn red.
class ReturnRowDelegate : public QStyledItemDelegate {
public:
    ReturnRowDelegate(ListModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_model->value(index.row(), QStringLiteral("llqty")).toDouble() < 0 &&
            m_model->value(index.row(), QStringLiteral("kfcode")).toInt() != -1)
            option->palette.setColor(QPalette::Text, QColor(Qt::red));
    }

private:
    ListModel* m_model;
};

// A screen opened as a window (by the ledger) places itself like every
// dialog; as a tab it is laid out by the main window.
void placeWindow(QWidget* screen, bool visible) {
    if (visible && !screen->isVisible() && screen->isWindow())
        placement::fitAndCentre(screen);
}

void showOrderInLedger(const QString& wxNo) {
    if (RepairLedgerScreen* ledger = openRepairLedger())
        ledger->showOrder(wxNo);
}

// The header fields both screens edit, kept in the document.
void followHeaderFields(QWidget* screen, requisition::Document* doc, QDateEdit* date, QLineEdit* remark,
                        QComboBox* person) {
    QObject::connect(date, &QDateEdit::dateChanged, screen,
                     [doc](const QDate& d) { doc->editHeader([&](requisition::Header& h) { h.date = d; }); });
    QObject::connect(remark, &QLineEdit::textChanged, screen,
                     [doc](const QString& t) { doc->editHeader([&](requisition::Header& h) { h.remark = t; }); });
    QObject::connect(person, &QComboBox::editTextChanged, screen,
                     [doc](const QString& t) { doc->editHeader([&](requisition::Header& h) { h.jbr = t; }); });
}

// The flows of both screens: questions under the id, the document's check
// and completion (dated the day it is completed), the print of the stored
// document remembered in printFailed.
DocumentFlows flowsOf(const QString& id, QWidget* screen, requisition::Document* doc,
                      Outcome (*check)(const requisition::Header&, const QList<requisition::Line>&),
                      Posted<QString> (*complete)(Database&, const requisition::Header&,
                                                  const QList<requisition::Line>&, const QString&),
                      bool& printFailed, std::function<void()> reset, std::function<void(const QString&)> posted) {
    return {
        .deleteLine = {id + QStringLiteral(".deleteLine"), QStringLiteral("确定删除吗？")},
        .complete = {id + QStringLiteral(".complete"), QStringLiteral("确定完成吗？")},
        .print = {id + QStringLiteral(".print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset = std::move(reset),
        .check = [doc, check] { return check(doc->header(), doc->lines()); },
        .post =
            [doc, complete] {
                doc->editHeader([](requisition::Header& h) { h.date = seams::clock().now().date(); });
                return complete(dm(), doc->header(), doc->lines(), session::current().czy);
            },
        .posted = std::move(posted),
        .printDocument =
            [screen, &printFailed](const QString& number) {
                printFailed = !printRequisition(number, screen);
                return !printFailed;
            },
    };
}

// After a completion the document is stored and the screen's work is done:
// true when it closes. When its print failed it stays open, on a fresh
// document, so the failure is seen; the stored document prints again from
// the requisition query. Clears both marks.
bool closesAfterCompletion(bool& completed, bool& printFailed) {
    if (!std::exchange(completed, false))
        return false;
    return !std::exchange(printFailed, false);
}

}  // namespace

bool printRequisition(const QString& number, QWidget* parent) {
    const printing::PrintResult r = printing::printDocument(
        dm(), requisition::printRequest(requisition::load(dm(), number)), printing::PrintAction::Print, parent);
    return r == printing::PrintResult::Printed || r == printing::PrintResult::SavedPdf;
}

// ---------------------------------------------------------------- requisition

RequisitionScreen::RequisitionScreen(const requisition::Order& order, QWidget* parent)
    : DocumentScreen(parent), m_order(order) {
    setObjectName(QStringLiteral("TXH_pjllFrm"));
    setWindowTitle(QStringLiteral("维修领料"));
    m_doc = requisition::newDocument(this);

    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"), [this] { showPartInformation(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("领错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成领料"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // ---- header
    addOrderFields(this, m_order, 0);
    std::tie(m_number, m_date, m_person, m_remark) = addDocumentFields(this, "edtlldh", QStringLiteral("领料"));

    // ---- the search
    outgoingui::SearchRow search(this);
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_series = outgoingui::filterBox(this, "cbcx");
    m_model = outgoingui::filterBox(this, "cbcxing");
    m_search = outgoingui::searchField(this, "edttj", QStringLiteral("其他条件可以是：配件编号、名称、助记码。"));
    m_withEmpty = outgoingui::checkBox(this, QStringLiteral("查询包括库存数量为零的"), "chc0");
    m_claim = outgoingui::checkBox(this, QStringLiteral("索赔领料"), "spll");
    m_showCost = outgoingui::checkBox(this, QStringLiteral("查看成本价"), "cbj");
    search.add(QStringLiteral("仓库："), m_warehouse);
    search.add(QStringLiteral("车系："), m_series);
    search.add(QStringLiteral("车型："), m_model);
    search.add(QStringLiteral("其他条件："), m_search);
    QPushButton* query = search.addQueryButton();
    search.addWidgets({m_withEmpty, m_claim, m_showCost});
    search.placeIn(bodyLayout());

    m_parts = new ListModel(dm(), this);
    m_partsGrid = makeSearchGrid(m_parts, QStringLiteral("DBGrid1"),
                                 {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                  {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                  {QStringLiteral("parea"), QStringLiteral("产地")},
                                  {QStringLiteral("qty"), QStringLiteral("数量")},
                                  {QStringLiteral("units"), QStringLiteral("单位")},
                                  {QStringLiteral("costprice"), QStringLiteral("成本价"), true},
                                  {QStringLiteral("llprice"), QStringLiteral("领料价")},
                                  {QStringLiteral("dlprice"), QStringLiteral("索赔价"), true},
                                  {QStringLiteral("chexi"), QStringLiteral("车系")},
                                  {QStringLiteral("chexing"), QStringLiteral("车型")},
                                  {QStringLiteral("hplace"), QStringLiteral("货位")}});
    bodyLayout()->addWidget(m_partsGrid, 1);
    m_usage = new QLabel(this);
    m_usage->setTextFormat(Qt::PlainText);  // the part's stored note
    m_usage->setObjectName(QStringLiteral("StatusBar2"));
    bodyLayout()->addWidget(m_usage);
    connect(m_partsGrid, &QTableView::doubleClicked, this, [this] { ui::guarded([this] { addLineFromGrid(); }); });
    connect(m_partsGrid, &QTableView::clicked, this, [this] { showUsage(); });
    connect(m_parts, &ListModel::queryFailed, this, [] { seams::inform(QStringLiteral("查询失败。")); });
    // A new result keeps the price and cost columns the check boxes chose.
    connect(m_parts, &QAbstractItemModel::modelReset, this, [this] {
        claimChanged();
        costShownChanged();
    });

    // ---- the lines
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已选择入领料单配件"), lineColumns(),
             [this] { return requisition::requisitionTotalsText(m_doc->totals()); });

    setFlows(flowsOf(
        QStringLiteral("requisition"), this, m_doc, requisition::checkRequisition, requisition::completeRequisition,
        m_printFailed, [this] { resetDocument(); }, [this](const QString& number) { afterCompletion(number); }));

    // ---- what the fields change
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { warehouseChosen(); }); });
    followHeaderFields(this, m_doc, m_date, m_remark, m_person);
    for (QComboBox* box : {m_series, m_model})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_withEmpty, &QCheckBox::toggled, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(query, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchParts(); }); });
    connect(m_claim, &QCheckBox::toggled, this, [this] { claimChanged(); });
    connect(m_showCost, &QCheckBox::toggled, this, [this] { costShownChanged(); });
}

void RequisitionScreen::resetDocument() {
    if (closesAfterCompletion(m_completed, m_printFailed)) {
        close();
        return;
    }
    requisition::Header header;
    header.date = seams::clock().now().date();
    header.number = drawnNumber();
    header.order = m_order;
    m_doc->reset(header);

    const QSignalBlocker b1(m_date), b2(m_remark), b3(m_warehouse), b4(m_search), b5(m_series), b6(m_model),
        b7(m_withEmpty), b8(m_claim);
    m_number->setText(header.number);
    m_date->setDate(header.date);
    m_remark->clear();
    fillPeople(m_person);
    m_series->clear();
    m_series->addItems(QStringList{QString()} + parts::seriesValues(dm()));
    m_series->setCurrentIndex(-1);
    m_model->clear();
    m_model->addItems(QStringList{QString()} + parts::modelValues(dm()));
    m_model->setCurrentIndex(-1);
    m_search->clear();
    m_withEmpty->setChecked(false);
    m_claim->setChecked(false);
    const bool mayShowCost = permissions::currentHolds(QStringLiteral("T03"));
    m_showCost->setVisible(mayShowCost);
    if (!mayShowCost)
        m_showCost->setChecked(false);
    // The first warehouse is chosen and searched at once.
    m_warehouse->clear();
    m_warehouse->addItems(lookups::warehouseNames(dm()));
    m_warehouse->setCurrentIndex(m_warehouse->count() > 0 ? 0 : -1);
    warehouseChosen();
}

void RequisitionScreen::warehouseChosen() {
    const QString name = m_warehouse->currentText().trimmed();
    m_kfcode = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    m_kfname = m_kfcode ? name : QString();
    searchParts();
}

void RequisitionScreen::searchParts() {
    if (!m_kfcode) {
        m_parts->clear();
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    m_parts->setQuery(requisition::partSearchQuery(*m_kfcode));
    m_parts->setFilterValues({{QStringLiteral("cbcx"), m_series->currentText().trimmed()},
                              {QStringLiteral("cbcxing"), m_model->currentText().trimmed()},
                              {QStringLiteral("edttj"), m_search->text().trimmed()},
                              {QStringLiteral("chc0"), m_withEmpty->isChecked()}});
    m_parts->reloadOrReport();
}

void RequisitionScreen::claimChanged() {
    const int normal = m_parts->columnIndex(QStringLiteral("llprice"));
    const int claim = m_parts->columnIndex(QStringLiteral("dlprice"));
    if (normal >= 0)
        m_partsGrid->setColumnHidden(normal, m_claim->isChecked());
    if (claim >= 0)
        m_partsGrid->setColumnHidden(claim, !m_claim->isChecked());
}

void RequisitionScreen::costShownChanged() {
    const int cost = m_parts->columnIndex(QStringLiteral("costprice"));
    if (cost < 0)
        return;
    const bool shown = !m_showCost->isHidden() && m_showCost->isChecked();
    m_partsGrid->setColumnHidden(cost, !shown);
    if (shown)
        m_partsGrid->setColumnWidth(cost, 60);
}

void RequisitionScreen::showUsage() {
    const QModelIndex current = m_partsGrid->currentIndex();
    if (!current.isValid() || current.row() >= m_parts->rowCount())
        return;
    m_usage->setText(QStringLiteral("通用说明：") + m_parts->text(current.row(), QStringLiteral("tongyong")));
}

void RequisitionScreen::addLineFromGrid() {
    if (!m_kfcode || m_parts->rowCount() == 0) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    const QModelIndex current = m_partsGrid->currentIndex();
    const QVariantMap row = m_parts->rowMap(current.isValid() ? current.row() : 0);
    const requisition::Line line =
        requisition::lineFromStockRow(row, *m_kfcode, m_claim->isChecked(), stock::costLayers(dm()));
    const std::optional<Decimal> floor =
        sales::priceFloor(line.costprice, sales::operatorDeviation(dm(), session::current().xh));
    RequisitionLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(line, row.value(QStringLiteral("qty")).toDouble(), m_kfname,
                      requisition::lastPrice(dm(), m_order.khcode, line.pjcode, line.parea), floor);
    modal::run(editor);
}

void RequisitionScreen::showPartInformation() {
    if (m_parts->rowCount() == 0)
        return;
    const QModelIndex current = m_partsGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    PartInformationDialog dialog(this);
    if (dialog.load(m_parts->text(row, QStringLiteral("pjcode")), m_parts->text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

void RequisitionScreen::setVisible(bool visible) {
    placeWindow(this, visible);
    DocumentScreen::setVisible(visible);
}

void RequisitionScreen::closeEvent(QCloseEvent* event) {
    // Closes without a question: an unfinished requisition is only on screen.
    m_doc->reset(m_doc->header());
    DocumentScreen::closeEvent(event);
}

void RequisitionScreen::afterCompletion(const QString& number) {
    m_number->setText(number);
    m_completed = true;
    showOrderInLedger(m_order.wx_no);
}

// ---------------------------------------------------------------- return

RequisitionReturnScreen::RequisitionReturnScreen(const requisition::Order& order, QWidget* parent)
    : DocumentScreen(parent), m_order(order) {
    setObjectName(QStringLiteral("TXH_pjtlFrm"));
    setWindowTitle(QStringLiteral("维修退料"));
    m_doc = requisition::newDocument(this);

    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("退错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成退料"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退料退出"), [this] { closeScreen(); });

    // ---- header
    std::tie(m_number, m_date, m_person, m_remark) = addDocumentFields(this, "edttldh", QStringLiteral("退料"));
    addOrderFields(this, m_order, 0);

    // ---- the order's requisitions
    outgoingui::SearchRow search(this);
    m_from = dateField(this, "derq1");
    m_to = dateField(this, "derq2");
    m_search = outgoingui::searchField(this, "edttj", QStringLiteral("输入配件编号、名称查询"));
    search.addDateRange(QStringLiteral("领料日期："), m_from, QStringLiteral("至"), m_to);
    search.add(QStringLiteral("查询条件："), m_search);
    QPushButton* query = search.addQueryButton();
    search.placeIn(bodyLayout());

    m_rows = new ListModel(dm(), this);
    m_rowsGrid = makeSearchGrid(m_rows, QStringLiteral("DBGrid1"),
                                {{QStringLiteral("kfname"), QStringLiteral("仓库")},
                                 {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                 {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                 {QStringLiteral("parea"), QStringLiteral("产地")},
                                 {QStringLiteral("llprice"), QStringLiteral("单价")},
                                 {QStringLiteral("llqty"), QStringLiteral("数量")},
                                 {QStringLiteral("units"), QStringLiteral("单位")},
                                 {QStringLiteral("lljine"), QStringLiteral("金额")},
                                 {QStringLiteral("ll_no"), QStringLiteral("领料单号")},
                                 {QStringLiteral("ll_date"), QStringLiteral("日期")},
                                 {QStringLiteral("chexing"), QStringLiteral("车型")},
                                 {QStringLiteral("chexi"), QStringLiteral("车系")},
                                 {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                 {QStringLiteral("czy"), QStringLiteral("操作员")}});
    m_rowsGrid->setItemDelegate(new ReturnRowDelegate(m_rows, this));
    bodyLayout()->addWidget(m_rowsGrid, 1);
    connect(m_rowsGrid, &QTableView::doubleClicked, this, [this] { ui::guarded([this] { addLineFromGrid(); }); });
    connect(m_rows, &ListModel::queryFailed, this, [] { seams::inform(QStringLiteral("查询失败。")); });

    // ---- the lines
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已入退料单配件"), lineColumns(),
             [this] { return requisition::returnTotalsText(m_doc->totals()); });

    setFlows(flowsOf(
        QStringLiteral("requisitionReturn"), this, m_doc, requisition::checkReturn, requisition::completeReturn,
        m_printFailed, [this] { resetDocument(); },
        [this](const QString& number) {
            m_number->setText(number);
            m_completed = true;
            showOrderInLedger(m_order.wx_no);
        }));

    followHeaderFields(this, m_doc, m_date, m_remark, m_person);
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { searchRequisitions(); }); });
    connect(query, &QPushButton::clicked, this, [this] { ui::guarded([this] { searchRequisitions(); }); });
}

void RequisitionReturnScreen::resetDocument() {
    if (closesAfterCompletion(m_completed, m_printFailed)) {
        close();
        return;
    }
    requisition::Header header;
    header.date = seams::clock().now().date();
    header.number = drawnNumber();
    header.order = m_order;
    m_doc->reset(header);

    const QSignalBlocker b1(m_date), b2(m_remark), b3(m_search);
    m_number->setText(header.number);
    m_date->setDate(header.date);
    m_from->setDate(header.date.addDays(-30));
    m_to->setDate(header.date);
    m_remark->clear();
    m_search->clear();
    fillPeople(m_person);
    searchRequisitions();
}

void RequisitionReturnScreen::setVisible(bool visible) {
    placeWindow(this, visible);
    DocumentScreen::setVisible(visible);
}

void RequisitionReturnScreen::closeEvent(QCloseEvent* event) {
    m_doc->reset(m_doc->header());
    DocumentScreen::closeEvent(event);
}

void RequisitionReturnScreen::searchRequisitions() {
    if (!m_from->date().isValid() || !m_to->date().isValid()) {
        seams::inform(QStringLiteral("请选择要查询的日期段。"));
        return;
    }
    m_rows->setQuery(requisition::returnSearchQuery(m_order.wx_no));
    m_rows->setFilterValues({{QStringLiteral("derq1"), QVariantList{m_from->date(), m_to->date()}},
                             {QStringLiteral("edttj"), m_search->text().trimmed()}});
    m_rows->reloadOrReport();
}

void RequisitionReturnScreen::addLineFromGrid() {
    const QModelIndex current = m_rowsGrid->currentIndex();
    if (!current.isValid() || m_rows->rowCount() == 0)
        return;
    const QVariantMap row = m_rows->rowMap(current.row());
    // Earlier returns (negative quantities) are not returned again.
    if (Decimal::fromVariant(row.value(QStringLiteral("llqty"))) <= Decimal())
        return;
    const requisition::Line line = requisition::lineFromRequisitionRow(row);
    RequisitionReturnLineEditor editor(this);
    editor.setDocument(m_doc);
    editor.setOpening(line, row.value(QStringLiteral("kfname")).toString().trimmed(),
                      requisition::netIssued(dm(), m_order.wx_no, line.pjcode, line.parea));
    modal::run(editor);
}
