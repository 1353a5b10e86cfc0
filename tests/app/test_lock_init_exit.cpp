// The screen lock, the data initialisation and the exit procedure with its
// database backup.

#include "app/data_initialisation.h"
#include "app/exit_backup.h"
#include "app/operators.h"
#include "app/password.h"
#include "app/server_backup.h"
#include "app/ui/company_info_screen.h"
#include "app/ui/explanation_window.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "data/transaction.h"
#include "shell/screen_lock.h"
#include "shell/ui/exit_procedure.h"
#include "shell/ui/screen_lock_window.h"
#include "shell/ui/splash_window.h"
#include "stock/ui/stock_alarm_window.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {
// Stores password::digest(pw) in czymm rather than pw itself, on the czytab rows whose xh equals
// the given value; if no row matches, the update changes nothing and raises no error.
void setPassword(Db& db, const QString& xh, const QString& pw) {
    db.exec("update czytab set czymm=:m where xh=:h", {{"m", password::digest(pw)}, {"h", xh}});
}

// Group and other read/write bits only. ANDing a file's permissions with this mask gives an empty
// set exactly when neither group nor others may read or write. Owner bits and execute bits are
// ignored.
constexpr QFileDevice::Permissions othersMayAccess =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
// Sets tcbf to 1 and bflj to the folder on every softsetup row, since there is no where clause.
// This is the state the exit tests rely on to make the exit procedure take a backup into that
// folder.
void enableBackup(Db& db, const QString& folder) { db.exec("update softsetup set tcbf=1, bflj=:f", {{"f", folder}}); }

// Lists regular files ending in .bak, sorted by name. Because '-' comes before '.' in code order,
// "20240715103000-1.bak" sorts ahead of "20240715103000.bak".
QStringList backups(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
}
}  // namespace

// Each private slot is one test. A slot with the same name plus _data supplies its rows, and each
// row runs the test once with its own fresh TestWorld.
class LockInitExitTest : public QObject {
    Q_OBJECT

private slots:
    // Every row signs in as operator "7". An empty expected message means the lock must open. The
    // first row pads the right password with spaces and still expects success. Once operator 7 is
    // deleted, neither an empty password nor its old password works, but operator 100's password
    // does.
    void unlock_data() {
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<bool>("operatorDeleted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // "" = unlocked
        QTest::newRow("right password") << "7" << false << QStringLiteral(" clerk ") << "";
        QTest::newRow("wrong password") << "7" << false << QStringLiteral("admin") << QStringLiteral("密码错误。");
        QTest::newRow("deleted operator, empty password") << "7" << true << QString() << QStringLiteral("密码错误。");
        QTest::newRow("deleted operator, own old password")
            << "7" << true << QStringLiteral("clerk") << QStringLiteral("密码错误。");
        QTest::newRow("deleted operator, administrator's password") << "7" << true << QStringLiteral("admin") << "";
    }
    // Gives operator 7 the password "clerk" and operator 100 the password "admin". Row 100 must
    // already exist in the TestWorld, or the administrator row would have no password to match.
    void unlock() {
        QFETCH(QString, signedIn);
        QFETCH(bool, operatorDeleted);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestWorld world;
        insertRow(world.db(), "czytab", {{"xh", "7"}, {"czy", QStringLiteral("张三")}});
        setPassword(world.db(), "7", "clerk");
        setPassword(world.db(), "100", "admin");
        world.signIn(signedIn, QStringLiteral("张三"));
        // The removal must succeed; otherwise the deleted-operator rows would silently test an
        // operator who still exists.
        if (operatorDeleted)
            QVERIFY(operators::remove(world.db(), "7"));
        const Outcome result = screenlock::checkUnlock(world.db(), signedIn, typed);
        // ok must be true exactly when no message is expected, so a success that still carries
        // text fails as well.
        QCOMPARE(result.ok, message.isEmpty());
        QCOMPARE(result.message, message);
    }

    // Checks the window's own path: prepare refuses to run without a readable jdt.gif, and only
    // the right password hides the window.
    void lockWindow() {
        TestWorld world;
        world.signIn();
        setPassword(world.db(), "100", "admin");
        ScreenLockWindow lock;
        // Without its picture the lock cannot be shown.
        QVERIFY(!lock.prepare());
        QCOMPARE(world.prompter.lastText(), QStringLiteral("缺失文件，请重新安装后使用。"));
        // Nor with a picture that cannot be read.
        {
            // Writes bytes that are not an image, so the file exists but cannot be read as a
            // picture. The inner scope closes the file before prepare runs.
            QFile damaged(world.file("jdt.gif"));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("not a picture");
        }
        // Clearing the prompter makes sure lastText comes from the second prepare and not from the
        // first.
        world.prompter.clear();
        QVERIFY(!lock.prepare());
        QCOMPARE(world.prompter.lastText(), QStringLiteral("缺失文件，请重新安装后使用。"));
        QVERIFY(QFile::remove(world.file("jdt.gif")));
        // Copies the real picture from the package folder. From here on prepare must succeed and
        // set the window title.
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file("jdt.gif")));
        QVERIFY(lock.prepare());
        QCOMPARE(lock.windowTitle(), QStringLiteral("请输入密码解锁……"));
        lock.show();
        lock.reject();  // Esc does not unlock
        QVERIFY(lock.isVisible());
        lock.findChild<QLineEdit*>("edtmm")->setText("wrong");
        // A wrong password reports the wrong-password message and leaves the window locked.
        lock.unlock();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("密码错误。"));
        QVERIFY(lock.isLocked());
        lock.findChild<QLineEdit*>("edtmm")->setText("admin");
        // world.signIn() with no arguments signs in as the administrator, whose password is
        // "admin", so this unlocks the window and also hides it.
        lock.unlock();
        QVERIFY(!lock.isLocked());
        QVERIFY(!lock.isVisible());
    }

    void initialisationEmptiesBusinessDataOnly() {
        TestWorld world;
        // Fixes the clock at March 2025, so initialisation must write year_month "202503" over the
        // stored "202401".
        world.clock.time = QDateTime(QDate(2025, 3, 9), QTime(8, 0));
        Database& db = world.db();
        insertRow(db, "czytab", {{"xh", "7"}, {"czy", QStringLiteral("张三")}});
        insertRow(db, "czy_qx", {{"xh", "7"}, {"qxh", "B03"}});
        insertRow(db, "depot", {{"kfcode", 1}, {"kfname", QStringLiteral("总库")}});
        insertRow(db, "qyxx", {{"xingh", "1001"}, {"qymc", QStringLiteral("顺达")}});
        insertRow(db, "pjdata", {{"pjcode", "P1"}, {"parea", "A"}});
        insertRow(db, "pjkctabx", {{"pjcode", "P1"}, {"parea", "A"}, {"kfcode", 1}, {"qty", 3}});
        db.exec("update datedh set year_month='202401', rk_bj=1, xs_bj=1");
        db.exec("update softsetup set scsy=5");
        // Records the row counts of the tables initialisation must keep, skipping any that do not
        // exist in this schema.
        QMap<QString, int> keptBefore;
        for (const QString& table : datainit::keptTables())
            if (db.tableExists(table))
                keptBefore.insert(table, countRows(db, table));
        // Counts the rights of operator 100 before initialisation, to compare against czy_qx
        // afterwards.
        const int adminRights = countRows(db, "czy_qx", "xh='100'");

        const Outcome done = datainit::initialise(db, world.clock.time);
        QVERIFY(done);
        QCOMPARE(done.message, QStringLiteral("初始化成功。"));
        // datedh is left out of the count comparison; its contents are checked field by field
        // below.
        for (auto it = keptBefore.constBegin(); it != keptBefore.constEnd(); ++it)
            if (it.key() != "datedh")
                QCOMPARE(countRows(db, it.key()), it.value());
        // Only operator 100 survives in czytab, and czy_qx keeps only its rights, so operator 7
        // and its B03 right are gone even though both tables hold operators.
        QCOMPARE(countRows(db, "czytab"), 1);
        QCOMPARE(countRows(db, "czytab", "xh='100'"), 1);
        QCOMPARE(countRows(db, "czy_qx"), adminRights);
        QCOMPARE(countRows(db, "pjdata"), 0);
        QCOMPARE(countRows(db, "pjkctabx"), 0);
        QCOMPARE(db.scalar("select year_month from datedh").toString(), QStringLiteral("202503"));
        // The sum is 0 only if every one of the three flags is reset, including the rk_bj and
        // xs_bj set to 1 above.
        QCOMPARE(db.scalar("select rk_bj+xs_bj+wx_bj from datedh").toInt(), 0);
        QCOMPARE(db.scalar("select scsy from softsetup").toInt(), 0);
    }

    void initialisationIsAllOrNothing() {
        TestWorld world;
        Database& db = world.db();
        insertRow(db, "czytab", {{"xh", "7"}, {"czy", QStringLiteral("张三")}});
        insertRow(db, "pjdata", {{"pjcode", "P1"}, {"parea", "A"}});
        insertRow(db, "khinfo", {{"khmc", QStringLiteral("李四")}});
        // One table refuses to be emptied.
        refuseWrites(db, QStringLiteral("khinfo"), QStringLiteral("delete"));
        const Outcome done = datainit::initialise(db, world.clock.time);
        QVERIFY(!done);
        QCOMPARE(done.message, QStringLiteral("初始化失败。"));
        // Two operators, 100 and 7, are still present, and the pjdata row is back. Whatever was
        // deleted before khinfo failed has been rolled back.
        QCOMPARE(countRows(db, "czytab"), 2);
        QCOMPARE(countRows(db, "pjdata"), 1);
        QCOMPARE(countRows(db, "khinfo"), 1);
        // A failed initialisation must not leave a transaction open on the connection.
        QVERIFY(!inTransaction(db));
    }

    // The name is the time as yyyyMMddhhmmss: 2024-07-15 10:30:05 gives "20240715103005".
    void backupFileNames() {
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 30, 5));
        QTemporaryDir dir;
        // With or without a trailing separator, the file lies inside the folder.
        QCOMPARE(exitbackup::backupPath(dir.path(), now), dir.path() + "/20240715103005.bak");
        QCOMPARE(exitbackup::backupPath(dir.path() + "/", now), dir.path() + "/20240715103005.bak");
        // Occupies the name, so the next call must append "-1" rather than overwrite the file.
        QFile(dir.path() + "/20240715103005.bak").open(QIODevice::WriteOnly);
        QCOMPARE(exitbackup::backupPath(dir.path(), now), dir.path() + "/20240715103005-1.bak");
    }

    // The prompter answers the scripted "exit.confirm" question. Answering no keeps the
    // application running; answering yes ends it. No backup is configured, so no other prompt
    // should appear.
    void exitWithoutBackup() {
        TestWorld world;
        world.prompter.expect(QStringLiteral("exit.confirm"), false);
        QCOMPARE(runExitProcedure(nullptr, false, {}), ExitDecision::Stay);
        QCOMPARE(world.prompter.prompts.last().caption, QStringLiteral("警告"));
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Warning);
        QCOMPARE(world.prompter.lastText(), QStringLiteral("确定退出吗？"));
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        QCOMPARE(runExitProcedure(nullptr, false, {}), ExitDecision::End);
        // Any prompt the test did not script would be recorded here.
        QVERIFY(world.prompter.unexpected.isEmpty());
    }

    void exitBacksUpIntoTheFolder() {
        TestWorld world;
        QTemporaryDir target;
        enableBackup(world.db(), target.path());  // stored without a trailing separator
        insertRow(world.db(), "khinfo", {{"khmc", QStringLiteral("李四")}});
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        // The same exit runs twice, once from the button (false) and once from closing the window
        // (true). Both take a backup and end.
        QCOMPARE(runExitProcedure(nullptr, false, {}), ExitDecision::End);
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        QCOMPARE(runExitProcedure(nullptr, true, {}), ExitDecision::End);
        // Two exits in the same second keep two backups.
        QCOMPARE(backups(target.path()), (QStringList{"20240715103000-1.bak", "20240715103000.bak"}));
        // The copies hold the operators' password digests: only their owner reads them.
        for (const QString& name : backups(target.path()))
            QCOMPARE(QFileInfo(target.filePath(name)).permissions() & othersMayAccess, QFileDevice::Permissions());
        // On the server engine the backup is a pg_dump archive. pg_restore writes khinfo's data to
        // standard output, and finding the inserted name there shows the row is inside the
        // archive.
        if (onServerEngine()) {
            // The server's dump reads back with the server's restore program.
            QProcess restore;
            restore.start(QStringLiteral("pg_restore"),
                          {QStringLiteral("--data-only"), QStringLiteral("--table=khinfo"), QStringLiteral("--file=-"),
                           target.filePath("20240715103000.bak")});
            // Waits at most 60 seconds; a restore that hangs fails the test instead of blocking
            // it.
            QVERIFY(restore.waitForFinished(60000));
            QCOMPARE(restore.exitCode(), 0);
            QVERIFY(QString::fromUtf8(restore.readAllStandardOutput()).contains(QStringLiteral("李四")));
        } else {
            {
                // The inner scope destroys the connection handle and the query before
                // removeDatabase. Otherwise Qt warns that the "copy" connection is still in use
                // and the file stays open.
                QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
                copy.setDatabaseName(target.filePath("20240715103000.bak"));
                QVERIFY(copy.open());
                QSqlQuery q(copy);
                QVERIFY(q.exec("select khmc from khinfo") && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("李四"));
            }
            QSqlDatabase::removeDatabase("copy");
        }
        QVERIFY(world.prompter.unexpected.isEmpty());
    }

    // The decision is carried as an int so QFETCH and the data table need no metatype for
    // ExitDecision. Declining the reset leaves without a backup. Accepting it from the button
    // stays, after one parameters screen. Accepting it while the window closes still ends.
    void missingBackupFolder_data() {
        QTest::addColumn<bool>("resetFolder");
        QTest::addColumn<bool>("fromClose");
        QTest::addColumn<int>("decision");
        QTest::newRow("leave without backup") << false << false << int(ExitDecision::End);
        QTest::newRow("set it, from the button") << true << false << int(ExitDecision::Stay);
        QTest::newRow("set it, closing the window") << true << true << int(ExitDecision::End);
    }
    void missingBackupFolder() {
        QFETCH(bool, resetFolder);
        QFETCH(bool, fromClose);
        QFETCH(int, decision);
        TestWorld world;
        world.signIn();  // the administrator holds the parameters right H02
        enableBackup(world.db(), world.file("no-such-folder"));
        world.prompter.expect(QStringLiteral("exit.confirm"), true);                     // 确定退出吗？
        world.prompter.expect(QStringLiteral("exit.backupFolderMissing"), resetFolder);  // 备份目录不存在 …
        int parameterScreens = 0;
        // The callback stands in for opening the parameters screen and only counts how often it is
        // called.
        QCOMPARE(int(runExitProcedure(nullptr, fromClose, [&] { ++parameterScreens; })), decision);
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("备份目录不存在，请重新设置。（确认---重新设置，取消---直接退出）"));
        QCOMPARE(parameterScreens, resetFolder ? 1 : 0);
        // The exit procedure never creates the missing folder itself.
        QVERIFY(!QFileInfo::exists(world.file("no-such-folder")));
    }

    // Without the parameters right the screen is not opened: the operator is
    // told whom to ask and leaves without a backup, or stays.
    void missingBackupFolderWithoutTheRight_data() {
        // true answers the no-right prompt with leave; false stays.
        QTest::addColumn<bool>("leave");
        QTest::newRow("leave without backup") << true;
        QTest::newRow("stay") << false;
    }
    void missingBackupFolderWithoutTheRight() {
        QFETCH(bool, leave);
        TestWorld world;
        // Operator 200 holds only right A03, not the H02 that the administrator holds, so the
        // parameters screen must stay closed.
        insertRow(world.db(), QStringLiteral("czytab"), {{"xh", "200"}, {"czy", QStringLiteral("店员")}});
        insertRow(world.db(), QStringLiteral("czy_qx"), {{"xh", "200"}, {"qxh", "A03"}});
        world.signIn(QStringLiteral("200"), QStringLiteral("店员"));
        enableBackup(world.db(), world.file("no-such-folder"));
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        world.prompter.expect(QStringLiteral("exit.backupFolderMissing"), true);
        world.prompter.expect(QStringLiteral("exit.backupFolderNoRight"), leave);
        int parameterScreens = 0;
        QCOMPARE(runExitProcedure(nullptr, false, [&] { ++parameterScreens; }),
                 leave ? ExitDecision::End : ExitDecision::Stay);
        // Even with the folder missing and the reset accepted, the parameters callback is never
        // called for this operator.
        QCOMPARE(parameterScreens, 0);
        QVERIFY(world.prompter.lastText().contains(QStringLiteral("请联系管理员重新设置")));
        QVERIFY(!QFileInfo::exists(world.file("no-such-folder")));
    }

    // true leaves without a backup after the failure message; false stays.
    void failedBackupIsReported_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("exit without backup") << true;
        QTest::newRow("stay") << false;
    }
    void failedBackupIsReported() {
        QFETCH(bool, leave);
        TestWorld world;
        QTemporaryDir target;
        enableBackup(world.db(), target.path());
        // A backup cannot be taken while a transaction is open on the
        // embedded file; the server's backup cannot without its dump program.
        WriteTransaction busy(world.db());
        // Saves PATH so it can be restored after the server engine has had its dump program
        // hidden.
        const QByteArray path = qgetenv("PATH");
        if (onServerEngine())
            qputenv("PATH", "/nonexistent");
        // The guard restores PATH on every exit path, including when a failed QCOMPARE returns
        // from the test early.
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        world.prompter.expect(QStringLiteral("exit.confirm"), true);
        world.prompter.expect(QStringLiteral("exit.backupFailed"), leave);
        QCOMPARE(runExitProcedure(nullptr, false, {}), leave ? ExitDecision::End : ExitDecision::Stay);
        QVERIFY(world.prompter.lastText().startsWith(QStringLiteral("备份失败，")));
        // The failure is shown with the error icon, not the warning icon that the exit
        // confirmation uses.
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
        QVERIFY(backups(target.path()).isEmpty());  // no broken file left behind
    }

    // A failed backup says what failed, from the words of the dump program or
    // of SQLite: connection, login, rights, disk.
    void backupFailureNamesItsCause_data() {
        // server selects serverbackup::failureText and otherwise exitbackup::fileFailureText. The
        // expected path is built with native separators so that the comparison also holds where
        // the separator is a backslash.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("message");
        const QString file = QDir::toNativeSeparators(QStringLiteral("/backup/x.bak"));
        // The host comes from link.host ("db"). The "server unknown" row's error has no port yet
        // expects 5432, so the port in these messages comes from ServerLink's default and not from
        // the error text.
        QTest::newRow("server down")
            << true << "pg_dump: error: connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused"
            << QStringLiteral("备份失败，无法连接数据库服务器 db:5432，请检查网络和服务器。");
        QTest::newRow("server unknown") << true << "pg_dump: error: could not translate host name \"db\" to address"
                                        << QStringLiteral(
                                               "备份失败，无法连接数据库服务器 db:5432，请检查网络和服务器。");
        QTest::newRow("login refused") << true << "FATAL:  password authentication failed for user \"garage\""
                                       << QStringLiteral("备份失败，数据库服务器拒绝了登录，请检查用户名和密码。");
        QTest::newRow("user may not read")
            << true << "pg_dump: error: query failed: ERROR:  permission denied for table khinfo"
            << QStringLiteral("备份失败，数据库用户没有读取全部数据的权限。");
        QTest::newRow("server backup disk full")
            << true << "pg_dump: error: could not write to output file: No space left on device"
            << QStringLiteral("备份失败，磁盘空间不足，无法写入备份文件：") + file;
        QTest::newRow("server backup file refused")
            << true << "pg_dump: error: could not open output file \"/backup/x.bak\": Permission denied"
            << QStringLiteral("备份失败，没有写入备份文件的权限：") + file;
        QTest::newRow("file disk full") << false << "database or disk is full"
                                        << QStringLiteral("备份失败，磁盘空间不足，无法写入备份文件：") + file;
        QTest::newRow("file refused") << false << "unable to open database: /backup/x.bak"
                                      << QStringLiteral("备份失败，没有写入备份文件的权限：") + file;
        QTest::newRow("file disk failing")
            << false << "disk I/O error" << QStringLiteral("备份失败，写入备份文件时磁盘出错：") + file;
        // With the embedded file, this error text is reported as data currently being committed,
        // not as a disk problem.
        QTest::newRow("posting open") << false << "cannot VACUUM from within a transaction"
                                      << QStringLiteral("备份失败，数据库正在提交数据，请稍后再备份。");
        // Unrecognised error text falls back to a general write failure that still names the file.
        QTest::newRow("anything else") << false << "something unforeseen"
                                       << QStringLiteral("备份失败，无法写入备份文件：") + file;
    }
    // The failure texts are derived from the error text alone. Only host "db" is set, and the path
    // is "/backup/x.bak".
    void backupFailureNamesItsCause() {
        QFETCH(bool, server);
        QFETCH(QString, errors);
        QFETCH(QString, message);
        ServerLink link;
        link.host = QStringLiteral("db");
        QCOMPARE(server ? serverbackup::failureText(errors, link, QStringLiteral("/backup/x.bak"))
                        : exitbackup::fileFailureText(errors, QStringLiteral("/backup/x.bak")),
                 message);
    }

    // The case as a workshop meets it: the server is down (nothing listens
    // at the link's port) and the backup says so, leaving no file behind.
    void backupOfAServerThatIsDown() {
        // The test needs pg_dump on PATH and is skipped when it is missing, not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QSKIP("the server's dump program is not installed");
        QTemporaryDir target;
        ServerLink link;
        link.host = QStringLiteral("127.0.0.1");
        link.port = 1;
        link.database = QStringLiteral("garage");
        link.user = QStringLiteral("garage");
        // The archive is aimed at a fresh temporary folder; with the dump failing, no file should
        // appear there.
        const Outcome out = serverbackup::dump(link, target.filePath(QStringLiteral("x.bak")));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("备份失败，无法连接数据库服务器 127.0.0.1:1，请检查网络和服务器。"));
    }
};

// QTEST_MAIN supplies main and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LockInitExitTest)
#include "test_lock_init_exit.moc"
