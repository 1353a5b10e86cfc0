#pragma once

#include "archive_unpacker.h"
#include "file_system.h"

#include <QList>
#include <QString>

namespace kqup {

struct InstallJournal;

enum class InstallOutcome {
    Installed,   // every file in place and synced; journal and working folder removed
    Refused,     // a check failed before anything moved: nothing changed
    RolledBack,  // a move failed and everything was put back as it was
    Incomplete,  // a move failed and could not be undone completely; the
                 // journal and the working folder stay for the next start
};

// Moves an unpacked release from the staging folder into the program folder
// so that the installation is never left half-replaced, not even by a crash
// or a power cut:
//  - before anything moves, every target is checked: a link anywhere on the
//    way (a folder or a file of the program folder that is a link) or a file
//    where a folder belongs, or the other way round, refuses the update;
//  - the plan is written to the install journal and synced;
//  - each file that is replaced is first moved aside into the backup folder,
//    then the new one is moved into place, each by a rename that fails rather
//    than copying or replacing;
//  - when a move fails, everything done so far is undone;
//  - the folders are synced, and only then the journal removed.
// The working folder (staging and backup) lies inside the program folder, so
// every move is a rename on one file system.
class FileInstaller {
public:
    FileInstaller(QString programDir, FileMover& mover);

    // workFolderName names the working folder in the program folder, whose
    // staging folder holds the entries. version goes into the journal.
    InstallOutcome install(const QString& workFolderName, const QList<StagedEntry>& entries, const QString& version);

    QString errorDetail() const { return m_errorDetail; }

private:
    bool plan(const QString& workFolderName, const QList<StagedEntry>& entries, const QString& version,
              InstallJournal* journal);

    QString m_programDir;
    FileMover& m_mover;
    QString m_errorDetail;
};

enum class RecoveryOutcome {
    NothingToDo,  // no journal: no installation was interrupted
    Finished,     // an interrupted installation has been completed
    Undone,       // an interrupted (failed) installation has been undone
    Failed,       // the journal is damaged, or finishing and undoing both failed:
                  // everything is left as it is for the maker's support
};

struct RecoveryResult {
    RecoveryOutcome outcome = RecoveryOutcome::NothingToDo;
    QString detail;
};

// Run at every start of the updater, while it holds the program folder's
// lock: finishes an installation that the journal shows was interrupted (or
// undoes it when it had already failed, or cannot be finished), then removes
// working folders left behind by interrupted runs.
RecoveryResult recoverInterruptedInstall(const QString& programDir, FileMover& mover);

}  // namespace kqup
