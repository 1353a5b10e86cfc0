#pragma once

#include "archive_unpacker.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kqup {

// Moves unpacked files from the staging folder into the program folder so
// that the installation is never left half-replaced: each file that is
// replaced is first moved aside into the backup folder, and when any step
// fails everything done so far is undone (new files and folders removed,
// originals moved back). All three folders must be on one file system, so
// every move is a rename.
class FileInstaller {
public:
    FileInstaller(QString programDir, QString stagingDir, QString backupDir);

    // Installs the entries in order. On failure the program folder has been
    // put back as it was and errorDetail() says what went wrong.
    bool install(const QList<StagedEntry> &entries);

    QString errorDetail() const { return m_errorDetail; }

    // False when undoing a failed installation did not succeed completely;
    // the backup folder then still holds originals and must be kept.
    bool rollbackComplete() const { return m_rollbackComplete; }

private:
    struct MovedFile {
        QString relativePath;
        bool originalMovedAside = false;
        bool newFilePlaced = false;
    };

    bool ensureFolder(const QString &relativePath);
    bool installFile(const StagedEntry &entry);
    void rollback();
    bool fail(const QString &detail);

    QString m_programDir;
    QString m_stagingDir;
    QString m_backupDir;
    QList<MovedFile> m_moved;
    QStringList m_createdFolders;
    QString m_errorDetail;
    bool m_rollbackComplete = true;
};

} // namespace kqup
