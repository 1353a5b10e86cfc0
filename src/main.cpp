// garage: the workshop management program.

#include "app/ui/login_window.h"
#include "app/ui/main_window.h"
#include "app/ui/real_seams.h"
#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QApplication>
#include <QFileInfo>

// The program's version, read back from this file by FileVersionText.
[[gnu::used]] static const char fileVersionMarker[] = "GARAGE_FILE_VERSION=" GARAGE_VERSION_TEXT;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("汽车维修（含配件）管理系统 （免费版）"));
    programfolder::initialise(QApplication::arguments());
    installRealSeams();
    registerAllScreens();
    (void)fileVersionMarker;

    Tdm data;
    if (!QFileInfo(programfolder::file(QString::fromLatin1(Tdm::fileName))).isFile() ||
        !data.open(programfolder::path())) {
        seams::inform(QStringLiteral("数据文件不存在，请重新安装本软件。\n如有疑问，请与软件服务商联系。"),
                      MessageIcon::Error);
        return 1;
    }
    setDm(&data);

    TXT_dlFrm login;
    if (!login.prepare() || login.exec() != QDialog::Accepted || !login.loginSucceeded())
        return 0;

    TFrm mainWindow;
    mainWindow.show();
    const int code = app.exec();
    setDm(nullptr);
    return code;
}
