/*
 * Loads Qt's own Chinese qtbase catalogue from Qt's translations folder and installs it on the
 * application only once.
 */
#include "qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kqup {

bool installQtChinese() {
    // One catalogue for the life of the application.
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    // Tries locale-suffixed names such as qtbase_zh_CN; on failure the translator is deleted and
    // nothing is recorded, so a later call tries again.
    if (!catalogue->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    installed = catalogue;
    return true;
}

}  // namespace kqup
