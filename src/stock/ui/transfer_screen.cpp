/*
 * Composes a transfer document on a DocumentScreen tab. m_kfcode holds the chosen source warehouse
 * code: warehouseChosen sets it and the started flow clears it. searchParts, addLineFromSearch and
 * the search panel's entry check all refuse with noWarehouse while it is empty. A pick in the
 * stock search opens TransferLineEditor on m_doc, and the editor itself appends the line. finish
 * passes m_doc and the warehouse text to TransferDocumentDialog and resets the tab when the dialog
 * is accepted.
 */
#include "stock/ui/transfer_screen.h"

#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/search_panel.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "sales/ui/outgoing_screen_parts.h"
#include "sales/ui/sale_screen_parts.h"
#include "stock/ui/transfer_document_dialog.h"
#include "stock/ui/transfer_line_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One message serves all three places that need a source warehouse.
const QString noWarehouse = QStringLiteral("请选择仓库。");
}  // namespace

// dec keeps Decimal values as Decimal inside the QVariant. dbhj is computed from the line each
// time a cell is read, so it follows any change to the quantity or price. The last three columns
// carry an extra true flag.
QList<DocumentColumn<transfer::Line>> transferLineColumns() {
    using L = transfer::Line;
    auto dec = [](Decimal d) { return QVariant::fromValue(d); };
    return {{QStringLiteral("pjcode"), QStringLiteral("配件编号"), [](const L& l) { return QVariant(l.pjcode); }},
            {QStringLiteral("pjname"), QStringLiteral("配件名称"), [](const L& l) { return QVariant(l.pjname); }},
            {QStringLiteral("parea"), QStringLiteral("产地"), [](const L& l) { return QVariant(l.parea); }},
            {QStringLiteral("dbqty"), QStringLiteral("数量"), [dec](const L& l) { return dec(l.dbqty); }},
            {QStringLiteral("dbjg"), QStringLiteral("调拨价格"), [dec](const L& l) { return dec(l.dbjg); }},
            {QStringLiteral("units"), QStringLiteral("单位"), [](const L& l) { return QVariant(l.units); }},
            {QStringLiteral("dbhj"), QStringLiteral("调拨金额"), [dec](const L& l) { return dec(l.dbhj()); }},
            {QStringLiteral("xsprice"), QStringLiteral("零售价"), [dec](const L& l) { return dec(l.prices.xsprice); }},
            {QStringLiteral("pfprice"), QStringLiteral("批发价"), [dec](const L& l) { return dec(l.prices.pfprice); }},
            {QStringLiteral("chexi"), QStringLiteral("车系"), [](const L& l) { return QVariant(l.chexi); }},
            {QStringLiteral("chexing"), QStringLiteral("车型"), [](const L& l) { return QVariant(l.chexing); }},
            {QStringLiteral("hplace"), QStringLiteral("货位"), [](const L& l) { return QVariant(l.hplace); }},
            {QStringLiteral("ykfcode"), QStringLiteral("源仓库"), [](const L& l) { return QVariant(l.ykfcode); }, true},
            {QStringLiteral("dbdj"), QStringLiteral("成本价"), [](const L& l) { return QVariant(l.dbdj); }, true},
            {QStringLiteral("rk_no"), QStringLiteral("入库单号"), [](const L& l) { return QVariant(l.rk_no); }, true}};
}

TransferScreen::TransferScreen(QWidget* parent) : DocumentScreen(parent) {
    setObjectName(QStringLiteral("TKC_dbFrm"));
    setWindowTitle(QStringLiteral("配件调拨"));
    // The document is created before setLines and the lambdas below, which all read m_doc.
    m_doc = transfer::newDocument(this);

    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("开始查询"), [this] { searchParts(); });
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("配件信息"), [this] { showPartInformation(); });
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("调错删除"), [this] { deleteCurrentLine(); });
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("完成调拨"), [this] { finish(); });
    addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("退出调拨"), [this] { closeScreen(); });

    // ---- the stock of the source warehouse
    m_search = new SearchPanel(this, QStringLiteral("dbgcx"),
                               {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                {QStringLiteral("parea"), QStringLiteral("产地")},
                                {QStringLiteral("qty"), QStringLiteral("数量")},
                                {QStringLiteral("units"), QStringLiteral("单位")},
                                {QStringLiteral("costprice"), QStringLiteral("单价")},
                                {QStringLiteral("chexi"), QStringLiteral("车系")},
                                {QStringLiteral("chexing"), QStringLiteral("车型")},
                                {QStringLiteral("hplace"), QStringLiteral("货位")}});
    m_warehouse = outgoingui::filterBox(this, "cbck");
    m_search->addField(QStringLiteral("源仓库名："), m_warehouse);
    // The query built for code -1 is used only for its filter list; searchParts builds the real
    // query with the chosen code. A filter change reruns the search only once a warehouse is
    // chosen, so editing filters first shows no message.
    outgoingui::addPartFilters(*m_search, transfer::partSearchQuery(-1).filters, [this] {
        if (m_kfcode)
            searchParts();
    });
    m_search->setPick([this] { addLineFromSearch(); });
    // The check runs on entering the panel: without a warehouse it informs the user and sends the
    // focus to the warehouse box.
    m_search->setEntryCheck([this] {
        if (!m_kfcode) {
            seams::inform(noWarehouse);
            m_warehouse->setFocus();
        }
    });
    m_search->placeIn(bodyLayout());
    bodyLayout()->addWidget(m_search->grid(), 1);
    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("  双击配件信息 或 按回车 进行调拨编辑"), this), 1);
    hints->addWidget(new QLabel(QStringLiteral("点击标题排序"), this));
    bodyLayout()->addLayout(hints);
    refillOnReset(m_warehouse, [] { return lookups::warehouseNames(dm()); });
    // QComboBox::activated fires only on a user choice, so refilling the box on reset does not
    // start a search.
    ui::on(m_warehouse, &QComboBox::activated, this, [this] { warehouseChosen(); });

    // The totals text is recomputed from m_doc each time it is asked for, so it follows added and
    // deleted lines.
    setLines(m_doc, QStringLiteral("dbgdb"), QStringLiteral("已选择调拨配件"), transferLineColumns(),
             [this] { return transfer::totalsText(m_doc->totals()); });
    setFlows({.deleteLine = {QStringLiteral("transfer.deleteLine"), QStringLiteral("确定删除吗？")},
              .close = {QStringLiteral("transfer.close"),
                        QStringLiteral("当前调拨单尚未完成，退出将清除已编辑数据，确定退出吗？")},
              .reset = [this] { m_doc->reset(); },
              .started =
                  [this] {
                      // A new document starts with no source warehouse and an empty search, so the
                      // user must choose again before searching.
                      m_kfcode.reset();
                      m_search->reset();
                      m_warehouse->setFocus();
                  }});
}

QTableView* TransferScreen::searchGrid() const { return m_search->grid(); }
ListModel* TransferScreen::searchModel() const { return m_search->model(); }

// Each choice re-reads the code and searches at once. Lines already composed keep their own
// source, because each line gets the code when it is created.
void TransferScreen::warehouseChosen() {
    m_kfcode = lookups::warehouseCode(dm(), m_warehouse->currentText());
    searchParts();
}

// The rows are cleared as well, so no stock row is left on screen to pick.
void TransferScreen::searchParts() {
    if (!m_kfcode) {
        m_search->clearRows();
        seams::inform(noWarehouse);
        m_warehouse->setFocus();
        return;
    }
    m_search->run(transfer::partSearchQuery(*m_kfcode));
}

// Without a warehouse the user gets the message; with a warehouse but no chosen row the pick is
// ignored silently.
void TransferScreen::addLineFromSearch() {
    if (!m_kfcode || m_search->chosenRow() < 0) {
        if (!m_kfcode)
            seams::inform(noWarehouse);
        return;
    }
    const QVariantMap row = m_search->currentRecord();
    TransferLineEditor editor(this);
    editor.setDocument(m_doc);
    // The row's qty becomes the stock limit for the editor's check, and the trimmed warehouse text
    // is shown as the source name.
    editor.setOpening(transfer::lineFromStockRow(row, *m_kfcode), row.value(QStringLiteral("qty")).toDouble(),
                      m_warehouse->currentText().trimmed());
    // On acceptance the editor has appended the line, so the last index selects it: with three
    // lines this is row 2.
    if (modal::run(editor) == QDialog::Accepted)
        setCurrentLine(m_doc->lineCount() - 1);
}

void TransferScreen::showPartInformation() { outgoingui::showPartInformation(this, *m_search); }

// With no lines, "完成调拨" does nothing and shows no message.
void TransferScreen::finish() {
    if (!m_doc->hasLines())
        return;
    TransferDocumentDialog dialog(this);
    dialog.setDocument(m_doc, m_warehouse->currentText().trimmed());
    // Only an accepted dialog starts a new document; cancelling keeps the composed lines.
    if (modal::run(dialog) == QDialog::Accepted)
        reset();
}
