/*
 * Packs lists of ReleaseEntry into ZIP archives for the tests, in two ways. One is in process with
 * libzip, which stores names and Unix modes exactly as given and encrypts each file. The other
 * lays the entries out as real files and runs an external zip program over them. Both work under
 * scratchDir with fixed file names, so each call overwrites the previous result, and both return
 * the archive's bytes, or an empty array on failure. The program paths come from compile-time
 * macros.
 */
#include "support/release_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

// The value is fixed when the build is configured.
QString zipProgram() { return QStringLiteral(KQUP_ZIP_PROGRAM); }

QString minisignProgram() { return QStringLiteral(KQUP_MINISIGN_PROGRAM); }

QByteArray buildWithLibzip(const QList<ReleaseEntry>& entries, const QString& password, ZipEncryption encryption,
                           const QString& scratchDir) {
    const QString path = QDir(scratchDir).filePath(QStringLiteral("libzip-release.zip"));
    // Removing any earlier archive means that after a failure no stale archive is left under this
    // name.
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    const QByteArray passwordBytes = password.toUtf8();
    // Any value other than Aes256 selects traditional PKWARE encryption.
    const zip_uint16_t method = encryption == ZipEncryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    bool ok = true;
    for (const ReleaseEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        // Names ending in '/' become folder entries, and no encryption is set on them.
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at zip_close; the entry outlives that call.
            zip_source_t* source =
                zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
            index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // When adding fails, libzip has not taken the source, so it is freed here; on success
            // the archive owns it.
            if (source && index < 0)
                zip_source_free(source);
            // A failed encryption setting marks the build as failed but lets the loop go on, while
            // a failed add stops it at once.
            if (index >= 0 &&
                zip_file_set_encryption(archive, zip_uint64_t(index), method, passwordBytes.constData()) != 0)
                ok = false;
        }
        if (index < 0) {
            ok = false;
            break;
        }
        // The Unix st_mode goes into the upper 16 bits of the external attributes, so 0100755
        // carries both the file type and rwxr-xr-x; a mode of 0 leaves libzip's default.
        if (entry.unixMode != 0 && zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                                    entry.unixMode << 16) != 0)
            ok = false;
    }
    if (!ok) {
        // Discarding writes nothing, so the path stays absent after the removal above.
        zip_discard(archive);
        return {};
    }
    // zip_close is where libzip reads the buffers, compresses, encrypts and writes the file; when
    // it fails the archive is still open and must be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray buildWithInfoZip(const QList<ReleaseEntry>& entries, const QString& password, const QString& scratchDir,
                            QString* error) {
    const QDir scratch(scratchDir);
    const QString sourceDir = scratch.filePath(QStringLiteral("infozip-source"));
    // Clears the tree from earlier calls, because zip -r would otherwise pack leftover files too.
    QDir(sourceDir).removeRecursively();
    const QDir source(sourceDir);
    for (const ReleaseEntry& entry : entries) {
        if (entry.name.endsWith(QLatin1Char('/'))) {
            source.mkpath(entry.name);
            continue;
        }
        // For a top-level name such as "garage" the parent is ".", which already exists.
        source.mkpath(QFileInfo(entry.name).path());
        QFile file(source.filePath(entry.name));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.content) != entry.content.size()) {
            *error = QStringLiteral("cannot write ") + file.fileName();
            return {};
        }
        file.close();
        // Only the permission bits reach chmod, because the type bits come from the file that was
        // written; zip records the modes it finds on disk.
        if (entry.unixMode != 0)
            ::chmod(QFile::encodeName(file.fileName()).constData(), entry.unixMode & 07777);
    }

    const QString archivePath = scratch.filePath(QStringLiteral("infozip-release.zip"));
    QFile::remove(archivePath);
    QProcess zip;
    zip.setWorkingDirectory(sourceDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runs zip in a UTF-8 locale, which matters for the non-ASCII entry names.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    zip.setProcessEnvironment(environment);
    // Running from sourceDir and packing "." stores the names relative to that folder; -r
    // recurses, -P gives the password and -q silences listing.
    zip.start(zipProgram(), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-P"), password, archivePath,
                             QStringLiteral(".")});
    // A timeout after 30 s, a crash or a nonzero exit code all count as failure, with zip's stderr
    // as the reason.
    if (!zip.waitForFinished(30'000) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0) {
        *error = QStringLiteral("zip failed: ") + QString::fromLocal8Bit(zip.readAllStandardError());
        return {};
    }
    QFile file(archivePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
