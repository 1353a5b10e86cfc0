// The link of a workstation to the server database: kept without its
// password (which goes to the secret store, readable by its owner only),
// tried before it is kept, and taken back to the embedded file on request.

#include "app/data_link.h"
#include "app/menu_access.h"
#include "app/ui/data_link_screen.h"
#include "data/schema.h"
#include "support/test_support.h"

#include <QFile>
#include <QLineEdit>

class DataLinkTest : public QObject {
    Q_OBJECT

private slots:
    void linkIsKeptWithoutItsPassword() {
        TestWorld world;
        ServerLink link = datalink::parseServer(QStringLiteral(" db.garage.lan:6432 "), QStringLiteral(" shop "),
                                                QStringLiteral(" front "), QStringLiteral("s3cret pw"));
        QCOMPARE(link.host, QStringLiteral("db.garage.lan"));
        QCOMPARE(link.port, 6432);
        QVERIFY(datalink::store(link));
        QFile ini(world.file(QStringLiteral("kelowxbz.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("db.garage.lan"));
        QVERIFY(!text.contains("s3cret"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(world.file(QStringLiteral("kelowxbz.key"))) & others, QFileDevice::Permissions());
        const datalink::StoredLink stored = datalink::load();
        QVERIFY(stored.active);
        QCOMPARE(stored.link.password, QStringLiteral("s3cret pw"));
        QCOMPARE(datalink::serverText(stored.link), QStringLiteral("db.garage.lan:6432"));
        datalink::useEmbedded();
        QVERIFY(!datalink::load().active);
        QCOMPARE(datalink::load().link.database, QStringLiteral("shop"));  // kept for later
    }

    void unreachableServerIsNotKept() {
        TestWorld world;
        const datalink::StoredLink before = datalink::load();
        DataLinkScreen screen;
        setText(&screen, QStringLiteral("edtfwq"), QStringLiteral("127.0.0.1:1"));
        setText(&screen, QStringLiteral("edtsjk"), QStringLiteral("shop"));
        setText(&screen, QStringLiteral("edtyh"), QStringLiteral("front"));
        setText(&screen, QStringLiteral("edtmm"), QStringLiteral("pw"));
        click(&screen, QStringLiteral("SpeedButton1"));
        QCOMPARE(world.prompter.lastText(), QStringLiteral("连接错误。"));
        QCOMPARE(world.prompter.prompts.last().icon, MessageIcon::Error);
        QCOMPARE(world.shell.endRequests, 0);
        QCOMPARE(datalink::load().link.host, before.link.host);
    }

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
        click(&screen, QStringLiteral("SpeedButton1"));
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
        QVERIFY(!schema::createServerSchema(world.db(), QDateTime::currentDateTime(), &error));
        QVERIFY(error.contains(QStringLiteral("已有数据表")));
        QCOMPARE(countRows(world.db(), QStringLiteral("czytab")), 1);
    }

    void dataLinkGoesWithTheInitialisationRight() {
        TestWorld world;
        insertRow(world.db(), QStringLiteral("czy_qx"), {{"xh", "7"}, {"qxh", "H10"}});
        QVERIFY(menuaccess::visibleItems(world.db(), QStringLiteral("7")).contains(QStringLiteral("H11")));
        QVERIFY(!menuaccess::visibleItems(world.db(), QStringLiteral("8")).contains(QStringLiteral("H11")));
    }
};

QTEST_MAIN(DataLinkTest)
#include "test_data_link.moc"
