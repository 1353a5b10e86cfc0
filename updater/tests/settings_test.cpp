/*
 * Checks loadSettings against hand-written garage.ini files in temporary folders, and the order in
 * which programDirectory picks the program folder: "--folder" first, then KQUP_PROGRAM_DIR, then
 * the updater's own folder.
 */
#include "support/updater_fixture.h"

#include "updater_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeIni(const QString& dir, const QByteArray& text) {
    writeFile(QDir(dir).filePath(QStringLiteral("garage.ini")), text);
}

TEST(SettingsTest, MissingValuesAreEmptyExceptThePassword) {
    QTemporaryDir dir;
    // With only another group present, every [update] key is absent: the password falls back to
    // its default, and the server and key stay empty.
    writeIni(dir.path(), "[other]\nx=1\n");
    const kqup::UpdaterSettings settings = kqup::loadSettings(dir.path());
    EXPECT_EQ(settings.programDir, dir.path());
    EXPECT_EQ(settings.serverAddress, QString());
    EXPECT_EQ(settings.publicKey, QString());
    EXPECT_EQ(settings.archivePassword, QString::fromLatin1(kqup::kDefaultArchivePassword));
}

TEST(SettingsTest, ValuesAreReadAsWrittenByHand) {
    QTemporaryDir dir;
    // The spaces around the server value check the trimming, and its trailing slash is kept. The
    // comma in the password would make QSettings read a list, which must come back joined.
    writeIni(dir.path(), "[update]\n"
                         "server = http://updates.example:8080/ \n"
                         "archive_password=a,b+c\n"
                         "public_key=RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n");
    const kqup::UpdaterSettings settings = kqup::loadSettings(dir.path());
    EXPECT_EQ(settings.serverAddress, QStringLiteral("http://updates.example:8080/"));
    EXPECT_EQ(settings.archivePassword, QStringLiteral("a,b+c"));
    EXPECT_EQ(settings.publicKey, QStringLiteral("RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3"));
}

TEST(SettingsTest, ProgramFolderCanBeOverridden) {
    QTemporaryDir dir;
    // The variable is process-wide. It is unset at the end so the last check and later tests see
    // the updater's own folder again; a failed EXPECT does not stop the test before that.
    qputenv("KQUP_PROGRAM_DIR", dir.path().toUtf8());
    EXPECT_EQ(kqup::programDirectory(), dir.path());
    QTemporaryDir named;
    // "--folder" takes precedence over the variable still set.
    EXPECT_EQ(kqup::programDirectory({QStringLiteral("--recover"), QStringLiteral("--folder"), named.path()}),
              named.path());
    qunsetenv("KQUP_PROGRAM_DIR");
    EXPECT_EQ(kqup::programDirectory(), QCoreApplication::applicationDirPath());
}

}  // namespace
