#pragma once
// Membership cards: issued to a customer with a number, a kind and an
// opening balance, topped up, blocked (lost or stopped: the cashier then
// refuses to charge it) and unblocked. The card account is hykjl (balance
// hykje, consumption hylje, points hyljjf, remainder hyye; owner khcode,
// kind hylx, issue date fk_date, block flag hybj); its movements are
// hyxfmx: the cashier's charges by repair order, and top-ups written as a
// movement of kind 充值 whose card part kje is the amount put on the card
// as a negative charge (ck_no "CZ" + time).

#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <QDateTime>

namespace cards {

struct CardDraft {
    QString hyNo;
    QString khcode;
    QString kind;
    Decimal opening;
};

// Issues a card; its number must be new and the customer must exist.
Outcome issue(Database& db, const CardDraft& d, const QDateTime& now, const QString& operatorName);
// Puts an amount (above 0) on a card that is not blocked.
Outcome topUp(Database& db, const QString& hyNo, Decimal amount, const QDateTime& now, const QString& operatorName);
// Re-issues a lost card in one posting: the customer's old card is blocked
// and its balance, points and point remainder move to the new number (same
// owner and kind, issued now); its consumption total stays with it. Each
// card gets a movement of kind 补卡 (ck_no "BK" + time) that records the
// transfer: kje the balance paid out (negative on the new card), bcjf the
// points, bz "转至<new number>" on the old card. A card that was re-issued
// once is refused: its balance already lives on the new card.
Outcome reissue(Database& db, const QString& oldNo, const QString& newNo, const QDateTime& now,
                const QString& operatorName);
// Blocks or unblocks a card.
Outcome setBlocked(Database& db, const QString& hyNo, bool blocked);

// One movement of a card, a row of hyxfmx, as every posting that moves a
// card writes it: a charge by repair order, a top-up, a re-issue transfer.
// Amounts are bound as given.
struct Movement {
    QString hyNo;
    QString ckNo;       // the repair order charged, or the kind's prefix and the time
    QString at;         // sk_date, as stored
    Decimal consumed;   // bcxfe: the consumption it counts
    Decimal cardPart;   // kje: taken off the card (negative: put on it)
    Decimal selfPaid;   // zfe: paid besides the card
    qint64 points = 0;  // bcjf: earned (negative: given away)
    QString kind;       // flmc: the order category, 充值 or 补卡
    QString note;       // bz
    QString operatorName;
};
// Writes the movement; it runs inside the caller's posting.
void recordMovement(Database& db, const Movement& m);

// Cards with their owners; filters edthyh card number, edtkhmc customer.
ListQuery cardQuery();
// The movements of every card with the card's owner: filters edthyh card
// number, edtkhmc customer, cbxflx kind (全部/充值/消费/补卡), the dates
// skDate1..skDate2 of sk_date. A top-up shows its amount as czje, a charge
// its card part as kfje (the stored kje, negative for a top-up, stays); a
// re-issue transfer counts as neither.
ListQuery movementQuery();
// Count, top-ups, card charges, consumption and points of the movements listed.
QueryTotals movementTotals();
// One card with its owner (hy_no, hylx, khcode, khmc, hykje, hyljjf, hyzt);
// empty when there is no such card.
SqlTable card(const Db& db, const QString& hyNo);
// A card's movements, newest first.
SqlTable movements(const Db& db, const QString& hyNo);
// The cards of a customer that may be charged (not blocked).
QStringList usableCardsOf(const Db& db, const QString& khcode);

}  // namespace cards
