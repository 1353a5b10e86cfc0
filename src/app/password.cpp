/*
 * Makes and checks operator password digests. digest produces libsodium Argon2id strings. verify
 * sends a 32-hex-digit stored value through the MD4 path and a "$argon2id$" value through
 * libsodium, and reports whether the digest should be rewritten. Every libsodium call goes through
 * sodiumReady, so an initialisation failure makes digest return empty and verify report no match.
 */
#include "app/password.h"

#include <QRegularExpression>
#include <array>
#include <cstring>
#include <sodium.h>

namespace {

// MD4 (RFC 1320), only for reading digests of older databases.
class Md4 {
public:
    static std::array<quint8, 16> hash(const QByteArray& message) {
        QByteArray m = message;
        const quint64 bitLength = quint64(message.size()) * 8;
        // Padding: a 0x80 byte, then zeros until the length is 56 modulo 64, then the bit length
        // as 8 little-endian bytes. An empty message becomes 1 + 55 + 8 = 64 bytes, one block.
        m.append(char(0x80));
        while (m.size() % 64 != 56)
            m.append(char(0));
        for (int i = 0; i < 8; ++i)
            m.append(char((bitLength >> (8 * i)) & 0xFF));
        quint32 a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
        // Each 64-byte block is read as sixteen little-endian 32-bit words. It runs through three
        // rounds of sixteen steps, each step rotating the four registers.
        for (qsizetype block = 0; block < m.size(); block += 64) {
            quint32 x[16];
            for (int i = 0; i < 16; ++i) {
                const auto* p = reinterpret_cast<const quint8*>(m.constData() + block + 4 * i);
                x[i] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
            }
            const quint32 aa = a, bb = b, cc = c, dd = d;
            auto rotl = [](quint32 v, int s) { return (v << s) | (v >> (32 - s)); };
            auto f = [](quint32 x1, quint32 y, quint32 z) { return (x1 & y) | (~x1 & z); };
            auto g = [](quint32 x1, quint32 y, quint32 z) { return (x1 & y) | (x1 & z) | (y & z); };
            auto h = [](quint32 x1, quint32 y, quint32 z) { return x1 ^ y ^ z; };
            static const int r1[] = {3, 7, 11, 19};
            for (int i = 0; i < 16; ++i) {
                const quint32 t = rotl(a + f(b, c, d) + x[i], r1[i % 4]);
                a = d;
                d = c;
                c = b;
                b = t;
            }
            static const int r2[] = {3, 5, 9, 13};
            static const int o2[] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
            for (int i = 0; i < 16; ++i) {
                const quint32 t = rotl(a + g(b, c, d) + x[o2[i]] + 0x5a827999, r2[i % 4]);
                a = d;
                d = c;
                c = b;
                b = t;
            }
            static const int r3[] = {3, 9, 11, 15};
            static const int o3[] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
            for (int i = 0; i < 16; ++i) {
                const quint32 t = rotl(a + h(b, c, d) + x[o3[i]] + 0x6ed9eba1, r3[i % 4]);
                a = d;
                d = c;
                c = b;
                b = t;
            }
            // The block's result is added to the state saved before the rounds.
            a += aa;
            b += bb;
            c += cc;
            d += dd;
        }
        std::array<quint8, 16> out{};
        const quint32 words[] = {a, b, c, d};
        // The four state words are written out little-endian, giving the 16 digest bytes.
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < 4; ++i)
                out[4 * w + i] = quint8((words[w] >> (8 * i)) & 0xFF);
        return out;
    }
};

// Argon2id at 19 MiB and two passes.
constexpr unsigned long long opsLimit = 2;
// 19 × 1024 × 1024 = 19,922,944 bytes. verify compares these limits with those encoded in a stored
// digest.
constexpr size_t memLimit = 19u * 1024u * 1024u;

bool sodiumReady() {
    // sodium_init runs once. A negative result is kept as false for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

namespace password {

QString legacyDigest(const QString& text) {
    QByteArray bytes;
    for (const QChar ch : text)
        bytes.append(ch.unicode() < 128 ? char(ch.unicode()) : '?');
    const auto h = Md4::hash(bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(h.data()), 16).toHex().toUpper());
}

bool isLegacyDigest(const QString& stored) {
    // Exactly 32 hexadecimal digits after trimming, in either case.
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return re.match(stored.trimmed()).hasMatch();
}

QString digest(const QString& text) {
    // An empty result means failure. The callers refuse to store it.
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = text.toUtf8();
    // crypto_pwhash_str writes a null-terminated string that fits this buffer, and fromLatin1
    // reads it up to the terminator.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), opsLimit, memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

Check verify(const QString& text, const QString& storedDigest) {
    Check result;
    const QString stored = storedDigest.trimmed();
    if (isLegacyDigest(stored)) {
        // Upper-casing the stored digest matches legacyDigest's output, so a lower-case stored
        // digest still compares equal.
        const QByteArray expected = stored.toUpper().toLatin1();
        const QByteArray actual = legacyDigest(text).toLatin1();
        // sodium_memcmp takes the same time however many bytes match. Both arrays hold exactly 32
        // bytes here.
        result.matches = sodiumReady() && sodium_memcmp(expected.constData(), actual.constData(), 32) == 0;
        result.needsUpgrade = result.matches;
        return result;
    }
    // Anything neither legacy nor Argon2id, including an empty value, never matches.
    if (!stored.startsWith(QLatin1String("$argon2id$")) || !sodiumReady())
        return result;
    const QByteArray encoded = stored.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    result.matches = crypto_pwhash_str_verify(encoded.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    if (result.matches)
        result.needsUpgrade = crypto_pwhash_str_needs_rehash(encoded.constData(), opsLimit, memLimit) != 0;
    return result;
}

// Hashes nothing new. It verifies the empty string against the stored digest, so it works for both
// digest forms.
bool isEmptyPassword(const QString& storedDigest) { return verify(QString(), storedDigest).matches; }

}  // namespace password
