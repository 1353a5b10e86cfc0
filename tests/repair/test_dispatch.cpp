// Dispatch of a repair order's items: every single action from every item
// state and every order state (allowed: the new states and times; refused:
// the message, nothing written), the whole-order actions that check every
// item before they change any, the ledger's dispatch, re-dispatch clearing
// the completion time, and failed writes that say so.

#include "data/database.h"
#include "repair/dispatch.h"
#include "support/test_support.h"

namespace {

const QString now = QStringLiteral("2024-07-15 10:30:00");
const QString earlier = QStringLiteral("2024-07-14 08:00:00");
const QString earlierDone = QStringLiteral("2024-07-14 17:00:00");
QDateTime nowTime() { return QDateTime(QDate(2024, 7, 15), QTime(10, 30, 0)); }

void addOrder(Db& db, const QString& wxNo, const QString& wxjd) {
    addRepairOrder(db, wxNo, wxjd, {{QStringLiteral("gsfl"), 30}});
}

// An item in a state, with the times that state has when the screens wrote it.
void addItem(Db& db, const QString& wxNo, const QString& code, const QString& state, const QVariantMap& more = {}) {
    // The item row is self-consistent: 2 hours at a gsfl of 30 gives wxgsjine 60. Only 正在修理 and 竣工
    // get the dispatch time earlier, and only 竣工 gets the completion time earlierDone, so any
    // other state starts with both times empty.
    QVariantMap row{{QStringLiteral("wx_no"), wxNo},
                    {QStringLiteral("xmdm"), code},
                    {QStringLiteral("xmmc"), QStringLiteral("项目") + code},
                    {QStringLiteral("man_haur"), 2},
                    {QStringLiteral("gsfl"), 30},
                    {QStringLiteral("wxgsjine"), 60},
                    {QStringLiteral("wx_man"), QStringLiteral("李四")},
                    {QStringLiteral("dxwxjd"), state},
                    {QStringLiteral("wxpg_date"),
                     state == QStringLiteral("正在修理") || state == QStringLiteral("竣工") ? earlier : QString()},
                    {QStringLiteral("wxwg_date"), state == QStringLiteral("竣工") ? earlierDone : QString()}};
    // Keys in more replace the defaults, because QVariantMap::insert overwrites. For example,
    // {{wx_man, ""}} gives an item with no mechanic, and {{xmmc, "补胎"}} renames it.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    insertRow(db, QStringLiteral("wx_xmtab"), row);
}

// Everything an action may write, to show that a refusal wrote nothing.
QString snapshot(Db& db) {
    // Three tables are read in a fixed order, each with an order by, so two snapshots of unchanged
    // data produce the same string. Null is written as <null> so that a null can't pass for an
    // empty string.
    QStringList lines;
    for (const QString& statement :
         {QStringLiteral("select wx_no, wxjd from wx_receive order by wx_no"),
          QStringLiteral("select wx_no, xmdm, xmmc, man_haur, wx_man, dxwxjd, wxpg_date, wxwg_date, wxgsjine "
                         "from wx_xmtab order by wx_no, xmdm, xmmc"),
          QStringLiteral("select wx_no, xmdm from wx_del order by wx_no, xmdm")}) {
        const SqlTable t = db.select(statement);
        for (const QVariantList& row : t.rows) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The column name can't be a bound parameter, so it is spliced into the SQL; callers pass only
// literal column names. A null value reads back as an empty QString, which is how the data rows
// spell "no time".
QString itemText(Db& db, const QString& wxNo, const QString& code, const char* column) {
    return db
        .scalar(QStringLiteral("select %1 from wx_xmtab where wx_no=:wx and xmdm=:dm").arg(QLatin1String(column)),
                {{"wx", wxNo}, {"dm", code}})
        .toString();
}

// Reads the order's wxjd, the state that the dispatch functions move between 在修 and 竣工.
QString progress(Db& db, const QString& wxNo) {
    return db.scalar(QStringLiteral("select wxjd from wx_receive where wx_no=:wx"), {{"wx", wxNo}}).toString();
}

}  // namespace

// Each slot is a Qt Test case. A slot ending in _data adds rows, and the slot of the same name
// without that suffix runs once per row, reading the row through QFETCH or QTEST.
class DispatchTest : public QObject {
    Q_OBJECT
private slots:
    void singleAction_data();
    void singleAction();
    void refusedOutsideRepair_data();
    void refusedOutsideRepair();
    void completingTheLastOpenItemCompletesTheOrder();
    void redispatchClearsTheCompletion();
    void wholeOrder_data();
    void wholeOrder();
    void ledgerDispatch();
    void ledgerDispatchRefusalKeepsEverything();
    void failedWriteSaysSo();
    void itemEdits();
    void typedWork_data();
    void typedWork();
    void nextItemNumber_data();
    void nextItemNumber();
};

// One item of an order in 在修 (beside a second item that stays being worked
// on), each action from each item state.
void DispatchTest::singleAction_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("mechanic");
    QTest::addColumn<QString>("refusal");  // empty: allowed
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("dispatchTime");
    QTest::addColumn<QString>("completionTime");

    using A = dispatch::SingleAction;
    // none is an empty QString. As a from state it means the item was never dispatched; as an
    // expected time it means the column reads empty.
    const QString none;
    const QString working = QStringLiteral("正在修理");
    const QString stopped = QStringLiteral("停工");
    const QString done = QStringLiteral("竣工");
    const QString mech = QStringLiteral("李四");
    // first is the refusal for acting on an item that is not in the state the action needs.
    const QString first = QStringLiteral("请首先派工。");

    // Dispatch is allowed from every item state when a mechanic is set. The item becomes 正在修理 with
    // dispatch time now, and any completion time is cleared.
    QTest::newRow("派工 未派工") << int(A::Dispatch) << none << mech << none << working << now << none;
    QTest::newRow("派工 正在修理") << int(A::Dispatch) << working << mech << none << working << now << none;
    QTest::newRow("派工 停工") << int(A::Dispatch) << stopped << mech << none << working << now << none;
    QTest::newRow("派工 竣工: completion cleared")
        << int(A::Dispatch) << done << mech << none << working << now << none;
    // The to and time columns of a refused row are never checked, because singleAction returns
    // after comparing snapshots. Only the message and "nothing written" matter there.
    QTest::newRow("派工 without mechanic")
        << int(A::Dispatch) << none << none << QStringLiteral("请指定维修人员。") << none << none << none;
    QTest::newRow("派工 blank mechanic") << int(A::Dispatch) << stopped << QStringLiteral("  ")
                                         << QStringLiteral("请指定维修人员。") << stopped << none << none;

    // Complete is allowed only from 正在修理. It keeps the dispatch time earlier and sets the
    // completion time to now.
    QTest::newRow("竣工 正在修理") << int(A::Complete) << working << mech << none << done << earlier << now;
    QTest::newRow("竣工 未派工") << int(A::Complete) << none << mech << first << none << none << none;
    QTest::newRow("竣工 停工") << int(A::Complete) << stopped << mech << first << stopped << none << none;
    QTest::newRow("竣工 竣工") << int(A::Complete) << done << mech << first << done << earlier << earlierDone;

    // Stop is allowed only from 正在修理, and the expected dispatch time is empty, so stopping clears
    // wxpg_date.
    QTest::newRow("停工 正在修理") << int(A::Stop) << working << mech << none << stopped << none << none;
    QTest::newRow("停工 未派工") << int(A::Stop) << none << mech << first << none << none << none;
    QTest::newRow("停工 停工") << int(A::Stop) << stopped << mech << first << stopped << none << none;
    QTest::newRow("停工 竣工") << int(A::Stop) << done << mech << first << done << earlier << earlierDone;

    // Resume is allowed only from 停工 and sets a fresh dispatch time of now.
    QTest::newRow("复修 停工") << int(A::Resume) << stopped << mech << none << working << now << none;
    QTest::newRow("复修 正在修理") << int(A::Resume) << working << mech << first << working << earlier << none;
    QTest::newRow("复修 未派工") << int(A::Resume) << none << mech << first << none << none << none;
    QTest::newRow("复修 竣工") << int(A::Resume) << done << mech << first << done << earlier << earlierDone;
}

void DispatchTest::singleAction() {
    QFETCH(int, action);
    QFETCH(QString, from);
    QFETCH(QString, mechanic);
    QFETCH(QString, refusal);
    QFETCH(QString, to);
    QFETCH(QString, dispatchTime);
    QFETCH(QString, completionTime);
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    // The mechanic override lets the blank and empty mechanic rows reach applyToItem.
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), from, {{QStringLiteral("wx_man"), mechanic}}));
    // Item 1002 stays open, so no allowed action on 1001 can complete the order.
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), QStringLiteral("正在修理")));
    const QString before = snapshot(db);

    const auto result =
        dispatch::applyToItem(world.db(), wx, QStringLiteral("1001"), dispatch::SingleAction(action), nowTime());

    // An empty expected message stands for an allowed action, so ok must be true exactly when the
    // message is empty.
    QCOMPARE(result.message, refusal);
    QCOMPARE(result.ok, refusal.isEmpty());
    if (!result.ok) {
        // A refusal must leave all three snapshot tables unchanged.
        QCOMPARE(snapshot(db), before);
        return;
    }
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "dxwxjd"), to);
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxpg_date"), dispatchTime);
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxwg_date"), completionTime);
    // The other item is open, so the order stays in the workshop.
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));
    // The Outcome carries the order's resulting wxjd, which must agree with what is stored.
    QCOMPARE(result.value.wxjd, QStringLiteral("在修"));
    QCOMPARE(itemText(db, wx, QStringLiteral("1002"), "wxpg_date"), earlier);
}

// Orders that have left the workshop take no dispatch action at all.
void DispatchTest::refusedOutsideRepair_data() {
    // The action index doubles as the SingleAction value for 0 to 3, so the first four names
    // follow the order Dispatch, Complete, Stop, Resume. The loops give 8 actions by 4 states, 32
    // rows, plus the unknown-state row.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("state");
    const char* const states[] = {"竣工", "待结", "已结", "作废"};
    const char* const names[] = {"派工", "竣工", "停工", "复修", "完全派工", "完全竣工", "台账派工", "删除项目"};
    for (int a = 0; a < 8; ++a)
        for (const char* s : states)
            QTest::addRow("%s %s", names[a], s) << a << QString::fromUtf8(s);
    // An order state outside the known set gets its own message naming that state, rather than the
    // 在修 message.
    QTest::addRow("派工 unknown state") << 0 << QStringLiteral("维修中");
}

void DispatchTest::refusedOutsideRepair() {
    QFETCH(int, action);
    QFETCH(QString, state);
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, state));
    // Item 1001 is 正在修理, from which Dispatch, Complete and Stop are all allowed, so any refusal
    // here must come from the order state.
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), QStringLiteral("停工")));
    const QString before = snapshot(db);

    Outcome result;
    switch (action) {
    case 0:
    case 1:
    case 2:
    case 3:
        // Resume targets 1002, the 停工 item, because Resume is allowed only from 停工; again only the
        // order state can refuse it.
        result = dispatch::applyToItem(world.db(), wx, QString::fromLatin1(action == 3 ? "1002" : "1001"),
                                       dispatch::SingleAction(action), nowTime());
        break;
    case 4: result = dispatch::dispatchAll(world.db(), wx, nowTime()); break;
    case 5: result = dispatch::completeAll(world.db(), wx, nowTime()); break;
    case 6: result = dispatch::ledgerDispatch(world.db(), wx, nowTime()); break;
    case 7:
        result = dispatch::deleteItem(world.db(), wx, QStringLiteral("1001"), QStringLiteral("管理员"), nowTime());
        break;
    }
    QVERIFY(!result.ok);
    // There are three expected messages: the unknown state names itself, ledger dispatch (action
    // 6) has its own wording, and every other action shares one.
    if (state == QStringLiteral("维修中"))
        QCOMPARE(result.message, QStringLiteral("单据状态“维修中”不明，不能执行此操作。"));
    else if (action == 6)
        QCOMPARE(result.message, QStringLiteral("请选择 在修 单据。"));
    else
        QCOMPARE(result.message, QStringLiteral("请选择维修状态为 在修 单据。"));
    QCOMPARE(snapshot(db), before);
}

// Item 1001 is already 竣工, so completing 1002 leaves no open item.
void DispatchTest::completingTheLastOpenItemCompletesTheOrder() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("竣工")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), QStringLiteral("正在修理")));

    const auto result =
        dispatch::applyToItem(world.db(), wx, QStringLiteral("1002"), dispatch::SingleAction::Complete, nowTime());
    QVERIFY2(result.ok, qPrintable(result.message));
    // The order moves to 竣工 in the same call, both in the returned value and in wx_receive.
    QCOMPARE(result.value.wxjd, QStringLiteral("竣工"));
    QCOMPARE(progress(db, wx), QStringLiteral("竣工"));
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxwg_date"), earlierDone);  // the earlier completion stays
    QCOMPARE(itemText(db, wx, QStringLiteral("1002"), "wxwg_date"), now);
}

// A completed item dispatched again is open again: completing the other item
// must not make the order read 竣工.
void DispatchTest::redispatchClearsTheCompletion() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("竣工")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), QStringLiteral("正在修理")));

    QVERIFY(
        dispatch::applyToItem(world.db(), wx, QStringLiteral("1001"), dispatch::SingleAction::Dispatch, nowTime()).ok);
    // Re-dispatching the 竣工 item empties its completion time, so it counts as open again.
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxwg_date"), QString());
    const auto result =
        dispatch::applyToItem(world.db(), wx, QStringLiteral("1002"), dispatch::SingleAction::Complete, nowTime());
    QVERIFY(result.ok);
    // Item 1001 is now 正在修理, so completing 1002 leaves the order in 在修.
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));
}

// 完全派工 / 完全竣工 on two items: the second item decides whether anything moves.
void DispatchTest::wholeOrder_data() {
    // Item 1001 is always 正在修理, so the second item's state and overrides alone decide whether the
    // whole-order action is refused.
    QTest::addColumn<bool>("complete");  // false: 完全派工
    QTest::addColumn<QString>("secondState");
    QTest::addColumn<QVariantMap>("secondMore");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("orderAfter");

    const QVariantMap plain;
    // 完全派工 accepts an item that is already 竣工, and the order stays 在修.
    QTest::newRow("派工: all ready") << false << QStringLiteral("竣工") << plain << QString() << QStringLiteral("在修");
    // Missing mechanic or missing hours on any one item refuses the whole order with the same
    // message.
    QTest::newRow("派工: second without mechanic")
        << false << QString() << QVariantMap{{QStringLiteral("wx_man"), QString()}}
        << QStringLiteral("请输入工时，并指定维修人员。") << QStringLiteral("在修");
    QTest::newRow("派工: second without hours")
        << false << QString() << QVariantMap{{QStringLiteral("man_haur"), QVariant()}}
        << QStringLiteral("请输入工时，并指定维修人员。") << QStringLiteral("在修");
    // 完全竣工 needs every item 正在修理 or 竣工, and the order then becomes 竣工.
    QTest::newRow("竣工: all working or done")
        << true << QStringLiteral("竣工") << plain << QString() << QStringLiteral("竣工");
    QTest::newRow("竣工: second stopped")
        << true << QStringLiteral("停工") << plain << QStringLiteral("请首先派工。") << QStringLiteral("在修");
    QTest::newRow("竣工: second never dispatched")
        << true << QString() << plain << QStringLiteral("请首先派工。") << QStringLiteral("在修");
    // A working item with an empty wx_man is refused with the same 请首先派工 message as an
    // undispatched one.
    QTest::newRow("竣工: second without mechanic")
        << true << QStringLiteral("正在修理") << QVariantMap{{QStringLiteral("wx_man"), QString()}}
        << QStringLiteral("请首先派工。") << QStringLiteral("在修");
}

void DispatchTest::wholeOrder() {
    QFETCH(bool, complete);
    QFETCH(QString, secondState);
    QFETCH(QVariantMap, secondMore);
    QFETCH(QString, refusal);
    QFETCH(QString, orderAfter);
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), secondState, secondMore));
    const QString before = snapshot(db);

    const auto result =
        complete ? dispatch::completeAll(world.db(), wx, nowTime()) : dispatch::dispatchAll(world.db(), wx, nowTime());
    QCOMPARE(result.message, refusal);
    QCOMPARE(progress(db, wx), orderAfter);
    if (!refusal.isEmpty()) {
        QCOMPARE(snapshot(db), before);  // the first item, which passed, is unchanged too
        return;
    }
    // After success both items share one state. The completion time is now after 完全竣工 and empty
    // after 完全派工, which also clears 1002's earlier completion.
    for (const QString& code : {QStringLiteral("1001"), QStringLiteral("1002")}) {
        QCOMPARE(itemText(db, wx, code, "dxwxjd"), complete ? QStringLiteral("竣工") : QStringLiteral("正在修理"));
        QCOMPARE(itemText(db, wx, code, "wxwg_date"), complete ? now : QString());
    }
    // 完全竣工 keeps 1001's existing dispatch time, while 完全派工 rewrites it to now.
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxpg_date"), complete ? earlier : now);
}

void DispatchTest::ledgerDispatch() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理")));
    // XM0012 has a non-numeric code, so it takes no part in numbering the new items.
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("XM0012"), QStringLiteral("停工")));
    // Two items typed in the ledger's grid, not yet numbered, with the same name.
    QVERIFY_SQL(addItem(db, wx, QString(), QString(),
                        {{QStringLiteral("xmmc"), QStringLiteral("补胎")},
                         {QStringLiteral("man_haur"), 1.5},
                         {QStringLiteral("gsfl"), 33.333},
                         {QStringLiteral("wxgsjine"), 0}}));
    // This second 补胎 keeps the defaults: 2 hours at 30, amount 60.
    QVERIFY_SQL(addItem(db, wx, QString(), QString(), {{QStringLiteral("xmmc"), QStringLiteral("补胎")}}));
    // A name of only spaces counts as no name, so ledger dispatch deletes this row.
    QVERIFY_SQL(addItem(db, wx, QString(), QString(), {{QStringLiteral("xmmc"), QStringLiteral("  ")}}));

    const auto result = dispatch::ledgerDispatch(world.db(), wx, nowTime());
    QVERIFY2(result.ok, qPrintable(result.message));
    // Five rows were added and four remain.
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab")), 4);                    // the item without a name is gone
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxpg_date"), earlier);  // already working: kept
    // The 停工 item is dispatched: 正在修理 with dispatch time now.
    QCOMPARE(itemText(db, wx, QStringLiteral("XM0012"), "dxwxjd"), QStringLiteral("正在修理"));
    QCOMPARE(itemText(db, wx, QStringLiteral("XM0012"), "wxpg_date"), now);
    // Numbered after the largest numeric code, one each; hours x rate, halves away.
    QCOMPARE(itemText(db, wx, QStringLiteral("1002"), "xmmc"), QStringLiteral("补胎"));
    QCOMPARE(itemText(db, wx, QStringLiteral("1003"), "xmmc"), QStringLiteral("补胎"));
    // The amounts are summed so the order of numbering doesn't matter. 1.5 × 33.333 = 49.9995 is
    // expected as 50, replacing the typed 0, and 2 × 30 gives 60.
    const double amounts =
        db.scalar(QStringLiteral("select sum(wxgsjine) from wx_xmtab where xmdm in ('1002','1003')")).toDouble();
    QCOMPARE(amounts, 50.0 + 60.0);
    QCOMPARE(progress(db, wx), QStringLiteral("在修"));
}

void DispatchTest::ledgerDispatchRefusalKeepsEverything() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    // One typed item has no name and the other has no mechanic; both also have no code and no
    // state.
    QVERIFY_SQL(addItem(db, wx, QString(), QString(), {{QStringLiteral("xmmc"), QString()}}));
    QVERIFY_SQL(addItem(db, wx, QString(), QString(), {{QStringLiteral("wx_man"), QString()}}));
    const QString before = snapshot(db);
    const auto result = dispatch::ledgerDispatch(world.db(), wx, nowTime());
    // The checks cover every typed item before anything is dropped or numbered, so one bad row
    // refuses the whole ledger dispatch.
    QCOMPARE(result.message, QStringLiteral("请输入工时，并指定维修人员、状态。"));
    QCOMPARE(snapshot(db), before);  // not even the empty item was dropped
}

void DispatchTest::failedWriteSaysSo() {
    TestWorld world;
    LogCapture log;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1002"), QStringLiteral("正在修理")));
    // refuseWrites targets updates of wx_receive. The expected messages and unchanged snapshots
    // show each action's writes being undone together.
    QVERIFY_SQL(refuseWrites(db, QStringLiteral("wx_receive"), QStringLiteral("update")));
    const QString before = snapshot(db);

    // The items are written first; the order's write fails and takes them back.
    auto result = dispatch::completeAll(world.db(), wx, nowTime());
    QCOMPARE(result.message, QStringLiteral("竣工失败。"));
    QCOMPARE(snapshot(db), before);
    // Item 1002 stays open, so the order's wxjd doesn't change. The test still expects 派工失败, so a
    // single dispatch also writes wx_receive.
    result = dispatch::applyToItem(world.db(), wx, QStringLiteral("1001"), dispatch::SingleAction::Dispatch, nowTime());
    QCOMPARE(result.message, QStringLiteral("派工失败。"));
    QCOMPARE(snapshot(db), before);
}

void DispatchTest::itemEdits() {
    TestWorld world;
    Db& db = world.db();
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(db, wx, QStringLiteral("在修")));
    QVERIFY_SQL(addItem(db, wx, QStringLiteral("1001"), QStringLiteral("正在修理")));

    // Hours is passed as what Decimal::parse returns, while the rate is dereferenced from it, so
    // hours may be absent but a rate is required. The mechanic " 王五 " is expected back trimmed.
    dispatch::ItemWork work{Decimal::parse(QStringLiteral("1.5")), *Decimal::parse(QStringLiteral("33.333")),
                            QStringLiteral(" 王五 "), QString(), QStringLiteral("换机油")};
    QVERIFY(dispatch::updateItem(world.db(), wx, QStringLiteral("1001"), work).ok);
    // 1.5 hours at 33.333 is expected to store a labour amount of 50.
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wxgsjine").toDouble(), 50.0);
    QCOMPARE(itemText(db, wx, QStringLiteral("1001"), "wx_man"), QStringLiteral("王五"));

    // A catalogue code already on the order is refused; no code takes the next number.
    work.name = QStringLiteral("补胎");
    QCOMPARE(dispatch::addItem(world.db(), wx, QStringLiteral("1001"), work).message,
             QStringLiteral("此维修项目已在维修单中。"));
    // An empty code takes nextItemNumber, here 1002 after 1001, and is returned as text. The new
    // item has no state.
    const auto added = dispatch::addItem(world.db(), wx, QString(), work);
    QVERIFY(added.ok);
    QCOMPARE(added.value, QStringLiteral("1002"));
    QCOMPARE(itemText(db, wx, QStringLiteral("1002"), "dxwxjd"), QString());

    // Deleting removes the row from wx_xmtab and logs its order, code, name, the time and the
    // operator in wx_del.
    QVERIFY(dispatch::deleteItem(world.db(), wx, QStringLiteral("1002"), QStringLiteral("管理员"), nowTime()).ok);
    QCOMPARE(countRows(db, QStringLiteral("wx_xmtab")), 1);
    const SqlTable logged = db.select(QStringLiteral("select wx_no, xmdm, xmmc, del_date, czy from wx_del"));
    QCOMPARE(logged.rowCount(), 1);
    QCOMPARE(logged.text(0, QStringLiteral("xmmc")), QStringLiteral("补胎"));
    QCOMPARE(logged.text(0, QStringLiteral("del_date")), now);
    QCOMPARE(logged.text(0, QStringLiteral("czy")), QStringLiteral("管理员"));

    // Labour of an order waiting at the cashier stays as it is.
    QVERIFY_SQL(db.exec(QStringLiteral("update wx_receive set wxjd='待结'")));
    QCOMPARE(dispatch::updateItem(world.db(), wx, QStringLiteral("1001"), work).message,
             QStringLiteral("只有 在修 或 竣工 的单据可以修改维修项目。"));
}

// A row typed in the stored-items grid, its stored rate 30: what is to be
// written, or the refusal naming the cell.
void DispatchTest::typedWork_data() {
    // The hours and rate are typed text; hoursTaken and rateTaken are the values expected after
    // parsing.
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("refusal");  // empty: taken
    QTest::addColumn<QString>("hoursTaken");
    QTest::addColumn<QString>("rateTaken");
    QTest::newRow("hours and rate") << " 1.5 "
                                    << "45"
                                    << ""
                                    << "1.5"
                                    << "45";
    // Empty hours gives no hours at all, and an empty rate falls back to the stored 30.
    QTest::newRow("empty: no hours, the stored rate") << ""
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "30";
    // Full-width digits are read as ordinary digits.
    QTest::newRow("full-width digits") << "２"
                                       << ""
                                       << ""
                                       << "2"
                                       << "30";
    QTest::newRow("hours below zero") << "-1"
                                      << ""
                                      << "工时“-1”不能为负数。"
                                      << ""
                                      << "";
    QTest::newRow("hours no number") << "abc"
                                     << ""
                                     << "工时“abc”不是有效的数字。"
                                     << ""
                                     << "";
    // The largest allowed quantity is 999999, so 1000000 is refused with that limit in the
    // message.
    QTest::newRow("hours past the limit") << "1000000"
                                          << ""
                                          << "工时“1000000”超出上限：数量最大为 999999。"
                                          << ""
                                          << "";
    QTest::newRow("rate below zero") << "1"
                                     << "-5"
                                     << "收费标准“-5”不能为负数。"
                                     << ""
                                     << "";
    QTest::newRow("rate no number") << "1"
                                    << "x"
                                    << "收费标准“x”不是有效的数字。"
                                    << ""
                                    << "";
}

// typedWork uses no database: it turns one typed grid row into ItemWork with 30 as the stored
// rate, or refuses with a message naming the cell.
void DispatchTest::typedWork() {
    QFETCH(QString, hours);
    QFETCH(QString, rate);
    QFETCH(QString, refusal);
    const dispatch::TypedItem typed{QStringLiteral(" 换机油 "), hours, rate, QStringLiteral(" 王五 "), QString()};
    const Posted<dispatch::ItemWork> work = dispatch::typedWork(typed, Decimal::fromInt(30));
    QCOMPARE(work.message, refusal);
    QCOMPARE(work.ok, refusal.isEmpty());
    // Posted tests as true only when taken. A refusal has no value worth checking.
    if (!work)
        return;
    // Absent hours read as an empty string, matching the empty hoursTaken of the "empty" row.
    QTEST(work.value.hours ? work.value.hours->toString() : QString(), "hoursTaken");
    QTEST(work.value.rate.toString(), "rateTaken");
    // The name and mechanic are typed with spaces around them and are expected trimmed.
    QCOMPARE(work.value.name, QStringLiteral("换机油"));
    QCOMPARE(work.value.mechanic, QStringLiteral("王五"));
}

void DispatchTest::nextItemNumber_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("next");
    // With no numeric code on the order, numbering starts at 1001.
    QTest::newRow("none") << QStringList{} << 1001;
    // Codes are compared as numbers: 1003 beats 999, so the next is 1004. As text, "999" would be
    // the largest.
    QTest::newRow("numeric maximum, not text") << QStringList{"999", "1003", "9"} << 1004;
    // Codes with any non-digit, such as XM0012 and 1a, are ignored, so 1001 is the largest and the
    // next is 1002.
    QTest::newRow("catalogue codes take no part") << QStringList{"XM0012", "1001", "1a"} << 1002;
    QTest::newRow("only catalogue codes") << QStringList{"XM0012", ""} << 1001;
}

void DispatchTest::nextItemNumber() {
    QFETCH(QStringList, codes);
    QFETCH(int, next);
    TestWorld world;
    const QString wx = QStringLiteral("WX2024070001");
    QVERIFY_SQL(addOrder(world.db(), wx, QStringLiteral("在修")));
    for (const QString& code : codes)
        QVERIFY_SQL(addItem(world.db(), wx, code, QString()));
    // An item with code 5000 on another order must not count; if it did, every row would expect
    // 5001.
    QVERIFY_SQL(addItem(world.db(), QStringLiteral("WX2024070002"), QStringLiteral("5000"), QString()));
    QCOMPARE(dispatch::nextItemNumber(world.db(), wx), next);
}

// QTEST_MAIN supplies main, which runs every slot. The moc include is needed because a Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(DispatchTest)
#include "test_dispatch.moc"
