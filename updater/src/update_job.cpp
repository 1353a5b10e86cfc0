#include "update_job.h"

#include "archive_unpacker.h"
#include "file_installer.h"
#include "http_download.h"
#include "install_journal.h"
#include "minisign_signature.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace kqup {

namespace {

// The server address from the settings with the given path appended; an
// empty URL when the address is not a usable http or https address.
QUrl serverUrl(const QString& serverAddress, const QString& path) {
    QUrl url(serverAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

UpdateError downloadError(HttpDownload::Result result) {
    switch (result) {
    case HttpDownload::Result::TooLarge: return UpdateError::TooLarge;
    case HttpDownload::Result::Cancelled: return UpdateError::Cancelled;
    case HttpDownload::Result::Done:
    case HttpDownload::Result::Failed: break;
    }
    return UpdateError::Download;
}

}  // namespace

UpdateJob::UpdateJob(UpdaterSettings settings, FileMover* mover, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_mover(mover ? mover : &m_plainMover) {}

UpdateJob::~UpdateJob() = default;

void UpdateJob::cancel() {
    if (m_installing)
        return;
    m_cancelled = true;
    if (m_download)
        m_download->cancel();
}

UpdateError UpdateJob::run() {
    m_errorDetail.clear();
    m_releaseVersion.clear();
    m_installedVersion.clear();
    m_installing = false;
    const QDir program(m_settings.programDir);
    const UpdateLimits& limits = m_settings.limits;

    // Older updaters saved the download in the program folder; one left
    // over from an interrupted run is no use to anybody.
    QFile::remove(program.filePath(QString::fromLatin1(kArchiveFileName)));

    const QUrl archiveUrl = serverUrl(m_settings.serverAddress, QString::fromLatin1(kArchiveServerPath));
    if (archiveUrl.isEmpty())
        return fail(UpdateError::NotConfigured,
                    QStringLiteral("no usable update server address in ") + QString::fromLatin1(kSettingsFileName));
    if (m_settings.publicKey.isEmpty())
        return fail(UpdateError::NotConfigured,
                    QStringLiteral("no public key in ") + QString::fromLatin1(kSettingsFileName));
    QUrl signatureUrl = archiveUrl;
    signatureUrl.setPath(archiveUrl.path() + QString::fromLatin1(kSignatureSuffix));

    const std::optional<ReleaseVersion> installed =
        fileVersion(program.filePath(QString::fromLatin1(kMainProgramFileName)));
    if (!installed)
        return fail(UpdateError::Version, QStringLiteral("the installed version of ") +
                                              QString::fromLatin1(kMainProgramFileName) +
                                              QStringLiteral(" cannot be read"));
    m_installedVersion = installed->toString();

    HttpDownload download;
    m_download = &download;
    if (m_cancelled)
        download.cancel();

    // The signature comes first: small, and its trusted comment names the
    // release's version, so an old release is refused before it is fetched.
    QBuffer signatureText;
    signatureText.open(QIODevice::WriteOnly);
    QString error;
    const HttpDownload::Result signatureResult =
        download.get(signatureUrl, &signatureText,
                     {limits.maxSignatureBytes, limits.idleTimeoutMs, limits.signatureDeadlineMs}, &error);
    if (signatureResult != HttpDownload::Result::Done) {
        // A server that answers but has no signature offers an unsigned release.
        const bool missing = signatureResult == HttpDownload::Result::Failed && download.httpStatus() >= 400 &&
                             download.httpStatus() < 500;
        return fail(missing ? UpdateError::Signature : downloadError(signatureResult),
                    QStringLiteral("signature not available: ") + error);
    }
    MinisignSignature signature;
    error = signature.read(signatureText.data(), m_settings.publicKey);
    if (!error.isEmpty())
        return fail(UpdateError::Signature, error);
    const std::optional<ReleaseVersion> release = versionFromTrustedComment(signature.trustedComment());
    if (!release)
        return fail(UpdateError::Version,
                    QStringLiteral("the signed release names no version: ") + signature.trustedComment());
    m_releaseVersion = release->toString();
    if (!(*release > *installed))
        return fail(
            UpdateError::NotNewer,
            QStringLiteral("release %1 is not newer than the installed %2").arg(m_releaseVersion, m_installedVersion));

    // The working folder lies inside the program folder so that every move
    // into place, and every move back, is a rename on one file system. It is
    // removed here on every failure before the install; the installer takes
    // care of it from then on.
    QTemporaryDir work(program.filePath(QString::fromLatin1(kWorkFolderPrefix) + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        return fail(UpdateError::Install, QStringLiteral("cannot create a working folder: ") + work.errorString());
    work.setAutoRemove(false);
    const UpdateError result = runInWorkFolder(QDir(work.path()).dirName(), download, signature);
    if (result != UpdateError::None && result != UpdateError::Incomplete)
        QDir(work.path()).removeRecursively();
    return result;
}

UpdateError UpdateJob::runInWorkFolder(const QString& workFolderName, HttpDownload& download,
                                       const MinisignSignature& signature) {
    const QDir program(m_settings.programDir);
    const QDir work(program.filePath(workFolderName));
    const UpdateLimits& limits = m_settings.limits;
    const QUrl archiveUrl = serverUrl(m_settings.serverAddress, QString::fromLatin1(kArchiveServerPath));

    const QString archivePath = work.filePath(QString::fromLatin1(kArchiveFileName));
    QFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(UpdateError::Install, QStringLiteral("cannot write ") + archivePath);
    // The progress bar follows the archive only, not the small signature.
    const QMetaObject::Connection progress =
        connect(&download, &HttpDownload::progress, this, &UpdateJob::downloadProgress);
    QString error;
    const HttpDownload::Result downloaded = download.get(
        archiveUrl, &archive, {limits.maxArchiveBytes, limits.idleTimeoutMs, limits.archiveDeadlineMs}, &error);
    disconnect(progress);
    m_download = nullptr;
    if (downloaded != HttpDownload::Result::Done)
        return fail(downloadError(downloaded), error);
    if (!archive.flush())
        return fail(UpdateError::Install, QStringLiteral("cannot write ") + archivePath);
    archive.close();
    if (m_cancelled)
        return fail(UpdateError::Cancelled, QStringLiteral("cancelled"));
    m_installing = true;

    // Nothing is unpacked before the archive is known to come from the maker.
    if (!archive.open(QIODevice::ReadOnly))
        return fail(UpdateError::Install, QStringLiteral("cannot read ") + archivePath);
    error = signature.verifyData(archive, limits.maxArchiveBytes);
    archive.close();
    if (!error.isEmpty())
        return fail(UpdateError::Signature, error);

    emit unpackStarted();

    const QString stagingDir = work.filePath(QString::fromLatin1(kStagingFolderName));
    if (!QDir().mkpath(stagingDir))
        return fail(UpdateError::Install, QStringLiteral("cannot create the staging folder"));
    const qint64 free = limits.freeBytes ? limits.freeBytes(m_settings.programDir) : -1;
    const UnpackResult unpacked = unpackArchive(archivePath, m_settings.archivePassword, stagingDir,
                                                QString::fromLatin1(kReservedPrefix), {limits.maxUnpackedBytes, free});
    switch (unpacked.error) {
    case UnpackError::None: break;
    case UnpackError::Archive: return fail(UpdateError::Archive, unpacked.detail);
    case UnpackError::UnsafeEntry: return fail(UpdateError::UnsafeEntry, unpacked.detail);
    case UnpackError::Write: return fail(UpdateError::Install, unpacked.detail);
    case UnpackError::TooLarge: return fail(UpdateError::TooLarge, unpacked.detail);
    case UnpackError::NoSpace: return fail(UpdateError::NoSpace, unpacked.detail);
    }
    // The archive is not needed once it is unpacked; its room goes back to the disk.
    QFile::remove(archivePath);

    FileInstaller installer(m_settings.programDir, *m_mover);
    switch (installer.install(workFolderName, unpacked.entries, m_releaseVersion)) {
    case InstallOutcome::Installed: return UpdateError::None;
    case InstallOutcome::Refused:
    case InstallOutcome::RolledBack: return fail(UpdateError::Install, installer.errorDetail());
    case InstallOutcome::Incomplete:
        return fail(UpdateError::Incomplete,
                    installer.errorDetail() + QStringLiteral("; originals kept in ") + work.path());
    }
    return UpdateError::None;
}

UpdateError UpdateJob::fail(UpdateError error, const QString& detail) {
    m_errorDetail = detail;
    return error;
}

}  // namespace kqup
