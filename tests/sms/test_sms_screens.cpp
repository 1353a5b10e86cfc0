// The text-message screens against the gateway double: the settings show
// both balances and keep the password masked; bulk sending goes to the
// selected, typed and imported numbers (each once) and reports a refusal
// instead of "短信已发送。"; the template is saved; the repair ledger's
// pick-up reminder sends the filled template and notes when it was sent.

#include "data/database.h"
#include "data/program_folder.h"
#include "repair/ui/repair_ledger_screen.h"
#include "shell/ui/main_window.h"
#include "sms/ui/sms_screens.h"
#include "support/test_support.h"

#include "gateway_double.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Registers the repair screens; ledgerPickUpReminder calls it right after screens::clear().
void registerRepairScreens();

namespace {

// Saves the settings because the screens read them on their own; a failing QVERIFY here returns
// only from this helper, and the calling test goes on.
void configure(const GatewayDouble& gw) {
    sms::Settings s;
    s.gsmc = QStringLiteral("小林汽修");
    s.yhmc = QStringLiteral("shop");
    s.yhmm = QStringLiteral("pw");
    s.gsjc = QStringLiteral("小林");
    s.tzid = QStringLiteral("11");
    s.yxid = QStringLiteral("22");
    s.baseUrl = gw.baseUrl();
    QVERIFY(sms::saveSettings(s).ok);
}

// Return after setting the text is what adds the typed number to the list.
void typeNumber(BulkSmsScreen& screen, const QString& number) {
    setText(&screen, "edtdhhm", number);
    QTest::keyClick(child<QLineEdit>(&screen, "edtdhhm"), Qt::Key_Return);
}

}  // namespace

class SmsScreensTest : public QObject {
    Q_OBJECT
private slots:
    void settingsShowBothBalances();
    void bulkSendToTypedAndImportedNumbers();
    void refusedSendIsNotReportedAsSent();
    void templateSaved();
    void ledgerPickUpReminder();
};

// Both balance fields show "321" trimmed from one body, fetched for product 11 and then 22, the
// tzid and yxid that configure saved.
void SmsScreensTest::settingsShowBothBalances() {
    TestWorld world;
    GatewayDouble gw;
    gw.balanceBody = "321\r\n";
    configure(gw);
    SmsSettingsScreen screen;
    screen.show();
    QCOMPARE(fieldText(&screen, "edttzye"), QStringLiteral("321"));
    QCOMPARE(fieldText(&screen, "edtyxye"), QStringLiteral("321"));
    QCOMPARE(child<QLabel>(&screen, "lbzt")->text(), QStringLiteral("正常获取"));
    QCOMPARE(child<QLineEdit>(&screen, "edtyhmm")->echoMode(), QLineEdit::Password);
    QCOMPARE(gw.requests.size(), 2);
    QCOMPARE(gw.requests[0].value("productid"), QStringLiteral("11"));
    QCOMPARE(gw.requests[1].value("productid"), QStringLiteral("22"));

    // A wrong password: the gateway's answer is the status.
    gw.balanceBody = "-1";
    // A new screen fetches again on show, so the changed body takes effect; the status label then
    // carries the gateway's message and the balance stays empty.
    SmsSettingsScreen again;
    again.show();
    QCOMPARE(child<QLabel>(&again, "lbzt")->text(), QStringLiteral("用户名或者密码不正确"));
    QCOMPARE(fieldText(&again, "edtyxye"), QString());

    // Saving with the password emptied is refused with the incomplete prompt.
    setText(&again, "edtyhmm", QString());
    click(&again, "btnbc");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("请将信息录入完整。"));
}

void SmsScreensTest::bulkSendToTypedAndImportedNumbers() {
    TestWorld world;
    GatewayDouble gw;
    configure(gw);
    // One customer with two vehicles gives two rows that share the number 13800000001.
    addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"),
                {{QStringLiteral("lxr1"), QStringLiteral("张先生")},
                 {QStringLiteral("lxphone1"), QStringLiteral("13800000001")}});
    addVehicle(world.db(), QStringLiteral("京A1"), QStringLiteral("K1"));
    addVehicle(world.db(), QStringLiteral("京A2"), QStringLiteral("K1"));
    const QString list = world.file(QStringLiteral("numbers.txt"));
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Three entries, of which the ten-digit 1390000000 is dropped, so the import dialog reports
    // two numbers.
    f.write("13900000001\n13900000002, 1390000000\n");
    f.close();

    BulkSmsScreen screen;
    screen.show();
    click(&screen, "btnfs");
    QCOMPARE(world.prompter.lastText(), sms::msg::noRecipients());
    click(&screen, "btncx");
    QCOMPARE(screen.rowCount(), 2);  // one row per vehicle
    click(&screen, "btnlr");
    typeNumber(screen, QStringLiteral("13700000001"));
    typeNumber(screen, QStringLiteral("13700000001"));  // already listed
    typeNumber(screen, QStringLiteral("1370000000"));   // ten digits: ignored
    QCOMPARE(screen.rowCount(), 3);
    // The queued answer is the path the file chooser returns; the expected dialog is driven by its
    // callback when it opens.
    world.files.answers.enqueue(list);
    world.dialogs.expect(QStringLiteral("TxxdrFrm"), [](QDialog& d) {
        click(&d, "btnxz");
        QCOMPARE(child<QLabel>(&d, "lbsl")->text(), QStringLiteral("找到号码：2 个。"));
        click(&d, "btndr");
    });
    click(&screen, "btndr");
    QCOMPARE(screen.rowCount(), 5);

    screen.setAllSelected(true);
    click(&screen, "btnfs");
    // With every row selected but no text, sending stops at noText.
    QCOMPARE(world.prompter.lastText(), sms::msg::noText());
    child<QPlainTextEdit>(&screen, "memnr")->setPlainText(QStringLiteral("周末保养八折"));
    click(&screen, "btnfs");
    QCOMPARE(world.prompter.lastText(), sms::msg::sent());
    QCOMPARE(gw.sends().size(), 1);
    // Five rows give four numbers: the one shared by the two vehicle rows goes once, in the order
    // queried, typed, imported.
    QCOMPARE(gw.sends()[0].value("mobile"), QStringLiteral("13800000001,13700000001,13900000001,13900000002"));
    // The content gets the saved gsjc appended in 【】.
    QCOMPARE(gw.sends()[0].value("content"), QStringLiteral("周末保养八折【小林】"));
    QCOMPARE(gw.sends()[0].value("productid"), QStringLiteral("22"));
}

void SmsScreensTest::refusedSendIsNotReportedAsSent() {
    TestWorld world;
    GatewayDouble gw;
    configure(gw);
    BulkSmsScreen screen;
    screen.show();
    click(&screen, "btnlr");
    typeNumber(screen, QStringLiteral("13700000001"));
    screen.setAllSelected(true);
    child<QPlainTextEdit>(&screen, "memnr")->setPlainText(QStringLiteral("通知"));

    // A balance of 0 stops the send before any send request goes out, so the screen checks credit
    // first.
    gw.balanceBody = "0";
    click(&screen, "btnfs");
    QCOMPARE(world.prompter.lastText(), sms::msg::noCredit());
    QVERIFY(gw.sends().isEmpty());

    gw.balanceBody = "10";
    // Status 500 also fails the balance call, so no send follows and the prompt begins with the
    // HTTP error text.
    gw.status = 500;
    click(&screen, "btnfs");
    QVERIFY(gw.sends().isEmpty());  // the balance itself failed with HTTP 500
    QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("短信网关应答错误（HTTP 500）。")));

    gw.status = 200;
    // Credit is fine now but the send is refused with "-2", so one request goes out and the prompt
    // counts the number as not sent and appends the gateway's message.
    gw.sendBody = "-2";
    click(&screen, "btnfs");
    QCOMPARE(gw.sends().size(), 1);
    QCOMPARE(world.prompter.lastText(), QStringLiteral("已发送 0 个号码，未发送 1 个号码。提交错误"));
}

// No gateway is needed: the test only builds the template and reads it back.
void SmsScreensTest::templateSaved() {
    TestWorld world;
    SmsTemplateScreen screen;
    click(&screen, "btnxt");
    // The leading space is dropped when the text is added, as loadTemplate's result shows.
    setText(&screen, "edtbc", QStringLiteral(" 谢谢！"));
    click(&screen, "btntj");
    // Answers the save confirmation with yes before the click that asks it.
    world.prompter.expect(QStringLiteral("sms.saveTemplate"), true);
    click(&screen, "btnbc");
    QCOMPARE(world.prompter.lastText(), QStringLiteral("保存模板成功。"));
    QCOMPARE(sms::loadTemplate(), sms::systemTemplate() + QStringLiteral("谢谢！"));
}

void SmsScreensTest::ledgerPickUpReminder() {
    TestWorld world;
    world.signIn();
    GatewayDouble gw;
    configure(gw);
    screens::clear();
    registerRepairScreens();
    // The order is in state 竣工 with lxphone1 set, the number the reminder goes to.
    addRepairOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("竣工"),
                   {{QStringLiteral("lxphone1"), QStringLiteral("13800000001")}});
    MainWindow frame;
    RepairLedgerScreen* ledger = showInLedger(frame, QStringLiteral("WX2024070001"));
    QVERIFY(ledger);
    world.prompter.expect(QStringLiteral("ledger.sms"), true);
    click(ledger, "btndx");
    QCOMPARE(world.prompter.lastText(), sms::msg::sent());
    QCOMPARE(gw.sends().size(), 1);
    // The reminder uses product 11, the tzid, while bulk sending uses 22, the yxid.
    QCOMPARE(gw.sends()[0].value("productid"), QStringLiteral("11"));
    QCOMPARE(gw.sends()[0].value("mobile"), QStringLiteral("13800000001"));
    QCOMPARE(gw.sends()[0].value("content"),
             QStringLiteral("尊敬张三您好：您的爱车京A12345，已维修完毕，请及时提车。【小林】"));
    // left(19) compares the stored send time only down to the second.
    QCOMPARE(world.db()
                 .scalar(QStringLiteral("select dxdate from wx_receive where wx_no='WX2024070001'"))
                 .toString()
                 .left(19),
             QStringLiteral("2024-07-15 10:30:00"));

    // Sent before: asked first; declined, nothing is sent.
    world.prompter.expect(QStringLiteral("ledger.smsAgain"), false);
    click(ledger, "btndx");
    QCOMPARE(gw.sends().size(), 1);
}

QTEST_MAIN(SmsScreensTest)
#include "test_sms_screens.moc"
