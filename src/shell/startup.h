#pragma once
// The start-up sequence of the program, from the installation check to the
// one-shot timers of the main window. The windows it needs (sign-in, splash,
// the main window's panes and timers) are behind StartupUi, and the update
// server behind Fetcher, so the whole sequence runs in tests without a
// network or a screen.

#include "data/database.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace startup {

// Plain HTTP GET against the update server.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    // The body of a successful answer (status 2xx), or nothing on any error,
    // error status or time-out.
    virtual std::optional<QByteArray> get(const QString& path) = 0;
};

// Fetcher over Qt Network with a short time-out, so an unreachable server
// delays the start by a few seconds at most.
class HttpFetcher : public Fetcher {
public:
    explicit HttpFetcher(const QString& baseAddress, int timeoutMs = 3000);
    std::optional<QByteArray> get(const QString& path) override;

private:
    QString m_base;
    int m_timeoutMs;
};

// The published version in an answer of /razoda/mfver.z (ini text, section
// info, key wxver), trimmed; empty when the answer holds no version made of
// decimal numbers joined by points.
QString publishedVersion(const QByteArray& answer);

// Update check: true when the server published a version that differs from
// ours (the updater must then take over). The answer is kept as mfver.ini
// only while it is read and is always deleted afterwards.
// Only an update that the updater can verify counts: garage.ini must name the
// maker's public key ([update] public_key).
bool updateAvailable(Fetcher* fetcher, const QString& ownVersion);
bool updatesCanBeVerified();

// The notice line: downloads /razoda/keloreadme.z and, when the answer holds
// the notice, makes it the new keloreadme.ini; then reads xx/xxsm from the
// local file. Nothing when keloreadme.ini is missing.
std::optional<QString> noticeLine(Fetcher* fetcher);

// True when the dotted version `candidate` is later than `current`
// (compared number by number; a missing number counts as 0).
bool isNewerVersion(const QString& candidate, const QString& current);

// Text of the scrolling notice in the status bar.
QString noticeText(const QString& line);

// The missing-data-file message (the program ends after it).
QString missingDataFileMessage();

// The windows and panes the sequence drives.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // Shows the sign-in window; true when an operator signed in.
    virtual bool signIn() = 0;
    virtual void showSplash() = 0;
    virtual void closeSplash() = 0;
    // The operator has signed in: status pane and menu permissions.
    virtual void operatorSignedIn() = 0;
    virtual void setNotice(const QString& text) = 0;
    // Starts the one-shot stock alarm and workbench timers.
    virtual void startTimers() = 0;
};

enum class Result { Running, MissingDataFile, UpdaterStarted, SignInCancelled, ServerUnreachable };

// Runs the sequence: database file check (opening `db` when it is not open
// yet), update check (when a fetcher is given), sign-in, splash, month
// roll-over, notice line, schema upgrade (its failures go to the log),
// timers. On UpdaterStarted the updater kqup of the program folder has been
// started; the caller ends the program on every result but Running.
Result run(Database& db, Fetcher* fetcher, StartupUi& ui, const QString& ownVersion);
// Opens the module when it is not open yet: the server database of the
// stored link when one is in use, else the embedded file of the folder.
Result openDatabase(Database& db);

}  // namespace startup
