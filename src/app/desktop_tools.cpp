/*
 * Finds and starts a calculator from the PATH, opens documents of the program folder with the
 * desktop's default program, and keeps the background-picture settings in sset.ini. Starting and
 * opening go through seams::shell(), so the messages can tell a missing file apart from a missing
 * program.
 */
#include "app/desktop_tools.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace desktop {

const QStringList& calculatorNames() {
    static const QStringList names = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                      QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                      QStringLiteral("xcalc")};
    return names;
}

QString findCalculator() {
    for (const QString& name : calculatorNames()) {
        const QString path = QStandardPaths::findExecutable(name);
        // The first name found, in calculatorNames() order, wins.
        if (!path.isEmpty())
            return path;
    }
    return {};
}

Outcome openCalculator() {
    const QString calculator = findCalculator();
    // A calculator that is found but fails to start gets the same message as one that is missing.
    if (calculator.isEmpty() || !seams::shell().startProgram(calculator, {}))
        return Outcome::failure(QStringLiteral("没有找到计算器程序。请安装系统的计算器（如 "
                                               "gnome-calculator、kcalc、galculator、mate-calc 或 xcalc）后再试。"));
    return Outcome::success();
}

Outcome openProgramDocument(const QString& name) {
    const QString path = programfolder::file(name);
    // The absolute path is worked out before the check, so even the missing-file message shows
    // where the file was looked for.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(path).isFile())
        return Outcome::failure(QStringLiteral("找不到文件“%1”，请重新安装后使用。").arg(shown));
    // The file is there: what failed is the desktop, which has no program
    // for the document's kind. Say where it is, so it can be opened by hand.
    if (!seams::shell().openDocument(path))
        return Outcome::failure(
            QStringLiteral("没有找到可以打开“%1”的程序（网页浏览器）。\n文件位于：%2").arg(name, shown));
    return Outcome::success();
}

namespace {
std::unique_ptr<QSettings> sset() {
    // Each call makes a new QSettings, whose changes are written out when it is destroyed at the
    // end of the caller's statement or scope.
    return std::make_unique<QSettings>(programfolder::file(QStringLiteral("sset.ini")), QSettings::IniFormat);
}
}  // namespace

void setBackgroundPicture(const QString& path) {
    auto ini = sset();
    ini->setValue(QStringLiteral("bmp/tp"), path);
    // Choosing a new picture always resets it to actual size.
    ini->setValue(QStringLiteral("bmp/tpd"), QStringLiteral("0"));
}

void setBackgroundFit(bool fit) {
    sset()->setValue(QStringLiteral("bmp/tpd"), fit ? QStringLiteral("1") : QStringLiteral("0"));
}

// Any value but "1", or none at all, reads as actual size.
bool backgroundFit() { return sset()->value(QStringLiteral("bmp/tpd")).toString() == QStringLiteral("1"); }

}  // namespace desktop
