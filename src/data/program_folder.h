#pragma once
// The program folder: every file the program reads or writes lies in it.
// By default it is the folder of the running executable; the command-line
// option --folder DIR or the environment variable GARAGE_PROGRAM_DIR names
// another (tests use this to give each run a fresh folder).

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace programfolder {
// Chooses the folder from the arguments, the environment or the executable.
void initialise(const QStringList& arguments);
void set(const QString& folder);
QString path();
QString file(const QString& name);
}  // namespace programfolder

// garage.ini in the program folder: settings that are not business data.
//   [update]   server = base address of the update server (empty: no update check)
//   [database] password = the database password kept for a server connection
namespace appsettings {
std::unique_ptr<QSettings> open();
QString updateServer();
}  // namespace appsettings
