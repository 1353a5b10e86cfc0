// The gateway calls against the local double: answers read as trimmed
// numbers and refused unless 2xx and not negative, every value of the
// address percent-encoded, a hang ending in the time-out, bulk sending in
// batches that can be stopped, and the password kept out of sset.ini and
// out of the send log.

#include "data/program_folder.h"
#include "sms/sms_gateway.h"
#include "support/test_support.h"

#include "gateway_double.h"

#include <QFile>
#include <QSettings>

namespace {

// Points the base URL at the double's own port so every call reaches the local server;
// balanceAnswers shows yhmc and yhmm arriving as the query's username and password.
sms::Settings settingsFor(const GatewayDouble& gw, const QString& password = QStringLiteral("pw")) {
    sms::Settings s;
    s.gsmc = QStringLiteral("小林汽修");
    s.yhmc = QStringLiteral("shop");
    s.yhmm = password;
    s.gsjc = QStringLiteral("小林");
    s.tzid = QStringLiteral("11");
    s.yxid = QStringLiteral("22");
    s.baseUrl = gw.baseUrl();
    return s;
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class SmsGatewayTest : public QObject {
    Q_OBJECT
private slots:
    void balanceAnswers_data();
    void balanceAnswers();
    void valuesAreEncoded();
    void hangEndsInTimeOut();
    void sendAnswerIsExamined_data();
    void sendAnswerIsExamined();
    void batchesAndCancel();
    void recipientNumbers_data();
    void recipientNumbers();
    void passwordStaysOutOfTheFiles();
};

// Trimming lets " 12\r\n" count as credit, while "0" is refused for lack of credit and "12.5" is
// refused with the body quoted in the message; the HTTP 500 row carries a usable body to show that
// a non-2xx status refuses whatever the body says.
void SmsGatewayTest::balanceAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("mayRun");
    QTest::addColumn<QString>("message");
    QTest::newRow("credit") << 200 << QByteArray("500") << true << QString();
    QTest::newRow("credit with line end") << 200 << QByteArray(" 12\r\n") << true << QString();
    QTest::newRow("wrong password, line end") << 200 << QByteArray("-1\r\n") << false << "用户名或者密码不正确";
    QTest::newRow("submission error") << 200 << QByteArray("-2") << false << "提交错误";
    QTest::newRow("wrong product") << 200 << QByteArray("-3") << false << "ID序列号错误";
    QTest::newRow("no credit") << 200 << QByteArray("0") << false << "短信量剩余不足，请充值后使用。";
    QTest::newRow("not a number") << 200 << QByteArray("12.5") << false << "短信网关应答无法识别：12.5";
    QTest::newRow("server error") << 500 << QByteArray("100") << false << "短信网关应答错误（HTTP 500）。";
}

// A fresh TestWorld and double per row means the request count below covers this row alone;
// checkCredit turns the raw balance answer into the outcome compared.
void SmsGatewayTest::balanceAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, mayRun);
    QFETCH(QString, message);
    TestWorld world;
    GatewayDouble gw;
    gw.status = status;
    gw.balanceBody = body;
    sms::Gateway gateway(settingsFor(gw));
    // The product id is passed to balance() here, not taken from the settings, and the query below
    // shows it sent as productid.
    const Outcome o = sms::checkCredit(gateway.balance(QStringLiteral("22")));
    QCOMPARE(o.ok, mayRun);
    QCOMPARE(o.message, message);
    QCOMPARE(gw.requests.size(), 1);
    QCOMPARE(gw.requests[0].path, QByteArray("/balance.do"));
    // The raw query fixes the parameter order and shows that a balance call sends nothing beyond
    // these three.
    QCOMPARE(gw.requests[0].query, QByteArray("username=shop&password=pw&productid=22"));
}

// A password "a&b=c" stays one value; the content is sent as its UTF-8
// bytes, escaped byte by byte, the space as "+".
void SmsGatewayTest::valuesAreEncoded() {
    TestWorld world;
    GatewayDouble gw;
    sms::Gateway gateway(settingsFor(gw, QStringLiteral("a&b=c")));
    QVERIFY(gateway
                .send(QStringLiteral("22"), {QStringLiteral("13800000001"), QStringLiteral("13800000002")},
                      sms::signedText(QStringLiteral(" 你好 A "), QStringLiteral("店")))
                .ok);
    QCOMPARE(gw.requests.size(), 1);
    const GatewayDouble::Request r = gw.requests[0];
    QCOMPARE(r.path, QByteArray("/sendXSms.do"));
    // The comma joining the two numbers is escaped as %2C, and no "+" at either end of the content
    // shows that signedText trimmed the text before appending the signature.
    QCOMPARE(r.query, QByteArray("username=shop&password=a%26b%3Dc&productid=22&mobile=13800000001%2C13800000002"
                                 "&content=%E4%BD%A0%E5%A5%BD+A%E3%80%90%E5%BA%97%E3%80%91"));
    // Request::value decodes the query again, so "a&b=c" coming back whole shows it travelled as
    // one value.
    QCOMPARE(r.value("password"), QStringLiteral("a&b=c"));
}

// With hang set, the double records the request but never writes, so the call can only end through
// the gateway's own limit, given here as the second constructor argument.
void SmsGatewayTest::hangEndsInTimeOut() {
    TestWorld world;
    GatewayDouble gw;
    gw.hang = true;
    sms::Gateway gateway(settingsFor(gw), 300);
    const sms::Answer a = gateway.send(QStringLiteral("22"), {QStringLiteral("13800000001")}, QStringLiteral("x"));
    QVERIFY(!a.ok);
    QCOMPARE(a.message, sms::msg::timedOut());
}

// Only a 2xx answer with a number that is not negative counts as sent.
void SmsGatewayTest::sendAnswerIsExamined_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("sent");
    QTest::newRow("accepted") << 200 << QByteArray("0") << true;
    QTest::newRow("accepted, line end") << 200 << QByteArray("3\r\n") << true;
    QTest::newRow("refused") << 200 << QByteArray("-2") << false;
    QTest::newRow("http 500") << 500 << QByteArray("0") << false;
    // An empty body is not a number, so it is refused even with status 200; "0", by contrast,
    // counts as sent here though a balance of 0 is refused.
    QTest::newRow("empty body") << 200 << QByteArray() << false;
}

void SmsGatewayTest::sendAnswerIsExamined() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, sent);
    TestWorld world;
    GatewayDouble gw;
    gw.status = status;
    gw.sendBody = body;
    sms::Gateway gateway(settingsFor(gw));
    QCOMPARE(gateway.send(QStringLiteral("22"), {QStringLiteral("13800000001")}, QStringLiteral("x")).ok, sent);
}

// 500 recipients go out in batches of 100; stopping after the second batch
// sends no more; a refused batch counts its numbers as not sent.
void SmsGatewayTest::batchesAndCancel() {
    TestWorld world;
    GatewayDouble gw;
    sms::Gateway gateway(settingsFor(gw));
    QStringList numbers;
    // Pads i to eight digits after "138", so i = 7 gives "13800000007": 500 distinct eleven-digit
    // numbers.
    for (int i = 0; i < 500; ++i)
        numbers << QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'));
    QList<int> steps;
    sms::BulkResult r =
        sms::sendInBatches(gateway, QStringLiteral("22"), numbers, QStringLiteral("x"), 100, [&](int done, int total) {
            steps << done;
            return total == 500;
        });
    QCOMPARE(steps, (QList<int>{100, 200, 300, 400, 500}));
    QCOMPARE(r.sent, 500);
    QCOMPARE(gw.sends().size(), 5);
    // sends() keeps only /sendXSms.do requests; 500 split by 100 leaves the fifth batch full.
    QCOMPARE(gw.sends()[4].value("mobile").split(QLatin1Char(',')).size(), 100);

    // Clearing makes the counts below cover only the second run on the same gateway.
    gw.requests.clear();
    r = sms::sendInBatches(gateway, QStringLiteral("22"), numbers, QStringLiteral("x"), 100,
                           [](int done, int) { return done < 200; });
    QVERIFY(r.cancelled);
    QCOMPARE(r.sent, 200);
    QCOMPARE(gw.sends().size(), 2);

    gw.sendBody = "-1";
    // 150 numbers make a batch of 100 and one of 50; with no callback both are tried, and the
    // result takes the gateway's message for "-1".
    r = sms::sendInBatches(gateway, QStringLiteral("22"), numbers.mid(0, 150), QStringLiteral("x"), 100, {});
    QCOMPARE(r.sent, 0);
    QCOMPARE(r.failed, 150);
    QCOMPARE(r.message, QStringLiteral("用户名或者密码不正确"));
}

void SmsGatewayTest::recipientNumbers_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("handset");
    QTest::addColumn<QString>("number");
    // A phone trimmed to eleven digits wins over the handset; a ten-digit phone falls back to the
    // handset; when neither is usable, as with "139", the result is empty.
    QTest::newRow("telephone of 11") << " 13800000001 "
                                     << "13900000009"
                                     << "13800000001";
    QTest::newRow("10-digit telephone, mobile") << "0101234567"
                                                << "13900000009"
                                                << "13900000009";
    QTest::newRow("neither") << "0101234567"
                             << "139"
                             << "";
}

void SmsGatewayTest::recipientNumbers() {
    QFETCH(QString, phone);
    QFETCH(QString, handset);
    QFETCH(QString, number);
    QCOMPARE(sms::mobileOf(phone, handset), number);
}

void SmsGatewayTest::passwordStaysOutOfTheFiles() {
    TestWorld world;
    GatewayDouble gw;
    sms::Settings s = settingsFor(gw, QStringLiteral("secret-7"));
    // A cleared password makes saveSettings refuse the whole save.
    s.yhmm.clear();
    QCOMPARE(sms::saveSettings(s).message, sms::msg::incomplete());
    s.yhmm = QStringLiteral("secret-7");
    QVERIFY(sms::saveSettings(s).ok);
    const QString ini = programfolder::file(QStringLiteral("sset.ini"));
    QVERIFY(!fileText(ini).contains(QStringLiteral("secret-7")));
    // The password still loads though sset.ini lacks it, so it is kept outside that file; the base
    // URL round-trips so the gateway built below reaches this double.
    QCOMPARE(sms::loadSettings().yhmm, QStringLiteral("secret-7"));
    QCOMPARE(sms::loadSettings().baseUrl, gw.baseUrl());

    // A password an older version wrote into the file moves to the store.
    {
        // The scope ends before loading so that QSettings, on destruction, writes the value to
        // disk first.
        QSettings file(ini, QSettings::IniFormat);
        file.setValue(QStringLiteral("dx/yhmm"), QStringLiteral("older-9"));
    }
    QCOMPARE(sms::loadSettings().yhmm, QStringLiteral("older-9"));
    QVERIFY(!fileText(ini).contains(QStringLiteral("older-9")));

    sms::Gateway gateway(sms::loadSettings());
    // The default balance body "500" makes this call succeed, so the log has an entry to search.
    QVERIFY(gateway.balance(QStringLiteral("22")).ok);
    const QString log = fileText(programfolder::file(QStringLiteral("dxfs.log")));
    QVERIFY(log.contains(QStringLiteral("balance")));
    // The request carried the password in its query, yet the log must not contain it.
    QVERIFY(!log.contains(QStringLiteral("older-9")));
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(SmsGatewayTest)
#include "test_sms_gateway.moc"
