#include "finance/receivables.h"

#include "app/field_rules.h"
#include "data/posting.h"
#include "data/stored_queries.h"

#include <QHash>
#include <QSet>

namespace receivables {

namespace {

QString refusedTotal() { return QStringLiteral("结款金额不能大于应收合计、并且不能小于等于0。"); }

// An entry counts as open while more than half a cent of it is unpaid, so a
// rest left by the rounding of stored amounts never shows as a debt.
const char* openCondition = "qkjine-coalesce(yjjine,0)>0.005";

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

QString totalRefusal(Decimal total, Decimal balanceShown) {
    if (total > balanceShown + Decimal::fromInt(1) || total <= Decimal())
        return refusedTotal();
    return {};
}

namespace {

// Why the draft cannot be settled as typed; empty when it can.
QString draftRefusal(const SettlementDraft& draft) {
    for (const EntryPayment& e : draft.entries) {
        if (e.amount && e.amount->isNegative())
            return refusedTotal();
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

// Pays the planned amounts onto the partner's stored entries, oldest first,
// each at most what it still owes, and stamps the settlement date and remark
// on every listed entry it touches. Returns the amount applied.
Decimal payEntries(Database& db, const Side& side, const SettlementDraft& draft, PaymentPlan& plan) {
    const SqlTable stored =
        db.select(QStringLiteral("select %1,%2 as num,qkjine,coalesce(yjjine,0) as yjjine,jk_date from %3 "
                                 "where %4=:p order by qk_date,%2")
                      .arg(db.rowKeyColumn(), side.numberColumn, side.entryTable, side.partnerColumn),
                  partnerParam(draft.partnerCode));
    const QString dateText = sqltext::dateTimeText(draft.settledAt);
    Decimal applied;
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QString number = stored.text(r, QStringLiteral("num"));
        if (!plan.listed.contains(number))
            continue;  // an entry made after the list was read is not part of this settlement
        const Decimal owed = stored.decimal(r, QStringLiteral("qkjine"));
        const Decimal settled = stored.decimal(r, QStringLiteral("yjjine"));
        const bool settledBefore = settled >= owed;
        const bool hasDate = !stored.text(r, QStringLiteral("jk_date")).isEmpty();
        Decimal pay;
        if (Decimal& left = plan.toPay[number]; left > Decimal()) {
            pay = std::max(Decimal(), settlementPayment(owed, settled, left));
            left -= pay;
        }
        if (settledBefore && hasDate && pay.isZero())
            continue;  // fully settled with its date: left as it is
        const Decimal nowSettled = settled + pay;
        QString statement =
            QStringLiteral("update %1 set yjjine=:y,jk_date=:d,%2=:r").arg(side.entryTable, side.remarkColumn);
        if (nowSettled == owed)
            statement += QStringLiteral(",jqbj=0");
        statement += QStringLiteral(" where ") + db.rowKeyCondition();
        db.exec(statement, {{QStringLiteral("y"), QVariant::fromValue(nowSettled)},
                            {QStringLiteral("d"), dateText},
                            {QStringLiteral("r"), draft.remark.trimmed()},
                            {QStringLiteral("row_key"), stored.value(r, QStringLiteral("row_key"))}});
        applied += pay;
    }
    return applied;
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
        const Decimal applied = payEntries(db, side, draft, plan);
        if (applied <= Decimal())
            return Posted<Settled>::failure(QStringLiteral("所选欠款已被结清，本次未结算。"));
        const Decimal before = partnerRow.decimal(0, side.balanceColumn);
        if (!totalRefusal(applied, before).isEmpty())
            return Posted<Settled>::failure(refusedTotal());
        db.exec(QStringLiteral("update %1 set %2=:b where %3=:p")
                    .arg(side.partnerTable, side.balanceColumn, side.partnerColumn),
                {{QStringLiteral("b"), QVariant::fromValue(before - applied)},
                 {QStringLiteral("p"), draft.partnerCode.trimmed()}});
        return Posted<Settled>::success({typed, applied});
    });
}

// ---------------------------------------------------------------- query

SqlTable partnersWithEntries(const Db& db, const Side& side, const QString& text) {
    const QString like = sqltext::likeContains(text.trimmed());
    return db.select(QStringLiteral("select distinct %1,%2 from %3 where %1 like :c escape '\\' "
                                    "or %2 like :n escape '\\' order by %1")
                         .arg(side.partnerColumn, side.nameColumn, side.entryTable),
                     {{QStringLiteral("c"), like}, {QStringLiteral("n"), like}});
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
