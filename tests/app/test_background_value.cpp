// A value worked out beside the screen: it comes back on the screen's
// thread from a connection of its own, only the latest run's value is
// delivered, and a failing statement says so instead of giving a value.

#include "app/background_value.h"
#include "support/test_support.h"

#include <QSignalSpy>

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
