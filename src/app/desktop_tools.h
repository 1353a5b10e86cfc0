#pragma once
// The desktop programs and documents the main window opens: the calculator,
// the help document and the release notes, and the background-picture
// settings of sset.ini.

#include "data/outcome.h"

#include <QString>
#include <QStringList>

namespace desktop {
// Calculators looked for on the PATH, in this order.
const QStringList& calculatorNames();
// The first calculator found, or empty.
QString findCalculator();
// Starts the calculator; the message when none is installed.
Outcome openCalculator();

// The help document and the release notes of the program folder, opened with
// the desktop's default program. The failure says which went wrong: the file
// is missing (with its full path), or no program opens it (and where it is).
inline const QString helpDocument = QStringLiteral("汽修系统图文说明.html");
inline const QString releaseNotes = QStringLiteral("更新说明.html");
Outcome openProgramDocument(const QString& name);

// sset.ini [bmp]: tp = picture path, tpd = "1" fit to the window, "0" actual size.
void setBackgroundPicture(const QString& path);
void setBackgroundFit(bool fit);
bool backgroundFit();
}  // namespace desktop
