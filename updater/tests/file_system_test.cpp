#include "support/updater_fixture.h"

#include "file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A move into place either happens whole, as a rename, or not at all: it
// never copies (QFile::rename falls back to truncating the target and
// copying into it when a rename fails) and never replaces an existing file.
TEST(RenameTest, NeverReplacesAnExistingTarget) {
    QTemporaryDir dir;
    const QString from = QDir(dir.path()).filePath(QStringLiteral("new"));
    const QString to = QDir(dir.path()).filePath(QStringLiteral("old"));
    writeFile(from, "new content");
    writeFile(to, "old content");

    QString error;
    EXPECT_FALSE(kqup::renameWithoutReplacing(from, to, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(from), "new content");
    EXPECT_EQ(contentOf(to), "old content");
}

TEST(RenameTest, NeverCopiesToAnotherFileSystem) {
    QTemporaryDir here;
    QTemporaryDir there(QStringLiteral("/dev/shm/kqup-rename-XXXXXX"));
    struct stat hereStatus {};
    struct stat thereStatus {};
    if (!there.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &hereStatus) != 0 ||
        ::stat(QFile::encodeName(there.path()).constData(), &thereStatus) != 0 ||
        hereStatus.st_dev == thereStatus.st_dev)
        GTEST_SKIP() << "no second file system to try";
    const QString from = QDir(here.path()).filePath(QStringLiteral("file"));
    const QString to = QDir(there.path()).filePath(QStringLiteral("file"));
    writeFile(from, "content");

    QString error;
    EXPECT_FALSE(kqup::renameWithoutReplacing(from, to, &error));
    EXPECT_EQ(contentOf(from), "content");
    EXPECT_FALSE(QFile::exists(to));
}

}  // namespace
