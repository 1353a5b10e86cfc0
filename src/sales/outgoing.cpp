/*
 * Holds the queries shared by two kinds of outgoing documents. A Kind names the header table, line
 * table and columns to use, and every function builds its SQL from one. load reads a document's
 * header and lines by number and marks it as a return. Two builders produce list queries for
 * picking parts from a warehouse's stock and for picking earlier lines to return. The rest look up
 * a customer's last price, a net quantity per owner, the prices of any stock row for a part, and a
 * map key for part and origin.
 */
#include "sales/outgoing.h"
#include "app/list_filters.h"

namespace outgoing {

// A function-local static built once on first call. The reference returned stays valid for the
// program's life.
const Kind& saleKind() {
    static const Kind k{QStringLiteral("pjxsmxsum"), QStringLiteral("pjxsmx"), QStringLiteral("xs_no"),
                        QStringLiteral("xs_date"),   QStringLiteral("xsqty"),  QStringLiteral("xsprice"),
                        QStringLiteral("xsjine"),    QStringLiteral("xsdjine")};
    return k;
}

const Kind& requisitionKind() {
    static const Kind k{QStringLiteral("pjllmxsum"), QStringLiteral("pjllmx"), QStringLiteral("ll_no"),
                        QStringLiteral("ll_date"),   QStringLiteral("llqty"),  QStringLiteral("llprice"),
                        QStringLiteral("lljine"),    QStringLiteral("lldjine")};
    return k;
}

// Table and column names come from a Kind, never from the user; every value
// is bound.

Stored load(const Db& db, const Kind& k, const QString& number) {
    // The number is trimmed and bound once, then used for both reads. A document is a return when
    // the first header row has a negative header amount or the first line has a negative quantity.
    // For example, a header amount of -120 marks it a return. With neither a header nor lines it
    // is not one.
    Stored s;
    const SqlParams p{{QStringLiteral("dh"), number.trimmed()}};
    s.header = db.select(QStringLiteral("select * from %1 where %2=:dh").arg(k.headerTable, k.numberColumn), p);
    s.lines = db.select(
        QStringLiteral("select * from %1 where %2=:dh order by pjcode,parea,kfcode").arg(k.lineTable, k.numberColumn),
        p);
    s.isReturn = !s.header.isEmpty() && s.header.number(0, k.headerAmountColumn) < 0;
    if (!s.lines.isEmpty() && s.lines.number(0, k.qtyColumn) < 0)
        s.isReturn = true;
    return s;
}

// Stock rows come only from warehouse kfcode. Rows with zero or less are hidden unless the check
// filter is ticked.
ListQuery partSearchQuery(int kfcode, const PartSearch& search) {
    ListQuery q;
    // The part's code and origin come from the stock row, whose warehouse
    // index gives them in key order: a page is read without sorting the
    // warehouse's every stock row first.
    q.from = QStringLiteral(
        "select b.pjcode,a.pjname,b.parea,a.chexi,a.chexing,a.units,b.qty,b.costprice,b.xsprice,b.llprice,"
        "b.pfprice,b.dlprice,a.hplace,b.rk_no,a.tongyong,a.pjnamepy from pjdata a "
        "join pjkctabx b on a.pjcode=b.pjcode and a.parea=b.parea where b.kfcode=:kfid");
    q.fixedParams = {{QStringLiteral("kfid"), kfcode}};
    q.filters = listfilters::seriesAndModel(search.seriesCaption, search.modelCaption);
    // The text filter matches its fragment against the part code, name and the column pjnamepy.
    q.filters << listfilters::anyFragment(
                     search.textFilter, QStringLiteral("其他条件："),
                     {QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("pjnamepy")})
              // Unticked: only rows that hold something.
              << ListFilter::check(QStringLiteral("chc0"), search.withEmptyCaption, QStringLiteral("qty>0"), true);
    q.filters[2].toolTip = search.textToolTip;
    // costprice is part of the key, so one part and origin held at two cost prices are two
    // separate rows.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("costprice")};
    q.sortableColumns = QStringList{QStringLiteral("pjcode"), QStringLiteral("pjname"), QStringLiteral("parea"),
                                    QStringLiteral("qty")} +
                        search.priceColumns +
                        QStringList{QStringLiteral("chexing"), QStringLiteral("chexi"), QStringLiteral("hplace")};
    return q;
}

ListQuery returnSearchQuery(const Kind& k, const ReturnSearch& search) {
    ListQuery q;
    // The warehouse name comes from a subquery with one row per kfcode, taking min(kfname), so the
    // join can't multiply lines. The left join keeps lines whose warehouse has no depot row, and
    // their kfname is null. Only lines whose header belongs to the given owner are listed.
    q.from = QStringLiteral("select %1 from %2 a join %3 b on a.%4=b.%4 "
                            "left join (select kfcode,min(kfname) as kfname from depot group by kfcode) c "
                            "on a.kfcode=c.kfcode where b.%5=:owner")
                 .arg(search.columns, k.lineTable, k.headerTable, k.numberColumn, search.ownerColumn);
    q.fixedParams = {{QStringLiteral("owner"), search.owner.trimmed()}};
    // A backslash in the bound pattern escapes % and _ for both the code and the name test.
    const QString like = QStringLiteral(" like :tj escape '\\'");
    q.filters << ListFilter::dateRange(QStringLiteral("derq1"), search.dateCaption, QStringLiteral("derq2"),
                                       QStringLiteral("至"), k.dateColumn);
    if (search.byWarehouse)
        q.filters << ListFilter::choice(QStringLiteral("cbck"), QStringLiteral("仓库名称："),
                                        QStringLiteral("kfname=:kfm"), {QStringLiteral("kfm")}, {});
    q.filters << ListFilter::text(QStringLiteral("edttj"), QStringLiteral("查询条件："),
                                  QStringLiteral("(pjcode") + like + QStringLiteral(" or pjname") + like +
                                      QStringLiteral(")"),
                                  {QStringLiteral("tj")});
    q.filters.last().toolTip = search.textToolTip;
    q.keyColumns = {k.numberColumn, QStringLiteral("kfcode"), QStringLiteral("pjcode"), QStringLiteral("parea"),
                    QStringLiteral("costprice")};
    q.defaultSort = {k.dateColumn, true};
    q.sortableColumns = {QStringLiteral("kfname"),
                         QStringLiteral("pjcode"),
                         QStringLiteral("pjname"),
                         QStringLiteral("parea"),
                         k.priceColumn,
                         k.qtyColumn,
                         k.amountColumn,
                         k.numberColumn,
                         k.dateColumn};
    return q;
}

// Only lines with a positive quantity count, so return lines never supply the price. The newest
// date wins, and the higher document number breaks a tie within a date. With no such line the
// result is a default Decimal.
Decimal lastPrice(const Db& db, const Kind& k, const QString& khcode, const QString& pjcode, const QString& parea) {
    const SqlTable rows =
        db.select(QStringLiteral("select a.%1 from %2 a,%3 b where a.%4=b.%4 and b.khcode=:khh and "
                                 "a.pjcode=:pjh and a.parea=:cd and a.%5>0 "
                                 "order by b.%6 desc,b.%4 desc limit 1")
                      .arg(k.priceColumn, k.lineTable, k.headerTable, k.numberColumn, k.qtyColumn, k.dateColumn),
                  {{QStringLiteral("khh"), khcode.trimmed()},
                   {QStringLiteral("pjh"), pjcode.trimmed()},
                   {QStringLiteral("cd"), parea.trimmed()}});
    return rows.isEmpty() ? Decimal() : rows.decimal(0, k.priceColumn);
}

// Quantities are summed with their signs, so returns subtract. Sold 5 then returned -2 gives 3 for
// that owner, part and origin.
Decimal netQuantity(const Db& db, const Kind& k, const QString& ownerColumn, const QString& owner,
                    const QString& pjcode, const QString& parea) {
    const SqlTable rows = db.select(QStringLiteral("select sum(a.%1) as net_qty from %2 a,%3 b where a.%4=b.%4 and "
                                                   "a.pjcode=:pjh and a.parea=:cd and b.%5=:owner")
                                        .arg(k.qtyColumn, k.lineTable, k.headerTable, k.numberColumn, ownerColumn),
                                    {{QStringLiteral("pjh"), pjcode.trimmed()},
                                     {QStringLiteral("cd"), parea.trimmed()},
                                     {QStringLiteral("owner"), owner.trimmed()}});
    return rows.isEmpty() ? Decimal() : rows.decimal(0, QStringLiteral("net_qty"));
}

// The query has no warehouse filter and no order by. With several stock rows for the part and
// origin, the prices come from whichever row the database returns first. No row gives nullopt.
std::optional<stock::Prices> pricesOfOtherRow(const Db& db, const QString& pjcode, const QString& parea) {
    const SqlTable other = db.select(
        QStringLiteral("select xsprice,pfprice,llprice,dlprice from pjkctabx where pjcode=:pjh and parea=:cd"),
        {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}});
    if (other.isEmpty())
        return std::nullopt;
    return stock::Prices{other.decimal(0, QStringLiteral("xsprice")), other.decimal(0, QStringLiteral("pfprice")),
                         other.decimal(0, QStringLiteral("llprice")), other.decimal(0, QStringLiteral("dlprice"))};
}

// Both parts are trimmed and joined with the 0x1f control character. "A " with "B" and "A" with
// "B" give the same key, while "AB" with "" and "A" with "B" stay distinct.
QString partKey(const QString& pjcode, const QString& parea) {
    return pjcode.trimmed() + QChar(0x1f) + parea.trimmed();
}

}  // namespace outgoing
