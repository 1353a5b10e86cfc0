// The card reader against a real pseudo-terminal pair: socat joins two
// terminals, the program's reader opens one end and a reader double writes
// card numbers into the other. Reads of a card, of nothing and of garbage,
// a missing or vanished port, and the cashier screen's card search.

#include "data/program_folder.h"
#include "data/table_model.h"
#include "finance/card_reader.h"
#include "finance/ui/cashier_screen.h"
#include "support/test_support.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTableView>

namespace {

// A pseudo-terminal pair: the program reads from `readerEnd`, the double
// writes into `doubleEnd`.
class TerminalPair {
public:
    explicit TerminalPair(const QString& folder)
        : readerEnd(folder + QStringLiteral("/ttyreader")), doubleEnd(folder + QStringLiteral("/ttydouble")) {
        m_socat.setProcessChannelMode(QProcess::SeparateChannels);
        m_socat.setReadChannel(QProcess::StandardError);
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=") + readerEnd,
                       QStringLiteral("pty,raw,echo=0,link=") + doubleEnd});
        // socat says so on its error channel once both ends exist.
        QByteArray said;
        while (!said.contains("starting data transfer loop") && m_socat.waitForReadyRead(10000))
            said += m_socat.readAllStandardError();
        ready = said.contains("starting data transfer loop");
    }
    ~TerminalPair() { stop(); }
    // Makes the reader end the port the program reads; false when the pair
    // did not come up.
    bool plugIn() const {
        if (ready)
            cardreader::setConfiguredPort(readerEnd);
        return ready;
    }
    void stop() {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(5000);
        }
    }
    // The double: writes the bytes into its end as a reader would send them.
    bool send(const QByteArray& bytes) {
        QFile end(doubleEnd);
        if (!end.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        return end.write(bytes) == bytes.size();
    }

    const QString readerEnd;
    const QString doubleEnd;
    bool ready = false;

private:
    QProcess m_socat;
};

using Kind = cardreader::ReadResult::Kind;

void waitingOrder(Db& db, const QString& wxNo, const QString& card) {
    insertRow(db, QStringLiteral("wx_receive"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("cpcode"), QStringLiteral("京A") + wxNo.right(3)},
               {QStringLiteral("khcode"), QStringLiteral("K1")},
               {QStringLiteral("khmc"), QStringLiteral("张三")},
               {QStringLiteral("hy_no"), card},
               {QStringLiteral("wxjd"), QStringLiteral("待结")}});
    insertRow(db, QStringLiteral("wx_expense"),
              {{QStringLiteral("wx_no"), wxNo},
               {QStringLiteral("sjjine"), 500},
               {QStringLiteral("jszt"), QStringLiteral("未结")}});
}

}  // namespace

class CardReaderTest : public QObject {
    Q_OBJECT
private slots:
    void cardNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("short") << "123"
                               << "000123" << false;
        QTest::newRow("blanks around") << " 42 "
                                       << "000042" << false;
        QTest::newRow("leading zeros beyond six") << "00000123"
                                                  << "000123" << false;
        QTest::newRow("seven digits") << "1234567"
                                      << "1234567" << false;
        QTest::newRow("zero") << "0"
                              << "000000" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("letters") << "12a"
                                 << "" << true;
        QTest::newRow("sign") << "-5"
                              << "" << true;
    }
    void cardNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        QString error;
        QCOMPARE(cardreader::cardNumberText(typed, &error), number);
        QCOMPARE(!error.isEmpty(), refused);
    }

    void portFromIni() {
        TestWorld world;
        QCOMPARE(cardreader::configuredPort(), QString());
        cardreader::setConfiguredPort(QStringLiteral(" COM3 "));
        QCOMPARE(cardreader::configuredPort(), QStringLiteral("COM3"));
        QSettings ini(world.file(QStringLiteral("kelosoft.ini")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("bmp/dkh")).toString(), QStringLiteral("COM3"));
    }

    // What the double sends and what one read gives, in order, on one open port.
    void readsFromTheDouble() {
        TestWorld world;
        TerminalPair pair(world.folder());
        QVERIFY(pair.plugIn());
        cardreader::CardReader reader;
        QCOMPARE(reader.read(50).kind, Kind::Nothing);  // no card presented: silent
        QVERIFY(reader.isOpen());

        QVERIFY(pair.send("123\r\n"));
        cardreader::ReadResult r = reader.read(5000);
        QCOMPARE(r.kind, Kind::Card);
        QCOMPARE(r.card, QStringLiteral("123"));
        QCOMPARE(reader.read(50).kind, Kind::Nothing);  // one card read is read once

        // A number arriving in pieces is one card.
        QVERIFY(pair.send("98"));
        QVERIFY(pair.send("76\r\n"));
        r = reader.read(5000);
        while (r.kind == Kind::Nothing)  // the second piece is already on its way
            r = reader.read(5000);
        QCOMPARE(r.card, QStringLiteral("9876"));

        QVERIFY(pair.send("12?4\r\n"));
        r = reader.read(5000);
        QCOMPARE(r.kind, Kind::Failure);
        QCOMPARE(r.message, QStringLiteral("刷卡失败。"));
    }

    // What the reader sent before the cashier's click is thrown away; the
    // read serves the last complete line that came after it.
    void onlyWhatFollowsTheClick_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("card");
        QTest::newRow("a fragment, then a good swipe")
            << QByteArray("zz") << QByteArray("123\r\n") << int(Kind::Card) << QStringLiteral("123");
        QTest::newRow("two swipes before the click")
            << QByteArray("111\r\n222\r\n") << QByteArray() << int(Kind::Nothing) << QString();
        QTest::newRow("a stale swipe, then a new one")
            << QByteArray("111\r\n") << QByteArray("333\r\n") << int(Kind::Card) << QStringLiteral("333");
        QTest::newRow("two swipes after the click")
            << QByteArray() << QByteArray("444\r\n555\r\n") << int(Kind::Card) << QStringLiteral("555");
    }
    void onlyWhatFollowsTheClick() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, kind);
        QFETCH(QString, card);
        TestWorld world;
        TerminalPair pair(world.folder());
        QVERIFY(pair.plugIn());
        cardreader::CardReader reader;
        QCOMPARE(reader.discardPending(), 0);  // opens the port; nothing sent yet
        QVERIFY(reader.isOpen());
        QVERIFY(pair.send(before));
        // The click: everything sent so far is thrown away, however it arrives.
        qsizetype dropped = 0;
        while (dropped < before.size()) {
            const qsizetype n = reader.discardPending(5000);
            if (n == 0)
                break;
            dropped += n;
        }
        QCOMPARE(dropped, before.size());
        QVERIFY(pair.send(after));
        const cardreader::ReadResult r = reader.read(after.isEmpty() ? 50 : 5000);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.card, card);
    }

    void missingPort_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("not set") << "";
        QTest::newRow("no such device") << "/nonexistent/ttyNONE";
    }
    void missingPort() {
        QFETCH(QString, port);
        TestWorld world;
        cardreader::setConfiguredPort(port);
        cardreader::CardReader reader;
        const cardreader::ReadResult r = reader.read(50);
        QCOMPARE(r.kind, Kind::Failure);
        QCOMPARE(r.message, QStringLiteral("端口打开失败，请检查端口是否设置正确。"));
    }

    // The reader unplugged while the port is open: a failure, then the
    // port cannot be opened again.
    void unpluggedReader() {
        TestWorld world;
        TerminalPair pair(world.folder());
        QVERIFY(pair.plugIn());
        cardreader::CardReader reader;
        QCOMPARE(reader.read(50).kind, Kind::Nothing);
        pair.stop();
        cardreader::ReadResult r = reader.read(200);
        QCOMPARE(r.kind, Kind::Failure);
        r = reader.read(50);
        QCOMPARE(r.kind, Kind::Failure);
        QCOMPARE(r.message, QStringLiteral("端口打开失败，请检查端口是否设置正确。"));
    }

    // ------------------------------------------------------------ the cashier's card search

    void cardOpensTheReceiptOfItsOnlyOrder() {
        TestWorld world;
        world.signIn();
        addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
        waitingOrder(world.db(), QStringLiteral("WX2024070001"), QStringLiteral("000123"));
        waitingOrder(world.db(), QStringLiteral("WX2024070002"), QString());
        TerminalPair pair(world.folder());
        QVERIFY(pair.plugIn());
        CashierScreen screen;
        screen.setReadWait(5000);
        screen.show();
        QCOMPARE(screen.model()->rowCount(), 2);

        // First poll opens the port; no card yet: silent, the list unchanged.
        screen.setReadWait(50);
        screen.startCardRead();
        QVERIFY(screen.cardReadPending());
        QCOMPARE(fieldText(&screen, QStringLiteral("Label5")), QStringLiteral("ESC 取消"));
        screen.readCardNow();
        QVERIFY(world.prompter.prompts.isEmpty());
        QCOMPARE(fieldText(&screen, QStringLiteral("Label5")), QStringLiteral("刷卡查询"));
        QCOMPARE(fieldText(&screen, QStringLiteral("edthyk")), QString());

        QString shownOrder;
        world.dialogs.expect<CashierReceiptDialog>(QStringLiteral("TCW_sydFrm"), [&](CashierReceiptDialog& d) {
            shownOrder = fieldText(&d, QStringLiteral("edtwxdh"));
            d.reject();
        });
        QVERIFY(pair.send("123\r\n"));
        screen.setReadWait(5000);
        screen.readCardNow();
        QCOMPARE(shownOrder, QStringLiteral("WX2024070001"));
        QCOMPARE(screen.model()->rowCount(), 1);
        QCOMPARE(fieldText(&screen, QStringLiteral("edthyk")), QString());

        // Seven digits are shown but search nothing.
        QVERIFY(pair.send("1234567\r\n"));
        screen.readCardNow();
        QCOMPARE(fieldText(&screen, QStringLiteral("edthyk")), QStringLiteral("1234567"));
        QCOMPARE(screen.model()->rowCount(), 1);
        QVERIFY(world.prompter.prompts.isEmpty());
    }

    // Without a reader the cashier is told once and works on.
    void cashierWithoutReader() {
        TestWorld world;
        world.signIn();
        addCustomer(world.db(), QStringLiteral("K1"), QStringLiteral("张三"));
        waitingOrder(world.db(), QStringLiteral("WX2024070001"), QString());
        cardreader::setConfiguredPort(world.file(QStringLiteral("ttyMISSING")));
        CashierScreen screen;
        screen.show();
        screen.startCardRead();
        screen.readCardNow();
        QCOMPARE(world.prompter.texts(), QStringList{QStringLiteral("端口打开失败，请检查端口是否设置正确。")});
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
        QCOMPARE(fieldText(&screen, QStringLiteral("Label5")), QStringLiteral("刷卡查询"));
        QCOMPARE(screen.model()->rowCount(), 1);
    }
};

int main(int argc, char* argv[]) { return runOnScreen<CardReaderTest>(argc, argv, 1366, 768); }
#include "test_card_reader.moc"
