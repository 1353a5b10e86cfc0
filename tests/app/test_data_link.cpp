// The link of a workstation to the server database: kept without its
// password (which goes to the secret store, readable by its owner only),
// tried before it is kept, and taken back to the embedded file on request.

#include "app/data_link.h"
#include "app/menu_access.h"
#include "app/ui/data_link_screen.h"
#include "data/schema.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>

class DataLinkTest : public QObject {
    Q_OBJECT

private slots:
    // parseServer trims the blanks around the host, database and user, and splits "host:port" into
    // host and port. The password is kept exactly as typed, inner blank included, as load() shows
    // below.
    void linkIsKeptWithoutItsPassword() {
        TestWorld world;
        ServerLink link = datalink::parseServer(QStringLiteral(" db.garage.lan:6432 "), QStringLiteral(" shop "),
                                                QStringLiteral(" front "), QStringLiteral("s3cret pw"));
        QCOMPARE(link.host, QStringLiteral("db.garage.lan"));
        QCOMPARE(link.port, 6432);
        QVERIFY(datalink::store(link));
        // The ini is read as raw bytes, so any plain piece of the password would show up.
        QFile ini(world.file(QStringLiteral("kelowxbz.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("db.garage.lan"));
        QVERIFY(!text.contains("s3cret"));
        // Every group and other permission bit. Masking the key file's permissions with these must
        // give nothing, which leaves kelowxbz.key to its owner alone.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(world.file(QStringLiteral("kelowxbz.key"))) & others, QFileDevice::Permissions());
        // load() brings the password back from the key file, so it matches "s3cret pw" even though
        // the ini never held it.
        const datalink::StoredLink stored = datalink::load();
        QVERIFY(stored.active);
        QCOMPARE(stored.link.password, QStringLiteral("s3cret pw"));
        QCOMPARE(datalink::serverText(stored.link), QStringLiteral("db.garage.lan:6432"));
        // useEmbedded() clears only the active flag. The server fields stay stored, which is why
        // the database still reads "shop".
        datalink::useEmbedded();
        QVERIFY(!datalink::load().active);
        QCOMPARE(datalink::load().link.database, QStringLiteral("shop"));  // kept for later
    }

    // A settings file of an older release names no protection: it gets the
    // safe link. The protection and the root certificate are kept and read
    // back as they were chosen.
    void linkProtectionIsKept_data() {
        // "-" removes SslMode entirely, as a settings file with no protection entry would have it.
        QTest::addColumn<QString>("mode");  // SslMode as it stands in the file; "-": none
        QTest::addColumn<QString>("root");
        QTest::addColumn<LinkSecurity>("security");
        // A missing or unknown mode gives Require, and a missing mode with a root certificate
        // gives Verify. An explicit mode is kept as written, even require alongside a root
        // certificate.
        QTest::newRow("older file") << "-"
                                    << "" << LinkSecurity::Require;
        QTest::newRow("older file with a root certificate") << "-"
                                                            << "/etc/garage/root.crt" << LinkSecurity::Verify;
        QTest::newRow("unknown word") << "none"
                                      << "" << LinkSecurity::Require;
        QTest::newRow("verify") << "verify"
                                << "/etc/garage/root.crt" << LinkSecurity::Verify;
        QTest::newRow("require") << "require"
                                 << "/etc/garage/root.crt" << LinkSecurity::Require;
        QTest::newRow("plain, chosen") << "plain"
                                       << "" << LinkSecurity::Plain;
    }
    // Writes the row's SslMode and SslRootCert over a stored link, then checks what load() makes
    // of them. It also checks that storing the loaded link again reads back the same.
    void linkProtectionIsKept() {
        QFETCH(QString, mode);
        QFETCH(QString, root);
        QFETCH(LinkSecurity, security);
        TestWorld world;
        QVERIFY(datalink::store(datalink::parseServer(QStringLiteral("db"), QStringLiteral("shop"),
                                                      QStringLiteral("front"), QStringLiteral("pw"))));
        {
            // The QSettings object is scoped so its destructor writes the edits to the file before
            // load() reads it.
            QSettings ini(world.file(QStringLiteral("kelowxbz.ini")), QSettings::IniFormat);
            ini.remove(QStringLiteral("ServerLink/SslMode"));
            ini.remove(QStringLiteral("ServerLink/SslRootCert"));
            if (mode != QLatin1String("-"))
                ini.setValue(QStringLiteral("ServerLink/SslMode"), mode);
            if (!root.isEmpty())
                ini.setValue(QStringLiteral("ServerLink/SslRootCert"), root);
        }
        const ServerLink loaded = datalink::load().link;
        QCOMPARE(loaded.security, security);
        QCOMPARE(loaded.rootCertificate, root);
        // Kept again, it reads back the same.
        QFile certificate(world.file(QStringLiteral("root.crt")));
        QVERIFY(certificate.open(QIODevice::WriteOnly));
        certificate.close();
        ServerLink again = loaded;
        if (again.security == LinkSecurity::Verify)
            again.rootCertificate = certificate.fileName();
        QVERIFY(datalink::store(again));
        QCOMPARE(datalink::load().link.security, security);
        QCOMPARE(datalink::load().link.rootCertificate, again.rootCertificate);
    }

    // The screen keeps a link only with what its protection needs: a plain
    // link after the person confirms the warning (declined: nothing is
    // tried or kept), a verified one with a root certificate that is there.
    void screenAsksWhatTheProtectionNeeds_data() {
        // choice is the index set on cbljfs, the connection-method list.
        QTest::addColumn<int>("choice");  // 连接方式: 0 verify, 1 TLS, 2 plain
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("confirmPlain");  // -1: not asked
        QTest::addColumn<QString>("message");   // empty: nothing shown
        QTest::newRow("plain, warning declined") << 2 << "" << 0 << "";
        QTest::newRow("plain, warning accepted") << 2 << "" << 1 << "连接错误。";
        QTest::newRow("verify without a root certificate")
            << 0 << "" << -1 << "验证服务器证书时，请选择工作站信任的根证书文件。";
        QTest::newRow("verify, root certificate missing")
            << 0 << "/nowhere/root.crt" << -1 << "找不到根证书文件 /nowhere/root.crt。";
        QTest::newRow("verify, semicolon in the path")
            << 0 << "/a;b/root.crt" << -1 << "根证书文件的路径中不能有分号，请把文件放到别的文件夹。";
        QTest::newRow("TLS required") << 1 << "" << -1 << "连接错误。";
    }
    // Whatever the row, the stored link must end up as it was before: embedded, with the same
    // host.
    void screenAsksWhatTheProtectionNeeds() {
        QFETCH(int, choice);
        QFETCH(QString, root);
        QFETCH(int, confirmPlain);
        QFETCH(QString, message);
        TestWorld world;
        datalink::useEmbedded();
        const datalink::StoredLink before = datalink::load();
        DataLinkScreen screen;
        setText(&screen, QStringLiteral("edtfwq"), QStringLiteral("127.0.0.1:1"));
        setText(&screen, QStringLiteral("edtsjk"), QStringLiteral("shop"));
        setText(&screen, QStringLiteral("edtyh"), QStringLiteral("front"));
        setText(&screen, QStringLiteral("edtmm"), QStringLiteral("pw"));
        child<QComboBox>(&screen, QStringLiteral("cbljfs"))->setCurrentIndex(choice);
        // The root-certificate field is enabled only for choice 0, verify.
        QCOMPARE(child<QLineEdit>(&screen, QStringLiteral("edtgzs"))->isEnabled(), choice == 0);
        setText(&screen, QStringLiteral("edtgzs"), root);
        if (confirmPlain >= 0)
            world.prompter.expect(QStringLiteral("datalink.plain"), confirmPlain == 1);
        click(&screen, QStringLiteral("SpeedButton1"));
        // Only Message prompts are collected, so the plain-warning question is left out of the
        // comparison.
        QStringList shown;
        for (const Prompt& p : world.prompter.prompts)
            if (p.kind == Prompt::Kind::Message)
                shown << p.text;
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(world.shell.endRequests, 0);
        QCOMPARE(datalink::load().active, before.active);
        QCOMPARE(datalink::load().link.host, before.link.host);
    }

    // The data-link screen and the main window's status bar say what the
    // connection is.
    void screenShowsTheCurrentConnection() {
        // The expected text depends on the engine. The embedded file gives 本机数据库; on the server it
        // follows the server's own "show ssl" answer.
        TestWorld world;
        QString state = QStringLiteral("本机数据库");
        if (onServerEngine())  // the tests' link prefers TLS where the server has it
            state = world.db().scalar(QStringLiteral("show ssl")).toString() == QLatin1String("on")
                        ? QStringLiteral("服务器连接已加密")
                        : QStringLiteral("服务器连接未加密");
        DataLinkScreen screen;
        QCOMPARE(child<QLabel>(&screen, QStringLiteral("lblljzt"))->text(), QStringLiteral("当前连接：") + state);
        // A bare QStatusBar is enough here, because the rzlj label the test finds on it must come
        // from showLinkState.
        QStatusBar bar;
        showLinkState(&bar, world.db());
        QCOMPARE(child<QLabel>(&bar, QStringLiteral("rzlj"))->text(),
                 QStringLiteral("【") + state + QStringLiteral("】"));
    }

    // An encrypted link to an address that fails must show 连接错误。 with the Error icon, must not end
    // the program, and must not store the new host.
    void unreachableServerIsNotKept() {
        TestWorld world;
        const datalink::StoredLink before = datalink::load();
        DataLinkScreen screen;
        setText(&screen, QStringLiteral("edtfwq"), QStringLiteral("127.0.0.1:1"));
        setText(&screen, QStringLiteral("edtsjk"), QStringLiteral("shop"));
        setText(&screen, QStringLiteral("edtyh"), QStringLiteral("front"));
        setText(&screen, QStringLiteral("edtmm"), QStringLiteral("pw"));
        child<QComboBox>(&screen, QStringLiteral("cbljfs"))->setCurrentIndex(1);  // encrypted
        click(&screen, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("连接错误。"));
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
        QCOMPARE(world.shell.endRequests, 0);
        QCOMPARE(datalink::load().link.host, before.link.host);
    }

    // Runs against the real test server, starting from the embedded file, with that server's own
    // link typed into the screen.
    void workingServerIsKeptAndTheProgramEnds() {
        if (!onServerEngine())
            QSKIP("needs a server");
        TestWorld world;
        datalink::useEmbedded();
        const ServerLink link = testServerLink(world.db().serverLink().database);
        DataLinkScreen screen;
        setText(&screen, QStringLiteral("edtfwq"), link.host + QLatin1Char(':') + QString::number(link.port));
        setText(&screen, QStringLiteral("edtsjk"), link.database);
        setText(&screen, QStringLiteral("edtyh"), link.user);
        setText(&screen, QStringLiteral("edtmm"), link.password);
        // The tests' server has no TLS: the plain link is chosen and confirmed.
        QCOMPARE(child<QComboBox>(&screen, QStringLiteral("cbljfs"))->currentIndex(), 2);
        world.prompter.expect(QStringLiteral("datalink.plain"), true);
        click(&screen, QStringLiteral("SpeedButton1"));
        // A working link is stored as active, the message asks for a new sign-in, and exactly one
        // end request is made.
        QCOMPARE(world.prompter.lastText(), QStringLiteral("连接正常，请重新登陆系统。"));
        QCOMPARE(world.shell.endRequests, 1);
        QVERIFY(datalink::load().active);
        QCOMPARE(datalink::load().link.database, link.database);
    }

    void backToTheEmbeddedFileAsksFirst() {
        TestWorld world;
        QVERIFY(datalink::store(datalink::parseServer(QStringLiteral("db"), QStringLiteral("shop"),
                                                      QStringLiteral("front"), QStringLiteral("pw"))));
        DataLinkScreen screen;
        QCOMPARE(fieldText(&screen, QStringLiteral("edtmm")), QString());  // the kept password is not shown
        // The first answer, No, keeps the server link active. The second, Yes, switches to the
        // embedded file, and only that answer adds the single end request.
        world.prompter.expect(QStringLiteral("datalink.useEmbedded"), false);
        click(&screen, QStringLiteral("SpeedButton3"));
        QVERIFY(datalink::load().active);
        world.prompter.expect(QStringLiteral("datalink.useEmbedded"), true);
        click(&screen, QStringLiteral("SpeedButton3"));
        QVERIFY(!datalink::load().active);
        QCOMPARE(world.shell.endRequests, 1);
    }

    void serverDatabaseIsBuiltOnlyWhereNothingIs() {
        if (!onServerEngine())
            QSKIP("needs a server");
        TestWorld world;
        QString error;
        // createServerSchema must refuse a database that already has tables, report 已有数据表, and
        // leave the one czytab row untouched.
        QVERIFY(!schema::createServerSchema(world.db(), QDateTime::currentDateTime(), &error));
        QVERIFY(error.contains(QStringLiteral("已有数据表")));
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), 1);
    }

    void dataLinkGoesWithTheInitialisationRight() {
        TestWorld world;
        // xh 7 holds only H10, yet H11 appears among its visible items; xh 8, given nothing here,
        // does not see H11.
        insertRow(world.db(), QStringLiteral("czy_qx"), {{"xh", "7"}, {"qxh", "H10"}});
        QVERIFY(menuaccess::visibleItems(world.db(), QStringLiteral("7")).contains(QStringLiteral("H11")));
        QVERIFY(!menuaccess::visibleItems(world.db(), QStringLiteral("8")).contains(QStringLiteral("H11")));
    }
};

QTEST_MAIN(DataLinkTest)
#include "test_data_link.moc"
