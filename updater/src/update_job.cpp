#include "update_job.h"

#include "archive_unpacker.h"
#include "file_installer.h"
#include "http_download.h"
#include "minisign_signature.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace kqup {

namespace {

// The server address from the settings with the given path appended; an
// empty URL when the address is not a usable http or https address.
QUrl serverUrl(const QString &serverAddress, const QString &path)
{
    QUrl url(serverAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// Removes the downloaded archive again when the update does not complete.
class ArchiveFileGuard {
public:
    explicit ArchiveFileGuard(QString path) : m_path(std::move(path)) {}
    ~ArchiveFileGuard()
    {
        if (m_armed)
            QFile::remove(m_path);
    }
    void arm() { m_armed = true; }
    void disarm() { m_armed = false; }

private:
    QString m_path;
    bool m_armed = false;
};

} // namespace

UpdateJob::UpdateJob(UpdaterSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
}

UpdateError UpdateJob::run()
{
    m_errorDetail.clear();
    const QDir program(m_settings.programDir);
    const QString archivePath = program.filePath(QString::fromLatin1(kArchiveFileName));

    // A leftover from an interrupted earlier run would otherwise be mistaken
    // for this run's download.
    QFile::remove(archivePath);

    const QUrl archiveUrl =
        serverUrl(m_settings.serverAddress, QString::fromLatin1(kArchiveServerPath));
    if (archiveUrl.isEmpty())
        return fail(UpdateError::NotConfigured,
                    QStringLiteral("no usable update server address in ")
                        + QString::fromLatin1(kSettingsFileName));
    if (m_settings.publicKey.isEmpty())
        return fail(UpdateError::NotConfigured,
                    QStringLiteral("no public key in ") + QString::fromLatin1(kSettingsFileName));
    QUrl signatureUrl = archiveUrl;
    signatureUrl.setPath(archiveUrl.path() + QString::fromLatin1(kSignatureSuffix));

    HttpDownload download;
    // The progress bar follows the archive only, not the small signature.
    const QMetaObject::Connection progress =
        connect(&download, &HttpDownload::progress, this, &UpdateJob::downloadProgress);
    QByteArray archive;
    QString error;
    if (!download.get(archiveUrl, &archive, &error))
        return fail(UpdateError::Download, error);
    disconnect(progress);
    QByteArray signature;
    if (!download.get(signatureUrl, &signature, &error))
        return fail(UpdateError::Signature, QStringLiteral("signature not available: ") + error);

    // Nothing is written before the archive is known to come from the maker.
    error = verifyMinisignSignature(archive, signature, m_settings.publicKey);
    if (!error.isEmpty())
        return fail(UpdateError::Signature, error);

    ArchiveFileGuard archiveGuard(archivePath);
    archiveGuard.arm();
    QFile archiveFile(archivePath);
    if (!archiveFile.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || archiveFile.write(archive) != archive.size() || !archiveFile.flush())
        return fail(UpdateError::Install, QStringLiteral("cannot save ") + archivePath);
    archiveFile.close();
    archive = QByteArray();

    emit unpackStarted();

    // Staging and backup live inside the program folder so that every move
    // into place, and every move back, is a rename on one file system.
    QTemporaryDir work(program.filePath(QString::fromLatin1(kWorkFolderPrefix) + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        return fail(UpdateError::Install, QStringLiteral("cannot create a working folder: ")
                                              + work.errorString());
    const QString stagingDir = work.filePath(QStringLiteral("staging"));
    const QString backupDir = work.filePath(QStringLiteral("backup"));
    if (!QDir().mkpath(stagingDir) || !QDir().mkpath(backupDir))
        return fail(UpdateError::Install, QStringLiteral("cannot create the staging folder"));

    const UnpackResult unpacked = unpackArchive(archivePath, m_settings.archivePassword, stagingDir,
                                                QString::fromLatin1(kWorkFolderPrefix));
    switch (unpacked.error) {
    case UnpackError::None:
        break;
    case UnpackError::Archive:
        return fail(UpdateError::Archive, unpacked.detail);
    case UnpackError::UnsafeEntry:
        return fail(UpdateError::UnsafeEntry, unpacked.detail);
    case UnpackError::Write:
        return fail(UpdateError::Install, unpacked.detail);
    }

    // The archive is no longer needed once it is unpacked; removing it before
    // installing means a finished update never leaves it behind.
    archiveGuard.disarm();
    if (!QFile::remove(archivePath))
        return fail(UpdateError::Install, QStringLiteral("cannot delete ") + archivePath);

    FileInstaller installer(m_settings.programDir, stagingDir, backupDir);
    if (!installer.install(unpacked.entries)) {
        if (!installer.rollbackComplete()) {
            // Originals still in the backup folder must not be deleted with it.
            work.setAutoRemove(false);
            return fail(UpdateError::Install,
                        installer.errorDetail() + QStringLiteral("; originals kept in ") + backupDir);
        }
        return fail(UpdateError::Install, installer.errorDetail());
    }
    return UpdateError::None;
}

UpdateError UpdateJob::fail(UpdateError error, const QString &detail)
{
    m_errorDetail = detail;
    return error;
}

} // namespace kqup
