// The guards around actions that cannot be undone or that expose the shop's
// data: the data initialisation (Cancel as the default answer, the
// administrator's password, a checked backup first) and the screen lock
// (nothing of the open screens shows while it waits for the password);
// and the parameter checks that would otherwise fail only at exit.

#include "app/data_initialisation.h"
#include "app/parameters.h"
#include "app/password.h"
#include "app/ui/admin_password_dialog.h"
#include "app/ui/parameters_screen.h"
#include "data/transaction.h"
#include "shell/ui/main_window.h"
#include "shell/ui/screen_lock_window.h"
#include "support/test_support.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Stores password::digest(pw), never pw itself, in czymm of the czytab row whose xh is '100'; the
// tests then type the plain "admin" into the password fields and expect it to be accepted.
void setAdministratorPassword(Db& db, const QString& pw) {
    db.exec("update czytab set czymm=:m where xh='100'", {{"m", password::digest(pw)}});
}

// Only regular files matching *.bak are listed, sorted by name, so comparing with a one-element
// list does not depend on directory order; a folder that does not exist gives an empty list.
QStringList backups(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
}

// Counts the pjdata rows held in a backup file, or returns -1 when the file cannot be read. On the
// server engine the dump is read through pg_restore; otherwise the file is opened as an SQLite
// database.
int partsInBackup(const QString& file) {
    // -1 stays the answer when the SQLite copy cannot be opened or the count query fails, so the
    // caller's comparison with 1 fails rather than passing on a default count.
    int parts = -1;
    if (onServerEngine()) {
        // The server's dump: the rows of the parts table as the restore program writes them out.
        QProcess restore;
        // --data-only together with --table=pjdata and --file=- makes pg_restore write only that
        // table's data block to standard output, which is read below instead of a file.
        restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--table=pjdata"),
                                                     QStringLiteral("--file=-"), file});
        // A run that exceeds 60 seconds and a nonzero exit code are both reported as -1.
        if (!restore.waitForFinished(60000) || restore.exitCode() != 0)
            return -1;
        const QList<QByteArray> lines = restore.readAllStandardOutput().split('\n');
        // In pg_restore's plain output, the rows sit between a line that begins "COPY " and the
        // terminator line "\.". Each line between them is one row, so "COPY …", one row, "\."
        // gives 1. The empty piece after the final newline falls outside the block and is not
        // counted.
        bool inData = false;
        parts = 0;
        for (const QByteArray& line : lines) {
            if (line.startsWith("COPY "))
                inData = true;
            else if (line == "\\.")
                inData = false;
            else if (inData)
                ++parts;
        }
        return parts;
    }
    {
        // The connection name "copy" keeps this SQLite connection apart from the application's own
        // connection. The inner block destroys copy and q before removeDatabase, which wants no
        // live handles left on that name.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(file);
        if (copy.open()) {
            QSqlQuery q(copy);
            if (q.exec("select count(*) from pjdata") && q.next())
                parts = q.value(0).toInt();
        }
    }
    // Removing the named connection after every call lets the next call add "copy" again without a
    // duplicate-name warning.
    QSqlDatabase::removeDatabase("copy");
    return parts;
}

}  // namespace

// A Qt Test class: each slot ending in _data fills the rows that QFETCH reads in the slot of the
// same name without the suffix.
class DangerousActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row goes one answer further than the one before it. The rows cancel at the question,
    // cancel the password dialog, give a password that differs by case or by a trailing blank,
    // succeed with the backup in either folder, and finally fail to write the backup.
    void initialisationIsGuarded_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("passwordGiven");  // the password dialog's 确定
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("backupFolder");  // "exit": the exit backup's folder is set
        QTest::addColumn<bool>("busy");             // the backup cannot be made
        QTest::addColumn<QString>("message");       // "" = none; %1 = the backup file
        QTest::newRow("cancelled at the question") << false << false << ""
                                                   << "" << false << "";
        QTest::newRow("password dialog cancelled") << true << false << ""
                                                   << "" << false << "";
        QTest::newRow("wrong password") << true << true << "Admin"
                                        << "" << false << "管理员密码错误，未做初始化。";
        QTest::newRow("password with a blank") << true << true << "admin "
                                               << "" << false << "管理员密码错误，未做初始化。";
        QTest::newRow("backup in the program folder") << true << true << "admin"
                                                      << "" << false << "初始化成功。\n初始化前的数据已备份到：%1";
        QTest::newRow("backup in the exit backup's folder")
            << true << true << "admin"
            << "exit" << false << "初始化成功。\n初始化前的数据已备份到：%1";
        QTest::newRow("backup fails") << true << true << "admin"
                                      << "" << true
                                      << "初始化前的备份没有完成，未做初始化。\n备份失败，无法写入备份文件：%1";
    }
    // Triggers menu item H10 on a database that holds one pjdata row. It then checks the question,
    // the final message, whether the row survived, and whether exactly one backup holding that row
    // was written.
    void initialisationIsGuarded() {
        QFETCH(bool, confirmed);
        QFETCH(bool, passwordGiven);
        QFETCH(QString, typed);
        QFETCH(QString, backupFolder);
        QFETCH(bool, busy);
        QFETCH(QString, message);
        TestWorld world;
        world.signIn();
        // Only "admin" is treated as right. Because "Admin" and "admin " are both refused, the
        // comparison must be exact, with no trimming and no case folding.
        setAdministratorPassword(world.db(), "admin");
        insertRow(world.db(), "pjdata", {{"pjcode", "P1"}, {"parea", "A"}});
        QTemporaryDir exitFolder;
        // With tcbf set and bflj pointing at a temporary folder, the backup is expected in that
        // folder. Every other row expects it in world.folder().
        if (backupFolder == QLatin1String("exit"))
            world.db().exec("update softsetup set tcbf=1, bflj=:f", {{"f", exitFolder.path()}});
        const QString expectedFolder = backupFolder == QLatin1String("exit") ? exitFolder.path() : world.folder();
        MainWindow frame;
        frame.operatorSignedIn();

        // The answer is queued before trigger(), because the question is asked while the menu item
        // runs. The prompts are only read after it returns.
        world.prompter.expect(QStringLiteral("init.confirm"), confirmed);
        // The dialog is expected only after a confirmed question. The callback always types into
        // edtmm, but it presses SpeedButton1 only in the rows where the password is given.
        if (confirmed)
            world.dialogs.expect<AdminPasswordDialog>(QStringLiteral("AdminPasswordDialog"),
                                                      [&](AdminPasswordDialog& d) {
                                                          setText(&d, QStringLiteral("edtmm"), typed);
                                                          if (passwordGiven)
                                                              click(&d, QStringLiteral("SpeedButton1"));
                                                      });
        // The open transaction and the changed PATH last only across trigger(). They are undone
        // right after it, so the row count and the backup read that follow see an unlocked
        // database and pg_restore on the path.
        std::unique_ptr<WriteTransaction> transaction;
        const QByteArray path = qgetenv("PATH");
        // A backup cannot be taken while a transaction is open on the
        // embedded file, nor on the server without its dump program.
        if (busy && onServerEngine())
            qputenv("PATH", "/nonexistent");
        else if (busy)
            transaction = std::make_unique<WriteTransaction>(world.db());
        frame.menuItem("H10")->trigger();
        transaction.reset();
        qputenv("PATH", path);

        // The question: one Enter answers Cancel.
        const Prompt question = world.prompter.prompts.first();
        QCOMPARE(question.id, QStringLiteral("init.confirm"));
        QCOMPARE(question.text, QStringLiteral("系统初始化将清空所有业务数据，确定执行吗？"));
        QVERIFY(question.defaultCancel);
        // No expected dialog may be left unused, so in confirmed rows the password dialog must
        // really have appeared.
        QCOMPARE(world.dialogs.pending(), 0);

        // The backup's file name is fixed in advance, so the full expected path can be built
        // before anything is read.
        const QString expectedFile = expectedFolder + "/20240715103000.bak";
        // An empty message means nothing was shown after the question, so the question is the only
        // prompt.
        if (message.isEmpty())
            QCOMPARE(world.prompter.prompts.size(), 1);
        else if (busy)  // the reason differs by engine; the refusal does not
            QVERIFY2(world.prompter.lastText().startsWith(
                         QStringLiteral("初始化前的备份没有完成，未做初始化。\n备份失败，")),
                     qPrintable(world.prompter.lastText()));
        else
            QCOMPARE(world.prompter.lastText(), message.arg(QDir::toNativeSeparators(expectedFile)));
        // Success is read from the row's message. Only the two rows that begin with 初始化成功。 expect
        // pjdata to be emptied and a backup to exist.
        const bool emptied = message.startsWith(QStringLiteral("初始化成功。"));
        QCOMPARE(countRows(world.db(), "pjdata"), emptied ? 0 : 1);
        // A backup exists exactly when the initialisation ran, and it holds
        // the data as it was before.
        QCOMPARE(backups(expectedFolder), emptied ? QStringList{"20240715103000.bak"} : QStringList());
        // The backup is read after pjdata was emptied, so a count of 1 shows it holds the row
        // inserted before the initialisation.
        if (emptied)
            QCOMPARE(partsInBackup(expectedFile), 1);
    }

    // Locks a shown frame that has an open tab and a separate top-level window. The widget states
    // are sampled from inside the lock window's callback, while the lock is on screen.
    void screenLockShowsNothingOfTheScreens() {
        TestWorld world;
        world.signIn();
        world.db().exec("update czytab set czymm=:m where xh='100'", {{"m", password::digest("admin")}});
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file("jdt.gif")));
        MainWindow frame;
        frame.operatorSignedIn();
        frame.show();
        frame.openTab(QStringLiteral("khgl"), new QLabel(QStringLiteral("张三 13900005555")));
        QWidget otherWindow;  // a screen opened in a window of its own
        otherWindow.show();
        QVERIFY(frame.pageControl()->isVisible());

        // The check has to run inside the callback, because by the time lockScreen() returns
        // everything is restored. This flag carries the locked state out to the assertions.
        bool hiddenWhileLocked = false;
        world.dialogs.expect<ScreenLockWindow>(QStringLiteral("TXT_suopingFrm"), [&](ScreenLockWindow& lock) {
            // Hidden and disabled: nothing behind the lock can be read or pressed.
            hiddenWhileLocked = !frame.centralWidget()->isVisible() && !frame.pageControl()->isVisible() &&
                                !otherWindow.isVisible() && !frame.menuBar()->isEnabled() && !frame.isEnabled() &&
                                !frame.statusBar()->isEnabled() && !otherWindow.isEnabled() && lock.isEnabled();
            setText(&lock, QStringLiteral("edtmm"), QStringLiteral("admin"));
            click(&lock, QStringLiteral("SpeedButton1"));
        });
        // When this returns, the expected lock window has been used: the password was typed and
        // SpeedButton1 was pressed.
        frame.lockScreen();
        QCOMPARE(world.dialogs.pending(), 0);
        QVERIFY(hiddenWhileLocked);
        // Unlocked: everything is back as it was.
        QVERIFY(frame.pageControl()->isVisible());
        QVERIFY(otherWindow.isVisible());
        QVERIFY(frame.menuBar()->isEnabled());
        QVERIFY(frame.isEnabled() && otherWindow.isEnabled());
        // The right password unlocks the screen without any request to end the program.
        QCOMPARE(world.shell.endRequests, 0);
    }

    // Each refusing row sets one bad value and expects the message to quote it back: a day count
    // with a letter in it, a negative count, a closing day above 28, or a blank or missing backup
    // folder. Only the row with a real temporary folder saves.
    void parameterChecksNameTheValue_data() {
        QTest::addColumn<int>("closingDay");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("folder");  // "temp": an existing folder
        QTest::addColumn<QString>("message");
        QTest::newRow("day count with letters") << 0 << "3O"
                                                << ""
                                                << "维修台帐默认显示天数“3O”不正确：应为整数。";
        QTest::newRow("negative day count") << 0 << "-7"
                                            << ""
                                            << "维修台帐默认显示天数“-7”不能为负数。";
        QTest::newRow("closing day too late") << 29 << "30"
                                              << ""
                                              << "数据结转日“29”不正确：应为0到28之间的整数。";
        // A single blank is non-empty, so backupOnExit is switched on, yet the folder is still
        // treated as not chosen.
        QTest::newRow("backup without a folder") << 0 << "30"
                                                 << " "
                                                 << "已选择“退出系统时自动备份”，请选择备份路径。";
        QTest::newRow("backup folder missing") << 0 << "30"
                                               << "/no/such/folder/"
                                               << "备份路径“/no/such/folder/”不存在，请选择一个已有的文件夹。";
        QTest::newRow("backup folder present") << 0 << "30"
                                               << "temp"
                                               << "设置保存成功。";
    }
    // Calls parameters::save directly, without the screen, and compares the returned message. It
    // also reads tcbf back, so a refused save must not have switched the exit backup on in the
    // database.
    void parameterChecksNameTheValue() {
        QFETCH(int, closingDay);
        QFETCH(QString, days);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        TestWorld world;
        QTemporaryDir existing;
        SystemParameters p = parameters::load(world.db());
        p.closingDay = closingDay;
        p.ledgerDays = days;
        // An empty folder column switches backupOnExit off; any other value, even a single blank,
        // switches it on.
        p.backupOnExit = !folder.isEmpty();
        // "temp" is replaced by the QTemporaryDir path, which exists until the test ends.
        p.backupFolder = folder == QLatin1String("temp") ? existing.path() : folder;
        const Outcome saved = parameters::save(world.db(), p);
        QCOMPARE(saved.message, message);
        // tcbf must read 1 only when the save succeeded with backup on, and 0 in every other row.
        QCOMPARE(world.db().scalar("select tcbf from softsetup").toInt(), saved.ok && p.backupOnExit ? 1 : 0);
    }

    // The folder dialog can hand back a folder that is gone by then.
    void chosenFolderMustExist() {
        TestWorld world;
        // tcbf=1 with an empty bflj makes the screen open with the exit backup on and a blank
        // folder field.
        world.db().exec("update softsetup set tcbf=1, bflj=''");
        ParametersScreen screen;
        // The queued answer is a path under the world folder that is never created. It is handed
        // back when SpeedButton3 opens the folder dialog.
        world.files.answers.enqueue(world.file("gone"));
        click(&screen, QStringLiteral("SpeedButton3"));
        QCOMPARE(world.prompter.lastText(),
                 QStringLiteral("备份路径“%1”不存在，请选择一个已有的文件夹。").arg(world.file("gone")));
        // A refused folder is not written into edtbflj, which stays empty.
        QCOMPARE(fieldText(&screen, QStringLiteral("edtbflj")), QString());
    }
};

QTEST_MAIN(DangerousActionsTest)
#include "test_dangerous_actions.moc"
