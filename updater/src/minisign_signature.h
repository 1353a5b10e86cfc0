#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kqup {

// A detached signature in the minisign format (Ed25519), read from its .minisig
// text and checked against the maker's public key as far as possible without
// the signed file: the key id must match, and the trusted comment must carry
// a valid global signature. The comment can then be believed (it names the
// release's version) even before the archive is downloaded; it is bound to
// this signature, which in turn is checked against the archive by verifyData.
//
// Both the prehashed form ("ED", BLAKE2b-512 of the file, the default of
// current minisign) and the older form ("Ed", the file itself) are read.
class MinisignSignature {
public:
    // publicKey is the base64 line of a minisign .pub file (a whole .pub file
    // works as well); signatureFile is the complete .minisig text. Returns an
    // empty string when both are well-formed and the trusted comment is
    // authentic, otherwise the reason.
    QString read(const QByteArray& signatureFile, const QString& publicKey);

    QString trustedComment() const { return m_trustedComment; }

    // Checks the signature against everything data delivers, read in pieces
    // for the prehashed form. The older form needs the whole file in memory,
    // so it is refused for more than maxLegacyBytes. Empty when authentic.
    QString verifyData(QIODevice& data, qint64 maxLegacyBytes) const;

private:
    QByteArray m_algorithm;
    QByteArray m_signature;
    QByteArray m_key;
    QString m_trustedComment;
};

// Both steps at once over data in memory. Empty when authentic, otherwise the
// reason.
QString verifyMinisignSignature(const QByteArray& data, const QByteArray& signatureFile, const QString& publicKey);

}  // namespace kqup
