// Sign-in, operators and password change: digests (new and old style),
// the operator list's rules and messages, and the sign-in window itself.

#include "app/data_initialisation.h"
#include "app/operators.h"
#include "app/password.h"
#include "app/permissions.h"
#include "app/ui/operator_screens.h"
#include "shell/screen_lock.h"
#include "shell/ui/login_window.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// Reads the stored digest (czymm) of the operator with number xh.
QString storedDigest(Db& db, const QString& xh) {
    return db.scalar(QStringLiteral("select czymm from czytab where xh=:h"), {{QStringLiteral("h"), xh}}).toString();
}

// Overwrites the stored digest so a test can plant an old-style or a new-style one.
void setDigest(Db& db, const QString& xh, const QString& digest) {
    db.exec(QStringLiteral("update czytab set czymm=:m where xh=:h"),
            {{QStringLiteral("m"), digest}, {QStringLiteral("h"), xh}});
}

// Adds a clerk, number 7 by default, with a price deviation (last field) of 5. Other tests rely on
// this clerk for duplicate and look-alike checks.
void addClerk(Database& db, const QString& xh = QStringLiteral("7")) {
    QVERIFY(operators::add(db, {xh, QStringLiteral("张三"), QStringLiteral("配件部"), QStringLiteral("库管"), QString(),
                                QStringLiteral("5")}));
}

}  // namespace

// Each test starts from a TestWorld holding only the administrator, number 100, named 管理员, with
// the delivered empty password.
class OperatorsTest : public QObject {
    Q_OBJECT

private slots:
    void legacyDigestIsMd4OfAsciiText() {
        // The expected values fix the exact output, 32 upper-case hex characters, for three known
        // inputs.
        QCOMPARE(password::legacyDigest(QString()), QStringLiteral("316978F8F121E0774116BF2C81C2F421"));
        QCOMPARE(password::legacyDigest(QStringLiteral("abc")), QStringLiteral("A47381A82CD1C07F163565A962C9A5EB"));
        QCOMPARE(password::legacyDigest(QStringLiteral("message digest")),
                 QStringLiteral("D9130A8164549FE818874806E1C7014B"));
        // Every non-ASCII character counts as "?".
        QCOMPARE(password::legacyDigest(QStringLiteral("密码")), password::legacyDigest(QStringLiteral("??")));
    }

    void newDigestsAreSaltedAndKeepNonAscii() {
        const QString a = password::digest(QStringLiteral("密码"));
        QVERIFY(a.startsWith(QStringLiteral("$argon2id$")));
        // A fresh salt each call makes two digests of the same password differ.
        QVERIFY(a != password::digest(QStringLiteral("密码")));  // salted
        QVERIFY(password::verify(QStringLiteral("密码"), a).matches);
        QVERIFY(!password::verify(QStringLiteral("口令"), a).matches);
        QVERIFY(!password::verify(QStringLiteral("??"), a).matches);
        // A stored value that is not a valid digest never matches.
        QVERIFY(!password::verify(QStringLiteral("x"), QStringLiteral("garbage")).matches);
    }

    void signIn_data() {
        // new: or old: before the rest chooses which digest of the rest is planted for operator
        // 100.
        QTest::addColumn<QString>("stored");  // "" = the delivered digest of the empty password
        QTest::addColumn<QString>("xh");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // "" = success
        QTest::newRow("fresh administrator, empty password") << ""
                                                             << "100"
                                                             << ""
                                                             << "";
        // Blanks around the operator number are trimmed.
        QTest::newRow("number with blanks is trimmed") << ""
                                                       << " 100 "
                                                       << ""
                                                       << "";
        QTest::newRow("wrong password") << ""
                                        << "100"
                                        << "x"
                                        << "密码错误。";
        QTest::newRow("unknown operator") << ""
                                          << "999"
                                          << ""
                                          << "用户不存在。";
        // Blanks in the password are kept, so abc with a trailing blank does not match abc.
        QTest::newRow("password is not trimmed") << "new:abc"
                                                 << "100"
                                                 << "abc "
                                                 << "密码错误。";
        QTest::newRow("new digest") << "new:abc"
                                    << "100"
                                    << "abc"
                                    << "";
        // An old-style digest is still accepted at sign-in.
        QTest::newRow("old digest accepted") << "old:abc"
                                             << "100"
                                             << "abc"
                                             << "";
        QTest::newRow("old digest, wrong password") << "old:abc"
                                                    << "100"
                                                    << "abd"
                                                    << "密码错误。";
        QTest::newRow("non-ASCII password, new digest") << "new:修车"
                                                        << "100"
                                                        << "修车"
                                                        << "";
        QTest::newRow("non-ASCII differs, new digest") << "new:修车"
                                                       << "100"
                                                       << "汽车"
                                                       << "密码错误。";
    }

    void signIn() {
        QFETCH(QString, stored);
        QFETCH(QString, xh);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestWorld world;
        // mid(4) drops the four-character prefix: new:abc plants the digest of abc.
        if (stored.startsWith(QLatin1String("new:")))
            QVERIFY_SQL(setDigest(world.db(), QStringLiteral("100"), password::digest(stored.mid(4))));
        else if (stored.startsWith(QLatin1String("old:")))
            QVERIFY_SQL(setDigest(world.db(), QStringLiteral("100"), password::legacyDigest(stored.mid(4))));
        const operators::SignIn result = operators::signIn(world.db(), xh, typed);
        QCOMPARE(result.outcome.message, message);
        // ok is true exactly when the message is empty.
        QCOMPARE(result.outcome.ok, message.isEmpty());
        if (result.outcome.ok) {
            QCOMPARE(result.op.xh, QStringLiteral("100"));
            QCOMPARE(result.op.czy, QStringLiteral("管理员"));
            // Whatever it was, the stored digest is now of the new kind and still matches.
            QVERIFY(storedDigest(world.db(), QStringLiteral("100")).startsWith(QStringLiteral("$argon2id$")));
            QVERIFY(password::verify(typed, storedDigest(world.db(), QStringLiteral("100"))).matches);
        }
    }

    // After three wrong passwords each further attempt of that operator waits
    // longer on the program's clock, at the sign-in, the screen lock and the
    // administrator's password question alike; every wrong one is logged.
    void guessesAreSlowed() {
        // LogCapture collects the log lines so the counted failures can be checked.
        TestWorld world;
        LogCapture log;
        Database& db = world.db();
        addClerk(db);
        const QString admin = QStringLiteral("100");
        auto signIn = [&](const QString& xh, const QString& typed) {
            return operators::signIn(db, xh, typed).outcome.message;
        };
        // The first three wrong passwords are refused without any wait.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(signIn(admin, QStringLiteral("guess")), QStringLiteral("密码错误。"));
        // The third failure is logged with its running count.
        QVERIFY(log.text().contains(QStringLiteral("登录：操作员 100 密码错误（连续第 3 次）")));
        // Even the right password is refused until the wait is over, and the
        // refusal does not count.
        const QString wait2 = QStringLiteral("密码错误次数过多，请2秒后再试。");
        // The wait is shared by sign-in, screen unlock and the administrator's password check:
        // each gives the same message while it lasts.
        QCOMPARE(signIn(admin, QString()), wait2);
        QCOMPARE(screenlock::checkUnlock(db, admin, QString()).message, wait2);
        QCOMPARE(datainit::checkAdministrator(db, QString()).message, wait2);
        // The count and the wait belong to one operator; the clerk signs in at once.
        QCOMPARE(signIn(QStringLiteral("7"), QString()), QString());  // another operator is not held up

        // The test clock is moved by hand; nothing really waits.
        world.clock.time = world.clock.time.addSecs(1);
        // One second later one second remains.
        QCOMPARE(signIn(admin, QString()), QStringLiteral("密码错误次数过多，请1秒后再试。"));
        world.clock.time = world.clock.time.addSecs(1);
        // The wait is over, so this wrong password is counted and logged as the fourth.
        QCOMPARE(screenlock::checkUnlock(db, admin, QStringLiteral("guess")).message, QStringLiteral("密码错误。"));
        QVERIFY(log.text().contains(QStringLiteral("解锁：操作员 100 密码错误（连续第 4 次）")));
        // After the fourth failure the wait grows from 2 to 4 seconds.
        QCOMPARE(signIn(admin, QString()), QStringLiteral("密码错误次数过多，请4秒后再试。"));

        world.clock.time = world.clock.time.addSecs(4);
        // Once the 4 seconds pass the right password is accepted.
        QCOMPARE(signIn(admin, QString()), QString());
        // The right password starts the count again.
        QCOMPARE(signIn(admin, QStringLiteral("guess")), QStringLiteral("密码错误。"));
        // A single wrong password after the reset is below three, so the right one gets in at
        // once.
        QCOMPARE(signIn(admin, QString()), QString());
    }

    // Each row adds operator xh named name with deviation pjfd; message is the expected refusal,
    // empty for success.
    void addOperator_data() {
        QTest::addColumn<QString>("xh");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pjfd");
        QTest::addColumn<QString>("message");
        // The administrator's number and name share one message, whichever of the two is used.
        QTest::newRow("administrator number") << "100"
                                              << "李四"
                                              << "0"
                                              << "编号不能为100，并且姓名不能为“管理员”。";
        QTest::newRow("administrator name") << "8"
                                            << "管理员"
                                            << "0"
                                            << "编号不能为100，并且姓名不能为“管理员”。";
        QTest::newRow("duplicate") << "7"
                                   << "李四"
                                   << "0"
                                   << "编号重复。";
        QTest::newRow("empty number") << ""
                                      << "李四"
                                      << "0"
                                      << "编号、姓名不能为空。";
        QTest::newRow("empty name") << "9"
                                    << " "
                                    << "0"
                                    << "编号、姓名不能为空。";
        // The deviation must be a whole number (a percentage); 1.5 is refused.
        QTest::newRow("fraction in price deviation") << "9"
                                                     << "李四"
                                                     << "1.5"
                                                     << "价格浮动“1.5”不正确：应为整数（百分比）。";
        // The number must be 1 to 3 digits; letters are refused.
        QTest::newRow("letters in the number") << "9a"
                                               << "李四"
                                               << "0"
                                               << "编号“9a”不正确：应为1到3位数字。";
        // Names that would look like another operator's in the sign-in list.
        QTest::newRow("zero-width space after the administrator's name")
            << "9" << QStringLiteral("管理员\u200B") << "0"
            << "姓名含有看不见的控制字符（U+200B），请删去后再保存。";
        QTest::newRow("direction override") << "9" << QStringLiteral("\u202E三张") << "0"
                                            << "姓名含有看不见的控制字符（U+202E），请删去后再保存。";
        QTest::newRow("control character") << "9" << QStringLiteral("李\u0001四") << "0"
                                           << "姓名含有看不见的控制字符（U+0001），请删去后再保存。";
        // A blank inside the name does not hide a clash with clerk 7's name; the message names the
        // operator it looks like.
        QTest::newRow("blank inside another's name") << "9" << QStringLiteral("张 三") << "0"
                                                     << "姓名与操作员“张三”（编号7）看起来相同，请换一个姓名。";
        QTest::newRow("success") << "9"
                                 << "李四"
                                 << "10"
                                 << "";
        // An empty deviation is accepted and stored as 0.
        QTest::newRow("empty deviation counts as 0") << "9"
                                                     << "李四"
                                                     << ""
                                                     << "";
    }

    void addOperator() {
        QFETCH(QString, xh);
        QFETCH(QString, name);
        QFETCH(QString, pjfd);
        QFETCH(QString, message);
        TestWorld world;
        // The clerk is added first so the duplicate and look-alike rows have an operator to clash
        // with.
        addClerk(world.db());
        const int before = countRows(world.db(), QStringLiteral("czytab"));
        const Outcome outcome = operators::add(world.db(), {xh, name, QString(), QString(), QString(), pjfd});
        QCOMPARE(outcome.message, message);
        // The table grows by one row only on success.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), before + (message.isEmpty() ? 1 : 0));
        if (message.isEmpty()) {
            // toInt turns an empty pjfd into 0, which matches the stored 0 for the empty-deviation
            // row.
            QCOMPARE(world.db().scalar(QStringLiteral("select pjfd from czytab where xh='9'")).toInt(), pjfd.toInt());
            // A new operator signs in with the empty password.
            QVERIFY(operators::signIn(world.db(), QStringLiteral("9"), QString()).outcome.ok);
        }
    }

    // Edit refuses the administrator, bad input and look-alike names; remove refuses the
    // administrator and takes the rights rows along.
    void editAndDelete() {
        TestWorld world;
        addClerk(world.db());
        // Two rights rows for the clerk, so remove can be seen to delete them.
        QVERIFY_SQL(world.db().exec(QStringLiteral("insert into czy_qx(xh,qxh) values('7','B03'),('7','B00')")));

        QCOMPARE(operators::edit(world.db(), {QStringLiteral("100"), QStringLiteral("x"), {}, {}, {}, {}}).message,
                 QStringLiteral("不能修改管理员。"));
        // A bad deviation refuses the whole edit: the name stays as it was.
        QCOMPARE(operators::edit(world.db(),
                                 {QStringLiteral("7"), QStringLiteral("张三丰"), {}, {}, {}, QStringLiteral("2.5")})
                     .message,
                 QStringLiteral("价格浮动“2.5”不正确：应为整数（百分比）。"));
        QCOMPARE(world.db().scalar(QStringLiteral("select czy from czytab where xh='7'")).toString(),
                 QStringLiteral("张三"));
        // Renamed to look like the administrator: refused as well.
        QCOMPARE(operators::edit(world.db(), {QStringLiteral("7"), QStringLiteral("管 理 员"), {}, {}, {}, {}}).message,
                 QStringLiteral("姓名与操作员“管理员”（编号100）看起来相同，请换一个姓名。"));
        // The Outcome converts to true on success.
        QVERIFY(operators::edit(world.db(), {QStringLiteral("7"),
                                             QStringLiteral("张三丰"),
                                             QStringLiteral("前台"),
                                             {},
                                             QStringLiteral("备注"),
                                             QStringLiteral("3")}));
        const SqlTable row = world.db().select(QStringLiteral("select * from czytab where xh='7'"));
        QCOMPARE(row.text(0, QStringLiteral("czy")), QStringLiteral("张三丰"));
        QCOMPARE(row.text(0, QStringLiteral("bmmc")), QStringLiteral("前台"));
        QCOMPARE(row.value(0, QStringLiteral("pjfd")).toInt(), 3);
        // An operator deleted meanwhile (another workstation) is not reported as saved.
        QCOMPARE(
            operators::edit(world.db(), {QStringLiteral("55"), QStringLiteral("王五"), {}, {}, {}, QStringLiteral("0")})
                .message,
            QStringLiteral("此操作员已不存在。"));

        QCOMPARE(operators::remove(world.db(), QStringLiteral("100")).message, QStringLiteral("管理员不能删除。"));
        QVERIFY(operators::remove(world.db(), QStringLiteral("7")));
        // Removal deletes both the operator row and its rights rows.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab"), QStringLiteral("xh='7'")), 0);
        QCOMPARE(countRows(world.db(), QStringLiteral("czy_qx"), QStringLiteral("xh='7'")), 0);
        // The administrator still holds every key the permission screen offers.
        QCOMPARE(permissions::granted(world.db(), QStringLiteral("100")).size(), permissionKeys().size());
    }

    void changePassword() {
        TestWorld world;
        Database& db = world.db();
        // Arguments are number, old password, new password and confirmation; a wrong old password
        // is refused first.
        QCOMPARE(operators::changePassword(db, QStringLiteral("100"), QStringLiteral("x"), QStringLiteral("a"),
                                           QStringLiteral("a"))
                     .message,
                 QStringLiteral("原密码输入错误。"));
        // The two new entries must match.
        QCOMPARE(
            operators::changePassword(db, QStringLiteral("100"), QString(), QStringLiteral("a"), QStringLiteral("b"))
                .message,
            QStringLiteral("新密码两次输入不一致。"));
        QVERIFY(operators::administratorHasEmptyPassword(db));
        // Both the old and new passwords are trimmed before use: a single blank matches the empty
        // password, and abc with a trailing blank equals the confirmation abc.
        const Outcome ok = operators::changePassword(db, QStringLiteral("100"), QStringLiteral(" "),
                                                     QStringLiteral("abc "), QStringLiteral("abc"));
        QCOMPARE(ok.message, QStringLiteral("密码修改成功。"));
        QVERIFY(!operators::administratorHasEmptyPassword(db));
        // The change trims, the sign-in does not.
        QVERIFY(operators::signIn(db, QStringLiteral("100"), QStringLiteral("abc")).outcome.ok);
        QVERIFY(!operators::signIn(db, QStringLiteral("100"), QStringLiteral("abc ")).outcome.ok);
        // An old-style digest is replaced by a password change as well.
        QVERIFY_SQL(setDigest(db, QStringLiteral("100"), password::legacyDigest(QStringLiteral("old"))));
        QVERIFY(operators::changePassword(db, QStringLiteral("100"), QStringLiteral("old"), QStringLiteral("new"),
                                          QStringLiteral("new")));
        QVERIFY(storedDigest(db, QStringLiteral("100")).startsWith(QStringLiteral("$argon2id$")));
    }

    void loginWindow() {
        TestWorld world;
        // The window's picture must be in the world folder, or prepare fails, as the test without
        // it shows.
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file(QStringLiteral("jdt.gif"))));
        addClerk(world.db());
        LoginWindow window;
        QVERIFY(window.prepare());
        auto* operatorsList = window.findChild<QComboBox*>(QStringLiteral("DBLC"));
        auto* passwordEdit = window.findChild<QLineEdit*>(QStringLiteral("edtmm"));
        auto* hint = window.findChild<QLabel*>(QStringLiteral("labdl"));
        auto* loginButton = window.findChild<QToolButton*>(QStringLiteral("RzToolButton1"));
        QVERIFY(operatorsList && passwordEdit && hint && loginButton);
        // Two entries: the administrator and the clerk.
        QCOMPARE(operatorsList->count(), 2);
        // The first-login hint is shown while the administrator's password is empty.
        QVERIFY(!hint->isHidden());
        // The corner names the program's version, not a platform in English.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lab"))->text(),
                 QStringLiteral("版本 ") + QString::fromLatin1(GARAGE_VERSION_TEXT));

        // Entries are found by operator number, held as item data.
        operatorsList->setCurrentIndex(operatorsList->findData(QStringLiteral("7")));
        passwordEdit->setText(QStringLiteral("wrong"));
        loginButton->click();
        // A wrong password is refused through the prompter and nothing is signed in.
        QCOMPARE(world.prompter.lastText(), QStringLiteral("密码错误。"));
        QVERIFY(!window.loginSucceeded());

        passwordEdit->clear();
        loginButton->click();
        // The clerk's empty password signs in and becomes the session's current operator.
        QVERIFY(window.loginSucceeded());
        QCOMPARE(session::current().czy, QStringLiteral("张三"));

        // Once the administrator has a password the first-login hint is hidden.
        QVERIFY(operators::changePassword(world.db(), QStringLiteral("100"), QString(), QStringLiteral("p"),
                                          QStringLiteral("p")));
        // The hint is decided at prepare, so a new window is needed to see it hidden.
        LoginWindow again;
        QVERIFY(again.prepare());
        QVERIFY(again.findChild<QLabel*>(QStringLiteral("labdl"))->isHidden());
    }

    // The program's sign-in window starts the hint's (slow) check only once
    // it has been painted; the hint still follows.
    void loginWindowHintFollowsItsFirstPicture() {
        TestWorld world;
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file(QStringLiteral("jdt.gif"))));
        LoginWindow window;
        // OncePainted delays the hint's check until the window has been painted, so it is still
        // hidden right after prepare.
        QVERIFY(window.prepare(LoginWindow::HintCheck::OncePainted));
        auto* hint = window.findChild<QLabel*>(QStringLiteral("labdl"));
        QVERIFY(hint->isHidden());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_VERIFY polls until the check has run and shown the hint.
        QTRY_VERIFY(!hint->isHidden());
    }

    // A new database keeps no MD4 digest: the administrator's empty password
    // is stored as Argon2id.
    void deliveredAdministratorHasAnArgon2Digest() {
        TestWorld world;
        const QString stored = storedDigest(world.db(), QStringLiteral("100"));
        // The delivered digest is Argon2id, not old-style, yet still stands for the empty
        // password.
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        QVERIFY(!password::isLegacyDigest(stored));
        QVERIFY(operators::administratorHasEmptyPassword(world.db()));
    }

    // While the administrator's password is empty, the administrator's
    // sign-in says why one is needed and offers to set it; it may be declined.
    void administratorIsOfferedAPassword_data() {
        // accept is the answer to the offer to set a password.
        QTest::addColumn<bool>("accept");
        QTest::newRow("declined") << false;
        QTest::newRow("set") << true;
    }
    void administratorIsOfferedAPassword() {
        QFETCH(bool, accept);
        TestWorld world;
        QVERIFY(QFile::copy(QStringLiteral(GARAGE_PACKAGE_DIR "/jdt.gif"), world.file(QStringLiteral("jdt.gif"))));
        LoginWindow window;
        QVERIFY(window.prepare());
        auto* operatorsList = window.findChild<QComboBox*>(QStringLiteral("DBLC"));
        operatorsList->setCurrentIndex(operatorsList->findData(QStringLiteral("100")));
        // The offer appears when the administrator signs in with the empty password.
        world.prompter.expect(QStringLiteral("login.setAdministratorPassword"), accept);
        if (accept) {
            // When accepted, the password dialog gets k9 typed twice and saved.
            world.dialogs.expect(QStringLiteral("TXT_xgmmFrm"), [](QDialog& d) {
                setText(&d, QStringLiteral("edtxmm"), QStringLiteral("k9"));
                setText(&d, QStringLiteral("edtqrmm"), QStringLiteral("k9"));
                click(&d, QStringLiteral("SpeedButton1"));
            });
        }
        // Signing in succeeds whether or not the offer is taken.
        click(&window, QStringLiteral("RzToolButton1"));
        QVERIFY(window.loginSucceeded());
        // The expected dialog, if any, was actually shown.
        QCOMPARE(world.dialogs.pending(), 0);
        // The first prompt explains the risk before offering.
        QVERIFY(world.prompter.prompts.first().text.contains(QStringLiteral("任何人都能以管理员身份登录")));
        // The password stays empty exactly when the offer was declined.
        QCOMPARE(operators::administratorHasEmptyPassword(world.db()), !accept);
        if (accept) {
            QCOMPARE(world.prompter.lastText(), QStringLiteral("密码修改成功。"));
            QVERIFY(operators::signIn(world.db(), QStringLiteral("100"), QStringLiteral("k9")).outcome.ok);
        }
    }

    void loginWindowWithoutItsPicture() {
        TestWorld world;
        LoginWindow window;
        // Without the picture prepare fails and asks for a reinstall.
        QVERIFY(!window.prepare());
        QCOMPARE(world.prompter.lastText(), QStringLiteral("缺失文件，请重新安装后使用。"));
    }

    void operatorListAddsSeveralAndEditsOne() {
        TestWorld world;
        OperatorListScreen list;
        // The editor stays open: the same dialog adds two operators one after another.
        world.dialogs.expect<OperatorEditor>(QStringLiteral("TXT_czyxzFrm"), [](OperatorEditor& e) {
            // The editor stays open: two operators are typed one after another.
            for (const auto& [number, name] : {std::pair{"7", "张三"}, std::pair{"8", "李四"}}) {
                setText(&e, QStringLiteral("edtbh"), QLatin1String(number));
                setText(&e, QStringLiteral("edtmc"), QString::fromUtf8(name));
                click(&e, QStringLiteral("SpeedButton2"));
                // Each save clears the number and resets the deviation to 0 for the next entry.
                QCOMPARE(fieldText(&e, QStringLiteral("edtbh")), QString());
                QCOMPARE(fieldText(&e, QStringLiteral("edtfd")), QStringLiteral("0"));
            }
            // SpeedButton3 is clicked after both saves.
            click(&e, QStringLiteral("SpeedButton3"));
        });
        list.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->click();
        // The administrator plus the two new operators.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), 3);
        QCOMPARE(list.grid()->model()->rowCount(), 3);

        // Row 1 is the clerk, number 7, listed after the administrator.
        list.grid()->selectRow(1);  // 7, after the administrator
        world.dialogs.expect<OperatorEditor>(QStringLiteral("TXT_czyxzFrm"), [](OperatorEditor& e) {
            QCOMPARE(fieldText(&e, QStringLiteral("edtmc")), QStringLiteral("张三"));
            // When editing, the number is read-only.
            QVERIFY(e.findChild<QLineEdit*>(QStringLiteral("edtbh"))->isReadOnly());
            setText(&e, QStringLiteral("edtbm"), QStringLiteral("前台"));
            setText(&e, QStringLiteral("edtfd"), QStringLiteral("5"));
            click(&e, QStringLiteral("SpeedButton2"));
        });
        list.findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click();
        // The edit saved the department and the deviation 5.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab"), QStringLiteral("xh='7' and bmmc='前台' and pjfd=5")),
                 1);
    }

    void operatorListRefusesTheAdministrator() {
        TestWorld world;
        OperatorListScreen list;
        // Row 0 is the administrator.
        list.grid()->selectRow(0);
        list.findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("管理员不能删除。"));
        list.findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click();
        QCOMPARE(world.prompter.lastText(), QStringLiteral("不能修改管理员。"));
        // Neither refused action changed the table, which still holds only the administrator.
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), 1);
    }
};

QTEST_MAIN(OperatorsTest)
#include "test_operators.moc"
