#include "data/text_helpers.h"

#include <QFile>
#include <QRegularExpression>
#include <iconv.h>

namespace {

const QString digitChars = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString unitChars = QStringLiteral("万仟佰拾亿仟佰拾万仟佰拾元");

QByteArray convert(const char* to, const char* from, const QByteArray& input, char replacement) {
    iconv_t cd = iconv_open(to, from);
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
        if (outLeft < 1) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        *outPtr++ = replacement;
        --outLeft;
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
    iconv_close(cd);
    return out;
}

struct LetterRange {
    char letter;
    int from;
    int to;
};

const LetterRange letterRanges[] = {
    {'A', 1601, 1636}, {'B', 1637, 1832}, {'C', 1833, 2077}, {'D', 2078, 2273}, {'E', 2274, 2301},
    {'F', 2302, 2432}, {'G', 2433, 2593}, {'H', 2594, 2786}, {'I', 9999, 0},    {'J', 2787, 3105},
    {'K', 3106, 3211}, {'L', 3212, 3471}, {'M', 3472, 3634}, {'N', 3635, 3722}, {'O', 3723, 3729},
    {'P', 3730, 3857}, {'Q', 3858, 4026}, {'R', 4027, 4085}, {'S', 4086, 4389}, {'T', 4390, 4557},
    {'U', 9999, 0},    {'V', 9999, 0},    {'W', 4558, 4683}, {'X', 4684, 4924}, {'Y', 4925, 5248},
    {'Z', 5249, 5589},
};

}  // namespace

QByteArray toGbk(const QString& text) { return convert("GBK", "UTF-8", text.toUtf8(), '?'); }

QString fromGbk(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, '?'));
}

int gbkLength(const QString& text) { return int(toGbk(text).size()); }

QString AmountInWords(Decimal amount) {
    const QString fixed = amount.toFixed(2);
    const int dot = int(fixed.indexOf(QLatin1Char('.')));
    const QString integer = fixed.left(dot);
    const QString fraction = fixed.mid(dot + 1, 2);

    QString words;
    if (integer != QStringLiteral("0")) {
        const int n = int(integer.size());
        for (int h = 1; h <= n; ++h) {
            QString d = digitChars.at(integer.at(h - 1).digitValue());
            QString u = unitChars.at(h - n + 13 - 1);
            const QString previous = words.size() >= 2 ? QString(words.at(words.size() - 2)) : QString();
            if (d == QStringLiteral("零") && previous == QStringLiteral("零"))
                words.chop(2);
            if (d == QStringLiteral("零")) {
                if (u == QStringLiteral("亿") || u == QStringLiteral("万") || u == QStringLiteral("元")) {
                    d = u;
                    u = (u == QStringLiteral("元")) ? QString() : QStringLiteral("零");
                } else {
                    u.clear();
                }
            }
            words += d + u;
        }
        words.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
        // An empty ten-thousands group after the hundred millions leaves
        // "亿零万" behind (100000000 would read 壹亿零万元): drop its 万.
        words.replace(QStringLiteral("亿零万"), QStringLiteral("亿零"));
        while (words.contains(QStringLiteral("零零")))
            words.replace(QStringLiteral("零零"), QStringLiteral("零"));
        words.replace(QStringLiteral("零元"), QStringLiteral("元"));
    }

    QString cents;
    const int jiao = fraction.at(0).digitValue();
    const int fen = fraction.at(1).digitValue();
    if (jiao != 0)
        cents = digitChars.at(jiao) + QStringLiteral("角");
    if (fen != 0) {
        if (integer != QStringLiteral("0") && jiao == 0)
            cents = QStringLiteral("零");
        cents += digitChars.at(fen) + QStringLiteral("分");
        return words + cents;
    }
    return words + cents + QStringLiteral("整");
}

QString PinyinInitials(const QString& text) {
    const QByteArray bytes = toGbk(text);
    QString out;
    for (int i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (b >= 160 && next >= 160) {
            const int z = (b - 160) * 100 + (next - 160);
            for (const LetterRange& r : letterRanges) {
                if (z >= r.from && z <= r.to) {
                    out += QLatin1Char(r.letter);
                    break;
                }
            }
            i += 2;
        } else {
            out += QChar::fromLatin1(char(b));
            i += 1;
        }
    }
    return out;
}

QString FileVersionText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Programs of this system carry "GARAGE_FILE_VERSION=a.b.c.d" in their data.
    const QByteArray marker("GARAGE_FILE_VERSION=");
    const QByteArray content = file.readAll();
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    // The marker text itself also stands in the reading code: take the first
    // occurrence that is followed by a version.
    for (qsizetype at = content.indexOf(marker); at >= 0; at = content.indexOf(marker, at + 1)) {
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
