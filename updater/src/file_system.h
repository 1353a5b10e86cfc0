#pragma once

#include <QString>

namespace kqup {

// What a path names, found without following a link at its end.
enum class PathKind { Missing, File, Folder, Link, Other };
PathKind pathKind(const QString& path);

// Renames a file or folder. Unlike QFile::rename it never falls back to
// copying (which truncates the target first and can be cut off half way)
// and never replaces an existing target: it either moves the entry
// completely or fails and leaves both names as they were.
bool renameWithoutReplacing(const QString& from, const QString& to, QString* error);

// Writes a file's or a folder's data and metadata through to the disk, so a
// power cut after it returns cannot undo what was written or renamed.
bool syncFile(const QString& path, QString* error);
bool syncFolder(const QString& path, QString* error);

// The moves of an installation go through this class, so that tests can make
// a move fail or stop the updater in the middle of the moves.
class FileMover {
public:
    virtual ~FileMover() = default;
    virtual bool move(const QString& from, const QString& to, QString* error) {
        return renameWithoutReplacing(from, to, error);
    }
};

}  // namespace kqup
