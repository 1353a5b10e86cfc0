/*
 * Builds the workshop requisition and requisition return screens on DocumentScreen. Shared helpers
 * lay out the order's fields and the document's own header row, define the lines grid and assemble
 * the DocumentFlows both screens hand to setFlows. Each screen searches in a SearchPanel:
 * warehouse stock for the requisition, the order's earlier requisition lines for the return. A
 * pick opens the matching line editor modally, and the flows reset, check, post and print the
 * document. The reset flow draws a fresh LL number and today's date, and completion re-dates the
 * header before posting and then asks the repair ledger to show the order again.
 */
#include "sales/ui/requisition_screens.h"
#include "app/session.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "masterdata/lookups.h"
#include "repair/ui/repair_ledger_screen.h"
#include "reports/ui/document_printer.h"
#include "sales/sales.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/requisition_line_editors.h"
#include "sales/ui/sale_screen_parts.h"
#include "stock/stock_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

using H = requisition::Header;
using outgoingui::readOnlyField;

// The order's fields at the top of both screens.
void addOrderFields(DocumentScreen* screen, const requisition::Order& order) {
    // Row 0 holds four caption and field pairs at columns 0, 2, 4 and 6. The document row uses the
    // same columns, so captions and entries line up.
    screen->addHeaderField(0, 0, QStringLiteral("车牌号："), readOnlyField(screen, "edtcp", order.cpcode));
    screen->addHeaderField(0, 2, QStringLiteral("客户名称："), readOnlyField(screen, "edtkhm", order.khmc));
    screen->addHeaderField(0, 4, QStringLiteral("联系人："), readOnlyField(screen, "edtlxr", order.lxr1));
    screen->addHeaderField(0, 6, QStringLiteral("维修单号："), readOnlyField(screen, "edtwxdh", order.wx_no));
}

// The document's own header row (row 1) of both screens: its number, date,
// the person drawing or bringing back the parts and the remark, bound to the
// document; `verb` (领料 / 退料) starts the captions.
void addDocumentFields(DocumentScreen* screen, requisition::Document* doc, const char* numberName,
                       const QString& verb) {
    // The number is read-only; it is filled through bindNumber from the header the reset flow
    // builds.
    QLineEdit* number = readOnlyField(screen, numberName);
    QDateEdit* date = outgoingui::dateField(screen, "edtrq");
    // The person box lists employee names but stays editable, so any name up to the standard entry
    // length can be typed.
    auto* person = new ElidedComboBox(screen, 9);
    person->setObjectName(QStringLiteral("cbllr"));
    person->setEditable(true);
    person->lineEdit()->setMaxLength(entrylimits::standard);
    QLineEdit* remark = outgoingui::remarkField(screen);
    // Number and date get a minimum width of nine characters so the stretching columns cannot
    // squeeze them.
    const int entryWidth = placement::widthForCharacters(screen, 9);
    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(date)})
        w->setMinimumWidth(entryWidth);
    screen->addHeaderField(1, 0, verb + QStringLiteral("单号："), number);
    screen->addHeaderField(1, 2, verb + QStringLiteral("日期："), date);
    screen->addHeaderField(1, 4, verb + QStringLiteral("人："), person);
    screen->addHeaderField(1, 6, QStringLiteral("备  注："), remark);
    // Only the entry columns 1, 3, 5 and 7 stretch; the caption columns keep their natural width.
    for (int c : {1, 3, 5, 7})
        screen->headerGrid()->setColumnStretch(c, 1);
    // The bindings tie each widget to its Header member in the document; the person list comes
    // from lookups::employeeNames over the database.
    screen->bindNumber(doc, number, &H::number);
    screen->bindDate(doc, date, &H::date);
    screen->bindEditableList(doc, person, &H::jbr, [] { return lookups::employeeNames(dm()); });
    screen->bindText(doc, remark, &H::remark);
}

// The lines grid's columns, the same on both screens.
QList<DocumentColumn<requisition::Line>> lineColumns() {
    // Both screens use llprice, llqty and lljine as the price, quantity and amount columns, so
    // requisition and return lines show the same grid.
    return outgoingui::partLineColumns<requisition::Line>(QStringLiteral("llprice"), QStringLiteral("llqty"),
                                                          QStringLiteral("lljine"));
}

// Earlier returns (negative quantities) of the return search drawn red.
class ReturnRowDelegate : public QStyledItemDelegate {
public:
    // The delegate only points at the search model and does not own it; the model must outlive the
    // grid using this delegate.
    ReturnRowDelegate(ListModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A row is red only when its quantity is negative and its warehouse code is not -1; e.g.
        // llqty -2 with kfcode 3 is red, while llqty -2 with kfcode -1, or llqty 5, keeps the
        // default colour.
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
    // Placement runs only when a top-level window goes from hidden to shown; a tab, or a window
    // already visible, is left as it is. It runs before the base setVisible, so size and position
    // are set while still hidden.
    if (visible && !screen->isVisible() && screen->isWindow())
        placement::fitAndCentre(screen);
}

// The flows of both screens: questions under the id, a fresh header for the
// order, the document's check and completion (dated the day it is
// completed), the ledger showing the order again, the print of the stored
// document; the screen closes once the document is stored.
DocumentFlows flowsOf(const QString& id, QWidget* screen, requisition::Document* doc, const requisition::Order& order,
                      Outcome (*check)(const H&, const QList<requisition::Line>&),
                      Posted<QString> (*complete)(Database&, const H&, const QList<requisition::Line>&, const QString&),
                      std::function<void()> started) {
    // Question ids carry the screen id as prefix, e.g. requisitionReturn.deleteLine, so the two
    // screens never share an id.
    return {
        .deleteLine = {id + QStringLiteral(".deleteLine"), QStringLiteral("确定删除吗？")},
        .complete = {id + QStringLiteral(".complete"), QStringLiteral("确定完成吗？")},
        .print = {id + QStringLiteral(".print"), QStringLiteral("是否打印?"), MessageIcon::Warning},
        .reset =
            [doc, order] {
                // Every reset builds a whole new header for the same order, so the document after
                // a failed print still belongs to that repair order.
                H header;
                header.date = seams::clock().now().date();
                // The requisition and the return both draw their numbers under the LL prefix.
                header.number = DocumentScreen::drawNumber(QStringLiteral("LL"));
                header.order = order;
                doc->reset(header);
            },
        .started = std::move(started),
        .check = [doc, check] { return check(doc->header(), doc->lines()); },
        .post =
            [doc, complete] {
                // The date is rewritten to today just before posting, so a document started one
                // day and completed the next carries the completion day.
                doc->editHeader([](H& h) { h.date = seams::clock().now().date(); });
                return complete(dm(), doc->header(), doc->lines(), session::current().czy);
            },
        .posted =
            [wxNo = order.wx_no](const QString&) {
                // When no ledger can be opened nothing is shown; the posted number is not used
                // here.
                if (RepairLedgerScreen* ledger = openRepairLedger())
                    ledger->showOrder(wxNo);
            },
        .printDocument = [screen](const QString& number) { return printRequisition(number, screen); },
        .closeWhenPosted = true,
    };
}

}  // namespace

bool printRequisition(const QString& number, QWidget* parent) {
    // Reloads the stored document by its number and hands its print request to the shared
    // stored-document printer, returning that printer's result.
    return printing::printStored(dm(), requisition::printRequest(requisition::load(dm(), number)), parent);
}

// ---------------------------------------------------------------- requisition

RequisitionScreen::RequisitionScreen(const requisition::Order& order, QWidget* parent)
    : DocumentScreen(parent), m_order(order) {
    setObjectName(QStringLiteral("TXH_pjllFrm"));
    setWindowTitle(QStringLiteral("维修领料"));
    m_doc = requisition::newDocument(this);

    // The part information follows the current row of the stock search, not the lines grid.
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"),
                  [this] { outgoingui::showPartInformation(this, *m_search); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("领错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成领料"), [this] { complete(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"), [this] { closeScreen(); });

    // The order fields go to row 0 and the document fields to row 1 because each call places its
    // fields at explicit rows.
    addOrderFields(this, m_order);
    addDocumentFields(this, m_doc, "edtlldh", QStringLiteral("领料"));

    // ---- the parts of the warehouse
    m_search = new SearchPanel(this, QStringLiteral("DBGrid1"),
                               outgoingui::stockColumns({{QStringLiteral("llprice"), QStringLiteral("领料价")},
                                                         {QStringLiteral("dlprice"), QStringLiteral("索赔价"), true},
                                                         {QStringLiteral("chexi"), QStringLiteral("车系")},
                                                         {QStringLiteral("chexing"), QStringLiteral("车型")},
                                                         {QStringLiteral("hplace"), QStringLiteral("货位")}}));
    // The warehouse box is one of the search fields; its choice drives every stock search below.
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_search->addField(QStringLiteral("仓库："), m_warehouse);
    // partSearchQuery(-1) is used only to read the filter definitions; the real search passes the
    // chosen warehouse code.
    outgoingui::addPartFilters(*m_search, requisition::partSearchQuery(-1).filters, [this] { searchParts(); });
    m_search->addQueryButton([this] { searchParts(); });
    // With 索赔领料 checked, the column switch shows dlprice in place of llprice, and lineFromStockRow
    // receives the same flag when a line is built.
    m_claim = m_search->addCheck(QStringLiteral("索赔领料"), QStringLiteral("spll"));
    m_search->addColumnSwitch(
        m_claim, [this] { return m_claim->isChecked(); }, QStringLiteral("dlprice"), QStringLiteral("llprice"));
    // The cost price column is reached only through the 查看成本价 check, which is tied to the T03
    // right.
    m_search->addCostSwitch(QStringLiteral("查看成本价"), QStringLiteral("cbj"), QStringLiteral("T03"),
                            QStringLiteral("costprice"), 60);
    m_search->setPick([this] { addLineFromGrid(); });
    m_search->placeIn(bodyLayout());
    bodyLayout()->addWidget(m_search->grid(), 1);
    // Plain text keeps the stored note from being read as rich text.
    m_usage = new QLabel(this);
    m_usage->setTextFormat(Qt::PlainText);  // the part's stored note
    m_usage->setObjectName(QStringLiteral("StatusBar2"));
    bodyLayout()->addWidget(m_usage);
    // A single click only updates the usage note; picking a row through setPick opens the line
    // editor.
    connect(m_search->grid(), &QTableView::clicked, this, [this] { showUsage(); });
    // The first warehouse is chosen and searched at every reset.
    refillOnReset(
        m_warehouse, [] { return lookups::warehouseNames(dm()); }, true);
    // Each change of warehouse resolves its code and searches at once.
    ui::on(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { warehouseChosen(); });

    // The lines grid sits below the search, and its footer is the requisition totals text of the
    // document's totals.
    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已选择入领料单配件"), lineColumns(),
             [this] { return requisition::requisitionTotalsText(m_doc->totals()); });
    // At each start the search panel is cleared and the current warehouse is resolved again, which
    // also runs a search.
    setFlows(flowsOf(QStringLiteral("requisition"), this, m_doc, m_order, requisition::checkRequisition,
                     requisition::completeRequisition, [this] {
                         m_search->reset();
                         warehouseChosen();
                     }));
}

void RequisitionScreen::warehouseChosen() {
    // An empty name gives no warehouse, and the lookup may also find no code. m_kfname is kept
    // only with a code, so an unknown name leaves both empty and the search reports 请选择仓库。.
    const QString name = m_warehouse->currentText().trimmed();
    m_kfcode = name.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), name);
    m_kfname = m_kfcode ? name : QString();
    searchParts();
}

void RequisitionScreen::searchParts() {
    // Without a warehouse the old rows are cleared first, so no row of a previous warehouse can
    // still be picked.
    if (!m_kfcode) {
        m_search->clearRows();
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    m_search->run(requisition::partSearchQuery(*m_kfcode));
}

void RequisitionScreen::showUsage() {
    const int row = m_search->chosenRow();
    // With no chosen row (row -1) the previous note stays on the label.
    if (row >= 0)
        m_usage->setText(QStringLiteral("通用说明：") + m_search->model()->text(row, QStringLiteral("tongyong")));
}

void RequisitionScreen::addLineFromGrid() {
    // The same message covers a missing warehouse and a grid with no current row.
    if (!m_kfcode || m_search->currentRow() < 0) {
        seams::inform(QStringLiteral("请选择仓库。"));
        return;
    }
    const QVariantMap row = m_search->currentRecord();
    // The line is built from the stock row, the warehouse code, the claim flag and the stock cost
    // layers; its cost price then sets the floor.
    const requisition::Line line =
        requisition::lineFromStockRow(row, *m_kfcode, m_claim->isChecked(), stock::costLayers(dm()));
    // The floor comes from the line's cost price and the session operator's price deviation, and
    // the optional is handed to the editor unchanged.
    const std::optional<Decimal> floor =
        sales::priceFloor(line.costprice, sales::operatorDeviation(dm(), session::current().xh));
    // The editor is a stack object that lives only for the modal run; the line is added inside its
    // save, against the document set here.
    RequisitionLineEditor editor(this);
    editor.setDocument(m_doc);
    // The editor opens with the row's stock quantity qty, the warehouse name and the customer's
    // last requisition price for this part code and parea.
    editor.setOpening(line, row.value(QStringLiteral("qty")).toDouble(), m_kfname,
                      requisition::lastPrice(dm(), m_order.khcode, line.pjcode, line.parea), floor);
    modal::run(editor);
}

void RequisitionScreen::setVisible(bool visible) {
    placeWindow(this, visible);
    DocumentScreen::setVisible(visible);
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

    addDocumentFields(this, m_doc, "edttldh", QStringLiteral("退料"));
    addOrderFields(this, m_order);

    // ---- the order's requisitions: typing searches
    m_search =
        new SearchPanel(this, QStringLiteral("DBGrid1"),
                        QList<ListColumn>{{QStringLiteral("kfname"), QStringLiteral("仓库")}} +
                            outgoingui::storedLineColumns(outgoing::requisitionKind(), QStringLiteral("领料单号")) +
                            QList<ListColumn>{{QStringLiteral("ll_date"), QStringLiteral("日期")},
                                              {QStringLiteral("chexing"), QStringLiteral("车型")},
                                              {QStringLiteral("chexi"), QStringLiteral("车系")},
                                              {QStringLiteral("jbr"), QStringLiteral("业务员")},
                                              {QStringLiteral("czy"), QStringLiteral("操作员")}});
    // A filter change searches only when typed is true.
    m_search->addFilters(requisition::returnSearchQuery(m_order.wx_no).filters, [this](bool typed) {
        if (typed)
            searchRequisitions();
    });
    m_search->addQueryButton([this] { searchRequisitions(); });
    m_search->setPick([this] { addLineFromGrid(); });
    // The delegate is parented to the screen and reads the search model to colour earlier returns.
    m_search->grid()->setItemDelegate(new ReturnRowDelegate(m_search->model(), this));
    m_search->placeIn(bodyLayout());
    bodyLayout()->addWidget(m_search->grid(), 1);

    setLines(m_doc, QStringLiteral("DBGrid2"), QStringLiteral("已入退料单配件"), lineColumns(),
             [this] { return requisition::returnTotalsText(m_doc->totals()); });
    // At each start startReturnSearch gets the new header's date, and the search of the order's
    // requisitions runs at once.
    setFlows(flowsOf(QStringLiteral("requisitionReturn"), this, m_doc, m_order, requisition::checkReturn,
                     requisition::completeReturn, [this] {
                         outgoingui::startReturnSearch(*m_search, m_doc->header().date);
                         searchRequisitions();
                     }));
}

void RequisitionReturnScreen::setVisible(bool visible) {
    placeWindow(this, visible);
    DocumentScreen::setVisible(visible);
}

void RequisitionReturnScreen::searchRequisitions() {
    // Without the date range named derq1 chosen, the search is refused with a message and the grid
    // keeps its rows.
    if (!m_search->datesChosen(QStringLiteral("derq1"))) {
        seams::inform(QStringLiteral("请选择要查询的日期段。"));
        return;
    }
    // Only requisitions of this order are searched, keyed by its wx_no.
    m_search->run(requisition::returnSearchQuery(m_order.wx_no));
}

void RequisitionReturnScreen::addLineFromGrid() {
    // returnableRow looks at the llqty column of the current row; when it yields nothing, no
    // editor opens.
    const std::optional<QVariantMap> row = outgoingui::returnableRow(*m_search, QStringLiteral("llqty"));
    if (!row)
        return;
    const requisition::Line line = requisition::lineFromRequisitionRow(*row);
    RequisitionReturnLineEditor editor(this);
    editor.setDocument(m_doc);
    // The editor gets the line, the row's trimmed warehouse name and the part's net issue to this
    // order, which bounds the return quantity.
    editor.setOpening(line, row->value(QStringLiteral("kfname")).toString().trimmed(),
                      requisition::netIssued(dm(), m_order.wx_no, line.pjcode, line.parea));
    modal::run(editor);
}
