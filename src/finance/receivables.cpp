#include "finance/receivables.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "data/stored_queries.h"

#include <QHash>
#include <QSet>

namespace receivables {

namespace {

QString refusedTotal() { return QStringLiteral("结款金额不能大于应收合计、并且不能小于等于0。"); }

// An entry counts as open while more than half a cent of it is unsettled,
// either way: a debt not yet paid, or a credit (a return to the supplier,
// a negative entry) not yet used. A rest left by the rounding of stored
// amounts never shows.
const char* openCondition = "abs(qkjine-coalesce(yjjine,0))>0.005";

SqlParams partnerParam(const QString& code) { return {{QStringLiteral("p"), code.trimmed()}}; }

}  // namespace

const Side& customerSide() {
    static const Side side{QStringLiteral("cw_yskmx"),       QStringLiteral("ys_no"),     QStringLiteral("khcode"),
                           QStringLiteral("khmc"),           QStringLiteral("khinfo"),    QStringLiteral("khpinyin"),
                           QStringLiteral("khysk"),          QStringLiteral("cw_khyslb"), QStringLiteral("khh"),
                           QStringLiteral("此客户无欠款。"), QStringLiteral("ysremark")};
    return side;
}

const Side& supplierSide() {
    static const Side side{QStringLiteral("cw_yfkmx"), QStringLiteral("yf_no"),
                           QStringLiteral("gcode"),    QStringLiteral("gname"),
                           QStringLiteral("gysinfo"),  QStringLiteral("gpinyin"),
                           QStringLiteral("gysyfk"),   QStringLiteral("cw_gysyflb"),
                           QStringLiteral("gysh"),     QStringLiteral("此供应商无欠款。"),
                           QStringLiteral("yfremark")};
    return side;
}

void defineQueries() {
    // Table and column names come from the two fixed side descriptions.
    for (const Side* side : {&customerSide(), &supplierSide()}) {
        storedqueries::define(side->listQuery,
                              QStringLiteral("select %1,qk_date,qkjine,coalesce(yjjine,0) as yjjine,jk_date,%2,"
                                             "null as bcjine from %3 where %2=:%4 and %5 order by qk_date,%1")
                                  .arg(side->numberColumn, side->partnerColumn, side->entryTable, side->listParameter,
                                       QLatin1String(openCondition)));
    }
}

// ---------------------------------------------------------------- partners

namespace {
QString partnerSearchCondition(const Side& side, const QString& param) {
    const QString like = QStringLiteral(" like :") + param + QLatin1String(sqltext::likeEscape);
    return QStringLiteral("(") + side.partnerColumn + like + QStringLiteral(" or ") + side.nameColumn + like +
           QStringLiteral(" or ") + side.pinyinColumn + like + QStringLiteral(")");
}

QString owingPartners(const Side& side) {
    return QStringLiteral("select %1,%2,%3,%4 from %5 where %3>0")
        .arg(side.partnerColumn, side.nameColumn, side.balanceColumn, side.pinyinColumn, side.partnerTable);
}
}  // namespace

SqlTable partnersOwing(const Db& db, const Side& side, const QString& text) {
    return db.select(QStringLiteral("select %1,%2,%3 from (%4) q where %5 order by %1")
                         .arg(side.partnerColumn, side.nameColumn, side.balanceColumn, owingPartners(side),
                              partnerSearchCondition(side, QStringLiteral("t"))),
                     {{QStringLiteral("t"), sqltext::likeContains(text.trimmed())}});
}

ListQuery partnerPickerQuery(const Side& side) {
    ListQuery q;
    q.from = owingPartners(side);
    q.filters = {ListFilter::text(QStringLiteral("edttj"), QString(), partnerSearchCondition(side, QStringLiteral("t")),
                                  {QStringLiteral("t")})};
    q.keyColumns = {side.partnerColumn};
    q.sortableColumns = {side.partnerColumn, side.nameColumn, side.balanceColumn};
    return q;
}

Decimal balance(const Db& db, const Side& side, const QString& code) {
    return Decimal::fromVariant(db.scalar(
        QStringLiteral("select %1 from %2 where %3=:p").arg(side.balanceColumn, side.partnerTable, side.partnerColumn),
        partnerParam(code)));
}

// ---------------------------------------------------------------- settlement

SqlTable openEntries(const Db& db, const Side& side, const QString& code) {
    if (!storedqueries::isDefined(side.listQuery))
        defineQueries();
    return storedqueries::call(db, side.listQuery, {{side.listParameter, code.trimmed()}});
}

Decimal paymentTotal(const QList<EntryPayment>& entries) {
    Decimal total;
    for (const EntryPayment& e : entries)
        if (e.amount)
            total += *e.amount;
    return total;
}

Decimal entryPayment(Decimal owed, Decimal settled, Decimal payment) {
    const Decimal rest = owed - settled;
    if (rest.isNegative())  // a credit: used up to what is left of it
        return payment.isNegative() ? std::max(payment, rest) : Decimal();
    if (payment.isNegative())
        return Decimal();
    return std::max(Decimal(), settlementPayment(owed, settled, payment));
}

Posted<Decimal> typedPayment(Decimal owed, Decimal settled, const QString& caption, const QString& text) {
    const Posted<Decimal> amount = fieldrules::parseAmount(fieldrules::Measure::Money, caption, text);
    if (!amount)
        return amount;
    const bool credit = (owed - settled).isNegative();
    if (!amount.value.isZero() && amount.value.isNegative() != credit)
        return Posted<Decimal>::failure(
            credit ? fieldrules::positiveRefusal(caption, text, QStringLiteral("此项为贷项（退货冲减）"))
                   : fieldrules::negativeRefusal(caption, text));
    return Posted<Decimal>::success(entryPayment(owed, settled, amount.value.round2()));
}

QString totalRefusal(Decimal total, Decimal balanceShown) {
    if (total > balanceShown + Decimal::fromInt(1) || total <= Decimal())
        return refusedTotal();
    return {};
}

namespace {

// Why the draft cannot be settled as typed; empty when it can. A negative
// amount is the use of a credit; its entry limits it under the lock.
QString draftRefusal(const SettlementDraft& draft) {
    for (const EntryPayment& e : draft.entries) {
        if (e.amount)
            if (Outcome o =
                    fieldrules::checkLimits({{fieldrules::Measure::Money, QStringLiteral("结算金额"), *e.amount}});
                !o)
                return e.number + QStringLiteral("：") + o.message;
    }
    if (paymentTotal(draft.entries) <= Decimal())
        return refusedTotal();
    if (!draft.settledAt.isValid())
        return QStringLiteral("结款日期不正确。");
    return {};
}

// What is still to be paid on each listed entry (by its number: a number
// that repeats is paid in the order of its entries).
struct PaymentPlan {
    QHash<QString, Decimal> toPay;
    QSet<QString> listed;
};

PaymentPlan planPayments(const SettlementDraft& draft) {
    PaymentPlan plan;
    for (const EntryPayment& e : draft.entries) {
        const QString number = e.number.trimmed();
        plan.listed.insert(number);
        if (e.amount)
            plan.toPay[number] += *e.amount;
    }
    return plan;
}

// A listed entry as stored under the lock, and what this settlement adds to
// its settled amount: the payment typed, then its share of the netting.
struct ListedEntry {
    QVariant rowKey;
    QString number;
    Decimal owed;
    Decimal settled;
    bool dated = false;
    Decimal paid{};    // this payment, at most the open rest
    Decimal netted{};  // credit set off against debt, or debt against credit
    Decimal rest() const { return owed - settled - paid - netted; }
};

QList<ListedEntry> readListedEntries(Database& db, const Side& side, const SettlementDraft& draft,
                                     const PaymentPlan& plan) {
    const SqlTable stored =
        db.select(QStringLiteral("select %1,%2 as num,qkjine,coalesce(yjjine,0) as yjjine,jk_date from %3 "
                                 "where %4=:p order by qk_date,%2")
                      .arg(db.rowKeyColumn(), side.numberColumn, side.entryTable, side.partnerColumn),
                  partnerParam(draft.partnerCode));
    QList<ListedEntry> entries;
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QString number = stored.text(r, QStringLiteral("num"));
        if (!plan.listed.contains(number))
            continue;  // an entry made after the list was read is not part of this settlement
        entries << ListedEntry{stored.value(r, QStringLiteral("row_key")), number,
                               stored.decimal(r, QStringLiteral("qkjine")), stored.decimal(r, QStringLiteral("yjjine")),
                               !stored.text(r, QStringLiteral("jk_date")).isEmpty()};
    }
    return entries;
}

// Pays the planned amounts onto the entries, oldest first, each at most its
// open rest (a credit at most what is left of it). Returns the amount
// applied, or none when an amount has the wrong sign for its entry: a
// negative amount on a debt, or a positive one on a credit.
std::optional<Decimal> applyPayments(QList<ListedEntry>& entries, PaymentPlan& plan) {
    Decimal applied;
    for (ListedEntry& e : entries) {
        Decimal& left = plan.toPay[e.number];
        const Decimal rest = e.owed - e.settled;
        if ((left.isNegative() && rest > Decimal()) || (left > Decimal() && rest.isNegative()))
            return std::nullopt;
        e.paid = entryPayment(e.owed, e.settled, left);
        left -= e.paid;
        applied += e.paid;
    }
    return applied;
}

// Sets the credits left open against the debts left open, oldest first, as
// far as both go. Nothing changes hands, so the balance stays as it is and
// still equals the sum of the rests.
void netCredits(QList<ListedEntry>& entries) {
    Decimal credit;
    for (const ListedEntry& e : entries)
        if (e.rest().isNegative())
            credit -= e.rest();
    Decimal debt;
    for (const ListedEntry& e : entries)
        if (e.rest() > Decimal())
            debt += e.rest();
    Decimal toSetOff = std::min(credit, debt);
    Decimal toUse = toSetOff;
    for (ListedEntry& e : entries) {
        const Decimal rest = e.rest();
        if (rest > Decimal() && toSetOff > Decimal()) {
            e.netted += std::min(rest, toSetOff);
            toSetOff -= std::min(rest, toSetOff);
        } else if (rest.isNegative() && toUse > Decimal()) {
            e.netted -= std::min(-rest, toUse);
            toUse -= std::min(-rest, toUse);
        }
    }
}

// Writes the listed entries: the new settled amount, the settlement date and
// the remark on every one unless it was settled in full with a date already
// and this settlement left it alone; jqbj 0 on an entry now settled in full.
void writeEntries(Database& db, const Side& side, const SettlementDraft& draft, const QList<ListedEntry>& entries) {
    const QString dateText = sqltext::dateTimeText(draft.settledAt);
    for (const ListedEntry& e : entries) {
        const bool settledBefore = (e.owed - e.settled).round2().isZero();
        const bool changed = !e.paid.isZero() || !e.netted.isZero();
        if (settledBefore && e.dated && !changed)
            continue;
        const Decimal nowSettled = e.settled + e.paid + e.netted;
        QString statement =
            QStringLiteral("update %1 set yjjine=:y,jk_date=:d,%2=:r").arg(side.entryTable, side.remarkColumn);
        if (nowSettled == e.owed)
            statement += QStringLiteral(",jqbj=0");
        statement += QStringLiteral(" where ") + db.rowKeyCondition();
        db.exec(statement, {{QStringLiteral("y"), QVariant::fromValue(nowSettled)},
                            {QStringLiteral("d"), dateText},
                            {QStringLiteral("r"), draft.remark.trimmed()},
                            {QStringLiteral("row_key"), e.rowKey}});
    }
}

}  // namespace

Posted<Settled> settle(Database& db, const Side& side, const SettlementDraft& draft) {
    if (const QString refusal = draftRefusal(draft); !refusal.isEmpty())
        return Posted<Settled>::failure(refusal);
    const Decimal typed = paymentTotal(draft.entries);
    PaymentPlan plan = planPayments(draft);

    return posting::run(db, QStringLiteral("结算失败。"), [&]() -> Posted<Settled> {
        const SqlTable partnerRow = db.select(QStringLiteral("select %1 from %2 where %3=:p")
                                                  .arg(side.balanceColumn, side.partnerTable, side.partnerColumn),
                                              partnerParam(draft.partnerCode));
        if (partnerRow.isEmpty())
            return Posted<Settled>::failure(QStringLiteral("往来单位已不存在，未结算。"));
        QList<ListedEntry> entries = readListedEntries(db, side, draft, plan);
        const std::optional<Decimal> paid = applyPayments(entries, plan);
        if (!paid)
            return Posted<Settled>::failure(refusedTotal());
        const Decimal applied = *paid;
        if (applied <= Decimal())
            return Posted<Settled>::failure(QStringLiteral("所选欠款已被结清，本次未结算。"));
        const Decimal before = partnerRow.decimal(0, side.balanceColumn);
        if (!totalRefusal(applied, before).isEmpty())
            return Posted<Settled>::failure(refusedTotal());
        netCredits(entries);
        writeEntries(db, side, draft, entries);
        db.exec(QStringLiteral("update %1 set %2=:b where %3=:p")
                    .arg(side.partnerTable, side.balanceColumn, side.partnerColumn),
                {{QStringLiteral("b"), QVariant::fromValue(before - applied)},
                 {QStringLiteral("p"), draft.partnerCode.trimmed()}});
        return Posted<Settled>::success({typed, applied});
    });
}

// ---------------------------------------------------------------- query

ListQuery partnerQuery(const Side& side) {
    ListQuery q;
    q.from = QStringLiteral("select distinct %1,%2 from %3").arg(side.partnerColumn, side.nameColumn, side.entryTable);
    q.filters = {ListFilter::text(
        QStringLiteral("tj"), QStringLiteral("查询条件："),
        QStringLiteral("%1 like :tj escape '\\' or %2 like :tj escape '\\'").arg(side.partnerColumn, side.nameColumn),
        {QStringLiteral("tj")})};
    q.keyColumns = {side.partnerColumn, side.nameColumn};
    return q;
}

SqlTable partnersWithEntries(const Db& db, const Side& side, const QString& text) {
    const SqlStatement st = partnerQuery(side).all({{QStringLiteral("tj"), text}}, {});
    return db.select(st.sql, st.params);
}

SqlTable entryStatement(const Db& db, const Side& side, const QString& code) {
    const SqlTable rows =
        db.select(QStringLiteral("select %1,qk_date,qkjine,yjjine,jk_date from %2 where %3=:p order by qk_date,%1")
                      .arg(side.numberColumn, side.entryTable, side.partnerColumn),
                  partnerParam(code));
    SqlTable out;
    out.columns = {side.numberColumn,        QStringLiteral("qk_date"), QStringLiteral("qkjine"),
                   QStringLiteral("yjjine"), QStringLiteral("jk_date"), QStringLiteral("syqk")};
    Decimal owed, settled, rest;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Decimal o = rows.decimal(r, QStringLiteral("qkjine"));
        const Decimal s = rows.decimal(r, QStringLiteral("yjjine"));
        owed += o;
        settled += s;
        rest += o - s;
        out.rows << QVariantList{
            rows.value(r, side.numberColumn),        rows.value(r, QStringLiteral("qk_date")), o.toDouble(),
            rows.value(r, QStringLiteral("yjjine")), rows.value(r, QStringLiteral("jk_date")), (o - s).toDouble()};
    }
    out.rows << QVariantList{QStringLiteral("记录数：%1条").arg(rows.rowCount()),
                             QVariant(),
                             owed.toDouble(),
                             settled.toDouble(),
                             QVariant(),
                             rest.toDouble()};
    return out;
}

}  // namespace receivables
