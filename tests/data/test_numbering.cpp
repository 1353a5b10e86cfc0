// Document numbering: first of the month, increment, roll-over, a clock set
// back, two workstations posting at once, and the end of the counter.

#include "data/numbering.h"
#include "data/transaction.h"
#include "support/test_support.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>

class NumberingTest : public QObject {
    Q_OBJECT

private:
    // Updates every row of datedh, since the statement has no where clause, setting the month and
    // one kind's flag. The flag's column name is put into the text with arg because a column name
    // cannot be a bound value, so callers must pass a known column.
    static void setState(Db& db, const QString& month, const QString& flag, int value) {
        db.exec(QStringLiteral("update datedh set year_month=:m, %1=:v").arg(flag),
                {{QStringLiteral("m"), month}, {QStringLiteral("v"), value}});
    }

    // A posting: draws the number and writes the header row in one transaction.
    static QString postStockIn(Database& db) {
        // If takeDocumentNumber throws, commit is never reached; counterEndIsRefused relies on
        // this when it expects rkmxsum to still hold only its one row.
        WriteTransaction tx(db);
        const QString number = takeDocumentNumber(db, QStringLiteral("RK"));
        db.exec(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"), {{QStringLiteral("n"), number}});
        tx.commit();
        return number;
    }

    // The lock wait of a posting that found the write lock taken: it says
    // so once through `waiting` and goes on waiting (the program's own wait
    // asks the same seam between its tries, on either engine).
    class ReportingLockWait : public LockWait {
    public:
        explicit ReportingLockWait(QSemaphore& waiting) : m_waiting(waiting) {}
        // May be called from the racer thread while the main thread waits on the semaphore. The
        // exchange lets only the first call release, so `waiting` gets exactly one permit however
        // many tries there are. Returning true means the wait never gives up.
        bool keepWaiting(int) override {
            if (!m_told.exchange(true))
                m_waiting.release();
            return true;
        }
        void finished() override {}

    private:
        QSemaphore& m_waiting;
        std::atomic<bool> m_told{false};
    };

private slots:
    // Expected numbers are the prefix, the six-character year_month, then four digits. With flag 0
    // the count restarts at 0001 whatever is stored, as WX2024070055 shows. With flag 1 it goes on
    // from the stored number of the current month: 0123 gives 0124, and 0009 gives 0010 with the
    // width kept. A set flag with nothing stored, or only June's BJ2024060042, still gives 0001.
    void nextNumber_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the month") << "RK"
                                            << "rk_bj" << 0 << "rkmxsum"
                                            << "rk_no"
                                            << ""
                                            << "RK2024070001";
        QTest::newRow("flag set, increment") << "XS"
                                             << "xs_bj" << 1 << "pjxsmxsum"
                                             << "xs_no"
                                             << "XS2024070123"
                                             << "XS2024070124";
        QTest::newRow("increment carries into tens") << "RK"
                                                     << "rk_bj" << 1 << "rkmxsum"
                                                     << "rk_no"
                                                     << "RK2024070009"
                                                     << "RK2024070010";
        QTest::newRow("flag 0 ignores stored numbers") << "WX"
                                                       << "wx_bj" << 0 << "wx_receive"
                                                       << "wx_no"
                                                       << "WX2024070055"
                                                       << "WX2024070001";
        QTest::newRow("flag set but nothing stored") << "LL"
                                                     << "ll_bj" << 1 << "pjllmxsum"
                                                     << "ll_no"
                                                     << ""
                                                     << "LL2024070001";
        QTest::newRow("flag set, only last month stored") << "BJ"
                                                          << "bj_bj" << 1 << "bjmxsum"
                                                          << "bj_no"
                                                          << "BJ2024060042"
                                                          << "BJ2024070001";
        QTest::newRow("transfer kind") << "DB"
                                       << "db_bj" << 1 << "dbmx"
                                       << "db_no"
                                       << "DB2024070002"
                                       << "DB2024070003";
        QTest::newRow("complaint kind") << "TS"
                                        << "ts_bj" << 1 << "userts"
                                        << "ts_no"
                                        << "TS2024070100"
                                        << "TS2024070101";
    }

    // nextDocumentNumber is called here with no transaction open, whereas takeDocumentNumber
    // outside a posting throws SqlError.
    void nextNumber() {
        QFETCH(QString, prefix);
        QFETCH(QString, flag);
        QFETCH(int, used);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TestWorld world;
        QVERIFY_SQL(setState(world.db(), QStringLiteral("202407"), flag, used));
        // An empty `stored` means the table gets no row, which tests the case of nothing stored at
        // all.
        if (!stored.isEmpty())
            QVERIFY_SQL(insertRow(world.db(), table, {{column, stored}}));
        QCOMPARE(nextDocumentNumber(world.db(), prefix), expected);
    }

    // Starting from flag 0, the first posting gets 0001 and sets rk_bj to 1. The second posting
    // then sees the flag and goes on from the stored RK2024070001.
    void postingMarksTheKindAndReturnSharesTheCounter() {
        TestWorld world;
        QVERIFY_SQL(setState(world.db(), QStringLiteral("202407"), QStringLiteral("rk_bj"), 0));
        QCOMPARE(postStockIn(world.db()), QStringLiteral("RK2024070001"));
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 1);
        // A return to supplier of the same month takes the next RK number.
        QCOMPARE(postStockIn(world.db()), QStringLiteral("RK2024070002"));
    }

    // With 9999 stored, the next number would need a fifth digit. Both the bare computation and a
    // whole posting throw NumberingError. The unchanged row count shows the posting left no header
    // row, and rk_bj stays 1.
    void counterEndIsRefused() {
        TestWorld world;
        QVERIFY_SQL(setState(world.db(), QStringLiteral("202407"), QStringLiteral("rk_bj"), 1));
        QVERIFY_SQL(insertRow(world.db(), QStringLiteral("rkmxsum"), {{"rk_no", "RK2024079999"}}));
        QVERIFY_EXCEPTION_THROWN(nextDocumentNumber(world.db(), QStringLiteral("RK")), NumberingError);
        QVERIFY_EXCEPTION_THROWN(postStockIn(world.db()), NumberingError);
        QCOMPARE(countRows(world.db(), QStringLiteral("rkmxsum")), 1);
        QCOMPARE(world.db().scalar(QStringLiteral("select rk_bj from datedh")).toInt(), 1);
    }

    // A clock month later than the stored one, including across a year, replaces year_month and
    // clears every flag to 0. The same month, or a clock behind the stored month (August against
    // 202409), keeps both the month and the flags, so numbering does not restart.
    void rollOver_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("flag");
        QTest::newRow("new month resets") << "202407" << QDateTime(QDate(2024, 8, 1), QTime(8, 0)) << "202408" << 0;
        QTest::newRow("new year resets") << "202412" << QDateTime(QDate(2025, 1, 2), QTime(8, 0)) << "202501" << 0;
        QTest::newRow("same month keeps") << "202408" << QDateTime(QDate(2024, 8, 31), QTime(8, 0)) << "202408" << 1;
        QTest::newRow("clock set back keeps") << "202409" << QDateTime(QDate(2024, 8, 5), QTime(8, 0)) << "202409" << 1;
    }

    void rollOver() {
        QFETCH(QString, stored);
        QFETCH(QDateTime, now);
        QFETCH(QString, month);
        QFETCH(int, flag);
        TestWorld world;
        QVERIFY_SQL(world.db().exec(
            QStringLiteral(
                "update datedh set year_month=:m, rk_bj=1,xs_bj=1,ll_bj=1,wx_bj=1,bj_bj=1,cg_bj=1,db_bj=1,sy_bj=1,"
                "hf_bj=1,yy_bj=1,ts_bj=1"),
            {{QStringLiteral("m"), stored}}));
        // rollOverMonth is expected to return true in every row, including the rows where nothing
        // changes.
        QVERIFY(rollOverMonth(world.db(), now));
        const SqlTable state = world.db().select(QStringLiteral("select * from datedh"));
        QCOMPARE(state.text(0, QStringLiteral("year_month")), month);
        // All eleven kind flags must match, because a roll-over clears all of them, not just one.
        for (const char* f :
             {"rk_bj", "xs_bj", "ll_bj", "wx_bj", "bj_bj", "cg_bj", "db_bj", "sy_bj", "hf_bj", "yy_bj", "ts_bj"})
            QCOMPARE(state.value(0, QLatin1String(f)).toInt(), flag);
    }

    // Two workstations post a stock-in at the same moment: the second waits for
    // the first one's write lock and then draws the following number.
    void racingPostingsGetDistinctNumbers() {
        TestWorld world;
        QVERIFY_SQL(setState(world.db(), QStringLiteral("202407"), QStringLiteral("rk_bj"), 0));
        std::unique_ptr<Database> second = world.secondConnection();

        // The main thread holds a write transaction with its number drawn and its header row
        // inserted but not committed. The racer's posting therefore meets the write lock.
        WriteTransaction first(world.db());
        const QString firstNumber = takeDocumentNumber(world.db(), QStringLiteral("RK"));
        world.db().exec(QStringLiteral("insert into rkmxsum(rk_no) values(:n)"), {{QStringLiteral("n"), firstNumber}});

        QString secondNumber;
        QString secondError;
        QSemaphore waiting;
        ReportingLockWait lockWait(waiting);
        // Installed before the racer starts, so the racer's first lock-wait call already reaches
        // lockWait.
        seams::install(&lockWait);
        QThread* racer = QThread::create([&] {
            // Its own connection in its own thread, as on another workstation.
            Database other;
            if (!world.openConnection(other, QStringLiteral("racer"))) {
                secondError = QStringLiteral("open failed");
                // Releasing here on an open failure keeps tryAcquire from sitting out its full 20
                // seconds. The error is reported after the join.
                waiting.release();
                return;
            }
            try {
                secondNumber = postStockIn(other);
            } catch (const std::exception& e) {
                secondError = QString::fromUtf8(e.what());
            }
        });
        racer->start();
        // Waits up to 20 seconds for the racer to report that it is blocked. The result is checked
        // only after the commit and the join. A failed check here would return early and leave the
        // racer stuck behind an uncommitted transaction.
        const bool racerWaited = waiting.tryAcquire(1, 20000);
        // While the lock is held the racer cannot have finished its posting.
        QVERIFY(secondNumber.isEmpty());
        // Committing frees the lock and makes RK2024070001 and rk_bj=1 visible. The racer then
        // draws RK2024070002.
        first.commit();
        // The join comes before secondNumber and secondError are read, since the racer thread
        // writes both.
        QVERIFY(racer->wait(20000));
        delete racer;
        QVERIFY2(secondError.isEmpty(), qPrintable(secondError));
        QVERIFY(racerWaited);  // it met the first one's write lock and waited for it
        QCOMPARE(firstNumber, QStringLiteral("RK2024070001"));
        QCOMPARE(secondNumber, QStringLiteral("RK2024070002"));
    }
};

QTEST_GUILESS_MAIN(NumberingTest)
#include "test_numbering.moc"
