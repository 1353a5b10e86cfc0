// Money arithmetic, the two roundings (in code and in SQL), number texts,
// amounts in words and pinyin initials.

#include "data/costs.h"
#include "data/money.h"
#include "data/sql_functions.h"
#include "data/stored_queries.h"
#include "data/text_helpers.h"
#include "support/test_support.h"

#include <QHash>
#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Rounds a double the slow way, on the digits of its shortest decimal text
// in fixed notation, to check the SQL rounding against.
double referenceRound(double x, int decimals, bool even) {
    // The shortest digits that read back as the same double, in fixed notation with no exponent,
    // so each character after the point is one decimal place. 2.675 gives "2.675" although the
    // double itself cannot equal 2.675.
    QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    // No digit lies past the requested place, so there is nothing to round and x comes back as it
    // is. Whole numbers such as 7 land here, since their text has no point.
    if (fraction.size() <= decimals)
        return x;
    QString kept = integer + fraction.left(decimals);
    // next is the first dropped digit. fraction is longer than decimals here, so this index always
    // exists.
    const int next = fraction.at(decimals).digitValue();
    // Any non-zero digit after next makes a 5 more than a half: 2.67500001 at 2 decimals rounds up
    // in both modes, while 2.675000 counts as an exact half.
    bool restNonZero = false;
    for (qsizetype i = decimals + 1; i < fraction.size(); ++i)
        restNonZero = restNonZero || fraction.at(i) != QLatin1Char('0');
    // Parity of the last kept digit, which with 0 decimals is the last integer digit. kept is
    // never empty, because the integer text has at least one digit.
    const bool lastOdd = kept.back().digitValue() % 2 == 1;
    // Up when above a half, or on an exact half in away mode or when the last kept digit is odd.
    // For 2.665 at 2 decimals: next 5, rest zero, last digit 6. That stays 2.66 to even but
    // becomes 2.67 away.
    if (next > 5 || (next == 5 && (restNonZero || !even || lastOdd))) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == QLatin1Char('9'))
            kept[i--] = QLatin1Char('0');
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[i] = QChar(kept[i].unicode() + 1);
    }
    // Parsing the decimal text, for example "268e-2", gives the double nearest the decimal result.
    // No binary multiply or divide by a power of ten adds error of its own.
    const double magnitude = (kept + QStringLiteral("e-") + QString::number(decimals)).toDouble();
    // A zero magnitude comes back as +0.0, so a negative value that rounds away to nothing, such
    // as -0.004 at 2 decimals, gives 0 and not -0.
    return magnitude == 0 ? 0.0 : negative ? -magnitude : magnitude;
}

// The usual cheque reading of an amount, built part by part: 亿 and 万 split
// the integer; a part below 10^4 reads with 仟佰拾 and one 零 for each run of
// inner zeros; a 零 joins two parts when the upper one ends in 0 or the
// lower one lacks its top digit.
QString referenceInteger(std::uint64_t n) {
    // Indexed by digit value, 0 to 9.
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Builds the text after a 亿 or 万. It is empty when the lower part is 0, so 110000 ends at
    // 壹拾壹万. For 100010 the upper part 10 ends in 0, which gives 零 and then 壹拾, so the reading is
    // 壹拾万零壹拾.
    const auto join = [](std::uint64_t upper, std::uint64_t lower, std::uint64_t top) {
        if (lower == 0)
            return QString();
        return (upper % 10 == 0 || lower < top ? QStringLiteral("零") : QString()) + referenceInteger(lower);
    };
    // top 10^7 means the lower eight digits lack their leading digit, as in 100010000 → 壹亿零壹万. The
    // upper part may itself reach 10^4 and read with its own 万, as in 1000100000000 → 壹万零壹亿.
    if (n >= 100000000)
        return referenceInteger(n / 100000000) + QStringLiteral("亿") + join(n / 100000000, n % 100000000, 10000000);
    // Here n is below 10^8, so the upper part is below 10^4. top 1000 marks a lower part with a
    // missing thousands digit, as in 100100 → 壹拾万零壹佰.
    if (n >= 10000)
        return referenceInteger(n / 10000) + QStringLiteral("万") + join(n / 10000, n % 10000, 1000);
    // Place names from thousands down to ones; the ones place has no name.
    static const QString units[] = {QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"), QString()};
    QString out;
    // Set when a zero follows a digit already written. One 零 then stands for the whole run of
    // zeros.
    bool zeros = false;
    std::uint64_t place = 1000;
    for (const QString& unit : units) {
        // The digit at the current place; place steps 1000, 100, 10, 1.
        const int d = int(n / place % 10);
        place /= 10;
        if (d == 0) {
            // Zeros count only after a written digit, so leading zeros add nothing. A trailing run
            // sets the flag, but the loop ends without writing it. 1001 reads 壹仟零壹 and 10 reads
            // 壹拾.
            zeros = !out.isEmpty();
            continue;
        }
        if (zeros)
            out += QStringLiteral("零");
        zeros = false;
        out += digits.at(d) + unit;
    }
    // For n equal to 0 the loop writes nothing. join never passes 0, and referenceAmountInWords
    // calls this only with a non-zero integer.
    return out;
}

// Reads an amount as the integer text with 元, then 角 and 分. The reading ends in 整 when there is no
// 分.
QString referenceAmountInWords(Decimal amount) {
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Units are ten-thousandths. After rounding to two decimals, dividing by 100 gives whole
    // cents: 12.345 rounds half away to 12.35, which is 123500 units and 1235 cents.
    const std::int64_t cents = round2(amount).units() / 100;
    // For 1235 cents: integer 12, jiao 3, fen 5, read as 壹拾贰元叁角伍分.
    const std::uint64_t integer = std::uint64_t(cents / 100);
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);
    if (cents == 0)
        return QStringLiteral("零元整");
    // With no whole part there is no 元 at all, so 0.5 reads 伍角整 and 0.05 reads 伍分.
    QString words = integer ? referenceInteger(integer) + QStringLiteral("元") : QString();
    // With no 角, a 零 fills the gap only between 元 and 分: 100.05 reads 壹佰元零伍分.
    if (jiao)
        words += digits.at(jiao) + QStringLiteral("角");
    else if (fen && integer)
        words += QStringLiteral("零");
    // 整 closes the reading only when there is no 分. 200000.07 ends in 柒分 and 105.5 ends in 伍角整.
    return fen ? words + digits.at(fen) + QStringLiteral("分") : words + QStringLiteral("整");
}

}  // namespace

// QtTest runs each private slot as a test function. A slot with a matching _data slot runs once
// for each row that the _data slot adds, and QFETCH reads that row's columns by name. Some
// functions open their own TestWorld for SQL and discard it at return, so no row sees another
// row's database.
class MoneyAndWordsTest : public QObject {
    Q_OBJECT

private slots:
    void roundings_data() {
        // Each row holds a decimal text and its two-decimal result for each half rule.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        // The digit before the half is 7, which is odd, so both rules round up.
        QTest::newRow("2.675") << "2.675"
                               << "2.68"
                               << "2.68";
        // The digit before the half is 6, which is even: the even rule stays at 2.66 and the away
        // rule goes to 2.67.
        QTest::newRow("2.665") << "2.665"
                               << "2.67"
                               << "2.66";
        QTest::newRow("2.625") << "2.625"
                               << "2.63"
                               << "2.62";
        // A negative half mirrors the positive one: away gives -2.67 and even gives -2.66.
        QTest::newRow("negative half") << "-2.665"
                                       << "-2.67"
                                       << "-2.66";
        QTest::newRow("below half") << "1.0049"
                                    << "1.00"
                                    << "1.00";
        QTest::newRow("above half") << "1.0051"
                                    << "1.01"
                                    << "1.01";
        // toFixed(2) pads a whole number to two decimals.
        QTest::newRow("whole") << "7"
                               << "7.00"
                               << "7.00";
        // A half after an even 2: 0.13 away and 0.12 even.
        QTest::newRow("0.125") << "0.125"
                               << "0.13"
                               << "0.12";
    }

    void roundings() {
        QFETCH(QString, value);
        QFETCH(QString, away);
        QFETCH(QString, even);
        // Dereferenced without a check, because every row's text parses.
        const Decimal d = *Decimal::parse(value);
        QCOMPARE(round2(d).toFixed(2), away);
        QCOMPARE(round2e(d).toFixed(2), even);
        // The same value arriving as a double rounds the same way.
        QCOMPARE(round2(Decimal::fromDouble(value.toDouble())).toFixed(2), away);
        // fromDouble reads the double by its shortest text, so the double nearest 2.665 is taken
        // as exactly 2.665 and rounds as a half, not as its binary neighbour.
        QCOMPARE(round2e(Decimal::fromDouble(value.toDouble())).toFixed(2), even);
    }

    // Products and quotients round once from their exact value, never
    // through the four decimals a Decimal holds.
    void productsAndQuotientsRoundOnce_data() {
        // Each row has two operands, a flag for dividing instead of multiplying, and the
        // two-decimal result for each half rule.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("divide");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        // 0.0125 × 0.3999 = 0.00499875, which is below half a cent and gives 0.00. Cut first to
        // four decimals it would be 0.0050, and that would round to 0.01.
        QTest::newRow("product below a half cent") << "0.0125"
                                                   << "0.3999" << false << "0.00"
                                                   << "0.00";
        // 0.005 is exactly half a cent: 0.01 away and 0.00 even.
        QTest::newRow("product exactly a half cent") << "0.5"
                                                     << "0.01" << false << "0.01"
                                                     << "0.00";
        QTest::newRow("negative product, half") << "-3"
                                                << "0.125" << false << "-0.38"
                                                << "-0.38";
        // -0.125 gives -0.13 away and -0.12 even, the same as the positive case mirrored.
        QTest::newRow("negative half to even") << "-1"
                                               << "0.125" << false << "-0.13"
                                               << "-0.12";
        QTest::newRow("three pieces at 38") << "3"
                                            << "38" << false << "114.00"
                                            << "114.00";
        // 1030.51 / 103 = 10.004951…, which gives 10.00. Through four decimals it would be 10.0050
        // and then 10.01.
        QTest::newRow("average just below a half") << "1030.51"
                                                   << "103" << true << "10.00"
                                                   << "10.00";
        QTest::newRow("average of 10 and 12") << "22"
                                              << "2" << true << "11.00"
                                              << "11.00";
        // 1 / -8 = -0.125, so the divisor's sign carries into the result and the half rules act on
        // it.
        QTest::newRow("negative divisor") << "1"
                                          << "-8" << true << "-0.13"
                                          << "-0.12";
        // The row expects a zero result from a zero divisor, not a failure.
        QTest::newRow("division by zero") << "5"
                                          << "0" << true << "0.00"
                                          << "0.00";
    }
    void productsAndQuotientsRoundOnce() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, divide);
        QFETCH(QString, away);
        QFETCH(QString, even);
        const Decimal x = *Decimal::parse(a);
        const Decimal y = *Decimal::parse(b);
        using H = Decimal::Halves;
        // Without a Halves argument, quotient rounds halves away, since the away column checks it.
        const Decimal r1 = divide ? Decimal::quotient(x, y, 2) : Decimal::productRound2(x, y);
        const Decimal r2 = divide ? Decimal::quotient(x, y, 2, H::ToEven) : Decimal::productRound2e(x, y);
        QCOMPARE(r1.toFixed(2), away);
        QCOMPARE(r2.toFixed(2), even);
    }

    // A quantity times a cost kept as a double rounds once from all the
    // cost's digits, never from the cost cut to four decimals.
    void productOfDoubleRoundsOnce_data() {
        // Each row has a Decimal quantity, a double cost, the number of places to keep, and the
        // results for each half rule.
        QTest::addColumn<QString>("qty");
        QTest::addColumn<double>("cost");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        // 250 × 0.013333… = 3.3333…, which is 3.33 under both rules. With the cost cut to 0.0133
        // it would be 3.325, and to even that gives 3.32.
        QTest::newRow("average cost of 0.01 and 0.02") << "250" << 4.0 / 300 << 2 << "3.33"
                                                       << "3.33";
        // 0.5 × 0.06999 = 0.034995, which gives 0.03. With the cost cut to 0.0700 the product
        // would be the half 0.035.
        QTest::newRow("just below a half cent") << "0.5" << 0.06999 << 2 << "0.03"
                                                << "0.03";
        // 0.025 is exactly a half: 0.03 away and 0.02 even.
        QTest::newRow("exactly a half cent") << "0.5" << 0.05 << 2 << "0.03"
                                             << "0.02";
        QTest::newRow("negative quantity") << "-3" << 0.125 << 2 << "-0.38"
                                           << "-0.38";
        QTest::newRow("negative cost, half to even") << "1" << -0.125 << 2 << "-0.13"
                                                     << "-0.12";
        // 1000 × 123456789.125 = 123456789125, a whole number, so both rules agree.
        QTest::newRow("large cost") << "1000" << 123456789.125 << 2 << "123456789125.00"
                                    << "123456789125.00";
        // 3 × 0.0000015 = 0.0000045, which is below half of the fourth decimal and gives 0.
        QTest::newRow("cost in the millionths") << "3" << 0.0000015 << 4 << "0"
                                                << "0";
        // 0.00015 at four places: the digit before the half is 1, which is odd, so both rules give
        // 0.0002.
        QTest::newRow("four decimals, half") << "3" << 0.00005 << 4 << "0.0002"
                                             << "0.0002";
        // 2.5 at 0 places: 3 away and 2 even.
        QTest::newRow("to whole units") << "5" << 0.5 << 0 << "3"
                                        << "2";
        QTest::newRow("zero cost") << "5" << 0.0 << 2 << "0.00"
                                   << "0.00";
        // The row expects a NaN cost to give zero.
        QTest::newRow("not a number") << "5" << std::nan("") << 2 << "0.00"
                                      << "0.00";
    }
    // Money from a cost rounds once to cents, halves to even; a cost kept
    // unrounded is the double product of the quantity and the cost, to its
    // last digit (17 significant digits written out).
    void costConversions_data() {
        // Each row has a quantity, a double cost, the expected money, and the expected unrounded
        // product.
        QTest::addColumn<QString>("qty");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("kept");
        // 250 × (4/300) as a double is 3.3333333333333335, and the money is 3.33.
        QTest::newRow("average cost of 0.01 and 0.02") << "250" << 4.0 / 300 << "3.33"
                                                       << "3.3333333333333335";
        // 1.125 has an even 2 before the half, so the money is 1.12.
        QTest::newRow("a half cent to even, down") << "1" << 1.125 << "1.12"
                                                   << "1.125";
        // 1.135 has an odd 3 before the half, so the money rounds up to 1.14.
        QTest::newRow("a half cent to even, up") << "1" << 1.135 << "1.14"
                                                 << "1.135";
        QTest::newRow("a fraction of a unit") << "0.7" << 0.013333333333333334 << "0.01"
                                              << "0.0093333333333333341";
        QTest::newRow("thirds") << "2.5" << 10.0 / 3 << "8.33"
                                << "8.3333333333333339";
        // The double product -0.30000000000000004 carries binary error, but the money is -0.30.
        QTest::newRow("a returned quantity") << "-3" << 0.1 << "-0.30"
                                             << "-0.30000000000000004";
    }
    void costConversions() {
        QFETCH(QString, qty);
        QFETCH(double, cost);
        QFETCH(QString, amount);
        QFETCH(QString, kept);
        QCOMPARE(costs::amount(d(qty), cost), d(amount));
        // 17 significant digits show every digit that makes up the double, so the expected texts
        // pin the exact product.
        QCOMPARE(QString::number(costs::keptProduct(d(qty), cost), 'g', 17), kept);
    }

    void productOfDoubleRoundsOnce() {
        QFETCH(QString, qty);
        QFETCH(double, cost);
        QFETCH(int, decimals);
        QFETCH(QString, away);
        QFETCH(QString, even);
        const Decimal q = *Decimal::parse(qty);
        using H = Decimal::Halves;
        // The expected text is parsed into a Decimal, so the comparison is between values and not
        // between written forms.
        QCOMPARE(Decimal::productOfDouble(q, cost, decimals), *Decimal::parse(away));
        QCOMPARE(Decimal::productOfDouble(q, cost, decimals, H::ToEven), *Decimal::parse(even));
    }

    // The SQL check reuses the rows of roundings_data.
    void sqlRoundingsMatch_data() { roundings_data(); }

    void sqlRoundingsMatch() {
        QFETCH(QString, value);
        QFETCH(QString, away);
        QFETCH(QString, even);
        // A fresh TestWorld for each row.
        TestWorld world;
        // The value is bound as a double, as it would arrive from a column.
        const SqlParams p{{QStringLiteral("v"), value.toDouble()}};
        // SQL round is checked against the even column, so it rounds halves to even.
        QCOMPARE(Decimal::fromVariant(world.db().scalar(QStringLiteral("select round(:v,2)"), p)).toFixed(2), even);
        // round_away is checked against the away column.
        QCOMPARE(Decimal::fromVariant(world.db().scalar(QStringLiteral("select round_away(:v,2)"), p)).toFixed(2),
                 away);
    }

    // The SQL roundings work on the value's own decimal digits: a value with
    // more than four decimals is never cut to four first.
    void sqlRoundsTheValueItself_data() {
        // Each row has a double, the number of places, and the expected results of round and
        // round_away as number text.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("even");
        QTest::addColumn<QString>("away");
        QTest::newRow("3*10.67165") << 3 * 10.67165 << 2 << "32.01"
                                    << "32.01";
        QTest::newRow("32.01495") << 32.01495 << 2 << "32.01"
                                  << "32.01";
        // 1.0049999 gives 1. Through four decimals it would be 1.0050 and then 1.01.
        QTest::newRow("1.0049999") << 1.0049999 << 2 << "1"
                                   << "1";
        QTest::newRow("2.67499999") << 2.67499999 << 2 << "2.67"
                                    << "2.67";
        QTest::newRow("2.67500001") << 2.67500001 << 2 << "2.68"
                                    << "2.68";
        QTest::newRow("10.005001") << 10.005001 << 2 << "10.01"
                                   << "10.01";
        QTest::newRow("-10.004999") << -10.004999 << 2 << "-10"
                                    << "-10";
        QTest::newRow("1.23456789 at 6") << 1.23456789 << 6 << "1.234568"
                                         << "1.234568";
        // The digit before the half is 6, which is even: 1.234566 to even and 1.234567 away.
        QTest::newRow("1.2345665 at 6") << 1.2345665 << 6 << "1.234566"
                                        << "1.234567";
        QTest::newRow("1.2345675 at 6") << 1.2345675 << 6 << "1.234568"
                                        << "1.234568";
        // 0.0000005 at 6 places: to even the 0 stays, giving 0, and away gives 0.000001.
        QTest::newRow("0.0000005 at 6") << 5e-7 << 6 << "0"
                                        << "0.000001";
        QTest::newRow("0.00000025 at 6") << 2.5e-7 << 6 << "0"
                                         << "0";
        QTest::newRow("123.45665 at 4") << 123.45665 << 4 << "123.4566"
                                        << "123.4567";
        QTest::newRow("1.00005 at 4") << 1.00005 << 4 << "1"
                                      << "1.0001";
        QTest::newRow("1.00015 at 4") << 1.00015 << 4 << "1.0002"
                                      << "1.0002";
        QTest::newRow("-1.00005 at 4") << -1.00005 << 4 << "-1"
                                       << "-1.0001";
        QTest::newRow("2.675") << 2.675 << 2 << "2.68"
                               << "2.68";
        QTest::newRow("2.665") << 2.665 << 2 << "2.66"
                               << "2.67";
        QTest::newRow("1.005") << 1.005 << 2 << "1"
                               << "1.01";
        QTest::newRow("0.285") << 0.285 << 2 << "0.28"
                               << "0.29";
        QTest::newRow("-2.665") << -2.665 << 2 << "-2.66"
                                << "-2.67";
        QTest::newRow("123456.785") << 123456.785 << 2 << "123456.78"
                                    << "123456.79";
        // The carry runs through every nine, 99.99 + 0.01, and gives 100.
        QTest::newRow("99.995 carries") << 99.995 << 2 << "100"
                                        << "100";
        QTest::newRow("-0.004 is zero") << -0.004 << 2 << "0"
                                        << "0";
        // A half at 0 places after an even 0: to even that is 0, and away it is 1.
        QTest::newRow("0.5 at 0") << 0.5 << 0 << "0"
                                  << "1";
        QTest::newRow("1.5 at 0") << 1.5 << 0 << "2"
                                  << "2";
        QTest::newRow("2.5 at 0") << 2.5 << 0 << "2"
                                  << "3";
        QTest::newRow("-2.5 at 0") << -2.5 << 0 << "-2"
                                   << "-3";
        // At 2^52 − 0.5, doubles still have a half. Its whole part 4503599627370495 is odd, so
        // both rules round up.
        QTest::newRow("2^52-0.5 at 0") << 4503599627370495.5 << 0 << "4503599627370496"
                                       << "4503599627370496";
        QTest::newRow("integer") << 7.0 << 2 << "7"
                                 << "7";
        QTest::newRow("negative integer") << -3.0 << 0 << "-3"
                                          << "-3";
        QTest::newRow("zero") << 0.0 << 4 << "0"
                              << "0";
        QTest::newRow("15 decimals") << 0.1234567890123456 << 15 << "0.123456789012346"
                                     << "0.123456789012346";
        QTest::newRow("more decimals than it has") << 0.1 << 8 << "0.1"
                                                   << "0.1";
        // The row expects a negative place count to act as 0, so 15.5 gives 16 under both rules.
        QTest::newRow("negative decimals count as 0") << 15.5 << -1 << "16"
                                                      << "16";
        // 1e20, the largest double and the smallest subnormal go through as the rows expect: the
        // first two unchanged and the subnormal as 0.
        QTest::newRow("huge") << 1e20 << 2 << "1e20"
                              << "1e20";
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << 2 << "1.7976931348623157e308"
                                        << "1.7976931348623157e308";
        QTest::newRow("tiny") << 4.9e-324 << 2 << "0"
                              << "0";
    }

    void sqlRoundsTheValueItself() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, even);
        QFETCH(QString, away);
        TestWorld world;
        // One statement returns both roundings, with :v and :n each used twice.
        const SqlTable t = world.db().select(QStringLiteral("select round(:v,:n) as e, round_away(:v,:n) as a"),
                                             {{QStringLiteral("v"), value}, {QStringLiteral("n"), decimals}});
        const double e = t.rows[0][0].toDouble();
        const double a = t.rows[0][1].toDouble();
        QVERIFY2(e == even.toDouble(), qPrintable(QString::number(e, 'g', 17)));
        QVERIFY2(a == away.toDouble(), qPrintable(QString::number(a, 'g', 17)));
        // A zero result is a plain zero, never shown as "-0".
        QVERIFY(!std::signbit(e) || e != 0);
        // The check passes when the sign bit is clear or the value is not zero, so only a negative
        // zero fails it.
        QVERIFY(!std::signbit(a) || a != 0);
    }

    void sqlRoundingKeepsNullAndNonFinite() {
        TestWorld world;
        Db& db = world.db();
        // A NULL value, a NULL place count, and round_away with one NULL argument all give NULL.
        QVERIFY(db.scalar(QStringLiteral("select round(null,2)")).isNull());
        QVERIFY(db.scalar(QStringLiteral("select round_away(null)")).isNull());
        QVERIFY(db.scalar(QStringLiteral("select round(2.5,null)")).isNull());
        const double inf = std::numeric_limits<double>::infinity();
        // Infinities of either sign pass through unchanged.
        QCOMPARE(db.scalar(QStringLiteral("select round(:v,2)"), {{QStringLiteral("v"), inf}}).toDouble(), inf);
        QCOMPARE(db.scalar(QStringLiteral("select round_away(:v,2)"), {{QStringLiteral("v"), -inf}}).toDouble(), -inf);
        // With one argument the functions round to a whole number: round takes 2.5 to 2 (even) and
        // round_away takes it to 3.
        QCOMPARE(db.scalar(QStringLiteral("select round(2.5)")).toDouble(), 2.0);
        QCOMPARE(db.scalar(QStringLiteral("select round_away(2.5)")).toDouble(), 3.0);
        // A whole value with places to spare comes back unchanged.
        QCOMPARE(db.scalar(QStringLiteral("select round(5,2)")).toDouble(), 5.0);
    }

    // Many values against the slow digit-string rounding: products of prices
    // and quantities as the statements make them, values a hair from a half,
    // and values of every size.
    void roundingMatchesTheDigitsOfManyValues() {
        // A fixed seed, so every run checks the same values and a failure can be repeated.
        QRandomGenerator random(20240705);
        QList<double> values;
        for (int i = 0; i < 10000; ++i) {
            // Prices in cents, from 0.01 to 99999.99.
            const double price = random.bounded(1, 10000000) / 100.0;
            // Quantities with two or three decimals, chosen at random.
            const double qty = random.bounded(1, 100000) / double(random.bounded(2) ? 100 : 1000);
            // The product, quotient and negated product carry the binary error that arithmetic on
            // doubles adds.
            values << price * qty << price / qty << -(price * qty);
            // Three-decimal values shifted by 0.0005. Their shortest text ends in a 5 at the
            // fourth decimal, or carries stray digits from the binary sum.
            values << random.bounded(1, 100000000) / 1000.0 + 0.0005;
            // A random 53-bit integer scaled by a power of two between 2^-80 and 2^59. This covers
            // magnitudes from tiny fractions to whole numbers past 2^52.
            values << std::ldexp(double(random.generate64() >> 11), random.bounded(-80, 60));
        }
        // Steps of 0.001 and 0.005 near zero. The 0.005 steps put many values on exact halves at
        // two decimals.
        for (int i = -2000; i <= 2000; ++i)
            values << i / 1000.0 << i * 0.005;
        for (const double v : std::as_const(values)) {
            for (const int decimals : {0, 2, 4, 6, 12}) {
                for (const bool even : {true, false}) {
                    // The rounding under test, run for each value, place count and half rule.
                    const double got = roundDecimal(v, decimals, even ? Halves::ToEven : Halves::AwayFromZero);
                    const double want = referenceRound(v, decimals, even);
                    // == treats 0 and -0 as equal. The first mismatch fails with the value printed
                    // in full.
                    if (got != want)
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 (%3): %4, expected %5")
                                             .arg(QString::number(v, 'g', 17))
                                             .arg(decimals)
                                             .arg(even ? QStringLiteral("even") : QStringLiteral("away"))
                                             .arg(QString::number(got, 'g', 17), QString::number(want, 'g', 17))));
                }
            }
        }
    }

    // A double becomes four decimals by its shortest decimal text (the digits
    // that read back as the same double), halves away from zero.
    void decimalFromDouble_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("2.675") << 2.675 << "2.675";
        // 4.5 × 1.3 as a double is not 5.85, but its fifth-decimal rounding clears the stray
        // digits.
        QTest::newRow("4.5*1.3") << 4.5 * 1.3 << "5.85";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("1.15*3") << 1.15 * 3 << "3.45";
        QTest::newRow("3*10.67165") << 3 * 10.67165 << "32.015";
        QTest::newRow("1.23456789") << 1.23456789 << "1.2346";
        // The fifth decimal is 5, so it rounds away: .12345 becomes .1235.
        QTest::newRow("123456789.12345") << 123456789.12345 << "123456789.1235";
        QTest::newRow("half at the fifth decimal") << 0.00005 << "0.0001";
        QTest::newRow("negative half") << -2.00005 << "-2.0001";
        // This double sits just below 0.00005, and its shortest text shows it, so it gives 0.
        QTest::newRow("a hair below a half") << 4.9999999999999996e-05 << "0";
        // Digits past the fifteenth significant digit still decide the half, so this double gives
        // 1.
        QTest::newRow("below a half beyond 15 digits") << 1.0000499999999999 << "1";
        QTest::newRow("tiny") << 1e-20 << "0";
        // Negative zero reads as "0", with no sign.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("9e14") << 9e14 << "900000000000000";
        // Close to the largest amount, whose units are 2^63 − 1 ten-thousandths,
        // 922337203685477.5807.
        QTest::newRow("near the largest") << 922337203685477.5 << "922337203685477.5";
        // The row expects NaN to become 0.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0";
    }

    void decimalFromDouble() {
        QFETCH(double, value);
        QFETCH(QString, decimal);
        QCOMPARE(Decimal::fromDouble(value).toString(), decimal);
    }

    // Products and quotients keep four decimals, the fifth rounded half away
    // from zero on either sign; cutting it off would lose a unit.
    void arithmeticRoundsHalvesAway_data() {
        // Each row has two operands, an operator character, and the four-decimal result as text.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QChar>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        // 0.00005 is half of the last unit, and it rounds away to 0.0001.
        QTest::newRow("0.0001*0.5") << "0.0001" << QChar('*') << "0.5"
                                    << "0.0001";
        // 1.2345 × 0.5 = 0.61725, which gives 0.6173. Truncation would give 0.6172.
        QTest::newRow("1.2345*0.5") << "1.2345" << QChar('*') << "0.5"
                                    << "0.6173";
        QTest::newRow("-1.2345*0.5") << "-1.2345" << QChar('*') << "0.5"
                                     << "-0.6173";
        QTest::newRow("1.2345*-0.5") << "1.2345" << QChar('*') << "-0.5"
                                     << "-0.6173";
        // Two negatives give +0.00005, which rounds up to 0.0001.
        QTest::newRow("-0.0001*-0.5") << "-0.0001" << QChar('*') << "-0.5"
                                      << "0.0001";
        QTest::newRow("0.0003*0.5") << "0.0003" << QChar('*') << "0.5"
                                    << "0.0002";
        // 0.00004999 is below half a unit and gives 0.
        QTest::newRow("below half") << "0.0001" << QChar('*') << "0.4999"
                                    << "0";
        // 12.3456 × 7.8912 = 97.42159872. The fifth decimal is 9, so the result rounds up to
        // 97.4216.
        QTest::newRow("12.3456*7.8912") << "12.3456" << QChar('*') << "7.8912"
                                        << "97.4216";
        // 0.66666… rounds away to 0.6667, on either sign of either operand.
        QTest::newRow("2/3") << "2" << QChar('/') << "3"
                             << "0.6667";
        QTest::newRow("-2/3") << "-2" << QChar('/') << "3"
                              << "-0.6667";
        QTest::newRow("2/-3") << "2" << QChar('/') << "-3"
                              << "-0.6667";
        // 0.00005 rounds away to 0.0001 and -0.00005 to -0.0001.
        QTest::newRow("0.0001/2") << "0.0001" << QChar('/') << "2"
                                  << "0.0001";
        QTest::newRow("-0.0001/2") << "-0.0001" << QChar('/') << "2"
                                   << "-0.0001";
    }

    void arithmeticRoundsHalvesAway() {
        QFETCH(QString, a);
        QFETCH(QChar, op);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Decimal x = *Decimal::parse(a);
        const Decimal y = *Decimal::parse(b);
        // Picks * or / from the row's op.
        QCOMPARE((op == QLatin1Char('*') ? x * y : x / y).toString(), result);
    }

    void arithmeticStaysDecimal() {
        // 0.1 + 0.2 and 4.5 * 1.3 are exact, and a long sum of cents stays exact.
        QCOMPARE((Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2)).toString(), QStringLiteral("0.3"));
        QCOMPARE((Decimal::fromDouble(4.5) * Decimal::fromDouble(1.3)).toString(), QStringLiteral("5.85"));
        // A default Decimal is zero, since the sum starts from one.
        Decimal sum;
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::fromDouble(0.01);
        QCOMPARE(sum.toFixed(2), QStringLiteral("10.00"));
        // 10/3 keeps four decimals.
        QCOMPARE((Decimal::fromInt(10) / Decimal::fromInt(3)).toString(), QStringLiteral("3.3333"));
        // Dividing by a default-constructed Decimal gives 0 and does not fail.
        QCOMPARE((Decimal::fromInt(1) / Decimal()).toString(), QStringLiteral("0"));
        // numberText prints a double by its shortest text, and a whole number prints without a
        // point.
        QCOMPARE(numberText(4.5 * 1.3), QStringLiteral("5.85"));
        QCOMPARE(numberText(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(numberText(100), QStringLiteral("100"));
    }

    void parseAcceptsOneWellFormedNumber_data() {
        // Each row has an input text, whether parse accepts it, and the accepted value as toString
        // gives it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("value");
        QTest::newRow("integer") << "12" << true << "12";
        QTest::newRow("decimal") << "12.5" << true << "12.5";
        QTest::newRow("leading point") << ".25" << true << "0.25";
        QTest::newRow("negative") << "-3.75" << true << "-3.75";
        // Surrounding blanks and a leading plus are accepted.
        QTest::newRow("blanks around") << " 8 " << true << "8";
        QTest::newRow("plus sign") << "+7" << true << "7";
        // A fifth decimal rounds half away, to -0.0001.
        QTest::newRow("fifth decimal rounds half away") << "-0.00005" << true << "-0.0001";
        // The largest value: 2^63 − 1 units of a ten-thousandth.
        QTest::newRow("largest units") << "922337203685477.5807" << true << "922337203685477.5807";
        // An input method's full-width forms are the same characters.
        QTest::newRow("full-width digits") << "１００" << true << "100";
        QTest::newRow("full-width point and minus") << "－１２．５" << true << "-12.5";
        QTest::newRow("full-width blank around") << "\u3000１０\u3000" << true << "10";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("point alone") << "." << false << "";
        // parse takes no exponent in either case. parseStored does.
        QTest::newRow("exponent") << "1e30" << false << "";
        QTest::newRow("small exponent") << "1E2" << false << "";
        // Full-width digits are accepted but Arabic-Indic digits are not.
        QTest::newRow("Arabic-Indic digits") << "\u0661\u0662" << false << "";
        // One unit past 2^63 − 1 is rejected and does not wrap.
        QTest::newRow("one unit past the largest") << "922337203685477.5808" << false << "";
        QTest::newRow("twenty digits") << "99999999999999999999" << false << "";
        // −10^15 would need −10^19 units, below the smallest 64-bit value.
        QTest::newRow("negative past the largest") << "-1000000000000000" << false << "";
    }

    void parseAcceptsOneWellFormedNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, value);
        // An empty optional means rejected, and the value is compared only when the row expects
        // one.
        const std::optional<Decimal> d = Decimal::parse(text);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), value);
    }

    // A number as a database or file writes it may carry an exponent; it is
    // ASCII only, and one that does not fit is no number either.
    void parseStoredReadsTheDatabaseForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("value");
        // Each row has a stored text, whether parseStored accepts it, and the value.
        QTest::newRow("plain") << "12.5" << true << "12.5";
        QTest::newRow("exponent") << "1e3" << true << "1000";
        QTest::newRow("negative exponent") << "2.5E-3" << true << "0.0025";
        // 0.00001 is below half of a ten-thousandth, so it gives 0.
        QTest::newRow("below a unit") << "1.0e-05" << true << "0";
        // 1e30 would not fit the units, so the result is no number and not an overflowed one.
        QTest::newRow("exponent too large") << "1e30" << false << "";
        QTest::newRow("exponent past an int") << "1e99999999999" << false << "";
        // Unlike parse, parseStored rejects full-width digits.
        QTest::newRow("full-width digits") << "１００" << false << "";
    }
    void parseStoredReadsTheDatabaseForms() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, value);
        const std::optional<Decimal> d = Decimal::parseStored(text);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), value);
    }

    // A result that does not fit the 64-bit units throws DecimalOverflow:
    // nothing wraps around into another number (1000 × 10^13 once became a
    // negative amount), and a double too large is no longer taken as 0.
    void overflowNeverWraps_data() {
        // Each row names one entry of the table in overflowNeverWraps.
        QTest::addColumn<QString>("operation");
        const char* const operations[] = {"max + unit",
                                          "min - unit",
                                          "-min",
                                          "max += unit",
                                          "min -= unit",
                                          "1000 * 1e13 (*)",
                                          "product",
                                          "product round2",
                                          "quotient",
                                          "max / 0.5",
                                          "fromInt",
                                          "roundedAway at max",
                                          "roundedEven at max",
                                          "fromDouble 1e19",
                                          "fromDouble inf",
                                          "fromDouble -1e16",
                                          "productOfDouble 1e300"};
        for (const char* op : operations)
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void overflowNeverWraps() {
        QFETCH(QString, operation);
        // The two ends of the 64-bit units. unit is one ten-thousandth.
        const Decimal max = Decimal::fromUnits(std::numeric_limits<std::int64_t>::max());
        const Decimal min = Decimal::fromUnits(std::numeric_limits<std::int64_t>::min());
        const Decimal unit = Decimal::fromUnits(1);
        const Decimal big = Decimal::fromInt(10000000000000);  // 10^13
        const QHash<QString, std::function<Decimal()>> run{
            {"max + unit", [&] { return max + unit; }},
            {"min - unit", [&] { return min - unit; }},
            {"-min", [&] { return -min; }},
            {"max += unit",
             [&] {
                 Decimal d = max;
                 return d += unit;
             }},
            {"min -= unit",
             [&] {
                 Decimal d = min;
                 return d -= unit;
             }},
            {"1000 * 1e13 (*)", [&] { return Decimal::fromInt(1000) * big; }},
            {"product", [&] { return Decimal::product(big, big, 4); }},
            {"product round2", [&] { return Decimal::productRound2(Decimal::fromInt(1000), big); }},
            {"quotient", [&] { return Decimal::quotient(big, Decimal::fromUnits(1), 2); }},
            {"max / 0.5", [&] { return max / *Decimal::parse(QStringLiteral("0.5")); }},
            {"fromInt", [] { return Decimal::fromInt(std::int64_t(1) << 60); }},
            {"roundedAway at max", [&] { return max.roundedAway(0); }},
            {"roundedEven at max", [&] { return max.roundedEven(0); }},
            {"fromDouble 1e19", [] { return Decimal::fromDouble(1e19); }},
            {"fromDouble inf", [] { return Decimal::fromDouble(std::numeric_limits<double>::infinity()); }},
            {"fromDouble -1e16", [] { return Decimal::fromDouble(-1e16); }},
            {"productOfDouble 1e300", [] { return Decimal::productOfDouble(Decimal::fromInt(100000000), 1e300, 2); }}};
        // Fails plainly if a row name has no entry, instead of calling an empty function.
        QVERIFY(run.contains(operation));
        // The named operation must throw DecimalOverflow, not return a value.
        QVERIFY_THROWS_EXCEPTION(DecimalOverflow, run.value(operation)());
        // Just inside, the same operations give the exact value.
        QCOMPARE((max - unit + unit), max);
        // 999999 × 99999999.99 = 99999899990000.01. Its units fit 64 bits, although the raw
        // product of the two unit counts, near 10^22, does not.
        QCOMPARE((Decimal::fromInt(999999) * Decimal::fromUnits(999999999900)).toString(),
                 QStringLiteral("99999899990000.01"));
    }

    void amountInWordsCases_data() {
        // Each row has an amount text and its expected reading.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1234.56") << "1234.56"
                                 << "壹仟贰佰叁拾肆元伍角陆分";
        QTest::newRow("100") << "100"
                             << "壹佰元整";
        // 零 fills the missing 角 between 元 and 分.
        QTest::newRow("100.05") << "100.05"
                                << "壹佰元零伍分";
        // One 零 stands for the run of two inner zeros.
        QTest::newRow("1001") << "1001"
                              << "壹仟零壹元整";
        QTest::newRow("100010") << "100010"
                                << "壹拾万零壹拾元整";
        QTest::newRow("200000.07") << "200000.07"
                                   << "贰拾万元零柒分";
        QTest::newRow("0.5") << "0.5"
                             << "伍角整";
        QTest::newRow("0.05") << "0.05"
                              << "伍分";
        QTest::newRow("0") << "0"
                           << "零元整";
        QTest::newRow("10") << "10"
                            << "壹拾元整";
        QTest::newRow("105.5") << "105.5"
                               << "壹佰零伍元伍角整";
        QTest::newRow("100000000") << "100000000"
                                   << "壹亿元整";
        // The lower eight digits 00010000 lack their leading digit, so a 零 follows 亿.
        QTest::newRow("100010000") << "100010000"
                                   << "壹亿零壹万元整";
        QTest::newRow("100005000") << "100005000"
                                   << "壹亿零伍仟元整";
        QTest::newRow("100000001") << "100000001"
                                   << "壹亿零壹元整";
        QTest::newRow("rounds to cents") << "12.345"
                                         << "壹拾贰元叁角伍分";
        // No 零 before 万 or 亿: the zero follows the group's unit.
        QTest::newRow("1000000") << "1000000"
                                 << "壹佰万元整";
        // The upper part 100 ends in 0, so 零 joins it to the 壹 after 万.
        QTest::newRow("1000001") << "1000001"
                                 << "壹佰万零壹元整";
        QTest::newRow("10000000") << "10000000"
                                  << "壹仟万元整";
        QTest::newRow("100100") << "100100"
                                << "壹拾万零壹佰元整";
        QTest::newRow("101000") << "101000"
                                << "壹拾万零壹仟元整";
        QTest::newRow("110000") << "110000"
                                << "壹拾壹万元整";
        QTest::newRow("107000.53") << "107000.53"
                                   << "壹拾万零柒仟元伍角叁分";
        QTest::newRow("1680.32") << "1680.32"
                                 << "壹仟陆佰捌拾元叁角贰分";
        QTest::newRow("0.55") << "0.55"
                              << "伍角伍分";
        QTest::newRow("10000000000") << "10000000000"
                                     << "壹佰亿元整";
        // The upper part 10 ends in 0, so 零 follows 亿 although 仟万 is the lower part's leading
        // digit.
        QTest::newRow("1010000000") << "1010000000"
                                    << "壹拾亿零壹仟万元整";
        QTest::newRow("1000000000000") << "1000000000000"
                                       << "壹万亿元整";
        // The upper part 10001 reads with its own 万 and 零 before 亿. Nothing follows, because the
        // lower part is 0.
        QTest::newRow("1000100000000") << "1000100000000"
                                       << "壹万零壹亿元整";
        QTest::newRow("1000000010000") << "1000000010000"
                                       << "壹万亿零壹万元整";
        // The largest amount rounds .5807 to .58, which reads as 伍角捌分.
        QTest::newRow("largest") << "922337203685477.58"
                                 << "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分";
    }

    void amountInWordsCases() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // Every row's amount text parses.
        QCOMPARE(amountInWords(*Decimal::parse(amount)), words);
    }

    // Every amount the type holds reads as the usual cheque wording: whole
    // powers of ten, every mix of empty and sparse four-digit groups, and
    // random amounts with many zeros, each with and without cents.
    void amountInWordsOverTheWholeRange() {
        // The largest unit count, the top amount that the type holds.
        const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
        QList<std::int64_t> amounts;  // in units of four decimals
        // Each digit 1 to 9 times each power of ten up to 10^14. 9 × 10^14 still fits once scaled.
        for (std::int64_t p = 1; p <= 100000000000000; p *= 10)
            for (int d = 1; d <= 9; ++d)
                amounts << d * p * Decimal::scale;
        // Four-digit groups with zeros in every position, plus 0 and 9999.
        const std::int64_t groups[] = {0, 1, 5, 10, 50, 100, 505, 1000, 1001, 1010, 1100, 9999};
        for (const std::int64_t a : groups)
            for (const std::int64_t b : groups)
                for (const std::int64_t c : groups)
                    for (const std::int64_t d : groups) {
                        // The four groups make a number up to sixteen digits: a × 10^12 + b × 10^8
                        // + c × 10^4 + d.
                        const std::int64_t integer = ((a * 10000 + b) * 10000 + c) * 10000 + d;
                        // Skips numbers whose scaled units plus cents would pass the largest unit
                        // count.
                        if (integer <= 922337203685476)
                            for (const int cents : {0, 5, 50, 55})
                                amounts << integer * Decimal::scale + cents * 100;
                    }
        // A fixed seed, so the amounts repeat from run to run.
        QRandomGenerator random(1000001);
        for (int i = 0; i < 50000; ++i) {
            std::int64_t integer = 0;
            // One to fourteen digits, which stay below the largest whole amount.
            const int length = random.bounded(1, 15);
            for (int k = 0; k < length; ++k)
                integer = integer * 10 + (random.bounded(2) ? 0 : random.bounded(1, 10));
            // Random cents from 0 to 99, as units.
            amounts << integer * Decimal::scale + random.bounded(100) * 100;
        }
        amounts << largest;
        for (const std::int64_t units : std::as_const(amounts)) {
            const Decimal amount = Decimal::fromUnits(units);
            // The reference and the function under test read the same amount, and the first
            // difference fails with both texts.
            const QString expected = referenceAmountInWords(amount);
            const QString got = amountInWords(amount);
            if (got != expected)
                QFAIL(qPrintable(amount.toString() + QStringLiteral(": ") + got + QStringLiteral(", expected ") +
                                 expected));
        }
    }

    void pinyinInitialsCases_data() {
        // Each row has a name and its expected initials.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("first-level characters") << "北京汽车修理厂"
                                                << "BJQCXLC";
        // Latin letters and digits pass through as they are, with their case kept.
        QTest::newRow("Latin letters keep their case") << "奥迪a6L"
                                                       << "ADa6L";
        QTest::newRow("second-level character adds nothing") << "张鑫"
                                                             << "Z";
        // Symbols and digits pass through.
        QTest::newRow("symbols and digits") << "王-1号"
                                            << "W-1H";
        QTest::newRow("empty") << ""
                               << "";
        // Characters outside the table add nothing and never shift the next.
        QTest::newRow("GBK-only character inside") << "张喆明"
                                                   << "ZM";
        // A traditional character adds nothing, and the next character still gives its own
        // initial.
        QTest::newRow("traditional character") << "張三"
                                               << "S";
        QTest::newRow("GBK-only character alone") << "喆"
                                                  << "";
        QTest::newRow("between Latin letters") << "a喆b"
                                               << "ab";
        QTest::newRow("before a digit") << "喆1"
                                        << "1";
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, yet it adds
        // nothing and does not shift the next 王.
        QTest::newRow("outside GBK") << "王😀五"
                                     << "WW";
        // A full-width Latin letter adds nothing, unlike an ASCII one.
        QTest::newRow("full-width letter") << "全角Ａ"
                                           << "QJ";
    }

    void pinyinInitialsCases() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(pinyinInitials(name), initials);
    }

    void gbkLengthCountsChineseTwice() {
        // Three Chinese characters at two bytes each plus one ASCII byte make 7.
        QCOMPARE(gbkLength(QStringLiteral("刹车片A")), 7);
        // A Chinese character encodes to two bytes.
        QCOMPARE(toGbk(QStringLiteral("中")), QByteArray("\xD6\xD0"));
        // Encoding then decoding gives the text back.
        QCOMPARE(fromGbk(toGbk(QStringLiteral("配件"))), QStringLiteral("配件"));
        // A character GBK cannot hold becomes "?".
        QCOMPARE(toGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
    }

    void settlementNeverPaysMoreThanIsOpen_data() {
        // Each row has the amount owed, the amount already settled, the payment offered, and the
        // amount taken.
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("taken");
        QTest::newRow("within the open amount") << "100"
                                                << "30"
                                                << "50"
                                                << "50";
        QTest::newRow("exactly the open amount") << "100"
                                                 << "30"
                                                 << "70"
                                                 << "70";
        // Open is 100 − 30 = 70, so a payment of 80 takes only 70.
        QTest::newRow("more than open") << "100"
                                        << "30"
                                        << "80"
                                        << "70";
        // With nothing settled, the whole 99.99 is open, and 120 takes 99.99.
        QTest::newRow("nothing settled yet") << "99.99"
                                             << "0"
                                             << "120"
                                             << "99.99";
    }

    void settlementNeverPaysMoreThanIsOpen() {
        QFETCH(QString, owed);
        QFETCH(QString, settled);
        QFETCH(QString, payment);
        QFETCH(QString, taken);
        // The arguments are owed, settled and payment, in that order.
        QCOMPARE(
            settlementPayment(*Decimal::parse(owed), *Decimal::parse(settled), *Decimal::parse(payment)).toString(),
            taken);
    }

    // The statements' functions give these results on either engine (the
    // suite runs once on the embedded file and once on the server).
    void sqlFunctionsOnEitherEngine_data() {
        // Each row has an SQL expression and its expected result as text.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");  // "<null>" for NULL
        QTest::newRow("round half to even") << "round(2.5)"
                                            << "2";
        QTest::newRow("round half to even, cents") << "round(0.125,2)"
                                                   << "0.12";
        QTest::newRow("round negative half") << "round(-0.125,2)"
                                             << "-0.12";
        // The engine computes the product as a double, and the rounding still works on its own
        // digits, giving 32.01 and not 32.02.
        QTest::newRow("round the value's own digits") << "round(3*10.67165,2)"
                                                      << "32.01";
        QTest::newRow("round many places") << "round(1.23456789,6)"
                                           << "1.234568";
        QTest::newRow("round null places") << "round(1.5,null)"
                                           << "<null>";
        QTest::newRow("round away half") << "round_away(0.125,2)"
                                         << "0.13";
        QTest::newRow("round away negative") << "round_away(-2.5)"
                                             << "-3";
        // 3.015 + 0.0001 = 3.0151, which gives 3.02.
        QTest::newRow("round a sum of products") << "round(1.005*3+0.0001,2)"
                                                 << "3.02";
        // format with a '0.00' pattern rounds to the pattern's places: 3.456 gives 3.46.
        QTest::newRow("format cents") << "format(3.456,'0.00')"
                                      << "3.46";
        // format takes a half away (2.5 gives 3), while round takes it to even (2).
        QTest::newRow("format whole") << "format(2.5,'0')"
                                      << "3";
        QTest::newRow("format six places") << "format(1.23456,'0.000000')"
                                           << "1.234600";
        // A number given as text, with blanks around it, is formatted as a number.
        QTest::newRow("format a text number") << "format(' 12.5 ','0.0')"
                                              << "12.5";
        // Text that is no number formats as zero in the pattern.
        QTest::newRow("format no number") << "format('abc','0.00')"
                                          << "0.00";
        QTest::newRow("format null") << "format(null,'0.00')"
                                     << "<null>";
        QTest::newRow("format a date") << "format('2024-07-05','yyyy-mm-dd')"
                                       << "2024-07-05";
        // Text that is no date comes back unchanged.
        QTest::newRow("format no date") << "format('soon','yyyy-mm-dd')"
                                        << "soon";
        // isnumeric gives -1 for a number and 0 otherwise. Blanks, an exponent and a leading point
        // all count as a number.
        QTest::newRow("isnumeric blanks") << "isnumeric(' 12 ')"
                                          << "-1";
        QTest::newRow("isnumeric exponent") << "isnumeric('1e3')"
                                            << "-1";
        QTest::newRow("isnumeric point first") << "isnumeric('.5')"
                                               << "-1";
        // Empty text and text with a trailing non-digit character are not numbers.
        QTest::newRow("isnumeric empty") << "isnumeric('')"
                                         << "0";
        QTest::newRow("isnumeric text") << "isnumeric('12元')"
                                        << "0";
        // The row expects a start before the first character to still take two characters from the
        // beginning.
        QTest::newRow("mid from before the start") << "mid('abcdef',0,2)"
                                                   << "ab";
        // A negative length gives empty text.
        QTest::newRow("mid negative length") << "mid('abcdef',2,-1)"
                                             << "";
        // Positions count characters, not bytes, and with no length the text runs to the end.
        QTest::newRow("mid to the end") << "mid('汽车配件',3)"
                                        << "配件";
        QTest::newRow("mid of null") << "mid(null,1,2)"
                                     << "<null>";
        // str puts a blank before a non-negative number and a minus before a negative one.
        QTest::newRow("str of a sum") << "str(0.1+0.2)"
                                      << " 0.3";
        QTest::newRow("str negative") << "str(-0.25)"
                                      << "-0.25";
        QTest::newRow("str zero") << "str(0)"
                                  << " 0";
    }

    void sqlFunctionsOnEitherEngine() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        TestWorld world;
        QVariant value;
        // QVERIFY_SQL checks that the statement ran.
        QVERIFY_SQL(value = world.db().scalar(QStringLiteral("select ") + expression));
        // A NULL result is shown as "<null>" so that it can match the row's marker.
        QString got = value.isNull() ? QStringLiteral("<null>") : value.toString();
        // A number comes back as a number: compare its shortest text.
        if (value.typeId() == QMetaType::Double)
            got = numberText(value.toDouble());
        QCOMPARE(got, expected);
    }

    void sqlDialectFunctions() {
        TestWorld world;
        Db& db = world.db();
        // 'yyyy-mm-dd' keeps only the date from a date and time.
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','yyyy-mm-dd')")).toString(),
                 QStringLiteral("2024-07-05"));
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','yyyymm')")).toString(),
                 QStringLiteral("202407"));
        // In this pattern nn stands for minutes, since mm is used for the month above.
        QCOMPARE(db.scalar(QStringLiteral("select format('2024-07-05 13:04:09','hh:nn:ss')")).toString(),
                 QStringLiteral("13:04:09"));
        QCOMPARE(db.scalar(QStringLiteral("select format(3.5,'0.00')")).toString(), QStringLiteral("3.50"));
        QCOMPARE(db.scalar(QStringLiteral("select isnumeric('12.5')")).toInt(), -1);
        QCOMPARE(db.scalar(QStringLiteral("select isnumeric('1.2.3')")).toInt(), 0);
        // Six characters from the third, counted from 1.
        QCOMPARE(db.scalar(QStringLiteral("select mid('RK2024070001',3,6)")).toString(), QStringLiteral("202407"));
        // A leading blank for a non-negative number and none for a negative one.
        QCOMPARE(db.scalar(QStringLiteral("select str(12)")).toString(), QStringLiteral(" 12"));
        QCOMPARE(db.scalar(QStringLiteral("select str(-1.5)")).toString(), QStringLiteral("-1.5"));
    }
};

// Provides main, which runs every test slot of the class with a console application and no GUI.
QTEST_GUILESS_MAIN(MoneyAndWordsTest)
#include "test_money_and_words.moc"
