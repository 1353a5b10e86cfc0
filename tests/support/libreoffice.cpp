/*
 * Runs LibreOffice headless to convert a spreadsheet file into CSV inside the work folder, then
 * reads that CSV back as trimmed, non-empty lines.
 */
#include "support/libreoffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QStringList libreOfficeCsvLines(const QString& file, const QString& workFolder, bool* skipped) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    *skipped = office.isEmpty();
    if (office.isEmpty())
        return {};
    QProcess convert;
    convert.setWorkingDirectory(workFolder);
    // The user installation points into the work folder, so LibreOffice creates its profile there
    // and not in the user's own profile folder.
    convert.start(office, {QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=file://") + workFolder + QStringLiteral("/lo-profile"),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                           QStringLiteral("--outdir"), workFolder, file});
    // A conversion still running after 180 seconds, or a process that never started, gives an
    // empty list with skipped left false.
    if (!convert.waitForFinished(180000))
        return {};
    // The output is named after the input's complete base name, so report.xlsx becomes report.csv
    // in the work folder.
    QFile csv(QDir(workFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    // Blank lines are dropped, and trimming removes the carriage return that CRLF line endings
    // leave.
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}
