/*
 * Builds the ledger's order-list query and reads the settings and rows the ledger shows around it.
 * listQuery joins each order to its customer's qqcode and adds the text filters, the category
 * choice and the reception date range. It also adds one check filter per state box from
 * stateBoxes, binding each state text as a fixed parameter. defaultDays and defaultStart give the
 * start of the date range; stateColours and colourOf turn the softsetup colours into a colour per
 * order state; categoryChoices fills the category filter. issuedParts, order and
 * pickUpReminderSentAt read the chosen order's parts, row and reminder time by its wx_no.
 */
#include "repair/ledger.h"
#include "app/color_text.h"
#include "app/list_filters.h"
#include "repair/order_states.h"

namespace ledger {

const QList<StateBox>& stateBoxes() {
    // Built once on first call and shared by every caller; the texts come from orderStateText, so
    // the boxes match what wxjd stores.
    static const QList<StateBox> boxes = {
        {QStringLiteral("chkzx"), repair::orderStateText(repair::OrderState::InRepair)},
        {QStringLiteral("chkyj"), repair::orderStateText(repair::OrderState::Settled)},
        {QStringLiteral("chkzf"), repair::orderStateText(repair::OrderState::Void)},
    };
    return boxes;
}

ListQuery listQuery() {
    ListQuery q;
    // The customer's QQ number comes along for the list's contact menu.
    q.from = QStringLiteral("select a.*, b.qqcode from wx_receive a left join khinfo b on a.khcode=b.khcode");
    q.filters = {
        listfilters::fragment(QStringLiteral("edtwxdh"), QStringLiteral("维修单号："), QStringLiteral("wx_no")),
        listfilters::fragment(QStringLiteral("edtcp"), QStringLiteral("车 牌 号："), QStringLiteral("cpcode")),
        ListFilter::choice(QStringLiteral("cbwxfl"), QStringLiteral("维修分类："), QStringLiteral("flmc=:wxfl"),
                           {QStringLiteral("wxfl")}, {}),
        // The reception time is stored as "yyyy-mm-dd hh:mm:ss".
        ListFilter::dateRange(QStringLiteral("Date1"), QStringLiteral("接待日期："), QStringLiteral("Date2"),
                              QStringLiteral("至"), QStringLiteral("wx_date")),
        listfilters::fragment(QStringLiteral("edtcx"), QStringLiteral("车 型："), QStringLiteral("model")),
        listfilters::fragment(QStringLiteral("edtvin"), QStringLiteral("VIN码："), QStringLiteral("vincode")),
        listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc")),
    };
    // A state box left unticked leaves its orders out; the state texts are
    // the program's own, bound like every other value.
    for (const StateBox& box : stateBoxes()) {
        // Each box gets its own parameter, e.g. chkyj binds jd_chkyj to the 已结 text, so its
        // condition reads wxjd<>:jd_chkyj and no two boxes share a name.
        const QString param = QStringLiteral("jd_") + box.name;
        ListFilter f = ListFilter::check(box.name, box.state, QStringLiteral("wxjd<>:") + param, true);
        // All three boxes start ticked, so the first query lists orders in every state.
        f.initiallyChecked = true;
        q.fixedParams.insert(param, box.state);
        q.filters << f;
    }
    q.keyColumns = {QStringLiteral("wx_no")};
    q.defaultSort = {QStringLiteral("wx_date"), false};
    return q;
}

int defaultDays(const Db& db) {
    const QVariant days = db.scalar(QStringLiteral("select tzts from softsetup"));
    // A null result falls back to 7; otherwise the stored value is the day count, e.g. 30 starts
    // the range 30 days back.
    return days.isNull() ? 7 : days.toInt();
}

// With 7 days and today the 10th of a month, the range starts on the 3rd.
QDate defaultStart(const Db& db, const QDate& today) { return today.addDays(-defaultDays(db)); }

StateColours stateColours(const Db& db) {
    const SqlTable t = db.select(QStringLiteral("select zx, yj, zf from softsetup"));
    // Without a softsetup row, no state has a colour.
    if (t.isEmpty())
        return {};
    // Only the first softsetup row is read, one column per state.
    return {colortext::toRgb(t.text(0, QStringLiteral("zx"))), colortext::toRgb(t.text(0, QStringLiteral("yj"))),
            colortext::toRgb(t.text(0, QStringLiteral("zf")))};
}

std::optional<unsigned> colourOf(const StateColours& colours, const QString& wxjd) {
    // Unknown or empty texts get no colour; 竣工 and 待结 have no setting, so the default branch gives
    // them none too.
    const std::optional<repair::OrderState> s = repair::orderStateFromText(wxjd);
    if (!s)
        return std::nullopt;
    switch (*s) {
    case repair::OrderState::InRepair: return colours.inRepair;
    case repair::OrderState::Settled: return colours.settled;
    case repair::OrderState::Void: return colours.voided;
    default: return std::nullopt;
    }
}

QStringList categoryChoices(const Db& db) {
    // The empty first entry is the choice that lists every category.
    QStringList entries{QString()};
    const SqlTable t = db.select(QStringLiteral("select fldm, flmc from wxdfl order by fldm, flmc"));
    // Empty names are skipped, and a repeated name is kept once in fldm-then-flmc order, e.g. rows
    // (01, A), (02, A), (03, B) give empty, A, B.
    for (int i = 0; i < t.rowCount(); ++i)
        if (!t.text(i, QStringLiteral("flmc")).isEmpty() && !entries.contains(t.text(i, QStringLiteral("flmc"))))
            entries << t.text(i, QStringLiteral("flmc"));
    return entries;
}

SqlTable issuedParts(const Db& db, const QString& wxNo) {
    SqlTable t = db.select(QStringLiteral("select a.ll_no,a.pjcode,a.pjname,a.llqty,a.units,a.llprice,a.lljine,a.parea,"
                                          " b.jbr from pjllmx a,pjllmxsum b where a.ll_no=b.ll_no and b.wx_no=:wxdh"
                                          " order by a.ll_no, a.pjcode"),
                           {{"wxdh", wxNo}});
    // The total line: the amounts added as money, empty when nothing was issued.
    QVariant total;
    // Summed as Decimal so the cents add exactly, then rounded to two places; e.g. 12.50 and -2.25
    // give 10.25.
    if (!t.isEmpty()) {
        Decimal sum;
        for (int i = 0; i < t.rowCount(); ++i)
            sum = sum + t.decimal(i, QStringLiteral("lljine"));
        total = QVariant::fromValue(sum.round2());
    }
    // When the query reports no columns, the fixed list is set so the total row still has one cell
    // per column.
    if (t.columns.isEmpty())
        t.columns = QStringList{QStringLiteral("ll_no"),  QStringLiteral("pjcode"), QStringLiteral("pjname"),
                                QStringLiteral("llqty"),  QStringLiteral("units"),  QStringLiteral("llprice"),
                                QStringLiteral("lljine"), QStringLiteral("parea"),  QStringLiteral("jbr")};
    // The total row: the caption under ll_no, the total as a double under lljine (null when
    // nothing was issued), null under llqty and llprice, and an empty string in every other
    // column.
    QVariantList totalRow;
    for (const QString& c : t.columns)
        totalRow << (c == QStringLiteral("ll_no") ? QVariant(msg::partsTotal())
                     : c == QStringLiteral("lljine")
                         ? (total.isValid() ? QVariant(total.value<Decimal>().toDouble()) : QVariant())
                     : (c == QStringLiteral("llqty") || c == QStringLiteral("llprice")) ? QVariant()
                                                                                        : QVariant(QString()));
    t.rows << totalRow;
    return t;
}

QVariantMap order(const Db& db, const QString& wxNo) {
    const SqlTable t = db.select(QStringLiteral("select * from wx_receive where wx_no=:wx"), {{"wx", wxNo}});
    // Only the first row is used; a missing order gives an empty map.
    return t.isEmpty() ? QVariantMap() : t.rowMap(0);
}

QString pickUpReminderSentAt(const Db& db, const QString& wxNo) {
    // A null dxdate reads as an empty string after toString and trimmed.
    return db.scalar(QStringLiteral("select dxdate from wx_receive where wx_no=:dh"), {{QStringLiteral("dh"), wxNo}})
        .toString()
        .trimmed();
}

}  // namespace ledger
