#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kqup {

class Prompter;

// Shown when the update cannot be completed. The second sentence sends the
// user to the maker's support when retrying does not help.
inline const QString kUpdateFailedMessage =
    QStringLiteral("更新失败，请稍后再尝试升级。\n\n如多次更新失败，请与软件服务商联系。");

// The updater's only window: a background picture, a progress bar, a status
// line and the buttons "开始更新" and "取消". It waits until the user starts
// the update, runs it (the window keeps painting while it downloads) and ends
// the program either way. It has no close box, and cannot be closed while an
// update is running.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(QString programDir, Prompter &prompter, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnmmqkClick();
    void btnqxClick();
    void showDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void showUnpacking();
    void centreOnScreen();

    QString m_programDir;
    Prompter &m_prompter;
    bool m_updating = false;

    QLabel *Image1;
    QProgressBar *ProgressBar1;
    QLabel *labts;
    QPushButton *btnmmqk;
    QPushButton *btnqx;
};

} // namespace kqup
