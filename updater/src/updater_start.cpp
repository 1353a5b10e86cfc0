/*
 * Decides at start whether the updater window opens. It reads the arguments first, then takes the
 * folder lock, then recovers an interrupted installation, so that recovery only ever runs under
 * the lock. The resulting StartDecision carries the window choice, the exit status to use when the
 * window stays shut, and the restart flag. restartsProgram later weighs that flag against the
 * status the window ended with.
 */
#include "updater_start.h"

#include "exit_status.h"
#include "file_installer.h"
#include "install_journal.h"
#include "prompter.h"
#include "updater_settings.h"

#include <QDebug>
#include <QDir>
#include <QLockFile>

namespace kqup {

QString lockFilePath(const QString& programDir) {
    return QDir(programDir).filePath(QString::fromLatin1(kLockFileName));
}

StartDecision prepareStart(const QStringList& arguments, const QString& programDir, QLockFile& lock, Prompter& prompter,
                           FileMover& mover) {
    const QString caption = QStringLiteral("提示");
    bool recoverOnly = false;
    bool restart = false;
    // An unknown argument returns before the lock is touched, so a bad command line changes
    // nothing. A "--folder" with no value after it counts as unknown.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String(kRecoverArgument)) {
            recoverOnly = true;
        } else if (argument == QLatin1String(kRestartArgument)) {
            restart = true;
        } else if (argument == QLatin1String(kFolderArgument) && i + 1 < arguments.size()) {
            ++i;  // the program folder, already in programDir
        } else {
            qWarning().noquote() << "kqup: unknown argument" << argument << "- usage: kqup [" << kRecoverArgument
                                 << "] [" << kFolderArgument << "FOLDER]";
            return {false, kExitFailed};
        }
    }

    // A live updater keeps its lock however long the download takes; only
    // the lock of a process that no longer runs counts as stale.
    lock.setStaleLockTime(0);
    // tryLock(0) does not wait. The lock belongs to the caller's QLockFile and stays held after
    // return for as long as that object lives.
    if (!lock.tryLock(0)) {
        prompter.information(nullptr, caption, kAlreadyRunningMessage);
        return {false, kExitFailed};
    }

    const RecoveryResult recovery = recoverInterruptedInstall(programDir, mover);
    // Failed ends with kExitUnrepaired even without "--recover". Finished and Undone show a
    // message only with "--recover"; a plain start goes on to the window silently.
    switch (recovery.outcome) {
    case RecoveryOutcome::Failed:
        qWarning().noquote() << "kqup: the interrupted installation cannot be put right:" << recovery.detail;
        prompter.information(nullptr, caption, kRecoveryFailedMessage);
        return {false, kExitUnrepaired};
    case RecoveryOutcome::Finished:
        if (recoverOnly)
            prompter.information(nullptr, caption, kRecoveryFinishedMessage);
        break;
    case RecoveryOutcome::Undone:
        qWarning().noquote() << "kqup: the interrupted installation was undone:" << recovery.detail;
        if (recoverOnly)
            prompter.information(nullptr, caption, kRecoveryUndoneMessage);
        break;
    case RecoveryOutcome::NothingToDo: break;
    }
    // With "--recover" the status is kExitInstalled for every outcome except Failed, including
    // NothingToDo.
    if (recoverOnly)
        return {false, kExitInstalled};
    return {true, kExitInstalled, restart};
}

bool restartsProgram(const StartDecision& start, int exitStatus) {
    // Started with "--restart": a window ending with kExitCancelled gives true, and one ending
    // with kExitUnrepaired gives false.
    return start.restartProgram && exitStatus != kExitUnrepaired;
}

QString programFile(const QString& programDir) { return QDir(programDir).filePath(QStringLiteral("garage")); }

}  // namespace kqup
