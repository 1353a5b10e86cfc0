#pragma once

#include <QString>

namespace kqup {

// Password of the release archives when garage.ini does not name one. The
// shipped garage.ini carries the same value; a maker who changes the archive
// password changes the setting, not the program.
inline constexpr char kDefaultArchivePassword[] = "pw7mantra4hq2";

// Name of the settings file shared with the main program.
inline constexpr char kSettingsFileName[] = "garage.ini";

// What the updater needs to know before it may touch anything. All of it
// comes from garage.ini in the program folder.
struct UpdaterSettings {
    QString programDir;      // folder whose files the update replaces
    QString serverAddress;   // base address of the update server, e.g. http://host:8080
    QString archivePassword; // password of the release archive
    QString publicKey;       // the maker's minisign public key (base64 line of the .pub file)
};

// The folder of the running kqup, unless KQUP_PROGRAM_DIR names another one
// (used by tests and by makers trying a release against a copy).
QString programDirectory();

// Reads [update] server, archive_password and public_key from garage.ini in
// programDir. Missing values stay empty, except the archive password.
UpdaterSettings loadSettings(const QString &programDir);

} // namespace kqup
