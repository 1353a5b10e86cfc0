/*
 * Runs the update job end to end against a local HTTP server and a temporary program folder, both
 * set up by the fixture. Releases made in three ways must each update the folder to the expected
 * snapshot, and the signature must be fetched before the archive. Each row of a failure table
 * arranges one fault: server, settings, signature, password, damaged archive, unsafe entry,
 * version, oversized or slow download, disk space, link or failed rename. One shared test then
 * checks the error code and the detail text, and that the program folder and the outside folder
 * match their snapshots from before the run. Rows are named by their name field, both in printed
 * output and in generated test names.
 */
#include "support/updater_fixture.h"

#include "update_job.h"
#include "updater_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using kqup::UpdateError;

namespace {

// Archives built with this password unpack under settings that give no password of their own,
// which is how most tests here call writeSettings.
const QString kPassword = QString::fromLatin1(kqup::kDefaultArchivePassword);

// The standard release, signed with the given trusted comment.
void publishWithComment(UpdaterFixture& f, const QByteArray& trustedComment) {
    const QByteArray archive = f.libzipRelease();
    // The trusted comment is where the job reads the release version, so tests use this helper to
    // publish an older, equal or unversioned release.
    f.publish(archive, f.m_signer.sign(archive, true, trustedComment));
}

// ---- Good releases, made the ways a maker would make them -------------------

struct ReleaseMaker {
    // Used both by PrintTo and as the generated test name suffix, so it must stay a valid
    // identifier.
    const char* name;
    // Builds and signs the standard release and returns the key to configure;
    // an empty key means the tool is missing and the case is skipped.
    std::function<QString(UpdaterFixture& f, QByteArray* archive, QByteArray* signature)> make;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const ReleaseMaker& row, std::ostream* out) { *out << row.name; }

// A row that returns a non-empty key must have filled both archive and signature.
const ReleaseMaker kReleaseMakers[] = {
    {"InfoZipSignedByTestKey",
     [](UpdaterFixture& f, QByteArray* archive, QByteArray* signature) {
         // An empty key tells the test body to skip this row.
         if (zipProgram().isEmpty())
             return QString();
         QString error;
         *archive = buildWithInfoZip(UpdaterFixture::releaseEntries(), kPassword, f.scratchDir(), &error);
         // ASSERT_* cannot be used in a lambda that returns QString, so a failed build is only
         // recorded here and the ASSERT in the test body then stops on the empty archive.
         EXPECT_FALSE(archive->isEmpty()) << error.toStdString();
         *signature = f.m_signer.sign(*archive);
         return f.m_signer.publicKeyLine();
     }},
    {"LibzipAesSignedByMinisign",
     [](UpdaterFixture& f, QByteArray* archive, QByteArray* signature) {
         if (minisignProgram().isEmpty())
             return QString();
         // Statics keep one key pair for the whole process, so later calls reuse it instead of
         // running the key generator again.
         static MinisignCliSigner cli;  // one key pair per test run is enough
         // The directory lives until program exit, so the key files stay available to later sign
         // calls.
         static QTemporaryDir keyDir;
         QString error;
         // An empty public key line means the pair has not been created yet, which is true only on
         // the first call.
         if (cli.publicKeyLine().isEmpty()) {
             EXPECT_TRUE(cli.create(keyDir.path(), &error)) << error.toStdString();
         }
         *archive = f.libzipRelease(ZipEncryption::Aes256);
         *signature = cli.sign(*archive, QStringLiteral("version:1.0.0.2"), &error);
         EXPECT_FALSE(signature->isEmpty()) << error.toStdString();
         return cli.publicKeyLine();
     }},
    {"LibzipPkwareSignedByTestKeyLegacy",
     [](UpdaterFixture& f, QByteArray* archive, QByteArray* signature) {
         *archive = f.libzipRelease(ZipEncryption::TraditionalPkware);
         *signature = f.m_signer.sign(*archive, false);
         // This row needs no external program, so it is never skipped.
         return f.m_signer.publicKeyLine();
     }},
};

class GoodReleaseTest : public UpdaterFixture, public ::testing::WithParamInterface<ReleaseMaker> {};

TEST_P(GoodReleaseTest, ReplacesAndAddsFilesAndLeavesNoArchive) {
    QByteArray archive;
    QByteArray signature;
    // The fixture itself is passed in so the maker can use its signer and scratch folder.
    const QString key = GetParam().make(*this, &archive, &signature);
    if (key.isEmpty())
        GTEST_SKIP() << "archiving or signing program not installed";
    // Catches makers whose build failed but still returned a key.
    ASSERT_FALSE(archive.isEmpty());
    // Points the job at the local server with the key from this maker; no password is given, so
    // kPassword must apply.
    writeSettings(m_server.baseAddress(), key);
    publish(archive, signature);
    // Taken before the run so expectedAfterRelease can derive the wanted end state from it.
    const auto before = snapshot();

    QString detail;
    // ASSERT so the snapshot comparison is not reported again after the update itself failed.
    ASSERT_EQ(runUpdate(&detail), UpdateError::None) << detail.toStdString();

    // Also proves that no kqupz.zip and no working folder stay behind.
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
    // The signature first: it names the version before the archive is fetched.
    EXPECT_EQ(m_server.requestedPaths(), QByteArrayList({"/mfupdate/kqupz.zip.minisig", "/mfupdate/kqupz.zip"}));
}

INSTANTIATE_TEST_SUITE_P(Makers, GoodReleaseTest, ::testing::ValuesIn(kReleaseMakers),
                         [](const auto& info) { return std::string(info.param.name); });

using UpdateJobTest = UpdaterFixture;

// Serves both files under an extra /updates/ prefix and sets a non-default password; success shows
// that the job appends its paths to the configured base address and unpacks with the configured
// password.
TEST_F(UpdateJobTest, PasswordAndServerPathComeFromTheSettings) {
    const QByteArray archive =
        buildWithLibzip(releaseEntries(), QStringLiteral("n3w-secret"), ZipEncryption::Aes256, scratchDir());
    m_server.serve("/updates/mfupdate/kqupz.zip", archive);
    m_server.serve("/updates/mfupdate/kqupz.zip.minisig", m_signer.sign(archive));
    writeSettings(m_server.baseAddress() + QStringLiteral("/updates/"), m_signer.publicKeyLine(),
                  QStringLiteral("n3w-secret"));
    const auto before = snapshot();

    QString detail;
    ASSERT_EQ(runUpdate(&detail), UpdateError::None) << detail.toStdString();
    EXPECT_EQ(snapshot(), expectedAfterRelease(before));
}

// Uses UpdateJob directly instead of runUpdate so both versions can be read after the run.
TEST_F(UpdateJobTest, OldReleaseIsRefusedBeforeItsArchiveIsFetched) {
    publishWithComment(*this, "version:1.0.0.0");
    kqup::UpdaterSettings settings = kqup::loadSettings(programDir());
    kqup::UpdateJob job(settings);
    EXPECT_EQ(job.run(), UpdateError::NotNewer);
    EXPECT_EQ(job.releaseVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(job.installedVersion(), QStringLiteral("1.0.0.1"));
    // Only the signature was requested; the archive was never downloaded.
    EXPECT_EQ(m_server.requestedPaths(), QByteArrayList({"/mfupdate/kqupz.zip.minisig"}));
}

// The baseline is taken before the leftover file is written, so equality afterwards proves the job
// removed it even though the download then failed.
TEST_F(UpdateJobTest, LeftoverArchiveIsDeletedBeforeDownloading) {
    const auto before = snapshot();
    writeFile(QDir(programDir()).filePath(QStringLiteral("kqupz.zip")), "from an earlier attempt");
    m_server.stop();

    // With the server stopped the download step fails after the leftover file has already been
    // removed.
    EXPECT_EQ(runUpdate(), UpdateError::Download);
    EXPECT_EQ(snapshot(), before);
}

// ---- Failures: each leaves the program folder exactly as it was -----------

struct FailureCase {
    const char* name;
    std::function<void(UpdaterFixture& f)> arrange;
    // The error code that runUpdate must return for this row.
    UpdateError expected;
    // Where several causes end in one error, a part of the reason that tells them apart.
    const char* reasonPart = "";
};

// Adds one entry to an otherwise valid release, so the failure can come only from that entry.
QList<ReleaseEntry> releaseWith(const ReleaseEntry& extra) {
    QList<ReleaseEntry> entries = UpdaterFixture::releaseEntries();
    entries.append(extra);
    return entries;
}

void publishLibzip(UpdaterFixture& f, const QList<ReleaseEntry>& entries) {
    const QByteArray archive = buildWithLibzip(entries, kPassword, ZipEncryption::Aes256, f.scratchDir());
    // A fatal failure here ends only this helper, which is why the test body checks
    // HasFatalFailure after arrange.
    ASSERT_FALSE(archive.isEmpty());
    f.publishSigned(archive);
}

// Replaces a file or folder of the program folder with a link.
void replaceWithLink(UpdaterFixture& f, const QString& relativePath, const QString& linkTarget) {
    const QString path = QDir(f.programDir()).filePath(relativePath);
    // Removes the existing file or folder first, because QFile::link fails when its link name
    // already exists.
    QFileInfo(path).isDir() ? void(QDir(path).removeRecursively()) : void(QFile::remove(path));
    ASSERT_TRUE(QFile::link(linkTarget, path)) << path.toStdString();
}

// Names the row in test output instead of dumping its bytes.
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

// Each row's arrange runs before the baseline snapshot, so files and links it creates count as
// part of the unchanged folder.
const FailureCase kFailureCases[] = {
    {"ServerDown", [](UpdaterFixture& f) { f.m_server.stop(); }, UpdateError::Download},
    {"ArchiveNotFound",
     [](UpdaterFixture& f) {
         publishWithComment(f, "version:1.0.0.2");
         // The signature still verifies; only the archive download fails.
         f.m_server.remove("/mfupdate/kqupz.zip");
     },
     UpdateError::Download},
    {"NothingPublished", [](UpdaterFixture&) {}, UpdateError::Signature},
    {"NoServerAddress",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // An empty server address must stop the job before any request is made.
         f.writeSettings(QString(), f.m_signer.publicKeyLine());
     },
     UpdateError::NotConfigured},
    {"ServerAddressNotHttp",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // A non-HTTP scheme is a configuration error, not a download error.
         f.writeSettings(QStringLiteral("ftp://127.0.0.1/"), f.m_signer.publicKeyLine());
     },
     UpdateError::NotConfigured},
    {"NoPublicKey",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // Without a key nothing can be verified, so the job reports missing configuration.
         f.writeSettings(f.m_server.baseAddress(), QString());
     },
     UpdateError::NotConfigured},
    {"SignatureMissing", [](UpdaterFixture& f) { f.m_server.serve("/mfupdate/kqupz.zip", f.libzipRelease()); },
     UpdateError::Signature},
    {"SignedByAnotherKey",
     [](UpdaterFixture& f) {
         const QByteArray archive = f.libzipRelease();
         // Signs with a second TestSigner instead of the configured m_signer.
         f.publish(archive, TestSigner().sign(archive));
     },
     UpdateError::Signature},
    {"ArchiveChangedAfterSigning",
     [](UpdaterFixture& f) {
         QByteArray archive = f.libzipRelease();
         const QByteArray signature = f.m_signer.sign(archive);
         // Flips the lowest bit of the middle byte after signing: for a 1000-byte archive, byte
         // 500 changes, so the signature no longer matches.
         archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x01);
         f.publish(archive, signature);
     },
     UpdateError::Signature},
    {"WrongPasswordInfoZip",
     [](UpdaterFixture& f) {
         // GTEST_SKIP inside arrange is noticed by the IsSkipped check in the test body.
         if (zipProgram().isEmpty())
             GTEST_SKIP() << "zip is not installed";
         QString error;
         const QByteArray archive = buildWithInfoZip(UpdaterFixture::releaseEntries(),
                                                     QStringLiteral("not-the-password"), f.scratchDir(), &error);
         ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
         // The signature is valid, so the error can only come from unpacking with the wrong
         // password.
         f.publishSigned(archive);
     },
     UpdateError::Archive},
    {"WrongPasswordAes",
     [](UpdaterFixture& f) {
         f.publishSigned(buildWithLibzip(UpdaterFixture::releaseEntries(), QStringLiteral("not-the-password"),
                                         ZipEncryption::Aes256, f.scratchDir()));
     },
     UpdateError::Archive},
    {"NotAZipArchive", [](UpdaterFixture& f) { f.publishSigned("<html>maintenance</html>"); }, UpdateError::Archive},
    {"TruncatedArchive",
     [](UpdaterFixture& f) {
         QByteArray archive = f.libzipRelease();
         // Cutting 200 bytes off the end removes the zip's end-of-central-directory record, which
         // sits at the end of the archive.
         archive.chop(200);
         f.publishSigned(archive);
     },
     UpdateError::Archive},
    {"DamagedEntryData",
     [](UpdaterFixture& f) {
         // The middle of the archive lies inside the large random entry.
         QByteArray archive = f.libzipRelease(ZipEncryption::TraditionalPkware);
         // Signed after the damage, so verification passes and the fault shows up only while
         // unpacking.
         archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0xff);
         f.publishSigned(archive);
     },
     UpdateError::Archive},
    {"EntryClimbsOut",
     [](UpdaterFixture& f) {
         // Entry modes are Unix mode bits in octal: 0100644 marks a regular file and 0120777 a
         // symbolic link.
         publishLibzip(f, releaseWith({QStringLiteral("../escape.txt"), "outside", 0100644}));
     },
     UpdateError::UnsafeEntry},
    {"EntryClimbsOutThroughAFolder",
     [](UpdaterFixture& f) {
         publishLibzip(f, releaseWith({QStringLiteral("docs/../../escape.txt"), "outside", 0100644}));
     },
     UpdateError::UnsafeEntry},
    {"AbsoluteEntry",
     [](UpdaterFixture& f) {
         // An absolute path under rootDir, which lies outside the program folder.
         publishLibzip(f, releaseWith({QDir(f.rootDir()).filePath(QStringLiteral("escape.txt")), "outside", 0100644}));
     },
     UpdateError::UnsafeEntry},
    {"LinkEntry",
     [](UpdaterFixture& f) {
         // A link entry whose target is rootDir, outside the program folder.
         publishLibzip(f, releaseWith({QStringLiteral("docs/link"), f.rootDir().toUtf8(), 0120777}));
     },
     UpdateError::UnsafeEntry},
    {"FolderInTheWayOfAFile",
     [](UpdaterFixture& f) {
         // A folder that holds a file sits where the release puts a file named zzz.
         writeFile(QDir(f.programDir()).filePath(QStringLiteral("zzz/keep.txt")), "keep");
         publishLibzip(f, releaseWith({QStringLiteral("zzz"), "a file", 0100644}));
     },
     UpdateError::Install},
    {"FileInTheWayOfAFolder",
     [](UpdaterFixture& f) {
         // A plain file sits where the release needs a folder named zzz.
         writeFile(QDir(f.programDir()).filePath(QStringLiteral("zzz")), "a file");
         publishLibzip(f, releaseWith({QStringLiteral("zzz/new.txt"), "new", 0100644}));
     },
     UpdateError::Install},
    // Versions: only a newer release, as named by the signed comment.
    {"OlderRelease", [](UpdaterFixture& f) { publishWithComment(f, "version:1.0.0.0"); }, UpdateError::NotNewer},
    {"SameRelease", [](UpdaterFixture& f) { publishWithComment(f, "version:1.0.0.1\tfile:kqupz.zip"); },
     UpdateError::NotNewer},
    {"NoVersionSigned",
     [](UpdaterFixture& f) { publishWithComment(f, "timestamp:1700000000\tfile:kqupz.zip\thashed"); },
     UpdateError::Version},
    {"InstalledVersionUnreadable",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // Overwrites the installed program with text that carries no version marker.
         writeFile(QDir(f.programDir()).filePath(QStringLiteral("garage")), "a program without a version");
     },
     UpdateError::Version},
    // Downloads from a hostile or broken server.
    {"EndlessArchive",
     [](UpdaterFixture& f) {
         publishWithComment(f, "version:1.0.0.2");
         // The signature names a newer version, so the job goes on to the archive, whose body
         // never ends and must hit the size cap.
         f.m_server.serveMisbehaving("/mfupdate/kqupz.zip", LocalHttpServer::Misbehaviour::EndlessBody);
     },
     UpdateError::TooLarge},
    {"EndlessSignature",
     [](UpdaterFixture& f) {
         // The signature download has a size cap too.
         f.m_server.serveMisbehaving("/mfupdate/kqupz.zip.minisig", LocalHttpServer::Misbehaviour::EndlessBody);
     },
     UpdateError::TooLarge},
    {"ArchiveAnnouncedTooLarge",
     [](UpdaterFixture& f) {
         publishWithComment(f, "version:1.0.0.2");
         // The announced length already exceeds the limit.
         f.m_server.serveMisbehaving("/mfupdate/kqupz.zip", LocalHttpServer::Misbehaviour::HugeLength);
     },
     UpdateError::TooLarge},
    {"ArchiveTrickles",
     [](UpdaterFixture& f) {
         // A byte every 20 ms never lets the idle time-out strike; the
         // overall deadline does.
         publishWithComment(f, "version:1.0.0.2");
         f.m_server.serveMisbehaving("/mfupdate/kqupz.zip", LocalHttpServer::Misbehaviour::Trickle, 20);
         // Limits are changed during arrange, before runUpdate starts the job.
         f.m_limits.idleTimeoutMs = 60'000;
         // A byte every 20 ms gives about 25 bytes within the 500 ms deadline, far short of the
         // archive.
         f.m_limits.archiveDeadlineMs = 500;
     },
     UpdateError::Download, "not complete after 500 ms"},
    {"ArchiveStalls",
     [](UpdaterFixture& f) {
         publishWithComment(f, "version:1.0.0.2");
         f.m_server.serveMisbehaving("/mfupdate/kqupz.zip", LocalHttpServer::Misbehaviour::SilentAfterHeaders);
         // Headers arrive and then nothing, so the 300 ms idle limit strikes long before the 60 s
         // deadline.
         f.m_limits.idleTimeoutMs = 300;
         f.m_limits.archiveDeadlineMs = 60'000;
     },
     UpdateError::Download, "no data for 300 ms"},
    // Unpacking: a small archive that would unpack into a lot.
    {"UnpackedSizeOverTheCap",
     [](UpdaterFixture& f) {
         // 3 MiB of zeros compresses to little but unpacks past the size cap.
         publishLibzip(f, releaseWith({QStringLiteral("zeros.bin"), QByteArray(3 * 1024 * 1024, '\0'), 0100644}));
     },
     UpdateError::TooLarge},
    {"DiskTooFull",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // Reports 200 KiB free for every path, whatever folder the job asks about.
         f.m_limits.freeBytes = [](const QString&) { return qint64(200 * 1024); };
     },
     UpdateError::NoSpace},
    // Links already in the program folder are never written through.
    {"LinkedFolderOnTheWay",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // The real docs folder becomes a link to outsideDir; writing through it would change
         // outsideDir, which the test compares.
         replaceWithLink(f, QStringLiteral("docs"), f.outsideDir());
     },
     UpdateError::Install, "a link is in the way: docs"},
    {"LinkedFolderWhereTheReleaseAddsOne",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // A link named plugins sits where the release creates a folder.
         replaceWithLink(f, QStringLiteral("plugins"), f.outsideDir());
     },
     UpdateError::Install, "a link is in the way: plugins"},
    {"LinkedFileInTheWay",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // A single linked file inside a real folder must also be refused.
         replaceWithLink(f, QStringLiteral("docs/readme.txt"),
                         QDir(f.outsideDir()).filePath(QStringLiteral("outside.txt")));
     },
     UpdateError::Install, "a link is in the way: docs/readme.txt"},
    // A move that fails half way is undone.
    {"RenameFailsHalfWay",
     [](UpdaterFixture& f) {
         f.publishSigned(f.libzipRelease());
         // Makes the fixture's mover fail partway through; the folder matches the baseline only if
         // the renames made before that failure are undone.
         f.m_mover.failAt = 4;
     },
     UpdateError::Install, "simulated rename failure"},
};

class FailedUpdateTest : public UpdaterFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedUpdateTest, LeavesTheProgramFolderUnchanged) {
    // Arrange may skip the row or hit a fatal assertion; running the update after that would test
    // a half-built setup.
    GetParam().arrange(*this);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Taken after arrange so folders, links and files it placed belong to the baseline.
    const auto before = snapshot();
    const auto outsideBefore = snapshotOf(outsideDir());

    QString detail;
    EXPECT_EQ(runUpdate(&detail), GetParam().expected) << detail.toStdString();
    // Every failure must explain itself in the detail text.
    EXPECT_FALSE(detail.isEmpty());
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().reasonPart))) << detail.toStdString();
    // Also proves that no working folder, download or journal stays behind.
    EXPECT_EQ(snapshot(), before);
    // Nothing may be written through links into the outside folder.
    EXPECT_EQ(snapshotOf(outsideDir()), outsideBefore);
    // Covers entries that climb out or use absolute paths: none may land in rootDir.
    EXPECT_FALSE(QFile::exists(QDir(rootDir()).filePath(QStringLiteral("escape.txt"))));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedUpdateTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
