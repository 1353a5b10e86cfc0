/*
 * Builds the repair ledger tab and runs every action on the chosen order from it. The constructor
 * lays out the toolbar, the order list, the text-message button and a hidden detail area holding
 * the item grid and the issued-parts grid. firstShow then loads the progress colours, the mechanic
 * names and the default date range. Choosing a row, or a reset of the list, runs showDetails,
 * which keeps that order in m_shownOrder. The item actions (add, delete, dispatch, edit) work on
 * m_shownOrder and, once past their checks, reload the items, so the grid shows what is stored.
 * Order actions first ask refusedFor, which checks the order's progress through
 * repair::orderTransition.
 */
#include "repair/ui/repair_ledger_screen.h"
#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/line_colours.h"
#include "app/ui/modal.h"
#include "app/ui/order_changes.h"
#include "app/ui/read_only_grid.h"
#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "repair/dispatch.h"
#include "repair/order_states.h"
#include "repair/repair_orders.h"
#include "repair/ui/repair_item_grid.h"
#include "repair/ui/repair_order_dialogs.h"
#include "sms/sms_recipients.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static holds the installed opener, shared by every ledger. It stays empty until
// setOrderOpener is called, and callers test it with bool() before calling it.
RepairLedgerScreen::OrderOpener& opener() {
    static RepairLedgerScreen::OrderOpener o;
    return o;
}

// Sets the alpha byte so a 0xRRGGBB value becomes opaque. For example, 0x00FF00 becomes
// 0xFF00FF00, opaque green.
QColor toColor(unsigned rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

using repair::OrderAction;

}  // namespace

// Replaces any earlier opener. A ledger already built keeps the enabled state its constructor gave
// the modify and view actions, but its handlers read the new opener when they run.
void RepairLedgerScreen::setOrderOpener(OrderOpener o) { opener() = std::move(o); }

// Null when there is no host, or when the host's tab is not a RepairLedgerScreen (qobject_cast
// fails).
RepairLedgerScreen* openRepairLedger() {
    ScreenHost* main = screens::host();
    return main ? qobject_cast<RepairLedgerScreen*>(main->tabScreen(QStringLiteral("wxywcx"))) : nullptr;
}

RepairLedgerScreen::RepairLedgerScreen(QWidget* parent) : ListScreen(parent) {
    setObjectName(QStringLiteral("TWX_ywcxFrm"));
    setWindowTitle(QStringLiteral("维修业务台账"));

    addButton(QStringLiteral("toolkscx"), QStringLiteral("开始查询"), [this] { search(); });
    // A plain click on this button starts a new order. Its arrow opens the menu of modify and the
    // dispatch screen, because of MenuButtonPopup below.
    QToolButton* reception =
        addButton(QStringLiteral("ToolButton1"), QStringLiteral("接待派工"), [this] { newOrder(); });
    auto* receptionMenu = new QMenu(reception);
    QAction* modify = receptionMenu->addAction(QStringLiteral("单据修改"));
    modify->setObjectName(QStringLiteral("djxg"));
    ui::on(modify, &QAction::triggered, this, [this] { modifyOrder(); });
    // The dispatch screen has no menu item of the main window: it is reached from here.
    QAction* dispatchScreen = receptionMenu->addAction(QStringLiteral("维修派工"));
    dispatchScreen->setObjectName(QStringLiteral("wxpg"));
    // The list is queried again right after the action runs. Because this goes through search, a
    // reversed date range stops it with a message instead.
    ui::on(dispatchScreen, &QAction::triggered, this, [this] {
        openAction(QStringLiteral("wxdpg"));
        search();
    });
    reception->setMenu(receptionMenu);
    reception->setPopupMode(QToolButton::MenuButtonPopup);
    QToolButton* settleButton = addButton(QStringLiteral("tooljsd"), QStringLiteral("维修结算"), [this] { settle(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("单据作废"), [this] { voidOrder(); });
    QToolButton* view = addButton(QStringLiteral("toolwxd"), QStringLiteral("单据查看"), [this] {
        // The settled order's bill; other orders show nothing here.
        const QVariantMap row = selectedOrder();
        if (row.value(QStringLiteral("wxjd")).toString() == QStringLiteral("已结"))
            openAction(QStringLiteral("wxjsck"));
    });
    auto* viewMenu = new QMenu(view);
    QAction* viewOrderAction = viewMenu->addAction(QStringLiteral("查看维修单"));
    viewOrderAction->setObjectName(QStringLiteral("ckwxd"));
    ui::on(viewOrderAction, &QAction::triggered, this, [this] { viewOrder(); });
    view->setMenu(viewMenu);
    view->setPopupMode(QToolButton::MenuButtonPopup);
    addStandardButton(ListButton::Export, QStringLiteral("toolsjdc"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("tooltc"), QStringLiteral("退出台账"));
    // Screens built elsewhere are offered once they exist.
    receptionMenu->actions().first()->setEnabled(bool(opener()));
    dispatchScreen->setEnabled(screens::find(QStringLiteral("wxdpg")) != nullptr);
    viewMenu->actions().first()->setEnabled(bool(opener()));
    settleButton->setEnabled(screens::find(QStringLiteral("wxdjs")) != nullptr);

    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("wxjd"), QStringLiteral("维修进度")},
                                        {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr1"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxphone1"), QStringLiteral("联系电话")},
                                        {QStringLiteral("vincode"), QStringLiteral("VIN码")},
                                        {QStringLiteral("fdjcode"), QStringLiteral("发动机号")},
                                        {QStringLiteral("model"), QStringLiteral("车型")},
                                        {QStringLiteral("wxcolor"), QStringLiteral("颜色")},
                                        {QStringLiteral("flmc"), QStringLiteral("维修分类")},
                                        {QStringLiteral("recname"), QStringLiteral("接待员")},
                                        {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                        {QStringLiteral("ywname"), QStringLiteral("业务员")}});
    setQuery(ledger::listQuery());
    setChoiceSource(QStringLiteral("cbwxfl"), [] { return ledger::categoryChoices(dm()); });
    setCountText(QStringLiteral("查询到记录："), QStringLiteral(" 条。"));
    setHintText(QStringLiteral("点击右键选择与客户联系方式"));
    addContactMenu(QStringLiteral("qqcode"));
    // Each order in the colour of its progress.
    ui::colourRows(grid(), [colours = &m_colours](const ListModel& rows, int row) {
        const auto rgb = ledger::colourOf(*colours, rows.text(row, QStringLiteral("wxjd")));
        return rgb ? toColor(*rgb) : QColor();
    });

    // The pick-up reminder: a text to the chosen order's contact number
    // through the text-message gateway of 短信设置.
    m_sms = new QPushButton(QStringLiteral("短信提醒客户提车"), this);
    m_sms->setObjectName(QStringLiteral("btndx"));
    filterLayout()->addWidget(m_sms);
    ui::on(m_sms, &QPushButton::clicked, this, [this] { remindPickUp(); });

    // The chosen order's items and issued parts.
    m_detail = new QWidget(this);
    m_detail->setObjectName(QStringLiteral("pnlxx"));
    auto* detailLayout = new QHBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    auto* itemsBox = new QGroupBox(QStringLiteral("维修项目"), m_detail);
    auto* itemsLayout = new QVBoxLayout(itemsBox);
    // xmdm and dxwxjd are hidden but kept in the grid, so each row's code stays readable. The
    // amount and the two dates are shown but cannot be edited. Name, hours, rate, mechanic and
    // remark can be edited.
    m_items = new RepairItemGrid(QStringLiteral("dbgwxxm"),
                                 {{QStringLiteral("xmdm"), QStringLiteral("项目代码"), false, true},
                                  {QStringLiteral("xmmc"), QStringLiteral("维修项目名称"), true},
                                  {QStringLiteral("man_haur"), QStringLiteral("工时"), true},
                                  {QStringLiteral("gsfl"), QStringLiteral("收费标准"), true},
                                  {QStringLiteral("wxgsjine"), QStringLiteral("金额")},
                                  {QStringLiteral("wx_man"), QStringLiteral("维修人"), true},
                                  {QStringLiteral("wxpg_date"), QStringLiteral("派工时间")},
                                  {QStringLiteral("wxwg_date"), QStringLiteral("完工时间")},
                                  {QStringLiteral("wxremark"), QStringLiteral("备注"), true},
                                  {QStringLiteral("dxwxjd"), QStringLiteral("单项进度"), false, true}},
                                 itemsBox);
    itemsLayout->addWidget(m_items);
    m_itemButtons = new QWidget(itemsBox);
    auto* buttons = new QHBoxLayout(m_itemButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Used only inside the constructor, so the captured references stay valid. It returns the
    // button so the caller can disable it.
    auto button = [&](const char* name, const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, m_itemButtons);
        b->setObjectName(QLatin1String(name));
        ui::on(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("tzxmzj", QStringLiteral("添加项目"), [this] { addItem(); });
    button("tzxmsc", QStringLiteral("删除项目"), [this] { deleteItem(); });
    button("tzgsxg", QStringLiteral("维修派工"), [this] { dispatchItems(); });
    // Issuing and returning parts are each offered only if their screen is registered when the
    // ledger is built.
    button("tzwxll", QStringLiteral("维修领料"), [this] {
        requisition(QStringLiteral("pjll"));
    })->setEnabled(screens::find(QStringLiteral("pjll")) != nullptr);
    button("tzwxtl", QStringLiteral("维修退料"), [this] {
        requisition(QStringLiteral("pjtl"));
    })->setEnabled(screens::find(QStringLiteral("pjtl")) != nullptr);
    buttons->addStretch();
    itemsLayout->addWidget(m_itemButtons);
    detailLayout->addWidget(itemsBox, 3);

    auto* partsBox = new QGroupBox(QStringLiteral("领料信息"), m_detail);
    auto* partsLayout = new QVBoxLayout(partsBox);
    m_parts = new SqlTableModel(this);
    m_parts->setCaptions({{QStringLiteral("ll_no"), QStringLiteral("领料单号")},
                          {QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                          {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                          {QStringLiteral("llqty"), QStringLiteral("数量")},
                          {QStringLiteral("units"), QStringLiteral("单位")},
                          {QStringLiteral("llprice"), QStringLiteral("单价")},
                          {QStringLiteral("lljine"), QStringLiteral("金额")}});
    m_partsGrid = makeReadOnlyGrid(partsBox, m_parts, QStringLiteral("dbgwxll"));
    // Sorting is off, so issued parts keep the order of the query.
    m_partsGrid->setSortingEnabled(false);
    partsLayout->addWidget(m_partsGrid);
    detailLayout->addWidget(partsBox, 2);
    // Below the list, above the status line.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertWidget(outer->count() - 1, m_detail, 1);
    // Hidden until showDetails finds an order that is not void.
    m_detail->hide();

    ui::on(m_items, &RepairItemGrid::itemEdited, this,
           [this](const QString& xmdm, const dispatch::ItemWork& work) { itemEdited(xmdm, work); });
    // The details follow both a change of row and a reset of the model. After a requery the same
    // order may stay current without any row change, and the reset still refreshes its items.
    ui::on(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetails(); });
    ui::on(model(), &QAbstractItemModel::modelReset, this, [this] { showDetails(); });
    // A posting on another screen (the cashier, a reversal, the bill) changed
    // an order: the list shows it as it now stands, the same order chosen.
    ui::on(&OrderChanges::instance(), &OrderChanges::changed, this, [this] {
        if (m_listed)
            requery();
    });
}

// The dates are set before ListScreen::firstShow, so whatever the base class does on first show
// already sees them. m_listed turns on only after that.
void RepairLedgerScreen::firstShow() {
    m_colours = ledger::stateColours(dm());
    const QStringList mechanics = dispatch::mechanics(dm());
    m_items->setMechanics(mechanics);
    // value(0) gives an empty string when there are no employees. Edited rows then keep an empty
    // mechanic until one is typed.
    m_defaultMechanic = mechanics.value(0);
    // Each state box that is a checkbox, and whose state has a colour, gets its text in that
    // colour, matching the rows of that progress.
    for (const ledger::StateBox& box : ledger::stateBoxes())
        if (auto* check = qobject_cast<QCheckBox*>(filterField(box.name))) {
            if (const auto rgb = ledger::colourOf(m_colours, box.state)) {
                QPalette p = check->palette();
                p.setColor(QPalette::WindowText, toColor(*rgb));
                check->setPalette(p);
            }
        }
    const QDate today = seams::clock().now().date();
    setFilterDates(QStringLiteral("Date1"), ledger::defaultStart(dm(), today), today);
    ListScreen::firstShow();
    m_listed = true;
}

// The hasRows guard makes an empty list give an empty map. Callers test for that with isEmpty or
// with an empty wx_no.
QVariantMap RepairLedgerScreen::selectedOrder() const { return hasRows() ? currentRecord() : QVariantMap(); }

// The dates are compared only when both fields exist as QDateEdit. A start after the end is
// refused without querying; equal dates pass.
void RepairLedgerScreen::search() {
    const auto* start = qobject_cast<QDateEdit*>(filterField(QStringLiteral("Date1")));
    const auto* end = qobject_cast<QDateEdit*>(filterField(QStringLiteral("Date2")));
    if (start && end && start->date() > end->date()) {
        seams::inform(ledger::msg::chooseDates());
        return;
    }
    requery();
}

// Needs a current order. If a reminder was already sent, the person must first agree to send it
// again, and then confirm the send itself. On success the list is queried again and the same order
// is found again, because the requery may move the current row. The outcome's message is shown on
// both success and failure.
void RepairLedgerScreen::remindPickUp() {
    const QString wxNo = hasRows() ? currentText(QStringLiteral("wx_no")) : QString();
    if (wxNo.isEmpty()) {
        seams::inform(ledger::msg::chooseVehicle());
        return;
    }
    const QString customer = currentText(QStringLiteral("khmc"));
    const QString sentAt = ledger::pickUpReminderSentAt(dm(), wxNo);
    if (!sentAt.isEmpty() &&
        !seams::confirm(QStringLiteral("ledger.smsAgain"), sentAt + QStringLiteral(" 已向客户 ") + customer +
                                                               QStringLiteral(" 发送过短信提醒，确定重新发送吗？")))
        return;
    if (!seams::confirm(QStringLiteral("ledger.sms"),
                        QStringLiteral("确定发送短信提醒客户 ") + customer + QStringLiteral(" 来店提车吗？")))
        return;
    const sms::Settings settings = sms::loadSettings();
    sms::Gateway gateway(settings);
    const Outcome o = sms::remindPickUp(dm(), gateway, settings, wxNo, seams::clock().now());
    if (!o) {
        seams::inform(o.message);
        return;
    }
    requery();
    locate(QStringLiteral("wx_no"), wxNo);
    seams::inform(o.message);
}

// showDetails is called directly because locate may leave the current row where it was, which
// emits no row change. When the order is not found, the details show whatever row is current.
bool RepairLedgerScreen::showOrder(const QString& wxNo) {
    const bool found = locate(QStringLiteral("wx_no"), wxNo);
    showDetails();
    return found;
}

void RepairLedgerScreen::showDetails() {
    const QVariantMap row = selectedOrder();
    const QString wxNo = row.value(QStringLiteral("wx_no")).toString();
    const QString state = row.value(QStringLiteral("wxjd")).toString();
    // A void order has nothing to show; a settled one is shown but not changed.
    if (wxNo.isEmpty() || state == QStringLiteral("作废")) {
        m_shownOrder.clear();
        m_detail->hide();
        return;
    }
    m_shownOrder = wxNo;
    // A settled order (已结) keeps its items on view but hides the add, delete, dispatch and
    // requisition buttons.
    m_itemButtons->setVisible(state != QStringLiteral("已结"));
    reloadItems();
    m_parts->setTable(ledger::issuedParts(dm(), wxNo));
    // setTable brings a fresh set of columns, so parea and jbr are hidden again after each load.
    for (const char* hidden : {"parea", "jbr"})
        m_partsGrid->setColumnHidden(m_parts->table().columnIndex(QLatin1String(hidden)), true);
    m_detail->show();
}

// Does nothing while no order is shown, for example after a void order or an empty list.
void RepairLedgerScreen::reloadItems() {
    if (!m_shownOrder.isEmpty())
        m_items->setItems(dispatch::items(dm(), m_shownOrder));
}

// An empty mechanic is filled from m_defaultMechanic, and a typed one becomes the new default. For
// example, after a row is stored with mechanic "A", a row edited with its mechanic cleared is also
// stored with "A". The items are reloaded whether or not the update succeeds, so a refused edit
// shows the stored values again.
void RepairLedgerScreen::itemEdited(const QString& xmdm, const dispatch::ItemWork& edited) {
    dispatch::ItemWork work = edited;
    // An item without a mechanic takes the last one entered.
    if (work.mechanic.isEmpty())
        work.mechanic = m_defaultMechanic;
    else
        m_defaultMechanic = work.mechanic;
    const Outcome result = dispatch::updateItem(dm(), m_shownOrder, xmdm, work);
    if (!result)
        seams::inform(result.message);
    reloadItems();
}

// With no chosen order, the refusal is built here with the chooseInRepair message; otherwise the
// order's progress decides. Returns true when refused, after showing the refusal as a warning or
// as information, so callers just return.
bool RepairLedgerScreen::refusedFor(int action, bool warning) {
    const QVariantMap row = selectedOrder();
    const repair::OrderTransition t =
        row.isEmpty() ? repair::OrderTransition{false, {}, ledger::msg::chooseInRepair(), false}
                      : repair::orderTransition(OrderAction(action), row.value(QStringLiteral("wxjd")).toString());
    if (t.allowed)
        return false;
    if (warning)
        seams::warn(t.refusal);
    else
        seams::inform(t.refusal);
    return true;
}

// Without a host the action is silently skipped.
void RepairLedgerScreen::openAction(const QString& action) {
    if (ScreenHost* main = screens::host())
        main->runAction(action);
}

// The installed opener takes precedence; without one, the host's own action for a new order runs.
void RepairLedgerScreen::newOrder() {
    if (opener())
        opener()(this, QStringLiteral("WXD"), {});
    else
        openAction(QStringLiteral("wxd"));
}

// Both no opener and a refusal stop it. Only this action shows its refusal as a warning.
void RepairLedgerScreen::modifyOrder() {
    if (!opener() || refusedFor(int(OrderAction::ModifyOrder), true))
        return;
    opener()(this, QStringLiteral("WXDXG"), selectedOrder());
}

// Viewing checks no progress; any listed order can be opened.
void RepairLedgerScreen::viewOrder() {
    if (!opener() || !hasRows())
        return;
    opener()(this, QStringLiteral("CKWXD"), selectedOrder());
}

void RepairLedgerScreen::settle() {
    if (refusedFor(int(OrderAction::OpenSettlement)))
        return;
    openAction(QStringLiteral("wxdjs"));
}

// The checks run in this order: progress, the operator's right to void (by session xh), then
// confirmation. The message is shown whenever there is one, whether the void succeeded or not, and
// the list is searched again either way.
void RepairLedgerScreen::voidOrder() {
    if (refusedFor(int(OrderAction::VoidOnLedger)))
        return;
    if (!repairorder::mayVoid(dm(), session::current().xh)) {
        seams::inform(QStringLiteral("没有维修单作废权限。"));
        return;
    }
    if (!seams::confirm(QStringLiteral("ledger.void"),
                        QStringLiteral("维修单作废，将清空当前单号的维修项目信息，且不能恢复，\n\n确定作废吗？")))
        return;
    // The order's rules decide again under the lock: still 在修, no part
    // left issued to it.
    const Outcome result = repairorder::voidOrder(dm(), selectedOrder().value(QStringLiteral("wx_no")).toString(),
                                                  repairorder::VoidFrom::Ledger);
    if (!result.message.isEmpty())
        seams::inform(result.message);
    search();
}

// Nothing happens until an order is shown. The rate comes from the order's gsfl column.
void RepairLedgerScreen::addItem() {
    if (m_shownOrder.isEmpty())
        return;
    // Items come from the catalogue, each work once per order (by name), at
    // the order's rate; they are stored at once and dispatched with 维修派工.
    const QString wxNo = m_shownOrder;
    const Decimal rate = Decimal::fromVariant(selectedOrder().value(QStringLiteral("gsfl")));
    QString last;
    RepairItemPicker picker(
        rate,
        [&](const repairorder::Item& item, bool) {
            // m_items is reloaded after every successful add, so a second pick of the same name in
            // one session of the picker is also refused.
            const SqlTable& held = m_items->items();
            for (int r = 0; r < held.rowCount(); ++r)
                if (held.text(r, QStringLiteral("xmmc")) == item.xmmc.trimmed())
                    return false;
            const dispatch::ItemWork work{item.hours, item.rate.value_or(rate), QString(), QString(), item.xmmc};
            Posted<QString> added = dispatch::addItem(dm(), wxNo, item.xmdm, work);
            // When the catalogue code is already on the order, it is added again with an empty
            // code; any other failure is shown and the item is not taken.
            if (!added && added.message == dispatch::msg::codeOnOrder())
                added = dispatch::addItem(dm(), wxNo, QString(), work);  // the next item number instead
            if (!added) {
                seams::inform(added.message);
                return false;
            }
            // last keeps the code of the most recent item added, so the grid can select it once
            // the picker closes.
            last = added.value;
            reloadItems();
            return true;
        },
        this);
    modal::run(picker);
    reloadItems();
    if (!last.isEmpty())
        m_items->selectCode(last);
}

void RepairLedgerScreen::deleteItem() {
    // Needs both a shown order and a current item code. The delete records the operator (czy) and
    // the time.
    const QString code = m_items->currentCode();
    if (m_shownOrder.isEmpty() || code.isEmpty())
        return;
    if (!seams::confirm(QStringLiteral("ledger.deleteItem"), QStringLiteral("确定删除吗？")))
        return;
    const Outcome result = dispatch::deleteItem(dm(), m_shownOrder, code, session::current().czy, seams::clock().now());
    if (!result)
        seams::inform(result.message);
    reloadItems();
}

void RepairLedgerScreen::dispatchItems() {
    if (refusedFor(int(OrderAction::LedgerDispatch)))
        return;
    // Works on m_shownOrder, which showDetails set from the same chosen order that refusedFor just
    // checked.
    const auto result = dispatch::ledgerDispatch(dm(), m_shownOrder, seams::clock().now());
    if (!result)
        seams::inform(result.message);
    reloadItems();
}

// An empty list is reported here with the chooseInRepair message before the progress check, then
// the requested screen's action runs.
void RepairLedgerScreen::requisition(const QString& action) {
    if (!hasRows()) {
        seams::inform(ledger::msg::chooseInRepair());
        return;
    }
    if (refusedFor(int(OrderAction::Requisition)))
        return;
    openAction(action);
}
