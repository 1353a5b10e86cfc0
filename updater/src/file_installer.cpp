/*
 * Installs staged files into the program folder through a journal on the disk, so that an
 * interrupted installation can later be finished or undone. FileInstaller::plan compares the
 * staged entries with the disk and records the folders to create and the files to place, noting
 * which ones replace an original. install writes that journal before the first move and hands it
 * to runJournal, which drives a JournalRun forward or, after a failure, backward.
 * recoverInterruptedInstall feeds a journal left by an earlier run to the same runJournal. Until
 * the journal is removed, new files wait in the work folder's staging folder and replaced
 * originals in its backup folder.
 */
#include "file_installer.h"

#include "install_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kqup {

namespace {

// "a/b/c" gives "a/b", and a top-level "c" gives an empty string, which the callers take as the
// program folder itself.
QString parentOf(const QString& relativePath) {
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relativePath.left(slash);
}

// Carries out a journal: moves the files forward into place or back out.
// Every step looks at where a file is now, so running it again after an
// interruption picks up where the last run stopped.
class JournalRun {
public:
    // The journal is held as a copy, so the direction runJournal later changes on its own journal
    // does not reach this run.
    JournalRun(const QString& programDir, const InstallJournal& journal, FileMover& mover)
        : m_program(programDir), m_work(QDir(programDir).filePath(journal.workFolderName)), m_journal(journal),
          m_mover(mover) {}

    QString target(const QString& relativePath) const { return m_program.filePath(relativePath); }
    QString staged(const QString& relativePath) const {
        return m_work.filePath(QString::fromLatin1(kStagingFolderName) + QLatin1Char('/') + relativePath);
    }
    QString backup(const QString& relativePath) const {
        return m_work.filePath(QString::fromLatin1(kBackupFolderName) + QLatin1Char('/') + relativePath);
    }

    // No component of the folder path inside the program folder may be a
    // link, or a move would land wherever the link points.
    bool foldersAreReal(const QString& relativeFolder, QString* error) const {
        // Each prefix is checked in turn, "a" and then "a/b", and anything pathKind does not
        // report as a folder, a link among them, stops the run.
        QString path;
        if (relativeFolder.isEmpty())
            return true;
        for (const QString& component : relativeFolder.split(QLatin1Char('/'))) {
            path = path.isEmpty() ? component : path + QLatin1Char('/') + component;
            if (pathKind(target(path)) != PathKind::Folder) {
                *error = QStringLiteral("not a real folder: ") + path;
                return false;
            }
        }
        return true;
    }

    // The destination's folder is created first, because a backup path or a path back into staging
    // may not exist yet; a failure there shows up as a failed move.
    bool move(const QString& from, const QString& to, QString* error) {
        QDir().mkpath(QFileInfo(to).path());
        return m_mover.move(from, to, error);
    }

    bool finish(QString* error) {
        // Folders come before files, in the journal's order, which lists each parent before its
        // children, so a plain mkdir is enough; a folder already there counts as done.
        for (const QString& folder : m_journal.createdFolders) {
            if (!foldersAreReal(parentOf(folder), error))
                return false;
            const PathKind kind = pathKind(target(folder));
            if (kind == PathKind::Folder)
                continue;
            if (kind != PathKind::Missing || !m_program.mkdir(folder)) {
                *error = QStringLiteral("cannot create the folder ") + folder;
                return false;
            }
        }
        for (const JournalFile& file : m_journal.files) {
            const QString path = file.relativePath;
            if (!foldersAreReal(parentOf(path), error))
                return false;
            PathKind inPlace = pathKind(target(path));
            if (pathKind(staged(path)) != PathKind::File) {
                // Moved into place by an earlier run.
                if (inPlace != PathKind::File) {
                    *error = QStringLiteral("the new file is lost: ") + path;
                    return false;
                }
                continue;
            }
            // The original is backed up only if no backup exists yet; once one does, the place
            // must be empty, and a file found there is refused rather than overwritten. If a run
            // was cut off between the two moves, the next run finds the staged file, the backup
            // and an empty place, and makes only the last move.
            if (file.replacesOriginal && pathKind(backup(path)) == PathKind::Missing && inPlace == PathKind::File) {
                if (!move(target(path), backup(path), error))
                    return false;
                inPlace = PathKind::Missing;
            }
            if (inPlace != PathKind::Missing) {
                *error = QStringLiteral("something is in the way of ") + path;
                return false;
            }
            if (!move(staged(path), target(path), error))
                return false;
        }
        return true;
    }

    // Puts every original back; what cannot be put back is listed in problems.
    void undo(QStringList* problems) {
        QString error;
        for (auto it = m_journal.files.crbegin(); it != m_journal.files.crend(); ++it) {
            const QString path = it->relativePath;
            // The file counts as placed when its staged copy is gone and a file sits at the
            // target. It is moved out only when it replaced nothing or its backup still exists, so
            // an original that was never backed up stays where it is.
            const bool newInPlace =
                pathKind(staged(path)) == PathKind::Missing && pathKind(target(path)) == PathKind::File;
            // The new file goes back to the staging folder rather than being
            // deleted, so that a second run sees what has been done.
            if (newInPlace && (!it->replacesOriginal || pathKind(backup(path)) == PathKind::File) &&
                !move(target(path), staged(path), &error))
                problems->append(error);
            // The new file leaves first so that the backup can move into the freed place. A
            // failure is recorded, and the remaining files are still tried.
            if (it->replacesOriginal && pathKind(backup(path)) == PathKind::File &&
                !move(backup(path), target(path), &error))
                problems->append(error);
        }
        // Folders go in reverse order, children before parents. rmdir removes only empty folders,
        // so a folder still holding files is reported.
        for (auto it = m_journal.createdFolders.crbegin(); it != m_journal.createdFolders.crend(); ++it)
            if (pathKind(target(*it)) == PathKind::Folder && !m_program.rmdir(*it))
                problems->append(QStringLiteral("cannot remove the folder ") + *it);
    }

    // Writes every folder that took part through to the disk.
    bool sync(QString* error) const {
        // For each folder involved, its copies under the program, staging and backup folders are
        // synced; cleanPath turns an empty relative folder into the root itself, and folders that
        // do not exist are skipped.
        QSet<QString> folders{m_program.path()};
        auto add = [&](const QString& relativeFolder) {
            for (const QString& root : {target(QString()), staged(QString()), backup(QString())})
                folders.insert(QDir::cleanPath(root + QLatin1Char('/') + relativeFolder));
        };
        for (const QString& folder : m_journal.createdFolders) {
            add(folder);
            add(parentOf(folder));
        }
        for (const JournalFile& file : m_journal.files)
            add(parentOf(file.relativePath));
        for (const QString& folder : std::as_const(folders))
            if (pathKind(folder) == PathKind::Folder && !syncFolder(folder, error))
                return false;
        return true;
    }

    void removeWorkFolder() const { QDir(m_work).removeRecursively(); }

private:
    QDir m_program;
    QDir m_work;
    InstallJournal m_journal;
    FileMover& m_mover;
};

// Runs a journal to its end. Installed: finished; RolledBack: undone;
// Incomplete: neither, and the journal stays.
InstallOutcome runJournal(const QString& programDir, InstallJournal journal, FileMover& mover, QString* detail) {
    JournalRun run(programDir, journal, mover);
    QString error;
    if (journal.direction == InstallJournal::Direction::Finish) {
        if (run.finish(&error) && run.sync(&error)) {
            // Removing the journal is what makes the installation count as done. If that removal
            // fails with every file in place, the outcome is Incomplete, and a later recovery
            // finds nothing left to move and finishes.
            if (!removeJournal(programDir, &error)) {
                *detail = error;
                return InstallOutcome::Incomplete;
            }
            run.removeWorkFolder();
            return InstallOutcome::Installed;
        }
        *detail = error;
        // Turned round on the disk first, so that an interruption of the
        // undoing is not later taken for an installation to finish.
        journal.direction = InstallJournal::Direction::Undo;
        // A failure to record the new direction is added to the detail, but the undoing still goes
        // ahead.
        if (!writeJournal(programDir, journal, &error))
            *detail += QStringLiteral("; ") + error;
    }
    // A recovered journal that already says Undo comes straight here. The sync and the journal's
    // removal are tried only once every original is back.
    QStringList problems;
    run.undo(&problems);
    if (problems.isEmpty() && !run.sync(&error))
        problems.append(error);
    if (problems.isEmpty() && !removeJournal(programDir, &error))
        problems.append(error);
    if (!problems.isEmpty()) {
        if (!detail->isEmpty())
            *detail += QStringLiteral("; ");
        *detail += QStringLiteral("undoing failed: ") + problems.join(QStringLiteral(", "));
        return InstallOutcome::Incomplete;
    }
    // The work folder goes only after the journal; a crash in between leaves a folder that
    // removeStaleWorkFolders deletes later.
    run.removeWorkFolder();
    return InstallOutcome::RolledBack;
}

// Deletes every entry in the program folder named with the work-folder prefix, and the temporary
// journal, hidden ones included; folders are removed with their contents.
void removeStaleWorkFolders(const QString& programDir) {
    const QDir program(programDir);
    const QStringList names = program.entryList(
        {QString::fromLatin1(kWorkFolderPrefix) + QLatin1Char('*'), QString::fromLatin1(kJournalTemporaryName)},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = program.filePath(name);
        if (pathKind(path) == PathKind::Folder)
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

}  // namespace

FileInstaller::FileInstaller(QString programDir, FileMover& mover)
    : m_programDir(std::move(programDir)), m_mover(mover) {}

bool FileInstaller::plan(const QString& workFolderName, const QList<StagedEntry>& entries, const QString& version,
                         InstallJournal* journal) {
    const QDir program(m_programDir);
    const QDir staging(program.filePath(workFolderName + QLatin1Char('/') + QString::fromLatin1(kStagingFolderName)));
    journal->workFolderName = workFolderName;
    journal->version = version;
    QSet<QString> plannedFolders;
    auto refuse = [this](const QString& detail) {
        m_errorDetail = detail;
        return false;
    };
    // Walks the folder path from the top, listing each missing component before its children;
    // plannedFolders keeps a folder that many entries share from being checked or listed twice.
    // For "a/b/c.txt" with no "a" on the disk, it lists "a" and then "a/b".
    auto checkFolder = [&](const QString& relativeFolder) {
        QString path;
        // SkipEmptyParts makes the empty parent of a top-level file a walk over nothing.
        for (const QString& component : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path = path.isEmpty() ? component : path + QLatin1Char('/') + component;
            if (plannedFolders.contains(path))
                continue;
            switch (pathKind(program.filePath(path))) {
            case PathKind::Folder: break;
            case PathKind::Missing: journal->createdFolders.append(path); break;
            case PathKind::Link: return refuse(QStringLiteral("a link is in the way: ") + path);
            case PathKind::File:
            case PathKind::Other: return refuse(QStringLiteral("a file is in the way of the folder ") + path);
            }
            plannedFolders.insert(path);
        }
        return true;
    };

    for (const StagedEntry& entry : entries) {
        if (entry.isDirectory) {
            if (!checkFolder(entry.relativePath))
                return false;
            continue;
        }
        if (!checkFolder(parentOf(entry.relativePath)))
            return false;
        const QString target = program.filePath(entry.relativePath);
        const QString staged = staging.filePath(entry.relativePath);
        // Every file must already be unpacked, since finish relies on the staged copy to tell a
        // pending move from a done one.
        if (pathKind(staged) != PathKind::File)
            return refuse(QStringLiteral("not unpacked: ") + entry.relativePath);
        JournalFile file{entry.relativePath, false};
        switch (pathKind(target)) {
        case PathKind::Missing: break;
        case PathKind::File:
            file.replacesOriginal = true;
            // Without permissions from the archive the new file keeps those
            // of the file it replaces (an executable stays executable).
            if (!entry.permissions)
                QFile::setPermissions(staged, QFileInfo(target).permissions());
            break;
        case PathKind::Folder:
            return refuse(QStringLiteral("a folder is in the way of the file ") + entry.relativePath);
        case PathKind::Link: return refuse(QStringLiteral("a link is in the way: ") + entry.relativePath);
        case PathKind::Other: return refuse(QStringLiteral("not a plain file: ") + entry.relativePath);
        }
        journal->files.append(file);
    }
    return true;
}

// Refused means nothing was moved, because the plan failed or the journal could not be written;
// any other outcome comes from runJournal.
InstallOutcome FileInstaller::install(const QString& workFolderName, const QList<StagedEntry>& entries,
                                      const QString& version) {
    m_errorDetail.clear();
    InstallJournal journal;
    if (!plan(workFolderName, entries, version, &journal))
        return InstallOutcome::Refused;
    // The journal is on the disk before the first move.
    if (!writeJournal(m_programDir, journal, &m_errorDetail)) {
        QString ignored;
        // Any journal that the failed write left behind is removed, so a later recovery does not
        // act on it.
        removeJournal(m_programDir, &ignored);
        return InstallOutcome::Refused;
    }
    return runJournal(m_programDir, journal, m_mover, &m_errorDetail);
}

RecoveryResult recoverInterruptedInstall(const QString& programDir, FileMover& mover) {
    RecoveryResult result;
    InstallJournal journal;
    switch (readJournal(programDir, &journal, &result.detail)) {
    case JournalState::Damaged:
        // Without a readable plan nothing can be put right safely; the
        // working folders may hold the only copy of replaced files.
        result.outcome = RecoveryOutcome::Failed;
        return result;
    case JournalState::Missing: result.outcome = RecoveryOutcome::NothingToDo; break;
    case JournalState::Read:
        // runJournal returns only Installed, RolledBack or Incomplete; Refused shares Incomplete's
        // branch so that every value is covered.
        switch (runJournal(programDir, journal, mover, &result.detail)) {
        case InstallOutcome::Installed: result.outcome = RecoveryOutcome::Finished; break;
        case InstallOutcome::RolledBack: result.outcome = RecoveryOutcome::Undone; break;
        case InstallOutcome::Refused:
        case InstallOutcome::Incomplete: result.outcome = RecoveryOutcome::Failed; return result;
        }
        break;
    }
    // This point is reached only when no journal is left, so any work folder or temporary journal
    // still there belongs to no installation.
    removeStaleWorkFolders(programDir);
    return result;
}

}  // namespace kqup
