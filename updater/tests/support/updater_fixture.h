#pragma once

#include "support/local_http_server.h"
#include "support/release_builder.h"
#include "support/test_signer.h"

#include "update_job.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    void writeSettings(const QString &server, const QString &publicKey,
                       const QString &archivePassword = QString());

    // The files the old installation holds, and the release that replaces
    // some of them and adds others (with sub-folders and a Chinese name).
    static QList<ReleaseEntry> installedFiles();
    static QList<ReleaseEntry> releaseEntries();

    // The standard release packed by libzip, encrypted with the default password.
    QByteArray libzipRelease(ZipEncryption encryption = ZipEncryption::Aes256) const;

    // Puts an archive and its signature on the server.
    void publish(const QByteArray &archive, const QByteArray &signature);
    void publishSigned(const QByteArray &archive) { publish(archive, m_signer.sign(archive)); }

    // Every folder, file (with permissions and content) and link of the
    // program folder, by relative path.
    QMap<QString, QByteArray> snapshot() const;
    // What the program folder must hold after the standard release is installed.
    QMap<QString, QByteArray> expectedAfterRelease(const QMap<QString, QByteArray> &before) const;

    kqup::UpdateError runUpdate(QString *detail = nullptr) const;

    QTemporaryDir m_root;
    LocalHttpServer m_server;
    TestSigner m_signer;
};

void writeFile(const QString &path, const QByteArray &content);
