/*
 * Keeps the program folder in one process-wide string and builds file paths and the settings file
 * from it. The first call to path() chooses a folder if none is set yet; set() always stores the
 * folder as an absolute path.
 */
#include "data/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_folder;
}

namespace programfolder {

void initialise(const QStringList& arguments) {
    // The option needs a following argument: a trailing "--folder" with nothing after it is passed
    // over in favour of the environment.
    const int at = int(arguments.indexOf(QStringLiteral("--folder")));
    if (at >= 0 && at + 1 < arguments.size()) {
        set(arguments.at(at + 1));
        return;
    }
    const QString fromEnv = qEnvironmentVariable("GARAGE_PROGRAM_DIR");
    if (!fromEnv.isEmpty()) {
        set(fromEnv);
        return;
    }
    set(QCoreApplication::applicationDirPath());
}

void set(const QString& folder) { g_folder = QDir(folder).absolutePath(); }

QString path() {
    // With nothing set yet this initialises from no arguments, so only the environment variable or
    // the executable's folder can apply.
    if (g_folder.isEmpty())
        initialise({});
    return g_folder;
}

QString file(const QString& name) { return QDir(path()).filePath(name); }

}  // namespace programfolder

namespace appsettings {

std::unique_ptr<QSettings> open() {
    return std::make_unique<QSettings>(programfolder::file(QStringLiteral("garage.ini")), QSettings::IniFormat);
}

QString updateServer() { return open()->value(QStringLiteral("update/server")).toString().trimmed(); }

}  // namespace appsettings
