/*
 * Produces minisign public-key lines and signatures in two ways. TestSigner makes an Ed25519 key
 * pair and a random 8-byte key id with libsodium in its constructor and assembles the signature
 * text itself. MinisignCliSigner runs the minisign program in a folder: create() must succeed
 * first, because sign() uses the key file it leaves in m_dir. Both report failure through a
 * boolean or an empty array, and the CLI path also gives a text reason.
 */
#include "support/test_signer.h"

#include "support/release_builder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sodium.h>

TestSigner::TestSigner() {
    // libsodium must be initialised before any other call, so a failure here stops the test run.
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
    // The same random id is embedded in the public-key line and in every signature, so they can be
    // matched.
    m_keyId.resize(8);
    randombytes_buf(m_keyId.data(), size_t(m_keyId.size()));
    m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_publicKey.data()),
                        reinterpret_cast<unsigned char*>(m_secretKey.data()));
}

QString TestSigner::publicKeyLine() const {
    // The decoded line holds 2 + 8 + 32 = 42 bytes: the algorithm tag, the key id and the public
    // key.
    return QString::fromLatin1((QByteArray("Ed") + m_keyId + m_publicKey).toBase64());
}

QByteArray TestSigner::sign(const QByteArray& data, bool prehashed, const QByteArray& trustedComment) const {
    auto detached = [this](const QByteArray& message) {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
                             reinterpret_cast<const unsigned char*>(m_secretKey.constData()));
        return signature;
    };
    QByteArray message = data;
    if (prehashed) {
        // The prehashed form signs the unkeyed 64-byte BLAKE2b hash instead of the data itself.
        message = QByteArray(crypto_generichash_BYTES_MAX, '\0');
        crypto_generichash(reinterpret_cast<unsigned char*>(message.data()), size_t(message.size()),
                           reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()), nullptr, 0);
    }
    const QByteArray signature = detached(message);
    // The global signature covers the signature followed by the trusted comment, so editing the
    // comment invalidates it.
    const QByteArray global = detached(signature + trustedComment);
    // The "ED" tag marks the prehashed form and "Ed" the plain one, matching the message that was
    // signed above.
    return "untrusted comment: signature from a test key\n" +
           (QByteArray(prehashed ? "ED" : "Ed") + m_keyId + signature).toBase64() + '\n' +
           "trusted comment: " + trustedComment + '\n' + global.toBase64() + '\n';
}

namespace {

bool runMinisign(const QStringList& arguments, QString* error) {
    QProcess process;
    // Merged channels put both of minisign's outputs into the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(minisignProgram(), arguments);
    // Any read from standard input then sees end of file instead of blocking until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("minisign failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

}  // namespace

bool MinisignCliSigner::create(const QString& dir, QString* error) {
    m_dir = dir;
    const QDir folder(dir);
    // -W writes the secret key without a password, so signing later needs no input.
    if (!runMinisign({QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"),
                      folder.filePath(QStringLiteral("test.pub")), QStringLiteral("-s"),
                      folder.filePath(QStringLiteral("test.key"))},
                     error))
        return false;
    QFile publicKey(folder.filePath(QStringLiteral("test.pub")));
    if (!publicKey.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no public key written");
        return false;
    }
    const QList<QByteArray> lines = publicKey.readAll().split('\n');
    m_publicKeyLine = QString::fromLatin1(lines.value(1).trimmed());
    return !m_publicKeyLine.isEmpty();
}

QByteArray MinisignCliSigner::sign(const QByteArray& data, const QString& trustedComment, QString* error) const {
    const QDir folder(m_dir);
    // Fixed names in the key folder: each call overwrites the previous data and signature.
    const QString dataPath = folder.filePath(QStringLiteral("kqupz.zip"));
    const QString signaturePath = dataPath + QStringLiteral(".minisig");
    QFile file(dataPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        *error = QStringLiteral("cannot write the data to sign");
        return {};
    }
    file.close();
    if (!runMinisign({QStringLiteral("-S"), QStringLiteral("-s"), folder.filePath(QStringLiteral("test.key")),
                      QStringLiteral("-m"), dataPath, QStringLiteral("-x"), signaturePath, QStringLiteral("-t"),
                      trustedComment},
                     error))
        return {};
    QFile signature(signaturePath);
    // A read failure here returns empty without setting *error.
    return signature.open(QIODevice::ReadOnly) ? signature.readAll() : QByteArray();
}
