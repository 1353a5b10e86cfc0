/*
 * Handles counter sales and sales returns to customers: line and document totals with tax,
 * customer lookup, the part pickers, the operator's price floor, quotation import, posting, part
 * history queries, and display and printing of stored documents. Lines are built from stock rows,
 * stored sale rows or a quotation. While editing, they are checked by checkSaleLine or
 * checkReturnLine, and the whole document by checkSale or checkReturn. completeSale or
 * completeReturn then runs inside posting::run: it confirms the customer still exists, draws an
 * "XS" number, moves stock through outgoing, and inserts the header with sign-adjusted totals
 * followed by each line with its own tax.
 */
#include "sales/sales.h"

#include "data/costs.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "data/text_helpers.h"
#include "sales/outgoing.h"
#include "stock/stock_service.h"

#include <algorithm>
#include <cmath>

namespace sales {

namespace {

// Wraps a Decimal in a QVariant for binding as an SQL parameter.
QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// Reads a column as trimmed text; a missing column yields an empty string.
QString t(const QVariantMap& row, const char* column) { return row.value(QLatin1String(column)).toString().trimmed(); }

// A line's part, warehouse and origin document as a stored sale or quotation line holds them.
Line partOfRow(const QVariantMap& row) {
    Line l;
    l.kfcode = row.value(QStringLiteral("kfcode")).toInt();
    outgoing::readPart(l, row);
    return l;
}

// Message used by outgoing::issueLines when a stock row holds less than the line sells.
const QString stockShortage = QStringLiteral("库存数小于销售数，请修正后销售。");

}  // namespace

// qty × price rounded to cents by productRound2e, the same rule requisition lines use.
Decimal Line::amount() const { return Decimal::productRound2e(qty, price); }

// Tax is computed per line from the line's rounded amount. Because the header tax is computed once
// on the summed amount, the line taxes need not add up to it exactly.
Decimal lineTax(const Line& line, Decimal rate) { return Decimal::productRound2(rate, line.amount()); }

// A taxRate that is not set counts as zero. For example, an amount of 100.00 at rate 0.13 gives
// tax 13.00 and total 113.00. The cost is summed unrounded and passed through costs::kept only
// once, at the end.
Totals saleTotals(const Header& header, const QList<Line>& lines) {
    Totals t;
    t.lines = int(lines.size());
    Decimal cost;
    for (const Line& l : lines) {
        t.amount += l.amount();
        cost += costs::amount(l.qty, l.costprice);
    }
    t.cost = costs::kept(cost);
    t.tax = Decimal::productRound2(header.taxRate.value_or(Decimal()), t.amount);
    t.total = t.amount + t.tax;
    return t;
}

// Unlike saleTotals, each line's cost goes through costs::keptProduct before it is summed, so the
// rounding is applied per line.
Totals returnTotals(const Header& header, const QList<Line>& lines) {
    Totals t;
    t.lines = int(lines.size());
    for (const Line& l : lines) {
        t.amount += l.amount();
        t.cost += costs::keptProduct(l.qty, l.costprice);
    }
    t.tax = Decimal::productRound2(header.taxRate.value_or(Decimal()), t.amount);
    t.total = t.amount + t.tax;
    return t;
}

// A line with no cost layer equals another with none, so without cost layers a part appears once
// per warehouse. With cost layers, each distinct cost is a separate line.
bool sameLine(const Line& a, const Line& b) {
    return a.kfcode == b.kfcode && a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed() &&
           a.costLayer == b.costLayer;
}

namespace {
// One format for both kinds, showing count, amount, tax and total.
QString totalsText(const QString& kind, const Totals& t) {
    return kind + QStringLiteral("配件记录数：%1条，合计金额：%2元，税额：%3元，总金额：%4元。")
                      .arg(t.lines)
                      .arg(t.amount.toString(), t.tax.toString(), t.total.toString());
}
}  // namespace

QString saleTotalsText(const Totals& totals) { return totalsText(QStringLiteral("销售"), totals); }
QString returnTotalsText(const Totals& totals) { return totalsText(QStringLiteral("退货"), totals); }

// ---------------------------------------------------------------- customers

Customer customerFromRow(const QVariantMap& row) {
    // The braces follow Customer's member order. lxphone1 is preferred, and handset1 is used only
    // when lxphone1 is empty.
    Customer c{t(row, "khcode"), t(row, "khmc"), t(row, "lxr1"), t(row, "lxphone1"), t(row, "qqcode")};
    if (c.phone.isEmpty())
        c.phone = t(row, "handset1");
    return c;
}

// The picker's command entries are compared trimmed, so they are never accepted as a customer
// name.
bool isCommandEntry(const QString& text) {
    const QString s = text.trimmed();
    return s == newCustomerEntry.trimmed() || s == findCustomerEntry.trimmed();
}

// Exactly one customer must carry the name; both zero and several matches fail with a message
// pointing to the customer finder.
Posted<Customer> customerByName(const Db& db, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || isCommandEntry(n))
        return Posted<Customer>::failure(QStringLiteral("请选择客户。"));
    const SqlTable rows =
        db.select(QStringLiteral("select khcode,khmc,lxr1,lxphone1,handset1,qqcode from khinfo where khmc=:n"),
                  {{QStringLiteral("n"), n}});
    if (rows.isEmpty())
        return Posted<Customer>::failure(QStringLiteral("客户“%1”不存在，请通过“查询客户”选择。").arg(n));
    if (rows.rowCount() > 1)
        return Posted<Customer>::failure(QStringLiteral("名称为“%1”的客户有多个，请通过“查询客户”选择。").arg(n));
    return Posted<Customer>::success(customerFromRow(rows.rowMap(0)));
}

QStringList customerNames(const Db& db) {
    QStringList names;
    // Returns at most the first 100 names in khcode order.
    const SqlTable rows = db.select(QStringLiteral("select khmc from khinfo order by khcode limit 100"));
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, QStringLiteral("khmc"));
    return names;
}

ListQuery customerPickerQuery() {
    ListQuery q;
    q.from = QStringLiteral("select khcode,khmc,khysk,lxr1,lxphone1,handset1,qqcode,khpinyin from khinfo");
    const QString like = QStringLiteral(" like :t escape '\\'");
    // A single text box matches code, name or pinyin code; the same parameter t is bound in all
    // three LIKE clauses with backslash as the escape character.
    q.filters = {ListFilter::text(QStringLiteral("edtkh"), QStringLiteral("客户名称："),
                                  QStringLiteral("(khcode") + like + QStringLiteral(" or khmc") + like +
                                      QStringLiteral(" or khpinyin") + like + QStringLiteral(")"),
                                  {QStringLiteral("t")})};
    q.keyColumns = {QStringLiteral("khcode")};
    return q;
}

// ---------------------------------------------------------------- lines of a sale

ListQuery partSearchQuery(int kfcode) {
    // The two price columns are the retail price xsprice and the wholesale price pfprice, between
    // which lineFromStockRow chooses.
    return outgoing::partSearchQuery(kfcode, {QStringLiteral("配件车系："),
                                              QStringLiteral("配件车型："),
                                              QStringLiteral("edtqttj"),
                                              QStringLiteral("条件可以是：配件编号、名称、型号、规格。"),
                                              QStringLiteral("包括库存数量为零的"),
                                              {QStringLiteral("xsprice"), QStringLiteral("pfprice")}});
}

Decimal lastPrice(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea) {
    // Considers only the customer's earlier sales, not requisitions.
    return outgoing::lastPrice(db, outgoing::saleKind(), khcode, pjcode, parea);
}

int operatorDeviation(const Db& db, const QString& operatorNumber) {
    // A pjfd value that does not convert to a number gives 0, which means the operator has no
    // price floor.
    return db.scalar(QStringLiteral("select pjfd from czytab where xh=:xh"), {{QStringLiteral("xh"), operatorNumber}})
        .toInt();
}

// For example, a cost of 20.00 with 15 percent gives a floor of 23.00. A negative percentage puts
// the floor below cost.
std::optional<Decimal> priceFloor(double costprice, int deviationPercent) {
    if (deviationPercent == 0)
        return std::nullopt;
    // cost × (1 + percent / 100), rounded once from the exact product of the
    // full cost and the exact factor (deviationPercent hundredths plus one).
    const Decimal factor = Decimal::fromInt(1) + Decimal::fromUnits(std::int64_t(deviationPercent) * 100);
    return costs::amount(factor, costprice);
}

Outcome checkSaleLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor) {
    // The price may fall short of the floor by Decimal::fromUnits(100) and still pass. Without a
    // floor, only the quantity is checked.
    const bool priceOk = !floor || price + Decimal::fromUnits(100) >= *floor;
    // The quantity must be above 0 and not above the stock quantity, which is converted from
    // double.
    if (qty <= Decimal() || qty > Decimal::fromDouble(stockQty) || !priceOk)
        return Outcome::failure(QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于") +
                                (floor ? floor->toString() : QStringLiteral("0")));
    return Outcome::success();
}

// wholesale selects pfprice, otherwise xsprice is used. In cost-layer mode costLayer is set to the
// row's cost so that each cost is its own line.
Line lineFromStockRow(const QVariantMap& row, int kfcode, bool wholesale, bool costLayers) {
    Line l;
    l.kfcode = kfcode;
    outgoing::readPart(l, row);
    l.price = Decimal::fromVariant(row.value(wholesale ? QStringLiteral("pfprice") : QStringLiteral("xsprice")));
    l.costprice = row.value(QStringLiteral("costprice")).toDouble();
    if (costLayers)
        l.costLayer = l.costprice;
    return l;
}

QuotationImport loadQuotation(const Db& db, const QString& number) {
    QuotationImport q;
    const SqlParams p{{QStringLiteral("bjh"), number.trimmed()}};
    // The inner join with khinfo means that a quotation whose customer has since been removed is
    // treated as not found.
    const SqlTable header = db.select(QStringLiteral("select a.czy,b.khcode,b.khmc,b.lxr1,b.lxphone1,b.handset1,"
                                                     "b.qqcode from bjmxsum a,khinfo b where a.khcode=b.khcode "
                                                     "and a.bj_no=:bjh"),
                                      p);
    // Not found returns found false with no customer and no lines.
    if (header.isEmpty())
        return q;
    q.found = true;
    q.czy = header.text(0, QStringLiteral("czy"));
    q.customer = customerFromRow(header.rowMap(0));
    // Lines keep their own warehouse, quantity and price from the quotation, which is why
    // checkSale accepts lines that carry their own warehouse.
    const SqlTable lines =
        db.select(QStringLiteral("select * from bjmx where bj_no=:bjh order by pjcode,parea,kfcode"), p);
    const bool layers = stock::costLayers(db);
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QVariantMap row = lines.rowMap(r);
        Line l = partOfRow(row);
        l.qty = Decimal::fromVariant(row.value(QStringLiteral("bjqty")));
        l.price = Decimal::fromVariant(row.value(QStringLiteral("bjprice")));
        l.costprice = row.value(QStringLiteral("costprice")).toDouble();
        // The cost layer follows the current stock mode, read once for the whole import.
        if (layers)
            l.costLayer = l.costprice;
        q.lines << l;
    }
    return q;
}

// ---------------------------------------------------------------- completion

namespace {

Outcome checkLines(const QList<Line>& lines) { return outgoing::checkLines(lines, sameLine); }

// The customer still on file (another operator may have deleted it).
bool customerExists(const Db& db, const QString& khcode) {
    return db.exists(QStringLiteral("select khcode from khinfo where khcode=:k"), {{QStringLiteral("k"), khcode}});
}

// Returned inside both postings when customerExists fails.
const QString customerGone = QStringLiteral("客户已不存在，可能已被其他操作员删除，请重新选择。");

// sign multiplies tax, amount and total, so a return stores them negative. taxRate is dereferenced
// without a check, which relies on checkSale or checkReturn having refused a missing rate.
void insertHeader(const Db& db, const Header& h, const Totals& t, const QString& number, const QString& op, int sign) {
    const Decimal s = Decimal::fromInt(sign);
    db.exec(QStringLiteral("insert into pjxsmxsum(xs_no,xs_date,khmc,khcode,lxr1,lxphone1,fplx,shl,she,xsdjine,\n"
                           " xscbe,xsdjine_hs,jbr,xsremark,czy,hy_no) values(:dh,:rq,:khm,:khh,:lxr,:lxdh,:fp,\n"
                           " :sl,:se,:je,:cb,:jehs,:js,:bz,:cz,:hy)"),
            {{QStringLiteral("dh"), number},
             {QStringLiteral("rq"), sqltext::dateText(h.date)},
             {QStringLiteral("khm"), h.khmc.trimmed()},
             {QStringLiteral("khh"), h.khcode.trimmed()},
             {QStringLiteral("lxr"), h.lxr1.trimmed()},
             {QStringLiteral("lxdh"), h.phone.trimmed()},
             {QStringLiteral("fp"), h.fplx.trimmed()},
             {QStringLiteral("sl"), dec(*h.taxRate)},
             {QStringLiteral("se"), dec(s * t.tax)},
             {QStringLiteral("je"), dec(s * t.amount)},
             {QStringLiteral("cb"), t.cost},
             {QStringLiteral("jehs"), dec(s * t.total)},
             {QStringLiteral("js"), h.jbr.trimmed()},
             {QStringLiteral("bz"), h.remark.trimmed()},
             {QStringLiteral("cz"), op},
             {QStringLiteral("hy"), QString()}});
}

void insertLine(const Db& db, const Line& l, const QString& number, Decimal rate, int sign) {
    // Tax and amount with tax go in as computed, without the sign, so a return line stores them
    // positive; linesAsPrinted accounts for this when printing.
    const Decimal tax = lineTax(l, rate);
    outgoing::insertLine(db, outgoing::saleKind(), l, number, sign, l.costprice,
                         {{QStringLiteral("sl"), dec(rate)},
                          {QStringLiteral("se"), dec(tax)},
                          {QStringLiteral("xsjine_hs"), dec(l.amount() + tax)}});
}

}  // namespace

namespace {
bool customerMissing(const Header& h) {
    // Also catches a name that is still one of the picker's command entries.
    return h.khcode.trimmed().isEmpty() || h.khmc.trimmed().isEmpty() || isCommandEntry(h.khmc);
}
}  // namespace

// Each pair names a field and whether it is missing. An invoice type without a tax rate counts as
// missing, which the posting later relies on.
Outcome checkSale(const Header& h, const QList<Line>& lines) {
    // Each line carries its warehouse (a quotation's lines bring their own),
    // so the chosen warehouse is needed only while no line has one.
    const bool warehouseMissing =
        !h.kfcode && std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.kfcode > 0; });
    if (Outcome o = requireFields({{"名称", customerMissing(h)},
                                   {"发票类型", h.fplx.trimmed().isEmpty() || !h.taxRate},
                                   {"销售日期", !h.date.isValid()},
                                   {"仓库", warehouseMissing},
                                   {"销售数据", lines.isEmpty()}});
        !o)
        return o;
    return checkLines(lines);
}

Posted<QString> completeSale(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    if (Outcome o = checkSale(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        // Checked under the posting, because another operator may have deleted the customer since
        // it was chosen.
        if (!customerExists(db, h.khcode.trimmed()))
            return Posted<QString>::failure(customerGone);
        // Drawn only after the customer has been confirmed.
        const QString number = takeDocumentNumber(db, QStringLiteral("XS"));
        // The stock is checked again here, under the lock: another
        // workstation may have sold it since the line was typed.
        if (const Posted<QList<double>> issued = outgoing::issueLines(db, lines, stockShortage); !issued)
            return Posted<QString>::failure(issued.message);
        // The costs returned by issueLines are not used. Header and lines keep the costprice each
        // line carried when it was entered, unlike a requisition, which stores the issue-time
        // cost.
        insertHeader(db, h, saleTotals(h, lines), number, operatorName, 1);
        for (const Line& l : lines)
            insertLine(db, l, number, *h.taxRate, 1);
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------------- returns

ListQuery returnSearchQuery(const QString& khcode) {
    // Finds sale lines by customer code, so earlier returns (negative) appear too.
    return outgoing::returnSearchQuery(
        outgoing::saleKind(),
        {QStringLiteral("a.pjcode,a.pjname,a.parea,a.xsprice,a.xsqty,a.units,a.xsjine,a.chexing,a.costprice,a.rk_no,"
                        "a.chexi,a.hplace,b.xs_no,b.khmc,b.xs_date,b.jbr,a.kfcode,b.khcode,b.hy_no,b.czy,"
                        "coalesce(c.kfname,'') as kfname"),
         QStringLiteral("khcode"), khcode, QStringLiteral("销售日期："), true,
         QStringLiteral("输入配件编号、名称、拼音码查询")});
}

Decimal netBought(const Db& db, const QString& khcode, const QString& pjcode, const QString& parea) {
    // Nets all sales and returns of the part to this customer across every warehouse.
    return outgoing::netQuantity(db, outgoing::saleKind(), QStringLiteral("khcode"), khcode, pjcode, parea);
}

// The warehouse comes from the row. costLayer stays empty, so return lines of a part merge per
// warehouse.
Line lineFromSaleRow(const QVariantMap& row) {
    Line l = partOfRow(row);
    l.price = Decimal::fromVariant(row.value(QStringLiteral("xsprice")));
    l.costprice = row.value(QStringLiteral("costprice")).toDouble();
    return l;
}

QString overReturnMessage(Decimal bought) {
    return QStringLiteral("数量不能为零，且退货数量不能大于客户总购买数量：") + bought.toString();
}

// For example, with 5 bought, 2 already in the document and a quantity of 4, the total 6 is
// refused, and the message shows the 3 still returnable.
Outcome checkReturnLine(Decimal qty, Decimal alreadyInDocument, Decimal bought) {
    if (qty <= Decimal() || qty + alreadyInDocument > bought)
        return Outcome::failure(overReturnMessage(bought - alreadyInDocument));
    return Outcome::success();
}

Decimal returnedInDocument(const QList<Line>& lines, const QString& pjcode, const QString& parea) {
    return outgoing::quantityOfPart(lines, pjcode, parea);
}

// Unlike checkSale, no warehouse is required, because each return line brings its own.
Outcome checkReturn(const Header& h, const QList<Line>& lines) {
    if (Outcome o = requireFields({{"名称", customerMissing(h)},
                                   {"发票类型", h.fplx.trimmed().isEmpty() || !h.taxRate},
                                   {"退货日期", !h.date.isValid()},
                                   {"退货数据", lines.isEmpty()}});
        !o)
        return o;
    // A part with warehouse -1 may be returned only as the sole line of a return.
    if (lines.size() > 1)
        for (const Line& l : lines)
            if (l.kfcode == -1)
                return Outcome::failure(QStringLiteral("随进随销配件需单独退货。"));
    return checkLines(lines);
}

Posted<QString> completeReturn(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorName) {
    if (Outcome o = checkReturn(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败。"), [&]() -> Posted<QString> {
        if (!customerExists(db, h.khcode.trimmed()))
            return Posted<QString>::failure(customerGone);
        // Each part at most what the customer bought net, over every
        // warehouse and every line of this return; another workstation may
        // have taken a return of the same part back meanwhile.
        const Outcome within = outgoing::checkReturnedParts(
            lines, [&](const QString& pjcode, const QString& parea) { return netBought(db, h.khcode, pjcode, parea); },
            overReturnMessage);
        if (!within)
            return Posted<QString>::failure(within.message);
        const QString number = takeDocumentNumber(db, QStringLiteral("XS"));
        // Read once, so that every line is given back in the same mode.
        const bool layers = stock::costLayers(db);
        for (const Line& l : lines) {
            // A part sold without passing through stock goes back to none.
            if (l.kfcode == -1)
                continue;
            // A row made again takes the prices the part has in another row.
            const Outcome back = outgoing::giveBackLine(db, l, layers);
            if (!back)
                return Posted<QString>::failure(back.message);
        }
        // returnTotals rounds costs per line, and sign -1 negates the amount, tax and total stored
        // in the header.
        insertHeader(db, h, returnTotals(h, lines), number, operatorName, -1);
        // Lines with warehouse -1 are still stored, even though no stock was touched for them.
        for (const Line& l : lines)
            insertLine(db, l, number, *h.taxRate, -1);
        return Posted<QString>::success(number);
    });
}

// ---------------------------------------------------------------- part information

SqlTable partRecord(const Db& db, const QString& pjcode, const QString& parea) {
    return db.select(QStringLiteral("select * from pjdata where pjcode=:pjh and parea=:cd"),
                     {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
}

// hsdj is the receipt price with tax: the price itself when rkdj × sl is 0, otherwise rkdj × (1 +
// sl) rounded to cents. For example, 10 at 0.13 gives 11.30.
SqlTable partReceipts(const Db& db, const QString& pjcode, const QString& parea) {
    return db.select(
        QStringLiteral("select a.rk_no,b.gname,b.rk_date,a.rkqty,a.rkdj,"
                       "round(cast(case when a.rkdj*a.sl=0 then a.rkdj else a.rkdj+a.rkdj*a.sl end as numeric),2) "
                       "as hsdj from rkmx a,rkmxsum b where a.rk_no=b.rk_no and a.pjcode=:pjh and a.parea=:cd "
                       "order by b.rk_date,a.rk_no"),
        {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
}

// Combines sales and requisitions of the part into one list of issues, both filtered by a
// contains-match on the customer name and ordered by date and then number.
SqlTable partIssues(const Db& db, const QString& pjcode, const QString& parea, const QString& customer) {
    return db.select(
        QStringLiteral("select * from (select a.xs_no as ck_no,b.khmc,b.xs_date as ck_date,a.xsqty as ckqty,"
                       "a.xsprice as ckdj from pjxsmx a,pjxsmxsum b where a.xs_no=b.xs_no and a.pjcode=:pjh "
                       "and a.parea=:cd and b.khmc like :khm escape '\\' union all "
                       "select a.ll_no as ck_no,b.khmc,b.ll_date as ck_date,a.llqty as ckqty,a.llprice as ckdj "
                       "from pjllmx a,pjllmxsum b where a.ll_no=b.ll_no and a.pjcode=:pjh and a.parea=:cd "
                       "and b.khmc like :khm escape '\\') c order by c.ck_date,c.ck_no"),
        {{QStringLiteral("pjh"), pjcode.trimmed()},
         {QStringLiteral("cd"), parea.trimmed()},
         {QStringLiteral("khm"), sqltext::likeContains(customer.trimmed())}});
}

// ---------------------------------------------------------------- stored documents

Stored load(const Db& db, const QString& number) { return outgoing::load(db, outgoing::saleKind(), number); }

QString storedTotalsText(const Stored& s) {
    const QString kind = s.isReturn ? QStringLiteral("退货") : QStringLiteral("销售");
    // Without a header row, every figure is shown as 0.
    if (s.header.isEmpty())
        return kind + QStringLiteral("配件记录数：0条，合计金额：0元，税额：0元，总金额：0元。");
    // Reads a header column as a number and formats it with numberText.
    auto n = [&](const char* c) { return numberText(s.header.number(0, QLatin1String(c))); };
    return kind + QStringLiteral("配件记录数：%1条，合计金额：%2元，税额：%3元，总金额：%4元。")
                      .arg(s.lines.rowCount())
                      .arg(n("xsdjine"), n("she"), n("xsdjine_hs"));
}

namespace {
// A return's lines keep their tax and amount with tax positive, while the
// quantity, the amount and the totals are stored negated. On paper every
// figure of a return is negative, so the line's tax and amount with tax
// print with the minus sign too (the amount in words stays positive).
SqlTable linesAsPrinted(const Stored& s) {
    // Works on a copy, so the stored lines are left unchanged.
    SqlTable lines = s.lines;
    if (!s.isReturn)
        return lines;
    for (const char* name : {"se", "xsjine_hs"}) {
        const int c = lines.columnIndex(QLatin1String(name));
        // A column the lines lack is skipped.
        if (c < 0)
            continue;
        for (QVariantList& row : lines.rows) {
            const QVariant v = row.value(c);
            // Only positive values are negated, so null or already negative values stay as they
            // are.
            if (!v.isNull() && v.toDouble() > 0)
                row[c] = -v.toDouble();
        }
    }
    return lines;
}
}  // namespace

printing::PrintRequest printRequest(const Stored& s) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("销售单");
    // The tax rate is taken from the header's shl, or 0 when there is no header.
    r.taxRate = s.header.isEmpty() ? 0.0 : s.header.number(0, QStringLiteral("shl"));
    r.data.dataSets.insert(QStringLiteral("frxsum"), s.header);
    // Only the printed lines are sign-adjusted; the header dataset goes in as stored.
    r.data.dataSets.insert(QStringLiteral("frxmx"), linesAsPrinted(s));
    r.data.texts.insert(QStringLiteral("Memo1"), s.isReturn ? QStringLiteral("退 货 单") : QStringLiteral("销 售 单"));
    // The amount in words is that of the total with tax, positive for a return.
    const Decimal total = s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("xsdjine_hs"));
    // Taking the absolute value makes a return's negative total print its amount in words as a
    // positive figure.
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(total.isNegative() ? -total : total));
    return r;
}

}  // namespace sales
