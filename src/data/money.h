#pragma once
// Fixed-point decimal for money and quantities: four decimal places held in
// a 64-bit integer, so sums and roundings work on the decimal value a person
// sees and a printed total never carries a binary-floating remainder.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A result that does not fit the 64-bit units (about ±922 trillion): sums,
// products, quotients, roundings and conversions throw this instead of
// wrapping around into another number. A posting turns it into
// decimalOverflowText() and writes nothing; a screen's guard shows the same.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow() : std::overflow_error("decimal overflow") {}
};
// "金额或数量超出可处理的范围，未保存。"
QString decimalOverflowText();

// The shortest decimal digits that read back as the same double:
// |value| = 0.d1 d2 ... dn × 10^point, with 1 <= n <= 17, d1 not 0 and no
// trailing 0 digit; zero has no digits. Money code rounds on these digits,
// so a double is taken as the decimal value it was written or computed as.
struct ShortestDecimal {
    char digits[17] = {};  // values 0..9, not characters
    int count = 0;
    int point = 0;
    bool negative = false;
};
// For a finite value only.
ShortestDecimal shortestDecimal(double value);

class Decimal {
public:
    static constexpr std::int64_t scale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(std::int64_t units) {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static Decimal fromInt(std::int64_t value);
    // Takes a double by its shortest decimal digits (those that read back as
    // the same double), so 2.675 is 2.675 and not 2.67499999...; the fifth
    // decimal and beyond round half away from zero. Zero for NaN; an
    // infinite value or one too large to hold throws DecimalOverflow.
    static Decimal fromDouble(double value);
    // A stored value: a number, or a text as parseStored reads it (zero
    // when it holds no number).
    static Decimal fromVariant(const QVariant& value);
    // What a person types into a money or quantity field: one well-formed
    // number ("12", "-3.5", ".25", blanks around it), where full-width
    // digits, point, minus and plus ("１２．５") count as their ASCII forms.
    // Nothing else: no exponent ("1e30"), no letters, nothing that does not
    // fit (a fifth decimal and beyond round half away).
    static std::optional<Decimal> parse(const QString& text);
    // A number as a database or a file writes it: ASCII only, an exponent
    // allowed ("1.5e-05"); nothing when it does not fit.
    static std::optional<Decimal> parseStored(const QString& text);

    std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(scale); }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Rounded to the given decimals, halves away from zero (round2 at 2).
    Decimal roundedAway(int decimals) const;
    // Rounded to the given decimals, halves to even (round2e at 2).
    Decimal roundedEven(int decimals) const;
    Decimal round2() const { return roundedAway(2); }
    Decimal round2e() const { return roundedEven(2); }

    // Fixed text with the given decimals ("12.30").
    QString toFixed(int decimals = 2) const;
    // Shortest text: "12.3", "5", "-0.05".
    QString toString() const;

    // Every operation below throws DecimalOverflow when the result does not fit.
    Decimal operator-() const { return Decimal() - *this; }
    Decimal operator+(Decimal o) const {
        Decimal r;
        if (__builtin_add_overflow(m_units, o.m_units, &r.m_units))
            throw DecimalOverflow();
        return r;
    }
    Decimal operator-(Decimal o) const {
        Decimal r;
        if (__builtin_sub_overflow(m_units, o.m_units, &r.m_units))
            throw DecimalOverflow();
        return r;
    }
    Decimal operator*(Decimal o) const;  // result kept at four decimals, halves away
    Decimal operator/(Decimal o) const;  // same; division by zero gives zero

    // The product or quotient rounded once, from its exact value, to the
    // given decimals (0 to 4). (a * b).round2() rounds twice, first to four
    // decimals: 0.0125 × 0.3999 = 0.00499875 would become 0.0050 and then
    // 0.01, where one rounding gives 0.00. Division by zero gives zero.
    enum class Halves { AwayFromZero, ToEven };
    static Decimal product(Decimal a, Decimal b, int decimals, Halves halves = Halves::AwayFromZero);
    static Decimal quotient(Decimal a, Decimal b, int decimals, Halves halves = Halves::AwayFromZero);
    // Money amounts: Round2 (halves away) and Round2e (halves to even) of a product.
    static Decimal productRound2(Decimal a, Decimal b) { return product(a, b, 2); }
    static Decimal productRound2e(Decimal a, Decimal b) { return product(a, b, 2, Halves::ToEven); }
    // The product of a and a double taken at all its shortest decimal digits
    // (a cost the database keeps at full precision), rounded once to the
    // given decimals (0 to 4): 250 × 0.013333333333333334 gives 3.33, where
    // the cost cut to four decimals first (0.0133) would give 3.325. Zero
    // when b is NaN; DecimalOverflow when b is infinite or the result too
    // large to hold.
    static Decimal productOfDouble(Decimal a, double b, int decimals, Halves halves = Halves::AwayFromZero);
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    auto operator<=>(const Decimal&) const = default;

private:
    std::int64_t m_units = 0;
};

inline Decimal round2(Decimal v) { return v.round2(); }
inline Decimal round2e(Decimal v) { return v.round2e(); }

// A number as text in the general format with 15 significant digits:
// 4.5 * 1.3 shows 5.85, never 5.8500000000000005.
QString numberText(double value);
