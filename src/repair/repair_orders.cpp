/*
 * Stores repair orders as a header row in wx_receive and item rows in wx_xmtab, and gives the
 * reception screen its checks, saves, voiding, loading, lookups and list queries. A save first
 * runs checkRequired, checkTypedFields and prepareItems on a copy of the items, with no database
 * access. It then does all of its reads and writes inside one posting::run, so the stored
 * progress, the card and the new number are judged in the same transaction that writes.
 * saveModified, storeItems and voidOrder each read the stored progress first and ask
 * repair::orderTransition whether their action is allowed from it. Item rows are never updated in
 * place: a save either inserts a new order's set or deletes the stored set and inserts the given
 * one.
 */
#include "repair/repair_orders.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "app/permissions.h"
#include "data/log.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/text_helpers.h"
#include "finance/cards.h"
#include "masterdata/lookups.h"

namespace repairorder {

namespace {

// Money and hours go to the database wrapped as a Decimal variant, not converted to double.
QVariant dec(Decimal d) { return QVariant::fromValue(d); }
// An absent hours or rate becomes a null QVariant, so the column stores NULL and load() reads it
// back as an empty optional.
QVariant optionalDec(const std::optional<Decimal>& d) { return d ? dec(*d) : QVariant(); }

const QString kInRepair = QStringLiteral("在修");
const QString kWorking = QStringLiteral("正在修理");
const QString kRequired = QStringLiteral("* 和维修项目信息为必填项。");
const QString kHoursAndMechanic = QStringLiteral("请输入工时，并指定维修人员。");

// A whole number of at most 18 digits, nothing else.
std::optional<qint64> wholeNumber(const QString& text) {
    // Surrounding blanks are allowed, so " 0012 " gives 12.
    const QString t = text.trimmed();
    // Eighteen digits at most keeps every accepted text below the qint64 maximum (19 digits), so
    // toLongLong cannot overflow; a sign, decimal point or inner blank is refused by the loop
    // below.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

// A mileage as the order stores it: a whole number of kilometres.
std::optional<qint64> mileage(const QString& text) { return wholeNumber(text); }

// A mechanic made only of blanks counts as none.
bool hasMechanic(const Item& i) { return !i.mechanic.trimmed().isEmpty(); }

// Every text is trimmed before binding. A mileage that does not parse is stored as 0: "sc" is
// bound as a number and "bc" as the text of one. The rework flag becomes the text 返修 or 正常, and
// the modified-vehicle flag becomes 1 or 0.
SqlParams headerParams(const Header& h) {
    auto t = [](const QString& s) { return s.trimmed(); };
    return {{QStringLiteral("rq"), t(h.wx_date)},
            {QStringLiteral("cp"), t(h.cpcode)},
            {QStringLiteral("vin"), t(h.vincode)},
            {QStringLiteral("fdj"), t(h.fdjcode)},
            {QStringLiteral("ys"), t(h.wxcolor)},
            {QStringLiteral("cx"), t(h.model)},
            {QStringLiteral("pp"), t(h.pinpai)},
            {QStringLiteral("khh"), t(h.khcode)},
            {QStringLiteral("khm"), t(h.khmc)},
            {QStringLiteral("dz"), t(h.kaddress)},
            {QStringLiteral("yb"), t(h.kpostalcode)},
            {QStringLiteral("lxr"), t(h.lxr1)},
            {QStringLiteral("lxdh"), t(h.lxphone1)},
            {QStringLiteral("yx"), t(h.yxyl)},
            {QStringLiteral("sj"), t(h.motorman)},
            {QStringLiteral("cz"), t(h.papercode)},
            {QStringLiteral("fl"), t(h.flmc)},
            {QStringLiteral("yw"), t(h.ywflmc)},
            {QStringLiteral("sf"), t(h.sfbzmc)},
            {QStringLiteral("gfl"), dec(h.gsfl)},
            {QStringLiteral("jdy"), t(h.recname)},
            {QStringLiteral("ywy"), t(h.ywname)},
            {QStringLiteral("sc"), mileage(h.sclc).value_or(0)},
            {QStringLiteral("bc"), QString::number(mileage(h.bclc).value_or(0))},
            {QStringLiteral("gz"), h.modifiedVehicle ? 1 : 0},
            {QStringLiteral("zt"), h.rework ? QStringLiteral("返修") : QStringLiteral("正常")},
            {QStringLiteral("hyh"), t(h.hy_no)}};
}

// The order's card must be one the customer may be charged to; a card the
// order already holds (`stored`) stays acceptable though it was blocked since.
Outcome checkCard(const Db& db, const Header& h, const QString& stored = QString()) {
    // An empty card means the order is charged to no card and always passes. The usable-card
    // lookup is only queried when the card is neither empty nor the stored one.
    const QString card = h.hy_no.trimmed();
    // The comparison with `stored` lets a modify keep a card that the customer can no longer use.
    // saveNew passes no stored card, so a new order must use a card that is currently usable.
    if (card.isEmpty() || card == stored || cards::usableCardsOf(db, h.khcode.trimmed()).contains(card))
        return Outcome::success();
    return Outcome::failure(QStringLiteral("会员卡号%1不是该客户可用的会员卡。").arg(card));
}

void insertItems(const Db& db, const QString& wxNo, const QList<Item>& items) {
    // Rows are inserted in list order, and storedItems reads them back by rowid in that same
    // order.
    for (const Item& i : items) {
        // wxmancode is always written empty. Blank dispatch or completion times are stored as NULL
        // rather than as an empty text.
        db.exec(QStringLiteral("insert into wx_xmtab(wx_no,xmdm,xmmc,man_haur,gsfl,wxgsjine,wx_man,wxmancode,\n"
                               "wxpg_date,wxwg_date,dxwxjd,wxremark) values(:wx,:dm,:mc,:gs,:fl,:je,:man,:mandm,\n"
                               ":pg,:wg,:jd,:bz)"),
                {{QStringLiteral("wx"), wxNo},
                 {QStringLiteral("dm"), i.xmdm.trimmed()},
                 {QStringLiteral("mc"), i.xmmc.trimmed()},
                 {QStringLiteral("gs"), optionalDec(i.hours)},
                 {QStringLiteral("fl"), optionalDec(i.rate)},
                 {QStringLiteral("je"), dec(i.amount)},
                 {QStringLiteral("man"), i.mechanic.trimmed()},
                 {QStringLiteral("mandm"), QString()},
                 {QStringLiteral("pg"), i.dispatchTime.isEmpty() ? QVariant() : QVariant(i.dispatchTime)},
                 {QStringLiteral("wg"), i.completionTime.isEmpty() ? QVariant() : QVariant(i.completionTime)},
                 {QStringLiteral("jd"), i.progress},
                 {QStringLiteral("bz"), i.remark.trimmed()}});
    }
}

void replaceItems(const Db& db, const QString& wxNo, const QList<Item>& items) {
    // This is the whole-set replacement: rows the screen removed disappear, and every kept row is
    // written again with the code it now carries.
    db.exec(QStringLiteral("delete from wx_xmtab where wx_no=:wx"), {{QStringLiteral("wx"), wxNo}});
    insertItems(db, wxNo, items);
}

// The order's progress read under the write lock; empty when it is gone.
QString storedProgress(const Db& db, const QString& wxNo) {
    // A missing row gives an invalid QVariant and therefore an empty text. A stored blank progress
    // also trims to empty, so callers treat such an order as gone.
    const QVariant v =
        db.scalar(QStringLiteral("select wxjd from wx_receive where wx_no=:wx"), {{QStringLiteral("wx"), wxNo}});
    return v.isValid() ? v.toString().trimmed() : QString();
}

// This fixed text form is the one dispatch and reception times are stored in. It is built once per
// save, so every item gets the same instant.
QString nowText(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace

// Example: 1.5 hours at 80 gives 120.00.
Decimal labourAmount(Decimal hours, Decimal rate) { return Decimal::productRound2(hours, rate); }

void recomputeLabour(Item& item, Decimal orderRate) {
    // A row's own rate is kept. Only a row without one takes the order's rate, and it keeps that
    // rate on later calls even if the order's rate changes.
    if (!item.rate)
        item.rate = orderRate;
    // Without hours the amount is a zero Decimal, even though the rate has just been filled.
    item.amount = item.hours ? labourAmount(*item.hours, *item.rate) : Decimal();
}

void resetLabour(QList<Item>& items, Decimal orderRate) {
    for (Item& i : items) {
        // Unlike recomputeLabour, this overwrites the rate of every row, including rows that had
        // their own. The product is left unrounded, so 2.5 × 33.33 stays 83.325.
        i.rate = orderRate;
        i.amount = i.hours ? *i.hours * orderRate : Decimal();
    }
}

Totals totals(const QList<Item>& items) {
    Totals t;
    // The count includes every row given, even nameless ones that assignItemCodes would drop.
    t.items = int(items.size());
    for (const Item& i : items) {
        // A row without hours adds 0 to the hours total.
        t.hours += i.hours.value_or(Decimal());
        t.labour += i.amount;
    }
    return t;
}

int nextItemCode(const QStringList& codes) {
    std::optional<qint64> greatest;
    for (const QString& c : codes)
        if (const std::optional<qint64> n = wholeNumber(c); n && (!greatest || *n > *greatest))
            greatest = n;
    // A greatest value at or above the int maximum would overflow the int result, so numbering
    // falls back to 1001. For example, "999999999999" leads to 1001.
    if (!greatest || *greatest >= 2147483647)
        return 1001;
    // Example: greatest 1002 gives 1003.
    return int(*greatest + 1);
}

int nextItemCode(const Db& db, const QString& wxNo) {
    QStringList codes;
    // The codes come from the stored rows, not from the screen, so codes typed on the screen but
    // not yet saved are not counted.
    const SqlTable rows = db.select(QStringLiteral("select xmdm from wx_xmtab where wx_no=:wx"),
                                    {{QStringLiteral("wx"), wxNo.trimmed()}});
    for (int r = 0; r < rows.rowCount(); ++r)
        codes << rows.text(r, QStringLiteral("xmdm"));
    return nextItemCode(codes);
}

CodeResult assignItemCodes(QList<Item>& items, bool newOrder, int next) {
    // Every row is checked before any changes, so a refused walk leaves the
    // grid exactly as it was.
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items.at(i);
        // Only named rows are checked; nameless rows are dropped below whatever they hold.
        if (item.xmmc.trimmed().isEmpty())
            continue;
        // The row index refers to the list as given, including skipped nameless rows. For [A,
        // blank, B without hours], the failing row is 2.
        if (!hasMechanic(item) || !item.hours)
            return {false, i, kHoursAndMechanic};
    }
    QList<Item> kept;
    // New-order example: rows [A coded 1005, B uncoded] become A=1001 and B=1002. Modify example
    // with next=1004: A keeps 1005 and B becomes 1004.
    int number = newOrder ? 1001 : next;
    // Each item is taken by value, so the renumbering happens on copies that go into `kept`.
    // `items` is only replaced once the walk is complete.
    for (Item item : items) {
        if (item.xmmc.trimmed().isEmpty())
            continue;
        if (newOrder || item.xmdm.trimmed().isEmpty())
            item.xmdm = QString::number(number++);
        kept << item;
    }
    items = kept;
    return {};
}

Outcome checkRequired(const Header& h, const QList<Item>& items) {
    // Each field counts as missing when blank after trimming. Only an empty item list fails;
    // nameless rows still count as items here.
    if (h.cpcode.trimmed().isEmpty() || h.khmc.trimmed().isEmpty() || h.bclc.trimmed().isEmpty() ||
        h.motorman.trimmed().isEmpty() || h.flmc.trimmed().isEmpty() || h.sfbzmc.trimmed().isEmpty() || items.isEmpty())
        return Outcome::failure(kRequired);
    return Outcome::success();
}

namespace {

// The item walk of a save: every row needs a mechanic and hours (checked
// all first); each gets its amount and the progress of a saved order.
Outcome prepareItems(QList<Item>& items, const QDateTime& now, bool newOrder, Decimal orderRate) {
    // Unlike assignItemCodes, nameless rows are checked too, so a leftover blank row refuses the
    // save.
    for (const Item& i : items)
        if (!hasMechanic(i) || !i.hours)
            return Outcome::failure(kHoursAndMechanic);
    const QString time = nowText(now);
    for (Item& i : items) {
        // An item's amount is recomputed from its hours and its own or the order's rate, never
        // taken from the screen.
        recomputeLabour(i, orderRate);
        i.progress = kWorking;
        // On a new order every row is stamped with `now`. On a modify, a row that already had a
        // dispatch time is stamped again with `now`, and a row without one stays empty.
        if (newOrder || !i.dispatchTime.trimmed().isEmpty())
            i.dispatchTime = time;
        else
            i.dispatchTime.clear();
        // A save always clears completion, matching the progress reset to 正在修理 above.
        i.completionTime.clear();
    }
    return Outcome::success();
}

// This mileage: digits only, a reading the vehicle's column holds (the
// field is required, checked before); the contact phone may be a landline
// or a mobile.
Outcome checkTypedFields(const Header& h) {
    using fieldrules::Kind;
    // The labels are the field names shown in any refusal message.
    return fieldrules::check(
        {{Kind::Mileage, QStringLiteral("本次里程"), h.bclc}, {Kind::Phone, QStringLiteral("联系电话"), h.lxphone1}});
}

}  // namespace

Posted<QString> saveNew(Database& db, const Header& header, const QList<Item>& given, const QDateTime& now) {
    // All three checks run before the posting, so a refused save never opens a transaction.
    if (Outcome o = checkRequired(header, given); !o)
        return Posted<QString>::failure(o.message);
    if (Outcome o = checkTypedFields(header); !o)
        return Posted<QString>::failure(o.message);
    // The items are prepared on a copy, so a refusal leaves the caller's list untouched.
    QList<Item> items = given;
    if (Outcome o = prepareItems(items, now, true, header.gsfl); !o)
        return Posted<QString>::failure(o.message);
    Header h = header;
    // A blank reception time defaults to the same `now` used for the dispatch times.
    if (h.wx_date.trimmed().isEmpty())
        h.wx_date = nowText(now);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        // The number is drawn inside the transaction, before the card check, and stored with the
        // header.
        const QString number = takeDocumentNumber(db, QStringLiteral("WX"));
        if (Outcome o = checkCard(db, h); !o)
            return Posted<QString>::failure(o.message);
        SqlParams p = headerParams(h);
        p.insert(QStringLiteral("wxh"), number);
        // A new order's header is written directly in 在修; saveModified never writes wxjd.
        p.insert(QStringLiteral("jd"), kInRepair);
        db.exec(QStringLiteral("insert into wx_receive(wx_no,wx_date,cpcode,vincode,fdjcode,wxcolor,model,pinpai,\n"
                               "khcode,khmc,kaddress,kpostalcode,lxr1,lxphone1,yxyl,motorman,papercode,flmc,\n"
                               "ywflmc,sfbzmc,gsfl,recname,ywname,sclc,bclc,hy_no,gzbj,wxjd,wxzt) values(:wxh,\n"
                               ":rq,:cp,:vin,:fdj,:ys,:cx,:pp,:khh,:khm,:dz,:yb,:lxr,:lxdh,:yx,:sj,:cz,:fl,:yw,\n"
                               ":sf,:gfl,:jdy,:ywy,:sc,:bc,:hyh,:gz,:jd,:zt)"),
                p);
        // The dereference needs bclc to parse as a whole number at this point. The vehicle's
        // stored mileage becomes this visit's reading, and that is the value takeVehicle later
        // shows as last mileage plus one.
        db.exec(QStringLiteral("update carinfo set mileage=:lc where cpcode=:cp"),
                {{QStringLiteral("lc"), *mileage(h.bclc)}, {QStringLiteral("cp"), h.cpcode.trimmed()}});
        // Items are only inserted; a fresh number has no stored rows to delete.
        insertItems(db, number, items);
        return Posted<QString>::success(number);
    });
}

namespace {

// Runs a write whose database error the person sees with the driver's text
// after the posting's own message.
template <class Body>
Outcome runShowingError(Database& db, const QString& failure, Body&& body) {
    // The SqlError is caught inside the posting body, so posting::run receives a failed Outcome
    // instead of the exception.
    return posting::run(db, failure, [&]() -> Outcome {
        try {
            return body();
        } catch (const SqlError& e) {
            // The error is logged with the posting's message before the message and the driver
            // text are joined for display.
            applog::sqlFailure(failure, e);
            return Outcome::failure(failure + QLatin1Char('\n') + e.driverText());
        }
    });
}

}  // namespace

Outcome saveModified(Database& db, const Header& header, const QList<Item>& given, const QDateTime& now) {
    // The three checks match those in saveNew, but their Outcome is returned as is instead of
    // being wrapped in Posted.
    if (Outcome o = checkRequired(header, given); !o)
        return o;
    if (Outcome o = checkTypedFields(header); !o)
        return o;
    QList<Item> items = given;
    if (Outcome o = prepareItems(items, now, false, header.gsfl); !o)
        return o;
    const QString wxNo = header.wx_no.trimmed();
    return runShowingError(db, QStringLiteral("更新失败。"), [&]() -> Outcome {
        // Progress is read inside the transaction, so an order voided or moved on by another
        // workstation since it was opened is caught here.
        const QString progress = storedProgress(db, wxNo);
        if (progress.isEmpty())
            return Outcome::failure(QStringLiteral("更新失败。维修单已不存在。"));
        if (const auto t = repair::orderTransition(repair::OrderAction::ModifyOrder, progress); !t.allowed)
            return Outcome::failure(t.refusal);
        // coalesce turns a NULL card into an empty text. A stored empty card therefore equals an
        // empty header card, and checkCard then accepts the header card directly.
        const QString storedCard =
            db.scalar(QStringLiteral("select coalesce(hy_no,'') from wx_receive where wx_no=:wx"),
                      {{QStringLiteral("wx"), wxNo}})
                .toString();
        if (Outcome o = checkCard(db, header, storedCard); !o)
            return o;
        SqlParams p = headerParams(header);
        p.insert(QStringLiteral("wxh"), wxNo);
        // This update leaves wxjd alone, and carinfo's mileage is not touched, unlike in saveNew.
        db.exec(QStringLiteral("update wx_receive set wx_date=:rq,cpcode=:cp,vincode=:vin,fdjcode=:fdj,\n"
                               "wxcolor=:ys,model=:cx,pinpai=:pp,khcode=:khh,khmc=:khm,kaddress=:dz,kpostalcode=:yb,\n"
                               "lxr1=:lxr,lxphone1=:lxdh,yxyl=:yx,motorman=:sj,papercode=:cz,flmc=:fl,ywflmc=:yw,\n"
                               "sfbzmc=:sf,gsfl=:gfl,recname=:jdy,ywname=:ywy,sclc=:sc,bclc=:bc,\n"
                               "gzbj=:gz,wxzt=:zt,hy_no=:hyh where wx_no=:wxh"),
                p);
        // Codes are written as the items carry them; assignItemCodes is expected to have coded
        // them before this.
        replaceItems(db, wxNo, items);
        return Outcome::success();
    });
}

Outcome storeItems(Database& db, const QString& wxNo, const QList<Item>& items) {
    // Items are stored exactly as given: no mechanic or hours check, no recomputed amounts and no
    // new times. Only the order's existence and state are checked.
    return runShowingError(db, QStringLiteral("保存失败。"), [&]() -> Outcome {
        // The number is trimmed separately for each use; storedProgress and replaceItems both
        // receive the trimmed text.
        const QString progress = storedProgress(db, wxNo.trimmed());
        if (progress.isEmpty())
            return Outcome::failure(QStringLiteral("保存失败。维修单已不存在。"));
        if (const auto t = repair::orderTransition(repair::OrderAction::EditLabour, progress); !t.allowed)
            return Outcome::failure(t.refusal);
        // As in saveModified, the whole stored set is replaced, so an empty list deletes every
        // item.
        replaceItems(db, wxNo.trimmed(), items);
        return Outcome::success();
    });
}

bool mayVoid(const Db& db, const QString& operatorNumber) {
    return permissions::holds(db, operatorNumber, QStringLiteral("T04"));
}

QStringList partsStillIssued(const Db& db, const QString& wxNo) {
    // Net quantities are summed per part by the database and judged here at
    // four decimals, so issues and returns of fractions cancel exactly.
    const SqlTable rows =
        db.select(QStringLiteral("select a.pjcode,a.parea,sum(a.llqty) as qty from pjllmx a,pjllmxsum b\n"
                                 " where a.ll_no=b.ll_no and b.wx_no=:wxdh group by a.pjcode,a.parea\n"
                                 " order by a.pjcode,a.parea"),
                  {{QStringLiteral("wxdh"), wxNo.trimmed()}});
    QStringList parts;
    // A part issued and fully returned sums to exactly zero and is not listed. A part with any
    // non-zero net, including a negative one, is listed.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!rows.decimal(r, QStringLiteral("qty")).isZero())
            parts << QStringLiteral("%1（%2）")
                         .arg(rows.text(r, QStringLiteral("pjcode")), rows.text(r, QStringLiteral("parea")));
    return parts;
}

Outcome voidOrder(Database& db, const QString& wxNo, VoidFrom from, bool screenHasItems) {
    const QString no = wxNo.trimmed();
    const QString failure = QStringLiteral("作废失败。");
    return runShowingError(db, failure, [&]() -> Outcome {
        // An order that no longer exists is refused before any rule about its state is checked.
        const QString progress = storedProgress(db, no);
        if (progress.isEmpty())
            return Outcome::failure(QStringLiteral("作废失败。维修单已不存在。"));
        const auto action =
            from == VoidFrom::Ledger ? repair::OrderAction::VoidOnLedger : repair::OrderAction::VoidOnOrderScreen;
        if (const auto t = repair::orderTransition(action, progress); !t.allowed)
            return Outcome::failure(t.refusal);
        const QStringList issued = partsStillIssued(db, no);
        // From the order screen, both stored issues and unsaved rows on the screen block the void,
        // and the message names both. From the ledger only issued parts block it.
        if (from == VoidFrom::OrderScreen && (!issued.isEmpty() || screenHasItems))
            return Outcome::failure(QStringLiteral("存在领料或维修项目不能作废。"));
        if (!issued.isEmpty())
            return Outcome::failure(QStringLiteral("存在领料不能作废。"));
        // Only a ledger void deletes the stored items; a screen void leaves them in place with the
        // voided header.
        if (from == VoidFrom::Ledger)
            db.exec(QStringLiteral("delete from wx_xmtab where wx_no=:wxh"), {{QStringLiteral("wxh"), no}});
        // The order is voided by changing its progress text, not by deleting it.
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd where wx_no=:dh"),
                {{QStringLiteral("jd"), repair::orderStateText(repair::OrderState::Void)}, {QStringLiteral("dh"), no}});
        return Outcome::success();
    });
}

Loaded load(const Db& db, const QString& wxNo) {
    Loaded l;
    // The left join keeps an order whose customer row is missing; qqcode is then NULL.
    const SqlTable rows =
        db.select(QStringLiteral("select a.*,b.qqcode from wx_receive a left join khinfo b on a.khcode=b.khcode\n"
                                 " where a.wx_no=:wx"),
                  {{QStringLiteral("wx"), wxNo.trimmed()}});
    // When no row is found, the result has found=false with a default header and no items.
    if (rows.isEmpty())
        return l;
    l.found = true;
    auto t = [&](const char* c) { return rows.text(0, QLatin1String(c)); };
    Header& h = l.header;
    h.wx_no = t("wx_no");
    h.wx_date = t("wx_date");
    h.cpcode = t("cpcode");
    h.vincode = t("vincode");
    h.fdjcode = t("fdjcode");
    h.wxcolor = t("wxcolor");
    h.model = t("model");
    h.pinpai = t("pinpai");
    h.khcode = t("khcode");
    h.khmc = t("khmc");
    h.kaddress = t("kaddress");
    // The customer's current qqcode is preferred, and the order's own kpostalcode is used only
    // when the join gives NULL.
    h.kpostalcode = rows.value(0, QStringLiteral("qqcode")).isNull() ? t("kpostalcode") : t("qqcode");
    h.lxr1 = t("lxr1");
    h.lxphone1 = t("lxphone1");
    h.yxyl = t("yxyl");
    h.motorman = t("motorman");
    h.papercode = t("papercode");
    h.flmc = t("flmc");
    h.ywflmc = t("ywflmc");
    h.sfbzmc = t("sfbzmc");
    h.gsfl = rows.decimal(0, QStringLiteral("gsfl"));
    h.recname = t("recname");
    h.ywname = t("ywname");
    h.sclc = t("sclc");
    h.bclc = t("bclc");
    // Only a stored 1 counts as a modified vehicle; NULL or any other value reads as false.
    h.modifiedVehicle = rows.value(0, QStringLiteral("gzbj")).toInt() == 1;
    h.rework = t("wxzt") == QStringLiteral("返修");
    h.hy_no = t("hy_no");
    l.wxjd = t("wxjd");
    // Items are looked up by the number as stored, which storedItems trims again.
    const SqlTable items = storedItems(db, h.wx_no);
    for (int r = 0; r < items.rowCount(); ++r) {
        auto it = [&](const char* c) { return items.text(r, QLatin1String(c)); };
        Item i;
        i.xmdm = it("xmdm");
        i.xmmc = it("xmmc");
        // NULL hours and rates stay empty optionals, so recomputeLabour later fills the rate from
        // the order.
        if (!items.value(r, QStringLiteral("man_haur")).isNull())
            i.hours = items.decimal(r, QStringLiteral("man_haur"));
        if (!items.value(r, QStringLiteral("gsfl")).isNull())
            i.rate = items.decimal(r, QStringLiteral("gsfl"));
        // The stored amount is taken as is, not recomputed from hours and rate.
        i.amount = items.decimal(r, QStringLiteral("wxgsjine"));
        i.mechanic = it("wx_man");
        i.remark = it("wxremark");
        i.dispatchTime = it("wxpg_date");
        i.completionTime = it("wxwg_date");
        i.progress = it("dxwxjd");
        l.items << i;
    }
    return l;
}

QStringList chargeStandards(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select sfbzmc from gssfbz order by rowid"),
                                QStringLiteral("sfbzmc"));
}
QStringList categories(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select flmc from wxdfl order by rowid"), QStringLiteral("flmc"));
}
QStringList businessCategories(const Db& db) {
    return lookups::columnTexts(db, QStringLiteral("select ywflmc from wxywfl order by rowid"),
                                QStringLiteral("ywflmc"));
}
QStringList employees(const Db& db) { return lookups::employeeNames(db); }

std::optional<Decimal> standardRate(const Db& db, const QString& sfbzmc) {
    // When a name occurs more than once, the earliest row by rowid supplies the rate.
    const SqlTable rows = db.select(QStringLiteral("select gsfl from gssfbz where sfbzmc=:mc order by rowid"),
                                    {{QStringLiteral("mc"), sfbzmc.trimmed()}});
    // An unknown standard gives no rate rather than zero.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.decimal(0, QStringLiteral("gsfl"));
}

QString contactPhone(const QString& lxphone1, const QString& handset1) {
    const QString line = lxphone1.trimmed();
    const QString mobile = handset1.trimmed();
    // Example: no line and mobile "M" gives " M"; both empty gives a single blank.
    if (line.isEmpty())
        return line + QLatin1Char(' ') + mobile;
    // Example: line "L" and mobile "M" gives "M"; line "L" and no mobile gives "L".
    return mobile.isEmpty() ? line : mobile;
}

SqlTable lookupVehicles(const Db& db, const VehicleFilter& f) {
    // The escape text follows every LIKE placeholder through %1, so each fragment built by
    // likeContains is read with the same escape.
    const QString esc = QString::fromLatin1(sqltext::likeEscape);
    return db.select(
        QStringLiteral("select a.cpcode,a.vincode,a.fdjcode,a.wxcolor,a.model,a.pinpai,a.khcode,b.khmc,b.kaddress,\n"
                       "b.kpostalcode,b.lxr1,b.lxphone1,b.handset1,a.mileage,b.khysk,b.qqcode from carinfo a,khinfo b\n"
                       " where a.khcode=b.khcode and a.cpcode like :cph%1 and a.fdjcode like :fdjh%1\n"
                       "  and a.vincode like :vinm%1 and b.khcode like :khh%1\n"
                       " and (b.khmc like :khm%1 or b.khpinyin like :khpy%1) and b.lxr1 like :lxr%1\n"
                       " order by a.cpcode,a.vincode")
            .arg(esc),
        {{QStringLiteral("cph"), sqltext::likeContains(f.cpcode.trimmed())},
         {QStringLiteral("fdjh"), sqltext::likeContains(f.fdjcode.trimmed())},
         {QStringLiteral("vinm"), sqltext::likeContains(f.vincode.trimmed())},
         {QStringLiteral("khh"), sqltext::likeContains(f.khcode.trimmed())},
         {QStringLiteral("khm"), sqltext::likeContains(f.khmc.trimmed())},
         {QStringLiteral("khpy"), sqltext::likeContains(f.khmc.trimmed())},
         {QStringLiteral("lxr"), sqltext::likeContains(f.lxr1.trimmed())}});
}

void takeVehicle(Header& h, const QVariantMap& row) {
    // Row texts are trimmed; the overload taking a vehicle below copies texts untrimmed.
    auto t = [&](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    h.cpcode = t("cpcode");
    h.vincode = t("vincode");
    h.fdjcode = t("fdjcode");
    h.wxcolor = t("wxcolor");
    h.model = t("model");
    h.pinpai = t("pinpai");
    h.khcode = t("khcode");
    h.khmc = t("khmc");
    h.kaddress = t("kaddress");
    // The postcode field gets the customer's qqcode, the same column load() prefers.
    h.kpostalcode = t("qqcode");
    h.lxr1 = t("lxr1");
    h.lxphone1 = contactPhone(t("lxphone1"), t("handset1"));
    // A NULL mileage reads as 0. Example: 52000 gives last mileage "52000" and this mileage
    // "52001".
    const qint64 km = row.value(QStringLiteral("mileage")).toLongLong();
    h.sclc = QString::number(km);
    h.bclc = QString::number(km + 1);
}

void takeVehicle(Header& h, const vehicles::RepairOrderVehicle& v) {
    h.cpcode = v.cpcode;
    h.vincode = v.vincode;
    h.fdjcode = v.fdjcode;
    h.wxcolor = v.wxcolor;
    h.model = v.model;
    h.pinpai = v.pinpai;
    h.khcode = v.khcode;
    h.khmc = v.khmc;
    h.kaddress = v.kaddress;
    h.kpostalcode = v.kpostalcode;
    h.lxr1 = v.lxr1;
    h.lxphone1 = v.lxphone1;
    // The mileages are copied as the editor's texts; there is no +1 here.
    h.sclc = v.previousMileage;
    h.bclc = v.currentMileage;
}

Outcome assignPlate(Database& db, const QString& vincode, const QString& khcode, const QString& plate) {
    // An empty plate is refused before any transaction is opened.
    if (plate.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("请输入车牌号码。"));
    return posting::run(db, QStringLiteral("修改失败。"), [&]() -> Outcome {
        const SqlParams key{{QStringLiteral("vinm"), vincode.trimmed()}, {QStringLiteral("khh"), khcode.trimmed()}};
        // The vehicle is found by VIN and owner together, so one VIN held by another customer is
        // not matched.
        if (!db.exists(QStringLiteral("select * from carinfo where vincode=:vinm and khcode=:khh"), key))
            return Outcome::failure(QStringLiteral("未找到此底盘号码车辆。"));
        SqlParams p = key;
        p.insert(QStringLiteral("cp"), plate.trimmed());
        // Every carinfo row matching both keys gets the plate.
        db.exec(QStringLiteral("update carinfo set cpcode=:cp where vincode=:vinm and khcode=:khh"), p);
        return Outcome::success();
    });
}

ListQuery openOrdersQuery() { return ordersQuery({repair::OrderState::InRepair}); }

ListQuery ordersQuery(const QList<repair::OrderState>& states) {
    ListQuery q;
    QStringList places;
    // Each state gets its own named parameter; two states give "in (:jd0,:jd1)", bound to their
    // state texts.
    for (int i = 0; i < states.size(); ++i) {
        const QString name = QStringLiteral("jd%1").arg(i);
        places << QLatin1Char(':') + name;
        q.fixedParams.insert(name, repair::orderStateText(states.at(i)));
    }
    q.from = QStringLiteral("select a.*,b.qqcode,b.khpinyin from wx_receive a,khinfo b where a.khcode=b.khcode "
                            "and a.wxjd in (%1)")
                 .arg(places.join(u','));
    // A single text box searches the order number, plate, customer name and pinyin together.
    q.filters = {listfilters::anyFragment(
        QStringLiteral("edttj"), QStringLiteral("查询条件："),
        {QStringLiteral("wx_no"), QStringLiteral("cpcode"), QStringLiteral("khmc"), QStringLiteral("khpinyin")})};
    q.filters.first().toolTip = QStringLiteral("可输入 维修单号、车牌号、客户名称、拼音码  查询");
    q.keyColumns = {QStringLiteral("wx_no")};
    q.defaultSort = {QStringLiteral("wx_no"), true};
    return q;
}

ListQuery vehicleQuery() {
    ListQuery q;
    q.from = QStringLiteral(
        "select a.cpcode,a.vincode,a.fdjcode,a.wxcolor,a.model,a.pinpai,a.khcode,b.khmc,b.kaddress,b.kpostalcode,"
        "b.lxr1,b.lxphone1,b.handset1,a.mileage,b.khysk,b.qqcode,b.khpinyin from carinfo a,khinfo b "
        "where a.khcode=b.khcode");
    using listfilters::fragment;
    q.filters = {fragment(QStringLiteral("edtcp"), QStringLiteral("车牌号码："), QStringLiteral("cpcode")),
                 fragment(QStringLiteral("edtfdj"), QStringLiteral("发动机号："), QStringLiteral("fdjcode")),
                 fragment(QStringLiteral("edtkhdm"), QStringLiteral("客户代码："), QStringLiteral("khcode")),
                 listfilters::anyFragment(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："),
                                          {QStringLiteral("khmc"), QStringLiteral("khpinyin")}),
                 fragment(QStringLiteral("edtdp"), QStringLiteral("底盘号码："), QStringLiteral("vincode")),
                 fragment(QStringLiteral("edtlxr"), QStringLiteral("联 系 人："), QStringLiteral("lxr1"))};
    // Plate and VIN together identify a row, since a vehicle's plate can be empty until
    // assignPlate gives it one.
    q.keyColumns = {QStringLiteral("cpcode"), QStringLiteral("vincode")};
    return q;
}

ListQuery catalogueQuery() {
    ListQuery q;
    q.from = QStringLiteral("select xmdm,xmmc,xmpy,man_haur from wxxm");
    q.filters = {listfilters::anyFragment(QStringLiteral("edttj"), QStringLiteral("查询条件："),
                                          {QStringLiteral("xmdm"), QStringLiteral("xmmc"), QStringLiteral("xmpy")})};
    q.keyColumns = {QStringLiteral("xmdm")};
    return q;
}

Outcome addCatalogueItem(Database& db, const QString& code, const QString& name, Decimal hours) {
    // Blank codes and names are refused before any transaction is opened.
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("代码、名称不能为空。"));
    return posting::run(db, QStringLiteral("增加失败。"), [&]() -> Outcome {
        // The duplicate check runs inside the transaction, against the trimmed code.
        if (db.exists(QStringLiteral("select * from wxxm where xmdm=:dm"), {{QStringLiteral("dm"), code.trimmed()}}))
            return Outcome::failure(QStringLiteral("代码重复。"));
        db.exec(QStringLiteral("insert into wxxm(xmdm,xmmc,xmpy,man_haur) values(:dm,:mc,:py,:gs)"),
                {{QStringLiteral("dm"), code.trimmed()},
                 {QStringLiteral("mc"), name.trimmed()},
                 {QStringLiteral("py"), pinyinInitials(name.trimmed())},
                 {QStringLiteral("gs"), dec(hours)}});
        return Outcome::success();
    });
}

Item itemFromCatalogue(const QVariantMap& row, Decimal rate) {
    Item i;
    i.xmdm = row.value(QStringLiteral("xmdm")).toString().trimmed();
    i.xmmc = row.value(QStringLiteral("xmmc")).toString().trimmed();
    // The result is dereferenced unchecked at the next step, so the row's man_haur must convert to
    // a Decimal.
    i.hours = Decimal::fromVariant(row.value(QStringLiteral("man_haur")));
    i.rate = rate;
    // The amount is the rounded product at the given rate, as recomputeLabour would compute it.
    i.amount = labourAmount(*i.hours, rate);
    return i;
}

SqlTable settledOrders(const Db& db, const QString& cpcode) {
    // Left joins keep a settled order that has no bill or cashier row; its js_date or sy_date is
    // then NULL.
    return db.select(
        QStringLiteral("select a.*,b.js_date,c.sy_date from wx_receive a\n"
                       " left join wx_expense b on a.wx_no=b.wx_no left join wx_sygl c on a.wx_no=c.wx_no\n"
                       " where a.cpcode=:cph and a.wxjd=:jd order by a.wx_no desc"),
        {{QStringLiteral("cph"), cpcode.trimmed()}, {QStringLiteral("jd"), QStringLiteral("已结")}});
}

SqlTable storedItems(const Db& db, const QString& wxNo) {
    // Rows come back in rowid order, which is the order insertItems wrote them in.
    return db.select(QStringLiteral("select * from wx_xmtab where wx_no=:wxdh order by rowid"),
                     {{QStringLiteral("wxdh"), wxNo.trimmed()}});
}

SqlTable settledParts(const Db& db, const QString& wxNo) {
    return db.select(QStringLiteral("select * from wx_pjmx where wx_no=:wxdh order by rowid"),
                     {{QStringLiteral("wxdh"), wxNo.trimmed()}});
}

printing::PrintRequest receptionPrint(const Db& db, const QString& wxNo) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("接待单");
    const SqlTable order =
        db.select(QStringLiteral("select * from wx_receive where wx_no=:wx"), {{QStringLiteral("wx"), wxNo.trimmed()}});
    // The labour total is summed from the stored amounts and is not recomputed from hours and
    // rates.
    const SqlTable items = storedItems(db, wxNo);
    Decimal labour;
    for (int row = 0; row < items.rowCount(); ++row)
        labour += items.decimal(row, QStringLiteral("wxgsjine"));
    r.data.dataSets.insert(QStringLiteral("frxwxz"), order);
    r.data.dataSets.insert(QStringLiteral("frxwxxm"), items);
    r.data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("维 修 接 待 单"));
    // Memo28 receives the total labour in words; Memo1 receives the slip's fixed title.
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(labour));
    return r;
}

}  // namespace repairorder
