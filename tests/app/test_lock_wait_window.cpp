// The window a posting shows while it waits for the write lock another
// workstation holds: nothing for a short wait, then a note with 取消 that
// blocks the other windows; 取消 or closing it gives the wait up, and the
// note goes when the wait ends. A background thread's wait shows nothing.

#include "app/ui/lock_wait_window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QThread>

namespace {
QDialog* shownNote() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("lockWait") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}
}  // namespace

class LockWaitWindowTest : public QObject {
    Q_OBJECT

private slots:
    void waitIsShownAndCanBeGivenUp_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "cancel";
        QTest::newRow("window closed") << "close";
    }
    void waitIsShownAndCanBeGivenUp() {
        QFETCH(QString, how);
        LockWaitWindow wait;
        QVERIFY(wait.keepWaiting(LockWaitWindow::showAfterMs - 100));
        QVERIFY(!shownNote());
        QVERIFY(wait.keepWaiting(LockWaitWindow::showAfterMs));
        QDialog* note = shownNote();
        QVERIFY(note);
        QCOMPARE(note->windowModality(), Qt::ApplicationModal);
        QVERIFY(note->findChild<QLabel*>()->text().startsWith(QStringLiteral("另一台电脑正在保存单据")));
        QVERIFY(wait.keepWaiting(LockWaitWindow::showAfterMs + 200));  // still waiting
        if (how == QLatin1String("cancel"))
            click(note, QStringLiteral("btnCancel"));
        else
            note->reject();
        QVERIFY(!wait.keepWaiting(LockWaitWindow::showAfterMs + 400));
        wait.finished();
        QVERIFY(!shownNote());
        // The next wait starts afresh.
        QVERIFY(wait.keepWaiting(0));
        wait.finished();
    }

    void backgroundThreadWaitsQuietly() {
        LockWaitWindow wait;
        bool kept = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            kept = wait.keepWaiting(LockWaitWindow::showAfterMs * 4);
            wait.finished();
        }));
        worker->start();
        QVERIFY(worker->wait(30000));
        QVERIFY(kept);
        QVERIFY(!shownNote());
    }
};

QTEST_MAIN(LockWaitWindowTest)
#include "test_lock_wait_window.moc"
