// The start-up sequence: its order, the update check's answers, the notice
// line and the exits for a missing database or notice file.

#include "app/data_link.h"
#include "data/program_folder.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <QFile>
#include <QSettings>

namespace {

// Answers of a pretend update server by path; a path without an answer is
// an unreachable server.
class ScriptedFetcher : public startup::Fetcher {
public:
    // Maps a request path to the bytes served for it; a path with no entry makes get return
    // nothing.
    QHash<QString, QByteArray> answers;
    // Every requested path, including those that got no answer, in the order they were asked.
    QStringList asked;
    std::optional<QByteArray> get(const QString& path) override {
        asked << path;
        if (!answers.contains(path))
            return std::nullopt;
        return answers.value(path);
    }
};

class RecordingUi : public startup::StartupUi {
public:
    // Setting this to false makes sign-in look cancelled.
    bool signInResult = true;
    // Names of the UI calls in the order startup made them, so tests can check both the order and
    // where the sequence stopped.
    QStringList steps;
    QString notice;
    bool signIn() override {
        steps << QStringLiteral("signIn");
        return signInResult;
    }
    void showSplash() override { steps << QStringLiteral("splash"); }
    void closeSplash() override { steps << QStringLiteral("closeSplash"); }
    void operatorSignedIn() override { steps << QStringLiteral("operator"); }
    void setNotice(const QString& text) override {
        steps << QStringLiteral("notice");
        notice = text;
    }
    void startTimers() override { steps << QStringLiteral("timers"); }
};

// Every message written to the program's log while it is alive.

void writeNotice(TestWorld& world, const QString& line) {
    // Writes the notice text under the xx section's xxsm key of the notice file in the test
    // folder, which also creates the file if needed.
    QSettings ini(world.file(QStringLiteral("keloreadme.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("xx/xxsm"), line);
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // A null fetcher means no server is asked, so neither the update check nor the notice download
    // runs.
    void runsInOrderAndRollsTheMonthOver() {
        TestWorld world;
        writeNotice(world, QStringLiteral("本地通知"));
        // rk_bj starts at 1 and the month is set to an earlier value; start-up is expected to move
        // the month forward and reset the flag to 0.
        world.db().exec(QStringLiteral("update datedh set year_month='202401', rk_bj=1"));
        RecordingUi ui;
        QCOMPARE(startup::run(world.db(), nullptr, ui, QStringLiteral("1.0.0.1")), startup::Result::Running);
        QCOMPARE(ui.steps, (QStringList{"signIn", "splash", "operator", "closeSplash", "notice", "timers"}));
        // The notice line is the program's fixed greeting, two spaces, then the local notice text.
        QCOMPARE(ui.notice, QStringLiteral("感谢您使用Zorvane汽车维修（含配件）管理系统 （免费版）  本地通知"));
        QCOMPARE(world.db().scalar(QStringLiteral("select year_month from datedh")).toString(),
                 QStringLiteral("202407"));
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 0);
        QVERIFY(world.prompter.prompts.isEmpty());
    }

    void missingFilesEndTheProgram_data() {
        QTest::addColumn<QString>("missing");
        // An empty array means the file is only deleted; any other content is written in its
        // place.
        QTest::addColumn<QByteArray>("replacement");  // written in the missing file's place
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        QTest::newRow("database") << QString::fromLatin1(Database::fileName) << QByteArray() << QStringList()
                                  << "数据文件不存在，请重新安装";
        // A file full of junk bytes exists but cannot be opened, so the message is the connection
        // error rather than the missing-file text.
        QTest::newRow("damaged database")
            << QString::fromLatin1(Database::fileName) << QByteArray(4096, 'x') << QStringList() << "连接错误。";
        // A missing notice file is only noticed after the splash closes and before the notice line
        // is set.
        QTest::newRow("notice file") << QStringLiteral("keloreadme.ini") << QByteArray()
                                     << QStringList{"signIn", "splash", "operator", "closeSplash"}
                                     << "数据文件不存在，请重新安装";
    }
    void missingFilesEndTheProgram() {
        QFETCH(QString, missing);
        QFETCH(QByteArray, replacement);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        if (onServerEngine() && missing == QLatin1String(Database::fileName))
            QSKIP("the embedded file only");
        TestWorld world;
        writeNotice(world, QStringLiteral("x"));
        // The database is not opened yet, so startup::run has to open the file in the folder
        // itself and meets the missing or damaged file.
        Database fresh;  // the program's own module, not opened yet
        QVERIFY(QFile::remove(world.file(missing)));
        if (!replacement.isEmpty()) {
            QFile damaged(world.file(missing));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(replacement);
        }
        RecordingUi ui;
        QCOMPARE(startup::run(fresh, nullptr, ui, QStringLiteral("1.0.0.1")), startup::Result::MissingDataFile);
        QCOMPARE(ui.steps, steps);
        QCOMPARE(world.prompter.prompts.size(), 1);
        // Only the start of the message is compared; on failure the whole text is printed.
        QVERIFY2(world.prompter.lastText().startsWith(message), qPrintable(world.prompter.lastText()));
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
    }

    void updateCheck_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("updater");
        // A null key leaves the setting unset, while an empty or blank one is written.
        QTest::addColumn<QString>("publicKey");  // garage.ini [update] public_key
        const QString key = QStringLiteral("RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3");
        // The version text is trimmed, and the same version offers no update.
        QTest::newRow("same version") << true << QByteArray("[info]\nwxver=1.0.0.1\n") << false << key;
        QTest::newRow("same version with blanks")
            << true << QByteArray("[info]\r\nwxver= 1.0.0.1 \r\n") << false << key;
        QTest::newRow("newer") << true << QByteArray("[info]\nwxver=1.0.0.2\n") << true << key;
        // The updater refuses an older release; offering it would end the program at every start.
        QTest::newRow("older") << true << QByteArray("[info]\nwxver=0.9.0.0\n") << false << key;
        QTest::newRow("newer by a later number") << true << QByteArray("[info]\nwxver=1.0.0.10\n") << true << key;
        QTest::newRow("shorter but newer") << true << QByteArray("[info]\nwxver=1.1\n") << true << key;
        QTest::newRow("server unreachable") << false << QByteArray() << false << key;
        QTest::newRow("empty answer") << true << QByteArray() << false << key;
        QTest::newRow("error page") << true << QByteArray("<html><body>404 Not Found</body></html>") << false << key;
        QTest::newRow("no version key") << true << QByteArray("[info]\nother=1\n") << false << key;
        // Nothing the updater could verify: a faked answer must not end the program.
        QTest::newRow("newer, no public key") << true << QByteArray("[info]\nwxver=1.0.0.2\n") << false << QString();
        // A key of only a space counts as no key, so even version 9 starts no updater.
        QTest::newRow("newer, blank public key")
            << true << QByteArray("[info]\nwxver=9\n") << false << QStringLiteral(" ");
        QTest::newRow("version not numeric") << true << QByteArray("[info]\nwxver=<b>oops</b>\n") << false << key;
    }
    void updateCheck() {
        QFETCH(bool, reachable);
        QFETCH(QByteArray, answer);
        QFETCH(bool, updater);
        QFETCH(QString, publicKey);
        TestWorld world;
        // A null key leaves the setting as the test world has it; any other value is stored before
        // start-up reads it.
        if (!publicKey.isNull())
            appsettings::open()->setValue(QStringLiteral("update/public_key"), publicKey);
        writeNotice(world, QStringLiteral("x"));
        ScriptedFetcher server;
        if (reachable)
            server.answers.insert(QStringLiteral("/razoda/mfver.z"), answer);
        RecordingUi ui;
        const startup::Result result = startup::run(world.db(), &server, ui, QStringLiteral("1.0.0.1"));
        QCOMPARE(result, updater ? startup::Result::UpdaterStarted : startup::Result::Running);
        // When an update is offered, the updater is started from the program's own folder.
        QCOMPARE(world.shell.started, updater ? QStringList{world.file(QStringLiteral("kqup"))} : QStringList());
        // ... and starts the program again when it closes, whatever it did.
        if (updater)
            QCOMPARE(world.shell.startedArguments.first(), QStringList{QStringLiteral("--restart")});
        // The updater takes over before anyone signs in.
        QCOMPARE(ui.steps.contains(QStringLiteral("signIn")), !updater);
        // The downloaded version file is removed after the check, whether or not an update is
        // offered.
        QVERIFY(!QFile::exists(world.file(QStringLiteral("mfver.ini"))));
        QVERIFY(!QFile::exists(world.file(QStringLiteral("mfver.z"))));
    }

    void downloadedNoticeReplacesTheLocalOneOnlyWhenItHoldsOne_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("notice") << QStringLiteral("[xx]\nxxsm=新通知\n").toUtf8() << QStringLiteral("新通知");
        QTest::newRow("error page") << QByteArray("<html>500</html>") << QStringLiteral("旧通知");
        // An empty download or an error page keeps the local notice instead of blanking it.
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("旧通知");
    }
    void downloadedNoticeReplacesTheLocalOneOnlyWhenItHoldsOne() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        TestWorld world;
        writeNotice(world, QStringLiteral("旧通知"));
        ScriptedFetcher server;
        server.answers.insert(QStringLiteral("/razoda/keloreadme.z"), answer);
        RecordingUi ui;
        QCOMPARE(startup::run(world.db(), &server, ui, QStringLiteral("1.0.0.1")), startup::Result::Running);
        // Only the end of the line is checked, after the two spaces that follow the fixed
        // greeting.
        QVERIFY(ui.notice.endsWith(QStringLiteral("  ") + shown));
        // The downloaded file is removed, while the local notice file stays.
        QVERIFY(!QFile::exists(world.file(QStringLiteral("keloreadme.z"))));
        QVERIFY(QFile::exists(world.file(QStringLiteral("keloreadme.ini"))));
    }

    // An upgrade step that fails for a reason other than "already there"
    // does not stop the start, but it is written to the log.
    void failedUpgradeStepIsLogged() {
        TestWorld world;
        writeNotice(world, QStringLiteral("x"));
        // A view in the place of a table cannot take a new column.
        QVERIFY_SQL(world.db().exec(QStringLiteral("drop table wx_receive")));
        // The view takes the table's name, so the upgrade step that adds dxdate to wx_receive
        // fails without an "already there" error.
        QVERIFY_SQL(world.db().exec(QStringLiteral("create view wx_receive as select 1 as wx_no")));
        RecordingUi ui;
        // Lines are only captured while this object lives, so it is created before startup runs.
        LogCapture log;
        QCOMPARE(startup::run(world.db(), nullptr, ui, QStringLiteral("1.0.0.1")), startup::Result::Running);
        const QStringList upgradeLines = LogCapture::lines().filter(QStringLiteral("wx_receive.dxdate"));
        // Exactly one log line names the failed column; on failure all captured lines are printed.
        QVERIFY2(upgradeLines.size() == 1, qPrintable(LogCapture::lines().join(QLatin1Char('\n'))));
        QVERIFY(world.prompter.prompts.isEmpty());
    }

    void cancelledSignInStopsTheSequence() {
        TestWorld world;
        writeNotice(world, QStringLiteral("x"));
        RecordingUi ui;
        ui.signInResult = false;
        QCOMPARE(startup::run(world.db(), nullptr, ui, QStringLiteral("1.0.0.1")), startup::Result::SignInCancelled);
        // Cancelling sign-in returns at once: no splash, notice or timers follow.
        QCOMPARE(ui.steps, QStringList{"signIn"});
    }

    void interruptedUpdateStartsTheUpdaterFirst_data() {
        QTest::addColumn<bool>("updaterThere");
        QTest::newRow("updater in the folder") << true;
        QTest::newRow("updater missing") << false;
    }
    void interruptedUpdateStartsTheUpdaterFirst() {
        QFETCH(bool, updaterThere);
        TestWorld world;
        writeNotice(world, QStringLiteral("x"));
        QFile journal(world.file(QStringLiteral(".kqup-journal")));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        // A journal naming a work folder marks an update that did not finish.
        journal.write("kqup-journal 1\nwork .kqup-work-Ab12Cd\nend\n");
        journal.close();
        if (updaterThere) {
            QFile kqup(world.file(QStringLiteral("kqup")));
            QVERIFY(kqup.open(QIODevice::WriteOnly));
            kqup.close();
            // The updater file is empty but gets the owner's execute permission, so it can be
            // started.
            kqup.setPermissions(kqup.permissions() | QFileDevice::ExeOwner);
        }
        RecordingUi ui;
        const startup::Result result = startup::run(world.db(), nullptr, ui, QStringLiteral("1.0.0.1"));
        // Nothing else runs on a folder that may hold a mix of two releases.
        QVERIFY(ui.steps.isEmpty());
        if (updaterThere) {
            QCOMPARE(result, startup::Result::UpdaterStarted);
            QCOMPARE(world.shell.started, QStringList{world.file(QStringLiteral("kqup"))});
            QVERIFY(world.prompter.prompts.isEmpty());
        } else {
            // Without an updater the start stops with a message that the last update did not
            // finish, and nothing is launched.
            QVERIFY(result != startup::Result::Running);
            QVERIFY(world.shell.started.isEmpty());
            QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("上次更新没有完成")));
        }
    }

    // A workstation linked to a server that does not answer never works on
    // its local file unasked: the person chooses, and "否" ends the program.
    void unreachableServerDatabaseIsNotReplacedSilently_data() {
        QTest::addColumn<bool>("useLocal");
        QTest::newRow("end the program") << false;
        QTest::newRow("go back to the local file") << true;
    }
    void unreachableServerDatabaseIsNotReplacedSilently() {
        QFETCH(bool, useLocal);
        TestWorld world;
        writeNotice(world, QStringLiteral("x"));
        ServerLink nowhere = testServerLink(QStringLiteral("garage"));
        nowhere.host = QStringLiteral("127.0.0.1");
        // Port 1 is used because nothing listens there, so the connection fails.
        nowhere.port = 1;  // nothing listens there
        QVERIFY(datalink::store(nowhere));
        Database fresh;
        RecordingUi ui;
        // The question the start asks when the server does not answer gets the answer useLocal.
        world.prompter.expect(QStringLiteral("startup.serverUnreachable"), useLocal);
        const startup::Result result = startup::run(fresh, nullptr, ui, QStringLiteral("1.0.0.1"));
        // The first prompt names the server link it could not reach.
        QVERIFY(world.prompter.texts().first().contains(QStringLiteral("127.0.0.1:1/garage")));
        if (!useLocal) {
            QCOMPARE(result, startup::Result::ServerUnreachable);
            QVERIFY(ui.steps.isEmpty());
            // Answering no keeps the server link active, so the next start tries the server again.
            QVERIFY(datalink::load().active);
            return;
        }
        // Answering yes turns the link off, so the start then looks for the local file.
        QVERIFY(!datalink::load().active);
        if (onServerEngine()) {  // no local file in this folder
            // On the server engine this folder holds no local file, so the start then stops as a
            // missing data file.
            QCOMPARE(result, startup::Result::MissingDataFile);
        } else {
            QCOMPARE(result, startup::Result::Running);
            QCOMPARE(fresh.engine(), Engine::SQLite);
        }
    }

    void unreachableHttpServerAnswersNothing() {
        // A closed local port: the real fetcher gives up without an answer.
        startup::HttpFetcher fetcher(QStringLiteral("http://127.0.0.1:9"), 1000);
        QVERIFY(!fetcher.get(QStringLiteral("/razoda/mfver.z")));
        // A fetcher built with an empty base address also answers nothing.
        QVERIFY(!startup::HttpFetcher(QString()).get(QStringLiteral("/razoda/mfver.z")));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
