/*
 * Carries out the dispatch actions on a repair order's items and the edits of the item grid. Each
 * public action runs its work inside posting::run with its own failure text. Inside, it reads the
 * order's progress with orderProgress and asks repair::orderTransition whether the order action
 * may run. It then reads the items, asks repair::itemTransition or checkWholeOrderWalk about them,
 * and writes through moveItem or a direct update, ending with setProgress where the order's state
 * changes. The anonymous helpers turn stored rows into ItemFacts, pick the time text a transition
 * asks for, and map a SingleAction to its order action, item action and failure text.
 */
#include "repair/dispatch.h"
#include "app/field_rules.h"
#include "data/posting.h"
#include "masterdata/lookups.h"
#include "repair/order_states.h"

#include <vector>

namespace dispatch {

namespace {

using repair::ItemAction;
using repair::ItemFacts;
using repair::ItemState;
using repair::OrderAction;
using repair::OrderState;
using repair::TimeChange;

// Picks the time text to store. SetNow formats `now`, Clear gives a null string, and Keep, or any
// value the switch does not list, returns the stored text unchanged.
QString timeText(TimeChange change, const QString& stored, const QDateTime& now) {
    switch (change) {
    case TimeChange::SetNow: return sqltext::dateTimeText(now);
    case TimeChange::Clear: return QString();
    case TimeChange::Keep: break;
    }
    return stored;
}

// Hours count as present when the cell is not null, so a stored 0 still has hours. The mechanic
// and the two times count only when their text is non-empty.
ItemFacts factsOf(const SqlTable& t, int row) {
    ItemFacts f;
    f.state = repair::itemStateFromText(t.text(row, QStringLiteral("dxwxjd")));
    f.hasMechanic = !t.text(row, QStringLiteral("wx_man")).isEmpty();
    f.hasHours = !t.value(row, QStringLiteral("man_haur")).isNull();
    f.hasDispatchTime = !t.text(row, QStringLiteral("wxpg_date")).isEmpty();
    f.hasCompletionTime = !t.text(row, QStringLiteral("wxwg_date")).isEmpty();
    return f;
}

// One ItemFacts per row, in row order, so facts[i] always describes row i of the same table.
std::vector<ItemFacts> factsOf(const SqlTable& t) {
    std::vector<ItemFacts> all;
    for (int i = 0; i < t.rowCount(); ++i)
        all.push_back(factsOf(t, i));
    return all;
}

// The order's stored progress, read under the lock; none when the order is gone.
std::optional<QString> orderProgress(const Db& db, const QString& wxNo) {
    const SqlTable t = db.select(QStringLiteral("select wxjd from wx_receive where wx_no=:wx"), {{"wx", wxNo}});
    if (t.isEmpty())
        return std::nullopt;
    return t.text(0, QStringLiteral("wxjd"));
}

// Stores the state's text form in wxjd. Nothing is checked here, so callers must have asked
// orderTransition first.
void setProgress(const Db& db, const QString& wxNo, OrderState state) {
    db.exec(QStringLiteral("update wx_receive set wxjd=:jd where wx_no=:wx"),
            {{"jd", repair::orderStateText(state)}, {"wx", wxNo}});
}

// Writes an item's new progress and times by the transition.
void moveItem(const Db& db, const QString& wxNo, const SqlTable& t, int row, const repair::ItemTransition& move,
              const QDateTime& now) {
    // The item is matched by order and code taken from the snapshot row. A time under Keep is
    // rewritten with the text read earlier, not with the current stored value.
    db.exec(QStringLiteral("update wx_xmtab set dxwxjd=:jd, wxpg_date=:pg, wxwg_date=:wg"
                           " where wx_no=:wx and xmdm=:dm"),
            {{"jd", repair::itemStateText(move.to)},
             {"pg", timeText(move.dispatchTime, t.text(row, QStringLiteral("wxpg_date")), now)},
             {"wg", timeText(move.completionTime, t.text(row, QStringLiteral("wxwg_date")), now)},
             {"wx", wxNo},
             {"dm", t.text(row, QStringLiteral("xmdm"))}});
}

// The argument is trimmed but the stored code is not, so " 1001 " finds "1001". Returns the first
// match, or -1 when the code is not on the order.
int rowOfCode(const SqlTable& t, const QString& xmdm) {
    for (int i = 0; i < t.rowCount(); ++i)
        if (t.text(i, QStringLiteral("xmdm")) == xmdm.trimmed())
            return i;
    return -1;
}

struct ActionNames {
    OrderAction order;
    ItemAction item;
    QString failure;
};

// The return after the switch gives the Dispatch names for a value the switch does not list.
ActionNames namesOf(SingleAction a) {
    switch (a) {
    case SingleAction::Dispatch: return {OrderAction::DispatchItem, ItemAction::Dispatch, msg::dispatchFailed()};
    case SingleAction::Complete: return {OrderAction::CompleteItem, ItemAction::Complete, msg::completeFailed()};
    case SingleAction::Stop: return {OrderAction::StopItem, ItemAction::Stop, msg::stopFailed()};
    case SingleAction::Resume: return {OrderAction::ResumeItem, ItemAction::Resume, msg::resumeFailed()};
    }
    return {OrderAction::DispatchItem, ItemAction::Dispatch, msg::dispatchFailed()};
}

// A null hours cell becomes nullopt rather than zero, so "not entered" survives a round trip.
std::optional<Decimal> hoursOf(const SqlTable& t, int row) {
    const QVariant v = t.value(row, QStringLiteral("man_haur"));
    if (v.isNull())
        return std::nullopt;
    return t.decimal(row, QStringLiteral("man_haur"));
}

QVariant hoursValue(const std::optional<Decimal>& hours) {
    // No hours binds a null of double type, so man_haur is stored as NULL, not 0.
    return hours ? QVariant::fromValue(*hours) : QVariant(QMetaType::fromType<double>());
}

}  // namespace

// Example: 2.5 hours at 40 gives 100.00. For 1.5 hours at 33.33 the product 49.995 is rounded to
// two places by productRound2.
Decimal labourAmount(Decimal hours, Decimal rate) { return Decimal::productRound2(hours, rate); }

SqlTable items(const Db& db, const QString& wxNo) {
    return db.select(QStringLiteral("select * from wx_xmtab where wx_no=:wx order by xmdm"), {{"wx", wxNo}});
}

SqlTable openOrders(const Db& db, const QString& search) {
    // The one trimmed fragment is matched against the order number, plate, customer name and
    // pinyin. The left join with coalesce keeps orders that have no khinfo row, which can still
    // match on their own columns.
    const QString fragment = sqltext::likeContains(search.trimmed());
    return db.select(QStringLiteral("select a.* from wx_receive a left join khinfo b on a.khcode=b.khcode"
                                    " where a.wxjd=:jd and (a.wx_no like :wxdh escape '\\' or a.cpcode like :cph"
                                    " escape '\\' or a.khmc like :khm escape '\\'"
                                    " or coalesce(b.khpinyin,'') like :khpy escape '\\') order by a.wx_no desc"),
                     {{"jd", repair::orderStateText(OrderState::InRepair)},
                      {"wxdh", fragment},
                      {"cph", fragment},
                      {"khm", fragment},
                      {"khpy", fragment}});
}

QStringList mechanics(const Db& db) {
    QStringList names = lookups::employeeNames(db);
    // Drops empty names so the mechanic choice never offers a blank entry.
    names.removeAll(QString());
    return names;
}

int nextItemNumber(const Db& db, const QString& wxNo) {
    // Codes are compared as numbers: "1003" beats "999", and a catalogue
    // code such as "XM0012" takes no part.
    const SqlTable t = db.select(QStringLiteral("select xmdm from wx_xmtab where wx_no=:wx"), {{"wx", wxNo}});
    qint64 largest = 0;
    bool any = false;
    for (int i = 0; i < t.rowCount(); ++i) {
        const QString code = t.text(i, QStringLiteral("xmdm"));
        // Only ASCII digits count, so full-width digits make a code non-numeric. "0012" still
        // counts as 12.
        bool number = !code.isEmpty();
        for (QChar c : code)
            number = number && c.isDigit() && c.unicode() < 128;
        // Nine digits at most keeps largest + 1 within an int: 999999999 becomes 1000000000.
        // Example: codes 1001, 1002 and XM0012 give 1003, while a lone code 5 gives 6, not 1001.
        if (!number || code.size() > 9)
            continue;
        const qint64 value = code.toLongLong();
        if (!any || value > largest)
            largest = value;
        any = true;
    }
    return any ? int(largest + 1) : 1001;
}

Posted<AfterAction> applyToItem(Database& db, const QString& wxNo, const QString& xmdm, SingleAction action,
                                const QDateTime& now) {
    const ActionNames names = namesOf(action);
    return posting::run(db, names.failure, [&]() -> Posted<AfterAction> {
        // The order is read inside the posting, so an order deleted or moved on by another
        // workstation is refused here, not overwritten.
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Posted<AfterAction>::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(names.order, *progress);
        if (!order.allowed)
            return Posted<AfterAction>::failure(order.refusal);
        SqlTable all = items(db, wxNo);
        const int row = rowOfCode(all, xmdm);
        if (row < 0)
            return Posted<AfterAction>::failure(msg::itemGone());
        // A dispatch needs the mechanic already stored on the item. The typed grid must be saved
        // through updateItem first.
        if (action == SingleAction::Dispatch && all.text(row, QStringLiteral("wx_man")).isEmpty())
            return Posted<AfterAction>::failure(msg::chooseMechanic());
        const repair::ItemTransition move =
            repair::itemTransition(names.item, repair::itemStateFromText(all.text(row, QStringLiteral("dxwxjd"))));
        if (!move.allowed)
            return Posted<AfterAction>::failure(move.refusal);
        moveItem(db, wxNo, all, row, move, now);

        // The order goes to the state the transition names, unless the all-items check below moves
        // it on to Completed.
        OrderState to = order.to;
        if (order.completesWhenAllItemsDone) {
            // Items are read again because `all` still holds the moved item's old state. Without
            // the re-read, the last completion would never close the order.
            all = items(db, wxNo);
            const std::vector<ItemFacts> facts = factsOf(all);
            if (repair::allItemsCompleted(facts))
                to = OrderState::Completed;
        }
        // Progress is always written, even when it is unchanged, and its text is returned for the
        // screen.
        setProgress(db, wxNo, to);
        return Posted<AfterAction>::success({repair::orderStateText(to)});
    });
}

namespace {

// 完全派工 and 完全竣工: check the order and every item first, then move them all.
Posted<AfterAction> wholeOrder(Database& db, const QString& wxNo, OrderAction orderAction, ItemAction itemAction,
                               const QString& failure, const QDateTime& now) {
    // Unlike applyToItem, every item is checked before any is moved, so a failing item leaves all
    // items and the order untouched.
    return posting::run(db, failure, [&]() -> Posted<AfterAction> {
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Posted<AfterAction>::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(orderAction, *progress);
        if (!order.allowed)
            return Posted<AfterAction>::failure(order.refusal);
        const SqlTable all = items(db, wxNo);
        // An empty order refuses a whole dispatch but lets a whole completion succeed. That
        // completion returns the current progress and writes nothing.
        if (all.isEmpty()) {
            if (orderAction == OrderAction::DispatchAll)
                return Posted<AfterAction>::failure(msg::enterItems());
            return Posted<AfterAction>::success({*progress});  // nothing to complete
        }
        const std::vector<ItemFacts> facts = factsOf(all);
        const repair::WalkCheck check = repair::checkWholeOrderWalk(itemAction, facts);
        if (!check.ok)
            return Posted<AfterAction>::failure(check.message);
        // facts was built from the same `all`, so index i of both describes the same item.
        for (int i = 0; i < all.rowCount(); ++i) {
            const repair::ItemTransition move = repair::itemTransition(itemAction, facts[size_t(i)].state);
            if (!move.allowed)  // the walk check has passed every item; kept as a guard
                return Posted<AfterAction>::failure(move.refusal);
            moveItem(db, wxNo, all, i, move, now);
        }
        setProgress(db, wxNo, order.to);
        return Posted<AfterAction>::success({repair::orderStateText(order.to)});
    });
}

}  // namespace

Posted<AfterAction> dispatchAll(Database& db, const QString& wxNo, const QDateTime& now) {
    return wholeOrder(db, wxNo, OrderAction::DispatchAll, ItemAction::Dispatch, msg::dispatchFailed(), now);
}

Posted<AfterAction> completeAll(Database& db, const QString& wxNo, const QDateTime& now) {
    // Uses ItemAction::CompleteAll, not Complete, so the state table can judge a whole completion
    // by its own rule.
    return wholeOrder(db, wxNo, OrderAction::CompleteAll, ItemAction::CompleteAll, msg::completeFailed(), now);
}

Posted<AfterAction> ledgerDispatch(Database& db, const QString& wxNo, const QDateTime& now) {
    return posting::run(db, msg::dispatchFailed(), [&]() -> Posted<AfterAction> {
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Posted<AfterAction>::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(OrderAction::LedgerDispatch, *progress);
        if (!order.allowed)
            return Posted<AfterAction>::failure(order.refusal);
        // Items without a name are not work: they go first.
        db.exec(QStringLiteral("delete from wx_xmtab where wx_no=:wx and (xmmc is null or trim(xmmc)='')"),
                {{"wx", wxNo}});
        // Items without a code yet may share a name, so each is written by its row address.
        const SqlTable all = db.select(QStringLiteral("select ") + db.rowKeyColumn() +
                                           QStringLiteral(", wx_xmtab.* from wx_xmtab where wx_no=:wx order by xmdm"),
                                       {{"wx", wxNo}});
        // The nameless items have already been deleted, so they take no part in the check.
        const std::vector<ItemFacts> facts = factsOf(all);
        const repair::WalkCheck check = repair::checkWholeOrderWalk(ItemAction::LedgerDispatch, facts);
        if (!check.ok)
            return Posted<AfterAction>::failure(check.message);
        // Computed once, after the delete. Each code-less item takes the next number in row order:
        // with codes 1001 and 1002, two code-less items get 1003 and 1004.
        int next = nextItemNumber(db, wxNo);
        for (int i = 0; i < all.rowCount(); ++i) {
            const repair::ItemTransition move =
                repair::itemTransition(ItemAction::LedgerDispatch, facts[size_t(i)].state);
            if (!move.allowed)
                return Posted<AfterAction>::failure(move.refusal);
            // A transition that changes neither state nor times means the item is already being
            // worked on. Its code, amount and times are left as stored.
            if (move.to == facts[size_t(i)].state && move.dispatchTime == TimeChange::Keep &&
                move.completionTime == TimeChange::Keep)
                continue;  // already being worked on: its times stay
            // Missing hours count as 0, so such an item's labour amount is 0.00.
            const Decimal hours = hoursOf(all, i).value_or(Decimal());
            const Decimal rate = all.decimal(i, QStringLiteral("gsfl"));
            QString code = all.text(i, QStringLiteral("xmdm"));
            if (code.isEmpty())
                code = QString::number(next++);
            db.exec(QStringLiteral("update wx_xmtab set xmdm=:dm, wxgsjine=:je, dxwxjd=:jd, wxpg_date=:pg,"
                                   " wxwg_date=:wg where ") +
                        db.rowKeyCondition(),
                    {{"dm", code},
                     {"je", QVariant::fromValue(labourAmount(hours, rate))},
                     {"jd", repair::itemStateText(move.to)},
                     {"pg", timeText(move.dispatchTime, all.text(i, QStringLiteral("wxpg_date")), now)},
                     {"wg", timeText(move.completionTime, all.text(i, QStringLiteral("wxwg_date")), now)},
                     {"row_key", all.value(i, QStringLiteral("row_key"))}});
        }
        // The order's progress is not written; the text read at the start is returned.
        return Posted<AfterAction>::success({*progress});
    });
}

namespace {

// An hours or rate cell: empty is none, otherwise a number within its limit
// and not below zero.
Posted<std::optional<Decimal>> typedNumber(fieldrules::Measure measure, const QString& caption, const QString& text) {
    using Typed = Posted<std::optional<Decimal>>;
    // An empty cell is accepted as "not entered". A zero is a number and is accepted too, since
    // only negatives are refused.
    if (text.isEmpty())
        return Typed::success(std::nullopt);
    const Posted<Decimal> number = fieldrules::parseAmount(measure, caption, text);
    if (!number)
        return Typed::failure(number.message);
    if (number.value.isNegative())
        return Typed::failure(fieldrules::negativeRefusal(caption, text));
    return Typed::success(number.value);
}

}  // namespace

Posted<ItemWork> typedWork(const TypedItem& typed, Decimal storedRate) {
    // Hours are checked before the rate, so with both wrong the message names the hours.
    const auto hours = typedNumber(fieldrules::Measure::Quantity, QStringLiteral("工时"), typed.hours.trimmed());
    if (!hours)
        return Posted<ItemWork>::failure(hours.message);
    const auto rate = typedNumber(fieldrules::Measure::Money, QStringLiteral("收费标准"), typed.rate.trimmed());
    if (!rate)
        return Posted<ItemWork>::failure(rate.message);
    // An empty rate falls back to storedRate, so clearing the rate cell never stores a rate of
    // none.
    return Posted<ItemWork>::success({hours.value, rate.value.value_or(storedRate), typed.mechanic.trimmed(),
                                      typed.remark.trimmed(), typed.name.trimmed()});
}

Outcome updateItem(Database& db, const QString& wxNo, const QString& xmdm, const ItemWork& work) {
    return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Outcome::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(OrderAction::EditLabour, *progress);
        if (!order.allowed)
            return Outcome::failure(order.refusal);
        // The amount treats missing hours as 0, while man_haur itself is written as NULL through
        // hoursValue.
        const Decimal amount = labourAmount(work.hours.value_or(Decimal()), work.rate);
        const int changed = db.exec(QStringLiteral("update wx_xmtab set xmmc=:mc, man_haur=:gs, gsfl=:fl, wxgsjine=:je,"
                                                   " wx_man=:ry, wxremark=:bz where wx_no=:wx and xmdm=:dm"),
                                    {{"mc", work.name.trimmed()},
                                     {"gs", hoursValue(work.hours)},
                                     {"fl", QVariant::fromValue(work.rate)},
                                     {"je", QVariant::fromValue(amount)},
                                     {"ry", work.mechanic.trimmed()},
                                     {"bz", work.remark.trimmed()},
                                     {"wx", wxNo},
                                     {"dm", xmdm.trimmed()}});
        // No row changed means the code is not on the order, for example because another
        // workstation deleted the item.
        if (changed == 0)
            return Outcome::failure(msg::itemGone());
        return Outcome::success();
    });
}

Posted<QString> addItem(Database& db, const QString& wxNo, const QString& code, const ItemWork& work) {
    return posting::run(db, msg::addFailed(), [&]() -> Posted<QString> {
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Posted<QString>::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(OrderAction::EditLabour, *progress);
        if (!order.allowed)
            return Posted<QString>::failure(order.refusal);
        QString xmdm = code.trimmed();
        // A given code that the order already holds is refused. An empty code is numbered instead,
        // inside the same posting as the insert.
        if (!xmdm.isEmpty() && db.exists(QStringLiteral("select 1 from wx_xmtab where wx_no=:wx and xmdm=:dm"),
                                         {{"wx", wxNo}, {"dm", xmdm}}))
            return Posted<QString>::failure(msg::codeOnOrder());
        if (xmdm.isEmpty())
            xmdm = QString::number(nextItemNumber(db, wxNo));
        // The new item is written with an empty mechanic code, empty progress and empty dispatch
        // and completion times.
        db.exec(
            QStringLiteral("insert into wx_xmtab(wx_no,xmdm,xmmc,man_haur,gsfl,wxgsjine,wx_man,wxmancode,"
                           "wxpg_date,wxwg_date,dxwxjd,wxremark) values(:wx,:dm,:mc,:gs,:fl,:je,:ry,'','','','',:bz)"),
            {{"wx", wxNo},
             {"dm", xmdm},
             {"mc", work.name.trimmed()},
             {"gs", hoursValue(work.hours)},
             {"fl", QVariant::fromValue(work.rate)},
             {"je", QVariant::fromValue(labourAmount(work.hours.value_or(Decimal()), work.rate))},
             {"ry", work.mechanic.trimmed()},
             {"bz", work.remark.trimmed()}});
        return Posted<QString>::success(xmdm);
    });
}

Outcome deleteItem(Database& db, const QString& wxNo, const QString& xmdm, const QString& operatorName,
                   const QDateTime& now) {
    return posting::run(db, msg::deleteFailed(), [&]() -> Outcome {
        const std::optional<QString> progress = orderProgress(db, wxNo);
        if (!progress)
            return Outcome::failure(msg::orderGone());
        const repair::OrderTransition order = repair::orderTransition(OrderAction::DeleteDispatchItem, *progress);
        if (!order.allowed)
            return Outcome::failure(order.refusal);
        // The stored code and name are read first so the log records them as stored, and a missing
        // item is refused before anything is written.
        const SqlTable t = db.select(QStringLiteral("select xmdm, xmmc from wx_xmtab where wx_no=:wx and xmdm=:dm"),
                                     {{"wx", wxNo}, {"dm", xmdm.trimmed()}});
        if (t.isEmpty())
            return Outcome::failure(msg::itemGone());
        // The log row is inserted before the item is deleted, within the same posting, and records
        // the time and the operator.
        db.exec(QStringLiteral("insert into wx_del(wx_no,xmdm,xmmc,del_date,czy) values(:dh,:dm,:mc,:rq,:zy)"),
                {{"dh", wxNo.trimmed()},
                 {"dm", t.text(0, QStringLiteral("xmdm"))},
                 {"mc", t.text(0, QStringLiteral("xmmc"))},
                 {"rq", sqltext::dateTimeText(now)},
                 {"zy", operatorName}});
        db.exec(QStringLiteral("delete from wx_xmtab where wx_no=:wx and xmdm=:dm"),
                {{"wx", wxNo}, {"dm", xmdm.trimmed()}});
        return Outcome::success();
    });
}

}  // namespace dispatch
