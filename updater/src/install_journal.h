#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kqup {

// Names inside the program folder that belong to the updater itself. No
// release entry may start with kReservedPrefix.
inline constexpr char kReservedPrefix[] = ".kqup-";
// Working folder of one update: the download, the unpacked release
// ("staging") and the files it replaces ("backup"). Made with random letters
// after the prefix.
inline constexpr char kWorkFolderPrefix[] = ".kqup-work-";
inline constexpr char kStagingFolderName[] = "staging";
inline constexpr char kBackupFolderName[] = "backup";
// The install journal. It exists exactly while files of an update are being
// moved into place or back; the main program looks for it at start-up and
// starts "kqup --recover" when it is there.
inline constexpr char kJournalFileName[] = ".kqup-journal";
// The journal is written under this name first and then renamed, so the
// journal itself is never seen half written.
inline constexpr char kJournalTemporaryName[] = ".kqup-journal.tmp";
// Held by the running updater, so that two of them never work on one folder.
inline constexpr char kLockFileName[] = ".kqup-lock";

// One file of the release. Its new version waits in the staging folder
// under the same relative path; the file it replaces goes to the backup
// folder under that path.
struct JournalFile {
    QString relativePath;
    bool replacesOriginal = false;
};

// The plan of one installation, written to the disk before the first move,
// so that an installation cut off at any point can be finished or undone by
// the next start of the updater. Every step is one rename, and whether it
// has happened can be seen from which of the three places holds the file.
struct InstallJournal {
    enum class Direction {
        Finish,  // moving into place; an interruption is finished
        Undo,    // something failed; an interruption is undone
    };

    QString workFolderName;  // the working folder's name in the program folder
    QString version;         // version of the release being installed
    Direction direction = Direction::Finish;
    QStringList createdFolders;  // folders the installation creates, parents first
    QList<JournalFile> files;    // in the order they are moved into place
};

// Writes the journal of programDir and syncs it and the folder to the disk.
bool writeJournal(const QString& programDir, const InstallJournal& journal, QString* error);

enum class JournalState { Missing, Read, Damaged };
JournalState readJournal(const QString& programDir, InstallJournal* journal, QString* error);

// Removes the journal and syncs the folder.
bool removeJournal(const QString& programDir, QString* error);

}  // namespace kqup
