// The progress table of repair orders and their items, walked whole: every
// action from every order state and every item state, with the state it
// ends in or the message it is refused with, and the whole-order walks that
// check every item before any of them changes.

#include "repair/order_states.h"

#include <QtTest>

using namespace repair;

// Registering ItemFacts lets it travel inside the QList<ItemFacts> column that
// wholeOrderWalks_data fills and wholeOrderWalks reads back with QFETCH.
Q_DECLARE_METATYPE(repair::ItemFacts)

namespace {

// One expectation per order state, in the order 在修, 竣工, 待结, 已结, 作废:
// "→X" the action is allowed and the order ends in X; "→X*" the same, and the
// order becomes 竣工 once every item is completed; "!message" refused.
using Row = QStringList;

// Each data row's tag is also its action name, so the action comes from a match on
// orderActionName. A misspelt tag stops the whole run through qFatal instead of failing one row.
OrderAction orderActionByName(const QString& name) {
    for (OrderAction a : allOrderActions)
        if (orderActionName(a) == name)
            return a;
    qFatal("unknown action");
}

// Same lookup for item actions. wholeOrderWalks also uses it for every action except 完全派工, which
// has no item action of its own name.
ItemAction itemActionByName(const QString& name) {
    for (ItemAction a : allItemActions)
        if (itemActionName(a) == name)
            return a;
    qFatal("unknown action");
}

// Decodes one expectation. For "!message" the transition must be refused with exactly the text
// after '!'. For "→在修*" (four characters) it must be allowed with completesWhenAllItemsDone set,
// and mid(1, 4 - 2) gives "在修" as the state text. For "→竣工" the flag must be clear, and mid(1, -1)
// takes the rest.
void checkOrderExpectation(const OrderTransition& t, const QString& expected) {
    if (expected.startsWith(QLatin1Char('!'))) {
        QVERIFY2(!t.allowed, qPrintable(expected));
        QCOMPARE(t.refusal, expected.mid(1));
        return;
    }
    // The refusal is printed so that a wrongly refused row shows its message.
    QVERIFY2(t.allowed, qPrintable(t.refusal));
    // An allowed transition must carry no refusal text at all.
    QVERIFY(t.refusal.isEmpty());
    const bool completes = expected.endsWith(QLatin1Char('*'));
    QCOMPARE(t.completesWhenAllItemsDone, completes);
    QCOMPARE(orderStateText(t.to), expected.mid(1, completes ? expected.size() - 2 : -1));
}

// Gives the words "keep", "now" and "clear" used in the item expectations. Any value outside the
// three cases yields an empty string, which matches no row.
QString timeText(TimeChange c) {
    switch (c) {
    case TimeChange::Keep: return QStringLiteral("keep");
    case TimeChange::SetNow: return QStringLiteral("now");
    case TimeChange::Clear: return QStringLiteral("clear");
    }
    return {};
}

}  // namespace

// Each slot is one check. Every _data slot supplies the rows for the slot of the same name without
// the suffix.
class OrderStatesTest : public QObject {
    Q_OBJECT

private slots:
    void stateTexts() {
        // The stored texts, both ways; an unknown text is no state at all.
        const QStringList texts{QStringLiteral("在修"), QStringLiteral("竣工"), QStringLiteral("待结"),
                                QStringLiteral("已结"), QStringLiteral("作废")};
        int i = 0;
        for (OrderState s : allOrderStates) {
            QCOMPARE(orderStateText(s), texts.at(i++));
            // A stored text with a trailing space still reads as the same state.
            QVERIFY(orderStateFromText(orderStateText(s) + QStringLiteral(" ")) == s);
        }
        // The result is tested as a truth value: empty text and the unknown "待修" give no order
        // state.
        QVERIFY(!orderStateFromText(QString()));
        QVERIFY(!orderStateFromText(QStringLiteral("待修")));

        // Item states read differently from order states: an empty text is NotDispatched, not "no
        // state", as is "未派工".
        QCOMPARE(itemStateFromText(QString()), ItemState::NotDispatched);
        QCOMPARE(itemStateFromText(QStringLiteral("未派工")), ItemState::NotDispatched);
        QCOMPARE(itemStateFromText(QStringLiteral("正在修理")), ItemState::Working);
        QCOMPARE(itemStateFromText(QStringLiteral("停工")), ItemState::Stopped);
        QCOMPARE(itemStateFromText(QStringLiteral("竣工")), ItemState::Completed);
        // NotDispatched is written back as the empty text, so it reads back as itself through the
        // rule above.
        QCOMPARE(itemStateText(ItemState::NotDispatched), QString());
    }

    void orderActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Row>("expected");  // 在修, 竣工, 待结, 已结, 作废
        // The refusal messages shared by the rows below, each kept with its leading '!' so it can
        // stand directly in a Row.
        const QString inRepair = QStringLiteral("!请选择维修状态为 在修 单据。");
        const QString inRepairOrDone = QStringLiteral("!请选择维修状态为 在修 或 竣工 单据。");
        const QString awaiting = QStringLiteral("!请选择维修状态为 待结 单据。");
        const QString settled = QStringLiteral("!请选择维修状态为 已结 单据。");
        const QString modify = QStringLiteral("!修改的单据状态必须为 在修。");
        const QString labour = QStringLiteral("!只有 在修 或 竣工 的单据可以修改维修项目。");
        const QString ledger = QStringLiteral("!请选择 在修 单据。");
        // The tag doubles as the action column, which is why orderActionByName can look actions up
        // by tag.
        auto row = [](const char* action, Row r) { QTest::newRow(action) << QString::fromUtf8(action) << r; };
        row("单据修改", {"→在修", modify, modify, modify, modify});
        row("修改工时", {"→在修", "→竣工", labour, labour, labour});
        row("单据作废（维修单）", {"→作废", inRepair, inRepair, inRepair, inRepair});
        row("单据作废（台账）", {"→作废", inRepair, inRepair, inRepair, inRepair});
        row("维修派工（台账）", {"→在修", ledger, ledger, ledger, ledger});
        row("维修领料", {"→在修", inRepair, inRepair, inRepair, inRepair});
        row("维修结算", {"→在修", "→竣工", inRepairOrDone, inRepairOrDone, inRepairOrDone});
        row("单项派工", {"→在修", inRepair, inRepair, inRepair, inRepair});
        // The only row with '*'. 单项竣工 leaves the order 在修 but marks it to become 竣工 once every
        // item is completed.
        row("单项竣工", {"→在修*", inRepair, inRepair, inRepair, inRepair});
        row("停工", {"→在修", inRepair, inRepair, inRepair, inRepair});
        row("复修", {"→在修", inRepair, inRepair, inRepair, inRepair});
        row("删除维修项目", {"→在修", inRepair, inRepair, inRepair, inRepair});
        row("完全派工", {"→在修", inRepair, inRepair, inRepair, inRepair});
        // 完全竣工 moves the order straight to 竣工, with no wait on the items.
        row("完全竣工", {"→竣工", inRepair, inRepair, inRepair, inRepair});
        row("收银", {"→待结", "→待结", inRepairOrDone, inRepairOrDone, inRepairOrDone});
        row("收款", {"→已结", "→已结", inRepairOrDone, inRepairOrDone, inRepairOrDone});
        row("返修", {"→在修", "→在修", inRepairOrDone, inRepairOrDone, inRepairOrDone});
        // These three rows are the only ones allowed from a state other than 在修 or 竣工. Each allows
        // exactly one state.
        row("收银（收款台）", {awaiting, awaiting, "→已结", awaiting, awaiting});
        row("返回结算", {awaiting, awaiting, "→竣工", awaiting, awaiting});
        row("重新结算", {settled, settled, settled, "→竣工", settled});
    }
    // Each of the five states is checked twice, by enum and through its stored text, so both
    // overloads of orderTransition must agree.
    void orderActions() {
        QFETCH(QString, action);
        QFETCH(Row, expected);
        const OrderAction a = orderActionByName(action);
        // Stops a row with missing or extra columns before expected.at(i) can read past its end.
        QCOMPARE(expected.size(), 5);
        int i = 0;
        for (OrderState s : allOrderStates) {
            checkOrderExpectation(orderTransition(a, s), expected.at(i));
            // The stored text gives the same answer.
            checkOrderExpectation(orderTransition(a, orderStateText(s)), expected.at(i));
            ++i;
        }
    }

    // 20 and 8 are the row counts of orderActions_data and itemActions_data. Adding an action to
    // either list fails here until its row is added and the count raised.
    void everyOrderActionIsInTheTable() {
        // A new action must get its row above.
        QCOMPARE(int(std::size(allOrderActions)), 20);
        QCOMPARE(int(std::size(allItemActions)), 8);
    }

    void unknownStoredStateIsRefused() {
        for (OrderAction a : allOrderActions) {
            for (const QString& text : {QString(), QStringLiteral("待修")}) {
                // Only refusal and a non-empty message are required here; the wording for an
                // unreadable state is not pinned.
                const OrderTransition t = orderTransition(a, text);
                QVERIFY(!t.allowed);
                QVERIFY(!t.refusal.isEmpty());
            }
        }
    }

    void itemActions_data() {
        QTest::addColumn<QString>("action");
        // One per item state, in the order not dispatched, 正在修理, 停工, 竣工:
        // "state dispatch-time completion-time" or "!message".
        QTest::addColumn<Row>("expected");
        const QString first = QStringLiteral("!请首先派工。");
        auto row = [](const char* action, Row r) { QTest::newRow(action) << QString::fromUtf8(action) << r; };
        row("完成制单", {"正在修理 now clear", "正在修理 now clear", "正在修理 now clear", "正在修理 now clear"});
        // Re-dispatching a completed item clears its completion time.
        row("单项派工", {"正在修理 now clear", "正在修理 now clear", "正在修理 now clear", "正在修理 now clear"});
        // Only an item being worked on (正在修理) can be completed one at a time; it keeps its
        // dispatch time and gets a completion time now.
        row("单项竣工", {first, "竣工 keep now", first, first});
        // Stopping clears both the dispatch and the completion time.
        row("停工", {first, "停工 clear clear", first, first});
        row("复修", {first, first, "正在修理 now clear", first});
        // Unlike 单项竣工, 完全竣工 also accepts an already completed item and stamps its completion time
        // again.
        row("完全竣工", {first, "竣工 keep now", first, "竣工 keep now"});
        // The ledger's dispatch leaves items already being worked on alone.
        row("维修派工（台账）",
            {"正在修理 now clear", "正在修理 keep keep", "正在修理 now clear", "正在修理 now clear"});
        // 返修 reopens every item: the dispatch time stays and only the completion time is cleared.
        row("返修", {"正在修理 keep clear", "正在修理 keep clear", "正在修理 keep clear", "正在修理 keep clear"});
    }
    // Each allowed transition is rendered as one string and compared whole; for example, a Working
    // item under 单项竣工 gives "竣工 keep now".
    void itemActions() {
        QFETCH(QString, action);
        QFETCH(Row, expected);
        const ItemAction a = itemActionByName(action);
        int i = 0;
        for (ItemState s : allItemStates) {
            const ItemTransition t = itemTransition(a, s);
            const QString e = expected.at(i++);
            if (e.startsWith(QLatin1Char('!'))) {
                QVERIFY(!t.allowed);
                QCOMPARE(t.refusal, e.mid(1));
            } else {
                QVERIFY2(t.allowed, qPrintable(t.refusal));
                QCOMPARE(itemStateText(t.to) + QLatin1Char(' ') + timeText(t.dispatchTime) + QLatin1Char(' ') +
                             timeText(t.completionTime),
                         e);
            }
        }
    }

    void wholeOrderWalks_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<ItemFacts>>("items");
        QTest::addColumn<int>("failingItem");  // -1: every item may move
        QTest::addColumn<QString>("message");
        // noMechanic differs from ready only in its first flag, and noHours from working only in
        // its second.
        const ItemFacts ready{ItemState::NotDispatched, true, true, false, false};
        const ItemFacts working{ItemState::Working, true, true, true, false};
        const ItemFacts noMechanic{ItemState::NotDispatched, false, true, false, false};
        const ItemFacts noHours{ItemState::Working, true, false, true, false};
        const ItemFacts stopped{ItemState::Stopped, true, true, false, false};
        const ItemFacts done{ItemState::Completed, true, true, true, true};
        // The message for 完全派工 and 完成制单; the ledger's dispatch expects a longer one ending in 状态.
        const QString hours = QStringLiteral("请输入工时，并指定维修人员。");
        QTest::newRow("dispatch all ok") << QStringLiteral("完全派工")
                                         << QList<ItemFacts>{ready, working, stopped, done} << -1 << QString();
        QTest::newRow("dispatch all, third without mechanic")
            << QStringLiteral("完全派工") << QList<ItemFacts>{ready, working, noMechanic} << 2 << hours;
        // An order without items is refused with its own message, and no item is named as failing.
        QTest::newRow("dispatch all, no items")
            << QStringLiteral("完全派工") << QList<ItemFacts>{} << -1 << QStringLiteral("请输入维修项目。");
        QTest::newRow("save, item without hours")
            << QStringLiteral("完成制单") << QList<ItemFacts>{noHours} << 0 << hours;
        QTest::newRow("ledger dispatch, without hours")
            << QStringLiteral("维修派工（台账）") << QList<ItemFacts>{working, noHours} << 1
            << QStringLiteral("请输入工时，并指定维修人员、状态。");
        QTest::newRow("complete all ok") << QStringLiteral("完全竣工") << QList<ItemFacts>{working, done} << -1
                                         << QString();
        // The first offending item is reported: the stopped one at index 1. The working item after
        // it plays no part.
        QTest::newRow("complete all, one stopped")
            << QStringLiteral("完全竣工") << QList<ItemFacts>{working, stopped, working} << 1
            << QStringLiteral("请首先派工。");
        QTest::newRow("complete all, never dispatched")
            << QStringLiteral("完全竣工") << QList<ItemFacts>{ready} << 0 << QStringLiteral("请首先派工。");
        // An empty order under 完全竣工 gives neither message nor failing item, yet by wholeOrderWalks
        // its ok is false.
        QTest::newRow("complete all, no items: nothing, silently")
            << QStringLiteral("完全竣工") << QList<ItemFacts>{} << -1 << QString();
    }
    void wholeOrderWalks() {
        QFETCH(QString, action);
        QFETCH(QList<ItemFacts>, items);
        QFETCH(int, failingItem);
        QFETCH(QString, message);
        // 完全派工 dispatches every item as 单项派工 does one.
        const ItemAction a = action == QStringLiteral("完全派工") ? ItemAction::Dispatch : itemActionByName(action);
        const WalkCheck c = checkWholeOrderWalk(a, items);
        QCOMPARE(c.failingItem, failingItem);
        QCOMPARE(c.message, message);
        // ok is expected only when no item fails, no message is given and the list is not empty.
        // That makes the silent empty walk not ok.
        QCOMPARE(c.ok, failingItem < 0 && message.isEmpty() && !items.isEmpty());
    }

    void orderCompletesOnlyWithEveryItemCompleted() {
        const ItemFacts open{ItemState::Working, true, true, true, false};
        const ItemFacts done{ItemState::Completed, true, true, true, true};
        // True only when every item is Completed; a single Working item among them makes it false.
        QVERIFY(allItemsCompleted(QList<ItemFacts>{done, done}));
        QVERIFY(!allItemsCompleted(QList<ItemFacts>{done, open}));
    }
};

// The runner needs no GUI application. The moc include is required because the Q_OBJECT class
// lives in this .cpp.
QTEST_GUILESS_MAIN(OrderStatesTest)
#include "test_order_states.moc"
