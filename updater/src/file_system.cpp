/*
 * Wraps the POSIX calls the installer needs: classifying a path without following a final link,
 * renaming without ever replacing a target, and forcing a file's or a folder's contents to the
 * disk with fsync. Errors come back as text built from the failed call's errno, and each function
 * returns false when it fails.
 */
#include "file_system.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kqup {

namespace {

// Puts the system's message for an errno value after the action it belongs to. The caller must
// pass errno as captured before any later call could change it.
QString systemError(const QString& what, int error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

bool syncPath(const QString& path, int flags, QString* error) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        *error = systemError(QStringLiteral("cannot open ") + path, errno);
        return false;
    }
    // errno is saved before close, because close may set errno itself and would then hide why
    // fsync failed.
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    ::close(descriptor);
    if (!synced)
        *error = systemError(QStringLiteral("cannot sync ") + path, syncError);
    return synced;
}

}  // namespace

PathKind pathKind(const QString& path) {
    struct stat status {};
    // lstat looks at a link itself, so a link at the end reports Link. Any failure of lstat, not
    // only a missing entry, reports Missing.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return PathKind::Missing;
    if (S_ISLNK(status.st_mode))
        return PathKind::Link;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    if (S_ISREG(status.st_mode))
        return PathKind::File;
    return PathKind::Other;
}

bool renameWithoutReplacing(const QString& from, const QString& to, QString* error) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the kernel fail with EEXIST instead of replacing the target, in one
    // step.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the flag or the call is not supported here. Every other error is
    // final.
    if (errno != EINVAL && errno != ENOSYS) {
        *error = systemError(QStringLiteral("cannot rename ") + from + QStringLiteral(" to ") + to, errno);
        return false;
    }
    // A file system without the no-replace flag: look first, then rename.
    // The updater holds the program folder's lock, so nothing of its own
    // races with this.
    if (pathKind(to) != PathKind::Missing) {
        *error = QStringLiteral("cannot rename ") + from + QStringLiteral(": ") + to + QStringLiteral(" exists");
        return false;
    }
    if (std::rename(source.constData(), target.constData()) != 0) {
        *error = systemError(QStringLiteral("cannot rename ") + from + QStringLiteral(" to ") + to, errno);
        return false;
    }
    return true;
}

bool syncFile(const QString& path, QString* error) { return syncPath(path, O_RDONLY, error); }

// O_DIRECTORY makes the open fail when the path is not a folder. Syncing the folder makes the
// renames and removals inside it reach the disk.
bool syncFolder(const QString& path, QString* error) { return syncPath(path, O_RDONLY | O_DIRECTORY, error); }

}  // namespace kqup
