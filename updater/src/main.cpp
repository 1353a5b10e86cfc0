/*
 * Starts the updater. It sets up the Qt application, finds the program folder from the arguments,
 * and lets prepareStart decide, given the lock and a file mover, whether to exit with a status or
 * open the update window. When the window's event loop ends, restartsProgram decides whether the
 * program is started again.
 */
#include "file_system.h"
#include "prompter.h"
#include "qt_chinese.h"
#include "update_window.h"
#include "updater_settings.h"
#include "updater_start.h"

#include <QApplication>
#include <QLockFile>
#include <QProcess>

// The file version of kqup, readable from the executable file by the main
// program, which looks for the text after the marker.
[[gnu::used]] static const char kFileVersionMarker[] = "GARAGE_FILE_VERSION=" KQUP_FILE_VERSION;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("数据更新"));
    QApplication::setApplicationVersion(QStringLiteral(KQUP_FILE_VERSION));
    kqup::installQtChinese();

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString programDir = kqup::programDirectory(arguments);
    kqup::MessageBoxPrompter prompter;
    kqup::FileMover mover;
    // Created here so the lock object lives until main returns, not just through prepareStart.
    QLockFile lock(kqup::lockFilePath(programDir));
    const kqup::StartDecision start = kqup::prepareStart(arguments, programDir, lock, prompter, mover);
    if (!start.openWindow)
        return start.exitStatus;

    kqup::UpdateWindow window(programDir, prompter);
    window.show();
    const int status = app.exec();
    if (kqup::restartsProgram(start, status))
        QProcess::startDetached(kqup::programFile(programDir), {});
    return status;
}
