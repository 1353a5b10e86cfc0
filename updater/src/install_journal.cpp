/*
 * Writes, reads and removes the install journal of a program folder. writeJournal builds the whole
 * text in memory, writes it under the temporary name, syncs it, renames it over the journal and
 * syncs the folder, so a reader sees either the old or the new journal complete. readJournal
 * accepts a journal only when every line up to "end" is a known record with a plain name and both
 * the working folder and the direction are present. Anything else is reported as Damaged.
 * removeJournal counts a journal that is already missing as removed.
 */
#include "install_journal.h"

#include "file_system.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace kqup {

// The journal is UTF-8 text, one record per line, the name last on the line:
//
//   kqup-journal 1
//   work .kqup-work-Ab12Cd
//   version 1.0.0.2
//   direction finish            (or: undo)
//   folder plugins              (one per folder to create, parents first)
//   file 1 garage               (1: replaces a file, which goes to backup)
//   file 0 plugins/sql/driver.so
//   end
//
// A journal without its last line is damaged and is never acted on.

namespace {

constexpr char kHeader[] = "kqup-journal 1";

// Accepts only a name directly in the program folder that has something after the prefix.
// ".kqup-work-Ab12Cd" passes, while ".kqup-work-" and ".kqup-work-a/b" fail.
bool isPlainWorkFolderName(const QString& name) {
    return name.startsWith(QLatin1String(kWorkFolderPrefix)) && !name.contains(QLatin1Char('/')) &&
           name.size() > int(sizeof(kWorkFolderPrefix)) - 1;
}

// Refuses absolute paths and any empty, "." or ".." component, so "a//b", "./a" and "../a" all
// fail.
bool isPlainRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& component : path.split(QLatin1Char('/')))
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
    return true;
}

}  // namespace

bool writeJournal(const QString& programDir, const InstallJournal& journal, QString* error) {
    QByteArray text = QByteArray(kHeader) + '\n';
    text += "work " + journal.workFolderName.toUtf8() + '\n';
    text += "version " + journal.version.toUtf8() + '\n';
    text += journal.direction == InstallJournal::Direction::Finish ? "direction finish\n" : "direction undo\n";
    for (const QString& folder : journal.createdFolders)
        text += "folder " + folder.toUtf8() + '\n';
    for (const JournalFile& file : journal.files)
        text += QByteArray(file.replacesOriginal ? "file 1 " : "file 0 ") + file.relativePath.toUtf8() + '\n';
    text += "end\n";

    const QDir program(programDir);
    const QString temporary = program.filePath(QString::fromLatin1(kJournalTemporaryName));
    const QString final = program.filePath(QString::fromLatin1(kJournalFileName));
    QFile file(temporary);
    // A short write or a failed flush leaves the previous journal untouched, since only the
    // temporary file has been written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        *error = QStringLiteral("cannot write ") + temporary + QStringLiteral(": ") + file.errorString();
        return false;
    }
    file.close();
    // Syncing before the rename means the journal name never points at data that is still only in
    // memory.
    if (!syncFile(temporary, error))
        return false;
    // Replacing the previous journal is intended here: the rename swaps the
    // whole file at once.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(final).constData()) != 0) {
        *error = QStringLiteral("cannot rename ") + temporary + QStringLiteral(" to ") + final;
        return false;
    }
    // The folder sync makes the rename itself survive a power cut.
    return syncFolder(programDir, error);
}

JournalState readJournal(const QString& programDir, InstallJournal* journal, QString* error) {
    const QString path = QDir(programDir).filePath(QString::fromLatin1(kJournalFileName));
    if (pathKind(path) == PathKind::Missing)
        return JournalState::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString();
        return JournalState::Damaged;
    }
    // The final newline leaves an empty last element. The smallest complete journal (header, work,
    // version, direction and end) therefore gives six elements.
    const QList<QByteArray> lines = file.readAll().split('\n');
    auto damaged = [&](const QString& why) {
        *error = path + QStringLiteral(" is damaged: ") + why;
        return JournalState::Damaged;
    };
    if (lines.size() < 6 || lines.first() != kHeader)
        return damaged(QStringLiteral("no journal header"));
    InstallJournal read;
    bool ended = false;
    bool haveWork = false;
    bool haveDirection = false;
    // Lines after "end" are never looked at. A repeated work, version or direction line overrides
    // the earlier one, while repeated folder and file lines are added again.
    for (int i = 1; i < lines.size() && !ended; ++i) {
        const QByteArray& line = lines[i];
        const qsizetype space = line.indexOf(' ');
        const QByteArray word = space < 0 ? line : line.left(space);
        // Everything after the first space is the name, so names may contain spaces.
        const QString rest = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
        if (word == "end") {
            ended = true;
        } else if (word == "work" && isPlainWorkFolderName(rest)) {
            read.workFolderName = rest;
            haveWork = true;
        } else if (word == "version") {
            read.version = rest;
        } else if (word == "direction" && (rest == QLatin1String("finish") || rest == QLatin1String("undo"))) {
            read.direction =
                rest == QLatin1String("finish") ? InstallJournal::Direction::Finish : InstallJournal::Direction::Undo;
            haveDirection = true;
        } else if (word == "folder" && isPlainRelativePath(rest)) {
            read.createdFolders.append(rest);
        } else if (word == "file" && (rest.startsWith(QLatin1String("0 ")) || rest.startsWith(QLatin1String("1 "))) &&
                   isPlainRelativePath(rest.mid(2))) {
            // For "file 1 garage" the path is "garage" and replacesOriginal is true.
            read.files.append({rest.mid(2), rest.startsWith(QLatin1Char('1'))});
        } else {
            return damaged(QStringLiteral("unreadable line %1").arg(i + 1));
        }
    }
    if (!ended)
        return damaged(QStringLiteral("it ends before its last line"));
    if (!haveWork || !haveDirection)
        return damaged(QStringLiteral("no working folder or direction"));
    *journal = read;
    return JournalState::Read;
}

bool removeJournal(const QString& programDir, QString* error) {
    const QString path = QDir(programDir).filePath(QString::fromLatin1(kJournalFileName));
    // QFile::remove also fails when the file does not exist, so a failure counts only while the
    // journal is still there.
    if (!QFile::remove(path) && pathKind(path) != PathKind::Missing) {
        *error = QStringLiteral("cannot remove ") + path;
        return false;
    }
    return syncFolder(programDir, error);
}

}  // namespace kqup
