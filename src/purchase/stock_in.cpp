/*
 * Stock-in documents (入库单): a header with supplier, invoice type, tax rate and warehouse, and
 * lines of parts with quantity, entry price and four selling prices. complete refuses a bad
 * document through checkDocument before anything is written, then, inside one posting::run,
 * confirms the supplier still exists, draws an "RK" number, adds any imported part missing from
 * the catalogue, raises each line's stock through stock::receive and finally writes the header
 * (rkmxsum) and lines (rkmx) with storeDocument. insertHeader takes a Filing for rkjd, cg_no and
 * yfbj, and inPendingStockIn looks for rkjd 1 documents. The rest serves the screens: supplier
 * lookup and picking, the part grid and a line's starting prices, warehouse price bands, loading,
 * listing and printing stored documents.
 */
#include "purchase/stock_in.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/text_helpers.h"

namespace stockin {

namespace {

// Wraps the Decimal itself in the QVariant, so SQL parameters built with it carry the Decimal
// value rather than a double.
QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// The prefix of a per-line failure, with the index shown from 1: index 0 and pjcode " A1 " give
// "第1行（A1）：".
QString lineLabel(int index, const Line& l) {
    return QStringLiteral("第%1行（%2）：").arg(index + 1).arg(l.pjcode.trimmed());
}

}  // namespace

// The rounded amount from Decimal::productRound2; insertLine and complete use the plain product
// rkqty * rkdj instead, so the stored amount can carry more places than this.
Decimal Line::amount() const { return Decimal::productRound2(rkqty, rkdj); }

// The catalogue draft for a line's part, with the entry price as its cost price; the wdprice,
// brand and place come only from a line that carries newPart, otherwise they stay as PartDraft
// leaves them.
parts::PartDraft newPartDraft(const Line& line) {
    parts::PartDraft d;
    d.pjcode = line.pjcode;
    d.pjname = line.pjname;
    d.parea = line.parea;
    d.units = line.units;
    d.chexi = line.chexi;
    d.chexing = line.chexing;
    d.costprice = line.rkdj.toString();
    if (line.newPart) {
        d.wdprice = line.newPart->wdprice.toString();
        d.pinpai = line.newPart->pinpai;
        d.hplace = line.newPart->hplace;
    }
    return d;
}

// Delegates to purchase::samePart; checkDocument uses it to refuse the same part twice.
bool sameLine(const Line& a, const Line& b) { return purchase::samePart(a, b); }

// The three amounts go into one multi-argument arg call, filling %3, %4 and %5 at once; kind "入库"
// and 3 lines give "入库配件记录数：3条，合计金额：…".
QString totalsText(const Totals& t, const QString& kind) {
    return QStringLiteral("%1配件记录数：%2条，合计金额：%3元，税额：%4元，总金额：%5元。")
        .arg(kind)
        .arg(t.lines)
        .arg(t.amount.toString(), t.tax.toString(), t.total.toString());
}

// At most the first 100 supplier names in name order, for the name field's list; a typed name is
// resolved by supplierByName.
QStringList supplierNames(const Db& db) {
    QStringList names;
    const SqlTable rows = db.select(QStringLiteral("select gname from gysinfo order by gname limit 100"));
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, QStringLiteral("gname"));
    return names;
}

// The two command entries of the name list are not suppliers; the text is trimmed before it is
// compared with them.
bool isSupplierCommand(const QString& text) {
    const QString t = text.trimmed();
    return t == newSupplierEntry || t == findSupplierEntry;
}

// The five columns, each trimmed, in the order Supplier's fields take them: code, name, contact,
// handset, qq.
Supplier supplierFromRow(const QVariantMap& row) {
    auto t = [&](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    return {t("gcode"), t("gname"), t("glxr"), t("ghandset"), t("qqcode")};
}

// Matches the trimmed name exactly: no row and more than one row are both refused and send the
// user to the supplier query; only a single match gives a supplier.
Posted<Supplier> supplierByName(const Db& db, const QString& name) {
    const SqlTable rows =
        db.select(QStringLiteral("select gcode,gname,glxr,ghandset,qqcode from gysinfo where gname=:n"),
                  {{QStringLiteral("n"), name.trimmed()}});
    if (rows.isEmpty())
        return Posted<Supplier>::failure(
            QStringLiteral("供应商“%1”不存在，请通过“查询供应商”选择。").arg(name.trimmed()));
    if (rows.rowCount() > 1)
        return Posted<Supplier>::failure(
            QStringLiteral("名称为“%1”的供应商有多个，请通过“查询供应商”选择。").arg(name.trimmed()));
    return Posted<Supplier>::success(supplierFromRow(rows.rowMap(0)));
}

// Every part in use, left-joined to its stock rows in warehouse kfcode only, so a part with no
// stock there still appears, with null qty and prices and a layer of -1 that keeps the key column
// non-null.
ListQuery partSearchQuery(int kfcode) {
    ListQuery q;
    // layer tells the cost layers of one part apart, so the keyset pages of
    // the grid never skip or repeat one.
    q.from = QStringLiteral(
        "select a.pjcode,a.pjname,a.parea,a.sastock,a.chexi,a.wdprice,a.chexing,a.units,a.tongyong,a.pjnamepy,"
        "b.qty,b.costprice,b.llprice,b.pfprice,b.xsprice,b.dlprice,coalesce(b.costprice,-1) as layer from pjdata a "
        "left join (select pjcode,parea,kfcode,qty,costprice,llprice,pfprice,xsprice,dlprice from pjkctabx "
        "where kfcode=:kfid) b on a.pjcode=b.pjcode and a.parea=b.parea where a.useys='是'");
    q.fixedParams = {{QStringLiteral("kfid"), kfcode}};
    q.filters = {listfilters::anyFragment(
        QStringLiteral("edttj"), QStringLiteral("查询条件(F3)："),
        {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("pjnamepy"), QStringLiteral("parea")})};
    q.filters.first().toolTip = QStringLiteral("条件可以是：配件编号、名称、型号、规格。");
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("layer")};
    q.sortableColumns = {QStringLiteral("pjcode"), QStringLiteral("pjname"),    QStringLiteral("parea"),
                         QStringLiteral("qty"),    QStringLiteral("costprice"), QStringLiteral("wdprice"),
                         QStringLiteral("chexi"),  QStringLiteral("chexing")};
    return q;
}

// The editor's start for a part chosen in the grid: the part fields of the row, its stock
// quantity, the entry price and selling prices, and wdprice as text.
LineStart lineStart(const Db& db, const QVariantMap& row) {
    auto t = [&](const QVariantMap& m, const char* c) { return m.value(QLatin1String(c)).toString().trimmed(); };
    auto d = [&](const QVariantMap& m, const char* c) { return Decimal::fromVariant(m.value(QLatin1String(c))); };
    LineStart s;
    static_cast<purchase::LinePart&>(s.line) = purchase::linePartOf(row);
    s.tongyong = t(row, "tongyong");
    const QVariant qty = row.value(QStringLiteral("qty"));
    // A null qty is a part with no stock row in this warehouse; it counts as 0 in stock.
    s.stockQty = qty.isNull() ? 0 : qty.toDouble();
    QVariantMap source = row;
    // A row lacking the qty column altogether is also taken as having no stock row.
    if (qty.isNull() || !qty.isValid()) {
        // No stock row in the warehouse: the catalogue's prices, by the
        // part's key alone.
        const SqlTable part = db.select(QStringLiteral("select * from pjdata where pjcode=:pjh and parea=:cd"),
                                        {{QStringLiteral("pjh"), s.line.pjcode}, {QStringLiteral("cd"), s.line.parea}});
        if (!part.isEmpty()) {
            const QVariantMap p = part.rowMap(0);
            // The catalogue columns lsj, pfj, llj and spj fill the retail, wholesale, requisition
            // and claim prices in that order; if the part is not found, the prices and rkdj stay
            // as Decimal defaults.
            s.line.prices = {d(p, "lsj"), d(p, "pfj"), d(p, "llj"), d(p, "spj")};
            s.line.rkdj = d(p, "costprice");
            // So that wdprice below is read from the catalogue row and not from the grid row.
            source = p;
        }
    } else {
        s.line.prices = {d(row, "xsprice"), d(row, "pfprice"), d(row, "llprice"), d(row, "dlprice")};
        s.line.rkdj = d(row, "costprice");
    }
    const QVariant wd = source.value(QStringLiteral("wdprice"));
    // A null wdprice gives empty text, not "0".
    s.wdprice = wd.isNull() ? QString() : numberText(wd.toDouble());
    return s;
}

namespace {
// Quantity, price, the line's amount and the four selling prices within
// their limits.
Outcome lineWithinLimits(const Line& l) {
    // Quantity, price and amount are checked first and their failure is returned as it is; the
    // four selling prices are checked only after them.
    if (Outcome o =
            fieldrules::checkLineLimits(QStringLiteral("入库数量"), l.rkqty, QStringLiteral("入库单价"), l.rkdj);
        !o)
        return o;
    using fieldrules::Measure;
    const stock::Prices& p = l.prices;
    return fieldrules::checkLimits({{Measure::Money, QStringLiteral("零售价"), p.xsprice},
                                    {Measure::Money, QStringLiteral("批发价"), p.pfprice},
                                    {Measure::Money, QStringLiteral("领料价"), p.llprice},
                                    {Measure::Money, QStringLiteral("索赔价"), p.dlprice}});
}
}  // namespace

// The line editor's check: quantity and entry price must be above 0, selling prices may be 0 but
// not negative, then the limits; a zero quantity reports the first message even when a price is
// also over its limit.
Outcome checkLine(const Line& l) {
    if (l.rkqty <= Decimal() || l.rkdj <= Decimal())
        return Outcome::failure(QStringLiteral("入库数量、入库单价不能为0。"));
    const stock::Prices& p = l.prices;
    if (p.xsprice < Decimal() || p.pfprice < Decimal() || p.llprice < Decimal() || p.dlprice < Decimal())
        return Outcome::failure(QStringLiteral("零售价、批发价、领料价、索赔价不能小于0。"));
    return lineWithinLimits(l);
}

// Example: 12.34 at factor 1.2 gives 14.808, shown as 14.81; 10.05 at factor 1.5 gives 15.075,
// which halves to even as 15.08.
Decimal bandPrice(Decimal price, double factor) {
    // Both at four decimals: the product has eight, rounded once to two,
    // halves to even; a product past what Decimal holds throws, never wraps.
    return Decimal::product(price, Decimal::fromDouble(factor), 2, Decimal::Halves::ToEven);
}

// The depot rows of the trimmed warehouse name are its price bands, read once and applied to every
// line.
void applyBands(const Db& db, const QString& kfname, QList<Line>& lines) {
    const SqlTable bands = db.select(QStringLiteral("select * from depot where kfname=:kfm order by rowid"),
                                     {{QStringLiteral("kfm"), kfname.trimmed()}});
    for (Line& l : lines) {
        for (int r = 0; r < bands.rowCount(); ++r) {
            // A band covers the line when ks_je ≤ rkdj ≤ js_je, both ends included; e.g. rkdj 10
            // is in the band 5 to 20 and in the band 10 to 15.
            if (bands.decimal(r, QStringLiteral("ks_je")) > l.rkdj ||
                l.rkdj > bands.decimal(r, QStringLiteral("js_je")))
                continue;
            const std::pair<const char*, Decimal stock::Prices::*> factors[] = {{"pfjjv", &stock::Prices::pfprice},
                                                                                {"xsjjv", &stock::Prices::xsprice},
                                                                                {"dljjv", &stock::Prices::dlprice},
                                                                                {"lljjv", &stock::Prices::llprice}};
            for (const auto& [column, price] : factors) {
                const double factor = bands.number(r, QLatin1String(column));
                // A zero factor leaves that price as it was; when several covering bands give a
                // nonzero factor for the same price, the last in rowid order wins. E.g. rkdj 10
                // with pfjjv 1.3 sets pfprice to 13.00.
                if (factor != 0)
                    l.prices.*price = bandPrice(l.rkdj, factor);
            }
        }
    }
}

// True when any stock-in still waiting for execution (rkjd 1) has a line for this part, compared
// by trimmed code and origin.
bool inPendingStockIn(const Db& db, const QString& pjcode, const QString& parea) {
    return db.exists(QStringLiteral("select a.pjcode,a.parea from rkmx a,rkmxsum b where a.rk_no=b.rk_no "
                                    "and a.pjcode=:pjh and a.parea=:cd and b.rkjd=1"),
                     {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
}

// One text filter, bound to a single parameter t, matches the code, name or pinyin with like, with
// backslash as the escape character.
ListQuery supplierPickerQuery() {
    ListQuery q;
    q.from = QStringLiteral("select * from gysinfo");
    const QString like = QStringLiteral(" like :t escape '\\'");
    q.filters = {ListFilter::text(QStringLiteral("edtgys"), QStringLiteral("查询条件："),
                                  QStringLiteral("(gcode") + like + QStringLiteral(" or gname") + like +
                                      QStringLiteral(" or gpinyin") + like + QStringLiteral(")"),
                                  {QStringLiteral("t")})};
    q.filters.first().toolTip = QStringLiteral("输入供应商编号、名称、拼音码查询");
    q.keyColumns = {QStringLiteral("gcode")};
    return q;
}

// Unlike checkLine, a price of exactly 0 passes here; only a negative price and a quantity not
// above 0 are refused, the message prefixed with kind.
Outcome checkQuantityAndPrice(Decimal qty, Decimal price, const QString& kind) {
    if (qty <= Decimal())
        return Outcome::failure(kind + QStringLiteral("数量必须大于0。"));
    if (price < Decimal())
        return Outcome::failure(kind + QStringLiteral("单价不能小于0。"));
    return Outcome::success();
}

// A blank code or origin is refused before quantity and price are looked at.
Outcome checkLineEntry(const QString& pjcode, const QString& parea, Decimal qty, Decimal price, const QString& kind) {
    if (pjcode.trimmed().isEmpty() || parea.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("配件编号、产地不能为空。"));
    return checkQuantityAndPrice(qty, price, kind);
}

// Every failure is returned at the first one found: no lines, then the header fields, then each
// line in order.
Outcome checkDocument(const Header& h, const QList<Line>& lines) {
    if (lines.isEmpty())
        return Outcome::failure(QStringLiteral("请输入配件信息。"));
    // An invoice type with no tax rate counts as missing; passing this check is what lets
    // insertHeader and complete dereference taxRate and kfcode.
    if (Outcome o = requireFields({{"供应商", h.gcode.trimmed().isEmpty()},
                                   {"发票类型", h.fplb.trimmed().isEmpty() || !h.taxRate},
                                   {"入库单号", h.number.trimmed().isEmpty()},
                                   {"入库日期", !h.date.isValid()},
                                   {"需入库仓库", !h.kfcode}});
        !o)
        return o;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        if (Outcome o = checkLineEntry(l.pjcode, l.parea, l.rkqty, l.rkdj); !o)
            return Outcome::failure(lineLabel(i, l) + o.message);
        const stock::Prices& p = l.prices;
        if (p.xsprice < Decimal() || p.pfprice < Decimal() || p.llprice < Decimal() || p.dlprice < Decimal())
            return Outcome::failure(lineLabel(i, l) + QStringLiteral("零售价、批发价、领料价、索赔价不能小于0。"));
        if (Outcome o = lineWithinLimits(l); !o)
            return Outcome::failure(lineLabel(i, l) + o.message);
        // Each line is compared only with the lines before it, so the later copy is named: lines
        // A, B, A fail at "第3行（A）：".
        for (int j = 0; j < i; ++j)
            if (sameLine(lines.at(j), l))
                return Outcome::failure(lineLabel(i, l) + alreadyInDocument);
    }
    return Outcome::success();
}

// One rkmxsum row: the header's texts trimmed, the totals as the caller computed them, and rkjd,
// cg_no and yfbj taken from filing.
void insertHeader(const Db& db, const Header& h, const Totals& t, const QString& number, const QString& op,
                  const Filing& filing) {
    db.exec(QStringLiteral("insert into rkmxsum(rk_no,rk_date,gcode,gname,glxr,glxphone,\n"
                           " rkremark,hjjine,fplb,shl,she,hjjine_hs,cg_name,rkjd,kfcode,\n"
                           " czy,cg_no,yfbj) values(:rkh,:rq,:gdm,:gmc,:gr,:gdh,:rbz,:hje,:fp,:sl,\n"
                           " :rse,:hje_hs,:cgy,:jd,:kfh,:zy,:cgh,:ybj)"),
            {{QStringLiteral("rkh"), number},
             {QStringLiteral("rq"), sqltext::dateText(h.date)},
             {QStringLiteral("gdm"), h.gcode.trimmed()},
             {QStringLiteral("gmc"), h.gname.trimmed()},
             {QStringLiteral("gr"), h.glxr.trimmed()},
             {QStringLiteral("gdh"), h.ghandset.trimmed()},
             {QStringLiteral("rbz"), h.remark.trimmed()},
             {QStringLiteral("hje"), dec(t.amount)},
             {QStringLiteral("fp"), h.fplb.trimmed()},
             {QStringLiteral("sl"), dec(*h.taxRate)},
             {QStringLiteral("rse"), dec(t.tax)},
             {QStringLiteral("hje_hs"), dec(t.total)},
             {QStringLiteral("cgy"), h.purchaser.trimmed()},
             {QStringLiteral("jd"), filing.rkjd},
             {QStringLiteral("kfh"), *h.kfcode},
             {QStringLiteral("zy"), op},
             {QStringLiteral("cgh"), filing.cgNo},
             {QStringLiteral("ybj"), filing.yfbj}});
}

// Example: qty 3 at 1.10 with rate 0.13 stores rkjine 3.30, se 0.429 and rkjine_hs 3.729, the tax
// worked out in double arithmetic.
void insertLine(const Db& db, const Line& l, const QString& number, Decimal rate) {
    // Stored as the line's exact amount and the unrounded tax on it.
    const Decimal amount = l.rkqty * l.rkdj;
    const double tax = rate.toDouble() * amount.toDouble();
    SqlParams p = purchase::partParams(l);
    p.insert({{QStringLiteral("rkh"), number},
              {QStringLiteral("qty"), dec(l.rkqty)},
              {QStringLiteral("dj"), dec(l.rkdj)},
              {QStringLiteral("je"), dec(amount)},
              {QStringLiteral("sl"), dec(rate)},
              {QStringLiteral("se"), tax},
              {QStringLiteral("jehs"), amount.toDouble() + tax},
              {QStringLiteral("xs"), dec(l.prices.xsprice)},
              {QStringLiteral("pf"), dec(l.prices.pfprice)},
              {QStringLiteral("ll"), dec(l.prices.llprice)},
              {QStringLiteral("dl"), dec(l.prices.dlprice)}});
    db.exec(QStringLiteral("insert into rkmx(rk_no,pjcode,parea,pjname,chexi,chexing,units,rkqty,rkdj,rkjine,sl,se,"
                           "rkjine_hs,xsprice,pfprice,llprice,dlprice) values(:rkh,:pjh,:cd,:pjm,:cx,:cxing,:dw,:qty,"
                           ":dj,:je,:sl,:se,:jehs,:xs,:pf,:ll,:dl)"),
            p);
}

namespace {

// An imported line's part, unless the catalogue holds it by now; refused
// as the parts editor refuses it, naming the part.
Outcome createMissingPart(const Db& db, const Line& l) {
    // Nothing to do for a line that was not imported, or whose part (trimmed code and origin) the
    // catalogue already holds.
    if (!l.newPart ||
        db.exists(QStringLiteral("select pjcode from pjdata where pjcode=:pjh and parea=:cd"),
                  {{QStringLiteral("pjh"), l.pjcode.trimmed()}, {QStringLiteral("cd"), l.parea.trimmed()}}))
        return Outcome::success();
    const parts::PartDraft draft = newPartDraft(l);
    parts::PartNumbers numbers;
    // checkDraft also fills numbers, which insertPart needs; its refusal is prefixed with the
    // part's code.
    if (const Outcome checked = parts::checkDraft(draft, &numbers); !checked)
        return Outcome::failure(QStringLiteral("配件%1：%2").arg(l.pjcode.trimmed(), checked.message));
    parts::insertPart(db, draft, numbers);
    return Outcome::success();
}

}  // namespace

// Saves and receives a new stock-in; the document check runs before the posting is opened, so a
// refused document writes nothing.
Posted<QString> complete(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    if (Outcome o = checkDocument(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        // The supplier is checked again inside the posting, as it may have been removed since it
        // was picked.
        if (!db.exists(QStringLiteral("select gcode from gysinfo where gcode=:g"),
                       {{QStringLiteral("g"), h.gcode.trimmed()}}))
            return Posted<QString>::failure(QStringLiteral("供应商已不存在，可能已被其他操作员删除，请重新选择。"));
        // The number is drawn before the lines, because each receive records it.
        const QString number = takeDocumentNumber(db, QStringLiteral("RK"));
        // Whether stock is kept in cost layers is read once and passed to every line's receive.
        const bool layers = stock::costLayers(db);
        for (const Line& l : lines) {
            // Within each line the order is: its part into the catalogue, then the stock check,
            // then the receipt; the first failure ends the loop and storeDocument is not reached.
            if (const Outcome created = createMissingPart(db, l); !created)
                return Posted<QString>::failure(created.message);
            if (const Outcome o = stock::checkStillExist(db, l.pjcode, l.parea, *h.kfcode); !o)
                return Posted<QString>::failure(o.message);
            // The amount passed is the plain product of quantity and price, the same one
            // insertLine stores.
            const Outcome received = stock::receive(db, {l.pjcode.trimmed(), l.parea.trimmed(), *h.kfcode, l.rkqty,
                                                         l.rkdj, l.rkqty * l.rkdj, l.prices, number, layers});
            if (!received)
                return Posted<QString>::failure(received.message);
        }
        storeDocument(db, h, lines, number, operatorName);
        return Posted<QString>::success(number);
    });
}

// Totals are worked out again from the header and lines; the header is written first, then the
// lines in list order at the header's tax rate.
void storeDocument(const Db& db, const Header& h, const QList<Line>& lines, const QString& number,
                   const QString& operatorName, const Filing& filing) {
    insertHeader(db, h, totals(h, lines), number, operatorName, filing);
    for (const Line& l : lines)
        insertLine(db, l, number, *h.taxRate);
}

Outcome enterPayable(const Db& db, const PayableEntry& e) {
    // The balance update must change exactly one row (a null balance counts as 0); otherwise
    // supplierGone is returned and no payable entry is written.
    if (db.exec(QStringLiteral("update gysinfo set gysyfk=coalesce(gysyfk,0)+:je where gcode=:dm"),
                {{QStringLiteral("je"), dec(e.amount)}, {QStringLiteral("dm"), e.gcode}}) != 1)
        return Outcome::failure(supplierGone);
    db.exec(QStringLiteral("insert into cw_yfkmx(yf_no,gcode,gname,qk_date,qkjine,jqbj)\n"
                           " values(:dh,:gh,:gm,:rq,:je,:jq)"),
            {{QStringLiteral("dh"), e.number},
             {QStringLiteral("gh"), e.gcode},
             {QStringLiteral("gm"), e.gname.trimmed()},
             {QStringLiteral("rq"), e.date},
             {QStringLiteral("je"), dec(e.amount)},
             {QStringLiteral("jq"), 1}});
    return Outcome::success();
}

// Lines come in rowid order; with no header row, kfname stays empty and isReturn keeps its
// default.
Stored load(const Db& db, const QString& number) {
    Stored s;
    const SqlParams p{{QStringLiteral("rkh"), number.trimmed()}};
    s.header = db.select(QStringLiteral("select * from rkmxsum where rk_no=:rkh"), p);
    s.lines = db.select(QStringLiteral("select * from rkmx where rk_no=:rkh order by rowid"), p);
    if (!s.header.isEmpty()) {
        // The warehouse name is the first depot row of the code by rowid, trimmed, since depot may
        // hold several rows for one warehouse.
        s.kfname = db.scalar(QStringLiteral("select kfname from depot where kfcode=:kfh order by rowid"),
                             {{QStringLiteral("kfh"), s.header.value(0, QStringLiteral("kfcode"))}})
                       .toString()
                       .trimmed();
        // A document is taken as a return when its first line's quantity is negative.
        s.isReturn = !s.lines.isEmpty() && s.lines.number(0, QStringLiteral("rkqty")) < 0;
    }
    return s;
}

ListQuery storedDocumentsQuery() {
    ListQuery q;
    // Only documents with rkjd 0 are listed; depot is grouped by kfcode with min(kfname), so a
    // warehouse with several depot rows still gives each document one row.
    q.from = QStringLiteral("select a.rk_no,a.rk_date,a.gcode,a.gname,a.fplb,a.hjjine,a.she,a.hjjine_hs,a.cg_name,"
                            "a.czy,a.rkremark,b.kfname from rkmxsum a left join (select kfcode,min(kfname) as kfname "
                            "from depot group by kfcode) b on a.kfcode=b.kfcode where a.rkjd=0");
    const QString like = QStringLiteral(" like :t escape '\\'");
    q.filters = {ListFilter::text(QStringLiteral("edttj"), QStringLiteral("查询条件："),
                                  QStringLiteral("(rk_no") + like + QStringLiteral(" or gname") + like +
                                      QStringLiteral(" or gcode") + like + QStringLiteral(")"),
                                  {QStringLiteral("t")})};
    q.filters.first().toolTip = QStringLiteral("输入单号、供应商编号或名称查询");
    q.keyColumns = {QStringLiteral("rk_no")};
    q.defaultSort = {QStringLiteral("rk_no"), true};
    q.sortableColumns = {QStringLiteral("rk_no"), QStringLiteral("rk_date"), QStringLiteral("gname"),
                         QStringLiteral("hjjine_hs")};
    return q;
}

// The figures are the stored header's, not worked out again from the lines; only the line count
// comes from the rows loaded.
QString storedTotalsText(const Stored& s) {
    if (s.header.isEmpty())
        return emptyTotalsText;
    auto n = [&](const char* c) { return numberText(s.header.number(0, QLatin1String(c))); };
    return QStringLiteral("入库配件记录数：%1条，合计金额：%2元，税额：%3元，总金额：%4元。")
        .arg(s.lines.rowCount())
        .arg(n("hjjine"), n("she"), n("hjjine_hs"));
}

// Header and lines go to the template as datasets frxsum and frxmx, the title to Memo1 and the
// warehouse name to Memo4; without a header the tax rate is 0.
printing::PrintRequest printRequest(const Stored& s, const QString& title) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("入库单");
    r.taxRate = s.header.isEmpty() ? 0.0 : s.header.number(0, QStringLiteral("shl"));
    r.data.dataSets.insert(QStringLiteral("frxsum"), s.header);
    r.data.dataSets.insert(QStringLiteral("frxmx"), s.lines);
    r.data.texts.insert(QStringLiteral("Memo1"), title);
    r.data.texts.insert(QStringLiteral("Memo4"), s.kfname);
    // The amount in words is that of the total with tax (the 合计金额 printed
    // above it), positive for a return.
    const Decimal total = s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("hjjine_hs"));
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(total));
    return r;
}

}  // namespace stockin
