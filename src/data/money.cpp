/*
 * Implements Decimal arithmetic on units of 10^-4 held in 64 bits. Intermediate values are
 * computed in 128-bit integers, and each result passes through checkedUnits, which throws
 * DecimalOverflow when it does not fit back. Doubles enter through shortestDecimal, so rounding
 * works on the shortest digits that read back as the same double. Typed text goes through parse
 * (full-width forms first made ASCII) and stored text through parseStored (exponent allowed); both
 * end in unitsOf. Rounding uses divideAway for halves away from zero, or divideRounded when the
 * caller chooses how halves go.
 */
#include "data/money.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using i128 = __int128;

// 10^n by repeated multiplication; n of zero or below gives 1.
std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A result in units that must fit the 64 bits.
Decimal checkedUnits(i128 units) {
    // Callers compute in 128 bits, so a value past either 64-bit limit is still seen here before
    // it is narrowed.
    if (units > i128(INT64_MAX) || units < i128(INT64_MIN))
        throw DecimalOverflow();
    return Decimal::fromUnits(std::int64_t(units));
}

// Divides by a positive divisor with halves rounded away from zero.
i128 divideAway(i128 value, i128 divisor) {
    // Rounds the magnitude and restores the sign afterwards, so halves go away from zero on both
    // sides: value -25, divisor 10 gives magnitude 25, q 2, r 5, 2r = 10 >= 10, so q becomes 3 and
    // the result is -3.
    const bool negative = value < 0;
    i128 magnitude = negative ? -value : value;
    i128 q = magnitude / divisor;
    const i128 r = magnitude % divisor;
    if (r * 2 >= divisor)
        ++q;
    return negative ? -q : q;
}

}  // namespace

QString decimalOverflowText() { return QStringLiteral("金额或数量超出可处理的范围，未保存。"); }

Decimal Decimal::fromInt(std::int64_t value) { return checkedUnits(i128(value) * scale); }

ShortestDecimal shortestDecimal(double value) {
    ShortestDecimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // The scientific form of the shortest round trip: "-d.dddde-XX".
    char text[32];
    // to_chars without a precision gives the shortest round-trip digits: 2.675 prints as
    // "2.675e+00", giving digits 2,6,7,5, count 4 and exponent 0.
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* at = text;
    if (*at == '-') {
        d.negative = true;
        ++at;
    }
    // Takes the mantissa digits as values, skipping the point, up to the 'e'.
    for (; at < end && *at != 'e'; ++at)
        if (*at != '.')
            d.digits[d.count++] = char(*at - '0');
    int exponent = 0;
    // The exponent's sign is stepped over for from_chars and applied afterwards from the character
    // after 'e'.
    const char* e = at + 1;
    if (e < end && (*e == '+' || *e == '-'))
        ++e;
    std::from_chars(e, end, exponent);
    if (at + 1 < end && at[1] == '-')
        exponent = -exponent;
    while (d.count > 1 && d.digits[d.count - 1] == 0)
        --d.count;
    // The scientific form is d.ddd × 10^exponent, which is 0.dddd × 10^(exponent + 1): 2.675 gets
    // point 1.
    d.point = exponent + 1;
    return d;
}

Decimal Decimal::fromDouble(double value) {
    if (std::isinf(value))
        throw DecimalOverflow();
    const ShortestDecimal d = shortestDecimal(value);
    // Zero and NaN both come back with no digits and give zero.
    if (d.count == 0)
        return {};
    // Units are the digits down to the fourth decimal; the next digit rounds
    // half away (any digit after a 5 only adds to it).
    const int kept = d.point + 4;
    // Twenty or more digits down to the fourth decimal means at least 10^19 units, beyond the
    // 64-bit range, so it throws before building the number.
    if (kept > 19)
        throw DecimalOverflow();
    i128 units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + (i < d.count ? d.digits[i] : 0);
    // Only the first dropped digit decides; the sign is applied after, so rounding up the
    // magnitude sends halves away from zero.
    if (kept >= 0 && kept < d.count && d.digits[kept] >= 5)
        ++units;
    return checkedUnits(d.negative ? -units : units);
}

Decimal Decimal::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return parseStored(value.toString()).value_or(Decimal());
    return fromDouble(value.toDouble());
}

namespace {

// The number "<sign><whole>.<fraction>e<exponent>" in units, halves away
// beyond the fourth decimal; nothing when it does not fit.
std::optional<Decimal> unitsOf(const QString& sign, QString digits, long long exponent) {
    // Scale to four decimals: units = digits * 10^(exponent + 4).
    const long long shift = exponent + 4;
    // Leading zeros are removed so the length check counts only the digits that matter.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // More than 30 digits after scaling cannot fit the 64-bit units, and the cap keeps the 128-bit
    // accumulation well below its limit.
    if (digits.size() + std::max(shift, 0LL) > 30)
        return std::nullopt;
    i128 value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - '0');
    if (shift >= 0) {
        for (long long i = 0; i < shift; ++i)
            value *= 10;
    } else if (-shift > 30) {
        value = 0;
    } else {
        i128 divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        value = divideAway(value, divisor);
    }
    // The magnitude is checked before the sign is applied.
    if (value > i128(INT64_MAX))
        return std::nullopt;
    return Decimal::fromUnits(sign == QLatin1String("-") ? -std::int64_t(value) : std::int64_t(value));
}

// Full-width digits, point, minus, plus and blank as an input method types
// them, in their ASCII forms; everything else unchanged.
QString asciiDigits(const QString& text) {
    // Replaces characters one for one, so length and positions stay the same: "１２．５" becomes
    // "12.5".
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(u - u'０' + u'0');
        else if (u == u'．')
            c = QLatin1Char('.');
        else if (u == u'－')
            c = QLatin1Char('-');
        else if (u == u'＋')
            c = QLatin1Char('+');
        else if (u == u'\u3000')
            c = QLatin1Char(' ');
    }
    return out;
}

}  // namespace

std::optional<Decimal> Decimal::parse(const QString& text) {
    // [0-9] and not \d: \d would take Arabic-Indic and other digits too.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)([0-9]*)(?:\\.([0-9]*))?\\s*$"));
    const auto m = re.match(asciiDigits(text));
    // A sign or point alone has neither whole nor fraction digits and is refused; ".25" and "3."
    // are accepted.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // Whole and fraction digits are joined and the exponent is minus the fraction's length:
    // "12.345678" gives exponent -6, shift -2, and divideAway(12345678, 100) = 123457 units,
    // 12.3457.
    return unitsOf(m.captured(1), m.captured(2) + m.captured(3), -int(m.captured(3).size()));
}

std::optional<Decimal> Decimal::parseStored(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // Fraction length and written exponent add: "1.5e-05" gives digits "15" and exponent -1 - 5 =
    // -6, shift -2, so divideAway(15, 100) is 0 units.
    long long exponent = -int(m.captured(3).size());
    if (!m.captured(4).isEmpty()) {
        bool ok = false;
        exponent += m.captured(4).toInt(&ok);
        // An exponent too long for an int fails toInt and is refused instead of being misread.
        if (!ok)
            return std::nullopt;
    }
    return unitsOf(m.captured(1), m.captured(2) + m.captured(3), exponent);
}

Decimal Decimal::roundedAway(int decimals) const {
    // Four or more decimals is the stored precision already, so the value comes back unchanged.
    if (decimals >= 4)
        return *this;
    // At 2 decimals step is 100: 12350 units (1.2350) give q 123, r 50, 2r >= 100, so 124 × 100 =
    // 1.24.
    const std::int64_t step = pow10(4 - decimals);
    return checkedUnits(divideAway(m_units, step) * step);
}

Decimal Decimal::roundedEven(int decimals) const {
    if (decimals >= 4)
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    const bool negative = m_units < 0;
    const i128 magnitude = negative ? -i128(m_units) : i128(m_units);
    i128 q = magnitude / step;
    const i128 r = magnitude % step;
    // Exactly half a step rounds up only when the quotient is odd: 12350 units at 2 decimals give
    // q 123, odd, so 1.24; 12250 give q 122 and stay 1.22.
    if (r * 2 > step || (r * 2 == step && (q % 2) == 1))
        ++q;
    return checkedUnits((negative ? -q : q) * step);
}

QString Decimal::toFixed(int decimals) const {
    // Rounds at no more than four decimals first; decimals beyond four are padded with zeros
    // below.
    const Decimal r = roundedAway(std::min(decimals, 4));
    const bool negative = r.m_units < 0;
    // Negating through unsigned arithmetic takes the magnitude without a signed overflow.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(r.m_units) : std::uint64_t(r.m_units);
    QString text = QString::number(magnitude / scale);
    if (decimals > 0) {
        // The fraction is the four unit digits cut to the decimals asked for: 12300 units at 2
        // decimals give "1" and "2300" cut to "23", so "1.23".
        QString frac = QStringLiteral("%1").arg(magnitude % scale, 4, 10, QLatin1Char('0'));
        frac = frac.left(std::min(decimals, 4));
        while (frac.size() < decimals)
            frac += QLatin1Char('0');
        text += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString Decimal::toString() const {
    // Fixed at four decimals, then trailing zeros and a bare point are cut: 50000 units give
    // "5.0000", then "5".
    QString text = toFixed(4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

namespace {

// value / divisor rounded to a whole number; divisor > 0.
i128 divideRounded(i128 value, i128 divisor, Decimal::Halves halves) {
    // Value 25, divisor 10: q 2 and twice the remainder equals the divisor, so AwayFromZero gives
    // 3 while ToEven keeps 2 because q is even.
    const bool negative = value < 0;
    const i128 magnitude = negative ? -value : value;
    i128 q = magnitude / divisor;
    const i128 twice = (magnitude % divisor) * 2;
    if (twice > divisor || (twice == divisor && (halves == Decimal::Halves::AwayFromZero || q % 2 == 1)))
        ++q;
    return negative ? -q : q;
}

}  // namespace

Decimal Decimal::product(Decimal a, Decimal b, int decimals, Halves halves) {
    // Decimals are clamped to 0..4. From the header's case: 0.0125 × 0.3999 is 125 × 3999 = 499875
    // in units of 10^-8; at 2 decimals the divisor is 10^4 × 100 = 10^6, so 0.499875 steps round
    // to 0, giving 0.00.
    const std::int64_t step = pow10(4 - std::clamp(decimals, 0, 4));
    // a.units × b.units is the exact product in units of scale².
    return checkedUnits(divideRounded(i128(a.m_units) * b.m_units, i128(scale) * step, halves) * step);
}

Decimal Decimal::productOfDouble(Decimal a, double b, int decimals, Halves halves) {
    // NaN gives zero and infinities throw before shortestDecimal, which takes finite values only.
    if (std::isnan(b))
        return {};
    if (!std::isfinite(b))
        throw DecimalOverflow();
    const ShortestDecimal d = shortestDecimal(b);
    // At most 17 digits are joined, so the value stays below 10^17.
    i128 digits = 0;
    for (int i = 0; i < d.count; ++i)
        digits = digits * 10 + d.digits[i];
    // |b| = digits × 10^(point − count); a = units × 10^−4. The exact product
    // (below 10^37 in magnitude) counted in steps of 10^−decimals is
    // units × digits × 10^shift.
    decimals = std::clamp(decimals, 0, 4);
    // The header's case at 2 decimals: units 2500000, digits 13333333333333334 (count 17, point
    // -1), shift -1 - 17 - 4 + 2 = -20; the exact product over 10^20 is 333.33, rounded to 333
    // steps of 100 units, 3.33.
    const int shift = d.point - d.count - 4 + decimals;
    i128 exact = i128(a.m_units) * (d.negative ? -digits : digits);
    i128 steps = 0;
    if (shift >= 0) {
        for (int i = 0; i < shift && exact != 0; ++i) {
            // Each ×10 is allowed only while the value is within ±INT64_MAX, which keeps the
            // 128-bit value from overflowing; a nonzero value that large cannot fit the result
            // anyway.
            if (exact > i128(INT64_MAX) || exact < -i128(INT64_MAX))
                throw DecimalOverflow();
            exact *= 10;
        }
        steps = exact;
    } else if (shift >= -38) {
        // A shift down to -38 keeps the divisor at most 10^38, still inside the 128-bit range.
        i128 divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        steps = divideRounded(exact, divisor, halves);
    }  // else the product is far below half a step
    const std::int64_t step = pow10(4 - decimals);
    // The range check divides instead of multiplying, so the check itself cannot overflow.
    if (steps > i128(INT64_MAX) / step || steps < -i128(INT64_MAX) / step)
        throw DecimalOverflow();
    return fromUnits(std::int64_t(steps) * step);
}

Decimal Decimal::quotient(Decimal a, Decimal b, int decimals, Halves halves) {
    if (b.m_units == 0)
        return {};
    const std::int64_t step = pow10(4 - std::clamp(decimals, 0, 4));
    // The numerator is scaled by 10^4 and the divisor by step, so the quotient counts steps: 1 / 3
    // at 2 decimals is 10^8 / (30000 × 100) = 33.33, giving 33 steps, 0.33.
    i128 numerator = i128(a.m_units) * scale;
    i128 divisor = i128(b.m_units) * step;
    // divideRounded takes only a positive divisor, so the sign is moved to the numerator.
    if (divisor < 0) {
        divisor = -divisor;
        numerator = -numerator;
    }
    return checkedUnits(divideRounded(numerator, divisor, halves) * step);
}

// The 128-bit product is in units of 10^-8 and cannot overflow before dividing by scale.
Decimal Decimal::operator*(Decimal o) const { return checkedUnits(divideAway(i128(m_units) * o.m_units, scale)); }

Decimal Decimal::operator/(Decimal o) const {
    if (o.m_units == 0)
        return {};
    i128 numerator = i128(m_units) * scale;
    // The same scaling as quotient with a step of one unit; a negative divisor's sign moves to the
    // numerator for divideAway.
    i128 divisor = o.m_units;
    if (divisor < 0) {
        divisor = -divisor;
        numerator = -numerator;
    }
    return checkedUnits(divideAway(numerator, divisor));
}

QString numberText(double value) {
    // Zero is caught first, so negative zero also shows as "0".
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}
