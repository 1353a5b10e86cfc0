#pragma once
// Quotations ("报价单"): parts offered to a customer from one or more
// warehouses at stated prices. A quotation moves no stock and posts no
// balance; it is stored as a header in bjmxsum and lines in bjmx under a
// number of kind "BJ". Its author may reopen and change it (same number and
// date), import it into a parts sale, view and print it, and delete it.
//
// Amounts: a line's amount is quantity x price as it stands (not rounded to
// cents), its tax the rate times that amount in cents, halves to even; the
// quotation's amount is the sum of its lines, its tax the rate times that
// sum in cents, halves to even, its total the two added.

#include "app/document.h"
#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"

#include <QDate>
#include <optional>

namespace quotation {

struct Line {
    int kfcode = 0;  // the warehouse the part is offered from
    QString pjcode, pjname, parea, units, chexi, chexing, hplace, rk_no;
    Decimal qty;             // bjqty
    Decimal price;           // bjprice
    double costprice = 0;    // the stock row's cost when the line was added
    Decimal amount() const;  // bjjine: qty x price
};

struct Header {
    QString number;  // bj_no: empty for a new quotation (drawn at completion)
    QString date;    // bj_date, "yyyy-mm-dd hh:mm:ss"; kept when a stored one changes
    QString khcode;  // the chosen customer; empty while none is chosen
    QString khmc;    // its name
    QString lxr1, lxphone1;
    QString fplx;                    // invoice type; empty while none is chosen
    std::optional<Decimal> taxRate;  // its rate
    QString jbr;                     // salesman
    QString remark;                  // bjremark
};

struct Totals {
    int lines = 0;
    Decimal amount;  // bjdjine
    Decimal tax;     // she
    Decimal total;   // bjdjine_hs
};

Totals totals(const Header& header, const QList<Line>& lines);
// One warehouse offers one part (code and origin, trimmed) once.
bool sameLine(const Line& a, const Line& b);
// A line's tax at the rate: rate x amount in cents, halves to even.
Decimal lineTax(const Line& line, Decimal rate);

using Document = ::Document<Header, Line, Totals>;
inline Document* newDocument(QObject* parent = nullptr) { return new Document(totals, sameLine, parent); }

// "报价配件记录数：2条，合计金额：16.67元，税额：2.83元，总金额：19.5元。"
QString totalsText(const Totals& totals);

// --- composing ---

// The lowest price the operator may quote for a part of this cost: the
// cost raised by the operator's margin pjfd (percent), in cents halves to
// even; none when the operator has no margin.
std::optional<Decimal> priceFloor(double costprice, int pjfdPercent);
// The operator's margin (czytab.pjfd), 0 when unknown.
int operatorMargin(const Db& db, const QString& operatorNumber);
// The line editor's check: quantity above 0 ("报价数量不能为0。"), not above
// the stock shown and the price not below the floor ("数量不能为零、且不能大于
// 库存数，单价不能低于" + floor).
Outcome checkLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor);
inline const QString alreadyQuoted = QStringLiteral("此配件已存在报价单中。");

// The part search of the quotation screen: the stock rows of the warehouse
// joined with their parts, matched on series, model and a text that may be
// the part's code, name or mnemonic (blank filters do not restrict), rows
// with no stock left out unless withZeroStock.
struct SearchFilter {
    int kfcode = 0;
    QString chexi, chexing, text;
    bool withZeroStock = false;
};
SqlTable searchParts(const Db& db, const SearchFilter& filter);

// --- the customer ---

struct Customer {
    QString khcode, khmc, lxr1, lxphone1;
};
// The customer list's names: at most 100.
QStringList customerNames(const Db& db);
// The one customer of exactly this name (trimmed). A name no customer has,
// or several customers have, is refused with a message saying what to do;
// the list's command entries are never a name.
Posted<Customer> customerByName(const Db& db, const QString& name);
// A customer by code (a customer picked from the picker keeps its code).
std::optional<Customer> customerByCode(const Db& db, const QString& khcode);

// --- storing ---

// The check before completion: a customer and an invoice type ("客户名称、发票
// 类型不能为空。") and at least one line.
Outcome checkDocument(const Header& header, const QList<Line>& lines);
// Stores a new quotation (header.number empty: a number of kind "BJ" is
// drawn) or rewrites a stored one (its number, date and author kept; its
// lines replaced by `lines`). A stored quotation deleted meanwhile, or one
// of another operator, is refused. Gives the number written.
Posted<QString> complete(Database& db, const Header& header, const QList<Line>& lines, const QString& operatorNumber,
                         const QString& operatorName);
// Deletes a stored quotation, header and lines together. Only its author
// (the operator of this number) may; a quotation already gone is refused.
Outcome remove(Database& db, const QString& number, const QString& operatorNumber, const QString& operatorName);

// --- stored quotations ---

// What lists stored quotations: number, customer code and customer name (or
// mnemonic) as fragments (empty: any), and an optional date range, both
// ends included. Only quotations of customers that exist are listed.
struct ListFilter {
    QString number, khcode, khmc;
    std::optional<QDate> from, to;
};
SqlTable list(const Db& db, const ListFilter& filter);
// The same as the quotation query lists it: filters edtdh (number), edtkhdm
// (customer code), edtkhmc (customer name or mnemonic) and the date range
// derq1–derq2, switched on by the check box rqbj; one row per quotation.
ListQuery listQuery();
// Its totals line: the quotations and the sums of 金额, 税额 and 含税额.
QueryTotals listTotals();

struct Stored {
    SqlTable header;  // the bjmxsum row
    SqlTable lines;   // its bjmx rows
    bool isEmpty() const { return header.isEmpty(); }
};
Stored load(const Db& db, const QString& number);
// A stored quotation as a document to change: its header and lines.
Header headerOf(const Stored& stored);
QList<Line> linesOf(const Stored& stored);
QString storedTotalsText(const Stored& stored);
// Whether the quotation's author is this operator (by name, as stored).
bool isAuthor(const Stored& stored, const QString& operatorName);

// The print: the quotation template "报价单", title "报 价 单", the amount in
// words of the total with tax.
printing::PrintRequest printRequest(const Stored& stored);

inline const QString notAuthor = QStringLiteral("非本操作员。");

}  // namespace quotation
