// Customer care: an order settled at the workshop waits for its follow-up;
// a satisfied follow-up takes it off the list, a dissatisfied one can book an
// appointment carrying the order, the follow-up and the customer. The
// mileage band and the service reminder compare mileages as numbers; a plate
// typed by hand never keeps the previous customer; complaints are numbered
// per month and handled once.

#include "data/database.h"
#include "repair/customer_care.h"
#include "repair/settlement.h"
#include "repair/ui/customer_care_screens.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Fixed instant that every draft opens at and that settlements default to, so generated numbers
// come out as July 2024 (HF2024070001, YY2024070001, TS2024070001) and the follow-up time checks
// against 2024-07-15 10:30:00.
const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 0));

// An order of customer K1's vehicle 京A12345 at `mileage` km, settled and
// paid at the workshop on `settledOn`.
void settledOrder(Database& db, const QString& wxNo, const QString& mileage, const QDate& settledOn = now.date()) {
    // The mileage goes into bclc as text, which is what lets the band and reminder tests catch a
    // text comparison; khcode and recname are the values the follow-up row later copies.
    addRepairOrder(db, wxNo, QStringLiteral("竣工"),
                   {{QStringLiteral("khcode"), QStringLiteral("K1")},
                    {QStringLiteral("lxr1"), QStringLiteral("张先生")},
                    {QStringLiteral("bclc"), mileage},
                    {QStringLiteral("recname"), QStringLiteral("李四")}});
    // A single labour item worth 100 makes the settled amount 100 (sjjine, "100.00" on the
    // complaint dialogs) and gives the one row seen in the DBGridItems grids.
    insertRow(db, QStringLiteral("wx_xmtab"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("xmdm"), QStringLiteral("1001")},
               {QStringLiteral("xmmc"), QStringLiteral("保养")},
               {QStringLiteral("man_haur"), 2},
               {QStringLiteral("wxgsjine"), 100}});
    // Settles at 09:00, before the 10:30 of now, so a same-day order is settled by the time the
    // follow-up opens; a refused settlement fails with its own message.
    const Outcome o = settlement::settleAndPay(db, settlement::load(db, wxNo, QDateTime(settledOn, QTime(9, 0))));
    QVERIFY2(o.ok, qPrintable(o.message));
}

// Runs the query's full statement for the given filter values and collects one column, sorted so
// comparisons do not depend on the order the database returns rows in.
QStringList listed(Db& db, const ListQuery& q, const ListFilterValues& values, const char* column) {
    const SqlStatement s = q.all(values, {});
    const SqlTable t = db.select(s.sql, s.params);
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.text(i, QLatin1String(column));
    out.sort();
    return out;
}

// An empty band adds no cblc entry, so every due order is listed; 5000 is the same interval that
// bandOf is given in mileageBands.
QStringList dueForFollowUp(Db& db, const QString& band = {}) {
    ListFilterValues v;
    if (!band.isEmpty())
        v.insert(QStringLiteral("cblc"), band);
    return listed(db, care::followUpQuery(5000), v, "wx_no");
}

QVariant valueOf(Db& db, const QString& sql, const SqlParams& p = {}) { return db.scalar(sql, p); }

// Every field but the order and the satisfaction is fixed, and openedAt is now, which is why
// hf_date is expected at 10:30 rather than at the 09:00 settlement.
care::FollowUpDraft followUp(const QString& wxNo, const QString& satisfaction) {
    return {.wxNo = wxNo,
            .visitor = QStringLiteral("王五"),
            .opinion = QStringLiteral("无"),
            .content = QStringLiteral("电话回访"),
            .result = QStringLiteral("已回访"),
            .satisfaction = satisfaction,
            .openedAt = now};
}

// The customer is added only when its khcode has no row yet, so a second vehicle of the same
// customer does not add a second customer; the customer name is the prefix plus the code, e.g.
// "客户K1", and mileage is the vehicle's current reading used by the service reminder.
void addOwnedVehicle(Db& db, const QString& plate, const QString& khcode, int mileage) {
    if (countRows(db, QStringLiteral("khinfo"), QStringLiteral("khcode=:k"), {{"k", khcode}}) == 0)
        addCustomer(db, khcode, QStringLiteral("客户") + khcode,
                    {{QStringLiteral("lxr1"), QStringLiteral("联系人") + khcode},
                     {QStringLiteral("lxphone1"), QStringLiteral("13800000000")}});
    addVehicle(db, plate, khcode,
               {{QStringLiteral("mileage"), mileage}, {QStringLiteral("model"), QStringLiteral("轿车")}});
}

}  // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix,
// following the QTest data-driven convention.
class CustomerCareTest : public QObject {
    Q_OBJECT
private slots:
    void satisfiedFollowUpLeavesTheList();
    void mileageBands_data();
    void mileageBands();
    void overdueRows_data();
    void overdueRows();
    void dissatisfiedFollowUpBooksAnAppointment_data();
    void dissatisfiedFollowUpBooksAnAppointment();
    void blankVisitorRefusedBeforeAsking();
    void serviceReminder();
    void typedPlateDropsThePickedCustomer();
    void appointmentNeedsItsFields();
    void complaintsNumberedAndHandledOnce();
    void complaintViewerShowsTheRow();
    void postingsRefuseWhatTheirDialogsRefuse_data();
    void postingsRefuseWhatTheirDialogsRefuse();
    void typedPlateWithoutOrderAsksForThePick();
};

void CustomerCareTest::satisfiedFollowUpLeavesTheList() {
    // Each test builds its own TestWorld, so numbering restarts at 0001 and no rows carry over
    // from another test.
    TestWorld world;
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));
    addRepairOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("在修"));  // not settled: never listed
    QCOMPARE(dueForFollowUp(db), QStringList{QStringLiteral("WX2024070001")});

    const Posted<QString> p = care::completeFollowUp(db, followUp(QStringLiteral("WX2024070001"), "满意"));
    QVERIFY2(p.ok, qPrintable(p.message));
    // The first follow-up number issued in the month of now.
    QCOMPARE(p.value, QStringLiteral("HF2024070001"));
    const SqlTable r = db.select(QStringLiteral("select * from ureturn"));
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.text(0, QStringLiteral("hf_no")), QStringLiteral("HF2024070001"));
    QCOMPARE(r.text(0, QStringLiteral("myd")), QStringLiteral("满意"));
    // A satisfied follow-up leaves hfbj at 0; the dissatisfied test expects 1 only when no
    // appointment is booked.
    QCOMPARE(r.value(0, QStringLiteral("hfbj")).toInt(), 0);
    QCOMPARE(r.text(0, QStringLiteral("khcode")), QStringLiteral("K1"));
    QCOMPARE(r.text(0, QStringLiteral("recname")), QStringLiteral("李四"));
    // The amount is the 100 of the single labour item that settledOrder adds.
    QCOMPARE(r.decimal(0, QStringLiteral("sjjine")), d("100"));
    QCOMPARE(r.text(0, QStringLiteral("hf_date")), QStringLiteral("2024-07-15 10:30:00"));
    QCOMPARE(valueOf(db, QStringLiteral("select hfbj from wx_receive where wx_no='WX2024070001'")).toInt(), 0);
    // After HF2024070001 has been issued, hf_bj in datedh reads 1.
    QCOMPARE(valueOf(db, QStringLiteral("select hf_bj from datedh")).toInt(), 1);
    QVERIFY(dueForFollowUp(db).isEmpty());

    // A second follow-up of the same order (another workstation) finds nothing to do.
    const Posted<QString> again = care::completeFollowUp(db, followUp(QStringLiteral("WX2024070001"), "满意"));
    // The order has already left the list, so the repeat is refused with orderGone and writes no
    // second ureturn row.
    QVERIFY(!again.ok);
    QCOMPARE(again.message, care::msg::orderGone());
    QCOMPARE(countRows(db, QStringLiteral("ureturn")), 1);
}

// The node of a service mileage asks for the band up to it, one service
// interval wide (its lower edge belongs to the band below); the order's
// mileage is compared as a number ("12000" as text would fall in the band
// up to 5000).
void CustomerCareTest::mileageBands_data() {
    // Each row gives the text chosen in the band box, the bounds bandOf should derive from it with
    // a 5000 interval, and the orders that band should list.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QStringList>("orders");
    const QStringList all{"WX2024070001", "WX2024070002", "WX2024070003"};
    // "全部" spans 0 to 999999999, wide enough to take all three orders.
    QTest::newRow("全部") << "全部" << qint64(0) << qint64(999999999) << all;
    QTest::newRow("5000") << "5000" << qint64(0) << qint64(5000) << QStringList{"WX2024070001"};
    // 12000 falls in 10000..15000 only if compared as a number; as text it would sort below
    // "5000".
    QTest::newRow("15000") << "15000" << qint64(10000) << qint64(15000) << QStringList{"WX2024070002"};
    // The band takes its upper edge and not its lower one: 10000 lies in (5000, 10000], while 4800
    // is at or below 5000 and stays out.
    QTest::newRow("10000 takes its edge") << "10000" << qint64(5000) << qint64(10000) << QStringList{"WX2024070003"};
}

void CustomerCareTest::mileageBands() {
    QFETCH(QString, entry);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QStringList, orders);
    const care::MileageBand band = care::bandOf(entry, 5000);
    QCOMPARE(band.from, from);
    QCOMPARE(band.to, to);

    TestWorld world;
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("4800"));
    settledOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("12000"));
    settledOrder(db, QStringLiteral("WX2024070003"), QStringLiteral("10000"));
    QCOMPARE(dueForFollowUp(db, entry), orders);
    // The list includes 7500, which no order here carries, and it runs 7500 before 10000, an order
    // that text sorting would reverse.
    QCOMPARE(care::mileageChoices(db), (QStringList{"全部", "5000", "7500", "10000", "15000"}));
}

void CustomerCareTest::overdueRows_data() {
    QTest::addColumn<QVariant>("settledAt");
    QTest::addColumn<bool>("overdue");
    // With now at 2024-07-15 10:30, four days since settlement counts as overdue and two days does
    // not.
    QTest::newRow("four days ago") << QVariant(QStringLiteral("2024-07-11 10:00:00")) << true;
    QTest::newRow("two days ago") << QVariant(QStringLiteral("2024-07-13 10:00:00")) << false;
    // A date without a time is parsed as well; 2024-07-01 is two weeks old.
    QTest::newRow("date only") << QVariant(QStringLiteral("2024-07-01")) << true;
    // An empty settlement value is never overdue.
    QTest::newRow("empty") << QVariant(QString()) << false;
}

void CustomerCareTest::overdueRows() {
    QFETCH(QVariant, settledAt);
    QFETCH(bool, overdue);
    // followUpOverdue is checked alone, with no database, against the fixed now.
    QCOMPARE(care::followUpOverdue(settledAt, now), overdue);
}

// Through the screens: "不满意" asks whether to book; the booking carries
// the order, the follow-up and the customer and answers the follow-up.
// A visitor of blanks only is refused on the dialog, before the question
// "确定完成吗？" is asked, and nothing is stored.
void CustomerCareTest::blankVisitorRefusedBeforeAsking() {
    TestWorld world;
    // Signing in supplies the default visitor and booker, which the dialogs show as "管理员".
    world.signIn();
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));
    FollowUpScreen screen;
    screen.show();
    screen.requery();
    // The handler is registered before the click and runs when a dialog with this object name
    // opens.
    world.dialogs.expect(QStringLiteral("TWX_kshfFrm"), [](QDialog& d) {
        // Three spaces count as blank, so the visitor check has to trim.
        setText(&d, "edthfr", QStringLiteral("   "));
        click(&d, "SpeedButton1");
    });
    // tooldjqx opens the follow-up dialog for the current row, which requery selected.
    click(&screen, "tooldjqx");
    world.dialogs.verifyFinished();
    // No prompter answer was registered, so the question was never asked; the last text shown is
    // the visitor refusal.
    QCOMPARE(world.prompter.lastText(), care::msg::visitorRequired());
    QCOMPARE(db.select(QStringLiteral("select * from ureturn")).rowCount(), 0);
}

// Declined, the follow-up stays marked dissatisfied without appointment.
void CustomerCareTest::dissatisfiedFollowUpBooksAnAppointment_data() {
    // Whether the question to book after a dissatisfied follow-up is answered yes.
    QTest::addColumn<bool>("book");
    QTest::newRow("booked") << true;
    QTest::newRow("declined") << false;
}

void CustomerCareTest::dissatisfiedFollowUpBooksAnAppointment() {
    QFETCH(bool, book);
    TestWorld world;
    world.signIn();
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));

    FollowUpScreen screen;
    screen.show();
    screen.requery();
    QVERIFY(screen.hasRows());
    QCOMPARE(screen.totalsText(), QStringLiteral("需回访用户：1 个。"));
    world.dialogs.expect(QStringLiteral("TWX_kshfFrm"), [](QDialog& d) {
        // The dialog opens with the signed-in user as visitor and the order's mileage, 12000,
        // together with its one labour item.
        QCOMPARE(fieldText(&d, "edthfr"), QStringLiteral("管理员"));
        QCOMPARE(fieldText(&d, "edtlc"), QStringLiteral("12000"));
        QCOMPARE(child<QTableView>(&d, "DBGridItems")->model()->rowCount(), 1);
        setText(&d, "cbmyd", QStringLiteral("不满意"));
        setText(&d, "memyj", QStringLiteral("等待时间太长"));
        click(&d, "SpeedButton1");
    });
    // The prompts are answered in sequence: first the confirmation of the follow-up, then the
    // question to book.
    world.prompter.expect(QStringLiteral("care.followUp"), true);
    world.prompter.expect(QStringLiteral("care.appointAfterFollowUp"), book);
    if (book) {
        world.dialogs.expect(QStringLiteral("TWX_ksyyFrm"), [](QDialog& d) {
            // The plate comes from the order, and its pick button is hidden because the vehicle is
            // already fixed by that order.
            QCOMPARE(fieldText(&d, "edtcph"), QStringLiteral("京A12345"));
            QCOMPARE(fieldText(&d, "edtyyr"), QStringLiteral("管理员"));
            QVERIFY(!child<QPushButton>(&d, "btncph")->isVisibleTo(&d));
            setText(&d, "edtnr", QStringLiteral("复查"));
            setText(&d, "derq", QStringLiteral("2024-07-20"));
            click(&d, "SpeedButton1");
        });
        // The appointment dialog asks its own confirmation before storing.
        world.prompter.expect(QStringLiteral("care.appointment"), true);
    }
    click(&screen, "tooldjqx");
    world.dialogs.verifyFinished();
    world.prompter.verifyFinished();

    const SqlTable r = db.select(QStringLiteral("select * from ureturn"));
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.text(0, QStringLiteral("myd")), QStringLiteral("不满意"));
    // Booking answers the follow-up, putting hfbj back to 0; declined, it stays at 1.
    QCOMPARE(r.value(0, QStringLiteral("hfbj")).toInt(), book ? 0 : 1);
    // The follow-up row keeps the appointment number, which stays empty when nothing is booked.
    QCOMPARE(r.text(0, QStringLiteral("yy_no")), book ? QStringLiteral("YY2024070001") : QString());
    QVERIFY(!screen.hasRows());  // the list was run again: the order has left it
    const SqlTable y = db.select(QStringLiteral("select * from useryy"));
    QCOMPARE(y.rowCount(), book ? 1 : 0);
    if (book) {
        QCOMPARE(y.text(0, QStringLiteral("hf_no")), QStringLiteral("HF2024070001"));
        QCOMPARE(y.text(0, QStringLiteral("wx_no")), QStringLiteral("WX2024070001"));
        QCOMPARE(y.text(0, QStringLiteral("khcode")), QStringLiteral("K1"));
        // Only the date part is compared, in case the stored arrival carries a time.
        QCOMPARE(y.text(0, QStringLiteral("dz_date")).left(10), QStringLiteral("2024-07-20"));
        // A booking made from a follow-up is stored with yybj 1.
        QCOMPARE(y.value(0, QStringLiteral("yybj")).toInt(), 1);
    }
}

// Due by mileage: the vehicle's mileage reached its last service's mileage
// plus the interval (5000), the last one by number, not by text ("9000" is
// the larger text of 9000 and 12000). Due by time: the last settled
// service is more than half a year old.
void CustomerCareTest::serviceReminder() {
    TestWorld world;
    Database& db = world.db();
    // The last service of 京A12345 by number is 12000, so the next one is due at 17000, above
    // 15000; taking "9000", the larger text, would give 14000 and list the vehicle wrongly.
    addOwnedVehicle(db, QStringLiteral("京A12345"), QStringLiteral("K1"), 15000);  // services at 9000 and 12000
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("9000"));
    settledOrder(db, QStringLiteral("WX2024070002"), QStringLiteral("12000"));
    // 10000 + 5000 = 15000, which 16000 has reached, so 京B00001 is due by mileage with next_lc
    // 15000.
    addOwnedVehicle(db, QStringLiteral("京B00001"), QStringLiteral("K2"), 16000);  // service at 10000
    addRepairOrder(
        db, QStringLiteral("WX2024070003"), QStringLiteral("竣工"),
        {{QStringLiteral("cpcode"), QStringLiteral("京B00001")}, {QStringLiteral("bclc"), QStringLiteral("10000")}});
    QVERIFY(settlement::settleAndPay(db, settlement::load(db, QStringLiteral("WX2024070003"), now)).ok);
    // 1000 + 5000 = 6000 is above 3000, so this vehicle is not due by mileage, but its only
    // service was settled on 2023-10-01, before the cutoff, so it is due by time.
    addOwnedVehicle(db, QStringLiteral("京C00001"), QStringLiteral("K3"), 3000);  // serviced long ago
    addRepairOrder(
        db, QStringLiteral("WX2023100001"), QStringLiteral("竣工"),
        {{QStringLiteral("cpcode"), QStringLiteral("京C00001")}, {QStringLiteral("bclc"), QStringLiteral("1000")}});
    QVERIFY(settlement::settleAndPay(
                db, settlement::load(db, QStringLiteral("WX2023100001"), QDateTime(QDate(2023, 10, 1), QTime(9, 0))))
                .ok);
    // With no order there is no last service, and 4000 is below one interval, so this vehicle is
    // not listed.
    addOwnedVehicle(db, QStringLiteral("京D00001"), QStringLiteral("K4"), 4000);  // new, below one interval

    // The cutoff, 2024-01-15, is half a year before now; services settled before it count as
    // overdue by time.
    const ListQuery q = care::serviceDueQuery(5000, QDate(2024, 1, 15));
    QCOMPARE(listed(db, q, {}, "cpcode"), (QStringList{"京B00001", "京C00001"}));
    const SqlStatement s = q.all({}, {});
    const SqlTable t = db.select(s.sql, s.params);
    for (int i = 0; i < t.rowCount(); ++i) {
        const bool byMileage = t.text(i, QStringLiteral("cpcode")) == QStringLiteral("京B00001");
        QCOMPARE(t.text(i, QStringLiteral("reason")),
                 byMileage ? QStringLiteral("里程到期") : QStringLiteral("时间到期"));
        if (byMileage)
            QCOMPARE(t.value(i, QStringLiteral("next_lc")).toInt(), 15000);
    }
}

// Picking a vehicle fills the customer; typing another plate afterwards
// clears it, and the appointment asks for a pick instead of booking the
// previous customer under the new plate.
void CustomerCareTest::typedPlateDropsThePickedCustomer() {
    TestWorld world;
    Database& db = world.db();
    addOwnedVehicle(db, QStringLiteral("京A12345"), QStringLiteral("K1"), 15000);
    addOwnedVehicle(db, QStringLiteral("京A99999"), QStringLiteral("K2"), 1000);

    AppointmentDialog dialog;
    dialog.show();
    // The partial plate is the search text the picker opens with; only 京A12345 matches it.
    setText(&dialog, "edtcph", QStringLiteral("12345"));
    world.dialogs.expect(QStringLiteral("TWX_yykhcxFrm"), [](QDialog& d) {
        auto& picker = static_cast<PickerDialog&>(d);
        QCOMPARE(picker.model()->rowCount(), 1);
        // Choosing the row fills both the full plate and the customer of K1.
        picker.choose();
    });
    click(&dialog, "btncph");
    QCOMPARE(fieldText(&dialog, "edtcph"), QStringLiteral("京A12345"));
    QCOMPARE(fieldText(&dialog, "edtkhmc"), QStringLiteral("客户K1"));

    QLineEdit* plate = child<QLineEdit>(&dialog, "edtcph");
    plate->selectAll();
    // The new plate is entered with key clicks, the way a user types it, not set directly.
    QTest::keyClicks(plate, QStringLiteral("A99999"));
    QCOMPARE(fieldText(&dialog, "edtkhmc"), QString());
    QCOMPARE(fieldText(&dialog, "edtlxr"), QString());
    setText(&dialog, "edtnr", QStringLiteral("保养"));
    setText(&dialog, "edtyyr", QStringLiteral("王五"));
    setText(&dialog, "derq", QStringLiteral("2024-07-20"));
    // Content, booker and date are all present, so the only refusal left is the missing vehicle
    // pick.
    click(&dialog, "SpeedButton1");
    QCOMPARE(world.prompter.lastText(), care::msg::pickVehicle());
    QCOMPARE(countRows(db, QStringLiteral("useryy")), 0);
    // The posting refuses a draft with a plate but no customer code, the same way the dialog does.
    QVERIFY(!care::makeAppointment(db, {.plate = QStringLiteral("A99999"),
                                        .content = QStringLiteral("保养"),
                                        .booker = QStringLiteral("王五"),
                                        .arrival = QDate(2024, 7, 20),
                                        .openedAt = now})
                 .ok);
}

void CustomerCareTest::appointmentNeedsItsFields() {
    TestWorld world;
    addOwnedVehicle(world.db(), QStringLiteral("京A12345"), QStringLiteral("K1"), 15000);
    AppointmentDialog dialog;
    dialog.show();
    // setVehicle fills what the picker would, so the test needs no picker dialog.
    dialog.setVehicle({{"cpcode", "京A12345"}, {"khcode", "K1"}, {"khmc", "客户K1"}});
    setText(&dialog, "edtnr", QStringLiteral("保养"));
    setText(&dialog, "edtyyr", QStringLiteral("王五"));
    // An empty date and an impossible one (month 13, day 40) are both refused with the same
    // message as missing content.
    for (const char* date : {"", "2024-13-40"}) {
        setText(&dialog, "derq", QLatin1String(date));
        click(&dialog, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), QStringLiteral("预约内容、预约人、预约来站日期不能空。"));
    }
    // A month and day without leading zeros are accepted.
    setText(&dialog, "derq", QStringLiteral("2024-7-20"));
    world.prompter.expect(QStringLiteral("care.appointment"), true);
    click(&dialog, "SpeedButton1");
    QCOMPARE(dialog.posted(), QStringLiteral("YY2024070001"));
    // The appointment is not tied to a follow-up, so hf_no stays empty, while khcode comes from
    // setVehicle.
    QCOMPARE(countRows(world.db(), QStringLiteral("useryy"), QStringLiteral("khcode='K1' and hf_no=''")), 1);
}

// "完成投诉" twice in one dialog stores two complaints with the month's
// consecutive numbers; a complaint is handled once, and "投诉处理" on a
// handled one opens nothing.
void CustomerCareTest::complaintsNumberedAndHandledOnce() {
    TestWorld world;
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));

    ComplaintScreen screen;
    // The handler captures by reference to reach world.prompter and world.dialogs from inside the
    // dialog.
    world.dialogs.expect(QStringLiteral("TWX_kstsFrm"), [&](QDialog& d) {
        // Submitting the empty dialog first gives the complaint refusal.
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), care::msg::complaintRequired());
        setText(&d, "edtcph", QStringLiteral("京A"));
        // The picker's handler is registered before btncph, nested inside the outer dialog's
        // handler.
        world.dialogs.expect(QStringLiteral("TWX_tsclcxFrm"),
                             [](QDialog& p) { static_cast<PickerDialog&>(p).choose(); });
        click(&d, "btncph");
        QCOMPARE(fieldText(&d, "edtwxdh"), QStringLiteral("WX2024070001"));
        QCOMPARE(fieldText(&d, "edtjsrq"), QStringLiteral("2024-07-15"));
        // Picking the order fills its settlement date and its amount with two decimals.
        QCOMPARE(fieldText(&d, "edtjsje"), QStringLiteral("100.00"));
        setText(&d, "memnr", QStringLiteral("异响未解决"));
        // The dialog stays open after each stored complaint; each submit is confirmed and takes
        // the month's next number.
        for (int i = 0; i < 2; ++i) {
            world.prompter.expect(QStringLiteral("care.complaint"), true);
            click(&d, "SpeedButton1");
        }
        // The number field shows the last number stored.
        QCOMPARE(fieldText(&d, "edttsdh"), QStringLiteral("TS2024070002"));
    });
    screen.show();  // lists the complaints of the last 30 days at once
    click(&screen, "tooldjqx");
    world.dialogs.verifyFinished();
    QCOMPARE(listed(db, care::complaintQuery(), {}, "ts_no"), (QStringList{"TS2024070001", "TS2024070002"}));
    // Both complaints are counted as unhandled.
    QCOMPARE(screen.totalsText(), QStringLiteral("投诉客户：2 个，其中处理：0 个，未处理：2 个。"));
    QCOMPARE(valueOf(db, QStringLiteral("select khcode from userts where ts_no='TS2024070001'")).toString(),
             QStringLiteral("K1"));

    QVERIFY(screen.locate(QStringLiteral("ts_no"), QStringLiteral("TS2024070001")));
    world.dialogs.expect(QStringLiteral("TWX_tsclFrm"), [&](QDialog& d) {
        QCOMPARE(fieldText(&d, "memnr"), QStringLiteral("异响未解决"));
        // Without a plan, the handle dialog refuses before asking.
        click(&d, "SpeedButton1");
        QCOMPARE(world.prompter.lastText(), care::msg::planRequired());
        setText(&d, "edtclfa", QStringLiteral("免费复检"));
        world.prompter.expect(QStringLiteral("care.handle"), true);
        click(&d, "SpeedButton1");
    });
    click(&screen, "ToolButton1");
    world.dialogs.verifyFinished();
    // After the list refreshes, the current row is still the complaint just handled.
    QCOMPARE(screen.currentText(QStringLiteral("ts_no")), QStringLiteral("TS2024070001"));
    // A handled complaint reads tsbj 0, matching the handled count of 1 in the totals below.
    QCOMPARE(valueOf(db, QStringLiteral("select tsbj from userts where ts_no='TS2024070001'")).toInt(), 0);
    QCOMPARE(valueOf(db, QStringLiteral("select tscl from userts where ts_no='TS2024070001'")).toString(),
             QStringLiteral("免费复检"));
    QCOMPARE(screen.totalsText(), QStringLiteral("投诉客户：2 个，其中处理：1 个，未处理：1 个。"));

    // No handler is registered for this click, so verifyFinished would have nothing to match if a
    // dialog opened.
    click(&screen, "ToolButton1");  // handled already: no dialog opens
    // Handling the same complaint again by calling the posting directly is refused, and the first
    // plan stays.
    const Outcome again = care::handleComplaint(
        db, {.tsNo = QStringLiteral("TS2024070001"), .plan = QStringLiteral("再次"), .handledOn = now.date()});
    QVERIFY(!again.ok);
    QCOMPARE(valueOf(db, QStringLiteral("select tscl from userts where ts_no='TS2024070001'")).toString(),
             QStringLiteral("免费复检"));
}

// "单据查看" shows a handled complaint read-only as its list row holds it:
// dates as short dates, the settled amount with two decimals, the handling,
// and the order's labour items below.
void CustomerCareTest::complaintViewerShowsTheRow() {
    TestWorld world;
    Database& db = world.db();
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));
    // The complaint is entered directly, with its time as text, to be viewed later.
    const Posted<QString> ts = care::enterComplaint(db, {.khcode = QStringLiteral("K1"),
                                                         .wxNo = QStringLiteral("WX2024070001"),
                                                         .content = QStringLiteral("异响未解决"),
                                                         .complainedAt = QStringLiteral("2024-07-15 09:30:00")});
    QVERIFY2(ts.ok, qPrintable(ts.message));
    QVERIFY(care::handleComplaint(db, {.tsNo = ts.value,
                                       .plan = QStringLiteral("免费复检"),
                                       .remark = QStringLiteral("已复检"),
                                       .handledOn = QDate(2024, 7, 18)})
                .ok);

    ComplaintScreen screen;
    screen.show();
    QVERIFY(screen.locate(QStringLiteral("ts_no"), ts.value));
    // The complaint and settlement times are shown as dates only, the amount with two decimals.
    world.dialogs.expect(QStringLiteral("TWX_tsmxFrm"), [](QDialog& d) {
        QCOMPARE(fieldText(&d, "edttsrq"), QStringLiteral("2024-07-15"));
        QCOMPARE(fieldText(&d, "edtjsrq"), QStringLiteral("2024-07-15"));
        QCOMPARE(fieldText(&d, "edtjsje"), QStringLiteral("100.00"));
        QCOMPARE(fieldText(&d, "edtclfa"), QStringLiteral("免费复检"));
        QCOMPARE(fieldText(&d, "edtbz"), QStringLiteral("已复检"));
        QCOMPARE(fieldText(&d, "edtclrq"), QStringLiteral("2024-07-18"));
        QCOMPARE(fieldText(&d, "memnr"), QStringLiteral("异响未解决"));
        QCOMPARE(child<QTableView>(&d, "DBGridItems")->model()->rowCount(), 1);
        // SpeedButton2 closes the read-only viewer.
        click(&d, "SpeedButton2");
    });
    click(&screen, "ToolButton2");
    world.dialogs.verifyFinished();
}

// Each posting refuses a draft missing what it needs, with the message its
// dialog shows before asking (the dialogs run the same checks); nothing is
// written.
using Post = std::function<Outcome(Database&)>;
// Registering the std::function type lets a callable be a QTest data column.
Q_DECLARE_METATYPE(Post)

void CustomerCareTest::postingsRefuseWhatTheirDialogsRefuse_data() {
    QTest::addColumn<Post>("post");
    QTest::addColumn<QString>("refusal");
    // Each factory copies the draft into the callable it returns, so later changes to a or c do
    // not reach rows already added.
    const auto appointment = [](care::AppointmentDraft d) -> Post {
        return [d](Database& db) { return care::makeAppointment(db, d); };
    };
    const auto complaint = [](care::ComplaintDraft d) -> Post {
        return [d](Database& db) { return care::enterComplaint(db, d); };
    };
    care::FollowUpDraft noVisitor = followUp(QStringLiteral("WX2024070001"), "满意");
    // An empty visitor is refused.
    noVisitor.visitor.clear();
    QTest::newRow("follow-up without visitor")
        << Post([noVisitor](Database& db) { return care::completeFollowUp(db, noVisitor); })
        << QStringLiteral("回访人不能为空。");
    // The row added above holds its own copy with the empty visitor; this row checks blanks only.
    noVisitor.visitor = QStringLiteral("   ");
    QTest::newRow("follow-up with a visitor of blanks")
        << Post([noVisitor](Database& db) { return care::completeFollowUp(db, noVisitor); })
        << QStringLiteral("回访人不能为空。");
    const care::AppointmentDraft booked{.khcode = QStringLiteral("K1"),
                                        .content = QStringLiteral("保养"),
                                        .booker = QStringLiteral("王五"),
                                        .arrival = QDate(2024, 7, 20),
                                        .openedAt = now};
    care::AppointmentDraft a = booked;
    a.content.clear();
    QTest::newRow("appointment without content")
        << appointment(a) << QStringLiteral("预约内容、预约人、预约来站日期不能空。");
    a = booked;
    // A default QDate is invalid and counts as a missing date.
    a.arrival = QDate();
    QTest::newRow("appointment without a valid date")
        << appointment(a) << QStringLiteral("预约内容、预约人、预约来站日期不能空。");
    a = booked;
    // A code made only of blanks counts as no vehicle picked.
    a.khcode = QStringLiteral("  ");
    QTest::newRow("appointment without a picked vehicle")
        << appointment(a) << QStringLiteral("请点击车牌号旁的按钮选择车辆。");
    const care::ComplaintDraft picked{.khcode = QStringLiteral("K1"),
                                      .wxNo = QStringLiteral("WX2024070001"),
                                      .content = QStringLiteral("异响"),
                                      .plate = QStringLiteral("京A12345")};
    care::ComplaintDraft c = picked;
    c.content.clear();
    QTest::newRow("complaint without content") << complaint(c) << QStringLiteral("请选择车辆并输入投诉内容。");
    c = picked;
    // With neither plate nor order, the general message is shown rather than the request to pick.
    c.plate.clear();
    c.wxNo.clear();
    c.khcode.clear();
    QTest::newRow("complaint without plate or order") << complaint(c) << QStringLiteral("请选择车辆并输入投诉内容。");
    c = picked;
    // The plate is kept but no order or customer is picked, the case of a plate typed by hand.
    c.wxNo.clear();
    c.khcode.clear();
    QTest::newRow("complaint of a typed plate, no order picked")
        << complaint(c) << QStringLiteral("请点击车牌号旁的按钮选择车辆。");
    // No complaint exists in this row's world, yet the refusal is the plan message, so the plan
    // check answers before the number matters.
    QTest::newRow("handling without plan") << Post([](Database& db) {
        return care::handleComplaint(db, {.tsNo = QStringLiteral("TS2024070001"), .handledOn = now.date()});
    }) << QStringLiteral("请输入处理方案。");
}

void CustomerCareTest::postingsRefuseWhatTheirDialogsRefuse() {
    QFETCH(Post, post);
    QFETCH(QString, refusal);
    TestWorld world;
    Database& db = world.db();
    // A settled WX2024070001 exists, so each draft that names it finds its order and is refused
    // only for what it lacks.
    settledOrder(db, QStringLiteral("WX2024070001"), QStringLiteral("12000"));
    const Outcome o = post(db);
    QVERIFY(!o.ok);
    QCOMPARE(o.message, refusal);
    // None of the three tables got a row from the refused posting.
    for (const char* table : {"ureturn", "useryy", "userts"})
        QCOMPARE(countRows(db, QLatin1String(table)), 0);
}

// A plate typed by hand without picking its order is refused on the dialog
// with the request to pick, before the question, and nothing is stored.
void CustomerCareTest::typedPlateWithoutOrderAsksForThePick() {
    TestWorld world;
    settledOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("12000"));
    ComplaintDialog dialog;
    dialog.show();
    // The plate is typed and the pick button is never clicked, so no order or customer is filled.
    QTest::keyClicks(child<QLineEdit>(&dialog, "edtcph"), QStringLiteral("A12345"));
    setText(&dialog, "memnr", QStringLiteral("异响未解决"));
    click(&dialog, "SpeedButton1");
    QCOMPARE(world.prompter.lastText(), care::msg::pickVehicle());
    QCOMPARE(countRows(world.db(), QStringLiteral("userts")), 0);
}

// The slots run with their screens shown; the moc include below provides the meta-object QTest
// needs to find the private slots.
int main(int argc, char* argv[]) { return runOnScreen<CustomerCareTest>(argc, argv, 1280, 720); }

#include "test_customer_care.moc"
