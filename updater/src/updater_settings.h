#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kqup {

// Password of the release archives when garage.ini does not name one. It
// keeps nobody out (every installation knows it); what makes an update
// trustworthy is the signature. A maker who changes the archive password
// writes the new one into the setting, not into the program.
inline constexpr char kDefaultArchivePassword[] = "pw7mantra4hq2";

// Name of the settings file shared with the main program.
inline constexpr char kSettingsFileName[] = "garage.ini";

// Bounds of an update. The defaults are generous for a release of this
// program (tens of megabytes) and still keep a hostile or broken server from
// filling the disk or keeping the updater busy for ever; tests set small ones.
struct UpdateLimits {
    qint64 maxArchiveBytes = 256LL * 1024 * 1024;
    qint64 maxSignatureBytes = 16 * 1024;
    // Sum of the sizes of the unpacked files.
    qint64 maxUnpackedBytes = 512LL * 1024 * 1024;
    // A transfer with no data for this long is given up.
    int idleTimeoutMs = 60'000;
    // The archive must have arrived after this long; the signature sooner.
    int archiveDeadlineMs = 30 * 60'000;
    int signatureDeadlineMs = 60'000;
    // Bytes free on the program folder's disk; a function so that tests can
    // pretend a full disk. -1 when unknown.
    std::function<qint64(const QString& folder)> freeBytes;
};

// What the updater needs to know before it may touch anything. All of it
// comes from garage.ini in the program folder, except the limits.
struct UpdaterSettings {
    QString programDir;       // folder whose files the update replaces
    QString serverAddress;    // base address of the update server, e.g. http://host:8080
    QString archivePassword;  // password of the release archive
    QString publicKey;        // the maker's minisign public key (base64 line of the .pub file)
    UpdateLimits limits;
};

// Names the program folder on the command line: "--folder DIR". The main
// program passes it when it starts a kqup that does not lie in the program
// folder (a copy left in a working folder by an interrupted installation).
inline constexpr char kFolderArgument[] = "--folder";

// The folder named by "--folder DIR" among the arguments; else the one
// KQUP_PROGRAM_DIR names (used by tests and by makers trying a release
// against a copy); else the folder of the running kqup.
QString programDirectory(const QStringList& arguments = {});

// Reads [update] server, archive_password and public_key from garage.ini in
// programDir. Missing values stay empty, except the archive password.
UpdaterSettings loadSettings(const QString& programDir);

// Free bytes of the disk that holds folder, -1 when unknown.
qint64 freeDiskBytes(const QString& folder);

}  // namespace kqup
