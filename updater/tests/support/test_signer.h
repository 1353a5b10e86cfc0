#pragma once

#include <QByteArray>
#include <QString>

// Signs test archives in the minisign format with a key pair made by the test
// through libsodium. prehashed selects the current form ("ED", BLAKE2b-512 of
// the data) or the older one ("Ed", the data itself).
class TestSigner {
public:
    TestSigner();

    // The base64 line of the matching minisign .pub file.
    QString publicKeyLine() const;
    // The trusted comment names the version of the standard test release.
    QByteArray sign(const QByteArray& data, bool prehashed = true,
                    const QByteArray& trustedComment = "version:1.0.0.2\ttimestamp:1700000000") const;

private:
    QByteArray m_keyId;
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

// A key pair made by the real minisign ("minisign -G -W", no password on the
// secret key) and signatures made with it ("minisign -S -t comment").
class MinisignCliSigner {
public:
    // Makes the key pair in dir; false (with *error) when that fails.
    bool create(const QString& dir, QString* error);
    QString publicKeyLine() const { return m_publicKeyLine; }
    QByteArray sign(const QByteArray& data, const QString& trustedComment, QString* error) const;

private:
    QString m_dir;
    QString m_publicKeyLine;
};
