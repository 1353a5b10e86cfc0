#include "prompter.h"
#include "update_window.h"
#include "updater_settings.h"

#include <QApplication>

// The file version of kqup, readable from the executable file by the main
// program, which looks for the text after the marker.
[[gnu::used]] static const char kFileVersionMarker[] = "GARAGE_FILE_VERSION=" KQUP_FILE_VERSION;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("数据更新"));
    QApplication::setApplicationVersion(QStringLiteral(KQUP_FILE_VERSION));

    kqup::MessageBoxPrompter prompter;
    kqup::TForm1 form(kqup::programDirectory(), prompter);
    form.show();
    return app.exec();
}
