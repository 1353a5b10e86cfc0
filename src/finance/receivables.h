#pragma once
// Receivables and payables: the open entries a customer owes the workshop
// (cw_yskmx, running total khinfo.khysk) and the workshop owes a supplier
// (cw_yfkmx, running total gysinfo.gysyfk), and their settlement. Both sides
// work alike; a Side names the tables, columns and messages of one of them,
// so every function here serves both.
//
//   const receivables::Side& side = receivables::customerSide();
//   SqlTable open = receivables::openEntries(db, side, "K001");   // with an empty bcjine
//   Posted<receivables::Settled> s = receivables::settle(db, side, draft);
//
// A settlement re-reads the entries and the balance under the write lock and
// pays each entry at most what is still open at that moment, so two operators
// settling the same partner never pay the same rest twice; the balance falls
// by exactly what was applied to the entries.

#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace receivables {

struct Side {
    QString entryTable;     // cw_yskmx / cw_yfkmx
    QString numberColumn;   // ys_no / yf_no
    QString partnerColumn;  // khcode / gcode (in both the entries and the partner table)
    QString nameColumn;     // khmc / gname
    QString partnerTable;   // khinfo / gysinfo
    QString pinyinColumn;   // khpinyin / gpinyin
    QString balanceColumn;  // khysk / gysyfk
    QString listQuery;      // cw_khyslb / cw_gysyflb: the open entries of one partner
    QString listParameter;  // khh / gysh
    QString noDebtMessage;  // 此客户无欠款。 / 此供应商无欠款。
    QString remarkColumn;   // ysremark / yfremark
};

const Side& customerSide();
const Side& supplierSide();

// Registers the two named statements of the open entries (cw_khyslb with
// @khh, cw_gysyflb with @gysh): number, qk_date, qkjine, yjjine (0 when
// missing), jk_date, the partner code and an empty bcjine, oldest first.
// Open are the entries with a rest either way: debts and credits.
void defineQueries();

// ---------------------------------------------------------------- partners

// Partners with a positive balance whose code, name or pinyin contains the
// text: partner code, name and balance.
SqlTable partnersOwing(const Db& db, const Side& side, const QString& text);
// The same as the picker's list; its one filter is the search field "edttj".
ListQuery partnerPickerQuery(const Side& side);
// The partner's balance now (0 when unknown).
Decimal balance(const Db& db, const Side& side, const QString& code);

// ---------------------------------------------------------------- settlement

// The open entries of one partner through the side's named statement.
SqlTable openEntries(const Db& db, const Side& side, const QString& code);

struct EntryPayment {
    QString number;                 // ys_no / yf_no of a listed entry
    std::optional<Decimal> amount;  // this payment; none when left empty
};

struct SettlementDraft {
    QString partnerCode;
    QList<EntryPayment> entries;  // every listed entry, paid this time or not
    QDateTime settledAt;          // the settlement date stamped on the entries
    QString remark;               // written on every entry the settlement touches
};

struct Settled {
    Decimal typed;    // the total the operator entered
    Decimal applied;  // what was applied to the entries (and taken off the balance)
};

// What a typed payment settles of one entry: a debt at most its open rest
// (the settlement lists' rule) and never below 0; a credit (a negative rest)
// takes a negative amount, at most what is left of it. A payment of the
// other sign settles nothing.
Decimal entryPayment(Decimal owed, Decimal settled, Decimal payment);
// A payment typed into an entry's cell (caption: the column's), as that
// entry's payment (entryPayment of the amount to two decimals); refused,
// naming the column and the text, when it is no amount, past the limit or
// of the wrong sign (a debt takes a positive amount, a credit a negative one).
Posted<Decimal> typedPayment(Decimal owed, Decimal settled, const QString& caption, const QString& text);
// The total of the payments entered.
Decimal paymentTotal(const QList<EntryPayment>& entries);
// The check of the dialog before it asks: the total must be above 0 and at
// most the balance shown + 1. Empty when it passes, else the message.
QString totalRefusal(Decimal total, Decimal balanceShown);

// Writes the settlement in one posting. Under the lock each listed entry is
// read again and paid at most its open rest at that moment (entryPayment);
// then the credits left open among the listed entries are set off against
// the debts left open, so a supplier's return credit is used up and neither
// stays open beside the other. Every listed entry gets the settlement date
// unless it is fully settled with a date already; an entry that is now
// fully settled gets jqbj 0; the balance falls by the total applied, so it
// always equals the sum of the rests. Refused when nothing is left to apply
// or the total applied exceeds the balance + 1.
Posted<Settled> settle(Database& db, const Side& side, const SettlementDraft& draft);

// ---------------------------------------------------------------- query

// Partners that have entries (code and the name the entries carry), by a
// fragment of their code or name (filter "tj"), paged by code: a list read
// a page at a time through the entries' partner index, never whole.
ListQuery partnerQuery(const Side& side);
// Every such partner at once.
SqlTable partnersWithEntries(const Db& db, const Side& side, const QString& text);
// Every entry of the partner (number, qk_date, qkjine, yjjine, jk_date and
// the rest syqk), oldest first, followed by one row that carries
// "记录数：N条" in the number column and the sums of the amounts.
SqlTable entryStatement(const Db& db, const Side& side, const QString& code);

}  // namespace receivables
