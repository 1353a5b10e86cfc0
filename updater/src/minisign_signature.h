#pragma once

#include <QByteArray>
#include <QString>

namespace kqup {

// Checks a detached signature in the minisign format (Ed25519) against the
// maker's public key. Both the prehashed form ("ED", BLAKE2b-512 of the file,
// the default of current minisign) and the older form ("Ed", the file itself)
// are accepted; the trusted comment must carry a valid global signature too,
// exactly as minisign itself requires.
//
// publicKey is the base64 line of a minisign .pub file (a whole .pub file
// works as well); signatureFile is the complete .minisig text.
// Returns an empty string when the data is authentic, otherwise the reason.
QString verifyMinisignSignature(const QByteArray &data, const QByteArray &signatureFile,
                                const QString &publicKey);

} // namespace kqup
