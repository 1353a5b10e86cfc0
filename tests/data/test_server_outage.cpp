// A server outage under a running program: the server is restarted, and
// the connection is made again on the statement that meets the loss.
// Runs alone (RUN_SERIAL): the restart cuts off every connection to the
// server, also those of other tests.

#include "data/connection_loss.h"
#include "data/posting.h"
#include "support/test_support.h"

#include <QProcess>

namespace {
int headers(Database& db) { return countRows(db, QStringLiteral("rkmxsum")); }

// Restarts the tests' throw-away server (the cluster listening on PGPORT, as
// pg_virtualenv makes it); false when there is none this test may restart.
bool restartServer() {
    QProcess list;
    list.start(QStringLiteral("pg_lsclusters"), {QStringLiteral("--no-header")});
    if (!list.waitForFinished(30000) || list.exitCode() != 0)
        return false;
    const QString port = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() >= 4 && f[2] == port && f[3] == QLatin1String("online")) {
            const QStringList restart{f[0], f[1], QStringLiteral("restart"), QStringLiteral("-m"),
                                      QStringLiteral("fast")};
            return QProcess::execute(QStringLiteral("pg_ctlcluster"), restart) == 0;
        }
    }
    return false;
}
}  // namespace

class ServerOutageTest : public QObject {
    Q_OBJECT

private slots:
    // The server restarts under a running program: the first statement after
    // it is answered on a connection made again, the person is told once; a
    // posting the restart cuts off stores nothing, says so, and goes through
    // when repeated.
    void lostServerConnectionIsMadeAgain() {
        if (!onServerEngine())
            QSKIP("only a server connection can be lost");
        TestWorld world;
        QStringList told;
        connectionloss::setNotice([&](const QString& text) { told << text; });
        const auto forget = qScopeGuard([] { connectionloss::setNotice({}); });
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        const QString name = QStringLiteral("select khmc from khinfo where khcode=:c");
        QCOMPARE(world.db().scalar(name, {{QStringLiteral("c"), QStringLiteral("KH_1")}}).toString(),
                 QStringLiteral("张三"));
        if (!restartServer())
            QSKIP("the test server cannot be restarted here");

        QCOMPARE(world.db().scalar(name, {{QStringLiteral("c"), QStringLiteral("KH_1")}}).toString(),
                 QStringLiteral("张三"));
        QCOMPARE(told, QStringList{QStringLiteral("与数据库服务器的连接曾中断，现已重新连接。")});

        auto post = [&](bool restartHalfWay) {
            return posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Outcome {
                world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_A')"));
                if (restartHalfWay && !restartServer())
                    return Outcome::failure(QStringLiteral("restart failed"));
                world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_B')"));
                return Outcome::success();
            });
        };
        const Outcome cut = post(true);
        QVERIFY(!cut.ok);
        QCOMPARE(cut.message,
                 QStringLiteral("与数据库服务器的连接曾中断，现已重新连接。本次提交没有保存，请再提交一次。"));
        QCOMPARE(headers(world.db()), 0);
        QCOMPARE(told.size(), 1);  // the posting's refusal is the only word about it
        QVERIFY(post(false).ok);
        QCOMPARE(headers(world.db()), 2);
    }
};

QTEST_MAIN(ServerOutageTest)
#include "test_server_outage.moc"
