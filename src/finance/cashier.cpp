/*
 * Handles the cashier's side of a repair order: it lists orders waiting for payment and settled
 * orders, works out what a membership card pays and earns, takes a payment and undoes one. pay
 * re-reads the order and its card inside a posting, checks that the card part shown on the receipt
 * still holds, and then writes the receipt (wx_sygl), any debt (cw_yskmx and the customer's
 * khysk), the order's state and flags, the settlement state and the card charge. reverse takes
 * these back from what they stored: the card movement, the vehicle link in c_modi, the receivable,
 * the receipt and the settlement rows, and then puts back the order flags kept on the receipt.
 * returnToSettlement sends back an order that has no receipt. The helpers pointsFor,
 * splitCardPayment, divide and checkReceipt are public, and pay computes its amounts with them.
 */
#include "finance/cashier.h"

#include "app/field_rules.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/seams.h"
#include "data/stored_queries.h"
#include "finance/cards.h"
#include "repair/order_states.h"
#include "repair/settlement.h"

namespace cashier {

namespace {

// settledText is compared both with the order's progress wxjd and with the settlement state jszt;
// open is the settlement state of an unpaid settlement.
const QString awaiting = QStringLiteral("待结");
const QString settledText = QStringLiteral("已结");
const QString open = QStringLiteral("未结");

// Binds amounts without rounding; typed received amounts are brought to cents by inCents before
// they get here.
QVariant money(Decimal d) { return QVariant::fromValue(d); }
// Turns the typed text into a contains-pattern for the like … escape '\' conditions.
QString fragment(const QString& text) { return sqltext::likeContains(text); }

// trunc(a / b) of two amounts, exact: both hold the same scale.
qint64 wholeTimes(Decimal a, Decimal b) { return b.units() == 0 ? 0 : a.units() / b.units(); }

}  // namespace

// The static flag makes the stored queries get defined once per process; each function that calls
// them runs this first.
void defineStatements() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Orders handed to the cashier: progress 待结 and a settlement row 未结.
    // :allcards = 1 lists every order, otherwise only those of card :hyh.
    storedqueries::define(
        QStringLiteral("wxjscx_js"),
        QStringLiteral("select a.wx_no,a.cpcode,a.khmc,a.khcode,b.sjjine,a.wx_date,a.recname,a.vincode,"
                       "coalesce(a.hy_no,'') as hy_no,a.flmc,b.gsf,b.cbe "
                       "from wx_receive a join wx_expense b on a.wx_no=b.wx_no "
                       "where a.wxjd='待结' and b.jszt='未结' "
                       "and a.wx_no like :wxdh escape '\\' and coalesce(a.cpcode,'') like :cph escape '\\' "
                       "and coalesce(a.khmc,'') like :khm escape '\\' and coalesce(a.gsdm,'')=coalesce(:qy,'') "
                       "and (:allcards=1 or a.hy_no=:hyh) "
                       "order by a.wx_no"));
    // Returns no row when the order names no card (hy_no empty) or when the card row is missing.
    storedqueries::define(QStringLiteral("hy_jscx"),
                          QStringLiteral("select b.hy_no,b.hykje,b.hyljjf,b.hyye from wx_receive a "
                                         "join hykjl b on a.hy_no=b.hy_no where a.wx_no=:wxdh and a.hy_no<>''"));
}

// Each text filter matches anywhere in its column. The empty qy makes coalesce(gsdm,'') match only
// orders with a null or empty gsdm.
SqlTable waitingOrders(const Db& db, const QString& wxdh, const QString& cph, const QString& khm, const QString& hyh) {
    defineStatements();
    return storedqueries::call(db, QStringLiteral("wxjscx_js"),
                               {{QStringLiteral("wxdh"), fragment(wxdh)},
                                {QStringLiteral("cph"), fragment(cph)},
                                {QStringLiteral("khm"), fragment(khm)},
                                {QStringLiteral("qy"), QString()},
                                {QStringLiteral("allcards"), hyh.trimmed().isEmpty() ? 1 : 0},
                                {QStringLiteral("hyh"), hyh.trimmed()}});
}

SqlTable orderCard(const Db& db, const QString& wxdh) {
    defineStatements();
    return storedqueries::call(db, QStringLiteral("hy_jscx"), {{QStringLiteral("wxdh"), wxdh}});
}

// ---------------------------------------------------------------- queries

namespace {

// For example like("edtcp", …, "cpcode") gives "coalesce(cpcode,'') like :edtcp escape '\'", so
// null columns match as empty text.
ListFilter like(const char* name, const char* caption, const char* column) {
    return ListFilter::text(
        QLatin1String(name), QString::fromUtf8(caption),
        QStringLiteral("coalesce(%1,'') like :%2 escape '\\'").arg(QLatin1String(column), QLatin1String(name)),
        {QLatin1String(name)});
}

// Both ends included; the parameters are named after the start field.
ListFilter dates(const char* start, const char* caption, const char* end, const char* column) {
    // For example, a start field of "jsDate1" gives the parameters jsdate1_from and jsdate1_to.
    const QString from = QString::fromLatin1(start).toLower() + QStringLiteral("_from");
    const QString to = QString::fromLatin1(start).toLower() + QStringLiteral("_to");
    return ListFilter::dateRange(QLatin1String(start), QString::fromUtf8(caption), QLatin1String(end),
                                 QStringLiteral("至"), QLatin1String(column), from, to);
}

// A date range applied only while its check box (which carries the caption) is ticked.
QList<ListFilter> switchedDates(const char* box, const char* caption, const char* start, const char* end,
                                const char* column) {
    // The range has no caption of its own because the check box shows it; switchedBy ties the
    // range to that box.
    ListFilter range = dates(start, "", end, column);
    range.switchedBy = QLatin1String(box);
    return {ListFilter::check(QLatin1String(box), QString::fromUtf8(caption), QString()), range};
}

// The whole list of a query for the filters' values, in its default order.
SqlTable allRows(const Db& db, const ListQuery& q, const ListFilterValues& values) {
    // Builds the SQL and its parameters from the filter values and runs them.
    const SqlStatement s = q.all(values, {});
    return db.select(s.sql, s.params);
}

// The pair is given as the value of a date range's start field, as settledOrders and receipts do.
QVariantList range(const QDate& from, const QDate& to) { return {from, to}; }

// An open receivable on the order: owed more than collected so far.
const char* openReceivable = "exists(select 1 from cw_yskmx d where d.ys_no=q.wx_no and d.qkjine>coalesce(d.yjjine,0))";

}  // namespace

ListQuery settlementQuery() {
    ListQuery q;
    // Settled orders with their charges and cashier receipt (an order settled
    // before receipts were kept shows its settlement date and full amount).
    q.from =
        QStringLiteral("select a.wx_no,a.cpcode,a.khmc,b.gsf,b.llf,b.wjgf,b.qtfy,b.she,b.yhjine,b.sjjine,"
                       "coalesce(c.khssk,b.sjjine) as khssk,coalesce(c.khqk,0) as khqk,a.wx_date,a.recname,"
                       "coalesce(c.sy_date,b.js_date) as sy_date,c.czy,a.khcode,b.cbe,coalesce(a.hy_no,'') as hy_no "
                       "from wx_receive a join wx_expense b on a.wx_no=b.wx_no left join wx_sygl c on a.wx_no=c.wx_no "
                       "where a.wxjd='已结' and b.jszt='已结' and coalesce(a.gsdm,'')=coalesce(:qy,'')");
    // Receipts and orders are limited to a null or empty gsdm, as in the waiting list.
    q.fixedParams = {{QStringLiteral("qy"), QString()}};
    q.filters = {
        like("edtwxdh", "维修单号：", "wx_no"), like("edtcp", "车牌号：", "cpcode"),
        like("edtkhm", "客户名称：", "khmc"),
        ListFilter::check(QStringLiteral("wj"), QStringLiteral("查询未结清单据"), QLatin1String(openReceivable)),
        ListFilter::check(QStringLiteral("yj"), QStringLiteral("查询已结清单据"),
                          QStringLiteral("not ") + QLatin1String(openReceivable))};
    // Reception dates and settlement dates each apply only while their box is ticked.
    q.filters += switchedDates("jdrq", "接待日期：", "jddate1", "jddate2", "wx_date");
    q.filters += switchedDates("jsrq", "结算日期：", "jsdate1", "jsdate2", "sy_date");
    q.keyColumns = {QStringLiteral("wx_no")};
    return q;
}

QueryTotals settlementTotals() {
    return querytotals::sums(settlementQuery(), QStringLiteral("维修单记录数："),
                             {{QStringLiteral("sjjine"), QStringLiteral("合计金额")},
                              {QStringLiteral("khssk"), QStringLiteral("已结金额")},
                              {QStringLiteral("khqk"), QStringLiteral("欠款金额")}});
}

// Unsettled ticks wj, Settled ticks yj, and any other value of open ticks neither. A date range
// switches its box on and is given under its start field's name.
SqlTable settledOrders(const Db& db, const SettlementFilter& f) {
    ListFilterValues v{{QStringLiteral("edtwxdh"), f.wxdh},
                       {QStringLiteral("edtcp"), f.cph},
                       {QStringLiteral("edtkhm"), f.khm},
                       {QStringLiteral("wj"), f.open == SettlementFilter::Open::Unsettled},
                       {QStringLiteral("yj"), f.open == SettlementFilter::Open::Settled},
                       {QStringLiteral("jdrq"), f.receptionDates.has_value()},
                       {QStringLiteral("jsrq"), f.settlementDates.has_value()}};
    if (f.receptionDates)
        v.insert(QStringLiteral("jddate1"), range(f.receptionDates->first, f.receptionDates->second));
    if (f.settlementDates)
        v.insert(QStringLiteral("jsdate1"), range(f.settlementDates->first, f.settlementDates->second));
    return allRows(db, settlementQuery(), v);
}

ListQuery receiptQuery() {
    ListQuery q;
    // Lists every receipt column, joined to its order so the gsdm rule applies.
    q.from = QStringLiteral("select b.* from wx_receive a,wx_sygl b where a.wx_no=b.wx_no "
                            "and coalesce(a.gsdm,'')=coalesce(:qy,'')");
    q.fixedParams = {{QStringLiteral("qy"), QString()}};
    q.filters = {like("edtsydh", "收银单号：", "sy_no"), like("edtwxdh", "维修单号：", "wx_no"),
                 like("edtkhm", "客户名称：", "khmc"), dates("jsDate1", "结算日期：", "jsDate2", "sy_date")};
    // Rows are identified by receipt number.
    q.keyColumns = {QStringLiteral("sy_no")};
    return q;
}

QueryTotals receiptTotals() {
    return querytotals::sums(receiptQuery(), QStringLiteral("收银单记录数："),
                             {{QStringLiteral("khysk"), QStringLiteral("应收金额")},
                              {QStringLiteral("khssk"), QStringLiteral("实收金额")},
                              {QStringLiteral("khqk"), QStringLiteral("欠款金额")}});
}

// Unlike the settlement list, the settlement date range always applies here.
SqlTable receipts(const Db& db, const QString& sydh, const QString& wxdh, const QString& khm, const QDate& from,
                  const QDate& to) {
    return allRows(db, receiptQuery(),
                   {{QStringLiteral("edtsydh"), sydh},
                    {QStringLiteral("edtwxdh"), wxdh},
                    {QStringLiteral("edtkhm"), khm},
                    {QStringLiteral("jsDate1"), range(from, to)}});
}

// ---------------------------------------------------------------- card

CardRules readCardRules(const Db& db) {
    // With no settings row the defaults are returned; otherwise only the first row is read, and
    // each flag is on only when it holds exactly 1.
    CardRules r;
    const SqlTable settings = db.select(QStringLiteral("select * from hysz"));
    if (settings.isEmpty())
        return r;
    r.earnsPoints = settings.value(0, QStringLiteral("jf_or_ye")).toInt() == 1;
    r.carryRemainder = settings.value(0, QStringLiteral("jf_lj")).toInt() == 1;
    r.amountPerUnit = settings.decimal(0, QStringLiteral("jf_je"));
    r.pointsPerUnit = settings.value(0, QStringLiteral("jf_fz")).toLongLong();
    r.wholeUnits = settings.value(0, QStringLiteral("xfxz")).toInt() == 1;
    r.unit = settings.decimal(0, QStringLiteral("xze"));
    return r;
}

// Looks up the points rule for the order category; only the first matching row is read, and
// nothing is returned when there is none.
std::optional<CategoryRule> categoryRule(const Db& db, const QString& flmc) {
    const SqlTable t =
        db.select(QStringLiteral("select xfe,jfz from jffs where jfxm=:xm"), {{QStringLiteral("xm"), flmc}});
    if (t.isEmpty())
        return std::nullopt;
    return CategoryRule{t.value(0, QStringLiteral("xfe")).toLongLong(), t.value(0, QStringLiteral("jfz")).toLongLong()};
}

Points pointsFor(const CardRules& rules, Decimal due, Decimal cardRemainder,
                 const std::optional<CategoryRule>& category) {
    Points p;
    p.remainder = cardRemainder;
    // A card that earns no points keeps its remainder and gets 0 points.
    if (!rules.earnsPoints)
        return p;
    // The card's remainder is added to the amount due, and one point is earned per whole
    // amountPerUnit, without using pointsPerUnit. With a unit of 10.00, due 57.30 and remainder
    // 4.00, the total 61.30 gives 6 points and a remainder of 1.30.
    if (rules.carryRemainder) {
        const Decimal total = due + cardRemainder;
        p.points = wholeTimes(total, rules.amountPerUnit);
        p.remainder = total - Decimal::fromInt(p.points) * rules.amountPerUnit;
        return p;
    }
    // Without carrying, the category rule wins over the general one. For example xfe 50 and jfz 3
    // with due 120.00 gives 2×3=6 points; the general rule with 10.00 and 2 gives 24. A unit of
    // zero gives 0 points.
    if (category)
        p.points = wholeTimes(due, Decimal::fromInt(category->amountPerUnit)) * category->points;
    else
        p.points = wholeTimes(due, rules.amountPerUnit) * rules.pointsPerUnit;
    return p;
}

namespace {
// A card that pays whole units only needs a unit; without one it pays any amount.
bool paysWholeUnits(const CardRules& r) { return r.wholeUnits && r.unit > Decimal(); }
// The part of `due` the card can take in whole units.
Decimal wholeUnitPart(const CardRules& r, Decimal due) { return Decimal::fromInt(wholeTimes(due, r.unit)) * r.unit; }
// Above one unit the self-paid part is what is left below a whole unit: with a unit of 50, due 130
// gives 30. At or below one unit the whole amount is self-paid, so due 50 gives 50.
Decimal selfPaidPart(const CardRules& r, Decimal due) { return due > r.unit ? due - wholeUnitPart(r, due) : due; }
}  // namespace

CardSplit splitCardPayment(const CardRules& rules, Decimal due, Decimal balance) {
    // A negative balance counts as zero.
    const Decimal usable = balance.isNegative() ? Decimal() : balance;
    // With a unit of 50 and due 130, the card share is 100 and the self-paid part is 30. A balance
    // of 300 gives card 100, self-paid 30 and a new balance of 200. A balance of 80 falls short,
    // so the card pays 80, self-paid is 50 and the new balance is 0.
    if (paysWholeUnits(rules)) {
        const Decimal selfPaid = selfPaidPart(rules, due);
        const Decimal cardShare = due - selfPaid;
        if (usable < cardShare)
            return {usable, due - usable, Decimal()};
        return {cardShare, selfPaid, usable - cardShare};
    }
    // Without whole units, due 130 and a balance of 80 give card 80, self-paid 50 and a new
    // balance of 0.
    if (usable < due)
        return {usable, due - usable, Decimal()};
    return {due, Decimal(), usable - due};
}

QString cardNotice(const CardRules& rules, Decimal due, Decimal balance) {
    // A zero balance, which includes having no card shown, gives no notice. A negative balance is
    // not zero and goes on to the checks below.
    if (balance.isZero())
        return {};
    if (paysWholeUnits(rules)) {
        const Decimal selfPaid = selfPaidPart(rules, due);
        const Decimal multiple = wholeUnitPart(rules, due);
        // With a unit of 50, due 130 and a balance of 80, the multiple is 100, the shortfall is 20
        // and the self-paid part is 30, so the notice asks for 50. When the self-paid part is
        // zero, no notice is given.
        const Decimal shortfall = balance < multiple ? multiple - balance : Decimal();
        if (selfPaid > Decimal())
            return QStringLiteral("请注意收取：") + (selfPaid + shortfall).toString() +
                   QStringLiteral(" 元的会员自费金额。");
        return {};
    }
    // With due 130 and a balance of 80, the notice asks for the difference of 50.
    if (balance < due)
        return QStringLiteral("会员卡金额不足，请注意收取：") + (due - balance).toString() +
               QStringLiteral(" 元的差额。");
    return {};
}

// ---------------------------------------------------------------- vehicles

VehicleSettings readVehicleSettings(const Db& db) {
    VehicleSettings s;
    // With no settings row every flag stays at its default; otherwise only the first row is read.
    const SqlTable t = db.select(QStringLiteral("select gz_cb_lr,gz_cb_gs,gz_je_lr,gz_je_gs from softsetup"));
    if (t.isEmpty())
        return s;
    s.costWholeAmount = t.value(0, QStringLiteral("gz_cb_lr")).toInt() == 1;
    s.costWithLabour = t.value(0, QStringLiteral("gz_cb_gs")).toInt() == 1;
    s.priceWholeAmount = t.value(0, QStringLiteral("gz_je_lr")).toInt() == 1;
    s.priceWithLabour = t.value(0, QStringLiteral("gz_je_gs")).toInt() == 1;
    return s;
}

// The whole-amount flag wins over the labour flag. With due 500, labour 120 and parts 200, the
// result is 500 for whole amount, 320 with labour, and 200 otherwise.
VehicleAddition vehicleAddition(const VehicleSettings& s, Decimal due, Decimal labour, Decimal partsCost) {
    VehicleAddition a;
    a.cost = s.costWholeAmount ? due : s.costWithLabour ? partsCost + labour : partsCost;
    a.price = s.priceWholeAmount ? due : s.priceWithLabour ? partsCost + labour : partsCost;
    return a;
}

namespace {

// Adds (sign 1) or takes back (sign -1) a repair on one vehicle row.
void adjustVehicle(Database& db, const QVariant& rowKey, const VehicleAddition& a, int sign) {
    // The same update serves both adding and taking back; the sign flips the amounts.
    const Decimal cost = sign > 0 ? a.cost : -a.cost;
    const Decimal price = sign > 0 ? a.price : -a.price;
    // modi_jg receives cost plus price. The row is picked by the database's row-key condition,
    // which is bound as row_key.
    db.exec(QStringLiteral("update c_kctab set kjj=kjj+:cb,kxsprice=kxsprice+:je,modi_jg=modi_jg+:cb2+:je2,"
                           "kgzbj=1 where ") +
                db.rowKeyCondition(),
            {{QStringLiteral("cb"), money(cost)},
             {QStringLiteral("je"), money(price)},
             {QStringLiteral("cb2"), money(cost)},
             {QStringLiteral("je2"), money(price)},
             {QStringLiteral("row_key"), rowKey}});
}

// found is false when the order has no wx_receive row. hasSettlement and the amounts are filled
// only when a wx_expense row exists.
struct StoredOrder {
    bool found = false;
    QString wxjd, khcode, khmc, cpcode, vincode, hyNo, flmc;
    QVariant hfbj, gzbj;  // the follow-up and modified-vehicle flags as stored
    bool hasSettlement = false;
    QString jszt;
    Decimal due, labour, partsCost;
};

// Reads the first row of each table; the amounts are the settlement's due, labour and parts cost.
StoredOrder readOrder(Database& db, const QString& wxdh) {
    StoredOrder o;
    const SqlTable receive =
        db.select(QStringLiteral("select wxjd,khcode,khmc,cpcode,vincode,hy_no,flmc,hfbj,gzbj from wx_receive "
                                 "where wx_no=:wxh"),
                  {{QStringLiteral("wxh"), wxdh}});
    if (receive.isEmpty())
        return o;
    o.found = true;
    o.wxjd = receive.text(0, QStringLiteral("wxjd"));
    o.khcode = receive.text(0, QStringLiteral("khcode"));
    o.khmc = receive.text(0, QStringLiteral("khmc"));
    o.cpcode = receive.text(0, QStringLiteral("cpcode"));
    o.vincode = receive.text(0, QStringLiteral("vincode"));
    o.hyNo = receive.text(0, QStringLiteral("hy_no"));
    o.flmc = receive.text(0, QStringLiteral("flmc"));
    o.hfbj = receive.value(0, QStringLiteral("hfbj"));
    o.gzbj = receive.value(0, QStringLiteral("gzbj"));
    const SqlTable expense = db.select(QStringLiteral("select jszt,sjjine,gsf,cbe from wx_expense where wx_no=:wxh"),
                                       {{QStringLiteral("wxh"), wxdh}});
    if (!expense.isEmpty()) {
        o.hasSettlement = true;
        o.jszt = expense.text(0, QStringLiteral("jszt"));
        o.due = expense.decimal(0, QStringLiteral("sjjine"));
        o.labour = expense.decimal(0, QStringLiteral("gsf"));
        o.partsCost = expense.decimal(0, QStringLiteral("cbe"));
    }
    return o;
}

const QString orderMissing = QStringLiteral("找不到此维修单。");
const QString noSettlement = QStringLiteral("此维修单没有待收银的结算记录。");

}  // namespace

// ---------------------------------------------------------------- postings

Division divide(Decimal due, Decimal cardPart, Decimal cash) {
    // With due 500, card part 120 and cash 300, the cash to collect is 380 and 80 is owed.
    Division v;
    v.due = due;
    v.cardPart = cardPart;
    v.cashToCollect = due - cardPart;
    v.cash = cash;
    v.owed = v.cashToCollect - cash;
    return v;
}

// pay and checkReceipt both round the typed amount this way, so they check and post the same
// figure.
Decimal inCents(Decimal received) { return received.round2(); }

Outcome checkReceipt(const PaymentDraft& typed, Decimal due) {
    PaymentDraft d = typed;
    d.received = inCents(typed.received);
    // An invoice type and a payment method are both required.
    if (d.fplx.trimmed().isEmpty() || d.jsfs.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("请选择发票类型、付款方式。"));
    if (Outcome o = fieldrules::checkLimits({{fieldrules::Measure::Money, QStringLiteral("实收金额"), d.received}}); !o)
        return o;
    // Checked after the limit check, on the amount rounded to cents.
    if (d.received.isNegative())
        return Outcome::failure(QStringLiteral("实收金额不能小于0。"));
    const Division v = divide(due, d.cardPart, d.received);
    // The customer is never billed more than the order: the card part lies
    // within the amount due and the cash within what the card leaves, so
    // card part + cash + amount owed is the amount due with nothing negative.
    if (v.cardPart.isNegative() || v.cardPart > due)
        return Outcome::failure(cardChanged);
    // With due 500, card part 120 and cash 400, owed would be -20, so the payment is refused and
    // the message quotes 380.
    if (v.owed.isNegative())
        return Outcome::failure(QStringLiteral("实收金额不能大于应收现金 %1 元。").arg(v.cashToCollect.toString()));
    // Any amount left owing becomes a debt of the customer, so a customer contact person is then
    // required.
    if (v.owed > Decimal() && d.khjbr.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("请填写客户经办人。"));
    return Outcome::success();
}

Posted<Decimal> receivedAmount(const QString& text) {
    // Blank text is refused before parsing; a parsed amount is rounded to cents.
    if (text.trimmed().isEmpty())
        return Posted<Decimal>::failure(QStringLiteral("请输入实收金额。"));
    Posted<Decimal> amount = fieldrules::parseAmount(fieldrules::Measure::Money, QStringLiteral("实收金额"), text);
    if (amount)
        amount.value = inCents(amount.value);
    return amount;
}

bool hasReceipt(const Db& db, const QString& wxdh) {
    // A receipt row for the order means it has been paid.
    return db.exists(QStringLiteral("select wx_no from wx_sygl where wx_no=:dh"), {{QStringLiteral("dh"), wxdh}});
}

namespace {

// The order read under the lock and the move `action` makes from its state;
// `refusal` says why the action may not run when it is not allowed.
struct OrderMove {
    StoredOrder order;
    repair::OrderTransition transition;
    bool allowed = false;
    QString refusal;
};

// The transition comes from the action and the stored progress wxjd. A missing order is refused
// without asking for a transition.
OrderMove orderMove(Database& db, const QString& wxdh, repair::OrderAction action) {
    OrderMove m;
    m.order = readOrder(db, wxdh);
    if (!m.order.found) {
        m.refusal = orderMissing;
        return m;
    }
    m.transition = repair::orderTransition(action, m.order.wxjd);
    m.allowed = m.transition.allowed;
    m.refusal = m.transition.refusal;
    return m;
}

// A vehicle held in stock with the order's VIN takes the repair into its cost
// and price, and the link to the order is kept for a reversal. An order
// without a VIN matches no vehicle. Sets `added` when a vehicle took it.
Outcome addRepairToVehicle(Database& db, const StoredOrder& o, const QString& wxdh, bool* added) {
    *added = false;
    // The vehicle is matched only on the VIN and a stock quantity above zero.
    if (o.vincode.isEmpty())
        return Outcome::success();
    const SqlTable vehicles = db.select(QStringLiteral("select ") + db.rowKeyColumn() +
                                            QStringLiteral(",kvin from c_kctab where kvin=:vinm and ksl>0"),
                                        {{QStringLiteral("vinm"), o.vincode}});
    // More than one matching vehicle refuses the payment.
    if (vehicles.rowCount() > 1)
        return Outcome::failure(twoVehicles);
    if (vehicles.rowCount() == 1) {
        *added = true;
        adjustVehicle(db, vehicles.value(0, QStringLiteral("row_key")),
                      vehicleAddition(readVehicleSettings(db), o.due, o.labour, o.partsCost), 1);
        // Any older link for the order is deleted first, so each order keeps one link and
        // takeRepairOffVehicle finds it.
        db.exec(QStringLiteral("delete from c_modi where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxdh}});
        db.exec(QStringLiteral("insert into c_modi(mvin,wx_no) values(:vim,:wxh)"),
                {{QStringLiteral("vim"), vehicles.text(0, QStringLiteral("kvin"))}, {QStringLiteral("wxh"), wxdh}});
    }
    return Outcome::success();
}

// The receipt: amount due, amount received (card part and cash) and amount
// owed, so that received + owed is the amount due; and the order's flags as
// they were, for a reversal to put back.
void insertReceipt(Database& db, const PaymentDraft& d, const StoredOrder& o, const Payment& result) {
    // With due 500, card 120 and cash 300, the receipt holds khysk 500, khssk 420 and khqk 80.
    // yhfbj and ygzbj keep the order's flags as they were before the payment.
    db.exec(QStringLiteral("insert into wx_sygl(sy_no,wx_no,cpcode,khcode,khmc,khjbr,fplx,jsfs,sy_date,"
                           "khysk,khssk,khqk,czy,yhfbj,ygzbj) values(:syh,:wxh,:cph,:khh,:khm,:jbr,:fp,:js,:rq,"
                           ":ysk,:ssk,:qk,:cz,:yhf,:ygz)"),
            {{QStringLiteral("syh"), result.syNo},
             {QStringLiteral("wxh"), d.wxdh},
             {QStringLiteral("cph"), o.cpcode},
             {QStringLiteral("khh"), o.khcode},
             {QStringLiteral("khm"), o.khmc},
             {QStringLiteral("jbr"), d.khjbr.trimmed()},
             {QStringLiteral("fp"), d.fplx},
             {QStringLiteral("js"), d.jsfs},
             {QStringLiteral("rq"), result.syDate},
             {QStringLiteral("ysk"), money(o.due)},
             {QStringLiteral("ssk"), money(result.cardPart + d.received)},
             {QStringLiteral("qk"), money(result.owed)},
             {QStringLiteral("cz"), d.czy},
             {QStringLiteral("yhf"), o.hfbj},
             {QStringLiteral("ygz"), o.gzbj}});
}

// The amount left owing becomes a receivable of the customer.
Outcome recordDebt(Database& db, const QString& wxdh, const StoredOrder& o, const Payment& result) {
    // Nothing is recorded when nothing is owed.
    if (result.owed <= Decimal())
        return Outcome::success();
    // The receivable is keyed by the order number, with nothing collected yet (yjjine 0); reverse
    // looks it up by that key.
    db.exec(QStringLiteral("insert into cw_yskmx(ys_no,khcode,khmc,qk_date,qkjine,yjjine) "
                           "values(:ysh,:khh,:khm,:qkrq,:qkje,0)"),
            {{QStringLiteral("ysh"), wxdh},
             {QStringLiteral("khh"), o.khcode},
             {QStringLiteral("khm"), o.khmc},
             {QStringLiteral("qkrq"), result.syDate},
             {QStringLiteral("qkje"), money(result.owed)}});
    // No updated customer row fails the posting.
    if (db.exec(QStringLiteral("update khinfo set khysk=coalesce(khysk,0)+:ysk where khcode=:khh"),
                {{QStringLiteral("ysk"), money(result.owed)}, {QStringLiteral("khh"), o.khcode}}) == 0)
        return Outcome::failure(QStringLiteral("找不到此维修单的客户，欠款无法记账。"));
    return Outcome::success();
}

// What a payment does to the order's membership card, from the card as it
// stands now, under the lock: a balance shown on the receipt earlier may
// already have been spent. No card when the order names none or its row is gone.
struct CardCharge {
    bool hasCard = false;
    bool blocked = false;  // the card was blocked (lost or stopped) on the card screen
    Points points;
    CardSplit split;
};

// Reads the card as it stands now. When the remainder is carried, no category rule is read, since
// pointsFor would not use it.
CardCharge cardCharge(const Db& db, const StoredOrder& o) {
    CardCharge c;
    if (o.hyNo.isEmpty())
        return c;
    const SqlTable card =
        db.select(QStringLiteral("select hykje,hyljjf,hyye,coalesce(hybj,0) as hybj from hykjl where hy_no=:hyh"),
                  {{QStringLiteral("hyh"), o.hyNo}});
    if (card.isEmpty())
        return c;
    const CardRules rules = readCardRules(db);
    c.hasCard = true;
    c.blocked = card.value(0, QStringLiteral("hybj")).toInt() != 0;
    c.points = pointsFor(rules, o.due, card.decimal(0, QStringLiteral("hyye")),
                         rules.carryRemainder ? std::nullopt : categoryRule(db, o.flmc));
    c.split = splitCardPayment(rules, o.due, card.decimal(0, QStringLiteral("hykje")));
    return c;
}

// Charges the card and credits its points, with one movement.
void chargeCard(Database& db, const PaymentDraft& d, const StoredOrder& o, const CardCharge& c, const Payment& result) {
    // An order without a card row changes nothing here.
    if (!c.hasCard)
        return;
    // The balance is set to the split's new balance, not reduced in SQL. Consumption grows by the
    // full amount due, including the self-paid part; points are added and the remainder is
    // replaced.
    db.exec(QStringLiteral("update hykjl set hykje=:kye,hylje=coalesce(hylje,0)+:xfe,"
                           "hyljjf=coalesce(hyljjf,0)+:jf,hyye=:ye where hy_no=:hyh"),
            {{QStringLiteral("kye"), money(c.split.newBalance)},
             {QStringLiteral("xfe"), money(o.due)},
             {QStringLiteral("jf"), c.points.points},
             {QStringLiteral("ye"), money(c.points.remainder)},
             {QStringLiteral("hyh"), o.hyNo}});
    // ck_no is the order number; refundCard finds the movement by this number and the card.
    cards::recordMovement(db, {.hyNo = o.hyNo,
                               .ckNo = d.wxdh,
                               .at = result.syDate,
                               .consumed = o.due,
                               .cardPart = c.split.cardPart,
                               .selfPaid = c.split.selfPaid,
                               .points = c.points.points,
                               .kind = o.flmc,
                               .operatorName = d.czy});
}

}  // namespace

Posted<Payment> pay(Database& db, const PaymentDraft& typed) {
    PaymentDraft d = typed;
    d.received = inCents(typed.received);
    return posting::run(db, paymentFailed, [&]() -> Posted<Payment> {
        // A receipt already written means the order is paid.
        if (hasReceipt(db, d.wxdh))
            return Posted<Payment>::failure(alreadyPaid);
        const OrderMove m = orderMove(db, d.wxdh, repair::OrderAction::PayAtCashier);
        const StoredOrder& o = m.order;
        if (!m.allowed)
            return Posted<Payment>::failure(o.found && o.wxjd == settledText ? alreadyPaid : m.refusal);
        // Needs an unpaid settlement row; one already settled is reported as paid.
        if (!o.hasSettlement || o.jszt != open)
            return Posted<Payment>::failure(o.jszt == settledText ? alreadyPaid : noSettlement);
        // The card part the receipt showed must be what the card pays now;
        // otherwise the customer was told a different rest to pay.
        const CardCharge card = cardCharge(db, o);
        if (card.blocked)
            return Posted<Payment>::failure(QStringLiteral("会员卡“%1”已停用，不能扣款。").arg(o.hyNo));
        // Without a card the card part must be zero, so the screen's card part must be 0 too.
        const Decimal cardPart = card.hasCard ? card.split.cardPart : Decimal();
        if (cardPart != d.cardPart)
            return Posted<Payment>::failure(cardChanged);
        // Checked against the stored amount due, after the card part has been confirmed.
        if (Outcome c = checkReceipt(d, o.due); !c)
            return Posted<Payment>::failure(c.message);

        Payment result;
        result.syDate = sqltext::dateTimeText(seams::clock().now());
        result.cardPart = cardPart;
        // The same division checkReceipt accepted, so owed is never negative here.
        result.owed = divide(o.due, cardPart, d.received).owed;
        result.points = card.points.points;
        bool vehicle = false;
        // The vehicle goes before the receipt, so two matching vehicles stop the payment before a
        // receipt number is taken.
        if (Outcome v = addRepairToVehicle(db, o, d.wxdh, &vehicle); !v)
            return Posted<Payment>::failure(v.message);
        // Called only once every check above has passed.
        result.syNo = takeDocumentNumber(db, QStringLiteral("SY"));
        insertReceipt(db, d, o, result);
        if (Outcome debt = recordDebt(db, d.wxdh, o, result); !debt)
            return Posted<Payment>::failure(debt.message);
        // The follow-up flag is set to 1, and the modified-vehicle flag to 1 only when a vehicle
        // took the repair; the receipt has already kept the previous values.
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd,hfbj=:bj,gzbj=:gbj where wx_no=:wxh"),
                {{QStringLiteral("jd"), repair::orderStateText(m.transition.to)},
                 {QStringLiteral("bj"), 1},
                 {QStringLiteral("gbj"), vehicle ? 1 : 0},
                 {QStringLiteral("wxh"), d.wxdh}});
        db.exec(QStringLiteral("update wx_expense set jszt=:zt where wx_no=:dh"),
                {{QStringLiteral("zt"), settledText}, {QStringLiteral("dh"), d.wxdh}});
        // The card is charged last, with the split computed under this posting.
        chargeCard(db, d, o, card, result);
        return Posted<Payment>::success(result);
    });
}

printing::PrintRequest paidOrderPrint(const Db& db, const QString& wxdh) {
    const SqlTable expense =
        db.select(QStringLiteral("select sjjine from wx_expense where wx_no=:dh"), {{QStringLiteral("dh"), wxdh}});
    // A missing settlement row prints with a due of zero.
    const Decimal due = expense.isEmpty() ? Decimal() : expense.decimal(0, QStringLiteral("sjjine"));
    return settlement::storedPrintRequest(db, wxdh, due);
}

Outcome returnToSettlement(Database& db, const QString& wxdh) {
    return posting::run(db, returnFailed, [&]() -> Outcome {
        const OrderMove m = orderMove(db, wxdh, repair::OrderAction::ReturnToSettlement);
        if (!m.allowed)
            return Outcome::failure(m.refusal);
        // Refused after payment; undoing a paid order goes through reverse.
        if (hasReceipt(db, wxdh))
            return Outcome::failure(alreadyPaid);
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd where wx_no=:dh"),
                {{QStringLiteral("jd"), repair::orderStateText(m.transition.to)}, {QStringLiteral("dh"), wxdh}});
        // The settlement and its wx_pjmx rows are deleted, so the order is settled again from
        // scratch.
        db.exec(QStringLiteral("delete from wx_expense where wx_no=:dh"), {{QStringLiteral("dh"), wxdh}});
        db.exec(QStringLiteral("delete from wx_pjmx where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxdh}});
        return Outcome::success();
    });
}

namespace {

// Gives the card back what the payment took, from its movement of this
// order. Points already spent below what this payment earned refuse the
// reversal.
Outcome refundCard(Database& db, const StoredOrder& o, const QString& wxdh) {
    // An order without a card gets no refund.
    if (o.hyNo.isEmpty())
        return Outcome::success();
    const SqlParams movementKey{{QStringLiteral("hyh"), o.hyNo}, {QStringLiteral("ckh"), wxdh}};
    const SqlTable movement =
        db.select(QStringLiteral("select kje,bcjf,bcxfe from hyxfmx where hy_no=:hyh and ck_no=:ckh"), movementKey);
    // More than one movement for the order refuses the reversal.
    if (movement.rowCount() > 1)
        return Outcome::failure(QStringLiteral("此维修单有多条会员卡消费记录，请核实。"));
    // With no movement, for example when there was no card row at payment, there is nothing to
    // give back.
    if (movement.rowCount() == 0)
        return Outcome::success();
    const SqlTable card =
        db.select(QStringLiteral("select hyljjf,hyye from hykjl where hy_no=:hyh"), {{QStringLiteral("hyh"), o.hyNo}});
    if (card.isEmpty())
        return Outcome::failure(QStringLiteral("找不到此维修单的会员卡，不能重新结算。"));
    const qint64 points = movement.value(0, QStringLiteral("bcjf")).toLongLong();
    // For example, a payment that earned 6 points cannot be reversed once the card holds only 4.
    if (card.value(0, QStringLiteral("hyljjf")).toLongLong() < points)
        return Outcome::failure(QStringLiteral("会员卡积分已少于本次消费所得积分，不能重新结算。"));
    const CardRules rules = readCardRules(db);
    Decimal remainder = card.decimal(0, QStringLiteral("hyye"));
    // This rebuilds the remainder from before the payment. With a remainder of 1.30, 6 points, a
    // unit of 10.00 and consumption of 57.30, the result is 1.30+60−57.30 = 4.00. A negative
    // result becomes 0.
    if (rules.earnsPoints && rules.carryRemainder) {
        remainder =
            remainder + Decimal::fromInt(points) * rules.amountPerUnit - movement.decimal(0, QStringLiteral("bcxfe"));
        if (remainder.isNegative())
            remainder = Decimal();
    }
    // kje was the card part taken, so adding it back restores the balance. Points and consumption
    // go down by what the movement recorded.
    db.exec(QStringLiteral("update hykjl set hykje=coalesce(hykje,0)+:kje,hyljjf=hyljjf-:jf,"
                           "hylje=coalesce(hylje,0)-:xfe,hyye=:ye where hy_no=:hyh"),
            {{QStringLiteral("kje"), money(movement.decimal(0, QStringLiteral("kje")))},
             {QStringLiteral("jf"), points},
             {QStringLiteral("xfe"), money(movement.decimal(0, QStringLiteral("bcxfe")))},
             {QStringLiteral("ye"), money(remainder)},
             {QStringLiteral("hyh"), o.hyNo}});
    // Deleting the movement stops it being refunded a second time.
    db.exec(QStringLiteral("delete from hyxfmx where hy_no=:hyh and ck_no=:ckh"), movementKey);
    return Outcome::success();
}

// Takes the repair back off the vehicle in stock the payment added it to and
// drops the link. Sets `takenBack` when a vehicle gave it back.
Outcome takeRepairOffVehicle(Database& db, const StoredOrder& o, const QString& wxdh, bool* takenBack) {
    *takenBack = false;
    // Without a link, no vehicle took the repair.
    const SqlTable link =
        db.select(QStringLiteral("select mvin from c_modi where wx_no=:wxh"), {{QStringLiteral("wxh"), wxdh}});
    if (link.isEmpty())
        return Outcome::success();
    // Unlike the payment, this lookup does not require a stock quantity above zero.
    const SqlTable vehicles =
        db.select(QStringLiteral("select ") + db.rowKeyColumn() + QStringLiteral(" from c_kctab where kvin=:vinm"),
                  {{QStringLiteral("vinm"), link.text(0, QStringLiteral("mvin"))}});
    if (vehicles.rowCount() > 1)
        return Outcome::failure(twoVehicles);
    // When no vehicle matches, the link is still dropped below.
    if (vehicles.rowCount() == 1) {
        adjustVehicle(db, vehicles.value(0, QStringLiteral("row_key")),
                      vehicleAddition(readVehicleSettings(db), o.due, o.labour, o.partsCost), -1);
        *takenBack = true;
    }
    db.exec(QStringLiteral("delete from c_modi where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxdh}});
    return Outcome::success();
}

// The flag values to write back to the order; either may be null.
struct OrderFlags {
    QVariant hfbj, gzbj;
};

// The order's follow-up and modified-vehicle flags as they were before the
// payment, which its receipt keeps. A receipt written before it kept them
// gives no follow-up, and no modified vehicle when a vehicle gave the repair
// back (the payment had set the flag for it).
OrderFlags flagsBeforePayment(const SqlTable& receipt, bool vehicleTakenBack, const StoredOrder& o) {
    // When a flag was kept it is restored; a null follow-up flag becomes 0. When ygzbj is null, a
    // vehicle that gave the repair back gives 0, and otherwise the order's current gzbj stays.
    const QVariant keptHfbj = receipt.isEmpty() ? QVariant() : receipt.value(0, QStringLiteral("yhfbj"));
    const QVariant keptGzbj = receipt.isEmpty() ? QVariant() : receipt.value(0, QStringLiteral("ygzbj"));
    OrderFlags f;
    f.hfbj = keptHfbj.isNull() ? QVariant(0) : keptHfbj;
    f.gzbj = !keptGzbj.isNull() ? keptGzbj : vehicleTakenBack ? QVariant(0) : o.gzbj;
    return f;
}

}  // namespace

Outcome reverse(Database& db, const QString& wxdh) {
    return posting::run(db, reverseFailed, [&]() -> Outcome {
        const OrderMove m = orderMove(db, wxdh, repair::OrderAction::Resettle);
        if (!m.allowed)
            return Outcome::failure(m.refusal);

        // The receivable: taken back by the amount the entry holds, and only
        // while nothing was collected on it - deleting a partly settled
        // entry would erase the cash taken.
        const SqlTable debt = db.select(QStringLiteral("select khcode,qkjine,yjjine from cw_yskmx where ys_no=:wxdh"),
                                        {{QStringLiteral("wxdh"), wxdh}});
        // All receivables are checked before anything is written, so a refusal leaves every row as
        // it was.
        for (int i = 0; i < debt.rowCount(); ++i) {
            if (debt.decimal(i, QStringLiteral("yjjine")) > Decimal())
                return Outcome::failure(QStringLiteral("此维修单的欠款已收回部分款项，不能重新结算；请先核对应收款。"));
        }
        // Read before the receipt is deleted below, because its kept flags restore the order.
        const SqlTable receipt = db.select(QStringLiteral("select yhfbj,ygzbj from wx_sygl where wx_no=:wxdh"),
                                           {{QStringLiteral("wxdh"), wxdh}});
        // The card refund runs first, so a refusal here happens before the receivable and receipt
        // rows are deleted.
        if (Outcome card = refundCard(db, m.order, wxdh); !card)
            return card;
        bool vehicleTakenBack = false;
        if (Outcome vehicle = takeRepairOffVehicle(db, m.order, wxdh, &vehicleTakenBack); !vehicle)
            return vehicle;

        // Each receivable's amount comes off its own customer's total, matching what recordDebt
        // added.
        for (int i = 0; i < debt.rowCount(); ++i)
            db.exec(QStringLiteral("update khinfo set khysk=coalesce(khysk,0)-:qkjine where khcode=:khh"),
                    {{QStringLiteral("qkjine"), money(debt.decimal(i, QStringLiteral("qkjine")))},
                     {QStringLiteral("khh"), debt.text(i, QStringLiteral("khcode"))}});
        db.exec(QStringLiteral("delete from cw_yskmx where ys_no=:wxdh"), {{QStringLiteral("wxdh"), wxdh}});
        // Each statement gets its own parameter name; the values are the same.
        db.exec(QStringLiteral("delete from wx_sygl where wx_no=:wxdh1"), {{QStringLiteral("wxdh1"), wxdh}});
        db.exec(QStringLiteral("delete from wx_expense where wx_no=:wxdh2"), {{QStringLiteral("wxdh2"), wxdh}});
        db.exec(QStringLiteral("delete from wx_pjmx where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxdh}});
        const OrderFlags flags = flagsBeforePayment(receipt, vehicleTakenBack, m.order);
        // The new state comes from the Resettle transition, and the flags are those from before
        // the payment.
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd,hfbj=:hf,gzbj=:gz where wx_no=:wxdh3"),
                {{QStringLiteral("jd"), repair::orderStateText(m.transition.to)},
                 {QStringLiteral("hf"), flags.hfbj},
                 {QStringLiteral("gz"), flags.gzbj},
                 {QStringLiteral("wxdh3"), wxdh}});
        return Outcome::success();
    });
}

}  // namespace cashier
