#pragma once
// The repair cashier: orders the settlement bill handed over (progress 待结,
// settlement row 未结) are paid here. A payment writes the cashier receipt
// (wx_sygl), turns an unpaid rest into a receivable of the customer
// (cw_yskmx and khinfo.khysk), charges the order's membership card and adds
// its points (hykjl, hyxfmx), and adds the repair to the cost and price of a
// vehicle held in stock (c_kctab, linked in c_modi). A payment can be
// reversed (重新结算) and a waiting order sent back to the settlement bill
// (返回结算).
//
// Every check that reads the database runs under the posting's write lock,
// so two cashiers paying the same order at once cannot both pass it, and the
// card is charged from its row as read under that lock, so one card read is
// charged once. The cashier's lists are named statements (storedqueries):
// wxjscx_js (orders waiting for payment) and hy_jscx (the card of one
// order); the two queries (receipts, settled orders) are list queries their
// screens and the functions below share.

#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"

#include <QDate>
#include <QString>
#include <optional>

namespace cashier {

// Registers wxjscx_js and hy_jscx (once; later calls do nothing).
void defineStatements();

// --- lists -------------------------------------------------------------

// Orders waiting for payment, filtered by fragments of the order number,
// plate and customer name and by the exact card number (empty: any). Columns:
// wx_no, cpcode, khmc, khcode, sjjine, wx_date, recname, vincode, hy_no,
// flmc, gsf, cbe.
SqlTable waitingOrders(const Db& db, const QString& wxdh, const QString& cph, const QString& khm, const QString& hyh);
// The card of one order: hy_no, hykje, hyljjf, hyye (no row without a card).
SqlTable orderCard(const Db& db, const QString& wxdh);

// The settlement query: settled orders with their charges and receipt.
struct SettlementFilter {
    enum class Open { All, Unsettled, Settled };  // 未结清 = an open receivable on the order
    Open open = Open::All;
    QString wxdh, cph, khm;
    std::optional<std::pair<QDate, QDate>> receptionDates;   // both ends included
    std::optional<std::pair<QDate, QDate>> settlementDates;  // the same
};
SqlTable settledOrders(const Db& db, const SettlementFilter& filter);
// The settlement query as its screen lists it: filters edtwxdh, edtcp,
// edtkhm (fragments), wj (未结清) and yj (已结清), and the reception and
// settlement date ranges jddate1–jddate2 and jsdate1–jsdate2, each switched
// on by its check box jdrq / jsrq; one row per order (wx_no).
ListQuery settlementQuery();
// Its totals line: the orders and the sums of 合计金额, 已结金额, 欠款金额.
QueryTotals settlementTotals();

// The receipt query: receipts whose number, order number and customer name
// contain the fragments, paid between the two dates (both included).
SqlTable receipts(const Db& db, const QString& sydh, const QString& wxdh, const QString& khm, const QDate& from,
                  const QDate& to);
// The same as its screen lists it: filters edtsydh, edtwxdh, edtkhm and the
// settlement dates jsDate1–jsDate2; one row per receipt (sy_no).
ListQuery receiptQuery();
// Its totals line: the receipts and the sums of 应收, 实收 and 欠款金额.
QueryTotals receiptTotals();

// --- card arithmetic ----------------------------------------------------

// The card rules of hysz.
struct CardRules {
    bool earnsPoints = false;     // jf_or_ye = 1
    bool carryRemainder = false;  // jf_lj = 1
    Decimal amountPerUnit;        // jf_je
    qint64 pointsPerUnit = 0;     // jf_fz
    bool wholeUnits = false;      // xfxz = 1: the card pays whole multiples of `unit` only
    Decimal unit;                 // xze
};
CardRules readCardRules(const Db& db);

// The points rule of an order category (jffs): consumption per unit, points per unit.
struct CategoryRule {
    qint64 amountPerUnit = 0;  // xfe
    qint64 points = 0;         // jfz
};
std::optional<CategoryRule> categoryRule(const Db& db, const QString& flmc);

struct Points {
    qint64 points = 0;
    Decimal remainder;  // the card's new hyye when remainders are carried
};
// Points a payment of `due` earns (all truncated toward zero): carried
// remainders add the card's remainder to the amount and keep what is left;
// otherwise the category's rule, or without one the general rule.
Points pointsFor(const CardRules& rules, Decimal due, Decimal cardRemainder,
                 const std::optional<CategoryRule>& category);

// How a payment of `due` divides between the card (balance `balance`) and
// the customer.
struct CardSplit {
    Decimal cardPart;    // kje
    Decimal selfPaid;    // zfe
    Decimal newBalance;  // hykje afterwards (never below zero)
};
CardSplit splitCardPayment(const CardRules& rules, Decimal due, Decimal balance);
// The reminder the cashier sees before a card payment that is not free
// service, or empty when the card covers the payment.
QString cardNotice(const CardRules& rules, Decimal due, Decimal balance);

// --- vehicles in stock --------------------------------------------------

// The settings of softsetup that decide what a repair adds to a vehicle.
struct VehicleSettings {
    bool costWholeAmount = false;   // gz_cb_lr
    bool costWithLabour = false;    // gz_cb_gs
    bool priceWholeAmount = false;  // gz_je_lr
    bool priceWithLabour = false;   // gz_je_gs
};
VehicleSettings readVehicleSettings(const Db& db);
struct VehicleAddition {
    Decimal cost;   // added to kjj (and modi_jg)
    Decimal price;  // added to kxsprice (and modi_jg)
};
VehicleAddition vehicleAddition(const VehicleSettings& s, Decimal due, Decimal labour, Decimal partsCost);

// --- postings -----------------------------------------------------------

// How the amount due of a payment divides: what the membership card pays,
// the cash the cashier is to collect for the rest, the cash received and
// what the customer is left owing. Card part + cash received + amount owed
// is the amount due, never more.
struct Division {
    Decimal due;
    Decimal cardPart;       // kje: charged to the card
    Decimal cashToCollect;  // due − card part
    Decimal cash;           // 实收金额: the cash received
    Decimal owed;           // cash to collect − cash received: a receivable
};
Division divide(Decimal due, Decimal cardPart, Decimal cash);

// What the receipt hands to the payment. The amount due, the customer, the
// card and the vehicle come from the stored order, read under the lock.
struct PaymentDraft {
    QString wxdh;
    Decimal received;  // 实收金额: the cash received, beside the card part
    Decimal cardPart;  // the card part the receipt showed (0 without a card)
    QString fplx;      // invoice type
    QString jsfs;      // payment method
    QString khjbr;     // the customer's agent (needed when something is owed)
    QString czy;       // operator name
};
struct Payment {
    QString syNo;
    QString syDate;
    Decimal owed;
    Decimal cardPart;
    qint64 points = 0;
};
// The cash received is taken in cents: a fraction of a cent rounds to the
// nearest cent (99.995 is 100). The check and the payment apply it, so a
// draft from any caller writes the amount the receipt showed.
Decimal inCents(Decimal received);
// Checks of the receipt that need no database: the cash received (in
// cents) lies between 0 and the cash to collect (due − card part), and the
// three parts add up to the amount due.
Outcome checkReceipt(const PaymentDraft& d, Decimal due);
// The typed 实收金额 in cents: empty -> "请输入实收金额。"; no number, an
// exponent or past the money limit -> a message naming the field and the
// text (full-width digits are digits).
Posted<Decimal> receivedAmount(const QString& text);
// The order has a cashier receipt already (it was paid).
bool hasReceipt(const Db& db, const QString& wxdh);
// The payment; the cash received is taken in cents (inCents).
Posted<Payment> pay(Database& db, const PaymentDraft& d);
// The print of a paid order: the store has no receipt template, so the
// order's settlement bill (结算单) as it stands after the payment, with the
// amount due in words.
printing::PrintRequest paidOrderPrint(const Db& db, const QString& wxdh);

// Sends a waiting order back to the settlement bill: 竣工, settlement row and
// its part lines deleted.
Outcome returnToSettlement(Database& db, const QString& wxdh);

// Reverses the payment of a settled order: the receipt, settlement row and
// part lines are deleted and the order is 竣工 again; the receivable, card,
// vehicle and the order's follow-up and modified-vehicle flags are put back
// exactly as the payment changed them.
Outcome reverse(Database& db, const QString& wxdh);

inline const QString cardChanged = QStringLiteral("会员卡余额已变动，请重新打开收银单。");
inline const QString alreadyPaid = QStringLiteral("此维修单已结算。");
inline const QString paymentFailed = QStringLiteral("收银失败。");
inline const QString returnFailed = QStringLiteral("返结算失败。");
inline const QString reverseFailed = QStringLiteral("重新结算失败。");
inline const QString twoVehicles = QStringLiteral("符合条件的改装车辆超过一辆，请核实。");

}  // namespace cashier
