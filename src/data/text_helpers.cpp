#include "data/text_helpers.h"

#include <QFile>
#include <QRegularExpression>
#include <iconv.h>
#include <map>
#include <string>
#include <utility>

namespace {

const QString digitChars = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// A converter between two encodings, opened once per thread: opening one
// loads the encoding's tables, which costs far more than converting a name
// (an import of 100,000 customers converted each name). Invalid when the
// pair is unknown.
iconv_t converter(const char* to, const char* from) {
    struct Converters {
        std::map<std::pair<std::string, std::string>, iconv_t> open;
        ~Converters() {
            for (const auto& [pair, cd] : open)
                if (cd != iconv_t(-1))
                    iconv_close(cd);
        }
    };
    thread_local Converters converters;
    const auto key = std::make_pair(std::string(to), std::string(from));
    auto found = converters.open.find(key);
    if (found == converters.open.end())
        found = converters.open.emplace(key, iconv_open(to, from)).first;
    iconv_t cd = found->second;
    if (cd != iconv_t(-1))
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd;
}

// Converts between encodings; a character the target cannot hold becomes
// `replacement`, or is left out when the replacement is '\0'.
QByteArray convert(const char* to, const char* from, const QByteArray& input, char replacement) {
    iconv_t cd = converter(to, from);
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.resize(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // An unconvertible or invalid sequence: write the replacement and skip
        // one source character (a whole UTF-8 sequence when converting from it).
        if (replacement != '\0') {
            if (outLeft < 1) {
                const qsizetype used = outPtr - out.data();
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = size_t(out.size() - used);
            }
            *outPtr++ = replacement;
            --outLeft;
        }
        size_t skip = 1;
        if (qstrcmp(from, "UTF-8") == 0) {
            const unsigned char lead = static_cast<unsigned char>(*in);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        } else if (static_cast<unsigned char>(*in) >= 0x81 && inLeft >= 2) {
            skip = 2;
        }
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
    }
    out.resize(outPtr - out.data());
    return out;
}

struct LetterRange {
    char letter;
    int from;
    int to;
};

const LetterRange letterRanges[] = {
    {'A', 1601, 1636}, {'B', 1637, 1832}, {'C', 1833, 2077}, {'D', 2078, 2273}, {'E', 2274, 2301}, {'F', 2302, 2432},
    {'G', 2433, 2593}, {'H', 2594, 2786}, {'I', 9999, 0},    {'J', 2787, 3105}, {'K', 3106, 3211}, {'L', 3212, 3471},
    {'M', 3472, 3634}, {'N', 3635, 3722}, {'O', 3723, 3729}, {'P', 3730, 3857}, {'Q', 3858, 4026}, {'R', 4027, 4085},
    {'S', 4086, 4389}, {'T', 4390, 4557}, {'U', 9999, 0},    {'V', 9999, 0},    {'W', 4558, 4683}, {'X', 4684, 4924},
    {'Y', 4925, 5248}, {'Z', 5249, 5589},
};

}  // namespace

QByteArray toGbk(const QString& text) { return convert("GBK", "UTF-8", text.toUtf8(), '?'); }

QString fromGbk(const QByteArray& bytes) { return QString::fromUtf8(convert("UTF-8", "GBK", bytes, '?')); }

int gbkLength(const QString& text) { return int(toGbk(text).size()); }

QString amountInWords(Decimal amount) {
    // The printed amount: whole cents, halves away from zero. The sign is
    // not read (callers pass a return's total turned positive).
    std::int64_t cents = amount.round2().units() / 100;
    if (cents < 0)
        cents = -cents;
    if (cents == 0)
        return QStringLiteral("零元整");
    const std::int64_t integer = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);

    QString words;
    if (integer != 0) {
        // Digits from the highest down. Inside a four-digit group a digit
        // takes 仟, 佰 or 拾; after a group come 万 (a group with a digit) or
        // 亿 (always, as in 壹万亿). A run of zeros followed by a digit reads
        // as one 零, written just before that digit and so after any group
        // unit in between: 壹佰万零壹元, never 壹佰零万.
        static const QString placeUnits = QStringLiteral("拾佰仟");
        int digits[20];
        int n = 0;
        for (std::int64_t rest = integer; rest != 0; rest /= 10)
            digits[n++] = int(rest % 10);
        bool zeros = false;
        for (int i = n - 1; i >= 0; --i) {
            const int d = digits[i];
            if (d == 0) {
                zeros = true;
            } else {
                if (zeros)
                    words += digitChars.at(0);
                zeros = false;
                words += digitChars.at(d);
                if (i % 4 != 0)
                    words += placeUnits.at(i % 4 - 1);
            }
            if (i == 8) {
                words += QStringLiteral("亿");
            } else if (i == 4 || i == 12) {
                bool groupHasDigit = false;
                for (int k = i; k < std::min(i + 4, n); ++k)
                    groupHasDigit = groupHasDigit || digits[k] != 0;
                if (groupHasDigit)
                    words += QStringLiteral("万");
            }
        }
        words += QStringLiteral("元");
    }

    if (jiao != 0)
        words += digitChars.at(jiao) + QStringLiteral("角");
    else if (fen != 0 && integer != 0)
        words += digitChars.at(0);
    if (fen != 0)
        return words + digitChars.at(fen) + QStringLiteral("分");
    return words + QStringLiteral("整");
}

QString pinyinInitials(const QString& text) {
    // Characters GBK cannot hold are left out of the bytes altogether.
    const QByteArray bytes = convert("GBK", "UTF-8", text.toUtf8(), '\0');
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QLatin1Char(char(b));
            ++i;
            continue;
        }
        if (b == 0x80 || b == 0xFF || i + 1 >= bytes.size()) {
            ++i;  // not the lead byte of a GBK character
            continue;
        }
        // One two-byte character. Only the first level of GB2312 (both
        // bytes from 160 up) has a letter; any other adds nothing.
        const unsigned char next = static_cast<unsigned char>(bytes[i + 1]);
        if (b >= 160 && next >= 160) {
            const int z = (b - 160) * 100 + (next - 160);
            for (const LetterRange& r : letterRanges) {
                if (z >= r.from && z <= r.to) {
                    out += QLatin1Char(r.letter);
                    break;
                }
            }
        }
        i += 2;
    }
    return out;
}

namespace {
// The version following the first marker in the text that carries one; the
// marker text itself also stands in the reading code, without a version. A
// marker too near the end of a block that is not the file's last is left
// for the next block, which still holds it with its whole version.
QString versionAfterMarker(const QByteArray& content, const QByteArray& marker, bool last) {
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    for (qsizetype at = content.indexOf(marker); at >= 0; at = content.indexOf(marker, at + 1)) {
        if (!last && at + marker.size() + 64 > content.size())
            break;
        const auto m = re.match(QString::fromLatin1(content.mid(at + marker.size(), 64)));
        if (!m.hasMatch())
            continue;
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << QString::number(m.captured(i).toUInt());
        return parts.join(QLatin1Char('.'));
    }
    return {};
}
}  // namespace

QString fileVersionText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Programs of this system carry "GARAGE_FILE_VERSION=a.b.c.d" in their
    // data. The file is read in blocks, each overlapping the last by a
    // marker and its version, so a large program is never held whole.
    const QByteArray marker("GARAGE_FILE_VERSION=");
    constexpr qsizetype block = 1 << 20;
    const qsizetype overlap = marker.size() + 64;
    QByteArray window;
    while (!file.atEnd()) {
        window += file.read(block);
        if (const QString version = versionAfterMarker(window, marker, file.atEnd()); !version.isEmpty())
            return version;
        if (window.size() > overlap)
            window = window.right(overlap);
    }
    return {};
}
