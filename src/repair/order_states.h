#pragma once
// The progress of a repair order (wx_receive.wxjd) and of each of its items
// (wx_xmtab.dxwxjd), and which action may move which state where.
//
// Everything here is plain data and small functions: the reception screen,
// the dispatch screen, the ledger, the settlement and the cashier all ask the
// same table before they write, so an order can only move the way the
// workshop works and a refused action says why. Nothing here touches the
// database.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace repair {

// Order progress, stored as its Chinese text in wx_receive.wxjd.
enum class OrderState {
    InRepair,         // 在修: in the workshop
    Completed,        // 竣工: all work completed
    AwaitingPayment,  // 待结: settled, waiting at the cashier
    Settled,          // 已结: settled and paid
    Void,             // 作废
};
inline constexpr OrderState allOrderStates[] = {OrderState::InRepair, OrderState::Completed,
                                                OrderState::AwaitingPayment, OrderState::Settled, OrderState::Void};

QString orderStateText(OrderState s);
// The state of a stored text; none for an empty or unknown text.
std::optional<OrderState> orderStateFromText(const QString& text);

// Item progress, stored as its Chinese text in wx_xmtab.dxwxjd. An empty
// value and "未派工" both mean not dispatched (written back as empty).
enum class ItemState {
    NotDispatched,  // "" or 未派工
    Working,        // 正在修理
    Stopped,        // 停工
    Completed,      // 竣工
};
inline constexpr ItemState allItemStates[] = {ItemState::NotDispatched, ItemState::Working, ItemState::Stopped,
                                              ItemState::Completed};

QString itemStateText(ItemState s);  // "" for NotDispatched
// Unknown texts count as not dispatched: the dispatch screen draws them red
// and a dispatch makes them 正在修理.
ItemState itemStateFromText(const QString& text);

// Actions that read or move an order's progress.
enum class OrderAction {
    ModifyOrder,         // 单据修改 / 完成修改: the order screen in modify mode
    EditLabour,          // changing hours, rate or items of a stored order
    VoidOnOrderScreen,   // 单据作废 on the order screen
    VoidOnLedger,        // 单据作废 in the ledger
    LedgerDispatch,      // 维修派工 on the ledger's item grid
    Requisition,         // 维修领料 / 维修退料 from the ledger
    OpenSettlement,      // 维修结算 from the ledger
    DispatchItem,        // 单项派工
    CompleteItem,        // 单项竣工 (竣工 once no item is left open)
    StopItem,            // 停工
    ResumeItem,          // 复修
    DeleteDispatchItem,  // 删除维修项目 on the dispatch screen
    DispatchAll,         // 完全派工
    CompleteAll,         // 完全竣工
    SettleToCashier,     // 收银 on the settlement bill
    SettleAndPay,        // 收款 on the settlement bill
    Rework,              // 返修 on the settlement bill
    PayAtCashier,        // 收银 on the cashier receipt
    ReturnToSettlement,  // 返回结算 at the cashier
    Resettle,            // 重新结算 in the settlement query
};
inline constexpr OrderAction allOrderActions[] = {
    OrderAction::ModifyOrder,        OrderAction::EditLabour,     OrderAction::VoidOnOrderScreen,
    OrderAction::VoidOnLedger,       OrderAction::LedgerDispatch, OrderAction::Requisition,
    OrderAction::OpenSettlement,     OrderAction::DispatchItem,   OrderAction::CompleteItem,
    OrderAction::StopItem,           OrderAction::ResumeItem,     OrderAction::DeleteDispatchItem,
    OrderAction::DispatchAll,        OrderAction::CompleteAll,    OrderAction::SettleToCashier,
    OrderAction::SettleAndPay,       OrderAction::Rework,         OrderAction::PayAtCashier,
    OrderAction::ReturnToSettlement, OrderAction::Resettle,
};

QString orderActionName(OrderAction a);  // the button's caption, for messages and tests

// What an action does from one state. When allowed, `to` is the state the
// order ends in (the same state when the action does not move it); when
// refused, `refusal` is the message shown and nothing is written.
// `completesWhenAllItemsDone`: the order ends in 竣工 instead of `to` once
// every item has a completion time (单项竣工).
struct OrderTransition {
    bool allowed = false;
    OrderState to = OrderState::InRepair;
    QString refusal;
    bool completesWhenAllItemsDone = false;
};

OrderTransition orderTransition(OrderAction action, OrderState from);
// The same for a stored text; an unknown or empty text is refused.
OrderTransition orderTransition(OrderAction action, const QString& wxjd);

// Item actions of the dispatch screen and the ledger.
enum class ItemAction {
    Receive,         // 完成制单 on the order screen: every item starts being worked on
    Dispatch,        // 单项派工, and each item of 完全派工
    Complete,        // 单项竣工
    Stop,            // 停工
    Resume,          // 复修
    CompleteAll,     // each item of 完全竣工
    LedgerDispatch,  // each item of the ledger's 维修派工
    Rework,          // 返修 on the settlement bill: every item back to work
};
inline constexpr ItemAction allItemActions[] = {
    ItemAction::Receive, ItemAction::Dispatch,    ItemAction::Complete,       ItemAction::Stop,
    ItemAction::Resume,  ItemAction::CompleteAll, ItemAction::LedgerDispatch, ItemAction::Rework,
};

QString itemActionName(ItemAction a);

// What an item action does from one item state, and to its two times:
// the dispatch time is set to now, emptied or kept; the completion time the
// same. Re-dispatching a completed item empties its completion time, so an
// order never reads 竣工 while one of its items is being worked on.
enum class TimeChange { Keep, SetNow, Clear };
struct ItemTransition {
    bool allowed = false;
    ItemState to = ItemState::NotDispatched;
    TimeChange dispatchTime = TimeChange::Keep;
    TimeChange completionTime = TimeChange::Keep;
    QString refusal;
};

ItemTransition itemTransition(ItemAction action, ItemState from);

// The facts of one item that the whole-order walks check besides its state.
struct ItemFacts {
    ItemState state = ItemState::NotDispatched;
    bool hasMechanic = false;
    bool hasHours = false;
    bool hasDispatchTime = false;
    bool hasCompletionTime = false;
};

// Checks every item for 完全派工 / 完全竣工 / the ledger's 维修派工 before
// anything changes: either all items may move (success) or the first item
// that may not is named by its index and the refusal message, and the
// caller changes nothing.
struct WalkCheck {
    bool ok = true;
    int failingItem = -1;
    QString message;
};
WalkCheck checkWholeOrderWalk(ItemAction action, std::span<const ItemFacts> items);

// True when every item has a completion time: the order is then 竣工.
bool allItemsCompleted(std::span<const ItemFacts> items);

// The texts the order list and the dispatch list show: orders in 在修.
bool isOpenInWorkshop(OrderState s);

}  // namespace repair
