/*
 * Provides the fixture and helpers for updater tests. UpdaterFixture::SetUp builds a temporary
 * root with program, scratch and outside folders, installs the old release with its modes, starts
 * the local server, sets small limits and writes garage.ini pointing at the server and the test
 * key. Tests then publish signed archives, snapshot folders into maps from relative path to state,
 * compare them with expectedAfterRelease and call runUpdate, which reloads the settings and uses
 * m_limits and m_mover. TestMover wraps the real mover to fail or throw at a chosen move number.
 */
#include "support/updater_fixture.h"

#include "updater_settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

quint32 unixPermissions(const QString& path) {
    // lstat describes a link itself rather than its target; a missing path yields 0.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

QByteArray fileState(quint32 permissions, const QByteArray& content) {
    // e.g. permissions 0755 and content "abc" give "file 755 abc", with the mode written in octal.
    return "file " + QByteArray::number(permissions, 8) + ' ' + content;
}

}  // namespace

bool TestMover::move(const QString& from, const QString& to, QString* error) {
    // Counting comes first, so failAt = 2 fails the second call; a value of 0 never matches
    // because the first call already counts 1.
    ++moves;
    if (moves == failAt) {
        *error = QStringLiteral("simulated rename failure: ") + from;
        return false;
    }
    const bool moved = FileMover::move(from, to, error);
    // Thrown only after the real rename has been attempted, so the moved file is already in place,
    // as after a crash.
    if (moves == crashAfter)
        throw SimulatedCrash{};
    return moved;
}

// A failing ASSERT here returns from this helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

void UpdaterFixture::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    ASSERT_TRUE(QDir(rootDir()).mkpath(QStringLiteral("program")));
    ASSERT_TRUE(QDir(rootDir()).mkpath(QStringLiteral("scratch")));
    // writeFile creates the outside folder along with the file.
    writeFile(QDir(outsideDir()).filePath(QStringLiteral("outside.txt")), "not the updater's");
    for (const ReleaseEntry& entry : installedFiles()) {
        const QString path = QDir(programDir()).filePath(entry.name);
        writeFile(path, entry.content);
        // Only the permission bits are applied, as the files were created as plain files.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), entry.unixMode & 07777), 0);
    }
    ASSERT_TRUE(m_server.start());
    // The release's 300 KiB of random library data fits within these 1 MiB limits.
    m_limits.maxArchiveBytes = 1024 * 1024;
    m_limits.maxSignatureBytes = 4 * 1024;
    m_limits.maxUnpackedBytes = 1024 * 1024;
    // Generous enough for a loaded machine; the cases about time set their own.
    m_limits.idleTimeoutMs = 10'000;
    m_limits.archiveDeadlineMs = 20'000;
    m_limits.signatureDeadlineMs = 20'000;
    m_limits.freeBytes = kqup::freeDiskBytes;
    // Written after start(), because the server address needs the chosen port.
    writeSettings(m_server.baseAddress(), m_signer.publicKeyLine());
}

QString UpdaterFixture::programDir() const { return QDir(rootDir()).filePath(QStringLiteral("program")); }

QString UpdaterFixture::outsideDir() const { return QDir(rootDir()).filePath(QStringLiteral("outside")); }

QString UpdaterFixture::scratchDir() const { return QDir(rootDir()).filePath(QStringLiteral("scratch")); }

void UpdaterFixture::writeSettings(const QString& server, const QString& publicKey, const QString& archivePassword) {
    QSettings ini(QDir(programDir()).filePath(QStringLiteral("garage.ini")), QSettings::IniFormat);
    // Clearing drops every earlier key, so a password from a previous call does not linger.
    ini.clear();
    ini.setValue(QStringLiteral("update/server"), server);
    ini.setValue(QStringLiteral("update/public_key"), publicKey);
    if (!archivePassword.isNull())
        ini.setValue(QStringLiteral("update/archive_password"), archivePassword);
    ini.sync();
}

QList<ReleaseEntry> UpdaterFixture::installedFiles() {
    return {
        {QStringLiteral("garage"), QByteArray("old garage program\0GARAGE_FILE_VERSION=", 39) + kInstalledVersion,
         0100755},
        {QStringLiteral("kqup"), "old updater", 0100755},
        {QStringLiteral("docs/readme.txt"), "old readme", 0100644},
        {QStringLiteral("data/DBKelowx.db"), "the workshop's data, never in a release", 0100600},
    };
}

QList<ReleaseEntry> UpdaterFixture::releaseEntries() {
    // Random bytes do not compress, so the archive is big enough for the
    // download to report progress more than once.
    QByteArray library(300 * 1024, '\0');
    // A linear congruential generator with a fixed seed, so the bytes are the same on every run;
    // each byte takes the top 8 bits of the state.
    quint32 state = 12345;
    for (char& byte : library) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return {
        {QStringLiteral("garage"), QByteArray("new garage program\0GARAGE_FILE_VERSION=", 39) + kReleaseVersion,
         0100755},
        {QStringLiteral("docs/"), {}, 040755},
        {QStringLiteral("docs/readme.txt"), "new readme", 0100644},
        {QStringLiteral("plugins/"), {}, 040755},
        {QStringLiteral("plugins/sql/"), {}, 040755},
        {QStringLiteral("plugins/sql/driver.so"), library, 0100644},
        {QStringLiteral("帮助/"), {}, 040755},
        {QStringLiteral("帮助/使用说明.txt"), "使用说明", 0100644},
    };
}

QByteArray UpdaterFixture::libzipRelease(ZipEncryption encryption) const {
    return buildWithLibzip(releaseEntries(), QString::fromLatin1(kqup::kDefaultArchivePassword), encryption,
                           scratchDir());
}

void UpdaterFixture::publish(const QByteArray& archive, const QByteArray& signature) {
    // Replaces whatever was published earlier at these two paths.
    m_server.serve("/mfupdate/kqupz.zip", archive);
    m_server.serve("/mfupdate/kqupz.zip.minisig", signature);
}

QMap<QString, QByteArray> UpdaterFixture::snapshotOf(const QString& dir) {
    QMap<QString, QByteArray> result;
    const QDir program(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = program.relativeFilePath(info.filePath());
        // Links are tested first because isDir() follows a link to a folder.
        if (info.isSymLink()) {
            result.insert(relative, "link to " + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            result.insert(relative, "folder");
        } else {
            QFile file(info.filePath());
            // EXPECT rather than ASSERT, so an unreadable file is recorded with empty content and
            // the walk goes on.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            result.insert(relative, fileState(unixPermissions(info.filePath()), file.readAll()));
        }
    }
    return result;
}

QMap<QString, QByteArray> UpdaterFixture::expectedAfterRelease(const QMap<QString, QByteArray>& before) const {
    // Starting from the earlier snapshot keeps files the release does not touch, such as the data
    // file.
    QMap<QString, QByteArray> expected = before;
    for (const ReleaseEntry& entry : releaseEntries()) {
        QString name = entry.name;
        if (name.endsWith(QLatin1Char('/'))) {
            // The trailing '/' is dropped so the keys match the relative paths snapshotOf
            // produces.
            name.chop(1);
            expected.insert(name, "folder");
            continue;
        }
        expected.insert(name, fileState(entry.unixMode & 07777, entry.content));
    }
    return expected;
}

kqup::UpdateError UpdaterFixture::runUpdate(QString* detail) {
    // Settings are reloaded from garage.ini on each run, so writeSettings takes effect, while
    // m_limits replaces the limits read from the file.
    kqup::UpdaterSettings settings = kqup::loadSettings(programDir());
    settings.limits = m_limits;
    // The same mover serves every run in a test, so its move count continues across runs.
    kqup::UpdateJob job(settings, &m_mover);
    const kqup::UpdateError error = job.run();
    if (detail)
        *detail = job.errorDetail();
    return error;
}
