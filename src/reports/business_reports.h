#pragma once
// The business reports the owner reads: profit by part, business by
// customer, the mechanics' labour and the repair categories. Each is a plain
// read over the documents of a date range (both days included) that returns
// the grid's rows; a report with a totals row ("合计" in its first column)
// places it last. Nothing is written: every grouping is one statement of
// the caller's connection, so two workstations never share a work table.
//
// Profit figures: cost = issued quantity x line unit cost, rounded to cents
// per group; profit = amount - cost; rate = profit / amount x 100 rounded to
// two decimals (a loss gives a negative rate); the totals row's rate is
// round(sum of profits / sum of amounts x 100, 2). A part whose amount is 0
// (a sale and its return cancel) has no rate and is left out.

#include "app/totals_row.h"
#include "data/money.h"
#include "data/sql.h"

#include <QDate>
#include <QString>
#include <optional>

namespace bizreports {

inline const QString& totalsCaption = totalsrow::caption;

// Which outgoing documents a profit report reads.
enum class Source { Both, Sales, Requisitions };
// The choice's entries, in this order: "销售+领料", "销售", "领料".
QStringList sourceNames();
Source sourceOf(const QString& name);

struct ProfitFilter {
    int warehouse = 0;  // kfcode of the issuing warehouse
    QDate from, to;     // document dates, both included
    Source source = Source::Both;
    QString series, model, part, customer;  // fragments; empty matches all
};

// Profit by part (pjcode, pjname, parea, sl, cb, je, lr, lrl), ordered by
// part number, then the totals row. Parts with a zero amount are left out.
SqlTable partProfit(const Db& db, const ProfitFilter& filter);
// Profit by customer (khmc, sl, cb, je, lr, lrl), then the totals row. Only
// warehouse, dates, source and customer of the filter apply; a customer
// whose amount is 0 is listed with rate 0.
SqlTable customerProfit(const Db& db, const ProfitFilter& filter);

// Labour per mechanic of the orders settled in the range (xm, gshj, gsfhj,
// wxtc): an order counts once for each mechanic who worked on it. Then the
// totals row.
SqlTable mechanicLabour(const Db& db, const QDate& from, const QDate& to);
// The item lines behind one mechanic's row (xmdm, xmmc, man_haur, wxgsjine,
// wxwg_date, wx_no, cpcode).
SqlTable mechanicItems(const Db& db, const QString& mechanic, const QDate& from, const QDate& to);

// Settled orders per repair category (flmc, lc, gsf, llf, wjgf, qtfy, she,
// yhjine, ysjine, cbe, ssjine), settled in the range, then the totals row.
SqlTable settledCategories(const Db& db, const QDate& from, const QDate& to);
// Orders neither settled nor cancelled per category, with their
// requisitions dated in the range (flmc, lc, llf, cbe), then the totals row.
SqlTable openCategories(const Db& db, const QDate& from, const QDate& to);
// The orders behind one category row of either kind.
SqlTable settledCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to);
SqlTable openCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to);

// Settled orders per business category (ywflmc, "" for orders without one;
// lc and the charges as settledCategories), settled in the range, then the
// totals row.
SqlTable settledBusinessCategories(const Db& db, const QDate& from, const QDate& to);
// The orders behind one business category row (wx_no, khmc, cpcode,
// wx_date, js_date and the charges gsf ... ssjine), then their totals row,
// which equals the category's row.
SqlTable settledBusinessCategoryOrders(const Db& db, const QString& category, const QDate& from, const QDate& to);

// Sales per salesman (jbr of the sale; jbr, xscb, xsje, lr, lrl) of every
// warehouse in the range, returns included; `salesman` a fragment (empty:
// all). A salesman whose amount is 0 is listed with rate 0. Then the totals row.
SqlTable salesmanProfit(const Db& db, const QString& salesman, const QDate& from, const QDate& to);
// One salesman's sales of the range by vehicle series (chexi) or model
// (chexing) of the lines, with the same figures, then the totals row.
enum class Vehicle { Series, Model };
SqlTable salesmanByVehicle(const Db& db, const QString& salesman, Vehicle by, const QDate& from, const QDate& to);

// The parts summary of a range: per warehouse (ckmc, kfcode) the posted
// stock-ins (rkcb), the sales (xscb, xsje) and requisitions (llcb, llje),
// profit lr = xsje + llje - xscb - llcb and its rate lrl on xsje + llje;
// costs are issued quantity x line cost rounded to cents per group. Then the
// totals row.
SqlTable partsSummary(const Db& db, const QDate& from, const QDate& to);
// The same for one warehouse per series (cx) or model (cxing) of the lines.
SqlTable partsSummaryByVehicle(const Db& db, int warehouse, Vehicle by, const QDate& from, const QDate& to);

// The rate of a profit on an amount, in percent to two decimals (0 for a
// zero amount).
Decimal rate(Decimal profit, Decimal amount);

}  // namespace bizreports

namespace costcheck {

struct OrderFilter {
    QDate from, to;                  // settlement dates, both included
    QString plate, order, customer;  // fragments; empty matches all
};

// Settled repair orders (wx_no, cpcode, khmc, js_date) by order number.
SqlTable settledOrders(const Db& db, const OrderFilter& filter);
// The parts issued to an order and returned from it (ll_no, pjcode, pjname,
// parea, llqty, units, costprice, llprice, cbje, lljine): a line's cost is
// its quantity x cost price rounded to cents, a return's is negative; then
// the totals row (cbje = the sum of the rounded line costs, lljine = the
// charged amounts), last.
SqlTable issuedParts(const Db& db, const QString& order);

}  // namespace costcheck

// The purchase and sales reconciliation: documents of a date range with
// their invoice type, tax rate, amounts and tax, then the totals row (the
// document count in the second column, "记录共计：3条"), last.
namespace reconciliation {

struct PurchaseFilter {
    std::optional<int> warehouse;  // none: every warehouse
    QDate from, to;
    QString invoiceType, number, supplier;  // fragments
};
// Posted stock-ins and returns to suppliers (rk_no, gname, gcode, fplb, shl,
// hjjine, she, hjjine_hs, rk_date, kfcode, kfname, cg_name, czy, rkremark).
SqlTable stockIns(const Db& db, const PurchaseFilter& filter);

struct SalesFilter {
    QDate from, to;
    QString customer, invoiceType, number;  // fragments
};
// Sales and sales returns (xs_no, khmc, khcode, fplx, shl, xscbe, xsdjine,
// she, xsdjine_hs, xs_date, jbr, czy, xsremark, kfcode), a document once
// per warehouse of its lines; the totals row adds up the documents once
// each, a return's cost negative.
SqlTable sales(const Db& db, const SalesFilter& filter);

}  // namespace reconciliation
