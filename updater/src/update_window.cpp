#include "update_window.h"

#include "exit_status.h"
#include "prompter.h"
#include "update_job.h"
#include "updater_settings.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <limits>

// Outside any namespace, as Qt requires: registers the picture, which lives
// in a static library and would otherwise not be linked in.
static void initialiseWindowResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(kqup);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace kqup {

namespace {

const QString kDownloadingText = QStringLiteral("正在下载，请稍后……");
const QString kUnpackingText = QStringLiteral("正在更新，请稍后……");

QPushButton* makeButton(const QString& objectName, const QString& text, const QRect& geometry, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

UpdateWindow::UpdateWindow(QString programDir, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_programDir(std::move(programDir)), m_prompter(prompter) {
    initialiseWindowResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zorvane软件更新"));
    setFixedSize(454, 142);
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    windowFont.setPixelSize(12);
    setFont(windowFont);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setGeometry(0, 0, 454, 142);
    m_background->setPixmap(QPixmap(QStringLiteral(":/kqup/background.png")));
    m_background->setScaledContents(true);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setGeometry(124, 85, 313, 6);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->hide();

    m_statusLabel = new QLabel(kDownloadingText, this);
    m_statusLabel->setObjectName(QStringLiteral("labts"));
    m_statusLabel->setGeometry(124, 99, 150, 18);
    QFont statusFont = windowFont;
    statusFont.setPixelSize(13);
    m_statusLabel->setFont(statusFont);
    m_statusLabel->setStyleSheet(QStringLiteral("color: blue;"));
    m_statusLabel->hide();

    m_startButton = makeButton(QStringLiteral("btnmmqk"), QStringLiteral("开始更新"), QRect(281, 102, 100, 25), this);
    m_cancelButton = makeButton(QStringLiteral("btnqx"), QStringLiteral("取消"), QRect(387, 102, 50, 25), this);
    connect(m_startButton, &QPushButton::clicked, this, &UpdateWindow::startUpdate);
    connect(m_cancelButton, &QPushButton::clicked, this, &UpdateWindow::cancelUpdate);
}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_job)
        m_statusLabel->hide();
    centreOnScreen();
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    // Closing in the middle of an installation would leave it half done.
    if (m_job) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Closed by the window manager before anything started: as "取消".
    if (!m_ended)
        endProgram(kExitCancelled);
}

void UpdateWindow::centreOnScreen() {
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void UpdateWindow::endProgram(int exitStatus) {
    m_ended = true;
    m_prompter.endProgram(exitStatus);
}

void UpdateWindow::cancelUpdate() {
    if (m_job) {
        // The download stops; startUpdate then ends the program.
        m_job->cancel();
        return;
    }
    m_ended = true;
    close();
    endProgram(kExitCancelled);
}

void UpdateWindow::startUpdate() {
    m_startButton->setEnabled(false);
    // "取消" stays usable while the archive downloads.
    m_statusLabel->setText(kDownloadingText);
    m_statusLabel->show();
    m_progressBar->show();
    repaint();

    UpdateJob job(loadSettings(m_programDir));
    m_job = &job;
    connect(&job, &UpdateJob::downloadProgress, this, &UpdateWindow::showDownloadProgress);
    connect(&job, &UpdateJob::unpackStarted, this, &UpdateWindow::showUnpacking);
    const UpdateError error = job.run();
    m_job = nullptr;
    m_cancelButton->setEnabled(false);

    switch (error) {
    case UpdateError::None:
        m_ended = true;
        close();
        endProgram(kExitInstalled);
        return;
    case UpdateError::Cancelled:
        m_ended = true;
        close();
        endProgram(kExitCancelled);
        return;
    case UpdateError::NotNewer:
        m_prompter.information(this, QStringLiteral("提示"),
                               kNotNewerMessage.arg(job.releaseVersion(), job.installedVersion()));
        endProgram(kExitNotNewer);
        return;
    default: break;
    }
    // There is no log file; the reason goes to the diagnostic output for
    // whoever starts kqup from a terminal.
    qWarning().noquote() << "kqup: update failed:" << job.errorDetail();
    m_prompter.information(this, QStringLiteral("提示"), kUpdateFailedMessage);
    endProgram(error == UpdateError::Incomplete ? kExitUnrepaired : kExitFailed);
}

void UpdateWindow::showDownloadProgress(qint64 bytesReceived, qint64 bytesTotal) {
    if (bytesTotal < 0) {
        // Size not announced by the server: a busy indicator instead.
        m_progressBar->setRange(0, 0);
        return;
    }
    // QProgressBar counts in int; very large downloads are shown in coarser units.
    const qint64 unit = bytesTotal / std::numeric_limits<int>::max() + 1;
    m_progressBar->setRange(0, int(bytesTotal / unit));
    m_progressBar->setValue(int(bytesReceived / unit));
}

void UpdateWindow::showUnpacking() {
    // The archive is authentic and is being installed: no way back now.
    m_cancelButton->setEnabled(false);
    m_statusLabel->setText(kUnpackingText);
    repaint();
}

}  // namespace kqup
