// Postings: everything a posting writes is kept only when it succeeds; a
// refusal, a database error or a numbering error leaves nothing behind, and
// the person sees the posting's own message while the database's words go
// to the log. Also: money binds and reads back as Decimal, and a statement
// run again from the prepared-statement cache still needs every value.

#include "data/numbering.h"
#include "data/posting.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
int headers(Database& db) { return countRows(db, QStringLiteral("rkmxsum")); }

// Answers the posting's wait for the lock by a script of the test, counting
// the tries it is asked about; installed for its own life.
class ScriptedLockWait : public LockWait {
public:
    explicit ScriptedLockWait(std::function<bool(int)> answer) : m_answer(std::move(answer)) { seams::install(this); }
    ~ScriptedLockWait() override { seams::install(static_cast<LockWait*>(nullptr)); }
    bool keepWaiting(int) override { return m_answer(++tries); }
    void finished() override { ++ends; }
    int tries = 0;
    int ends = 0;  // waits that ended

private:
    std::function<bool(int)> m_answer;
};

}  // namespace

class PostingTest : public QObject {
    Q_OBJECT

private slots:
    void successCommitsAndGivesWhatWasWritten() {
        TestWorld world;
        const Posted<QString> out = posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
            const QString number = takeDocumentNumber(world.db(), QStringLiteral("RK"));
            world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"), {{QStringLiteral("n"), number}});
            return Posted<QString>::success(number);
        });
        QVERIFY(out.ok);
        QCOMPARE(out.value, QStringLiteral("RK2024070001"));
        QCOMPARE(headers(world.db()), 1);
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 1);
    }

    void everyFailureLeavesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("the posting refuses after a write") << "refuse"
                                                           << "库存不足。";
        QTest::newRow("a statement fails after a write") << "sql"
                                                         << "提交失败。";
        QTest::newRow("the month's numbers are used up") << "numbers"
                                                         << "";
        QTest::newRow("an amount overflows after a write") << "overflow" << decimalOverflowText();
    }

    void everyFailureLeavesNothing() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        TestWorld world;
        if (how == QLatin1String("numbers")) {
            world.db().exec(QStringLiteral("update datedh set rk_bj=1"));
            insertRow(world.db(), QStringLiteral("rkmxsum"),
                      {{QStringLiteral("rk_no"), QStringLiteral("RK2024079999")}});
        }
        const int before = countRows(world.db(), QStringLiteral("khinfo"));
        LogCapture log;
        const Outcome out = posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Outcome {
            world.db().exec(QStringLiteral("insert into khinfo(khcode) values('KH_X')"));
            if (how == QLatin1String("refuse"))
                return Outcome::failure(QStringLiteral("库存不足。"));
            if (how == QLatin1String("sql"))
                world.db().exec(QStringLiteral("insert into no_such_table(x) values(1)"));
            if (how == QLatin1String("overflow"))
                (void)(Decimal::fromUnits(INT64_MAX) + Decimal::fromUnits(1));
            takeDocumentNumber(world.db(), QStringLiteral("RK"));
            return Outcome::success();
        });
        QVERIFY(!out.ok);
        if (!message.isEmpty())
            QCOMPARE(out.message, message);
        else
            QVERIFY(out.message.startsWith(QStringLiteral("本月RK类单据编号已用完")));
        QCOMPARE(countRows(world.db(), QStringLiteral("khinfo")), before);
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(),
                 how == QLatin1String("numbers") ? 1 : 0);
        QVERIFY(!inTransaction(world.db()));
        // Only a database error is logged, with the driver's own words.
        QCOMPARE(log.text().contains(QStringLiteral("no_such_table")), how == QLatin1String("sql"));
        QVERIFY(!out.message.contains(QStringLiteral("no_such_table")));
    }

    void innerFailureDoomsTheOuterPosting() {
        TestWorld world;
        Outcome inner;
        const Outcome out = posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Outcome {
            world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('A')"));
            inner = posting::run(world.db(), QStringLiteral("内层失败。"), [&]() -> Outcome {
                world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('B')"));
                return Outcome::failure(QStringLiteral("内层拒绝。"));
            });
            return Outcome::success();  // the outer one carries on as if nothing happened
        });
        QCOMPARE(inner.message, QStringLiteral("内层拒绝。"));
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("提交失败。"));
        QCOMPARE(headers(world.db()), 0);
    }

    // Two workstations post at once, each reading a balance and writing it
    // back raised: the postings' lock runs them one after the other, so no
    // raise is lost and no number is drawn twice.
    void racingPostingsLoseNoUpdate() {
        TestWorld world;
        addCustomer(world.db(), QStringLiteral("KH_1"), QStringLiteral("张三"));
        constexpr int perStation = 40;
        auto station = [&](const QString& name, QStringList* numbers, QString* error) {
            Database db;
            if (!world.openConnection(db, name)) {
                *error = QStringLiteral("open failed");
                return;
            }
            for (int i = 0; i < perStation; ++i) {
                const Posted<QString> out = posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
                    const Decimal balance = db.select(QStringLiteral("select khysk from khinfo where khcode='KH_1'"))
                                                .decimal(0, QStringLiteral("khysk"));
                    const QString number = takeDocumentNumber(db, QStringLiteral("SY"));
                    db.exec(QStringLiteral("insert into wx_sygl(sy_no) values(:n)"), {{QStringLiteral("n"), number}});
                    db.exec(QStringLiteral("update khinfo set khysk=:b where khcode='KH_1'"),
                            {{QStringLiteral("b"), QVariant::fromValue(balance + Decimal::fromInt(1))}});
                    return Posted<QString>::success(number);
                });
                if (!out) {
                    *error = out.message;
                    return;
                }
                *numbers << out.value;
            }
        };
        QStringList first, second;
        QString firstError, secondError;
        QThread* a = QThread::create([&] { station(QStringLiteral("station-a"), &first, &firstError); });
        QThread* b = QThread::create([&] { station(QStringLiteral("station-b"), &second, &secondError); });
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;
        QVERIFY2(firstError.isEmpty() && secondError.isEmpty(), qPrintable(firstError + secondError));
        QCOMPARE(world.db().select(QStringLiteral("select khysk from khinfo")).decimal(0, QStringLiteral("khysk")),
                 Decimal::fromInt(2 * perStation));
        const QStringList all = first + second;
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * perStation);
        QCOMPARE(countRows(world.db(), QStringLiteral("wx_sygl")), 2 * perStation);
    }

    // A workstation stalls inside a posting: another one waits for the lock
    // only as long as its lock wait, then is refused with words that say
    // why, having written nothing; once the lock is free it posts.
    void postingWaitsForTheLockOnlyUpToItsLimit() {
        TestWorld world;
        std::unique_ptr<Database> stalled = world.secondConnection();
        constexpr int limit = 700;
        setLockWait(world.db(), limit);
        auto post = [&] {
            return posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Outcome {
                world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_A')"));
                return Outcome::success();
            });
        };
        {
            WriteTransaction holding(*stalled);
            stalled->exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_S')"));
            QElapsedTimer waited;
            waited.start();
            const Outcome refused = post();
            const qint64 ms = waited.elapsed();
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, postingBusyText());
            QVERIFY2(ms >= limit - 100 && ms < limit + 3000, qPrintable(QString::number(ms)));
            QVERIFY(!inTransaction(world.db()));
        }  // the stalled posting ends (rolled back)
        QVERIFY(post().ok);
        QCOMPARE(headers(world.db()), 1);
        if (onServerEngine()) {
            // The program's own connections: the same wait as the file's busy
            // time-out, and the server ends a transaction left idle.
            QCOMPARE(stalled->scalar(QStringLiteral("show lock_timeout")).toString(), QStringLiteral("15s"));
            QCOMPARE(stalled->scalar(QStringLiteral("show idle_in_transaction_session_timeout")).toString(),
                     QStringLiteral("1min"));
        }
    }

    // While the lock is taken the posting tries again in short steps and
    // asks the lock-wait seam between them (the program keeps its window
    // alive there): the person may give up, which stores nothing, or the
    // other workstation finishes, and the posting goes through. A posting
    // that finds the lock free never asks.
    void postingWaitsForTheLockThroughTheSeam_data() {
        QTest::addColumn<QString>("atSecondTry");
        QTest::addColumn<QString>("message");  // empty: the posting goes through
        QTest::newRow("the person gives up") << "give up" << postingCancelledText();
        QTest::newRow("the other workstation finishes") << "release"
                                                        << "";
    }

    void postingWaitsForTheLockThroughTheSeam() {
        QFETCH(QString, atSecondTry);
        QFETCH(QString, message);
        TestWorld world;
        std::unique_ptr<Database> other = world.secondConnection();
        auto holding = std::make_unique<WriteTransaction>(*other);
        other->exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_S')"));
        ScriptedLockWait wait([&](int tries) {
            if (tries < 2)
                return true;
            if (atSecondTry == QLatin1String("give up"))
                return false;
            holding.reset();  // the other workstation's posting ends
            return true;
        });
        const Outcome out = posting::run(world.db(), QStringLiteral("提交失败。"), [&]() -> Outcome {
            world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values('RK_A')"));
            return Outcome::success();
        });
        QCOMPARE(wait.tries, 2);
        QCOMPARE(wait.ends, 1);
        QVERIFY(!inTransaction(world.db()));
        holding.reset();
        if (message.isEmpty()) {
            QVERIFY2(out.ok, qPrintable(out.message));
            QCOMPARE(headers(world.db()), 1);
        } else {
            QVERIFY(!out.ok);
            QCOMPARE(out.message, message);
            QCOMPARE(headers(world.db()), 0);
        }
        // The lock free: no wait, no question.
        QVERIFY(posting::run(world.db(), QStringLiteral("提交失败。"), [] { return Outcome::success(); }).ok);
        QCOMPARE(wait.tries, 2);
    }

    void numberOutsideAPostingIsRefused() {
        TestWorld world;
        QVERIFY_THROWS_EXCEPTION(SqlError, takeDocumentNumber(world.db(), QStringLiteral("RK")));
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 0);
    }

    void moneyBindsAndReadsBackAsDecimal_data() {
        QTest::addColumn<QString>("amount");
        QTest::newRow("cents") << "12.34";
        QTest::newRow("a tenth") << "0.1";
        QTest::newRow("four places, negative") << "-5.0001";
        QTest::newRow("large") << "922337203685.4775";
        QTest::newRow("zero") << "0";
    }

    void moneyBindsAndReadsBackAsDecimal() {
        QFETCH(QString, amount);
        TestWorld world;
        const Decimal value = *Decimal::parse(amount);
        world.db().exec(QStringLiteral("insert into khinfo(khcode,khysk) values('K',:v)"),
                        {{QStringLiteral("v"), QVariant::fromValue(value)}});
        const SqlTable row = world.db().select(QStringLiteral("select khysk from khinfo"));
        QCOMPARE(row.decimal(0, QStringLiteral("khysk")), value);
        QCOMPARE(row.decimal(0, QStringLiteral("khysk")).toString(), value.toString());
    }

    void statementRunAgainStillNeedsEveryValue() {
        TestWorld world;
        const QString statement = QStringLiteral("select count(*) from khinfo where khcode=:a and khmc=:b");
        QCOMPARE(world.db()
                     .scalar(statement,
                             {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), QStringLiteral("y")}})
                     .toInt(),
                 0);
        // The prepared statement still holds "y" for :b; it must not be reused silently.
        QVERIFY_THROWS_EXCEPTION(SqlError, world.db().scalar(statement, {{QStringLiteral("a"), QStringLiteral("x")}}));
        insertRow(world.db(), QStringLiteral("khinfo"),
                  {{QStringLiteral("khcode"), QStringLiteral("x")}, {QStringLiteral("khmc"), QStringLiteral("z")}});
        QCOMPARE(world.db()
                     .scalar(statement,
                             {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), QStringLiteral("z")}})
                     .toInt(),
                 1);
    }
};

QTEST_MAIN(PostingTest)
#include "test_posting.moc"
