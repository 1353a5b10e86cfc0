#include "minisign_signature.h"

#include <QList>

#include <sodium.h>

namespace kqup {

namespace {

constexpr int kKeyIdBytes = 8;
constexpr int kAlgorithmBytes = 2;
constexpr int kPublicKeyBlobBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr int kSignatureBlobBytes = kAlgorithmBytes + kKeyIdBytes + crypto_sign_BYTES;
constexpr char kTrustedCommentPrefix[] = "trusted comment: ";

bool decodeBase64(const QByteArray &text, QByteArray *out)
{
    const auto result = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = result.decoded;
    return true;
}

// The key is usually the single base64 line; a pasted .pub file also has an
// "untrusted comment:" line in front, which is skipped.
QByteArray publicKeyLine(const QString &publicKey)
{
    const QList<QByteArray> lines = publicKey.toUtf8().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith("untrusted comment:"))
            return trimmed;
    }
    return {};
}

QByteArray withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

QString verifyMinisignSignature(const QByteArray &data, const QByteArray &signatureFile,
                                const QString &publicKey)
{
    if (sodium_init() < 0)
        return QStringLiteral("libsodium could not be initialised");

    QByteArray keyBlob;
    if (!decodeBase64(publicKeyLine(publicKey), &keyBlob) || keyBlob.size() != kPublicKeyBlobBytes
        || !keyBlob.startsWith("Ed"))
        return QStringLiteral("the public key is not a minisign Ed25519 key");
    const QByteArray keyId = keyBlob.mid(kAlgorithmBytes, kKeyIdBytes);
    const auto *key = reinterpret_cast<const unsigned char *>(keyBlob.constData())
                      + kAlgorithmBytes + kKeyIdBytes;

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
    if (signatureBlob.mid(kAlgorithmBytes, kKeyIdBytes) != keyId)
        return QStringLiteral("the signature was made with another key");
    const QByteArray signature = signatureBlob.mid(kAlgorithmBytes + kKeyIdBytes);
    const auto *signatureBytes = reinterpret_cast<const unsigned char *>(signature.constData());

    QByteArray signedMessage = data;
    if (algorithm == "ED") {
        signedMessage.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(reinterpret_cast<unsigned char *>(signedMessage.data()),
                           crypto_generichash_BYTES_MAX,
                           reinterpret_cast<const unsigned char *>(data.constData()),
                           static_cast<unsigned long long>(data.size()), nullptr, 0);
    }
    if (crypto_sign_verify_detached(signatureBytes,
                                    reinterpret_cast<const unsigned char *>(signedMessage.constData()),
                                    static_cast<unsigned long long>(signedMessage.size()), key)
        != 0)
        return QStringLiteral("the signature does not match the archive");

    // The trusted comment is bound to the signature: signature || comment text.
    const QByteArray commentMessage =
        signature + trustedLine.mid(int(sizeof(kTrustedCommentPrefix)) - 1);
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(globalSignature.constData()),
            reinterpret_cast<const unsigned char *>(commentMessage.constData()),
            static_cast<unsigned long long>(commentMessage.size()), key)
        != 0)
        return QStringLiteral("the trusted comment signature is invalid");

    return {};
}

} // namespace kqup
