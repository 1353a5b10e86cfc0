#pragma once
// The card summary (会员卡汇总报表): per card its number, kind, owner and
// state with the money and points of a date range (both days included).
//
// The figures are counted back from the card's stored balance and points,
// so the closing balance of a range that reaches today is the balance the
// card screen and the cashier show, also for a card whose older movements
// were never recorded: the opening balance is the stored balance plus the
// card parts (kje) of every movement on or after the first day; the closing
// balance the same from the day after the last. Of the movements inside the
// range, a top-up adds its amount (czje), a charge takes its card part
// (kfje, with its amount due xfje and its points), and a re-issue transfer
// (bkje) moves the balance to the new card: qmye = qcye + czje - kfje + bkje.
// A card issued after the range is not listed. The totals row comes last.

#include "data/sql.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace cardreport {

enum class State { All, Usable, Blocked };
// The state choice's entries, in this order: "全部", "正常", "停用".
QStringList stateNames();
State stateOf(const QString& name);

struct Filter {
    QDate from{}, to{};
    QString card{}, customer{};  // fragments; empty matches all
    QString kind{};              // exact; empty: every kind
    State state = State::All;
};

// hy_no, hylx, khmc, hyzt, qcye, czje, kfje, bkje, qmye, xfje, bqjf (points
// earned in the range), qmjf (points at its end), by card number; then the
// totals row ("合计", the number of cards, the sums).
SqlTable summary(const Db& db, const Filter& filter);
// The card kinds in use, for the kind choice.
QStringList kinds(const Db& db);

}  // namespace cardreport
