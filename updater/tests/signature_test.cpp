/*
 * Checks verifyMinisignSignature, which returns an empty string for an authentic signature and a
 * reason otherwise. Each table row builds a .minisig text for a fresh signer, and the tampered
 * rows change one line or one byte of a valid text. Further tests refuse malformed public keys,
 * accept a whole .pub file as the key, and compare the result with what the minisign program
 * writes, including the trusted comment it reads back.
 */
#include "support/release_builder.h"
#include "support/test_signer.h"

#include "minisign_signature.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The data every row signs and checks.
const QByteArray kData = "the bytes of a release archive";

struct SignatureCase {
    const char* name;
    // Makes the .minisig text to check against kData and the signer's key.
    std::function<QByteArray(const TestSigner& signer)> signatureFile;
    bool authentic;
};

// Lines count from 0: in a .minisig text, 0 is the untrusted comment, 1 the signature, 2 the
// trusted comment and 3 the global signature.
QByteArray replaceLine(const QByteArray& file, int line, const QByteArray& text) {
    QList<QByteArray> lines = file.split('\n');
    lines[line] = text;
    return lines.join('\n');
}

// Names the row in test output instead of dumping its bytes.
void PrintTo(const SignatureCase& row, std::ostream* out) { *out << row.name; }

// The first two rows differ only in sign's second argument, and both must pass. CRLF line ends
// must also be accepted. OtherKey signs with a fresh signer but checks against this signer's key.
const SignatureCase kSignatureCases[] = {
    {"Prehashed", [](const TestSigner& s) { return s.sign(kData, true); }, true},
    {"Legacy", [](const TestSigner& s) { return s.sign(kData, false); }, true},
    {"WindowsLineEnds", [](const TestSigner& s) { return s.sign(kData).replace("\n", "\r\n"); }, true},
    {"OtherKey", [](const TestSigner&) { return TestSigner().sign(kData); }, false},
    {"OtherData", [](const TestSigner& s) { return s.sign(kData + "!"); }, false},
    {"TrustedCommentChanged",
     [](const TestSigner& s) { return replaceLine(s.sign(kData), 2, "trusted comment: timestamp:1\tfile:other.zip"); },
     false},
    {"SignatureFlipped",
     [](const TestSigner& s) {
         const QList<QByteArray> lines = s.sign(kData).split('\n');
         // The decoded line holds a two-byte algorithm, an eight-byte key id, then the signature.
         // Byte 20 therefore lies in the signature itself, and flipping its lowest bit must fail
         // the check.
         QByteArray blob = QByteArray::fromBase64(lines[1]);
         blob[20] = char(blob[20] ^ 1);
         return replaceLine(s.sign(kData), 1, blob.toBase64());
     },
     false},
    {"UnknownAlgorithm",
     [](const TestSigner& s) {
         const QList<QByteArray> lines = s.sign(kData).split('\n');
         QByteArray blob = QByteArray::fromBase64(lines[1]);
         // Byte 0 is the first byte of the algorithm tag.
         blob[0] = 'X';
         return replaceLine(s.sign(kData), 1, blob.toBase64());
     },
     false},
    {"GlobalSignatureMissing",
     [](const TestSigner& s) {
         QList<QByteArray> lines = s.sign(kData).split('\n');
         return (lines.mid(0, 3)).join('\n');
     },
     false},
    {"NotBase64", [](const TestSigner& s) { return replaceLine(s.sign(kData), 1, "RW!!!!"); }, false},
    {"Empty", [](const TestSigner&) { return QByteArray(); }, false},
    {"HtmlErrorPage", [](const TestSigner&) { return QByteArray("<html><body>404 Not Found</body></html>\n"); }, false},
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, AcceptsOnlyAuthenticSignatures) {
    // A new key pair for each row, handed to the row's builder.
    const TestSigner signer;
    const QString reason =
        kqup::verifyMinisignSignature(kData, GetParam().signatureFile(signer), signer.publicKeyLine());
    // An empty reason must match authentic exactly; on a mismatch the reason is printed.
    EXPECT_EQ(reason.isEmpty(), GetParam().authentic) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Minisign, SignatureTest, ::testing::ValuesIn(kSignatureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureKeyTest, MalformedPublicKeysAreRefused) {
    const TestSigner signer;
    const QByteArray signature = signer.sign(kData);
    // Byte 1 is the second byte of the public key's algorithm tag. The four keys are empty, plain
    // text, cut to 20 characters, and re-encoded with that tag changed.
    QByteArray wrongAlgorithm = QByteArray::fromBase64(signer.publicKeyLine().toLatin1());
    wrongAlgorithm[1] = 'X';
    for (const QString& key : {QString(), QStringLiteral("not a key"), signer.publicKeyLine().left(20),
                               QString::fromLatin1(wrongAlgorithm.toBase64())})
        EXPECT_FALSE(kqup::verifyMinisignSignature(kData, signature, key).isEmpty()) << key.toStdString();
}

TEST(SignatureKeyTest, WholePublicKeyFileIsAccepted) {
    const TestSigner signer;
    // The comment line is tolerated, so the setting may hold either the key line or the whole .pub
    // file.
    const QString pubFile = QStringLiteral("untrusted comment: minisign public key\n") + signer.publicKeyLine() + '\n';
    EXPECT_TRUE(kqup::verifyMinisignSignature(kData, signer.sign(kData), pubFile).isEmpty());
}

// The format must match what makers actually produce with Debian's minisign.
TEST(SignatureKeyTest, SignatureOfTheMinisignProgramIsAccepted) {
    // Skipped when the minisign program is not found.
    if (minisignProgram().isEmpty())
        GTEST_SKIP() << "minisign is not installed";
    QTemporaryDir dir;
    MinisignCliSigner cli;
    QString error;
    ASSERT_TRUE(cli.create(dir.path(), &error)) << error.toStdString();
    // The comment given with -t becomes the trusted comment.
    const QByteArray signature = cli.sign(kData, QStringLiteral("version:1.0.0.2"), &error);
    ASSERT_FALSE(signature.isEmpty()) << error.toStdString();

    // The comment given with -t is what the updater reads the version from.
    kqup::MinisignSignature read;
    // read returns an empty string on success.
    ASSERT_EQ(read.read(signature, cli.publicKeyLine()), QString());
    EXPECT_EQ(read.trustedComment(), QStringLiteral("version:1.0.0.2"));

    EXPECT_EQ(kqup::verifyMinisignSignature(kData, signature, cli.publicKeyLine()), QString());
    // Changed data and another signer's key must both be refused for the program's signature too.
    EXPECT_FALSE(kqup::verifyMinisignSignature(kData + "x", signature, cli.publicKeyLine()).isEmpty());
    EXPECT_FALSE(kqup::verifyMinisignSignature(kData, signature, TestSigner().publicKeyLine()).isEmpty());
}

}  // namespace
