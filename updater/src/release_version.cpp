/*
 * Turns text into four-number ReleaseVersion values, whether from strict text, from the words of a
 * signature's trusted comment, or from a marker found in a program file's bytes; both finders end
 * in parse, so every result obeys its rules.
 */
#include "release_version.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace kqup {

std::optional<ReleaseVersion> ReleaseVersion::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    ReleaseVersion version;
    for (int i = 0; i < 4; ++i)
        version.parts[size_t(i)] = match.captured(i + 1).toUInt();
    return version;
}

QString ReleaseVersion::toString() const {
    QStringList texts;
    for (const quint32 part : parts)
        texts.append(QString::number(part));
    return texts.join(QLatin1Char('.'));
}

std::optional<ReleaseVersion> versionFromTrustedComment(const QString& comment) {
    static const QRegularExpression separators(QStringLiteral("[ \\t]+"));
    const QLatin1String key("version:");
    std::optional<ReleaseVersion> found;
    for (const QString& word : comment.split(separators, Qt::SkipEmptyParts)) {
        if (!word.startsWith(key))
            continue;
        if (found)
            return std::nullopt;  // two versions: which one was meant is unclear
        found = ReleaseVersion::parse(word.mid(key.size()));
        if (!found)
            return std::nullopt;
    }
    return found;
}

std::optional<ReleaseVersion> fileVersion(const QString& path) {
    QFile file(path);
    // An unreadable file gives nothing, just like one without the marker.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    const QByteArray marker("GARAGE_FILE_VERSION=");
    static const QRegularExpression leading(QStringLiteral("^(\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}\\.\\d{1,9})"));
    // The marker also stands in the code that reads it, followed by no
    // version: the first occurrence with a version counts.
    for (qsizetype at = content.indexOf(marker); at >= 0; at = content.indexOf(marker, at + 1)) {
        const QRegularExpressionMatch match = leading.match(QString::fromLatin1(content.mid(at + marker.size(), 48)));
        if (match.hasMatch())
            return ReleaseVersion::parse(match.captured(1));
    }
    return std::nullopt;
}

}  // namespace kqup
