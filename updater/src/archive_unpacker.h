#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>

#include <optional>

namespace kqup {

// One entry of a release archive, unpacked into the staging folder.
struct StagedEntry {
    QString relativePath;  // '/'-separated, relative to the program folder
    bool isDirectory = false;
    // Permissions recorded by an archiver on a Unix system; without them the
    // installed file keeps the permissions of the file it replaces.
    std::optional<QFileDevice::Permissions> permissions;
};

enum class UnpackError {
    None,
    Archive,      // not a readable zip, damaged data or wrong password
    UnsafeEntry,  // a name that would land outside the program folder, or a link
    Write,        // the staging folder could not be written
    TooLarge,     // the unpacked files would be larger than allowed
    NoSpace,      // the unpacked files would not fit on the disk
};

struct UnpackLimits {
    qint64 maxTotalBytes = 0;  // sum of the files' sizes
    qint64 freeBytes = -1;     // free on the staging folder's disk; -1 unknown
};

struct UnpackResult {
    UnpackError error = UnpackError::None;
    QString detail;
    QList<StagedEntry> entries;  // in archive order
};

// Checks an entry name from an archive. Accepted are relative names made of
// plain components; refused are absolute names, drive letters, backslashes,
// empty, "." and ".." components, control characters and names starting
// with reservedPrefix (the updater's own working folders and journal). On success *relativePath gets the name
// without a trailing '/', and *isDirectory tells whether it had one.
bool checkEntryName(const QString& name, const QString& reservedPrefix, QString* relativePath, bool* isDirectory);

// Unpacks every entry of the password-protected zip archive at archivePath
// into stagingDir, re-creating its folders. All names, and the sizes the
// archive records against the limits, are checked before the first byte is
// written, so an archive with one unsafe entry, or too large to unpack, is
// refused as a whole; an entry that turns out longer than recorded is refused
// as damaged. Each file is synced to the disk. Traditional PKWARE encryption
// and AES are both read.
UnpackResult unpackArchive(const QString& archivePath, const QString& password, const QString& stagingDir,
                           const QString& reservedPrefix, const UnpackLimits& limits);

}  // namespace kqup
