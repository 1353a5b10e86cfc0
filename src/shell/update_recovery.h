#pragma once
// An update of the program folder that kqup did not finish. While kqup moves
// the files of a release into place it keeps an install journal in the
// program folder (".kqup-journal"); the journal is there only while the moves
// run, so finding it at start-up means an installation was cut off (a crash,
// a kill, a power cut) and the program folder may hold a mix of old and new
// files. The program then starts kqup with the recovery argument, which
// finishes or undoes that installation, and ends itself.
//
// Only the file convention is shared with kqup (see updater/README.md), no
// code: the journal's name, its "work" line naming kqup's working folder,
// that folder's "backup" and "staging" sub-folders, and kqup's lock file.

#include <QString>
#include <QStringList>

namespace updaterecovery {

// True when the install journal is in the program folder.
bool updateRecoveryPending(const QString& programFolder);

// The updater to start for the recovery: kqup of the program folder, or, when
// the interrupted installation had just moved it aside, its copy in kqup's
// working folder (the old one in backup, else the new one in staging). Empty
// when none is there.
QString updateRecoveryProgram(const QString& programFolder);

// The arguments to start it with: the recovery alone, and the program folder
// by name (a copy in the working folder would otherwise take its own folder
// for the program folder).
QStringList updateRecoveryArguments(const QString& programFolder);

// Removes the working folders (".kqup-work-*") an interrupted kqup left in
// the program folder (a cut-off download can leave one of tens of MB). Only
// when no installation is pending (its recovery needs the folder) and no
// kqup is running: the program takes kqup's lock (".kqup-lock") for the time
// it removes them. A link of that name is removed, never followed.
void removeLeftoverWorkFolders(const QString& programFolder);

}  // namespace updaterecovery
