#pragma once
// Document numbers: a two-letter kind prefix, the month yyyymm and a
// four-digit counter (RK2024070001). The one-row table datedh holds the month
// the counters belong to and, per kind, whether a number was issued in it.

#include "data/database.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>

struct DocumentKind {
    const char* prefix;
    const char* flag;    // column of datedh
    const char* table;   // table whose numbers are counted
    const char* column;  // number column of that table
};

// The eleven kinds; returns nullptr for an unknown prefix.
const DocumentKind* documentKind(const QString& prefix);

// Raised when a number cannot be given: the month's counter is used up, or
// the prefix is unknown. what() is the message for the person.
class NumberingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString message() const { return QString::fromUtf8(what()); }
};

// The next number of a kind, as a screen shows it when it opens. It reads
// and reserves nothing.
QString nextDocumentNumber(Database& db, const QString& prefix);

// Draws the number for a posting and marks the kind as used this month.
// Must run inside the posting's write transaction, which holds the write
// lock, so two workstations can never post the same number.
QString takeDocumentNumber(Database& db, const QString& prefix);

// Month roll-over at start-up: when the stored month is earlier than the
// month of `now`, clears every kind's flag and moves the month. A stored
// month equal to or later than the current one is left alone. Returns false
// when the update failed (it is then rolled back).
bool rollOverMonth(Database& db, const QDateTime& now);

// Clears every flag and sets the month unconditionally (data initialisation).
void resetNumbering(Db& db, const QDateTime& now);
