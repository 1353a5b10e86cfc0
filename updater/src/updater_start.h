#pragma once

#include <QString>
#include <QStringList>

class QLockFile;

namespace kqup {

class FileMover;
class Prompter;

// Start with this argument, kqup only puts right an interrupted installation
// and ends; the main program starts it so when it finds the install journal.
inline constexpr char kRecoverArgument[] = "--recover";
// Started with this argument (the main program does so when it offers an
// update), kqup starts the main program again when its window closes, so the
// workshop is never left without its program: after an installation with
// the new release, after a refusal, a failure or "取消" with the old one.
inline constexpr char kRestartArgument[] = "--restart";

inline const QString kAlreadyRunningMessage = QStringLiteral("更新程序已经在运行。");
inline const QString kRecoveryFinishedMessage = QStringLiteral("上次中断的更新已经完成。\n\n请重新启动程序。");
inline const QString kRecoveryUndoneMessage =
    QStringLiteral("上次中断的更新已经撤销，程序保持更新前的版本。\n\n请重新启动程序。");
inline const QString kRecoveryFailedMessage =
    QStringLiteral("上次中断的更新既无法完成也无法撤销，请不要删除程序文件夹中的任何文件，"
                   "并与软件服务商联系。");

struct StartDecision {
    bool openWindow = false;
    int exitStatus = 0;  // when the window does not open
    bool restartProgram = false;
};

// True when the main program is to be started again after the window ended
// with the status: asked for, and the program folder is whole (an
// installation that could not be put right leaves it to the next start of
// kqup).
bool restartsProgram(const StartDecision& start, int exitStatus);
// The main program of the folder.
QString programFile(const QString& programDir);

// The lock file that keeps a second kqup off the program folder.
QString lockFilePath(const QString& programDir);

// What kqup does first, before its window opens: takes the program folder's
// lock (held as long as lock lives), finishes or undoes an installation that
// was interrupted, and removes working folders left behind. Then the window
// opens, unless the arguments ask for the recovery alone, the lock is taken,
// or the interrupted installation could not be put right (a new update must
// not start on top of it). The arguments are "--recover" and "--folder DIR"
// (already resolved into programDir); any other ends kqup with status 1.
StartDecision prepareStart(const QStringList& arguments, const QString& programDir, QLockFile& lock, Prompter& prompter,
                           FileMover& mover);

}  // namespace kqup
