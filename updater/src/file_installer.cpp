#include "file_installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kqup {

namespace {

// A plain rename: never copies across file systems and never replaces an
// existing file, so a move either happens completely or not at all.
bool moveEntry(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

} // namespace

FileInstaller::FileInstaller(QString programDir, QString stagingDir, QString backupDir)
    : m_programDir(std::move(programDir))
    , m_stagingDir(std::move(stagingDir))
    , m_backupDir(std::move(backupDir))
{
}

bool FileInstaller::install(const QList<StagedEntry> &entries)
{
    m_moved.clear();
    m_createdFolders.clear();
    m_errorDetail.clear();
    m_rollbackComplete = true;
    for (const StagedEntry &entry : entries) {
        const bool done = entry.isDirectory ? ensureFolder(entry.relativePath) : installFile(entry);
        if (!done) {
            rollback();
            return false;
        }
    }
    return true;
}

bool FileInstaller::ensureFolder(const QString &relativePath)
{
    if (relativePath.isEmpty())
        return true;
    const QDir program(m_programDir);
    QString path;
    for (const QString &component : relativePath.split(QLatin1Char('/'))) {
        path = path.isEmpty() ? component : path + QLatin1Char('/') + component;
        const QFileInfo info(program.filePath(path));
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink())
            return fail(QStringLiteral("a file is in the way of the folder ") + path);
        if (!program.mkdir(path))
            return fail(QStringLiteral("cannot create the folder ") + path);
        m_createdFolders.append(path);
    }
    return true;
}

bool FileInstaller::installFile(const StagedEntry &entry)
{
    const QString relativePath = entry.relativePath;
    const QString parent = QFileInfo(relativePath).path();
    if (!ensureFolder(parent == QLatin1String(".") ? QString() : parent))
        return false;

    const QString target = QDir(m_programDir).filePath(relativePath);
    const QString staged = QDir(m_stagingDir).filePath(relativePath);
    const QFileInfo existing(target);
    MovedFile moved{relativePath};

    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() && !existing.isSymLink())
            return fail(QStringLiteral("a folder is in the way of the file ") + relativePath);
        if (!entry.permissions && !existing.isSymLink())
            QFile::setPermissions(staged, existing.permissions());
        const QString backup = QDir(m_backupDir).filePath(relativePath);
        if (!QDir(m_backupDir).mkpath(QFileInfo(relativePath).path())
            || !moveEntry(target, backup))
            return fail(QStringLiteral("cannot move aside ") + relativePath);
        moved.originalMovedAside = true;
    }
    m_moved.append(moved);

    if (!moveEntry(staged, target))
        return fail(QStringLiteral("cannot put in place ") + relativePath);
    m_moved.last().newFilePlaced = true;
    return true;
}

void FileInstaller::rollback()
{
    const QDir program(m_programDir);
    const QDir backup(m_backupDir);
    QStringList problems;
    for (auto it = m_moved.crbegin(); it != m_moved.crend(); ++it) {
        const QString target = program.filePath(it->relativePath);
        if (it->newFilePlaced && !QFile::remove(target))
            problems.append(QStringLiteral("cannot remove new ") + it->relativePath);
        if (it->originalMovedAside && !moveEntry(backup.filePath(it->relativePath), target))
            problems.append(QStringLiteral("cannot restore ") + it->relativePath);
    }
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        if (!program.rmdir(*it))
            problems.append(QStringLiteral("cannot remove folder ") + *it);
    m_moved.clear();
    m_createdFolders.clear();
    m_rollbackComplete = problems.isEmpty();
    if (!problems.isEmpty())
        m_errorDetail += QStringLiteral("; undoing failed: ") + problems.join(QStringLiteral(", "));
}

bool FileInstaller::fail(const QString &detail)
{
    m_errorDetail = detail;
    return false;
}

} // namespace kqup
