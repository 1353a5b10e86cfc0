/*
 * Runs the exit steps in order: confirmation, reading the backup setting, checking its folder,
 * then the backup behind a wait panel. Each question lets the person choose between ending and
 * staying. A database error while reading the setting counts as the backup being switched off.
 */
#include "shell/ui/exit_procedure.h"
#include "app/exit_backup.h"
#include "app/permissions.h"
#include "app/ui/company_info_screen.h"
#include "app/ui/explanation_window.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "data/seams.h"
#include "shell/ui/screen_lock_window.h"
#include "shell/ui/splash_window.h"

#include <QApplication>

namespace {

// The backup folder is set on the parameters screen, which is saved for every
// workstation: an operator without that right is told whom to ask instead.
ExitDecision leaveWithoutParametersRight() {
    QStringList holders;
    try {
        // A failed read leaves the list empty, so the message names the administrator instead.
        holders = exitbackup::folderKeepers(dm());
    } catch (const SqlError&) {
    }
    const QString whom = holders.isEmpty() ? QStringLiteral("管理员") : holders.join(QStringLiteral("、"));
    const bool leave = seams::confirm(QStringLiteral("exit.backupFolderNoRight"),
                                      QStringLiteral("您没有“系统参数”权限，不能设置备份目录，请联系%1重新设置。\n\n"
                                                     "本次不备份直接退出吗？（确认---直接退出，取消---返回系统）")
                                          .arg(whom),
                                      QStringLiteral("提示"), MessageIcon::Warning);
    return leave ? ExitDecision::End : ExitDecision::Stay;
}

}  // namespace

ExitDecision runExitProcedure(QWidget* parent, bool fromClose, const std::function<void()>& openParameters) {
    if (!seams::confirm(QStringLiteral("exit.confirm"), QStringLiteral("确定退出吗？"), QStringLiteral("警告"),
                        MessageIcon::Warning))
        return ExitDecision::Stay;
    exitbackup::Setting setting;
    try {
        setting = exitbackup::setting(dm());
    } catch (const SqlError&) {
        // An unreadable setting means no backup, and the program ends without one.
        setting.enabled = false;
    }
    if (!setting.enabled)
        return ExitDecision::End;

    if (!exitbackup::folderExists(setting.folder)) {
        if (!seams::confirm(QStringLiteral("exit.backupFolderMissing"),
                            QStringLiteral("备份目录不存在，请重新设置。（确认---重新设置，取消---直接退出）")))
            return ExitDecision::End;
        // Without right H02 the person cannot fix the folder, so they are only asked whether to
        // leave without a backup.
        if (!permissions::currentHolds(QStringLiteral("H02")))
            return leaveWithoutParametersRight();
        if (openParameters)
            openParameters();
        // Once openParameters returns, a close of the main window ends the program with no backup,
        // while an exit from the menu stays so the person can try again.
        return fromClose ? ExitDecision::End : ExitDecision::Stay;
    }

    Outcome done;
    {
        // The panel is shown, painted and given a pass of pending events before the backup blocks
        // the thread, so it is visible during the copy. The inner scope removes it before any
        // failure question appears.
        WaitPanel wait(parent);
        if (parent)
            wait.move(parent->geometry().center() - QPoint(wait.width() / 2, wait.height() / 2));
        wait.show();
        wait.repaint();
        QApplication::processEvents();
        done = exitbackup::backup(dm(), exitbackup::backupPath(setting.folder, seams::clock().now()));
    }
    if (done)
        return ExitDecision::End;
    const bool leave =
        seams::confirm(QStringLiteral("exit.backupFailed"),
                       done.message + QStringLiteral("\n如有疑问，请与软件服务商联系。\n\n"
                                                     "是否不备份直接退出？（确认---直接退出，取消---返回系统）"),
                       QStringLiteral("提示"), MessageIcon::Error);
    return leave ? ExitDecision::End : ExitDecision::Stay;
}
