/*
 * Builds, checks and posts the settlement bill of one repair order. load reads the order, its
 * labour items, its requisitioned parts summed per part and origin, and the tax rate into a Bill.
 * The edit functions change only the in-memory Bill. settleAndPay and handToCashier run checkBill
 * first, then enter posting::run. Inside it, billTransition re-reads the order's progress and
 * requisition numbers, and writeBill replaces the part lines and the settlement row and updates
 * the items. The print requests build the same three data sets either from the stored rows or from
 * the Bill as it stands, without writing anything.
 */
#include "repair/settlement.h"

#include "app/field_rules.h"
#include "data/costs.h"
#include "data/posting.h"
#include "repair/order_states.h"
#include "repair/repair_orders.h"

#include <QMap>
#include <QSet>
#include <utility>

namespace settlement {

namespace {

// Wraps a Decimal in a QVariant so bound money values keep the Decimal type instead of becoming
// doubles.
QVariant money(Decimal v) { return QVariant::fromValue(v); }

// Refusal shared by checkBill, stateUnderLock and sendBackToWorkshop when no order is loaded or
// found.
QString noOrder() { return QStringLiteral("请选择需结算的维修单。"); }

}  // namespace

Decimal averagePrice(Decimal amount, Decimal qty) { return Decimal::quotient(amount, qty, 2); }

Decimal lineAmount(Decimal qty, Decimal price) { return Decimal::productRound2(qty, price); }

// Labour and material come from the caller's Fees, so callers pass Bill::currentFees() to get
// line-derived sums. Example: fees 100 + 50 + 0 + 0 = 150 at rate 0.13 gives tax 19.50 and total
// 169.50; a discount of 9.50 leaves 160.00 due.
Totals compute(const Fees& f) {
    const Decimal fees = f.labour + f.material + f.outsourced + f.other;
    Totals t;
    t.tax = Decimal::productRound2(fees, f.rate);
    t.total = (fees + t.tax).round2();
    t.due = (t.total - f.discount).round2();
    return t;
}

Outcome checkFees(const Fees& f) {
    if (f.outsourced.isNegative())
        return Outcome::failure(QStringLiteral("外加工费不能小于0。"));
    if (f.other.isNegative())
        return Outcome::failure(QStringLiteral("其它费用不能小于0。"));
    if (f.discount.isNegative())
        return Outcome::failure(QStringLiteral("优惠金额不能小于0。"));
    // The discount is compared with the total including tax. With the totals above, 169.50 is
    // accepted and 170 is refused.
    if (f.discount > compute(f).total)
        return Outcome::failure(QStringLiteral("优惠金额不能大于合计金额。"));
    return Outcome::success();
}

ParsedFee parseFee(const QString& text, const QString& fieldName) {
    const QString t = text.trimmed();
    // An empty field is accepted as a default Decimal, which the header treats as 0, so blank fee
    // boxes never block a bill.
    if (t.isEmpty())
        return {true, Decimal(), {}};
    if (const std::optional<Decimal> v = Decimal::parse(t))
        return {true, *v, {}};
    return {false, Decimal(), fieldrules::notANumber(fieldName, t)};
}

Decimal Bill::labourFee() const {
    Decimal sum;
    for (const ItemLine& i : items)
        sum += i.amount;
    return sum;
}

Decimal Bill::materialFee() const {
    Decimal sum;
    for (const PartLine& p : parts)
        sum += p.amount;
    return sum;
}

// The stored fees' labour and material fields are always overwritten from the lines. Every total
// and every written value therefore follows the item and part amounts, not any earlier copy.
Fees Bill::currentFees() const {
    Fees f = fees;
    f.labour = labourFee();
    f.material = materialFee();
    return f;
}

QList<PartLine> requisitionedParts(const Db& db, const QString& wxNo) {
    // Summed here rather than in a work table of the database, so two bills
    // made at once on two workstations never see each other's parts.
    const SqlTable rows = db.select(
        QStringLiteral("select a.pjcode,a.parea,a.pjname,a.units,a.chexi,a.chexing,a.llqty,a.lljine,a.costprice"
                       " from pjllmx a,pjllmxsum b where a.ll_no=b.ll_no and b.wx_no=:wxdh"
                       " order by a.pjcode,a.parea,a.ll_no"),
        {{QStringLiteral("wxdh"), wxNo}});
    // Keyed by (pjcode, parea). QMap orders pairs by code and then origin, so the output lines
    // come out in part order whatever the row order. Descriptive fields come from the first row of
    // each key, which is the lowest ll_no.
    QMap<std::pair<QString, QString>, PartLine> byKey;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const std::pair<QString, QString> key{rows.text(r, QStringLiteral("pjcode")),
                                              rows.text(r, QStringLiteral("parea"))};
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            PartLine line;
            line.pjcode = key.first;
            line.parea = key.second;
            line.pjname = rows.text(r, QStringLiteral("pjname"));
            line.units = rows.text(r, QStringLiteral("units"));
            line.chexi = rows.text(r, QStringLiteral("chexi"));
            line.chexing = rows.text(r, QStringLiteral("chexing"));
            it = byKey.insert(key, line);
        }
        const Decimal qty = rows.decimal(r, QStringLiteral("llqty"));
        it->qty += qty;
        it->amount += rows.decimal(r, QStringLiteral("lljine"));
        // Cost accumulates per row at that row's own cost price, so one part issued at two cost
        // prices is costed piece by piece, not at an average.
        it->cost += costs::keptProduct(qty, rows.number(r, QStringLiteral("costprice")));
    }
    QList<PartLine> lines;
    for (PartLine& line : byKey) {
        if (line.qty.isZero())
            continue;  // issued and given back in full
        // The price is derived from the summed amount rather than taken from any row. Example:
        // amount 100 over quantity 3 gives 33.33.
        line.price = averagePrice(line.amount, line.qty);
        lines << line;
    }
    return lines;
}

QStringList requisitionNumbers(const Db& db, const QString& wxNo) {
    // ordered by ll_no so two reads of the same requisitions compare equal as lists in
    // billTransition.
    QStringList numbers;
    const SqlTable rows = db.select(QStringLiteral("select ll_no from pjllmxsum where wx_no=:wxdh order by ll_no"),
                                    {{QStringLiteral("wxdh"), wxNo}});
    for (int r = 0; r < rows.rowCount(); ++r)
        numbers << rows.text(r, QStringLiteral("ll_no"));
    return numbers;
}

Bill load(const Db& db, const QString& wxNo, const QDateTime& now) {
    Bill bill;
    const SqlTable order =
        db.select(QStringLiteral("select * from wx_receive where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxNo}});
    // A missing order yields a default Bill with an empty wxNo, which checkBill later refuses with
    // noOrder().
    if (wxNo.isEmpty() || order.isEmpty())
        return bill;
    bill.wxNo = wxNo;
    bill.order = order.rowMap(0);
    const SqlTable items = db.select(QStringLiteral("select * from wx_xmtab where wx_no=:wxdh order by xmdm"),
                                     {{QStringLiteral("wxdh"), wxNo}});
    for (int r = 0; r < items.rowCount(); ++r) {
        ItemLine item;
        item.xmdm = items.text(r, QStringLiteral("xmdm"));
        item.xmmc = items.text(r, QStringLiteral("xmmc"));
        item.hours = items.decimal(r, QStringLiteral("man_haur"));
        // A NULL hours cell is kept apart from zero hours so writeBill can write NULL back and
        // completeItems can stop on it.
        item.hoursEmpty = items.value(r, QStringLiteral("man_haur")).isNull();
        item.rate = items.decimal(r, QStringLiteral("gsfl"));
        item.amount = items.decimal(r, QStringLiteral("wxgsjine"));
        item.mechanic = items.text(r, QStringLiteral("wx_man"));
        item.remark = items.text(r, QStringLiteral("wxremark"));
        item.completedAt = items.text(r, QStringLiteral("wxwg_date"));
        bill.items << item;
    }
    // The numbers before the lines: a requisition completed in between then
    // shows as a change at 收款 / 收银 instead of being missed.
    bill.requisitions = requisitionNumbers(db, wxNo);
    bill.parts = requisitionedParts(db, wxNo);
    for (const PartLine& p : std::as_const(bill.parts))
        bill.partsCost += p.cost;
    // Only the rate is preset. Outsourced, other and discount keep their defaults until typed.
    bill.fees.rate = Decimal::fromVariant(db.scalar(QStringLiteral("select xtsl from softsetup")));
    bill.settledAt = sqltext::dateTimeText(now);
    return bill;
}

void repriceLine(Bill& bill, int index, Decimal price) {
    // An out-of-range index is ignored silently, as in rehourItem and removePart.
    if (index < 0 || index >= bill.parts.size())
        return;
    PartLine& line = bill.parts[index];
    line.price = price;
    // Only this line changes. Example: qty 3 at 12.50 gives 37.50. The material fee follows on the
    // next currentFees().
    line.amount = lineAmount(line.qty, price);
}

void rehourItem(Bill& bill, int index, Decimal hours) {
    if (index < 0 || index >= bill.items.size())
        return;
    ItemLine& item = bill.items[index];
    item.hours = hours;
    // Setting hours clears the empty flag, so writeBill stores the number instead of NULL and
    // completeItems no longer stops here.
    item.hoursEmpty = false;
    item.amount = lineAmount(hours, item.rate);
}

int completeItems(Bill& bill, const QString& now) {
    // Items before the first one without hours are already updated when the walk stops, and items
    // after it are left untouched. Example: with hours on items 0 and 1 and none on item 2, items
    // 0 and 1 get `now` and 2 is returned.
    for (int i = 0; i < bill.items.size(); ++i) {
        ItemLine& item = bill.items[i];
        if (item.hoursEmpty)
            return i;
        item.amount = lineAmount(item.hours, item.rate);
        item.completedAt = now;
    }
    return -1;
}

Outcome addPart(Bill& bill, PartLine line) {
    line.pjcode = line.pjcode.trimmed();
    line.parea = line.parea.trimmed();
    line.pjname = line.pjname.trimmed();
    // Spaces are trimmed before the emptiness and duplicate checks, so " A1" and "A1" count as the
    // same part code.
    if (line.pjcode.isEmpty() || line.pjname.isEmpty() || line.parea.isEmpty() || line.qty.isZero() ||
        line.price.isZero())
        return Outcome::failure(QStringLiteral("编号、产地不能为空。"));
    for (const PartLine& p : std::as_const(bill.parts))
        if (p.pjcode == line.pjcode && p.parea == line.parea)
            return Outcome::failure(QStringLiteral("数据重复。"));
    // Added lines are marked XZ with zero cost. Only requisitioned lines carry a cost, and
    // partsCost is summed at load and not changed here.
    line.zt = QStringLiteral("XZ");
    line.amount = lineAmount(line.qty, line.price);
    line.cost = 0;
    bill.parts << line;
    return Outcome::success();
}

void removePart(Bill& bill, int index) {
    if (index >= 0 && index < bill.parts.size())
        bill.parts.removeAt(index);
}

namespace {

// Every item's hours and rate, every part's quantity and price, each line's
// amount, the typed fees and the bill's total within their limits, checked
// before any sum is formed from them.
Outcome withinLimits(const Bill& bill) {
    for (const ItemLine& i : bill.items)
        if (Outcome o =
                fieldrules::checkLineLimits(QStringLiteral("工时"), i.hours, QStringLiteral("工时费率"), i.rate);
            !o)
            return Outcome::failure(QStringLiteral("维修项目（%1）：").arg(i.xmmc.trimmed()) + o.message);
    for (const PartLine& p : bill.parts)
        if (Outcome o = fieldrules::checkLineLimits(QStringLiteral("数量"), p.qty, QStringLiteral("单价"), p.price); !o)
            return Outcome::failure(QStringLiteral("配件（%1）：").arg(p.pjcode.trimmed()) + o.message);
    using fieldrules::Measure;
    const Fees& f = bill.fees;
    if (Outcome o = fieldrules::checkLimits({{Measure::Money, QStringLiteral("外加工费"), f.outsourced},
                                             {Measure::Money, QStringLiteral("其它费用"), f.other},
                                             {Measure::Money, QStringLiteral("优惠金额"), f.discount}});
        !o)
        return o;
    // The total is checked only after every line and fee passed, so bill.totals() is formed from
    // amounts already within limits.
    return fieldrules::checkLimits({{Measure::Money, QStringLiteral("合计金额"), bill.totals().total}});
}

// What may stop a bill before the lock is taken: no order, amounts past
// their limits, wrong fees, a part and origin twice.
Outcome checkBill(const Bill& bill, const QString& failure) {
    if (bill.wxNo.isEmpty())
        return Outcome::failure(noOrder());
    if (Outcome o = withinLimits(bill); !o)
        return o;
    if (Outcome o = checkFees(bill.currentFees()); !o)
        return o;
    // Repeated part and origin pairs are refused with the action's own failure text, whether they
    // came from requisitions or from addPart.
    QSet<std::pair<QString, QString>> keys;
    for (const PartLine& p : bill.parts) {
        const std::pair<QString, QString> key{p.pjcode, p.parea};
        if (keys.contains(key))
            return Outcome::failure(failure);
        keys.insert(key);
    }
    return Outcome::success();
}

// The order's progress read under the lock, and whether the action may move it.
repair::OrderTransition stateUnderLock(const Db& db, const QString& wxNo, repair::OrderAction action) {
    const QVariant wxjd =
        db.scalar(QStringLiteral("select wxjd from wx_receive where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxNo}});
    // An invalid scalar means no wx_receive row matched, for instance when the order was deleted
    // after the bill was loaded.
    if (!wxjd.isValid()) {
        repair::OrderTransition t;
        t.refusal = noOrder();
        return t;
    }
    return repair::orderTransition(action, wxjd.toString().trimmed());
}

// The move of 收款 or 收银, read under the lock: refused when the order's
// state does not allow it, or when its requisitions changed since the bill
// was loaded (the bill would bill parts given back or miss parts issued).
repair::OrderTransition billTransition(const Db& db, const Bill& bill, repair::OrderAction action) {
    repair::OrderTransition t = stateUnderLock(db, bill.wxNo, action);
    // Requisitions are compared only when the state already allows the move, so a state refusal
    // keeps its own message.
    if (t.allowed && requisitionNumbers(db, bill.wxNo) != bill.requisitions) {
        t.allowed = false;
        t.refusal = staleBill;
    }
    return t;
}

// The bill's part lines, settlement row and items, as 收款 and 收银 write them.
void writeBill(const Db& db, const Bill& bill, const QString& jszt) {
    const Totals t = bill.totals();
    const Fees f = bill.currentFees();
    // Part lines are deleted and inserted again in full, so parts removed on the bill disappear
    // and XZ lines are stored beside the LL lines.
    db.exec(QStringLiteral("delete from wx_pjmx where wx_no=:dh"), {{QStringLiteral("dh"), bill.wxNo}});
    for (const PartLine& p : bill.parts)
        db.exec(QStringLiteral("insert into wx_pjmx(wx_no,pjcode,parea,pjname,units,chexi,chexing,sl,wxpjdj,"
                               "wxpjcbe,wxpjjine,zt) values(:wxh,:pjh,:cd,:pjm,:dw,:cxi,:cxing,:s,:dj,:cb,:je,:z)"),
                {{QStringLiteral("wxh"), bill.wxNo},
                 {QStringLiteral("pjh"), p.pjcode},
                 {QStringLiteral("cd"), p.parea},
                 {QStringLiteral("pjm"), p.pjname},
                 {QStringLiteral("dw"), p.units},
                 {QStringLiteral("cxi"), p.chexi},
                 {QStringLiteral("cxing"), p.chexing},
                 {QStringLiteral("s"), money(p.qty)},
                 {QStringLiteral("dj"), money(p.price)},
                 {QStringLiteral("cb"), p.cost},
                 {QStringLiteral("je"), money(p.amount)},
                 {QStringLiteral("z"), p.zt}});
    // One settlement row per order: a row left by an earlier hand-over that
    // came back (返修, 返回结算) is replaced.
    db.exec(QStringLiteral("delete from wx_expense where wx_no=:dh"), {{QStringLiteral("dh"), bill.wxNo}});
    db.exec(QStringLiteral("insert into wx_expense(wx_no,gsf,llf,wjgf,qtfy,she,sum_jine,yhjine,"
                           "yhyy,sjjine,jszt,js_date,shl,cbe) values(:dh,:gs,:ll,:wjg,:qt,:se,"
                           ":sume,:yhe,:yy,:sje,:zt,:rq,:sl,:cb)"),
            {{QStringLiteral("dh"), bill.wxNo},
             {QStringLiteral("gs"), money(f.labour)},
             {QStringLiteral("ll"), money(f.material)},
             {QStringLiteral("wjg"), money(f.outsourced)},
             {QStringLiteral("qt"), money(f.other)},
             {QStringLiteral("se"), money(t.tax)},
             {QStringLiteral("sume"), money(t.total)},
             {QStringLiteral("yhe"), money(f.discount)},
             {QStringLiteral("yy"), bill.reason.trimmed()},
             {QStringLiteral("sje"), money(t.due)},
             {QStringLiteral("zt"), jszt},
             {QStringLiteral("rq"), bill.settledAt},
             {QStringLiteral("sl"), money(f.rate)},
             {QStringLiteral("cb"), bill.partsCost}});
    // Items are matched by wx_no and xmdm, and only hours, amount, remark and completion time are
    // written. An empty completion time is written as NULL.
    for (const ItemLine& i : bill.items)
        db.exec(QStringLiteral("update wx_xmtab set man_haur=:gs,wxgsjine=:je,wxremark=:bz,wxwg_date=:wg"
                               " where wx_no=:wxdh and xmdm=:dm"),
                {{QStringLiteral("gs"), i.hoursEmpty ? QVariant() : money(i.hours)},
                 {QStringLiteral("je"), money(i.amount)},
                 {QStringLiteral("bz"), i.remark},
                 {QStringLiteral("wg"), i.completedAt.isEmpty() ? QVariant() : QVariant(i.completedAt)},
                 {QStringLiteral("wxdh"), bill.wxNo},
                 {QStringLiteral("dm"), i.xmdm}});
}

}  // namespace

Outcome settleAndPay(Database& db, const Bill& bill) {
    const QString failure = QStringLiteral("收款失败，请核对此单据中维修材料是否重复。");
    // Checked before posting::run, so a bill that fails its own checks never touches the database.
    if (Outcome o = checkBill(bill, failure); !o)
        return o;
    return posting::run(db, failure, [&]() -> Outcome {
        const repair::OrderTransition t = billTransition(db, bill, repair::OrderAction::SettleAndPay);
        if (!t.allowed)
            return Outcome::failure(t.refusal);
        // The row is written as 已结 and the order's state comes from the transition. hfbj is set to
        // 1 and gzbj to 0 in the same posting.
        writeBill(db, bill, QStringLiteral("已结"));
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd,hfbj=:bj,gzbj=:gbj where wx_no=:wxh"),
                {{QStringLiteral("jd"), repair::orderStateText(t.to)},
                 {QStringLiteral("bj"), 1},
                 {QStringLiteral("gbj"), 0},
                 {QStringLiteral("wxh"), bill.wxNo}});
        return Outcome::success();
    });
}

Outcome handToCashier(Database& db, const Bill& bill) {
    const QString failure = QStringLiteral("转收银失败，请核对此单据中维修材料是否重复。");
    if (Outcome o = checkBill(bill, failure); !o)
        return o;
    return posting::run(db, failure, [&]() -> Outcome {
        const repair::OrderTransition t = billTransition(db, bill, repair::OrderAction::SettleToCashier);
        if (!t.allowed)
            return Outcome::failure(t.refusal);
        // The settlement row is written as 未结 and only wxjd changes on the order. The flags stay
        // as they were.
        writeBill(db, bill, QStringLiteral("未结"));
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd where wx_no=:wxdh"),
                {{QStringLiteral("jd"), repair::orderStateText(t.to)}, {QStringLiteral("wxdh"), bill.wxNo}});
        return Outcome::success();
    });
}

Outcome sendBackToWorkshop(Database& db, const QString& wxNo) {
    if (wxNo.isEmpty())
        return Outcome::failure(noOrder());
    return posting::run(db, QStringLiteral("返修失败。"), [&]() -> Outcome {
        const repair::OrderTransition t = stateUnderLock(db, wxNo, repair::OrderAction::Rework);
        if (!t.allowed)
            return Outcome::failure(t.refusal);
        // Only the part lines are deleted. The wx_expense row stays until the next 收款 or 收银
        // replaces it in writeBill.
        db.exec(QStringLiteral("delete from wx_pjmx where wx_no=:wxdh"), {{QStringLiteral("wxdh"), wxNo}});
        db.exec(QStringLiteral("update wx_receive set wxjd=:jd where wx_no=:dh"),
                {{QStringLiteral("jd"), repair::orderStateText(t.to)}, {QStringLiteral("dh"), wxNo}});
        // Every item is worked on again; a completion time would make the
        // order read 竣工 while the workshop still has it.
        const repair::ItemTransition item =
            repair::itemTransition(repair::ItemAction::Rework, repair::ItemState::Completed);
        // The new item state is applied to every item of the order, whatever state each item held.
        QString update = QStringLiteral("update wx_xmtab set dxwxjd=:xmjd");
        if (item.completionTime == repair::TimeChange::Clear)
            update += QStringLiteral(",wxwg_date=null");
        db.exec(update + QStringLiteral(" where wx_no=:wxdh"),
                {{QStringLiteral("xmjd"), repair::itemStateText(item.to)}, {QStringLiteral("wxdh"), wxNo}});
        return Outcome::success();
    });
}

Remark remark(const Db& db) {
    const SqlTable row = db.select(QStringLiteral("select jsbzbj,jsxxbz from softsetup"));
    // With no settings row the remark is not fixed and has no text.
    if (row.isEmpty())
        return {};
    return {row.number(0, QStringLiteral("jsbzbj")) != 0, row.value(0, QStringLiteral("jsxxbz")).toString()};
}

Outcome saveRemark(Database& db, const Remark& r) {
    return posting::run(db, QStringLiteral("保存失败。"), [&]() -> Outcome {
        // No where clause, so every softsetup row gets the remark.
        db.exec(QStringLiteral("update softsetup set jsbzbj=:bj,jsxxbz=:bz"),
                {{QStringLiteral("bj"), r.fixed ? 1 : 0}, {QStringLiteral("bz"), r.text}});
        return Outcome::success();
    });
}

QStringList discountReasons(const Db& db) {
    QStringList names;
    // Reasons come in xh order, as the settings list them.
    const SqlTable rows = db.select(QStringLiteral("select yhmc from yhgl order by xh"));
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, QStringLiteral("yhmc"));
    return names;
}

// Read from the stored settlement row, not recomputed from the lines.
Decimal StoredBill::due() const { return Decimal::fromVariant(expense.value(QStringLiteral("sjjine"))); }

StoredBill loadStored(const Db& db, const QString& wxNo) {
    StoredBill s;
    s.wxNo = wxNo;
    // One parameter set is shared by every query on this order.
    const SqlParams p{{QStringLiteral("dh"), wxNo}};
    const SqlTable order = db.select(QStringLiteral("select * from wx_receive where wx_no=:dh"), p);
    if (!order.isEmpty())
        s.order = order.rowMap(0);
    const SqlTable expense = db.select(QStringLiteral("select * from wx_expense where wx_no=:dh"), p);
    if (!expense.isEmpty())
        s.expense = expense.rowMap(0);
    // The time the order was settled; the cashier's time when the bill left none.
    s.settledAt = s.expense.value(QStringLiteral("js_date")).toString();
    if (s.settledAt.isEmpty())
        s.settledAt = db.scalar(QStringLiteral("select sy_date from wx_sygl where wx_no=:dh"), p).toString();
    s.items = db.select(QStringLiteral("select * from wx_xmtab where wx_no=:dh order by xmdm"), p);
    // Columns are aliased to the bill's names (llqty, llprice, lljine) so a stored bill can be
    // shown with the same columns as an open one.
    s.parts = db.select(
        QStringLiteral("select wx_no,pjcode,parea,zt,pjname,chexi,chexing,units,sl as llqty,wxpjdj as llprice,"
                       "wxpjjine as lljine,wxpjcb,wxpjcbe from wx_pjmx where wx_no=:dh order by pjcode,parea"),
        p);
    return s;
}

printing::PrintRequest storedPrintRequest(const Db& db, const QString& wxNo, Decimal due) {
    const SqlParams p{{QStringLiteral("dh"), wxNo}};
    printing::PrintRequest r;
    r.templateName = QStringLiteral("结算单");
    // The header set joins the order with its settlement row, so an order without a wx_expense row
    // gives an empty header set.
    r.data.dataSets[QStringLiteral("frxwxz")] =
        db.select(QStringLiteral("select a.*,b.gsf,b.llf,b.wjgf,b.qtfy,b.she,b.sum_jine,b.yhjine,b.yhyy,b.cbe,b.sjjine,"
                                 "b.jszt,b.shl,b.js_date from wx_receive a,wx_expense b"
                                 " where a.wx_no=b.wx_no and a.wx_no=:dh"),
                  p);
    r.data.dataSets[QStringLiteral("frxwxxm")] =
        db.select(QStringLiteral("select * from wx_xmtab where wx_no=:dh order by xmdm"), p);
    r.data.dataSets[QStringLiteral("frxwxpj")] =
        db.select(QStringLiteral("select * from wx_pjmx where wx_no=:dh order by pjcode,parea"), p);
    // The amount in words comes from the caller's `due`, not from the queried row.
    r.data.texts[QStringLiteral("Memo28")] = printing::amountInWordsText(due);
    return r;
}

printing::PrintRequest billPrintRequest(const Db& db, const Bill& bill) {
    Q_UNUSED(db);
    // Print data hold numbers as the database hands them back.
    auto money = [](Decimal v) { return QVariant(v.toDouble()); };
    const Fees f = bill.currentFees();
    const Totals t = compute(f);
    printing::PrintRequest r;
    r.templateName = QStringLiteral("结算单");
    // The order's row with the bill's figures as they stand, nothing written.
    SqlTable header;
    // Starts from the order's own row and overwrites the settlement columns with the figures on
    // screen.
    QVariantMap row = bill.order;
    row.insert(QStringLiteral("gsf"), money(f.labour));
    row.insert(QStringLiteral("llf"), money(f.material));
    row.insert(QStringLiteral("wjgf"), money(f.outsourced));
    row.insert(QStringLiteral("qtfy"), money(f.other));
    row.insert(QStringLiteral("she"), money(t.tax));
    row.insert(QStringLiteral("sum_jine"), money(t.total));
    row.insert(QStringLiteral("yhjine"), money(f.discount));
    row.insert(QStringLiteral("yhyy"), bill.reason.trimmed());
    row.insert(QStringLiteral("sjjine"), money(t.due));
    // Always printed as 未结, since nothing has been posted when this print is made.
    row.insert(QStringLiteral("jszt"), QStringLiteral("未结"));
    row.insert(QStringLiteral("shl"), money(f.rate));
    row.insert(QStringLiteral("js_date"), bill.settledAt);
    row.insert(QStringLiteral("cbe"), bill.partsCost);
    QVariantList values;
    // QVariantMap iterates in key order, so header columns come out sorted by name and each value
    // stays aligned with its column.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        header.columns << it.key();
        values << it.value();
    }
    header.rows << values;
    r.data.dataSets[QStringLiteral("frxwxz")] = header;

    SqlTable items;
    items.columns = {QStringLiteral("wx_no"),    QStringLiteral("xmdm"),     QStringLiteral("xmmc"),
                     QStringLiteral("man_haur"), QStringLiteral("gsfl"),     QStringLiteral("wxgsjine"),
                     QStringLiteral("wx_man"),   QStringLiteral("wxremark"), QStringLiteral("wxwg_date")};
    for (const ItemLine& i : bill.items)
        items.rows << QVariantList{bill.wxNo,       i.xmdm,     i.xmmc,   money(i.hours), money(i.rate),
                                   money(i.amount), i.mechanic, i.remark, i.completedAt};
    r.data.dataSets[QStringLiteral("frxwxxm")] = items;

    SqlTable parts;
    // Quantity, price and amount appear twice, under both the stored names (sl, wxpjdj, wxpjjine)
    // and the bill's names (llqty, llprice, lljine). This lets one template serve both stored and
    // on-screen prints.
    parts.columns = {QStringLiteral("wx_no"),    QStringLiteral("pjcode"), QStringLiteral("parea"),
                     QStringLiteral("pjname"),   QStringLiteral("units"),  QStringLiteral("chexi"),
                     QStringLiteral("chexing"),  QStringLiteral("sl"),     QStringLiteral("wxpjdj"),
                     QStringLiteral("wxpjjine"), QStringLiteral("zt"),     QStringLiteral("llqty"),
                     QStringLiteral("llprice"),  QStringLiteral("lljine")};
    for (const PartLine& p : bill.parts)
        parts.rows << QVariantList{bill.wxNo, p.pjcode,     p.parea,        p.pjname,       p.units,
                                   p.chexi,   p.chexing,    money(p.qty),   money(p.price), money(p.amount),
                                   p.zt,      money(p.qty), money(p.price), money(p.amount)};
    r.data.dataSets[QStringLiteral("frxwxpj")] = parts;
    // The words follow the on-screen due amount computed above, matching sjjine in the header row.
    r.data.texts[QStringLiteral("Memo28")] = printing::amountInWordsText(t.due);
    return r;
}

ListQuery ordersToSettleQuery() {
    // Only orders 在修 or 竣工 are offered, so bills are not opened for orders already with the
    // cashier or settled.
    return repairorder::ordersQuery({repair::OrderState::InRepair, repair::OrderState::Completed});
}

}  // namespace settlement
