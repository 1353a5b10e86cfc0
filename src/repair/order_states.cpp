/*
 * Maps order and item states to the texts stored in wx_receive.wxjd and wx_xmtab.dxwxjd and back.
 * It also decides, for each action, whether the action may run from a given state and where it
 * leaves the order or item. orderTransition and itemTransition are pure lookups built from the
 * allow/refuse and itemAllow/itemRefuse helpers; the text overload of orderTransition parses the
 * stored state first. checkWholeOrderWalk checks each item's mechanic, hours and dispatch facts,
 * runs itemTransition on it, and stops at the first item refused.
 */
#include "repair/order_states.h"

namespace repair {

namespace {

// The stored state texts: orderStateText returns them and orderStateFromText matches against them,
// so changing one changes both what is read and what is written.
const QString kInRepair = QStringLiteral("在修");
const QString kCompleted = QStringLiteral("竣工");
const QString kAwaiting = QStringLiteral("待结");
const QString kSettled = QStringLiteral("已结");
const QString kVoid = QStringLiteral("作废");

// Refusal messages shared by several rules in orderTransition, itemTransition and
// checkWholeOrderWalk.
QString needInRepair() { return QStringLiteral("请选择维修状态为 在修 单据。"); }
QString needInRepairOrCompleted() { return QStringLiteral("请选择维修状态为 在修 或 竣工 单据。"); }
QString needAwaiting() { return QStringLiteral("请选择维修状态为 待结 单据。"); }
QString needSettled() { return QStringLiteral("请选择维修状态为 已结 单据。"); }
QString dispatchFirst() { return QStringLiteral("请首先派工。"); }

// When refused, only `refusal` counts; `to` is left at InRepair because the field needs a value.
OrderTransition allow(OrderState to) { return {true, to, {}, false}; }
OrderTransition refuse(const QString& message) { return {false, OrderState::InRepair, message, false}; }

bool inRepair(OrderState s) { return s == OrderState::InRepair; }
bool inRepairOrCompleted(OrderState s) { return s == OrderState::InRepair || s == OrderState::Completed; }

ItemTransition itemAllow(ItemState to, TimeChange dispatch, TimeChange completion) {
    return {true, to, dispatch, completion, {}};
}
// Refusals leave the state NotDispatched and both times Keep.
ItemTransition itemRefuse(const QString& message) {
    return {false, ItemState::NotDispatched, TimeChange::Keep, TimeChange::Keep, message};
}

}  // namespace

QString orderStateText(OrderState s) {
    switch (s) {
    case OrderState::InRepair: return kInRepair;
    case OrderState::Completed: return kCompleted;
    case OrderState::AwaitingPayment: return kAwaiting;
    case OrderState::Settled: return kSettled;
    case OrderState::Void: return kVoid;
    }
    // Reached only for a value outside the enumerators, giving an empty text.
    return {};
}

std::optional<OrderState> orderStateFromText(const QString& text) {
    // Trimmed, then compared with each state's text; since none of the texts is empty, an empty or
    // blank wxjd gives none, while " 已结 " gives Settled.
    const QString t = text.trimmed();
    for (OrderState s : allOrderStates)
        if (orderStateText(s) == t)
            return s;
    return std::nullopt;
}

QString itemStateText(ItemState s) {
    switch (s) {
    case ItemState::NotDispatched: return QString();
    case ItemState::Working: return QStringLiteral("正在修理");
    case ItemState::Stopped: return QStringLiteral("停工");
    case ItemState::Completed: return QStringLiteral("竣工");
    }
    return {};
}

ItemState itemStateFromText(const QString& text) {
    const QString t = text.trimmed();
    // NotDispatched is skipped because its text is empty, so an empty text, 未派工 and any unknown
    // text all fall through to NotDispatched.
    for (ItemState s : allItemStates)
        if (s != ItemState::NotDispatched && itemStateText(s) == t)
            return s;
    return ItemState::NotDispatched;
}

QString orderActionName(OrderAction a) {
    switch (a) {
    case OrderAction::ModifyOrder: return QStringLiteral("单据修改");
    case OrderAction::EditLabour: return QStringLiteral("修改工时");
    case OrderAction::VoidOnOrderScreen: return QStringLiteral("单据作废（维修单）");
    case OrderAction::VoidOnLedger: return QStringLiteral("单据作废（台账）");
    case OrderAction::LedgerDispatch: return QStringLiteral("维修派工（台账）");
    case OrderAction::Requisition: return QStringLiteral("维修领料");
    case OrderAction::OpenSettlement: return QStringLiteral("维修结算");
    case OrderAction::DispatchItem: return QStringLiteral("单项派工");
    case OrderAction::CompleteItem: return QStringLiteral("单项竣工");
    case OrderAction::StopItem: return QStringLiteral("停工");
    case OrderAction::ResumeItem: return QStringLiteral("复修");
    case OrderAction::DeleteDispatchItem: return QStringLiteral("删除维修项目");
    case OrderAction::DispatchAll: return QStringLiteral("完全派工");
    case OrderAction::CompleteAll: return QStringLiteral("完全竣工");
    case OrderAction::SettleToCashier: return QStringLiteral("收银");
    case OrderAction::SettleAndPay: return QStringLiteral("收款");
    case OrderAction::Rework: return QStringLiteral("返修");
    case OrderAction::PayAtCashier: return QStringLiteral("收银（收款台）");
    case OrderAction::ReturnToSettlement: return QStringLiteral("返回结算");
    case OrderAction::Resettle: return QStringLiteral("重新结算");
    }
    return {};
}

OrderTransition orderTransition(OrderAction action, OrderState from) {
    switch (action) {
    case OrderAction::ModifyOrder:
        return inRepair(from) ? allow(from) : refuse(QStringLiteral("修改的单据状态必须为 在修。"));
    case OrderAction::EditLabour:
        // Labour is part of the bill: once the bill is made (待结, 已结) or the
        // order is void, its hours and rates stay as they are.
        return inRepairOrCompleted(from) ? allow(from)
                                         : refuse(QStringLiteral("只有 在修 或 竣工 的单据可以修改维修项目。"));
    case OrderAction::VoidOnOrderScreen:
    // Both void actions share one rule: only an order in 在修 may be voided.
    case OrderAction::VoidOnLedger: return inRepair(from) ? allow(OrderState::Void) : refuse(needInRepair());
    case OrderAction::LedgerDispatch:
        return inRepair(from) ? allow(from) : refuse(QStringLiteral("请选择 在修 单据。"));
    case OrderAction::Requisition: return inRepair(from) ? allow(from) : refuse(needInRepair());
    case OrderAction::OpenSettlement:
        // A completed order is the usual one to settle; 在修 stays allowed.
        return inRepairOrCompleted(from) ? allow(from) : refuse(needInRepairOrCompleted());
    case OrderAction::DispatchItem:
    case OrderAction::StopItem:
    case OrderAction::ResumeItem:
    case OrderAction::DeleteDispatchItem:
    // These item-level actions leave the order in 在修.
    case OrderAction::DispatchAll: return inRepair(from) ? allow(OrderState::InRepair) : refuse(needInRepair());
    case OrderAction::CompleteItem:
        if (!inRepair(from))
            return refuse(needInRepair());
        // Stays 在修 but sets completesWhenAllItemsDone, so the order moves to 竣工 once the last item
        // has a completion time.
        return {true, OrderState::InRepair, {}, true};
    // 完全竣工 moves the order straight to 竣工.
    case OrderAction::CompleteAll: return inRepair(from) ? allow(OrderState::Completed) : refuse(needInRepair());
    case OrderAction::SettleToCashier:
        return inRepairOrCompleted(from) ? allow(OrderState::AwaitingPayment) : refuse(needInRepairOrCompleted());
    case OrderAction::SettleAndPay:
        return inRepairOrCompleted(from) ? allow(OrderState::Settled) : refuse(needInRepairOrCompleted());
    case OrderAction::Rework:
        // 返修 from 竣工 sends the order back to 在修.
        return inRepairOrCompleted(from) ? allow(OrderState::InRepair) : refuse(needInRepairOrCompleted());
    // The cashier works only on orders in 待结: paying settles them, and returning puts them back to
    // 竣工 for a new bill.
    case OrderAction::PayAtCashier:
        return from == OrderState::AwaitingPayment ? allow(OrderState::Settled) : refuse(needAwaiting());
    case OrderAction::ReturnToSettlement:
        return from == OrderState::AwaitingPayment ? allow(OrderState::Completed) : refuse(needAwaiting());
    case OrderAction::Resettle:
        // A paid order reopens as 竣工 to be settled again.
        return from == OrderState::Settled ? allow(OrderState::Completed) : refuse(needSettled());
    }
    // Reached only for an action value outside the enumerators.
    return refuse(QStringLiteral("不能执行此操作。"));
}

OrderTransition orderTransition(OrderAction action, const QString& wxjd) {
    const std::optional<OrderState> s = orderStateFromText(wxjd);
    if (!s)
        return refuse(QStringLiteral("单据状态“%1”不明，不能执行此操作。").arg(wxjd.trimmed()));
    return orderTransition(action, *s);
}

QString itemActionName(ItemAction a) {
    switch (a) {
    case ItemAction::Receive: return QStringLiteral("完成制单");
    case ItemAction::Dispatch: return QStringLiteral("单项派工");
    case ItemAction::Complete: return QStringLiteral("单项竣工");
    case ItemAction::Stop: return QStringLiteral("停工");
    case ItemAction::Resume: return QStringLiteral("复修");
    case ItemAction::CompleteAll: return QStringLiteral("完全竣工");
    case ItemAction::LedgerDispatch: return QStringLiteral("维修派工（台账）");
    case ItemAction::Rework: return QStringLiteral("返修");
    }
    return {};
}

ItemTransition itemTransition(ItemAction action, ItemState from) {
    using enum TimeChange;
    switch (action) {
    case ItemAction::Receive:
    // Dispatch is allowed from every item state: it restarts the dispatch time and clears the
    // completion time, so a re-dispatched completed item stops reading as done.
    case ItemAction::Dispatch: return itemAllow(ItemState::Working, SetNow, Clear);
    case ItemAction::Complete:
        return from == ItemState::Working ? itemAllow(ItemState::Completed, Keep, SetNow) : itemRefuse(dispatchFirst());
    case ItemAction::Stop:
        // Stop needs a working item and clears both times.
        return from == ItemState::Working ? itemAllow(ItemState::Stopped, Clear, Clear) : itemRefuse(dispatchFirst());
    case ItemAction::Resume:
        // Resume works only from Stopped and restarts the dispatch time.
        return from == ItemState::Stopped ? itemAllow(ItemState::Working, SetNow, Clear) : itemRefuse(dispatchFirst());
    case ItemAction::CompleteAll:
        // 完全竣工 also accepts an item already 竣工, giving it a new completion time while its dispatch
        // time stays.
        return from == ItemState::Working || from == ItemState::Completed
                   ? itemAllow(ItemState::Completed, Keep, SetNow)
                   : itemRefuse(dispatchFirst());
    case ItemAction::LedgerDispatch:
        // The ledger's dispatch keeps a working item's times as they are; every other state is
        // dispatched afresh.
        return from == ItemState::Working ? itemAllow(ItemState::Working, Keep, Keep)
                                          : itemAllow(ItemState::Working, SetNow, Clear);
    // 返修 keeps the dispatch time but empties the completion time.
    case ItemAction::Rework: return itemAllow(ItemState::Working, Keep, Clear);
    }
    return itemRefuse(QStringLiteral("不能执行此操作。"));
}

WalkCheck checkWholeOrderWalk(ItemAction action, std::span<const ItemFacts> items) {
    // An order without items fails every walk; the empty message for 完全竣工 leaves nothing to show.
    if (items.empty()) {
        // 完全竣工 on an order without items does nothing and says nothing.
        if (action == ItemAction::CompleteAll)
            return {false, -1, QString()};
        return {false, -1, QStringLiteral("请输入维修项目。")};
    }
    // Facts are checked before the state rule, and the first failing item stops the walk; e.g.
    // Dispatch over a ready item, then one without hours, returns item 1 with the hours message.
    for (int i = 0; i < int(items.size()); ++i) {
        const ItemFacts& f = items[size_t(i)];
        switch (action) {
        case ItemAction::Receive:
        case ItemAction::Dispatch:
            if (!f.hasMechanic || !f.hasHours)
                return {false, i, QStringLiteral("请输入工时，并指定维修人员。")};
            break;
        case ItemAction::LedgerDispatch:
            if (!f.hasMechanic || !f.hasHours)
                return {false, i, QStringLiteral("请输入工时，并指定维修人员、状态。")};
            break;
        case ItemAction::CompleteAll:
            if (!f.hasMechanic || !f.hasDispatchTime)
                return {false, i, dispatchFirst()};
            break;
        // Complete, Stop, Resume and Rework check no facts, only the state rule below.
        default: break;
        }
        const ItemTransition t = itemTransition(action, f.state);
        if (!t.allowed)
            return {false, i, t.refusal};
    }
    // Every item passed: ok is true and failingItem is -1.
    return {};
}

// An empty list counts as all completed; only completion times are read, not item states.
bool allItemsCompleted(std::span<const ItemFacts> items) {
    for (const ItemFacts& f : items)
        if (!f.hasCompletionTime)
            return false;
    return true;
}

// Only 在修 counts as open; 竣工 and every later state do not.
bool isOpenInWorkshop(OrderState s) { return s == OrderState::InRepair; }

}  // namespace repair
