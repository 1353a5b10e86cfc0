// A value worked out beside the screen: it comes back on the screen's
// thread from a connection of its own, only the latest run's value is
// delivered (a superseded statement is stopped in the engine), a run
// counts as running until its value has come back, and a
// failing statement says so instead of giving a value.

#include "app/background_value.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

class BackgroundValueTest : public QObject {
    Q_OBJECT

private slots:
    void theLatestValueComesBack() {
        TestWorld world;
        BackgroundValue::setInPlace(false);
        insertRow(world.db(), QStringLiteral("pjkctabx"),
                  {{QStringLiteral("qty"), 6}, {QStringLiteral("costprice"), 7}});
        BackgroundValue value;
        QSignalSpy ready(&value, &BackgroundValue::ready);
        value.start(world.db(), {QStringLiteral("select 1"), {}});
        value.start(world.db(), {QStringLiteral("select sum(qty*costprice) from pjkctabx where qty>:q"),
                                 {{QStringLiteral("q"), 0}}});
        QVERIFY(ready.wait(20000));
        QCOMPARE(ready.first().at(0).toDouble(), 42.0);
        QVERIFY(ready.first().at(1).toBool());
    }

    // A scan that would run for hours is stopped when a newer query starts;
    // without the cancel its thread would still be counting.
    void aSupersededScanIsStopped() {
        TestWorld world;
        BackgroundValue::setInPlace(false);
        BackgroundValue value;
        QSignalSpy ready(&value, &BackgroundValue::ready);
        LogCapture log;
        value.start(world.db(), {QStringLiteral("with recursive c(x) as (select 1 union all select x+1 from c "
                                                "where x<1000000000000) select count(*) from c"),
                                 {}});
        // The long statement is under way before the newer query comes.
        QTRY_COMPARE_WITH_TIMEOUT(BackgroundValue::statementsRunning(), 1, 20000);
        value.start(world.db(), {QStringLiteral("select 5"), {}});
        QVERIFY(ready.wait(20000));
        QCOMPARE(ready.first().at(0).toInt(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(BackgroundValue::runsAlive(), 0, 60000);
        QCOMPARE(ready.count(), 1);
    }

    // A run whose thread has finished still runs for the screen until its
    // answer has reached the screen's thread.
    void runningUntilTheAnswerArrives() {
        TestWorld world;
        BackgroundValue::setInPlace(false);
        BackgroundValue value;
        QSignalSpy ready(&value, &BackgroundValue::ready);
        value.start(world.db(), {QStringLiteral("select 3"), {}});
        // No event is processed while the worker finishes.
        QElapsedTimer waited;
        waited.start();
        while (BackgroundValue::runsAlive() > 0 && waited.elapsed() < 20000)
            QThread::msleep(1);
        QCOMPARE(BackgroundValue::runsAlive(), 0);
        QVERIFY(value.isRunning());
        QCOMPARE(ready.count(), 0);
        QVERIFY(ready.wait(20000));
        QVERIFY(!value.isRunning());
    }

    void aFailureIsReported() {
        TestWorld world;
        BackgroundValue::setInPlace(false);
        BackgroundValue value;
        QSignalSpy ready(&value, &BackgroundValue::ready);
        LogCapture log;
        value.start(world.db(), {QStringLiteral("select nothing from nowhere"), {}});
        QVERIFY(ready.wait(20000));
        QVERIFY(!ready.first().at(1).toBool());
    }
};

QTEST_MAIN(BackgroundValueTest)
#include "test_background_value.moc"
