#include "shell/update_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace updaterecovery {

namespace {

const QString journalName = QStringLiteral(".kqup-journal");
const QString workPrefix = QStringLiteral(".kqup-work-");
const QString updaterName = QStringLiteral("kqup");
const QString lockName = QStringLiteral(".kqup-lock");

// The working folder named by the journal's "work" line; empty when there is
// none or it names anything but a working folder directly in the program folder.
QString workFolderName(const QString& programFolder) {
    QFile journal(QDir(programFolder).filePath(journalName));
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    // The journal is small; its "work" line is the second one.
    for (const QByteArray& line : journal.read(64 * 1024).split('\n')) {
        if (!line.startsWith("work "))
            continue;
        const QString name = QString::fromUtf8(line.mid(5)).trimmed();
        if (name.startsWith(workPrefix) && name.size() > workPrefix.size() && !name.contains(QLatin1Char('/')) &&
            !name.contains(QLatin1Char('\\')))
            return name;
        return {};
    }
    return {};
}

bool isProgramFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.isExecutable();
}

}  // namespace

bool updateRecoveryPending(const QString& programFolder) {
    const QFileInfo journal(QDir(programFolder).filePath(journalName));
    return journal.isFile() && !journal.isSymLink();
}

QString updateRecoveryProgram(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString inPlace = folder.filePath(updaterName);
    if (isProgramFile(inPlace))
        return inPlace;
    const QString work = workFolderName(programFolder);
    if (work.isEmpty())
        return {};
    for (const QString& sub : {QStringLiteral("backup"), QStringLiteral("staging")}) {
        const QString copy = folder.filePath(work + QLatin1Char('/') + sub + QLatin1Char('/') + updaterName);
        if (isProgramFile(copy))
            return copy;
    }
    return {};
}

QStringList updateRecoveryArguments(const QString& programFolder) {
    return {QStringLiteral("--recover"), QStringLiteral("--folder"), QDir(programFolder).absolutePath()};
}

void removeLeftoverWorkFolders(const QString& programFolder) {
    if (updateRecoveryPending(programFolder))
        return;
    const QDir folder(programFolder);
    const auto workFolders = [&] {
        return folder.entryInfoList({workPrefix + QLatin1Char('*')},
                                    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    // Nearly every start finds none: the lock (a file written and removed
    // again on a disk that may be busy) is taken only when there is one.
    if (workFolders().isEmpty())
        return;
    QLockFile lock(folder.filePath(lockName));
    if (!lock.tryLock(0))
        return;  // a kqup is at work: the folder may be its download
    // Listed again under the lock: a kqup that finished in between took its own away.
    const QFileInfoList entries = workFolders();
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            QFile::remove(entry.absoluteFilePath());
        else if (entry.isDir())
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace updaterecovery
