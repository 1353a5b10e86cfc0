/*
 * Covers the life of a purchase order: checking, saving and removing it (header in stockordermx,
 * lines in stockorder), loading it back, listing and printing it. It also turns an order into a
 * pending stock-in, which executePending or deletePending later finishes. checkOrder validates a
 * draft before save, and headerOf and linesOf rebuild a draft from load's Stored tables. Each
 * write runs in posting::run and, inside it, re-reads the stored state (supplier, author, pending
 * flag) before writing anything. The pending flow goes makePendingStockIn, then executePending,
 * which claims the row, enters the payable and receives each line into stock.
 */
#include "purchase/purchase_orders.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "data/costs.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/seams.h"
#include "data/text_helpers.h"
#include "purchase/stock_in.h"
#include "stock/stock_service.h"

namespace purchaseorder {

namespace {

QVariant dec(Decimal d) { return QVariant::fromValue(d); }

QString lineLabel(int index, const QString& pjcode) {
    // index is 0-based and shown 1-based: index 0 with code " A1 " gives row 1 and "A1".
    return QStringLiteral("第%1行（%2）：").arg(index + 1).arg(pjcode.trimmed());
}

using stockin::supplierGone;
const QString orderGone = QStringLiteral("此采购单已不存在，可能已被删除。");

bool supplierExists(const Db& db, const QString& gcode) {
    return db.exists(QStringLiteral("select gcode from gysinfo where gcode=:g"),
                     {{QStringLiteral("g"), gcode.trimmed()}});
}

// The supplier's own name by its code, so the stored name is always the
// supplier's (never a command entry of the list); empty when it is gone.
QString supplierName(const Db& db, const QString& gcode) {
    const SqlTable row =
        db.select(QStringLiteral("select gname from gysinfo where gcode=:g"), {{QStringLiteral("g"), gcode.trimmed()}});
    return row.isEmpty() ? QString() : row.text(0, QStringLiteral("gname")).trimmed();
}

}  // namespace

// The line amount comes from cgqty and cgdj via Decimal::productRound2e. totals, insertLines and
// the stored cgjine all use this method, so they agree.
Decimal Line::amount() const { return Decimal::productRound2e(cgqty, cgdj); }

// The header is not used. The count includes every line, and the amount is the sum of the per-line
// amounts.
Totals totals(const Header&, const QList<Line>& lines) {
    Totals t;
    t.lines = int(lines.size());
    for (const Line& l : lines)
        t.amount += l.amount();
    return t;
}

// Duplicates are detected by part code and origin only, through samePart.
bool sameLine(const Line& a, const Line& b) { return purchase::samePart(a, b); }

QString totalsText(int lines, Decimal amount) {
    return QStringLiteral("采购配件记录数：%1条，合计金额：%2元。").arg(lines).arg(amount.toString());
}

Outcome checkLine(const Line& l) {
    // A zero or negative quantity or price gets this fixed message before the range limits are
    // checked.
    if (l.cgqty <= Decimal() || l.cgdj <= Decimal())
        return Outcome::failure(QStringLiteral("采购数量，采购单价不能为零。"));
    return fieldrules::checkLineLimits(QStringLiteral("采购数量"), l.cgqty, QStringLiteral("采购单价"), l.cgdj);
}

// Checks run in this order: no lines, then the header fields, then each line. Only the first
// failure is returned.
Outcome checkOrder(const Header& h, const QList<Line>& lines) {
    if (lines.isEmpty())
        return Outcome::failure(QStringLiteral("请选择采购配件。"));
    if (h.gcode.trimmed().isEmpty() || h.gname.trimmed().isEmpty() || h.purchaser.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("供应商名称、采购员不能为空。"));
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        if (l.pjcode.trimmed().isEmpty() || l.parea.trimmed().isEmpty())
            return Outcome::failure(lineLabel(i, l.pjcode) + QStringLiteral("配件编号、产地不能为空。"));
        if (Outcome o = checkLine(l); !o)
            return Outcome::failure(lineLabel(i, l.pjcode) + o.message);
        // Each line is compared only with the lines before it, so the later copy is reported:
        // lines A, B, A give the prefix for row 3.
        for (int j = 0; j < i; ++j)
            if (sameLine(lines.at(j), l))
                return Outcome::failure(lineLabel(i, l.pjcode) + alreadyInOrder);
    }
    return Outcome::success();
}

namespace {

// op is stored as czy, which authorCheck compares later to decide who may change or remove the
// order.
SqlParams headerParams(const Header& h, const QString& number, Decimal total, const QString& op) {
    return {{QStringLiteral("cgh"), number},
            {QStringLiteral("gysh"), h.gcode.trimmed()},
            {QStringLiteral("gysm"), h.gname.trimmed()},
            {QStringLiteral("lxr"), h.glxr.trimmed()},
            {QStringLiteral("dh"), h.ghandset.trimmed()},
            {QStringLiteral("bz"), h.remark.trimmed()},
            {QStringLiteral("hj"), dec(total)},
            {QStringLiteral("cgy"), h.purchaser.trimmed()},
            {QStringLiteral("cz"), op}};
}

// Each line's cgjine is recomputed from amount(), so it never depends on a stored value.
void insertLines(const Db& db, const QList<Line>& lines, const QString& number) {
    for (const Line& l : lines) {
        SqlParams p = purchase::partParams(l);
        p.insert({{QStringLiteral("cgh"), number},
                  {QStringLiteral("pp"), l.pinpai.trimmed()},
                  {QStringLiteral("bzs"), dec(l.mbzsl)},
                  {QStringLiteral("qty"), dec(l.cgqty)},
                  {QStringLiteral("dj"), dec(l.cgdj)},
                  {QStringLiteral("je"), dec(l.amount())}});
        db.exec(QStringLiteral("insert into stockorder(cg_no,pjcode,pjname,parea,units,chexi,chexing,pinpai,mbzsl,"
                               "cgqty,cgdj,cgjine) values(:cgh,:pjh,:pjm,:cd,:dw,:cx,:cxing,:pp,:bzs,:qty,:dj,:je)"),
                p);
    }
}

// The stored order's author, or why it may not be touched.
Outcome authorCheck(const Db& db, const QString& number, const QString& op) {
    const SqlTable row = db.select(QStringLiteral("select czy from stockordermx where cg_no=:cgh"),
                                   {{QStringLiteral("cgh"), number.trimmed()}});
    if (row.isEmpty())
        return Outcome::failure(orderGone);
    // Both sides are trimmed, so only the text of the operator's name matters.
    if (row.text(0, QStringLiteral("czy")).trimmed() != op.trimmed())
        return Outcome::failure(notAuthor);
    return Outcome::success();
}

}  // namespace

// checkOrder runs on the draft before the transaction. Inside it, gname is replaced by the
// supplier's stored name. An empty storedNumber inserts a new order; otherwise the author is
// checked and the order is rewritten.
Posted<QString> save(Database& db, const Header& draft, const QList<Line>& lines, const QString& op) {
    if (Outcome o = checkOrder(draft, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        Header h = draft;
        h.gname = supplierName(db, h.gcode);
        if (h.gname.isEmpty())
            return Posted<QString>::failure(supplierGone);
        const Decimal total = totals(h, lines).amount;
        const QString stored = h.storedNumber.trimmed();
        if (stored.isEmpty()) {
            // A number is taken only on the new-order path, after the supplier has been confirmed.
            const QString number = takeDocumentNumber(db, QStringLiteral("CG"));
            SqlParams p = headerParams(h, number, total, op);
            // The date is set only on insert, so editing an order keeps its original cg_date.
            p.insert(QStringLiteral("rq"), sqltext::dateTimeText(seams::clock().now()));
            db.exec(QStringLiteral("insert into stockordermx(cg_no,cg_date,gcode,gname,glxr,glxphone,cgremark,\n"
                                   " cgdhj,cg_name,czy) values(:cgh,:rq,:gysh,:gysm,:lxr,:dh,:bz,:hj,:cgy,:cz)"),
                    p);
            insertLines(db, lines, number);
            return Posted<QString>::success(number);
        }
        if (Outcome o = authorCheck(db, stored, op); !o)
            return Posted<QString>::failure(o.message);
        db.exec(QStringLiteral("update stockordermx set gcode=:gysh,gname=:gysm,glxr=:lxr,glxphone=:dh,\n"
                               " cgremark=:bz,cgdhj=:hj,cg_name=:cgy,czy=:cz where cg_no=:cgh"),
                headerParams(h, stored, total, op));
        // The lines are the order's now: whatever was removed, changed or added.
        db.exec(QStringLiteral("delete from stockorder where cg_no=:cgh"), {{QStringLiteral("cgh"), stored}});
        insertLines(db, lines, stored);
        return Posted<QString>::success(stored);
    });
}

Outcome remove(Database& db, const QString& number, const QString& op) {
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // The author check comes first, so a missing order or another operator's order deletes
        // nothing. Lines are deleted before the header.
        if (Outcome o = authorCheck(db, number, op); !o)
            return o;
        const SqlParams p{{QStringLiteral("cgh"), number.trimmed()}};
        db.exec(QStringLiteral("delete from stockorder where cg_no=:cgh"), p);
        db.exec(QStringLiteral("delete from stockordermx where cg_no=:cgh"), p);
        return Outcome::success();
    });
}

// A missing number gives two empty tables. Lines are ordered by rowid, which keeps their entry
// order.
Stored load(const Db& db, const QString& number) {
    const SqlParams p{{QStringLiteral("cgh"), number.trimmed()}};
    return {db.select(QStringLiteral("select * from stockordermx where cg_no=:cgh"), p),
            db.select(QStringLiteral("select * from stockorder where cg_no=:cgh order by rowid"), p)};
}

Header headerOf(const Stored& s) {
    Header h;
    // A missing order gives a default Header, whose empty storedNumber would make save insert a
    // new order.
    if (s.header.isEmpty())
        return h;
    auto t = [&](const char* c) { return s.header.text(0, QLatin1String(c)).trimmed(); };
    // Setting storedNumber is what sends a reloaded order through save's update path.
    h.number = h.storedNumber = t("cg_no");
    h.date = t("cg_date");
    h.gcode = t("gcode");
    h.gname = t("gname");
    h.glxr = t("glxr");
    h.ghandset = t("glxphone");
    h.remark = t("cgremark");
    h.purchaser = t("cg_name");
    return h;
}

// Stored cgjine is not read; amount() recomputes it from cgqty and cgdj.
QList<Line> linesOf(const Stored& s) {
    QList<Line> lines;
    for (int r = 0; r < s.lines.rowCount(); ++r) {
        auto d = [&](const char* c) { return s.lines.decimal(r, QLatin1String(c)); };
        lines.append({purchase::linePartOf(s.lines.rowMap(r)), s.lines.text(r, QStringLiteral("pinpai")), d("mbzsl"),
                      d("cgqty"), d("cgdj")});
    }
    return lines;
}

QString storedTotalsText(const Stored& s) {
    // The total is the stored cgdhj, not a sum of the lines; it is zero when the header is
    // missing.
    return totalsText(s.lines.rowCount(),
                      s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("cgdhj")));
}

ListQuery orderQuery() {
    ListQuery q;
    // This is an inner join with gysinfo, so an order whose supplier was deleted is not listed.
    q.from = QStringLiteral("select a.cg_no,a.gcode,a.gname,a.glxr,a.glxphone,a.cgdhj,a.cg_date,a.cg_name,a.czy,"
                            "a.cgremark,b.gpinyin from stockordermx a,gysinfo b where a.gcode=b.gcode");
    const QString like = QStringLiteral(" like :%1 escape '\\'");
    q.filters = {
        ListFilter::text(QStringLiteral("edtdh"), QStringLiteral("采购单号："),
                         QStringLiteral("cg_no") + like.arg("dh"), {QStringLiteral("dh")}),
        ListFilter::text(QStringLiteral("edtgysh"), QStringLiteral("供应商号："),
                         QStringLiteral("gcode") + like.arg("gh"), {QStringLiteral("gh")}),
        ListFilter::text(QStringLiteral("edtgysm"), QStringLiteral("供应商名："),
                         QStringLiteral("(gname") + like.arg("gm") + QStringLiteral(" or gpinyin") + like.arg("gm") +
                             QStringLiteral(")"),
                         {QStringLiteral("gm")}),
        ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("查询日期："), QStringLiteral("derq2"),
                              QStringLiteral("至"), QStringLiteral("cg_date")),
    };
    q.keyColumns = {QStringLiteral("cg_no")};
    q.defaultSort = {QStringLiteral("cg_no"), true};
    q.sortableColumns = {QStringLiteral("cg_no"),   QStringLiteral("gname"),   QStringLiteral("cgdhj"),
                         QStringLiteral("cg_date"), QStringLiteral("cg_name"), QStringLiteral("czy")};
    return q;
}

namespace {

// The quantity of the part issued from the warehouse (every warehouse while
// :allN is 1) on the days from :ksN to the day before :jsN: sales and
// requisitions, their returns taken off. N tells the parameters of each use apart.
QString issuedQuantity(const char* lines, const char* headers, const char* number, const char* date, const char* qty,
                       int n) {
    // The first arg call has five values and fills %1 to %5; arg(n) then fills the remaining %6.
    // For example, ("pjxsmx", "pjxsmxsum", "xs_no", "xs_date", "xsqty", 2) sums x.xsqty from
    // pjxsmx joined to pjxsmxsum on xs_no, using :kfid2, :allkf2, :ks2 and :js2.
    return QStringLiteral("(select coalesce(sum(x.%1),0) from %2 x join %3 h on x.%4=h.%4 where x.pjcode=a.pjcode "
                          "and x.parea=a.parea and (x.kfcode=:kfid%6 or :allkf%6=1) and h.%5>=:ks%6 and h.%5<:js%6)")
        .arg(QLatin1String(qty), QLatin1String(lines), QLatin1String(headers), QLatin1String(number),
             QLatin1String(date))
        .arg(n);
}

}  // namespace

ListQuery partSearchQuery(std::optional<int> kfcode, const QDate& issuedFrom, const QDate& issuedTo) {
    ListQuery q;
    // Parameter set 1 serves the stock subquery, set 2 serves sales and set 3 serves requisitions,
    // and xsqty is the sum of the two issued quantities.
    q.from = QStringLiteral(
                 "select a.pjcode,a.pjname,a.parea,a.sastock,coalesce(b.qty,0) as qty,a.wdprice,a.chexi,a.chexing,"
                 "a.pinpai,a.mbzsl,a.units,a.pjnamepy,a.useys,") +
             issuedQuantity("pjxsmx", "pjxsmxsum", "xs_no", "xs_date", "xsqty", 2) + QStringLiteral("+") +
             issuedQuantity("pjllmx", "pjllmxsum", "ll_no", "ll_date", "llqty", 3) +
             QStringLiteral(" as xsqty from pjdata a left join (select pjcode,parea,sum(qty) as qty from pjkctabx "
                            "where kfcode=:kfid1 or :allkf1=1 group by pjcode,parea) b on a.pjcode=b.pjcode and "
                            "a.parea=b.parea");
    for (int n = 1; n <= 3; ++n) {
        // With no warehouse, kfid is -1 and allkf is 1, so every warehouse's stock and issues
        // count.
        q.fixedParams.insert(QStringLiteral("kfid%1").arg(n), kfcode.value_or(-1));
        q.fixedParams.insert(QStringLiteral("allkf%1").arg(n), kfcode ? 0 : 1);
    }
    for (int n = 2; n <= 3; ++n) {
        q.fixedParams.insert(QStringLiteral("ks%1").arg(n), sqltext::dateText(issuedFrom));
        // The end parameter is the day after issuedTo and the test is "<", so entries on issuedTo
        // itself are included.
        q.fixedParams.insert(QStringLiteral("js%1").arg(n), sqltext::dateText(issuedTo.addDays(1)));
    }
    q.filters = listfilters::seriesAndModel();
    q.filters << listfilters::anyFragment(QStringLiteral("edttj"), QStringLiteral("查询条件："),
                                          {QStringLiteral("pjcode"), QStringLiteral("pjname"),
                                           QStringLiteral("pjnamepy"), QStringLiteral("parea")})
              << ListFilter::check(QStringLiteral("chcsy"), QStringLiteral("只显示正在使用的配件"),
                                   QStringLiteral("useys='是'"));
    q.filters[2].toolTip = QStringLiteral("条件：配件编号、名称、拼音助记码、产地。");
    // The key matches samePart's identity, code plus origin.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea")};
    q.sortableColumns = {QStringLiteral("pjcode"),  QStringLiteral("pjname"), QStringLiteral("parea"),
                         QStringLiteral("sastock"), QStringLiteral("qty"),    QStringLiteral("wdprice"),
                         QStringLiteral("xsqty"),   QStringLiteral("chexi"),  QStringLiteral("chexing")};
    return q;
}

Line lineFromPart(const QVariantMap& row) {
    auto t = [&](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    auto d = [&](const char* c) { return Decimal::fromVariant(row.value(QLatin1String(c))); };
    // The quantity starts at zero and the price is the catalogue's wdprice, so the new line fails
    // checkLine until a quantity is entered.
    return {purchase::linePartOf(row), t("pinpai"), d("mbzsl"), Decimal(), d("wdprice")};
}

SqlTable receiptHistory(const Db& db, const QString& pjcode, const QString& parea) {
    // Only receipts with a positive quantity are listed, newest first, and for equal dates the
    // higher number comes first.
    return db.select(QStringLiteral("select a.rk_no,b.gname,a.rkqty,a.rkdj,b.rk_date from rkmx a,rkmxsum b "
                                    "where a.rk_no=b.rk_no and a.pjcode=:pjh and a.parea=:cd and a.rkqty>0 "
                                    "order by b.rk_date desc,a.rk_no desc"),
                     {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
}

printing::PrintRequest printRequest(const Stored& s) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("采购单");
    r.data.dataSets.insert(QStringLiteral("frxsum"), s.header);
    r.data.dataSets.insert(QStringLiteral("frxmx"), s.lines);
    r.data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("采 购 单"));
    // The amount in words comes from the stored cgdhj; it is zero when the header is missing.
    const Decimal total = s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("cgdhj"));
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(total));
    return r;
}

// ---------------------------------------------------------------- pending stock-in

namespace {

// The stock-in line of an order line: its prices from the part's stock row
// in the warehouse, else from the catalogue (as the stock-in's editor opens).
stockin::Line stockInLine(const Db& db, const QVariantMap& orderLine, int kfcode) {
    // The stock row's columns overwrite same-named columns in this copy before lineStart reads it.
    // Without a stock row, only the order line's columns are used.
    QVariantMap gridRow = orderLine;
    const SqlTable stockRow = db.select(
        QStringLiteral("select qty,costprice,xsprice,pfprice,llprice,dlprice from pjkctabx where pjcode=:pjh and "
                       "parea=:cd and kfcode=:kf"),
        {{QStringLiteral("pjh"), orderLine.value(QStringLiteral("pjcode")).toString().trimmed()},
         {QStringLiteral("cd"), orderLine.value(QStringLiteral("parea")).toString().trimmed()},
         {QStringLiteral("kf"), kfcode}});
    if (!stockRow.isEmpty())
        gridRow.insert(stockRow.rowMap(0));
    stockin::Line l = stockin::lineStart(db, gridRow).line;
    // Quantity and price are then forced back to the order's values, whatever lineStart derived.
    l.rkqty = Decimal::fromVariant(orderLine.value(QStringLiteral("cgqty")));
    l.rkdj = Decimal::fromVariant(orderLine.value(QStringLiteral("cgdj")));
    return l;
}

}  // namespace

// Invoice type, tax rate and warehouse are checked before the transaction. Inside it, the order is
// reloaded, the stock-in header is built from the order, and a new RK number is taken only after
// every check passes.
Posted<QString> makePendingStockIn(Database& db, const PendingDraft& draft, const QString& op) {
    if (!draft.kfcode || !draft.taxRate || draft.fplb.trimmed().isEmpty())
        return Posted<QString>::failure(QStringLiteral("发票类型、需入库仓库不能为空。"));
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        const Stored order = load(db, draft.orderNumber);
        if (order.header.isEmpty())
            return Posted<QString>::failure(orderGone);
        const Header oh = headerOf(order);
        stockin::Header h;
        // The supplier fields are copied as a block through the shared SupplierFields base.
        static_cast<purchase::SupplierFields&>(h) = oh;
        h.number = oh.number;
        h.date = seams::clock().now().date();
        h.remark = oh.remark;
        h.fplb = draft.fplb.trimmed();
        h.taxRate = draft.taxRate;
        h.purchaser = oh.purchaser;
        h.kfcode = draft.kfcode;
        QList<stockin::Line> lines;
        for (int r = 0; r < order.lines.rowCount(); ++r)
            lines.append(stockInLine(db, order.lines.rowMap(r), *draft.kfcode));
        // The whole document is checked before the existence checks, and all of them before
        // anything is written.
        if (Outcome o = stockin::checkDocument(h, lines); !o)
            return Posted<QString>::failure(o.message);
        if (!supplierExists(db, h.gcode))
            return Posted<QString>::failure(supplierGone);
        if (!db.exists(QStringLiteral("select kfcode from depot where kfcode=:kf"),
                       {{QStringLiteral("kf"), *draft.kfcode}}))
            return Posted<QString>::failure(stock::warehouseGone);
        // A setting of exactly 1 gives 1; any other value, including null, gives 0. The result is
        // passed on to storeDocument.
        const int yfbj = db.scalar(QStringLiteral("select jhyfbj from softsetup")).toInt() == 1 ? 1 : 0;
        const QString number = takeDocumentNumber(db, QStringLiteral("RK"));
        stockin::storeDocument(db, h, lines, number, op, {1, oh.number, yfbj});
        return Posted<QString>::success(number);
    });
}

namespace {

const QString executeFailed = QStringLiteral("提交失败。");

QString alreadyExecuted(const QString& number) {
    return QStringLiteral("入库单：%1 已执行入库或已被删除，不能重复执行。").arg(number.trimmed());
}

// The pending document's lines, refused as a whole when one of them could
// not be received (nothing is written before this check).
Posted<SqlTable> pendingLines(const Db& db, const QString& number) {
    const SqlTable lines = db.select(QStringLiteral("select * from rkmx where rk_no=:rkh order by rowid"),
                                     {{QStringLiteral("rkh"), number}});
    // A pending document with no lines is refused outright.
    if (lines.isEmpty())
        return Posted<SqlTable>::failure(QStringLiteral("入库单：%1 没有配件，不能执行入库。").arg(number));
    // Every line is checked before the caller writes anything, so one bad line refuses the whole
    // execution.
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (Outcome o = stockin::checkQuantityAndPrice(lines.decimal(r, QStringLiteral("rkqty")),
                                                       lines.decimal(r, QStringLiteral("rkdj")));
            !o)
            return Posted<SqlTable>::failure(lineLabel(r, lines.text(r, QStringLiteral("pjcode"))) + o.message);
    }
    return Posted<SqlTable>::success(lines);
}

// The pending stock-in `rk` read under the lock: refused when it was
// executed or deleted meanwhile, or when `op` did not write it.
Posted<SqlTable> pendingOfAuthor(const Db& db, const QString& rk, const QString& op) {
    const SqlTable h =
        db.select(QStringLiteral("select * from rkmxsum where rk_no=:rkh"), {{QStringLiteral("rkh"), rk}});
    // A missing row and an already executed one (rkjd not 1) get the same message.
    if (h.isEmpty() || h.number(0, QStringLiteral("rkjd")) != 1)
        return Posted<SqlTable>::failure(alreadyExecuted(rk));
    if (h.text(0, QStringLiteral("czy")).trimmed() != op.trimmed())
        return Posted<SqlTable>::failure(notDocumentAuthor);
    return Posted<SqlTable>::success(h);
}

// The requisition price an existing stock row keeps (the receipt sets the
// other three); 0 for a row the receipt makes.
Decimal keptRequisitionPrice(const Db& db, const stock::Receipt& r) {
    // With cost layers, the row must also match the kept cost price, so the requisition price
    // comes from the layer this receipt updates.
    QString statement = QStringLiteral("select llprice from pjkctabx where pjcode=:pjh and parea=:cd and kfcode=:kf");
    SqlParams p{{QStringLiteral("pjh"), r.pjcode}, {QStringLiteral("cd"), r.parea}, {QStringLiteral("kf"), r.kfcode}};
    if (r.costLayers) {
        statement += QStringLiteral(" and costprice=:cb");
        p.insert(QStringLiteral("cb"), costs::kept(r.unitCost));
    }
    const SqlTable row = db.select(statement, p);
    return row.isEmpty() ? Decimal() : row.decimal(0, QStringLiteral("llprice"));
}

Outcome receiveLines(const Db& db, const SqlTable& lines, const QString& number, int kfcode) {
    // The cost-layer setting is read once for all lines.
    const bool layers = stock::costLayers(db);
    for (int r = 0; r < lines.rowCount(); ++r) {
        auto t = [&](const char* c) { return lines.text(r, QLatin1String(c)).trimmed(); };
        auto d = [&](const char* c) { return lines.decimal(r, QLatin1String(c)); };
        // The first line that fails this check stops the loop, and its outcome is returned.
        if (Outcome o = stock::checkStillExist(db, t("pjcode"), t("parea"), kfcode); !o)
            return o;
        stock::Receipt receipt{t("pjcode"),
                               t("parea"),
                               kfcode,
                               d("rkqty"),
                               d("rkdj"),
                               d("rkjine"),
                               {d("xsprice"), d("pfprice"), Decimal(), d("dlprice")},
                               number,
                               layers};
        // The requisition price slot is left zero when the receipt is built and is filled here
        // from the stock row.
        receipt.prices.llprice = keptRequisitionPrice(db, receipt);
        if (Outcome o = stock::receive(db, receipt); !o)
            return o;
    }
    return Outcome::success();
}

}  // namespace

// Order of steps: the author and pending check, the line check, the conditional claim of the row,
// then the payable and the stock receipt.
Outcome executePending(Database& db, const QString& number, const QString& op) {
    const QString rk = number.trimmed();
    return posting::run(db, executeFailed, [&]() -> Outcome {
        const Posted<SqlTable> pending = pendingOfAuthor(db, rk, op);
        if (!pending)
            return Outcome::failure(pending.message);
        const SqlTable& h = pending.value;
        const Posted<SqlTable> lines = pendingLines(db, rk);
        if (!lines)
            return Outcome::failure(lines.message);
        // Taken first: a second execution finds no pending row and stops here.
        if (db.exec(QStringLiteral("update rkmxsum set rkjd=0 where rk_no=:rkh and rkjd=1"),
                    {{QStringLiteral("rkh"), rk}}) != 1)
            return Outcome::failure(alreadyExecuted(rk));
        // A payable is entered only when the stored header's yfbj is 1.
        if (h.number(0, QStringLiteral("yfbj")) == 1)
            if (Outcome o = stockin::enterPayable(
                    db, {h.text(0, QStringLiteral("rk_no")).trimmed(), h.text(0, QStringLiteral("gcode")).trimmed(),
                         h.text(0, QStringLiteral("gname")), h.value(0, QStringLiteral("rk_date")),
                         h.decimal(0, QStringLiteral("hjjine"))});
                !o)
                return o;
        // The warehouse comes from the stored header's kfcode, not from the caller.
        return receiveLines(db, lines.value, rk, int(h.number(0, QStringLiteral("kfcode"))));
    });
}

Outcome deletePending(Database& db, const QString& number, const QString& op) {
    const QString rk = number.trimmed();
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // Only a pending document written by op can be deleted. Lines are removed before the
        // header.
        if (const Posted<SqlTable> pending = pendingOfAuthor(db, rk, op); !pending)
            return Outcome::failure(pending.message);
        const SqlParams p{{QStringLiteral("rkh"), rk}};
        db.exec(QStringLiteral("delete from rkmx where rk_no=:rkh"), p);
        db.exec(QStringLiteral("delete from rkmxsum where rk_no=:rkh"), p);
        return Outcome::success();
    });
}

ListQuery pendingQuery() {
    ListQuery q;
    // min(kfname) gives one name per kfcode even when a warehouse has several bands. The left join
    // keeps documents whose warehouse is gone, with no name shown.
    q.from = QStringLiteral("select a.rk_no,a.gcode,a.gname,a.fplb,a.hjjine,a.she,a.hjjine_hs,a.rk_date,a.cg_name,"
                            "a.czy,a.rkremark,a.cg_no,b.kfname from rkmxsum a left join (select kfcode,min(kfname) "
                            "as kfname from depot group by kfcode) b on a.kfcode=b.kfcode where a.rkjd=1");
    q.keyColumns = {QStringLiteral("rk_no")};
    q.defaultSort = {QStringLiteral("rk_no"), false};
    return q;
}

}  // namespace purchaseorder
