// garage: the workshop management program.

#include "app/data_link.h"
#include "app/ui/guard.h"
#include "app/ui/key_rules.h"
#include "app/ui/keychain_secret_store.h"
#include "app/ui/qt_chinese.h"
#include "app/ui/real_seams.h"
#include "app/ui/screen_registry.h"
#include "data/connection_loss.h"
#include "data/database.h"
#include "data/program_folder.h"
#include "shell/startup.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <memory>

// The program's version in its data, for whoever reads it from the file
// (fileVersionText); the program itself knows it from its build.
[[gnu::used]] static const char fileVersionMarker[] = "GARAGE_FILE_VERSION=" GARAGE_VERSION_TEXT;

namespace {
// The last net under every event handler: the screens catch their own
// errors through ui::guarded(), and whatever still escapes one is logged and
// shown here instead of ending the program.
class GarageApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ui::reportEscapedError(e);
        }
        return false;
    }
};
}  // namespace

int main(int argc, char* argv[]) {
    GarageApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("汽车维修（含配件）管理系统 （免费版）"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own texts (file dialogs, standard buttons) in Chinese like the
    // program's, whatever the machine's locale; without the catalogue they stay English.
    installQtChinese();
    programfolder::initialise(QApplication::arguments());
    installRealSeams();
    ui::installEnterPressesButtons(&app);
    ui::installSymbolButtonTips(&app);
    KeychainSecretStore keyring;
    datalink::installSecrets(&keyring);
    registerAllScreens();
    (void)fileVersionMarker;
    // A lost server connection is told once the statement that met it is
    // done, not from inside it.
    connectionloss::setNotice([](const QString& text) {
        QMetaObject::invokeMethod(
            qApp, [text] { seams::warn(text); }, Qt::QueuedConnection);
    });

    Database data;
    setDm(&data);
    MainWindow mainWindow;
    mainWindow.show();

    // The start-up sequence runs once the main window is on the screen.
    int code = 0;
    QTimer::singleShot(0, &mainWindow, [&] {
        std::unique_ptr<startup::Fetcher> fetcher;
        const QString server = appsettings::updateServer();
        if (!server.trimmed().isEmpty())
            fetcher = std::make_unique<startup::HttpFetcher>(server);
        const startup::Result result =
            startup::run(data, fetcher.get(), mainWindow, QStringLiteral(GARAGE_VERSION_TEXT));
        if (result != startup::Result::Running) {
            code = result == startup::Result::MissingDataFile || result == startup::Result::ServerUnreachable ? 1 : 0;
            QCoreApplication::exit(code);
        }
    });
    const int exitCode = app.exec();
    setDm(nullptr);
    return code != 0 ? code : exitCode;
}
