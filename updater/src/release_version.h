#pragma once

#include <QString>

#include <array>
#include <compare>
#include <optional>

namespace kqup {

// A program version of four decimal numbers, as in "1.0.0.2". Versions are
// ordered number by number, so 1.0.0.10 is newer than 1.0.0.9.
struct ReleaseVersion {
    std::array<quint32, 4> parts{};

    // Exactly four numbers joined by points; nothing else on the text.
    static std::optional<ReleaseVersion> parse(const QString& text);
    QString toString() const;

    auto operator<=>(const ReleaseVersion&) const = default;
};

// The version a release names in the trusted comment of its signature: the
// word "version:" followed by the version, among the comment's other words
// (separated by spaces or tabs), e.g. "version:1.0.0.2 timestamp:1700000000".
// Nothing when the comment names no version, a malformed one or more than one.
std::optional<ReleaseVersion> versionFromTrustedComment(const QString& comment);

// The file version built into a program of this system: the text
// "GARAGE_FILE_VERSION=" followed by the version, somewhere in the file.
// Nothing when the file cannot be read or carries no version.
std::optional<ReleaseVersion> fileVersion(const QString& path);

// Name of the main program in the program folder; its file version is the
// installed version that a release must be newer than.
inline constexpr char kMainProgramFileName[] = "garage";

}  // namespace kqup
