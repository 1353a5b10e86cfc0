#pragma once

#include "updater_settings.h"

#include <QObject>
#include <QString>

namespace kqup {

// Where an update stopped. Only the tests and the diagnostic output tell these
// apart; the user sees one failure message for all of them.
enum class UpdateError {
    None,
    NotConfigured, // no server address or no public key in garage.ini
    Download,      // server unreachable or the archive not delivered
    Signature,     // signature missing, malformed or not made by the maker's key
    Archive,       // damaged archive or wrong password
    UnsafeEntry,   // an entry that would land outside the program folder
    Install,       // a file could not be written or replaced
};

// The whole update: download the release archive and its signature, check the
// signature, unpack into a staging folder and move the files into place.
// Nothing in the program folder changes unless the archive is authentic and
// every file can be installed; a failure at any step leaves the folder as it
// was (only a leftover kqupz.zip from an earlier run is removed first).
class UpdateJob : public QObject {
    Q_OBJECT
public:
    static constexpr char kArchiveFileName[] = "kqupz.zip";
    static constexpr char kArchiveServerPath[] = "/mfupdate/kqupz.zip";
    static constexpr char kSignatureSuffix[] = ".minisig";
    // Prefix of the working folder made inside the program folder.
    static constexpr char kWorkFolderPrefix[] = ".kqup-work-";

    explicit UpdateJob(UpdaterSettings settings, QObject *parent = nullptr);

    UpdateError run();
    QString errorDetail() const { return m_errorDetail; }

signals:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    // The archive is authentic and is now being unpacked and installed.
    void unpackStarted();

private:
    UpdateError fail(UpdateError error, const QString &detail);

    UpdaterSettings m_settings;
    QString m_errorDetail;
};

} // namespace kqup
