#pragma once
// SQL functions the program's statements rely on, registered on each
// connection in one place:
//   round(x[, n])        halves to even on the decimal value (the business rounding)
//   round_away(x[, n])   halves away from zero
//                        Both round the digits of x's shortest decimal text at n
//                        places (n below 0 counts as 0); a NULL x or n gives NULL; a
//                        value without digits beyond n (a huge or non-finite one)
//                        comes back unchanged.
//   format(v, pattern)   a date as 'yyyy-mm-dd', 'yyyymm', 'hh:nn:ss' ...; a number as '0.00'
//   isnumeric(v)         -1 when v reads as one number, else 0
//   mid(s, start[, len]) substring, counting from 1
//   str(n)               number as text with a leading blank when not negative

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;

void registerSqlFunctions(QSqlDatabase& db);
// The same functions on an SQLite handle opened without Qt (the bench's raw
// side, which runs the program's statements beside it).
void registerSqlFunctions(sqlite3* handle);

// The same rules for use outside SQL.
enum class Halves { ToEven, AwayFromZero };
// What round and round_away compute.
double roundDecimal(double value, int decimals, Halves halves);
QString formatValue(const QVariant& value, const QString& pattern);
bool isNumericText(const QString& text);
