#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kqup {

class Prompter;
class UpdateJob;

// Shown when the update cannot be completed. The second sentence sends the
// user to the maker's support when retrying does not help.
inline const QString kUpdateFailedMessage =
    QStringLiteral("更新失败，请稍后再尝试升级。\n\n如多次更新失败，请与软件服务商联系。");

// Shown when the server offers a release that is not newer than the
// installed program: %1 the offered version, %2 the installed one.
inline const QString kNotNewerMessage = QStringLiteral("服务器上的版本 %1 并不比已安装的版本 %2 新，无需更新。");

// The updater's only window (object name "Form1"): a background picture, a
// progress bar, a status line and the buttons "开始更新" and "取消". It waits
// until the user starts the update and runs it (the window keeps painting
// while it downloads, and "取消" stops the download); it ends the program
// either way, with an exit status that tells what happened. It has no close
// box, and cannot be closed while an update is running.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    UpdateWindow(QString programDir, Prompter& prompter, QWidget* parent = nullptr);
    ~UpdateWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startUpdate();
    void cancelUpdate();
    void endProgram(int exitStatus);
    void showDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void showUnpacking();
    void centreOnScreen();

    QString m_programDir;
    Prompter& m_prompter;
    QPointer<UpdateJob> m_job;  // while an update runs
    bool m_ended = false;

    QLabel* m_background;
    QProgressBar* m_progressBar;
    QLabel* m_statusLabel;
    QPushButton* m_startButton;
    QPushButton* m_cancelButton;
};

}  // namespace kqup
