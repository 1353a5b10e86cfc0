#pragma once

#include "support/local_http_server.h"
#include "support/release_builder.h"
#include "support/test_signer.h"

#include "file_system.h"
#include "update_job.h"
#include "updater_settings.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The version of the installed test program and of the standard release.
inline constexpr char kInstalledVersion[] = "1.0.0.1";
inline constexpr char kReleaseVersion[] = "1.0.0.2";

// Thrown by TestMover to stop the updater dead in the middle of its moves, as
// a crash, a kill or a power cut would: nothing runs after it but the
// unwinding, and the updater cleans up nothing in destructors.
struct SimulatedCrash {};

// Moves by the real rename, but can make one move fail, or "crash" right
// after one; moves are counted from 1 over the mover's life.
class TestMover : public kqup::FileMover {
public:
    bool move(const QString& from, const QString& to, QString* error) override;

    int failAt = 0;
    int crashAfter = 0;
    int moves = 0;
};

// Members are public so that tables of test cases can arrange them.
// A fresh installation for each test: a temporary root holding the program
// folder (an old release plus garage.ini pointing at a local HTTP server and
// naming the test key) and a scratch folder for building archives.
class UpdaterFixture : public ::testing::Test {
public:
    void SetUp() override;

    QString rootDir() const { return m_root.path(); }
    QString programDir() const;
    QString scratchDir() const;

    // Rewrites [update] of garage.ini; a null password leaves the key out.
    void writeSettings(const QString& server, const QString& publicKey, const QString& archivePassword = QString());

    // The files the old installation holds, and the release that replaces
    // some of them and adds others (with sub-folders and a Chinese name).
    static QList<ReleaseEntry> installedFiles();
    static QList<ReleaseEntry> releaseEntries();

    // The standard release packed by libzip, encrypted with the default password.
    QByteArray libzipRelease(ZipEncryption encryption = ZipEncryption::Aes256) const;

    // Puts an archive and its signature on the server.
    void publish(const QByteArray& archive, const QByteArray& signature);
    void publishSigned(const QByteArray& archive) { publish(archive, m_signer.sign(archive)); }

    // Every folder, file (with permissions and content) and link of the
    // program folder, by relative path.
    QMap<QString, QByteArray> snapshot() const { return snapshotOf(programDir()); }
    static QMap<QString, QByteArray> snapshotOf(const QString& dir);
    // A folder next to the program folder, with a file, that links in the
    // program folder may point to; nothing may ever be written there.
    QString outsideDir() const;
    // What the program folder must hold after the standard release is installed.
    QMap<QString, QByteArray> expectedAfterRelease(const QMap<QString, QByteArray>& before) const;

    // Runs an update with the settings of garage.ini, m_limits and m_mover.
    kqup::UpdateError runUpdate(QString* detail = nullptr);

    QTemporaryDir m_root;
    // Sizes small enough that the size cases run in a blink.
    kqup::UpdateLimits m_limits;
    TestMover m_mover;
    LocalHttpServer m_server;
    TestSigner m_signer;
};

void writeFile(const QString& path, const QByteArray& content);
