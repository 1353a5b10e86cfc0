/*
 * Works out which folder the updater acts on and reads that folder's update settings from its INI
 * file. programDirectory runs first, and its result is passed to loadSettings, which also points
 * the limits' free-space check at freeDiskBytes. The real disk is therefore queried unless a
 * caller replaces that function.
 */
#include "updater_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStorageInfo>

namespace kqup {

QString programDirectory(const QStringList& arguments) {
    // Only the first "--folder" counts, and only if a value follows it. For example, {"--recover",
    // "--folder", "g"} gives index 1, and 2 < 3, so "g" is returned, made absolute against the
    // working directory. A "--folder" that ends the list falls through to the environment
    // variable.
    const qsizetype folder = arguments.indexOf(QLatin1String(kFolderArgument));
    if (folder >= 0 && folder + 1 < arguments.size())
        return QDir(arguments.at(folder + 1)).absolutePath();
    // An unset variable and an empty one both come back empty, so both fall through to the
    // updater's own folder.
    const QString overridden = qEnvironmentVariable("KQUP_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    return QCoreApplication::applicationDirPath();
}

namespace {

// QSettings reads an unquoted value with a comma as a list; the values here
// are single texts, so a list is joined back together.
QString textValue(const QSettings& ini, const QString& key, const QString& fallback = {}) {
    const QVariant value = ini.value(key, fallback);
    // For example, archive_password=a,b+c comes back as the list {"a", "b+c"} and is joined again
    // into "a,b+c".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

}  // namespace

UpdaterSettings loadSettings(const QString& programDir) {
    // beginGroup makes "server" read as update/server. A missing file yields the fallbacks, like a
    // file without the keys.
    QSettings ini(QDir(programDir).filePath(QString::fromLatin1(kSettingsFileName)), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("update"));
    UpdaterSettings settings;
    settings.programDir = programDir;
    settings.serverAddress = textValue(ini, QStringLiteral("server")).trimmed();
    // The fallback applies only when the key is absent.
    settings.archivePassword =
        textValue(ini, QStringLiteral("archive_password"), QString::fromLatin1(kDefaultArchivePassword));
    settings.publicKey = textValue(ini, QStringLiteral("public_key")).trimmed();
    // The other limits keep their defaults from the struct.
    settings.limits.freeBytes = freeDiskBytes;
    return settings;
}

qint64 freeDiskBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    // Returns -1 when the path yields no valid volume.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

}  // namespace kqup
