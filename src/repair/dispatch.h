#pragma once
// Dispatch of a repair order's items to mechanics: one item at a time
// (派工, 竣工, 停工, 复修), the whole order at once (完全派工, 完全竣工), the
// ledger's own dispatch of the items not yet being worked on, and the small
// edits of the item grid (hours, rate, mechanic, remark; deleting an item).
//
// Every action is a posting on the stored items: it takes the write lock,
// reads the order's progress and the items again, asks the state table
// (repair/order_states.h) whether the action may run, and then writes all
// of its changes or none. The order's progress follows its items: any
// dispatch puts it to 在修, and it reads 竣工 once every item has a
// completion time. A re-dispatched item loses its completion time, so an
// order never reads 竣工 while an item is being worked on. Each action is
// written when it is taken; nothing waits in the screen for a later action
// that another workstation could overwrite.
//
// An item is named by its order and its code (wx_xmtab.xmdm): every stored
// item has a code, and the codes of one order differ.

#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace dispatch {

namespace msg {
inline QString chooseMechanic() { return QStringLiteral("请指定维修人员。"); }
inline QString dispatchFirst() { return QStringLiteral("请首先派工。"); }
inline QString enterItems() { return QStringLiteral("请输入维修项目。"); }
inline QString hoursAndMechanic() { return QStringLiteral("请输入工时，并指定维修人员。"); }
inline QString hoursMechanicState() { return QStringLiteral("请输入工时，并指定维修人员、状态。"); }
inline QString enterHours() { return QStringLiteral("请输入工时。"); }
inline QString orderGone() { return QStringLiteral("此维修单已不存在，可能已被其他操作员删除。"); }
inline QString itemGone() { return QStringLiteral("此维修项目已不存在，可能已被其他操作员删除。"); }
inline QString dispatchFailed() { return QStringLiteral("派工失败。"); }
inline QString completeFailed() { return QStringLiteral("竣工失败。"); }
inline QString stopFailed() { return QStringLiteral("停工失败。"); }
inline QString resumeFailed() { return QStringLiteral("复修失败。"); }
inline QString deleteFailed() { return QStringLiteral("删除失败。"); }
inline QString updateFailed() { return QStringLiteral("修改失败。"); }
inline QString addFailed() { return QStringLiteral("增加失败。"); }
inline QString codeOnOrder() { return QStringLiteral("此维修项目已在维修单中。"); }
inline QString deleteQuestion() { return QStringLiteral("确实删除吗？"); }
inline QString completeAllQuestion() { return QStringLiteral("确定全部竣工吗？"); }
}  // namespace msg

// What the order is after an action: its progress text and whether it
// left the dispatch list (it is no longer 在修).
struct AfterAction {
    QString wxjd;
};

enum class SingleAction { Dispatch, Complete, Stop, Resume };

// One item of the order. Dispatch needs a mechanic; complete and stop need
// the item to be worked on; resume needs it stopped. Complete moves the
// order to 竣工 when no item is left without a completion time.
Posted<AfterAction> applyToItem(Database& db, const QString& wxNo, const QString& xmdm, SingleAction action,
                                const QDateTime& now);

// 完全派工: every item needs a mechanic and hours; all are then worked on
// from now, with their completion emptied, and the order is 在修.
Posted<AfterAction> dispatchAll(Database& db, const QString& wxNo, const QDateTime& now);
// 完全竣工: every item needs a mechanic and a dispatch time; all are then
// completed now and the order is 竣工. An order without items is left alone
// (success, nothing written).
Posted<AfterAction> completeAll(Database& db, const QString& wxNo, const QDateTime& now);

// The ledger's 维修派工: items without a name are dropped; every other item
// needs a mechanic and hours; items already being worked on keep their
// times; the rest get a code when they have none (the order's next item
// numbers), their labour amount, 正在修理 from now and no completion time.
// The order's progress stays as it is.
Posted<AfterAction> ledgerDispatch(Database& db, const QString& wxNo, const QDateTime& now);

// What the item grids may change of a stored item. Hours empty means not
// yet entered. The labour amount follows as hours x rate, Round2.
struct ItemWork {
    std::optional<Decimal> hours;
    Decimal rate;
    QString mechanic;
    QString remark;
    QString name;
};
Outcome updateItem(Database& db, const QString& wxNo, const QString& xmdm, const ItemWork& work);

// A stored item's cells as typed in an item grid.
struct TypedItem {
    QString name, hours, rate, mechanic, remark;
};
// The work a typed row asks for, its texts trimmed: hours empty means not
// entered, a rate left empty keeps `storedRate`. Hours or a rate that is no
// number, past its limit or below zero is refused with a message naming it
// ("工时“-1”不能为负数。"), and nothing is to be written.
Posted<ItemWork> typedWork(const TypedItem& typed, Decimal storedRate);

// A new item on the order, not yet dispatched. `code` is a catalogue code,
// kept unless the order holds it already (refused); empty: the order's next
// item number. Returns the code written.
Posted<QString> addItem(Database& db, const QString& wxNo, const QString& code, const ItemWork& work);

// Deletes an item, noting it in the deleted-item log wx_del with the time
// and the operator's name.
Outcome deleteItem(Database& db, const QString& wxNo, const QString& xmdm, const QString& operatorName,
                   const QDateTime& now);

// The labour amount of hours at a rate: hours x rate to two decimals,
// halves away from zero.
Decimal labourAmount(Decimal hours, Decimal rate);

// The next item number of an order: one more than the largest numeric
// code, 1001 when there is none.
int nextItemNumber(const Db& db, const QString& wxNo);

// The dispatch list: the orders in 在修 whose number, plate, customer name
// or the customer's pinyin initials hold the search text (every order when
// it is empty), newest number first; every wx_receive column.
SqlTable openOrders(const Db& db, const QString& search);

// The mechanics to choose from: every employee's name, trimmed, in the
// employee table's order.
QStringList mechanics(const Db& db);

// The items of an order in code order: every wx_xmtab column.
SqlTable items(const Db& db, const QString& wxNo);

}  // namespace dispatch
