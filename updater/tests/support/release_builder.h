#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of a test release archive.
struct ReleaseEntry {
    QString name;        // as stored: '/'-separated, a folder ends with '/'
    QByteArray content;  // empty for folders
    // Unix st_mode including the type bits (e.g. 0100755); 0 records none.
    quint32 unixMode = 0;
};

enum class ZipEncryption { Aes256, TraditionalPkware };

// Writes the entries with libzip, each encrypted with the password, and
// returns the archive's bytes. Names are stored exactly as given, including
// ones a careful archiver would never write. Empty on failure.
QByteArray buildWithLibzip(const QList<ReleaseEntry>& entries, const QString& password, ZipEncryption encryption,
                           const QString& scratchDir);

// Lays the entries out as files under sourceDir and packs that folder with
// Debian's "zip -r -P password", as a maker does by hand. Empty on failure
// (the reason in *error).
QByteArray buildWithInfoZip(const QList<ReleaseEntry>& entries, const QString& password, const QString& scratchDir,
                            QString* error);

// Path of Debian's zip and minisign, empty when they are not installed.
QString zipProgram();
QString minisignProgram();
