/*
 * Implements the return to supplier. It supplies the editing rules (line amount, line identity
 * including the cost layer, line and document checks), the stock grid and the line editor's start
 * values. complete() runs inside one posting: it resolves the supplier, draws an RK number, lowers
 * stock line by line, writes the negated header through the stock-in's insertHeader, enters a
 * payable when the setting asks for one, and stores the lines with negated quantities. A refusal
 * at any step returns its message from the posting.
 */
#include "purchase/supplier_return.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "data/costs.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/text_helpers.h"
#include "stock/stock_service.h"

namespace supplierreturn {

namespace {

QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// The index counts from 0 but is shown from 1: index 0 with code " BP-001" gives "第1行（BP-001）：".
QString lineLabel(int index, const Line& l) {
    return QStringLiteral("第%1行（%2）：").arg(index + 1).arg(l.pjcode.trimmed());
}

const QString headerMissing = QStringLiteral("供应商、发票类型、退库日期、仓库不能为空。");

}  // namespace

// A typed name without a code counts as given and is resolved at completion by supplierByName. A
// command entry of the supplier list never counts as a name.
bool supplierMissing(const Header& h) {
    return h.gcode.trimmed().isEmpty() && (h.gname.trimmed().isEmpty() || stockin::isSupplierCommand(h.gname));
}

// This uses productRound2e, unlike the stock-in line's amount. The return's tax still goes through
// totalsOf's productRound2.
Decimal Line::amount() const { return Decimal::productRound2e(rkqty, rkdj); }

// The totals stay positive while the return is edited; complete negates them when storing.
Totals totals(const Header& header, const QList<Line>& lines) { return stockin::totalsOf(header, lines); }

// Outside the cost-layer mode both layers are empty and compare equal, so the part alone decides.
bool sameLine(const Line& a, const Line& b) { return purchase::samePart(a, b) && a.layer == b.layer; }

QString totalsText(const Totals& t) { return stockin::totalsText(t, QStringLiteral("退库")); }

ListQuery stockSearchQuery(int kfcode) {
    ListQuery q;
    // Only rows holding something can be returned from.
    q.from = QStringLiteral(
        "select b.pjcode,b.pjname,b.parea,a.qty,b.wdprice,b.units,a.costprice,b.chexi,b.chexing,a.kfcode,b.pjnamepy "
        "from pjkctabx a join pjdata b on a.pjcode=b.pjcode and a.parea=b.parea where a.kfcode=:kfid and a.qty>0");
    // The warehouse is bound as :kfid, so the grid shows only that warehouse's rows.
    q.fixedParams = {{QStringLiteral("kfid"), kfcode}};
    q.filters = listfilters::seriesAndModel();
    q.filters << listfilters::anyFragment(
        QStringLiteral("edttj"), QStringLiteral("其它条件："),
        {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("pjnamepy"), QStringLiteral("parea")});
    // Index 2 assumes seriesAndModel yields exactly two filters before edttj; changing that list
    // moves this tooltip.
    q.filters[2].toolTip = QStringLiteral("输入配件编号、名称、产地、拼音码查询");
    // costprice is in the key because the cost-layer mode lists one row per layer of a part.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("costprice")};
    q.sortableColumns = {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("parea"),
                         QStringLiteral("qty"),    QStringLiteral("units"),  QStringLiteral("costprice"),
                         QStringLiteral("chexi"),  QStringLiteral("chexing")};
    return q;
}

LineStart lineStart(const QVariantMap& row, bool costLayers) {
    LineStart s;
    // Only the part's texts are copied into the LinePart base; quantity stays 0.
    static_cast<purchase::LinePart&>(s.line) = purchase::linePartOf(row);
    s.stockQty = row.value(QStringLiteral("qty")).toDouble();
    s.costprice = row.value(QStringLiteral("costprice")).toDouble();
    s.line.rkdj = Decimal::fromVariant(row.value(QStringLiteral("costprice")));
    // The layer is recorded only in the cost-layer mode, so that sameLine keeps two layers of one
    // part as separate lines.
    if (costLayers)
        s.line.layer = s.costprice;
    const QVariant wd = row.value(QStringLiteral("wdprice"));
    // A missing reference price is shown empty rather than as 0.
    s.wdprice = wd.isNull() ? QString() : numberText(wd.toDouble());
    return s;
}

Outcome checkLine(const Line& l, double stockQty) {
    // The quantity is compared with the stock the editor showed, converted from double.
    if (l.rkqty <= Decimal() || l.rkdj <= Decimal() || l.rkqty > Decimal::fromDouble(stockQty))
        return Outcome::failure(QStringLiteral("退库数量、退库单价不能为零，且退库数量不能大于库存数。"));
    return fieldrules::checkLineLimits(QStringLiteral("退库数量"), l.rkqty, QStringLiteral("退库单价"), l.rkdj);
}

Outcome checkDocument(const Header& h, const QList<Line>& lines) {
    if (lines.isEmpty())
        return Outcome::failure(QStringLiteral("请输入配件信息。"));
    // A rate is also required, though the message does not name it. No number is checked, because
    // completion draws it.
    if (supplierMissing(h) || h.fplb.trimmed().isEmpty() || !h.taxRate || !h.date.isValid() || !h.kfcode)
        return Outcome::failure(headerMissing);
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        if (Outcome o = stockin::checkLineEntry(l.pjcode, l.parea, l.rkqty, l.rkdj, QStringLiteral("退库")); !o)
            return Outcome::failure(lineLabel(i, l) + o.message);
        if (Outcome o =
                fieldrules::checkLineLimits(QStringLiteral("退库数量"), l.rkqty, QStringLiteral("退库单价"), l.rkdj);
            !o)
            return Outcome::failure(lineLabel(i, l) + o.message);
        // Each line is compared only with the earlier ones, so a duplicate is reported at its
        // second occurrence.
        for (int j = 0; j < i; ++j)
            if (sameLine(lines.at(j), l))
                return Outcome::failure(lineLabel(i, l) + alreadyInReturn);
    }
    return Outcome::success();
}

namespace {

// The supplier the return goes to, read under the lock: the chosen one by
// its code, or the one supplier whose name is exactly the typed name.
Posted<stockin::Supplier> supplierOnFile(const Db& db, const Header& h) {
    // With no code, the name must belong to exactly one supplier; supplierByName refuses unknown
    // or shared names.
    if (h.gcode.trimmed().isEmpty())
        return stockin::supplierByName(db, h.gname);
    const SqlTable rows =
        db.select(QStringLiteral("select gcode,gname,glxr,ghandset,qqcode from gysinfo where gcode=:g"),
                  {{QStringLiteral("g"), h.gcode.trimmed()}});
    // A chosen supplier whose code no longer exists refuses the return with supplierGone.
    if (rows.isEmpty())
        return Posted<stockin::Supplier>::failure(stockin::supplierGone);
    return Posted<stockin::Supplier>::success(stockin::supplierFromRow(rows.rowMap(0)));
}

// The header as stored: the supplier's code and name as on file (never a
// command entry of the list), the contact shown or else the supplier's.
Header storedHeader(const Header& h, const stockin::Supplier& s) {
    Header stored = h;
    stored.gcode = s.gcode;
    stored.gname = s.gname;
    // The contact is replaced only when both fields are blank; if either one is filled, the shown
    // contact is kept.
    if (stored.glxr.trimmed().isEmpty() && stored.ghandset.trimmed().isEmpty()) {
        stored.glxr = s.glxr;
        stored.ghandset = s.ghandset;
    }
    return stored;
}

Outcome lowerStock(const Db& db, const QList<Line>& lines, int kfcode) {
    const bool layers = stock::costLayers(db);
    for (const Line& l : lines) {
        if (const Outcome o = stock::checkStillExist(db, l.pjcode, l.parea, kfcode); !o)
            return o;
        // The positive quantity against what the row holds; in the cost-layer
        // mode the row whose cost is the return price.
        stock::Issue issue{l.pjcode, l.parea, kfcode, l.rkqty, std::nullopt, shortageText};
        // The layer to lower is found from the return price (costs::kept), not from the line's
        // layer field.
        if (layers)
            issue.costLayer = costs::kept(l.rkdj);
        // The first shortage or missing row stops the loop and refuses the whole return.
        if (const auto issued = stock::issue(db, issue); !issued)
            return Outcome::failure(issued.message);
    }
    return Outcome::success();
}

// Only a setting of exactly 1 makes payables follow; the value is read inside the posting at each
// completion.
bool payablesFollow(const Db& db) { return db.scalar(QStringLiteral("select jhyfbj from softsetup")).toInt() == 1; }

// A return line as the stock-in stores a line: quantity negative, the
// selling prices left at 0.
stockin::Line storedLine(const Line& l) {
    stockin::Line s;
    static_cast<purchase::LinePart&>(s) = l;
    s.rkqty = -l.rkqty;
    s.rkdj = l.rkdj;
    return s;
}

}  // namespace

Posted<QString> complete(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    if (Outcome o = checkDocument(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        const Posted<stockin::Supplier> supplier = supplierOnFile(db, h);
        if (!supplier)
            return Posted<QString>::failure(supplier.message);
        const Header stored = storedHeader(h, supplier.value);
        // Drawn inside the posting: a refusal below rolls it back unused.
        const QString number = takeDocumentNumber(db, QStringLiteral("RK"));
        // kfcode is present here because checkDocument refuses a header without it.
        if (const Outcome o = lowerStock(db, lines, *h.kfcode); !o)
            return Posted<QString>::failure(o.message);
        const Totals t = totals(h, lines);
        // The totals are negated for storage. For example, an amount of 100 at a rate of 0.17
        // gives a tax of 17, stored as -100, -17 and -117. The default Filing gives rkjd 0, so the
        // return is listed among posted documents.
        stockin::insertHeader(db, stored, {t.lines, -t.amount, -t.tax, -t.total}, number, operatorName);
        // The supplier is owed less by the amount without tax.
        if (payablesFollow(db))
            if (const Outcome o = stockin::enterPayable(
                    db, {number, stored.gcode, stored.gname, sqltext::dateText(h.date), -t.amount});
                !o)
                return Posted<QString>::failure(o.message);
        for (const Line& l : lines)
            stockin::insertLine(db, storedLine(l), number, *h.taxRate);
        return Posted<QString>::success(number);
    });
}

printing::PrintRequest printRequest(const Db& db, const QString& number) {
    // The return is loaded from the stock-in tables by its number and printed with the stock-in
    // templates under the return's title.
    return stockin::printRequest(stockin::load(db, number), QStringLiteral("退 库 单"));
}

}  // namespace supplierreturn
