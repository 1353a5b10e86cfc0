/*
 * Wires four screens to the purchaseorder data calls: the purchase-order list, its read-only
 * viewer, the dialog that turns an order into a pending stock-in, and the list of pending
 * stock-ins. Each list action reads the current row's number from the grid. Deleting and executing
 * first pass ownCurrent, which lets through only rows whose czy equals the session's czy, and then
 * ask for confirmation. Every posting ends in listAfter, so the grid is queried again whether the
 * call succeeded or not. The dialog keeps the number it made so that the query screen can announce
 * it once the dialog is accepted.
 */
#include "purchase/ui/purchase_order_query.h"

#include "app/query_totals.h"
#include "app/session.h"
#include "app/ui/document_view.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "purchase/ui/stock_in_viewer.h"
#include "reports/ui/document_printer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace {

// The current row's number when the signed-in operator wrote the document;
// otherwise the refusal is shown and the number is empty.
QString ownCurrent(const ListScreen& screen, const QString& numberColumn, const QString& refusal) {
    // With no current row the number is empty, and the function returns quietly without showing
    // the refusal.
    const QString number = screen.currentText(numberColumn);
    if (number.isEmpty())
        return {};
    // A row written under another czy shows the refusal and also returns empty, so callers need
    // only the isEmpty test.
    if (screen.currentText(QStringLiteral("czy")) != session::current().czy.trimmed()) {
        seams::warn(refusal);
        return {};
    }
    return number;
}

// A posting's refusal is shown; the list follows what was stored either way.
void listAfter(ListScreen& screen, const Outcome& outcome) {
    // An Outcome tests false on refusal; its message is shown as a warning, and the requery below
    // runs in both cases.
    if (!outcome)
        seams::warn(outcome.message);
    screen.requery();
}

}  // namespace

PurchaseOrderQueryScreen::PurchaseOrderQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TJH_cgcxFrm"));
    setWindowTitle(QStringLiteral("采购单查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton3"), QStringLiteral("开始查询"));
    ui::addViewButton(this, QStringLiteral("ToolButton1"), [this] { viewCurrent(); });
    addButton(QStringLiteral("ToolButton4"), QStringLiteral("单据删除"), [this] { removeCurrent(); });
    addButton(QStringLiteral("ToolButton6"), QStringLiteral("生成入库单"), [this] { makePendingStockIn(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton5"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    // The column keys are the query's column names; cg_no is the key by which viewCurrent,
    // removeCurrent and makePendingStockIn read the current row.
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("cg_no"), QStringLiteral("采购单号")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("glxr"), QStringLiteral("联系人")},
                                        {QStringLiteral("glxphone"), QStringLiteral("联系电话")},
                                        {QStringLiteral("cgdhj"), QStringLiteral("采购金额")},
                                        {QStringLiteral("cg_date"), QStringLiteral("采购日期")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")},
                                        {QStringLiteral("cgremark"), QStringLiteral("备注信息")}});
    setQuery(purchaseorder::orderQuery());
    // The totals use the same orderQuery as the list, summing the cgdhj column under its caption
    // beside the record-count caption.
    setTotals(querytotals::sums(purchaseorder::orderQuery(), QStringLiteral("采购单记录数："),
                                {{QStringLiteral("cgdhj"), QStringLiteral("采购金额")}}));
    setHintText(QStringLiteral("         点击标题排序"));
}

void PurchaseOrderQueryScreen::viewCurrent() { ui::viewDocument<PurchaseOrderViewer>(this, QStringLiteral("cg_no")); }

void PurchaseOrderQueryScreen::removeCurrent() {
    const QString number = ownCurrent(*this, QStringLiteral("cg_no"), purchaseorder::notAuthor);
    // The tests short-circuit. An empty number (no row, or not the author) stops before any
    // question, and declining the first confirmation skips the second and the delete.
    if (number.isEmpty() ||
        !seams::confirm(QStringLiteral("purchaseorder.delete"), QStringLiteral("确定删除此采购单吗？")) ||
        !seams::confirm(QStringLiteral("purchaseorder.deleteGap"), QStringLiteral("删除后单号将不连续。")))
        return;
    // The session's czy goes to remove; its Outcome is what listAfter warns with before
    // refreshing.
    listAfter(*this, purchaseorder::remove(dm(), number, session::current().czy));
}

void PurchaseOrderQueryScreen::makePendingStockIn() {
    const QString number = currentText(QStringLiteral("cg_no"));
    // No author check guards this action; any listed order with a number can be turned into a
    // pending stock-in.
    if (number.isEmpty())
        return;
    PendingStockInDialog dialog(number, this);
    // Only an accepted dialog has made a stock-in, so madeNumber is read only then; a cancelled
    // dialog leaves it empty.
    if (modal::run(dialog) == QDialog::Accepted)
        seams::inform(QStringLiteral("已生成待入库单：%1，请在“执行入库”中执行入库。").arg(dialog.madeNumber()));
}

// ---------------------------------------------------------------- viewer

PurchaseOrderViewer::PurchaseOrderViewer(QWidget* parent)
    : DocumentPreview({.objectName = "TJH_cgylFrm",
                       .title = "采 购 单",
                       .windowTitle = "采购单预览",
                       .fields = {{"edtcgdh", "采购单号：", 0, 0},
                                  {"derq", "采购日期：", 0, 2},
                                  {"edtgys", "供应商：", 1, 0},
                                  {"edtlxr", "联系人：", 1, 2},
                                  {"edtdh", "手  机：", 1, 4},
                                  {"edtcgy", "采 购 员：", 2, 0},
                                  {"edtbz", "备  注：", 3, 0}},
                       .numberField = "edtcgdh",
                       .dateField = "derq",
                       .lineColumns = {{"pjcode", "配件编号"},
                                       {"pjname", "配件名称"},
                                       {"pinpai", "品牌"},
                                       {"parea", "产地"},
                                       {"cgdj", "单价"},
                                       {"units", "单位"},
                                       {"cgqty", "数量"},
                                       {"cgjine", "金额"},
                                       {"chexi", "车系"},
                                       {"chexing", "车型"}}},
                      parent) {}

bool PurchaseOrderViewer::load(const QString& number) {
    // showLoaded gets the load result, the kind caption and the number; the lambda fills the
    // fields, the lines and the totals text from what purchaseorder::load returned.
    return showLoaded(purchaseorder::load(dm(), number), QStringLiteral("采购单"), number,
                      [this](const purchaseorder::Stored& s) {
                          // The stored order is kept so that print works from the same data that
                          // is shown, without reading it again.
                          m_stored = s;
                          // Each pair maps a field name given to DocumentPreview in the
                          // constructor to the header column it shows.
                          setFields(s.header, {{"edtcgdh", "cg_no"},
                                               {"derq", "cg_date"},
                                               {"edtgys", "gname"},
                                               {"edtlxr", "glxr"},
                                               {"edtdh", "glxphone"},
                                               {"edtcgy", "cg_name"},
                                               {"edtbz", "cgremark"}});
                          showLines(s.lines, purchaseorder::storedTotalsText(s));
                      });
}

bool PurchaseOrderViewer::print() {
    // While nothing has been stored into m_stored its header is empty, so print returns false
    // without printing.
    if (m_stored.header.isEmpty())
        return false;
    return printing::printStored(dm(), purchaseorder::printRequest(m_stored), this);
}

// ---------------------------------------------------------------- pending stock-in of an order

PendingStockInDialog::PendingStockInDialog(const QString& orderNumber, QWidget* parent)
    : FormDialog(parent), m_order(orderNumber.trimmed()) {
    setObjectName(QStringLiteral("TJH_cgscrkFrm"));
    setWindowTitle(QStringLiteral("生成入库单"));
    addSection(
        {.fields =
             {{QStringLiteral("cg_no"), QStringLiteral("edtcgdh"), QStringLiteral("采购单号："), FieldRule::ReadOnly},
              {QStringLiteral("kfname"), QStringLiteral("cbck"), QStringLiteral("需入库仓库："), FieldRule::Choice},
              {QStringLiteral("fplb"), QStringLiteral("cbfplx"), QStringLiteral("发票类型："), FieldRule::Choice}},
         .columns = 1});
    // The order number was trimmed once in the initialiser; the same trimmed value is shown here
    // and used by make.
    setText(QStringLiteral("cg_no"), m_order);
    // Both choice lists come from the lookups at construction; make resolves the chosen texts
    // against the same lookups.
    setChoices(QStringLiteral("kfname"), lookups::warehouseNames(dm()));
    setChoices(QStringLiteral("fplb"), lookups::invoiceTypes(dm()));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"), [this] { make(); });
}

void PendingStockInDialog::make() {
    const QString warehouse = text(QStringLiteral("kfname")).trimmed();
    const QString invoiceType = text(QStringLiteral("fplb")).trimmed();
    purchaseorder::PendingDraft draft{m_order};
    // A blank warehouse gives no code, and a name the lookup does not find leaves kfcode empty
    // too; makePendingStockIn receives it either way.
    draft.kfcode = warehouse.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), warehouse);
    draft.taxRate = invoiceType.isEmpty() ? std::nullopt : lookups::taxRate(dm(), invoiceType);
    // fplb keeps the chosen text even when no rate was found for it, unlike chooseInvoiceType,
    // which clears it in that case.
    draft.fplb = invoiceType;
    const Posted<QString> made = purchaseorder::makePendingStockIn(dm(), draft, session::current().czy);
    // On refusal the dialog stays open with its entries, so the warehouse or invoice type can be
    // changed and tried again.
    if (!made) {
        seams::warn(made.message);
        return;
    }
    // m_made is set before accept, so the caller's madeNumber sees it as soon as modal::run
    // returns Accepted.
    m_made = made.value;
    accept();
}

// ---------------------------------------------------------------- execution

PendingStockInScreen::PendingStockInScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TJH_zxrkFrm"));
    setWindowTitle(QStringLiteral("入库单执行入库"));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("执行入库"), [this] { executeCurrent(); });
    ui::addViewButton(this, QStringLiteral("ToolButton3"), [this] { viewCurrent(); });
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("单据删除"), [this] { removeCurrent(); });
    addStandardButton(ListButton::Refresh, QStringLiteral("ToolButton5"), QStringLiteral("刷新数据"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton6"), QStringLiteral("退出编辑"));
    // rk_no is the key that the three row actions read the current document by.
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("rk_no"), QStringLiteral("入库单号")},
                                        {QStringLiteral("gname"), QStringLiteral("供应商名称")},
                                        {QStringLiteral("fplb"), QStringLiteral("发票类型")},
                                        {QStringLiteral("hjjine"), QStringLiteral("入库金额")},
                                        {QStringLiteral("she"), QStringLiteral("税额")},
                                        {QStringLiteral("hjjine_hs"), QStringLiteral("总金额")},
                                        {QStringLiteral("rk_date"), QStringLiteral("日期")},
                                        {QStringLiteral("cg_no"), QStringLiteral("采购单号")},
                                        {QStringLiteral("cg_name"), QStringLiteral("采购员")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")},
                                        {QStringLiteral("kfname"), QStringLiteral("仓库")},
                                        {QStringLiteral("rkremark"), QStringLiteral("备注")}});
    // Unlike the order query, this list gets a count caption but no summed totals.
    setQuery(purchaseorder::pendingQuery());
    setCountText(QStringLiteral("待执行入库单："));
    setHintText(QStringLiteral("按 回车 或 双击 查看入库单"));
}

void PendingStockInScreen::executeCurrent() {
    const QString number = ownCurrent(*this, QStringLiteral("rk_no"), purchaseorder::notDocumentAuthor);
    // Declining the confirmation returns before executePending, so nothing is posted; the question
    // quotes the row's number.
    if (number.isEmpty() || !seams::confirm(QStringLiteral("pending.execute"),
                                            QStringLiteral("确定将入库单：") + number + QStringLiteral(" 入库吗？")))
        return;
    // executePending receives the session's czy; listAfter shows any refusal and queries the
    // pending list again.
    listAfter(*this, purchaseorder::executePending(dm(), number, session::current().czy));
}

void PendingStockInScreen::viewCurrent() { ui::viewDocument<StockInViewer>(this, QStringLiteral("rk_no")); }

void PendingStockInScreen::removeCurrent() {
    const QString number = ownCurrent(*this, QStringLiteral("rk_no"), purchaseorder::notDocumentAuthor);
    // The question joins a warning, two carriage returns, the number and a final question into one
    // confirmation.
    if (number.isEmpty() ||
        !seams::confirm(QStringLiteral("pending.delete"),
                        QStringLiteral("删除后单号将不连续。\r\r确定将：") + number + QStringLiteral("删除吗？")))
        return;
    // deletePending's result goes through listAfter, so a refused delete still leaves the list
    // freshly queried.
    listAfter(*this, purchaseorder::deletePending(dm(), number, session::current().czy));
}
