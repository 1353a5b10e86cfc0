/*
 * Checks minisign signatures with libsodium. read decodes the public key and the four-line
 * signature file, checks that both carry the same key id and that the trusted comment is signed,
 * and only then keeps the algorithm, signature and key. verifyData then checks the data against
 * them: for the "ED" form it hashes the data with BLAKE2b-512 in 64 KiB pieces, and for the older
 * "Ed" form it reads the data whole. Both return an empty string on success and a reason
 * otherwise.
 */
#include "minisign_signature.h"

#include <QBuffer>
#include <QList>

#include <sodium.h>

namespace kqup {

namespace {

constexpr int kKeyIdBytes = 8;
constexpr int kAlgorithmBytes = 2;
// With libsodium's 32-byte Ed25519 key and 64-byte signature, a key blob is 2 + 8 + 32 = 42 bytes
// and a signature blob is 2 + 8 + 64 = 74 bytes.
constexpr int kPublicKeyBlobBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr int kSignatureBlobBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_BYTES;
constexpr char kTrustedCommentPrefix[] = "trusted comment: ";

bool decodeBase64(const QByteArray& text, QByteArray* out) {
    // Whitespace around the text, such as a trailing carriage return, is trimmed first. Any
    // invalid character fails the decoding instead of being skipped.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::Base64Encoding |
                                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = result.decoded;
    return true;
}

// The key is usually the single base64 line; a pasted .pub file also has an
// "untrusted comment:" line in front, which is skipped.
QByteArray publicKeyLine(const QString& publicKey) {
    const QList<QByteArray> lines = publicKey.toUtf8().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Returns the first non-empty line that is not an untrusted comment. When there is none,
        // the empty result later fails as a key of the wrong size.
        if (!trimmed.isEmpty() && !trimmed.startsWith("untrusted comment:"))
            return trimmed;
    }
    return {};
}

// Only the trusted comment needs this, because its text is signed byte for byte; the base64 lines
// are trimmed when they are decoded.
QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

}  // namespace

QString MinisignSignature::read(const QByteArray& signatureFile, const QString& publicKey) {
    // Cleared first, so after a failed read verifyData refuses instead of using a signature read
    // earlier.
    m_algorithm.clear();
    if (sodium_init() < 0)
        return QStringLiteral("libsodium could not be initialised");

    QByteArray keyBlob;
    if (!decodeBase64(publicKeyLine(publicKey), &keyBlob) || keyBlob.size() != kPublicKeyBlobBytes ||
        !keyBlob.startsWith("Ed"))
        return QStringLiteral("the public key is not a minisign Ed25519 key");
    const QByteArray keyId = keyBlob.mid(kAlgorithmBytes, kKeyIdBytes);
    const QByteArray key = keyBlob.mid(kAlgorithmBytes + kKeyIdBytes);

    // Layout: untrusted comment, signature, trusted comment, global signature.
    const QList<QByteArray> lines = signatureFile.split('\n');
    if (lines.size() < 4 || !lines[0].startsWith("untrusted comment:"))
        return QStringLiteral("the signature file is not in minisign format");
    QByteArray signatureBlob;
    if (!decodeBase64(lines[1], &signatureBlob) || signatureBlob.size() != kSignatureBlobBytes)
        return QStringLiteral("the signature line is malformed");
    const QByteArray trustedLine = withoutLineEnd(lines[2]);
    if (!trustedLine.startsWith(kTrustedCommentPrefix))
        return QStringLiteral("the trusted comment is missing");
    QByteArray globalSignature;
    if (!decodeBase64(lines[3], &globalSignature) || globalSignature.size() != crypto_sign_BYTES)
        return QStringLiteral("the global signature is malformed");

    const QByteArray algorithm = signatureBlob.left(kAlgorithmBytes);
    if (algorithm != "ED" && algorithm != "Ed")
        return QStringLiteral("unknown signature algorithm");
    // Bytes 2 to 9 of both blobs are the key id, and a mismatch is reported before any
    // cryptographic check.
    if (signatureBlob.mid(kAlgorithmBytes, kKeyIdBytes) != keyId)
        return QStringLiteral("the signature was made with another key");
    const QByteArray signature = signatureBlob.mid(kAlgorithmBytes + kKeyIdBytes);

    // The trusted comment is bound to the signature: signature || comment text.
    const QByteArray comment = trustedLine.mid(int(sizeof(kTrustedCommentPrefix)) - 1);
    // The global signature covers the 64 signature bytes followed by the comment text, so neither
    // can be replaced without breaking it.
    const QByteArray commentMessage = signature + comment;
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(globalSignature.constData()),
                                    reinterpret_cast<const unsigned char*>(commentMessage.constData()),
                                    static_cast<unsigned long long>(commentMessage.size()),
                                    reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return QStringLiteral("the trusted comment signature is invalid");

    m_algorithm = algorithm;
    m_signature = signature;
    m_key = key;
    m_trustedComment = QString::fromUtf8(comment);
    return {};
}

QString MinisignSignature::verifyData(QIODevice& data, qint64 maxLegacyBytes) const {
    if (m_algorithm.isEmpty())
        return QStringLiteral("no signature has been read");
    QByteArray signedMessage;
    if (m_algorithm == "ED") {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 read = data.read(buffer.data(), buffer.size());
            if (read < 0)
                return QStringLiteral("cannot read the signed data: ") + data.errorString();
            if (read == 0)
                break;
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.constData()),
                                      static_cast<unsigned long long>(read));
        }
        signedMessage.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(signedMessage.data()),
                                 crypto_generichash_BYTES_MAX);
    } else {
        // Reading one byte more than the limit tells data exactly at the limit from longer data:
        // with a limit of 100, reading 101 bytes means too large.
        signedMessage = data.read(maxLegacyBytes + 1);
        if (signedMessage.size() > maxLegacyBytes)
            return QStringLiteral("too large for a signature of the older form");
    }
    // In the ED form the signed message is the 64-byte hash, and in the Ed form it is the data
    // itself.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(m_signature.constData()),
                                    reinterpret_cast<const unsigned char*>(signedMessage.constData()),
                                    static_cast<unsigned long long>(signedMessage.size()),
                                    reinterpret_cast<const unsigned char*>(m_key.constData())) != 0)
        return QStringLiteral("the signature does not match the archive");
    return {};
}

QString verifyMinisignSignature(const QByteArray& data, const QByteArray& signatureFile, const QString& publicKey) {
    MinisignSignature signature;
    const QString error = signature.read(signatureFile, publicKey);
    if (!error.isEmpty())
        return error;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The limit is the data's own size, so the older form never fails for length here.
    return signature.verifyData(buffer, data.size());
}

}  // namespace kqup
