#pragma once

#include "file_system.h"
#include "release_version.h"
#include "updater_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kqup {

class HttpDownload;
class MinisignSignature;

// Where an update stopped. Only the tests, the exit status and the
// diagnostic output tell most of these apart; the user sees one failure
// message for nearly all of them.
enum class UpdateError {
    None,
    NotConfigured,  // no server address or no public key in garage.ini
    Download,       // server unreachable, too slow, or the archive not delivered
    TooLarge,       // the archive or the unpacked files are larger than allowed
    Signature,      // signature missing, malformed or not made by the maker's key
    Version,        // the signed release names no version, or the installed one is unknown
    NotNewer,       // the release is not newer than the installed program
    Archive,        // damaged archive or wrong password
    UnsafeEntry,    // an entry that would land outside the program folder
    NoSpace,        // the unpacked files would not fit on the disk
    Install,        // a file could not be placed; everything was put back
    Incomplete,     // a file could not be placed, and putting everything back
                    // failed too; the journal is kept for the next start
    Cancelled,      // the user cancelled the download
};

// The whole update:
//  1. the signature is downloaded and its trusted comment checked; the
//     release it names must be newer than the installed program (the file
//     version of garage), so an older, validly signed release is never
//     installed again;
//  2. the archive is streamed into a working folder inside the program
//     folder, within a size limit, an idle time-out and an overall deadline;
//  3. the archive is checked against the signature;
//  4. it is unpacked into the working folder within a size limit and the free
//     space;
//  5. the files are moved into place under an install journal (see
//     FileInstaller), so that even a crash leaves nothing half done.
// Nothing in the program folder changes unless the archive is authentic and
// every file can be installed; a failure at any step leaves the folder as it
// was (only a kqupz.zip left by an older updater is removed first).
class UpdateJob : public QObject {
    Q_OBJECT
public:
    static constexpr char kArchiveFileName[] = "kqupz.zip";
    static constexpr char kArchiveServerPath[] = "/mfupdate/kqupz.zip";
    static constexpr char kSignatureSuffix[] = ".minisig";

    // mover is used for every move into place and back; null: plain renames.
    explicit UpdateJob(UpdaterSettings settings, FileMover* mover = nullptr, QObject* parent = nullptr);
    ~UpdateJob() override;

    UpdateError run();
    QString errorDetail() const { return m_errorDetail; }
    // Known once the signature has been read (for the NotNewer message).
    QString releaseVersion() const { return m_releaseVersion; }
    QString installedVersion() const { return m_installedVersion; }

    // Stops a running download; run() then returns Cancelled. Once the
    // archive is authentic and being installed, cancelling has no effect.
    void cancel();

signals:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    // The archive is authentic and is now being unpacked and installed.
    void unpackStarted();

private:
    UpdateError fail(UpdateError error, const QString& detail);
    UpdateError runInWorkFolder(const QString& workFolderName, HttpDownload& download,
                                const MinisignSignature& signature);

    UpdaterSettings m_settings;
    FileMover m_plainMover;
    FileMover* m_mover;
    QPointer<HttpDownload> m_download;
    bool m_cancelled = false;
    bool m_installing = false;
    QString m_errorDetail;
    QString m_releaseVersion;
    QString m_installedVersion;
};

}  // namespace kqup
