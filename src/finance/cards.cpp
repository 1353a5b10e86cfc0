/*
 * Issues, tops up, re-issues and blocks membership cards, and defines the card and movement lists.
 * Each posting checks its typed input first, then runs its reads and writes inside posting::run,
 * where it checks the rows again before writing the account row in hykjl and its movements in
 * hyxfmx. Card numbers are trimmed on the way in. recordMovement is the one writer of hyxfmx rows
 * here, and the cashier's card charge calls it too.
 */
#include "finance/cards.h"

#include "app/list_filters.h"

#include "data/posting.h"

namespace cards {

namespace {

// Rounds to cents before binding, so balances and remainders written by this file hold two decimal
// places.
QVariant money(Decimal d) { return QVariant::fromValue(d.round2()); }

// A new card's account, usable, issued `now`, with no consumption yet.
struct Account {
    QString hyNo, khcode, kind;
    Decimal balance;
    qint64 points = 0;
    Decimal remainder;
};

// The insert writes consumption hylje as 0 and the block flag hybj as 0, so a new card is usable
// at once. Callers check beforehand that the number is not taken.
void openAccount(Database& db, const Account& a, const QDateTime& now) {
    db.exec(QStringLiteral("insert into hykjl(hy_no,hykje,hylje,hyljjf,hyye,khcode,hylx,fk_date,hybj) "
                           "values(:hyh,:je,0,:jf,:ye,:khh,:lx,:rq,0)"),
            {{QStringLiteral("hyh"), a.hyNo},
             {QStringLiteral("je"), money(a.balance)},
             {QStringLiteral("jf"), a.points},
             {QStringLiteral("ye"), money(a.remainder)},
             {QStringLiteral("khh"), a.khcode},
             {QStringLiteral("lx"), a.kind},
             {QStringLiteral("rq"), sqltext::dateTimeText(now)}});
}

// The prefix followed by the time to the second, so two movements with the same prefix in the same
// second get the same number. The two re-issue movements share a number, but they belong to
// different cards.
QString movementNumber(const char* prefix, const QDateTime& now) {
    return QLatin1String(prefix) + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// A top-up of 100 is written as kje -100.00 and zfe 100.00, with consumption left at zero.
// Decimal() - amount negates the amount.
void topUpMovement(Database& db, const QString& hyNo, Decimal amount, const QDateTime& now, const QString& czy) {
    recordMovement(db, {.hyNo = hyNo,
                        .ckNo = movementNumber("CZ", now),
                        .at = sqltext::dateTimeText(now),
                        .cardPart = (Decimal() - amount).round2(),
                        .selfPaid = amount.round2(),
                        .kind = QStringLiteral("充值"),
                        .operatorName = czy});
}

// One side of a re-issue: `amount` leaves the card (negative: arrives) and
// `points` arrive.
void reissueMovement(Database& db, const QString& hyNo, Decimal amount, qint64 points, const QString& note,
                     const QDateTime& now, const QString& czy) {
    // The amount and the points are stored as the caller signs them; reissue passes opposite signs
    // to the two cards.
    recordMovement(db, {.hyNo = hyNo,
                        .ckNo = movementNumber("BK", now),
                        .at = sqltext::dateTimeText(now),
                        .cardPart = amount.round2(),
                        .points = points,
                        .kind = QStringLiteral("补卡"),
                        .note = note,
                        .operatorName = czy});
}

// The number a card was re-issued under (from its transfer movement), or
// nothing.
QString reissuedTo(const Db& db, const QString& hyNo) {
    // Must match the note that reissue writes on the old card, "转至" followed by the new number.
    const QString prefix = QStringLiteral("转至");
    const SqlTable t = db.select(QStringLiteral("select bz from hyxfmx where hy_no=:hyh and flmc=:fl and bz like :bz"),
                                 {{QStringLiteral("hyh"), hyNo},
                                  {QStringLiteral("fl"), QStringLiteral("补卡")},
                                  {QStringLiteral("bz"), prefix + QLatin1Char('%')}});
    // Only the first matching row is read. A note of "转至X" gives "X"; when no row matches, the
    // result is an empty string.
    return t.isEmpty() ? QString() : t.text(0, QStringLiteral("bz")).mid(prefix.size());
}

}  // namespace

// xfdd is always written as an empty string. The amounts are not rounded here, so callers pass
// them already rounded.
void recordMovement(Database& db, const Movement& m) {
    db.exec(QStringLiteral("insert into hyxfmx(hy_no,ck_no,sk_date,bcxfe,kje,zfe,bcjf,flmc,bz,czy,xfdd) "
                           "values(:hyh,:ckh,:rq,:xfe,:kje,:zfe,:jf,:fl,:bz,:cz,'')"),
            {{QStringLiteral("hyh"), m.hyNo},
             {QStringLiteral("ckh"), m.ckNo},
             {QStringLiteral("rq"), m.at},
             {QStringLiteral("xfe"), QVariant::fromValue(m.consumed)},
             {QStringLiteral("kje"), QVariant::fromValue(m.cardPart)},
             {QStringLiteral("zfe"), QVariant::fromValue(m.selfPaid)},
             {QStringLiteral("jf"), m.points},
             {QStringLiteral("fl"), m.kind},
             {QStringLiteral("bz"), m.note},
             {QStringLiteral("cz"), m.operatorName}});
}

Outcome reissue(Database& db, const QString& oldNo, const QString& newNo, const QDateTime& now,
                const QString& operatorName) {
    // The trimmed numbers are used for every check, write and note below.
    const QString from = oldNo.trimmed();
    const QString to = newNo.trimmed();
    // Each pair is a field caption and whether that field is empty. A failing outcome is returned
    // as it is.
    if (Outcome o = requireFields({{"原卡号", from.isEmpty()}, {"新卡号", to.isEmpty()}}); !o)
        return o;
    // With equal numbers the existence check on the new number would find the old card itself;
    // this check reports the clearer reason.
    if (from == to)
        return Outcome::failure(QStringLiteral("新卡号不能与原卡号相同。"));
    return posting::run(db, QStringLiteral("补卡失败。"), [&]() -> Outcome {
        // coalesce makes null amounts read as 0, so a card with nulls moves zeros.
        const SqlTable card = db.select(QStringLiteral("select khcode,hylx,coalesce(hykje,0) as hykje,"
                                                       "coalesce(hyljjf,0) as hyljjf,coalesce(hyye,0) as hyye "
                                                       "from hykjl where hy_no=:hyh"),
                                        {{QStringLiteral("hyh"), from}});
        if (card.isEmpty())
            return Outcome::failure(QStringLiteral("会员卡“%1”不存在。").arg(from));
        // Checked inside the posting, together with the insert it guards.
        if (db.exists(QStringLiteral("select hy_no from hykjl where hy_no=:hyh"), {{QStringLiteral("hyh"), to}}))
            return Outcome::failure(QStringLiteral("会员卡号“%1”已存在。").arg(to));
        // A card re-issued before carries a 补卡 movement noted "转至…" and already has zero balance.
        // The new card's own note starts with "由", so that card can itself be re-issued later.
        const QString movedTo = reissuedTo(db, from);
        if (!movedTo.isEmpty())
            return Outcome::failure(
                QStringLiteral("会员卡“%1”已补卡，余额已转入新卡“%2”，不能再次补卡。").arg(from, movedTo));
        // Balance, points and the point remainder move to the new card. Consumption hylje is not
        // copied, so it starts at 0 on the new card.
        const Decimal balance = card.decimal(0, QStringLiteral("hykje"));
        const qint64 points = card.value(0, QStringLiteral("hyljjf")).toLongLong();
        openAccount(db,
                    {.hyNo = to,
                     .khcode = card.text(0, QStringLiteral("khcode")),
                     .kind = card.text(0, QStringLiteral("hylx")),
                     .balance = balance,
                     .points = points,
                     .remainder = card.decimal(0, QStringLiteral("hyye"))},
                    now);
        // Zeroed and blocked (hybj=1), so topUp refuses the old card, the cashier refuses to
        // charge it, and usableCardsOf leaves it out.
        db.exec(QStringLiteral("update hykjl set hykje=0,hyljjf=0,hyye=0,hybj=1 where hy_no=:hyh"),
                {{QStringLiteral("hyh"), from}});
        // With a balance of 250.00 and 80 points, the old card gets kje 250.00 and bcjf -80, and
        // the new card gets kje -250.00 and bcjf 80.
        reissueMovement(db, from, balance, -points, QStringLiteral("转至") + to, now, operatorName);
        reissueMovement(db, to, Decimal() - balance, points, QStringLiteral("由%1转入").arg(from), now, operatorName);
        return Outcome::success(QStringLiteral("补卡成功。"));
    });
}

Outcome issue(Database& db, const CardDraft& d, const QDateTime& now, const QString& operatorName) {
    const QString hyNo = d.hyNo.trimmed();
    if (Outcome o = requireFields({{"会员卡号", hyNo.isEmpty()}, {"客户", d.khcode.trimmed().isEmpty()}}); !o)
        return o;
    // A negative opening amount is refused before any posting starts. Zero is allowed and writes
    // the account without a movement.
    if (d.opening < Decimal())
        return Outcome::failure(QStringLiteral("开卡金额不能为负数。"));
    return posting::run(db, QStringLiteral("开卡失败。"), [&]() -> Outcome {
        if (db.exists(QStringLiteral("select hy_no from hykjl where hy_no=:hyh"), {{QStringLiteral("hyh"), hyNo}}))
            return Outcome::failure(QStringLiteral("会员卡号“%1”已存在。").arg(hyNo));
        if (!db.exists(QStringLiteral("select khcode from khinfo where khcode=:khh"),
                       {{QStringLiteral("khh"), d.khcode.trimmed()}}))
            return Outcome::failure(QStringLiteral("请选择客户。"));
        // Points and remainder keep their zero defaults from Account.
        openAccount(db, {.hyNo = hyNo, .khcode = d.khcode.trimmed(), .kind = d.kind.trimmed(), .balance = d.opening},
                    now);
        // An opening amount of 100 gives hykje 100.00 and a 充值 movement with kje -100.00 and zfe
        // 100.00.
        if (d.opening > Decimal())
            topUpMovement(db, hyNo, d.opening, now, operatorName);
        return Outcome::success(QStringLiteral("开卡成功。"));
    });
}

Outcome topUp(Database& db, const QString& hyNo, Decimal amount, const QDateTime& now, const QString& operatorName) {
    // Written as a negated comparison, so zero, and any value that does not compare greater than
    // zero, is refused.
    if (!(amount > Decimal()))
        return Outcome::failure(QStringLiteral("充值金额必须大于0。"));
    return posting::run(db, QStringLiteral("充值失败。"), [&]() -> Outcome {
        // A null block flag reads as 0, meaning the card is not blocked.
        const SqlTable card = db.select(QStringLiteral("select coalesce(hybj,0) as hybj from hykjl where hy_no=:hyh"),
                                        {{QStringLiteral("hyh"), hyNo}});
        if (card.isEmpty())
            return Outcome::failure(QStringLiteral("会员卡“%1”不存在。").arg(hyNo));
        if (card.value(0, QStringLiteral("hybj")).toInt() != 0)
            return Outcome::failure(QStringLiteral("会员卡“%1”已停用，不能充值。").arg(hyNo));
        // The amount is added in SQL to the stored value, with a null balance counting as 0.
        db.exec(QStringLiteral("update hykjl set hykje=coalesce(hykje,0)+:je where hy_no=:hyh"),
                {{QStringLiteral("je"), money(amount)}, {QStringLiteral("hyh"), hyNo}});
        topUpMovement(db, hyNo, amount, now, operatorName);
        return Outcome::success(QStringLiteral("充值成功。"));
    });
}

// The number is used as given, without trimming.
Outcome setBlocked(Database& db, const QString& hyNo, bool blocked) {
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Outcome {
        // The affected row count shows whether the card exists. Only exactly one updated row
        // counts as success.
        const int n = db.exec(QStringLiteral("update hykjl set hybj=:bj where hy_no=:hyh"),
                              {{QStringLiteral("bj"), blocked ? 1 : 0}, {QStringLiteral("hyh"), hyNo}});
        return n == 1 ? Outcome::success(blocked ? QStringLiteral("会员卡已停用。") : QStringLiteral("会员卡已启用。"))
                      : Outcome::failure(QStringLiteral("会员卡“%1”不存在。").arg(hyNo));
    });
}

ListQuery cardQuery() {
    ListQuery q;
    // hyzt turns the block flag into a status text, with null counting as normal. The left join
    // keeps cards whose customer row is missing, with a null khmc.
    q.from = QStringLiteral("select a.hy_no,a.hylx,a.hykje,a.hyljjf,a.hylje,a.fk_date,"
                            "case when coalesce(a.hybj,0)=0 then '正常' else '停用' end as hyzt,a.khcode,b.khmc,"
                            "b.lxr1,b.lxphone1 from hykjl a left join khinfo b on a.khcode=b.khcode");
    q.filters = {
        listfilters::fragment(QStringLiteral("edthyh"), QStringLiteral("会员卡号："), QStringLiteral("hy_no")),
        listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc"))};
    // Rows are identified by card number.
    q.keyColumns = {QStringLiteral("hy_no")};
    return q;
}

ListQuery movementQuery() {
    ListQuery q;
    q.from =
        QStringLiteral("select m.hy_no,m.ck_no,m.sk_date,m.flmc,"
                       "case when m.flmc in ('充值','补卡') then m.flmc else '消费' end as xflx,"
                       "case when m.flmc='充值' then m.zfe else 0 end as czje,"
                       "case when m.flmc in ('充值','补卡') then 0 else m.kje end as kfje,m.bcxfe,m.zfe,m.bcjf,m.czy,"
                       "a.hylx,a.khcode,b.khmc from hyxfmx m left join hykjl a on m.hy_no=a.hy_no "
                       "left join khinfo b on a.khcode=b.khcode");
    // The customer filter works on the name wrapped in coalesce, because the left joins give a
    // null name when the card or the customer row is missing.
    q.filters = {listfilters::fragment(QStringLiteral("edthyh"), QStringLiteral("会员卡号："), QStringLiteral("hy_no")),
                 listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："),
                                       QStringLiteral("coalesce(khmc,'')")),
                 ListFilter::choice(
                     QStringLiteral("cbxflx"), QStringLiteral("类别："), QStringLiteral("xflx=:lx"),
                     {QStringLiteral("lx")},
                     {QStringLiteral("全部"), QStringLiteral("充值"), QStringLiteral("消费"), QStringLiteral("补卡")}),
                 ListFilter::dateRange(QStringLiteral("skDate1"), QStringLiteral("日期："), QStringLiteral("skDate2"),
                                       QStringLiteral("至"), QStringLiteral("sk_date"))};
    q.defaultSort = {QStringLiteral("sk_date"), true};
    q.sortableColumns = {QStringLiteral("hy_no"), QStringLiteral("sk_date"), QStringLiteral("khmc")};
    return q;
}

QueryTotals movementTotals() {
    // Rebuilds movementQuery so the totals sum the same computed columns under the same filters as
    // the list.
    return querytotals::sums(movementQuery(), QStringLiteral("记录数："),
                             {{QStringLiteral("czje"), QStringLiteral("充值金额")},
                              {QStringLiteral("kfje"), QStringLiteral("卡付金额")},
                              {QStringLiteral("bcxfe"), QStringLiteral("消费金额")},
                              {QStringLiteral("bcjf"), QStringLiteral("积分")}});
}

SqlTable card(const Db& db, const QString& hyNo) {
    // The number is trimmed here, and the status text is derived as in cardQuery.
    return db.select(QStringLiteral("select a.hy_no,a.hylx,a.khcode,b.khmc,a.hykje,a.hyljjf,"
                                    "case when coalesce(a.hybj,0)=0 then '正常' else '停用' end as hyzt "
                                    "from hykjl a left join khinfo b on a.khcode=b.khcode where a.hy_no=:hyh"),
                     {{QStringLiteral("hyh"), hyNo.trimmed()}});
}

SqlTable movements(const Db& db, const QString& hyNo) {
    return db.select(QStringLiteral("select sk_date,ck_no,flmc,bcxfe,kje,zfe,bcjf,czy from hyxfmx where hy_no=:hyh "
                                    "order by sk_date desc"),
                     {{QStringLiteral("hyh"), hyNo}});
}

QStringList usableCardsOf(const Db& db, const QString& khcode) {
    // A null block flag counts as usable. Numbers are ordered by hy_no.
    const SqlTable t =
        db.select(QStringLiteral("select hy_no from hykjl where khcode=:khh and coalesce(hybj,0)=0 order by hy_no"),
                  {{QStringLiteral("khh"), khcode}});
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.text(i, QStringLiteral("hy_no"));
    return out;
}

}  // namespace cards
