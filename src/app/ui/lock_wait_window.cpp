#include "app/ui/lock_wait_window.h"
#include "app/ui/guard.h"
#include "app/ui/real_seams.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {
bool onProgramThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

bool LockWaitWindow::keepWaiting(int waitedMs) {
    if (!onProgramThread())
        return true;
    if (!m_window && waitedMs >= showAfterMs)
        show();
    // Before the window shows, the person's input waits for the posting;
    // while it shows, it blocks every other window, so only it takes input.
    QCoreApplication::processEvents(m_window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_givenUp;
}

void LockWaitWindow::finished() {
    if (!onProgramThread())
        return;
    delete m_window;
    m_givenUp = false;
}

void LockWaitWindow::show() {
    auto* window = new QDialog(activeDialogParent());
    window->setObjectName(QStringLiteral("lockWait"));
    window->setWindowTitle(QStringLiteral("请稍候"));
    window->setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(QStringLiteral("另一台电脑正在保存单据，请稍候…"), window);
    auto* busy = new QProgressBar(window);
    busy->setRange(0, 0);
    auto* cancel = new QPushButton(QStringLiteral("取消"), window);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    layout->addWidget(busy);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    ui::on(cancel, &QPushButton::clicked, window, [this] { m_givenUp = true; });
    // Closing the window (Esc, the title bar) gives up as well.
    ui::on(window, &QDialog::rejected, window, [this] { m_givenUp = true; });
    m_window = window;
    window->show();
}
