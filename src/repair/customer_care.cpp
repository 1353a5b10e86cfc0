/*
 * Provides the data side of customer care for repair orders: follow-ups of settled orders,
 * appointments, complaints and their handling. Each list is a ListQuery, paired with a totals
 * function that counts the same filtered rows, and each entry has a check and a posting function
 * that writes one record inside posting::run under a drawn number (HF, YY or TS). Follow-ups and
 * complaints copy the order's vehicle, customer and settlement from wx_receive joined with
 * wx_expense through copiedOrder. Flags move rows between lists: a follow-up clears the order's
 * hfbj, an appointment made from a follow-up clears that follow-up's hfbj, and handling clears
 * tsbj on an open complaint only.
 */
#include "repair/customer_care.h"

#include "app/list_filters.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "repair/order_states.h"

namespace care {

namespace {

// Two date fields, derq1 and derq2, joined by 至, restrict `column` to a range. Every dated list
// here uses these same control names.
ListFilter dates(const char* caption, const char* column) {
    return ListFilter::dateRange(QStringLiteral("derq1"), QString::fromUtf8(caption), QStringLiteral("derq2"),
                                 QStringLiteral("至"), QLatin1String(column));
}

// A mileage stored as text ("12000", "" or a stray word) as a whole number
// the engine compares numerically; text that is no number counts as 0.
QString mileageOf(const char* column) {
    // The isnumeric test is compared with -1 as its true value. For example, '12000' becomes
    // 12000, while '' or a word becomes 0.
    return QStringLiteral("case when isnumeric(%1)=-1 then cast(trim(%1) as numeric) else 0 end")
        .arg(QLatin1String(column));
}

// The wxjd text of a settled order. Each query that needs settled orders binds it as a parameter
// rather than writing it into the SQL.
QString settled() { return repair::orderStateText(repair::OrderState::Settled); }

// Counts over the rows a list's filters select, in one statement.
SqlTable countsOf(const Db& db, const ListQuery& q, const ListFilterValues& values, const QString& columns) {
    // The list's own filtered statement becomes a subquery aliased c, so `columns` aggregates
    // exactly the rows the list shows, with the same parameters.
    const SqlStatement s = q.filtered(values);
    return db.select(QStringLiteral("select %1 from (%2) c").arg(columns, s.sql), s.params);
}

// Reads the first row only, which suits the one-row results used here.
QString text(const SqlTable& t, const char* column) { return t.text(0, QLatin1String(column)); }

// The settled order a follow-up or a complaint copies, read under the lock;
// `condition` narrows it further (empty when the order only has to exist).
SqlTable settledOrder(const Db& db, const QString& wxNo, const QString& condition = {}) {
    // `condition` is appended after the where clause, so it must begin with " and ". The inner
    // join means an order without a wx_expense row is never found.
    return db.select(QStringLiteral("select a.*,b.js_date,b.sjjine from wx_receive a join wx_expense b "
                                    "on b.wx_no=a.wx_no where a.wx_no=:wxh") +
                         condition,
                     {{QStringLiteral("wxh"), wxNo}});
}

// The order's vehicle, customer and settlement as a follow-up and a
// complaint store them, bound as :cph, :cx, :vin, :fdj, :khm, :lxr, :dh,
// :wxrq, :jsrq and :je; `number` under `numberParam`.
SqlParams copiedOrder(const SqlTable& o, const QString& numberParam, const QString& number) {
    // The ureturn and userts inserts both use these parameter names, so each starts from this map
    // and adds its own. The amount is bound as a Decimal.
    return {{numberParam, number},
            {QStringLiteral("cph"), text(o, "cpcode")},
            {QStringLiteral("cx"), text(o, "model")},
            {QStringLiteral("vin"), text(o, "vincode")},
            {QStringLiteral("fdj"), text(o, "fdjcode")},
            {QStringLiteral("khm"), text(o, "khmc")},
            {QStringLiteral("lxr"), text(o, "lxr1")},
            {QStringLiteral("dh"), text(o, "lxphone1")},
            {QStringLiteral("wxrq"), o.value(0, QStringLiteral("wx_date"))},
            {QStringLiteral("jsrq"), o.value(0, QStringLiteral("js_date"))},
            {QStringLiteral("je"), QVariant::fromValue(o.decimal(0, QStringLiteral("sjjine")))}};
}

}  // namespace

// ------------------------------------------------------------ follow-ups

int serviceInterval(const Db& db) { return db.scalar(QStringLiteral("select bylc from softcheck")).toInt(); }

// The first entry is the all-mileages text, followed by each lc in bylc rounded to a whole number:
// 4999.6 becomes "5000".
QStringList mileageChoices(const Db& db) {
    QStringList out{msg::allMileages()};
    const SqlTable t = db.select(QStringLiteral("select lc from bylc"));
    for (int i = 0; i < t.rowCount(); ++i)
        out << QString::number(qRound64(t.number(i, QStringLiteral("lc"))));
    return out;
}

// A band ends at the entry and starts one interval below it: "10000" with interval 5000 gives 5000
// to 10000. Text that is not a whole number, such as the all-mileages entry, gives the default
// band.
MileageBand bandOf(const QString& entry, int interval) {
    bool ok = false;
    const qint64 to = entry.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    return {to - interval, to};
}

// Lists settled orders still flagged for follow-up (hfbj=1), with lcs as the numeric mileage. lcjg
// is fixed to the interval, so the band's lower bound is computed in SQL: lc1 = lc2 = 10000 with
// interval 5000 keeps lcs above 5000 and up to 10000.
ListQuery followUpQuery(int interval) {
    ListQuery q;
    q.from = QStringLiteral("select a.cpcode,a.model,a.khmc,a.lxr1,a.lxphone1,a.bclc,a.wx_date,a.wx_no,b.js_date,"
                            "b.sjjine,a.recname,a.vincode,a.fdjcode,a.khcode,%1 as lcs "
                            "from wx_receive a join wx_expense b on b.wx_no=a.wx_no where a.hfbj=1 and a.wxjd=:yj")
                 .arg(mileageOf("a.bclc"));
    q.fixedParams = {{QStringLiteral("yj"), settled()}, {QStringLiteral("lcjg"), interval}};
    ListFilter band =
        ListFilter::choice(QStringLiteral("cblc"), QStringLiteral("里程段："),
                           QStringLiteral("lcs>cast(:lc1 as integer)-:lcjg and lcs<=cast(:lc2 as integer)"),
                           {QStringLiteral("lc1"), QStringLiteral("lc2")}, {msg::allMileages()});
    q.filters = {listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车牌号："), QStringLiteral("cpcode")),
                 listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc")),
                 listfilters::fragment(QStringLiteral("edtdph"), QStringLiteral("底盘号："), QStringLiteral("vincode")),
                 dates("结算日期：", "js_date"), band};
    q.keyColumns = {QStringLiteral("wx_no")};
    q.defaultSort = {QStringLiteral("js_date"), false};
    return q;
}

QueryTotals followUpTotals(int interval) {
    return [interval](const Db& db, const ListFilterValues& values) {
        // Counts the rows that the follow-up list's current filters select.
        const SqlTable t = countsOf(db, followUpQuery(interval), values, QStringLiteral("count(*) as n"));
        return QStringLiteral("需回访用户：%1 个。").arg(text(t, "n"));
    };
}

// The settlement time may arrive as a date-time or as text. The full "yyyy-MM-dd HH:mm:ss" form is
// tried first, then the date alone at midnight. Overdue means more than three days have passed, so
// an order settled at noon becomes overdue just after noon three days later. A value that parses
// neither way is never overdue.
bool followUpOverdue(const QVariant& settledAt, const QDateTime& now) {
    QDateTime at = settledAt.toDateTime();
    if (!at.isValid()) {
        const QString s = settledAt.toString().trimmed();
        at = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid())
            at = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    }
    return at.isValid() && at.addDays(3) < now;
}

Outcome checkFollowUp(const FollowUpDraft& d) {
    return d.visitor.trimmed().isEmpty() ? Outcome::failure(msg::visitorRequired()) : Outcome::success();
}

Posted<QString> completeFollowUp(Database& db, const FollowUpDraft& d) {
    if (Outcome o = checkFollowUp(d); !o)
        return Posted<QString>::failure(o.message);
    // Any satisfaction other than the dissatisfied text counts as satisfied. myd therefore holds
    // one of the two texts, and bj is 1 only for a dissatisfied follow-up.
    const bool happy = d.satisfaction != msg::dissatisfied();
    return posting::run(db, msg::followUpFailed(), [&]() -> Posted<QString> {
        // The order's own row is the source, read under the lock: a second
        // workstation that followed it up first leaves nothing to do.
        const SqlTable o = settledOrder(db, d.wxNo, QStringLiteral(" and a.hfbj=1"));
        if (o.isEmpty())
            return Posted<QString>::failure(msg::orderGone());
        // The number is drawn only once the order has been found, inside the same posting.
        const QString number = takeDocumentNumber(db, QStringLiteral("HF"));
        SqlParams p = copiedOrder(o, QStringLiteral("hfh"), number);
        // hfrq is the time the follow-up was opened, not the time of posting. The customer code
        // and reception name come from the order row, not from the draft.
        p.insert({{QStringLiteral("wxh"), d.wxNo},
                  {QStringLiteral("hfrq"), sqltext::dateTimeText(d.openedAt)},
                  {QStringLiteral("khh"), text(o, "khcode")},
                  {QStringLiteral("hfry"), d.visitor.trimmed()},
                  {QStringLiteral("yj"), d.opinion},
                  {QStringLiteral("nr"), d.content},
                  {QStringLiteral("jg"), d.result},
                  {QStringLiteral("jdy"), text(o, "recname")},
                  {QStringLiteral("my"), happy ? msg::satisfied() : msg::dissatisfied()},
                  {QStringLiteral("bj"), happy ? 0 : 1}});
        db.exec(QStringLiteral("insert into ureturn(hf_no,hf_date,wx_no,cpcode,model,khcode,khmc,lxr1,"
                               "lxphone1,hfr,khyj,hfnr,hfjg,wx_date,js_date,sjjine,recname,myd,vincode,"
                               "fdjcode,hfbj) values(:hfh,:hfrq,:wxh,:cph,:cx,:khh,:khm,:lxr,:dh,:hfry,"
                               ":yj,:nr,:jg,:wxrq,:jsrq,:je,:jdy,:my,:vin,:fdj,:bj)"),
                p);
        // Clearing hfbj takes the order off the follow-up list. A later follow-up of the same
        // order then finds no order and is refused.
        db.exec(QStringLiteral("update wx_receive set hfbj=0 where wx_no=:wxh"), {{QStringLiteral("wxh"), d.wxNo}});
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------- appointments

Outcome checkAppointment(const AppointmentDraft& d) {
    // content and booker are tested as entered, while khcode is trimmed. A vehicle counts as
    // picked once it has a customer code.
    if (d.content.isEmpty() || d.booker.isEmpty() || !d.arrival.isValid())
        return Outcome::failure(msg::appointmentRequired());
    if (d.khcode.trimmed().isEmpty())
        return Outcome::failure(msg::pickVehicle());
    return Outcome::success();
}

Posted<QString> makeAppointment(Database& db, const AppointmentDraft& d) {
    if (Outcome o = checkAppointment(d); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, msg::followUpFailed(), [&]() -> Posted<QString> {
        const QString number = takeDocumentNumber(db, QStringLiteral("YY"));
        db.exec(QStringLiteral("insert into useryy(yy_no,yy_date,khmc,lxr1,lxphone1,cpcode,khcode,hf_no,yynr,"
                               "dz_date,model,wx_no,yyr,yybj) values(:yyh,:yyrq,:khm,:lxr,:dh,:cph,:khh,:hfh,"
                               ":nr,:dzrq,:cx,:wxh,:ry,:bj)"),
                {{QStringLiteral("yyh"), number},
                 {QStringLiteral("yyrq"), sqltext::dateTimeText(d.openedAt)},
                 {QStringLiteral("khm"), d.customer.trimmed()},
                 {QStringLiteral("lxr"), d.contact.trimmed()},
                 {QStringLiteral("dh"), d.phone.trimmed()},
                 {QStringLiteral("cph"), d.plate.trimmed()},
                 {QStringLiteral("khh"), d.khcode.trimmed()},
                 {QStringLiteral("hfh"), d.followUpNo},
                 {QStringLiteral("nr"), d.content},
                 {QStringLiteral("dzrq"), sqltext::dateText(d.arrival)},
                 {QStringLiteral("cx"), d.model.trimmed()},
                 {QStringLiteral("wxh"), d.wxNo},
                 {QStringLiteral("ry"), d.booker},
                 {QStringLiteral("bj"), 1}});
        // An appointment made from a follow-up closes that follow-up (hfbj=0) and links it through
        // yy_no. Without a follow-up number, only the appointment is written.
        if (!d.followUpNo.isEmpty())
            db.exec(QStringLiteral("update ureturn set hfbj=0,yy_no=:yyh where hf_no=:hfh"),
                    {{QStringLiteral("yyh"), number}, {QStringLiteral("hfh"), d.followUpNo}});
        return Posted<QString>::success(number);
    });
}

ListQuery appointmentQuery() {
    ListQuery q;
    // sjdz_date is the earliest reception of the same plate whose wx_date is not before the first
    // ten characters of yy_date, so a reception later on the appointment day still counts. An
    // empty plate never matches.
    q.from = QStringLiteral("select y.*,(select min(r.wx_date) from wx_receive r where r.cpcode=y.cpcode "
                            "and r.cpcode<>'' and r.wx_date>=substr(y.yy_date,1,10)) as sjdz_date from useryy y");
    q.filters = {
        listfilters::fragment(QStringLiteral("edtyydh"), QStringLiteral("预约单号："), QStringLiteral("yy_no")),
        listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc")),
        listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车 牌 号："), QStringLiteral("cpcode")),
        dates("预约日期：", "yy_date")};
    q.keyColumns = {QStringLiteral("yy_no")};
    return q;
}

QueryTotals appointmentTotals() {
    return [](const Db& db, const ListFilterValues& values) {
        const SqlTable t =
            countsOf(db, appointmentQuery(), values, QStringLiteral("count(*) as n,count(sjdz_date) as dz"));
        // count(sjdz_date) counts only appointments with an arrival: 10 appointments with 7
        // arrivals show 7 arrived and 3 not arrived.
        const int n = t.value(0, QStringLiteral("n")).toInt();
        const int arrived = t.value(0, QStringLiteral("dz")).toInt();
        return QStringLiteral("预约客户：%1 个，其中到站客户：%2 个，未到站客户：%3 个")
            .arg(n)
            .arg(arrived)
            .arg(n - arrived);
    };
}

// Vehicles with their owners. The inner join lists only vehicles whose khcode exists in khinfo.
ListQuery vehiclePickerQuery() {
    ListQuery q;
    q.from = QStringLiteral("select a.cpcode,a.model,a.vincode,a.fdjcode,a.mileage,b.khcode,b.khmc,b.lxr1,b.lxphone1 "
                            "from carinfo a join khinfo b on a.khcode=b.khcode");
    q.filters = {listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车牌号："), QStringLiteral("cpcode"))};
    q.keyColumns = {QStringLiteral("cpcode")};
    return q;
}

ListQuery serviceDueQuery(int interval, const QDate& lastBefore) {
    // Each vehicle's last settled service is looked up for that vehicle
    // alone (through the orders' plate index), so a page of vehicles in
    // plate order is read without first grouping every order of the shop.
    // Whether a vehicle is due asks its orders once for both the mileage
    // and the date; the two shown values are asked only for the rows read.
    const auto orders = [](const char* state) {
        // Each call yields the FROM and WHERE clauses for one vehicle's settled orders, ending in
        // a parameter named by `state`. The three subqueries bind yj, yj2 and yj3, and all three
        // are set to the settled text.
        return QStringLiteral("from wx_receive a join wx_expense b on b.wx_no=a.wx_no "
                              "where a.cpcode=c.cpcode and a.wxjd=:") +
               QLatin1String(state);
    };
    const QString lastDate = QStringLiteral("(select max(b.js_date) ") + orders("yj") + QLatin1Char(')');
    const QString lastMileage = QStringLiteral("(select max(%1) ").arg(mileageOf("a.bclc")) + orders("yj2") +
                                QLatin1Char(')');
    // due is 1 when the vehicle's mileage has reached the last settled mileage plus the interval,
    // or its last settlement is before `lastBefore`. For example, last 20000, interval 5000 and
    // mileage 25000 is due. With no settled order, max(js_date) is null, so the vehicle is due
    // only by mileage, counted from 0.
    const QString due = QStringLiteral("(select case when c.mileage>=coalesce(max(%1),0)+:jg3 "
                                       "or max(b.js_date)<:before then 1 else 0 end ")
                            .arg(mileageOf("a.bclc")) +
                        orders("yj3") + QStringLiteral(")=1");
    ListQuery q;
    // Every listed vehicle passed one of the two tests, so reason reads 里程到期 when the mileage test
    // holds and 时间到期 otherwise. next_lc is the last mileage plus the interval.
    q.from =
        QStringLiteral("select s.cpcode,s.model,s.vincode,s.fdjcode,s.mileage,s.khcode,s.khmc,s.lxr1,s.lxphone1,"
                       "s.last_date,coalesce(s.last_lc,0) as last_lc,coalesce(s.last_lc,0)+:jg as next_lc,"
                       "case when s.mileage>=coalesce(s.last_lc,0)+:jg2 then '里程到期' else '时间到期' end as reason "
                       "from (select c.cpcode,c.model,c.vincode,c.fdjcode,c.mileage,k.khcode,k.khmc,k.lxr1,"
                       "k.lxphone1,%1 as last_date,%2 as last_lc "
                       "from carinfo c join khinfo k on k.khcode=c.khcode where %3) s")
            .arg(lastDate, lastMileage, due);
    // jg, jg2 and jg3 carry the same interval, one for each place it is used.
    q.fixedParams = {{QStringLiteral("jg"), interval},   {QStringLiteral("jg2"), interval},
                     {QStringLiteral("jg3"), interval},  {QStringLiteral("yj"), settled()},
                     {QStringLiteral("yj2"), settled()}, {QStringLiteral("yj3"), settled()},
                     {QStringLiteral("before"), sqltext::dateText(lastBefore)}};
    q.filters = {
        listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车牌号："), QStringLiteral("cpcode")),
        listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc"))};
    q.keyColumns = {QStringLiteral("cpcode")};
    return q;
}

// ------------------------------------------------------------ complaints

Outcome checkComplaint(const ComplaintDraft& d) {
    // First a content and either a plate or an order number are required, then an order number and
    // a customer code. A plate alone passes the first test but is refused as no vehicle picked.
    if (d.content.isEmpty() || (d.plate.isEmpty() && d.wxNo.isEmpty()))
        return Outcome::failure(msg::complaintRequired());
    if (d.wxNo.isEmpty() || d.khcode.trimmed().isEmpty())
        return Outcome::failure(msg::pickVehicle());
    return Outcome::success();
}

Posted<QString> enterComplaint(Database& db, const ComplaintDraft& d) {
    if (Outcome o = checkComplaint(d); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, msg::complaintFailed(), [&]() -> Posted<QString> {
        // No condition is added, so any order with an expense row can take a complaint, including
        // one already followed up.
        const SqlTable o = settledOrder(db, d.wxNo);
        if (o.isEmpty())
            return Posted<QString>::failure(msg::complaintRequired());
        const QString number = takeDocumentNumber(db, QStringLiteral("TS"));
        SqlParams p = copiedOrder(o, QStringLiteral("tsh"), number);
        p.insert({{QStringLiteral("wxh"), d.wxNo},
                  {QStringLiteral("nr"), d.content},
                  {QStringLiteral("tsrq"), d.complainedAt.trimmed()},
                  {QStringLiteral("khh"), d.khcode.trimmed()},
                  {QStringLiteral("bj"), 1}});
        db.exec(QStringLiteral("insert into userts(ts_no,cpcode,model,vincode,fdjcode,khmc,lxr1,lxphone1,"
                               "wx_no,wx_date,js_date,sjjine,tsnr,ts_date,khcode,tsbj) values(:tsh,:cph,"
                               ":cx,:vin,:fdj,:khm,:lxr,:dh,:wxh,:wxrq,:jsrq,:je,:nr,:tsrq,:khh,:bj)"),
                p);
        return Posted<QString>::success(number);
    });
}

Outcome checkHandling(const HandlingDraft& d) {
    return d.plan.isEmpty() ? Outcome::failure(msg::planRequired()) : Outcome::success();
}

Outcome handleComplaint(Database& db, const HandlingDraft& d) {
    if (Outcome o = checkHandling(d); !o)
        return o;
    return posting::run(db, msg::handlingFailed(), [&]() -> Outcome {
        // tsbj=1 in the where clause makes handling happen once. An already handled complaint or
        // an unknown number updates no row and gives the already-handled message.
        const int n = db.exec(QStringLiteral("update userts set tscl=:cl,tsremark=:bz,cl_date=:rq,tsbj=0 "
                                             "where ts_no=:dh and tsbj=1"),
                              {{QStringLiteral("cl"), d.plan},
                               {QStringLiteral("bz"), d.remark},
                               {QStringLiteral("rq"), sqltext::dateText(d.handledOn)},
                               {QStringLiteral("dh"), d.tsNo}});
        return n == 1 ? Outcome::success() : Outcome::failure(msg::alreadyHandled());
    });
}

ListQuery complaintQuery() {
    ListQuery q;
    // The reception name comes from the order when the complaint has one. t.wx_no<>'' keeps empty
    // numbers from matching, and the left join still lists a complaint without an order, with no
    // name.
    q.from = QStringLiteral("select t.*,r.recname from userts t left join wx_receive r on r.wx_no=t.wx_no "
                            "and t.wx_no<>''");
    q.filters = {
        listfilters::fragment(QStringLiteral("edttsdh"), QStringLiteral("投诉单号："), QStringLiteral("ts_no")),
        listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车 牌 号："), QStringLiteral("cpcode")),
        listfilters::fragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), QStringLiteral("khmc")),
        dates("投诉日期：", "ts_date"),
        ListFilter::check(QStringLiteral("chc"), QStringLiteral("只查询未处理的投诉"), QStringLiteral("tsbj=1"))};
    q.keyColumns = {QStringLiteral("ts_no")};
    return q;
}

QueryTotals complaintTotals() {
    return [](const Db& db, const ListFilterValues& values) {
        const SqlTable t =
            countsOf(db, complaintQuery(), values,
                     QStringLiteral("count(*) as n,coalesce(sum(case when tsbj=1 then 1 else 0 end),0) as wcl"));
        const int n = t.value(0, QStringLiteral("n")).toInt();
        const int open = t.value(0, QStringLiteral("wcl")).toInt();
        return QStringLiteral("投诉客户：%1 个，其中处理：%2 个，未处理：%3 个。").arg(n).arg(n - open).arg(open);
    };
}

// Settled orders that a complaint can be entered against, found by plate.
ListQuery complaintOrderQuery() {
    ListQuery q;
    q.from = QStringLiteral("select a.cpcode,a.khmc,a.wx_no,a.recname,b.js_date,b.sjjine,a.model,a.vincode,a.fdjcode,"
                            "a.lxr1,a.lxphone1,a.wx_date,a.khcode from wx_receive a join wx_expense b "
                            "on b.wx_no=a.wx_no where a.wxjd=:yj");
    q.fixedParams = {{QStringLiteral("yj"), settled()}};
    q.filters = {listfilters::fragment(QStringLiteral("edtcph"), QStringLiteral("车牌号："), QStringLiteral("cpcode"))};
    q.keyColumns = {QStringLiteral("wx_no")};
    return q;
}

// The order's work items, sorted by item code.
SqlTable orderItems(const Db& db, const QString& wxNo) {
    return db.select(QStringLiteral("select xmdm,xmmc,man_haur,wxgsjine,wx_man,wxremark from wx_xmtab "
                                    "where wx_no=:wxdh order by xmdm"),
                     {{QStringLiteral("wxdh"), wxNo}});
}

// The order's parts, sorted by part code.
SqlTable orderParts(const Db& db, const QString& wxNo) {
    return db.select(QStringLiteral("select pjcode,pjname,sl,units,wxpjdj,wxpjjine from wx_pjmx "
                                    "where wx_no=:wxdh order by pjcode"),
                     {{QStringLiteral("wxdh"), wxNo}});
}

}  // namespace care
