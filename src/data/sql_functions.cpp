/*
 * Implements the SQLite functions the statements call. Each callback turns its arguments into Qt
 * values, hands them to a shared helper (roundDecimal, formatValue, isNumericText) or to QString
 * work, and sets the result. A NULL first argument gives NULL, except in isnumeric, which gives 0.
 * registerSqlFunctions attaches the callbacks to a connection's handle under their SQL names and
 * argument counts, so it must run on each connection before any statement uses them. The helpers
 * are public so that code outside SQL rounds and formats the same way.
 */
#include "data/sql_functions.h"
#include "data/money.h"
#include "data/sql_raw.h"

#include <QDateTime>
#include <QSqlDriver>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace {

// Converts an argument by its stored type: integers to qlonglong, reals to double, NULL to an
// invalid QVariant. Anything else is read as UTF-8 text.
QVariant argValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The copy is needed because the QByteArray is
    // freed when this function returns.
    sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void roundWith(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool even) {
    // A NULL value or a NULL place count gives NULL, rather than rounding as if it were 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(
        ctx, roundDecimal(sqlite3_value_double(argv[0]), decimals, even ? Halves::ToEven : Halves::AwayFromZero));
}

// With the digits 2 and 5 and no places, k is 2 and next is 5, with nothing beyond it. round keeps
// the even 2, so 2.5 gives 2; round_away steps to 3.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundWith(ctx, argc, argv, true); }
void fnRoundAway(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundWith(ctx, argc, argv, false); }

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL value gives NULL rather than the text of an empty value.
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, formatValue(argValue(argv[0]), argValue(argv[1]).toString()));
}

// Reals and integers are numeric. Text is numeric when Decimal::parseStored reads it. NULL and
// blobs give 0. True is reported as -1, not 1.
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    if (type == SQLITE_TEXT)
        numeric = isNumericText(argValue(argv[0]).toString());
    sqlite3_result_int(ctx, numeric ? -1 : 0);
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argValue(argv[0]).toString();
    // Positions count from 1, and a start below 1 is taken as 1. With mid('abc', 0, 2), start
    // becomes 1 and QString::mid(0, 2) gives 'ab'. Without a length, -1 makes QString::mid take
    // the rest of the text.
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const int length = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
    resultText(ctx, s.mid(start - 1, length));
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    const QString text = numberText(x);
    // A value that is not negative gets a blank where a minus sign would stand, so positive and
    // negative numbers line up.
    resultText(ctx, x < 0 ? text : QLatin1Char(' ') + text);
}

// Tries the stored layouts in turn and returns the first that parses. An invalid result means none
// did.
QDateTime parseDateTime(const QVariant& value) {
    const QString text = value.toString().trimmed();
    for (const char* f :
         {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

}  // namespace

// Rounds the value as the decimal number its shortest digits spell, so a
// cost with many decimals is rounded once, at the asked place, and never
// first cut to four decimals. This runs for every row of a summing
// statement: digits in a fixed buffer and integer arithmetic, no text
// objects and no allocation.
double roundDecimal(double x, int decimals, Halves halves) {
    // Infinities and NaN have no digits to round, so they pass through. Zero, negative zero
    // included, comes back as plain 0.0.
    if (!std::isfinite(x))
        return x;
    if (x == 0)
        return 0.0;
    // Negative places count as none; past 350 places no double has a digit.
    decimals = std::clamp(decimals, 0, 350);
    const ShortestDecimal d = shortestDecimal(x);
    const int kept = d.point + decimals;  // digits left of the rounding place
    if (kept >= d.count)
        return x;  // nothing beyond the place: already exact
    // For 2.675 at two places, the digits 2675 give kept 3 and k 267, and next is 5 with nothing
    // beyond it. Halves to even then see k as odd and step to 268, so the result is 2.68, where
    // rounding the binary double would give 2.67.
    std::uint64_t k = 0;
    for (int i = 0; i < kept; ++i)
        k = k * 10 + std::uint64_t(d.digits[i]);
    // When kept is negative, the rounding place lies above the first digit, so even a leading 9 is
    // under half a unit and k stays 0.
    if (kept >= 0) {
        const int next = d.digits[kept];
        // The digits carry no trailing zero, so any digit after the next
        // one makes the rest more than a half.
        const bool beyondHalf = kept + 1 < d.count;
        if (next > 5 || (next == 5 && (beyondHalf || halves == Halves::AwayFromZero || (k & 1))))
            ++k;
    }
    // Everything rounded away: a positive zero is returned, so a small negative amount gives 0 and
    // not -0.
    if (k == 0)
        return 0.0;
    double r;
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Past 2^53 or 22 places an operand would not be exact, so the text path below leaves the
    // correctly rounded conversion to from_chars.
    if (k <= (std::uint64_t(1) << 53) && decimals <= 22) {
        // Both operands are exact doubles, so the quotient is the double
        // nearest to k × 10^-decimals, as reading its text would give.
        r = double(k) / powers[decimals];
    } else {
        // At most 20 digits, "e-" and 3 digits of places.
        char text[48];
        char* end = std::to_chars(text, text + 24, k).ptr;
        *end++ = 'e';
        *end++ = '-';
        end = std::to_chars(end, text + sizeof text, decimals).ptr;
        // from_chars reads k×10^-decimals rounded correctly. The sign is put on afterwards because
        // the digits carry none.
        std::from_chars(text, end, r);
    }
    return d.negative ? -r : r;
}

// Text is numeric exactly when stored amounts would read it as one, so isnumeric agrees with how
// amounts are parsed.
bool isNumericText(const QString& text) { return Decimal::parseStored(text).has_value(); }

QString formatValue(const QVariant& value, const QString& pattern) {
    const QString p = pattern.toLower();
    // A pattern with a 0 and no y is a number pattern. Its places are the characters after the
    // first dot: '0.00' gives 2 and '#,##0.000' gives 3.
    if (p.contains(QLatin1Char('0')) && !p.contains(QLatin1Char('y'))) {
        const int dot = p.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : int(p.size() - dot - 1);
        return Decimal::fromVariant(value).toFixed(decimals);
    }
    // Any other pattern is a date pattern. A value that parses as no date comes back as its own
    // text.
    const QDateTime dt = parseDateTime(value);
    if (!dt.isValid())
        return value.toString();
    // Jet's tokens: yyyy mm dd hh nn ss (mm after hh means minutes there too).
    QString out;
    // Scans the lowercased pattern, trying yyyy before yy. Other characters are copied from the
    // original pattern with their case kept. An 'mm' right after ':' gives minutes, so 'hh:mm'
    // shows the time while 'yyyymm' shows year and month.
    for (int i = 0; i < p.size();) {
        auto take = [&](const char* token) {
            const QString t = QLatin1String(token);
            if (p.mid(i, t.size()) == t) {
                i += int(t.size());
                return true;
            }
            return false;
        };
        if (take("yyyy"))
            out += dt.toString(QStringLiteral("yyyy"));
        else if (take("yy"))
            out += dt.toString(QStringLiteral("yy"));
        else if (take("mm"))
            out += (out.endsWith(QLatin1Char(':')) ? dt.toString(QStringLiteral("mm"))
                                                   : dt.toString(QStringLiteral("MM")));
        else if (take("dd"))
            out += dt.toString(QStringLiteral("dd"));
        else if (take("hh"))
            out += dt.toString(QStringLiteral("hh"));
        else if (take("nn"))
            out += dt.toString(QStringLiteral("mm"));
        else if (take("ss"))
            out += dt.toString(QStringLiteral("ss"));
        else
            out += pattern.at(i++);
    }
    return out;
}

// Uses the SQLite handle under the Qt connection. On another engine the handle is null and nothing
// is registered.
void registerSqlFunctions(QSqlDatabase& db) { registerSqlFunctions(sqlraw::sqliteHandle(db)); }

void registerSqlFunctions(sqlite3* raw) {
    if (!raw)
        return;
    // SQLITE_DETERMINISTIC lets SQLite treat a call with the same arguments as giving the same
    // result. The two round registrations take the place of SQLite's built-in round on this
    // connection, so every statement rounds halves to even.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(raw, "round", 1, flags, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(raw, "round", 2, flags, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(raw, "round_away", 1, flags, nullptr, fnRoundAway, nullptr, nullptr);
    sqlite3_create_function(raw, "round_away", 2, flags, nullptr, fnRoundAway, nullptr, nullptr);
    sqlite3_create_function(raw, "format", 2, flags, nullptr, fnFormat, nullptr, nullptr);
    sqlite3_create_function(raw, "isnumeric", 1, flags, nullptr, fnIsNumeric, nullptr, nullptr);
    sqlite3_create_function(raw, "mid", 2, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(raw, "mid", 3, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(raw, "str", 1, flags, nullptr, fnStr, nullptr, nullptr);
}
