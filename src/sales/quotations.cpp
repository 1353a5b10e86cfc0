/*
 * Stores, reads back and prints quotations, which touch no stock: a header row in bjmxsum and line
 * rows in bjmx, keyed by the quotation number. complete checks the document with checkDocument,
 * then, inside posting::run, checks again that the customer exists. It then either inserts a new
 * header under a freshly drawn "BJ" number, or checks that a stored header is still there and
 * belongs to this operator, rewrites it, and replaces all its lines. remove runs the same
 * existence and author checks before deleting lines and header. load returns the raw tables, and
 * headerOf, linesOf, storedTotalsText and printRequest are all built from that one Stored value.
 */
#include "sales/quotations.h"

#include "app/field_rules.h"
#include "data/numbering.h"
#include "data/posting.h"
#include "sales/sales.h"

#include <cmath>

namespace quotation {

using sqltext::likeContains;
using sqltext::likeEscape;

namespace {

// Reads a column as trimmed text; a column missing from the row gives an empty string.
QString t(const QVariantMap& m, const char* c) { return m.value(QLatin1String(c)).toString().trimmed(); }
Decimal d(const QVariantMap& m, const char* c) { return Decimal::fromVariant(m.value(QLatin1String(c))); }
QVariant money(Decimal v) { return QVariant::fromValue(v); }

// The entries of the customer list that are commands, never names.
bool isCommandEntry(const QString& name) {
    // Compared after trimming, so a padded command entry is still recognised and refused as a
    // customer name.
    const QString n = name.trimmed();
    return n == QStringLiteral("<新增客户......>") || n == QStringLiteral("<查询客户......>");
}

// The braces follow Customer's field order: code, name, contact, phone.
Customer customerFromRow(const QVariantMap& row) {
    return {t(row, "khcode"), t(row, "khmc"), t(row, "lxr1"), t(row, "lxphone1")};
}

// The stored header of a number, read under the caller's lock.
SqlTable storedHeader(const Db& db, const QString& number) {
    // Selects every column so that authoredBy can read czy from the same row.
    return db.select(QStringLiteral("select * from bjmxsum where bj_no=:bjh"), {{QStringLiteral("bjh"), number}});
}

// Whether the quotation's stored author is the signed-in operator: the name
// stored with it must be this operator's, and the operator's number must
// carry that name, so another operator who happens to have the same name (or
// an operator renamed since) is not taken for the author.
bool authoredBy(const Db& db, const SqlTable& header, const QString& operatorNumber, const QString& operatorName) {
    // An empty header has no author; both callers already refuse a missing quotation first, with
    // goneMessage.
    if (header.isEmpty())
        return false;
    const QString author = header.text(0, QStringLiteral("czy"));
    if (author != operatorName.trimmed())
        return false;
    // The name alone is not enough: czytab must also pair the operator's number with that name, so
    // a matching name on a different number is refused.
    return db.exists(QStringLiteral("select xh from czytab where xh=:xh and czy=:czy"),
                     {{QStringLiteral("xh"), operatorNumber}, {QStringLiteral("czy"), author}});
}

const QString goneMessage = QStringLiteral("此报价单已不存在，可能已被删除。");

// Stores one quotation line. Its tax is taxed per line, and je_hs is the amount plus that tax, so
// bjmx's je_hs values need not add up to the header's bjdjine_hs. Example at rate 0.13 with two
// lines of 0.50: each line's tax is 0.065, which rounds half-to-even to 0.06 (0.12 together),
// while the header taxes 1.00 once for 0.13.
void insertLine(const Db& db, const Line& l, const QString& number, Decimal rate) {
    const Decimal amount = l.amount();
    const Decimal tax = lineTax(l, rate);
    db.exec(QStringLiteral("insert into bjmx(bj_no,pjcode,parea,pjname,chexi,chexing,units,hplace,rk_no,kfcode,"
                           "bjqty,bjprice,bjjine,costprice,sl,se,bjjine_hs) values(:bjh,:pjh,:cd,:pjm,:cx,:cxing,"
                           ":dw,:hw,:rkh,:kf,:qty,:dj,:je,:cb,:sl,:se,:je_hs)"),
            {{QStringLiteral("bjh"), number},
             {QStringLiteral("pjh"), l.pjcode.trimmed()},
             {QStringLiteral("cd"), l.parea.trimmed()},
             {QStringLiteral("pjm"), l.pjname.trimmed()},
             {QStringLiteral("cx"), l.chexi.trimmed()},
             {QStringLiteral("cxing"), l.chexing.trimmed()},
             {QStringLiteral("dw"), l.units.trimmed()},
             {QStringLiteral("hw"), l.hplace.trimmed()},
             {QStringLiteral("rkh"), l.rk_no.trimmed()},
             {QStringLiteral("kf"), l.kfcode},
             {QStringLiteral("qty"), money(l.qty)},
             {QStringLiteral("dj"), money(l.price)},
             {QStringLiteral("je"), money(amount)},
             {QStringLiteral("cb"), l.costprice},
             {QStringLiteral("sl"), money(rate)},
             {QStringLiteral("se"), money(tax)},
             {QStringLiteral("je_hs"), money(amount + tax)}});
}

// Holds the columns that insert and update share. bj_date and czy are left out, so an update keeps
// the stored date and author; the insert in complete adds them as rq and cz. A missing rate would
// become 0, but checkDocument refuses that before any call.
SqlParams headerParams(const Header& h, const Totals& sum, const QString& number) {
    return {{QStringLiteral("bjh"), number},
            {QStringLiteral("khm"), h.khmc.trimmed()},
            {QStringLiteral("khh"), h.khcode.trimmed()},
            {QStringLiteral("lx"), h.lxr1.trimmed()},
            {QStringLiteral("dh"), h.lxphone1.trimmed()},
            {QStringLiteral("fp"), h.fplx.trimmed()},
            {QStringLiteral("sl"), money(h.taxRate.value_or(Decimal()))},
            {QStringLiteral("se"), money(sum.tax)},
            {QStringLiteral("je"), money(sum.amount)},
            {QStringLiteral("je_hs"), money(sum.total)},
            {QStringLiteral("jb"), h.jbr.trimmed()},
            {QStringLiteral("bz"), h.remark.trimmed()}};
}

}  // namespace

// Not rounded: 3 × 5.555 gives 16.665.
Decimal Line::amount() const { return qty * price; }

Decimal lineTax(const Line& line, Decimal rate) { return Decimal::productRound2e(rate, line.amount()); }

// The tax comes from the summed amount, taxed once, not from adding the line taxes; see insertLine
// for how the two can differ.
Totals totals(const Header& header, const QList<Line>& lines) {
    Totals s;
    s.lines = int(lines.size());
    for (const Line& l : lines)
        s.amount += l.amount();
    s.tax = Decimal::productRound2e(header.taxRate.value_or(Decimal()), s.amount);
    s.total = s.amount + s.tax;
    return s;
}

// The warehouse is part of the key, so the same part offered from two warehouses makes two lines.
bool sameLine(const Line& a, const Line& b) {
    return a.kfcode == b.kfcode && a.pjcode.trimmed() == b.pjcode.trimmed() && a.parea.trimmed() == b.parea.trimmed();
}

QString totalsText(const Totals& s) {
    return QStringLiteral("报价配件记录数：%1条，合计金额：%2元，税额：%3元，总金额：%4元。")
        .arg(s.lines)
        .arg(s.amount.toString(), s.tax.toString(), s.total.toString());
}

std::optional<Decimal> priceFloor(double costprice, int pjfdPercent) {
    // The same floor as a sale's.
    return sales::priceFloor(costprice, pjfdPercent);
}

// When the operator number has no row, the null scalar converts to 0, which counts as no margin.
int operatorMargin(const Db& db, const QString& operatorNumber) {
    return db.scalar(QStringLiteral("select pjfd from czytab where xh=:dm"), {{QStringLiteral("dm"), operatorNumber}})
        .toInt();
}

// Runs in order: first a positive quantity, then the stock and the floor. Example: stockQty 5, qty
// 6 fails. With no floor, the message ends with the entered price itself, because there is no
// floor value to show.
Outcome checkLine(Decimal qty, Decimal price, double stockQty, std::optional<Decimal> floor) {
    if (qty <= Decimal())
        return Outcome::failure(QStringLiteral("报价数量不能为0。"));
    if (qty > Decimal::fromDouble(stockQty) || (floor && price < *floor))
        return Outcome::failure(QStringLiteral("数量不能为零、且不能大于库存数，单价不能低于") +
                                (floor ? floor->toString() : price.toString()));
    return Outcome::success();
}

// Starts from the stock rows of one warehouse joined to their parts, then appends one condition
// and its parameter for each filter that is not blank.
SqlTable searchParts(const Db& db, const SearchFilter& f) {
    QString sql = QStringLiteral(
        "select a.pjcode,a.pjname,a.parea,b.qty,a.units,b.costprice,b.xsprice,b.pfprice,b.dlprice,a.chexi,"
        "a.chexing,a.hplace,b.rk_no from pjkctabx b inner join pjdata a on a.pjcode=b.pjcode and a.parea=b.parea "
        "where b.kfcode=:kf");
    SqlParams p{{QStringLiteral("kf"), f.kfcode}};
    // Without withZeroStock, only rows with qty above 0 are kept, so rows with negative stock are
    // left out too.
    if (!f.withZeroStock)
        sql += QStringLiteral(" and b.qty>0");
    // Series must match exactly, while model is a contains match with the shared escape clause.
    if (!f.chexi.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.chexi=:cx");
        p.insert(QStringLiteral("cx"), f.chexi.trimmed());
    }
    if (!f.chexing.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.chexing like :cxing") + QLatin1String(likeEscape);
        p.insert(QStringLiteral("cxing"), likeContains(f.chexing.trimmed()));
    }
    // One pattern is bound under three names, so a row matches when its code, its name or its
    // mnemonic contains the text.
    if (!f.text.trimmed().isEmpty()) {
        const QString e = QLatin1String(likeEscape);
        sql += QStringLiteral(" and (a.pjcode like :tj1") + e + QStringLiteral(" or a.pjname like :tj2") + e +
               QStringLiteral(" or a.pjnamepy like :tj3") + e + QStringLiteral(")");
        const QString like = likeContains(f.text.trimmed());
        p.insert(QStringLiteral("tj1"), like);
        p.insert(QStringLiteral("tj2"), like);
        p.insert(QStringLiteral("tj3"), like);
    }
    // Rows of one part stay together, cheapest cost first.
    sql += QStringLiteral(" order by a.pjcode,a.parea,b.costprice");
    return db.select(sql, p);
}

QStringList customerNames(const Db& db) {
    // Only the first 100 customers by code come back; others must be picked through the customer
    // search and fetched with customerByCode.
    const SqlTable rows = db.select(QStringLiteral("select khmc from khinfo order by khcode limit 100"));
    QStringList names;
    for (int i = 0; i < rows.rowCount(); ++i)
        names << rows.text(i, QStringLiteral("khmc"));
    return names;
}

Posted<Customer> customerByName(const Db& db, const QString& name) {
    const QString n = name.trimmed();
    // A blank name and a list command are refused alike, so neither reaches the query.
    if (n.isEmpty() || isCommandEntry(n))
        return Posted<Customer>::failure(QStringLiteral("请选择客户。"));
    const SqlTable rows = db.select(QStringLiteral("select khcode,khmc,lxr1,lxphone1 from khinfo where khmc=:n"),
                                    {{QStringLiteral("n"), n}});
    if (rows.isEmpty())
        return Posted<Customer>::failure(QStringLiteral("客户“%1”不存在，请通过“查询客户”选择。").arg(n));
    // A name shared by several customers is refused rather than taking any one of them.
    if (rows.rowCount() > 1)
        return Posted<Customer>::failure(QStringLiteral("名称为“%1”的客户有多个，请通过“查询客户”选择。").arg(n));
    return Posted<Customer>::success(customerFromRow(rows.rowMap(0)));
}

std::optional<Customer> customerByCode(const Db& db, const QString& khcode) {
    const SqlTable rows = db.select(QStringLiteral("select khcode,khmc,lxr1,lxphone1 from khinfo where khcode=:h"),
                                    {{QStringLiteral("h"), khcode.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    return customerFromRow(rows.rowMap(0));
}

Outcome checkDocument(const Header& h, const QList<Line>& lines) {
    // taxRate must be set as well as the invoice type. Both share one message, because headerOf
    // sets the rate only when fplx is not empty.
    if (h.khcode.trimmed().isEmpty() || h.khmc.trimmed().isEmpty() || isCommandEntry(h.khmc) ||
        h.fplx.trimmed().isEmpty() || !h.taxRate)
        return Outcome::failure(QStringLiteral("客户名称、发票类型不能为空。"));
    if (lines.isEmpty())
        return Outcome::failure(QStringLiteral("请输入报价配件。"));
    // The stock, floor and duplicate checks are not repeated here; at completion only the positive
    // quantity and fieldrules' limits are rechecked, and the first failing line is named by its
    // 1-based position.
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        if (l.qty <= Decimal())
            return Outcome::failure(QStringLiteral("报价数量不能为0。"));
        if (Outcome o =
                fieldrules::checkLineLimits(QStringLiteral("报价数量"), l.qty, QStringLiteral("报价单价"), l.price);
            !o)
            return Outcome::failure(QStringLiteral("第%1行（%2）：").arg(i + 1).arg(l.pjcode.trimmed()) + o.message);
    }
    return Outcome::success();
}

Posted<QString> complete(Database& db, const Header& h, const QList<Line>& lines, const QString& operatorNumber,
                         const QString& operatorName) {
    // Validation happens before posting::run, so a document that fails never opens it.
    if (Outcome o = checkDocument(h, lines); !o)
        return Posted<QString>::failure(o.message);
    return posting::run(db, QStringLiteral("提交失败"), [&]() -> Posted<QString> {
        // The customer is checked again inside the run, because another operator may have deleted
        // it after it was chosen.
        if (!db.exists(QStringLiteral("select khcode from khinfo where khcode=:h"),
                       {{QStringLiteral("h"), h.khcode.trimmed()}}))
            return Posted<QString>::failure(QStringLiteral("客户已不存在，可能已被其他操作员删除，请重新选择。"));
        const Totals sum = totals(h, lines);
        QString number = h.number.trimmed();
        if (number.isEmpty()) {
            // A number is drawn only for a new quotation; a stored one keeps its own.
            number = takeDocumentNumber(db, QStringLiteral("BJ"));
            SqlParams p = headerParams(h, sum, number);
            p.insert(QStringLiteral("rq"), h.date.trimmed());
            p.insert(QStringLiteral("cz"), operatorName.trimmed());
            db.exec(QStringLiteral("insert into bjmxsum(bj_no,bj_date,khmc,khcode,lxr1,lxphone1,fplx,shl,she,bjdjine,"
                                   "bjdjine_hs,jbr,bjremark,czy) values(:bjh,:rq,:khm,:khh,:lx,:dh,:fp,:sl,:se,:je,"
                                   ":je_hs,:jb,:bz,:cz)"),
                    p);
        } else {
            // A stored quotation: it must still be there and be this
            // operator's; its date and author stay as they are.
            const SqlTable stored = storedHeader(db, number);
            if (stored.isEmpty())
                return Posted<QString>::failure(goneMessage);
            if (!authoredBy(db, stored, operatorNumber, operatorName))
                return Posted<QString>::failure(notAuthor);
            // The header is rewritten with headerParams, which leaves bj_date and czy untouched.
            db.exec(QStringLiteral("update bjmxsum set khmc=:khm,khcode=:khh,lxr1=:lx,lxphone1=:dh,fplx=:fp,shl=:sl,"
                                   "she=:se,bjdjine=:je,bjdjine_hs=:je_hs,jbr=:jb,bjremark=:bz where bj_no=:bjh"),
                    headerParams(h, sum, number));
            // All the old lines are deleted, and the loop below then stores the lines as given, at
            // the current rate, so lines removed in the editor disappear.
            db.exec(QStringLiteral("delete from bjmx where bj_no=:bjh"), {{QStringLiteral("bjh"), number}});
        }
        for (const Line& l : lines)
            insertLine(db, l, number, h.taxRate.value_or(Decimal()));
        return Posted<QString>::success(number);
    });
}

Outcome remove(Database& db, const QString& number, const QString& operatorNumber, const QString& operatorName) {
    // The existence and author checks run inside the same run as the deletes, so a quotation
    // deleted or changed meanwhile is caught there.
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        const SqlTable stored = storedHeader(db, number.trimmed());
        if (stored.isEmpty())
            return Outcome::failure(goneMessage);
        if (!authoredBy(db, stored, operatorNumber, operatorName))
            return Outcome::failure(notAuthor);
        const SqlParams p{{QStringLiteral("bjh"), number.trimmed()}};
        // Lines go before the header, so no line outlives its header within the run.
        db.exec(QStringLiteral("delete from bjmx where bj_no=:bjh"), p);
        db.exec(QStringLiteral("delete from bjmxsum where bj_no=:bjh"), p);
        return Outcome::success();
    });
}

// Builds the list shared by list() and listTotals. Each text filter binds its own name as the
// parameter, and the customer-name filter uses that one parameter for both khmc and khpinyin.
ListQuery listQuery() {
    auto like = [](const char* name, const char* caption, const QString& condition) {
        return ::ListFilter::text(QLatin1String(name), QString::fromUtf8(caption), condition, {QLatin1String(name)});
    };
    ListQuery q;
    // Quotations of customers that exist, with the customer's mnemonic.
    q.from = QStringLiteral("select a.*,b.khpinyin from bjmxsum a inner join khinfo b on a.khcode=b.khcode");
    const QString e = QLatin1String(likeEscape);
    q.filters = {like("edtdh", "报价单号：", QStringLiteral("bj_no like :edtdh") + e),
                 like("edtkhdm", "客户代码：", QStringLiteral("khcode like :edtkhdm") + e),
                 like("edtkhmc", "客户名称：",
                      QStringLiteral("khmc like :edtkhmc") + e + QStringLiteral(" or khpinyin like :edtkhmc") + e),
                 ::ListFilter::check(QStringLiteral("rqbj"), QStringLiteral("报价日期："), QString())};
    // The dates are stored as "yyyy-mm-dd hh:mm:ss": both days included.
    ::ListFilter dates = ::ListFilter::dateRange(QStringLiteral("derq1"), QString(), QStringLiteral("derq2"),
                                                 QStringLiteral("至"), QStringLiteral("bj_date"));
    // The date range applies only while rqbj is on.
    dates.switchedBy = QStringLiteral("rqbj");
    q.filters << dates;
    q.keyColumns = {QStringLiteral("bj_no")};
    return q;
}

QueryTotals listTotals() {
    return querytotals::sums(listQuery(), QStringLiteral("报价单记录数："),
                             {{QStringLiteral("bjdjine"), QStringLiteral("金额")},
                              {QStringLiteral("she"), QStringLiteral("税额")},
                              {QStringLiteral("bjdjine_hs"), QStringLiteral("含税额")}});
}

// rqbj is switched on only when both ends are given, so a range open at either end does not filter
// by date at all.
SqlTable list(const Db& db, const ListFilter& f) {
    ListFilterValues values{{QStringLiteral("edtdh"), f.number},
                            {QStringLiteral("edtkhdm"), f.khcode},
                            {QStringLiteral("edtkhmc"), f.khmc},
                            {QStringLiteral("rqbj"), f.from && f.to}};
    if (f.from && f.to)
        values.insert(QStringLiteral("derq1"), QVariantList{*f.from, *f.to});
    const SqlStatement s = listQuery().all(values, {});
    return db.select(s.sql, s.params);
}

Stored load(const Db& db, const QString& number) {
    Stored s;
    const SqlParams p{{QStringLiteral("bjh"), number.trimmed()}};
    s.header = db.select(QStringLiteral("select * from bjmxsum where bj_no=:bjh"), p);
    // The lines come back by rowid, which is the order rows were stored in by insertLine.
    s.lines = db.select(QStringLiteral("select * from bjmx where bj_no=:bjh order by rowid"), p);
    return s;
}

Header headerOf(const Stored& s) {
    Header h;
    // A missing quotation gives a default Header, whose empty number reads as a new quotation.
    if (s.header.isEmpty())
        return h;
    const QVariantMap r = s.header.rowMap(0);
    h.number = t(r, "bj_no");
    h.date = t(r, "bj_date");
    h.khcode = t(r, "khcode");
    h.khmc = t(r, "khmc");
    h.lxr1 = t(r, "lxr1");
    h.lxphone1 = t(r, "lxphone1");
    h.fplx = t(r, "fplx");
    // The rate is set only with an invoice type, which keeps checkDocument's pairing of the two.
    if (!h.fplx.isEmpty())
        h.taxRate = d(r, "shl");
    h.jbr = t(r, "jbr");
    h.remark = t(r, "bjremark");
    return h;
}

QList<Line> linesOf(const Stored& s) {
    QList<Line> lines;
    for (int i = 0; i < s.lines.rowCount(); ++i) {
        const QVariantMap r = s.lines.rowMap(i);
        Line l;
        l.kfcode = r.value(QStringLiteral("kfcode")).toInt();
        l.pjcode = t(r, "pjcode");
        l.pjname = t(r, "pjname");
        l.parea = t(r, "parea");
        l.units = t(r, "units");
        l.chexi = t(r, "chexi");
        l.chexing = t(r, "chexing");
        l.hplace = t(r, "hplace");
        l.rk_no = t(r, "rk_no");
        l.qty = d(r, "bjqty");
        l.price = d(r, "bjprice");
        // The cost is kept as a double, the same as Line::costprice.
        l.costprice = r.value(QStringLiteral("costprice")).toDouble();
        lines << l;
    }
    return lines;
}

// Shows the stored header sums rather than recomputing them from the lines, so the text matches
// what was saved.
QString storedTotalsText(const Stored& s) {
    Totals sum;
    sum.lines = s.lines.rowCount();
    if (!s.header.isEmpty()) {
        sum.amount = s.header.decimal(0, QStringLiteral("bjdjine"));
        sum.tax = s.header.decimal(0, QStringLiteral("she"));
        sum.total = s.header.decimal(0, QStringLiteral("bjdjine_hs"));
    }
    return totalsText(sum);
}

// Compares by name only, unlike authoredBy; complete and remove make their own check under the run
// regardless.
bool isAuthor(const Stored& s, const QString& operatorName) {
    return !s.header.isEmpty() && s.header.text(0, QStringLiteral("czy")) == operatorName.trimmed();
}

printing::PrintRequest printRequest(const Stored& s) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("报价单");
    r.data.dataSets.insert(QStringLiteral("frxsum"), s.header);
    r.data.dataSets.insert(QStringLiteral("frxmx"), s.lines);
    r.data.texts.insert(QStringLiteral("Memo1"), QStringLiteral("报 价 单"));
    // An empty header prints a total of zero.
    const Decimal total = s.header.isEmpty() ? Decimal() : s.header.decimal(0, QStringLiteral("bjdjine_hs"));
    // A negative total is printed in words as its absolute value.
    r.data.texts.insert(QStringLiteral("Memo28"), printing::amountInWordsText(total.isNegative() ? -total : total));
    return r;
}

}  // namespace quotation
