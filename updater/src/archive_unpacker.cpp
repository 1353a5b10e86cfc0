/*
 * Unpacks a zip release into a staging folder with libzip, in two passes over the archive. The
 * first pass puts each name through checkEntryName, refuses duplicates, reads each entry's
 * recorded size and Unix mode, and adds up the sizes against the caller's limits. After it, an
 * archive is refused when a file would also be a folder or when the disk lacks room. Only then
 * does the second pass write the entries in the same order, using the first pass's sizes to stop
 * any entry that yields more data than recorded. Every failure returns at once, and files already
 * written stay in the staging folder.
 */
#include "archive_unpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>
#include <zip.h>

#include <memory>

namespace kqup {

namespace {

// These masks pick the file type out of a Unix mode, which an archiver on Unix keeps in the upper
// 16 bits of an entry's external attributes.
constexpr quint32 kUnixTypeMask = 0170000;
constexpr quint32 kUnixRegularFile = 0100000;
constexpr quint32 kUnixDirectory = 0040000;

// These are deleters for std::unique_ptr, so every early return closes the open entry and the
// read-only archive.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Maps the nine permission bits one by one. Mode 0755 gives read, write and execute for the owner,
// and read and execute for group and others; the owner bits are copied to the User flags as well.
QFileDevice::Permissions permissionsFromUnixMode(quint32 mode) {
    QFileDevice::Permissions result;
    const std::pair<quint32, QFileDevice::Permission> bits[] = {
        {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner}, {0100, QFileDevice::ExeOwner},
        {0040, QFileDevice::ReadGroup}, {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}, {0001, QFileDevice::ExeOther},
    };
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            result |= permission;
    // Qt distinguishes the owner from the current user; they are the same here.
    if (mode & 0400)
        result |= QFileDevice::ReadUser;
    if (mode & 0200)
        result |= QFileDevice::WriteUser;
    if (mode & 0100)
        result |= QFileDevice::ExeUser;
    return result;
}

UnpackResult failure(UnpackError error, QString detail) {
    UnpackResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

QString zipErrorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

}  // namespace

// The checks run on the raw name before its one trailing slash is cut. So "docs/" gives the folder
// "docs", while "a//b", "docs//" and "a/./b" fail on an empty or dot component.
bool checkEntryName(const QString& name, const QString& reservedPrefix, QString* relativePath, bool* isDirectory) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return false;
    // Control characters (a line break among them) have no place in a file
    // name, and the install journal keeps one name per line.
    for (const QChar character : name)
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            return false;
    QString path = name;
    const bool directory = path.endsWith(QLatin1Char('/'));
    if (directory)
        path.chop(1);
    const QStringList components = path.split(QLatin1Char('/'));
    for (const QString& component : components) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
    }
    // Only the first component is compared, so the prefix is refused at the top of the program
    // folder but not deeper down.
    if (components.first().startsWith(reservedPrefix))
        return false;
    *relativePath = path;
    *isDirectory = directory;
    return true;
}

UnpackResult unpackArchive(const QString& archivePath, const QString& password, const QString& stagingDir,
                           const QString& reservedPrefix, const UnpackLimits& limits) {
    // zip_open reports a failure only as a code, so a temporary zip_error_t is built from it to
    // get the text.
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return failure(UnpackError::Archive, QStringLiteral("cannot open the archive: ") + text);
    }

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    UnpackResult result;
    // Duplicates are found by the cleaned path, so "lib" and "lib/" in one archive count as the
    // same entry.
    QSet<QString> seen;
    // This list is indexed like the archive, so the second pass finds each entry's counted size by
    // its index.
    QList<qint64> recordedSizes;
    qint64 totalBytes = 0;

    // First pass: every name and kind is checked before anything is written.
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* rawName = zip_get_name(archive.get(), zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!rawName)
            return failure(UnpackError::Archive, QStringLiteral("an entry has no readable name"));
        const QString name = QString::fromUtf8(rawName);
        StagedEntry entry;
        if (!checkEntryName(name, reservedPrefix, &entry.relativePath, &entry.isDirectory))
            return failure(UnpackError::UnsafeEntry, QStringLiteral("refused entry name: ") + name);
        if (seen.contains(entry.relativePath))
            return failure(UnpackError::UnsafeEntry, QStringLiteral("entry appears twice: ") + name);
        seen.insert(entry.relativePath);

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), zip_uint64_t(index), 0, &system, &attributes) != 0)
            return failure(UnpackError::Archive, QStringLiteral("unreadable attributes: ") + name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return failure(UnpackError::Archive, QStringLiteral("unreadable size: ") + name);
        // Sizes are summed one by one so that no sum can overflow.
        const qint64 size = entry.isDirectory ? 0 : qint64(qMin<zip_uint64_t>(stat.size, 1ULL << 62));
        if (size > limits.maxTotalBytes - totalBytes)
            return failure(UnpackError::TooLarge,
                           QStringLiteral("the files would be larger than %1 bytes").arg(limits.maxTotalBytes));
        totalBytes += size;
        recordedSizes.append(size);

        // Modes are read only from entries made on Unix; other entries are taken as they are and
        // get no permissions.
        if (system == ZIP_OPSYS_UNIX) {
            const quint32 mode = attributes >> 16;
            const quint32 type = mode & kUnixTypeMask;
            // Links, devices and the like could redirect later writes
            // outside the program folder; only files and folders are taken.
            if (type != 0 && type != kUnixRegularFile && type != kUnixDirectory)
                return failure(UnpackError::UnsafeEntry,
                               QStringLiteral("entry is not a plain file or folder: ") + name);
            if (type == kUnixDirectory && !entry.isDirectory)
                return failure(UnpackError::UnsafeEntry,
                               QStringLiteral("folder entry without a trailing slash: ") + name);
            // A file with no permission bits, and every folder, keeps permissions unset, so the
            // installer leaves the new file the permissions of the file it replaces.
            if (!entry.isDirectory && (mode & 0777) != 0)
                entry.permissions = permissionsFromUnixMode(mode & 0777);
        }
        result.entries.append(entry);
    }

    // A file cannot also be the folder of another entry.
    QSet<QString> files;
    for (const StagedEntry& entry : std::as_const(result.entries))
        if (!entry.isDirectory)
            files.insert(entry.relativePath);
    // Every ancestor of every entry is looked up among the files: with a file "lib" and an entry
    // "lib/x.so", the walk from "lib/x.so" reaches "lib" and refuses the archive.
    for (const StagedEntry& entry : std::as_const(result.entries)) {
        QString parent = entry.relativePath;
        while (parent.contains(QLatin1Char('/'))) {
            parent.truncate(parent.lastIndexOf(QLatin1Char('/')));
            if (files.contains(parent))
                return failure(UnpackError::UnsafeEntry,
                               QStringLiteral("entry is both a file and a folder: ") + parent);
        }
    }

    // Room for the files and a little more for the folders and the journal.
    constexpr qint64 kMarginBytes = 1024 * 1024;
    // A negative freeBytes skips this check. Otherwise the files plus one megabyte must fit, so 10
    // MB of files on a disk with 10.5 MB free is refused.
    if (limits.freeBytes >= 0 && totalBytes + kMarginBytes > limits.freeBytes)
        return failure(
            UnpackError::NoSpace,
            QStringLiteral("%1 bytes to unpack, %2 bytes free on the disk").arg(totalBytes).arg(limits.freeBytes));

    // Second pass: write the entries into the staging folder.
    const QDir staging(stagingDir);
    const QByteArray passwordBytes = password.toUtf8();
    for (zip_int64_t index = 0; index < count; ++index) {
        // Both passes walk the archive in the same order, and the first pass appended one entry
        // per index, so result.entries[index] describes this entry.
        const StagedEntry& entry = result.entries[int(index)];
        const QString target = staging.filePath(entry.relativePath);
        if (entry.isDirectory) {
            if (!staging.mkpath(entry.relativePath))
                return failure(UnpackError::Write, QStringLiteral("cannot create ") + target);
            continue;
        }
        if (!staging.mkpath(QFileInfo(entry.relativePath).path()))
            return failure(UnpackError::Write, QStringLiteral("cannot create folder for ") + target);

        std::unique_ptr<zip_file_t, ZipFileCloser> source(
            zip_fopen_index_encrypted(archive.get(), zip_uint64_t(index), 0, passwordBytes.constData()));
        if (!source)
            return failure(UnpackError::Archive,
                           entry.relativePath + QStringLiteral(": ") + zipErrorText(zip_get_error(archive.get())));
        QFile output(target);
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failure(UnpackError::Write, QStringLiteral("cannot write ") + target);
        char buffer[64 * 1024];
        qint64 written = 0;
        for (;;) {
            // libzip checks the CRC (and the AES authentication code) when the
            // last byte has been read, so a damaged entry fails here.
            const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
            if (read < 0)
                return failure(UnpackError::Archive, entry.relativePath + QStringLiteral(": ") +
                                                         zipErrorText(zip_file_get_error(source.get())));
            if (read == 0)
                break;
            written += read;
            // Data beyond the size counted in the first pass is refused, so an entry that inflates
            // past its declared size cannot get around the limits checked before writing.
            if (written > recordedSizes[int(index)])
                return failure(UnpackError::Archive, entry.relativePath + QStringLiteral(": longer than recorded"));
            if (output.write(buffer, read) != read)
                return failure(UnpackError::Write, QStringLiteral("cannot write ") + target);
        }
        // flush moves Qt's buffer into the descriptor, and fsync then forces the data to the disk
        // before the file counts as written.
        if (!output.flush() || ::fsync(output.handle()) != 0)
            return failure(UnpackError::Write, QStringLiteral("cannot write ") + target);
        output.close();
        // Permissions are set on the path only after the file is complete and closed.
        if (entry.permissions && !QFile::setPermissions(target, *entry.permissions))
            return failure(UnpackError::Write, QStringLiteral("cannot set permissions of ") + target);
    }
    // On success, the result holds every entry in archive order, with error None.
    return result;
}

}  // namespace kqup
