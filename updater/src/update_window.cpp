#include "update_window.h"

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
static void initialiseWindowResources()
{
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

QPushButton *makeButton(const QString &objectName, const QString &text, const QRect &geometry,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TForm1::TForm1(QString programDir, Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_programDir(std::move(programDir))
    , m_prompter(prompter)
{
    initialiseWindowResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zorvane软件更新"));
    setFixedSize(454, 142);
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                            QStringLiteral("Noto Sans CJK SC")});
    windowFont.setPixelSize(12);
    setFont(windowFont);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 454, 142);
    Image1->setPixmap(QPixmap(QStringLiteral(":/kqup/background.png")));
    Image1->setScaledContents(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(124, 85, 313, 6);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();

    labts = new QLabel(kDownloadingText, this);
    labts->setObjectName(QStringLiteral("labts"));
    labts->setGeometry(124, 99, 150, 18);
    QFont statusFont = windowFont;
    statusFont.setPixelSize(13);
    labts->setFont(statusFont);
    labts->setStyleSheet(QStringLiteral("color: blue;"));
    labts->hide();

    btnmmqk = makeButton(QStringLiteral("btnmmqk"), QStringLiteral("开始更新"),
                         QRect(281, 102, 100, 25), this);
    btnqx = makeButton(QStringLiteral("btnqx"), QStringLiteral("取消"), QRect(387, 102, 50, 25),
                       this);
    connect(btnmmqk, &QPushButton::clicked, this, &TForm1::btnmmqkClick);
    connect(btnqx, &QPushButton::clicked, this, &TForm1::btnqxClick);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_updating)
        labts->hide();
    centreOnScreen();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing in the middle of an installation would leave it half done.
    if (m_updating)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TForm1::centreOnScreen()
{
    const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void TForm1::btnqxClick()
{
    close();
    m_prompter.endProgram();
}

void TForm1::btnmmqkClick()
{
    m_updating = true;
    btnmmqk->setEnabled(false);
    btnqx->setEnabled(false);
    labts->setText(kDownloadingText);
    labts->show();
    ProgressBar1->show();
    repaint();

    UpdateJob job(loadSettings(m_programDir));
    connect(&job, &UpdateJob::downloadProgress, this, &TForm1::showDownloadProgress);
    connect(&job, &UpdateJob::unpackStarted, this, &TForm1::showUnpacking);
    const UpdateError error = job.run();
    m_updating = false;

    if (error == UpdateError::None) {
        close();
    } else {
        // There is no log file; the reason goes to the diagnostic output
        // for whoever starts kqup from a terminal.
        qWarning().noquote() << "kqup: update failed:" << job.errorDetail();
        m_prompter.information(this, QStringLiteral("提示"), kUpdateFailedMessage);
    }
    m_prompter.endProgram();
}

void TForm1::showDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal < 0) {
        // Size not announced by the server: a busy indicator instead.
        ProgressBar1->setRange(0, 0);
        return;
    }
    // QProgressBar counts in int; very large downloads are shown in coarser units.
    const qint64 unit = bytesTotal / std::numeric_limits<int>::max() + 1;
    ProgressBar1->setRange(0, int(bytesTotal / unit));
    ProgressBar1->setValue(int(bytesReceived / unit));
}

void TForm1::showUnpacking()
{
    labts->setText(kUnpackingText);
    repaint();
}

} // namespace kqup
