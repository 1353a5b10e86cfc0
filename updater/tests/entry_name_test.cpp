/*
 * Drives checkEntryName from a table. Each row names an archive entry, says whether it must pass,
 * and for a name that passes gives the relative path and directory flag it must yield. Every row
 * uses ".kqup-work-" as the prefix of the updater's own working folders.
 */
#include "archive_unpacker.h"

#include <gtest/gtest.h>

namespace {

struct EntryNameCase {
    const char* name;
    bool accepted;
    const char* relativePath;
    bool isDirectory;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const EntryNameCase& row, std::ostream* out) { *out << row.name; }

// Names that pass are relative, use forward slashes, and lose a trailing slash that marks a
// directory. Names refused are the empty name, absolute names, drive letters, backslashes, empty,
// "." or ".." components, and names under the working-folder prefix. "..data" passes because only
// a whole ".." component is refused.
const EntryNameCase kEntryNames[] = {
    {"garage", true, "garage", false},
    {"docs/readme.txt", true, "docs/readme.txt", false},
    {"plugins/sql/", true, "plugins/sql", true},
    {"帮助/使用说明.txt", true, "帮助/使用说明.txt", false},
    {"..data", true, "..data", false},
    {"", false, "", false},
    {"/etc/passwd", false, "", false},
    {"../garage", false, "", false},
    {"docs/../../garage", false, "", false},
    {"docs/..", false, "", false},
    {"./garage", false, "", false},
    {"docs//readme.txt", false, "", false},
    {"..\\garage", false, "", false},
    {"docs\\readme.txt", false, "", false},
    {"C:/Windows/win.ini", false, "", false},
    {"C:garage", false, "", false},
    {".kqup-work-abc123/staging/x", false, "", false},
};

class EntryNameTest : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(EntryNameTest, OnlyNamesInsideTheProgramFolderPass) {
    const EntryNameCase& row = GetParam();
    QString relativePath;
    bool isDirectory = false;
    // ASSERT stops the row on a wrong verdict, and the outputs are compared only for accepted
    // names.
    ASSERT_EQ(
        kqup::checkEntryName(QString::fromUtf8(row.name), QStringLiteral(".kqup-work-"), &relativePath, &isDirectory),
        row.accepted)
        << row.name;
    if (row.accepted) {
        EXPECT_EQ(relativePath, QString::fromUtf8(row.relativePath));
        EXPECT_EQ(isDirectory, row.isDirectory);
    }
}

INSTANTIATE_TEST_SUITE_P(ArchiveEntries, EntryNameTest, ::testing::ValuesIn(kEntryNames));

}  // namespace
