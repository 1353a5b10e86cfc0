/*
 * Tests version parsing and comparison: four-part dotted numbers compared field by field, a
 * version taken from a signed trusted comment only when it names exactly one well-formed version,
 * and a version read from a marker inside a binary file.
 */
#include "support/updater_fixture.h"

#include "release_version.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using kqup::ReleaseVersion;

// value() throws std::bad_optional_access when parsing fails, so a bad literal here errors the
// test.
ReleaseVersion version(const char* text) { return ReleaseVersion::parse(QString::fromLatin1(text)).value(); }

TEST(VersionTest, NumbersAreComparedOneByOne) {
    EXPECT_GT(version("1.0.0.10"), version("1.0.0.9"));
    EXPECT_GT(version("2.0.0.0"), version("1.9.9.9"));
    EXPECT_GT(version("1.0.1.0"), version("1.0.0.99"));
    // Leading zeros are dropped, both when comparing and when the version is printed.
    EXPECT_EQ(version("01.0.0.2"), version("1.0.0.2"));
    EXPECT_EQ(version("01.0.0.2").toString(), QStringLiteral("1.0.0.2"));
}

struct CommentCase {
    const char* comment;
    // Compared by its first character, so an empty string means the comment must yield no version.
    const char* version;  // empty: none
};

void PrintTo(const CommentCase& row, std::ostream* out) { *out << row.comment; }

const CommentCase kComments[] = {
    {"version:1.0.0.2", "1.0.0.2"},
    {"timestamp:1700000000\tversion:1.0.0.2\tfile:kqupz.zip", "1.0.0.2"},
    {"release version:1.2.3.4 for all workshops", "1.2.3.4"},
    // minisign's own comment when the maker forgets -t
    {"timestamp:1700000000\tfile:kqupz.zip\thashed", ""},
    {"version:1.0.2", ""},
    {"version:1.0.0.2a", ""},
    {"version: 1.0.0.2", ""},
    {"oldversion:1.0.0.9", ""},
    {"version:1.0.0.2 version:1.0.0.3", ""},
};

class TrustedCommentTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(TrustedCommentTest, NamesExactlyOneVersion) {
    const auto found = kqup::versionFromTrustedComment(QString::fromUtf8(GetParam().comment));
    if (*GetParam().version == '\0') {
        // The message is streamed only when the expectation fails, that is, when a version was
        // found.
        EXPECT_FALSE(found.has_value()) << found->toString().toStdString();
    } else {
        EXPECT_EQ(found.value().toString(), QString::fromLatin1(GetParam().version));
    }
}

INSTANTIATE_TEST_SUITE_P(Comments, TrustedCommentTest, ::testing::ValuesIn(kComments));

TEST(FileVersionTest, TheFirstMarkerWithAVersionCounts) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("garage"));
    // The reading code's own copy of the marker comes first, without a version.
    writeFile(path, QByteArray("\x7f"
                               "ELF GARAGE_FILE_VERSION=\0 code GARAGE_FILE_VERSION=1.0.0.12\0 data",
                               66));
    EXPECT_EQ(kqup::fileVersion(path).value().toString(), QStringLiteral("1.0.0.12"));
    // A marker followed by only two numbers gives no version.
    writeFile(path, "GARAGE_FILE_VERSION=1.2");
    EXPECT_FALSE(kqup::fileVersion(path).has_value());
    // A file that does not exist gives no version instead of an error.
    EXPECT_FALSE(kqup::fileVersion(QDir(dir.path()).filePath(QStringLiteral("missing"))).has_value());
}

}  // namespace
