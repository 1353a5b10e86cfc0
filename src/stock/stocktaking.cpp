/*
 * Builds the list queries, the print request and the correction posting for stocktaking. The count
 * sheet and the part picker read stock rows joined with the catalogue, and key each row by code,
 * origin and cost, so cost layers of one part stay apart. correct() checks the typed value before
 * any database work. Then, inside one posting::run, it re-reads the single stock row, lets
 * stock::recount set the quantity and return the one it replaced, and writes the kcxz record with
 * the row's own texts. The correction list reads kcxz back with the same warehouse-by-name filter
 * the count sheet uses.
 */
#include "stock/stocktaking.h"

#include "app/field_rules.h"
#include "app/list_filters.h"
#include "data/posting.h"
#include "data/sql.h"
#include "stock/stock_service.h"

namespace stocktaking {

namespace {

// Appended to each like condition so that a backslash in the typed text escapes the wildcard after
// it; the C++ literal gives SQL a single backslash.
const QString e = QStringLiteral(" escape '\\'");

// Wraps listfilters::fragment: the filter name and column are plain ASCII, and the caption is
// UTF-8 text.
ListFilter like(const char* name, const char* caption, const char* column) {
    return listfilters::fragment(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
}

// The warehouse chosen by name; its number is the first one of that name.
ListFilter warehouse() {
    // Names can repeat in depot, so the condition takes the lowest kfcode among the rows whose
    // trimmed name equals :kfm, leaving out the row numbered -1. With no such warehouse the
    // subselect is null and no stock row matches.
    return ListFilter::choice(QStringLiteral("cbck"), QStringLiteral("仓库："),
                              QStringLiteral("kfcode=(select min(d.kfcode) from depot d where trim(d.kfname)=:kfm "
                                             "and d.kfcode<>-1)"),
                              {QStringLiteral("kfm")}, {});
}

// Each stock row is joined to its catalogue row on code and origin. pds is an empty column for the
// count written on paper. layer is the cost with null read as 0, so two cost layers of one part
// get different values.
const QString stockRows = QStringLiteral(
    "select a.pjcode,b.pjname,a.parea,a.qty,a.costprice,b.hplace,a.kfcode,b.chexi,b.chexing,'' as pds,"
    "coalesce(a.costprice,0) as layer from pjkctabx a join pjdata b on a.pjcode=b.pjcode and a.parea=b.parea");

}  // namespace

ListQuery countSheetQuery() {
    ListQuery q;
    q.from = stockRows;
    q.filters = {warehouse(),
                 ListFilter::textChoice(QStringLiteral("cbcx"), QStringLiteral("车系："),
                                        QStringLiteral("chexi like :cbcx") + e, {QStringLiteral("cbcx")}),
                 ListFilter::textChoice(QStringLiteral("cbcxing"), QStringLiteral("车型："),
                                        QStringLiteral("chexing like :cbcxing") + e, {QStringLiteral("cbcxing")})};
    // A part can hold several cost layers in one warehouse, so code and origin alone would not
    // tell its rows apart.
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("layer")};
    q.sortableColumns = {QStringLiteral("pjcode"), QStringLiteral("pjname"),    QStringLiteral("parea"),
                         QStringLiteral("qty"),    QStringLiteral("costprice"), QStringLiteral("chexing"),
                         QStringLiteral("chexi"),  QStringLiteral("hplace")};
    return q;
}

// The empty list asks for no sums, so the totals line only carries the record count under its
// caption.
QueryTotals countSheetTotals() { return querytotals::sums(countSheetQuery(), QStringLiteral("配件记录数共计："), {}); }

printing::PrintRequest countSheetPrint(const SqlTable& rows, const QString& warehouse, const QString& series,
                                       const QString& model) {
    printing::PrintRequest r;
    r.templateName = QStringLiteral("盘点表");
    r.data.dataSets.insert(QStringLiteral("frxpd"), rows);
    // Memo3, Memo4 and Memo12 are the template's text fields for warehouse, series and model; each
    // value is trimmed first.
    r.data.texts.insert(QStringLiteral("Memo3"), warehouse.trimmed());
    r.data.texts.insert(QStringLiteral("Memo4"), series.trimmed());
    r.data.texts.insert(QStringLiteral("Memo12"), model.trimmed());
    return r;
}

Posted<StockRow> stockRow(const Db& db, int kfcode, const QString& pjcode, const QString& parea) {
    const SqlTable rows =
        db.select(QStringLiteral("select a.pjcode,a.parea,a.qty,b.pjname,b.chexi,b.chexing,a.kfcode from pjkctabx a "
                                 "join pjdata b on a.pjcode=b.pjcode and a.parea=b.parea "
                                 "where a.kfcode=:kfh and a.pjcode=:pjh and a.parea=:cd"),
                  {{QStringLiteral("kfh"), kfcode},
                   {QStringLiteral("pjh"), pjcode.trimmed()},
                   {QStringLiteral("cd"), parea.trimmed()}});
    // The query runs before the blank test. A blank code or origin, no row at all, or two cost
    // layers of the part all get the same refusal, chooseFirst.
    if (rows.rowCount() != 1 || pjcode.trimmed().isEmpty() || parea.trimmed().isEmpty())
        return Posted<StockRow>::failure(chooseFirst);
    // The catalogue texts come from the joined row, not from the caller's arguments, so a
    // correction records the stored name, series and model; qty is read as a double.
    return Posted<StockRow>::success({kfcode, rows.text(0, QStringLiteral("pjcode")),
                                      rows.text(0, QStringLiteral("parea")), rows.text(0, QStringLiteral("pjname")),
                                      rows.text(0, QStringLiteral("chexi")), rows.text(0, QStringLiteral("chexing")),
                                      rows.number(0, QStringLiteral("qty"))});
}

ListQuery partPickerQuery(int kfcode) {
    ListQuery q;
    q.from = QStringLiteral("select a.pjcode,a.parea,b.pjname,a.qty,b.chexi,b.chexing,a.kfcode,"
                            "coalesce(a.costprice,0) as layer from pjkctabx a join pjdata b on a.pjcode=b.pjcode "
                            "and a.parea=b.parea where a.kfcode=:kfh");
    // The warehouse is bound once as :kfh and stays fixed for the picker; only the code fragment
    // filter edtpjh is offered.
    q.fixedParams = {{QStringLiteral("kfh"), kfcode}};
    q.filters = {like("edtpjh", "配件编号：", "pjcode")};
    q.keyColumns = {QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("layer")};
    return q;
}

Outcome correct(Database& db, const Correction& c, const QDateTime& now) {
    const QString failed = QStringLiteral("修正失败，请检查输入信息。");
    // Both blank checks use the trimmed text, so a value made only of spaces is refused as empty.
    if (c.counted.trimmed().isEmpty() || c.remark.trimmed().isEmpty())
        return Outcome::failure(QStringLiteral("修正值、说明不能空。"));
    const std::optional<Decimal> counted = Decimal::parse(c.counted.trimmed());
    // Zero passes, so a counted 0 empties the row. A negative value, or text that Decimal::parse
    // rejects, gets the general failure message.
    if (!counted || counted->isNegative())
        return Outcome::failure(failed);
    // The limits check runs before posting::run, so a value out of range is refused without
    // touching the database.
    if (Outcome o = fieldrules::checkLimits({{fieldrules::Measure::Quantity, QStringLiteral("修正库存"), *counted}});
        !o)
        return o;
    return posting::run(db, failed, [&]() -> Outcome {
        // The part's own texts, read with the row: never what a filter box holds.
        const Posted<StockRow> row = stockRow(db, c.kfcode, c.pjcode, c.parea);
        if (!row)
            return Outcome::failure(row.message);
        // recount sets the row to the counted value and returns the quantity it replaced. It runs
        // before the insert, so xzq_qty holds that replaced value, and a refusal here leaves no
        // kcxz record.
        const Posted<double> before =
            stock::recount(db, row.value.pjcode, row.value.parea, c.kfcode, *counted, chooseFirst);
        if (!before)
            return Outcome::failure(before.message);
        // xz_date is stored as the text of the caller's moment, and the correction list's date
        // range filters on that column.
        db.exec(QStringLiteral("insert into kcxz(xz_no,kfcode,pjcode,pjname,parea,xzq_qty,xzh_qty,remark,chexi,chexing,"
                               "xz_date) values(:dh,:kfh,:pjh,:pjm,:cd,:xzq,:xzh,:bz,:cx,:cxing,:rq)"),
                {{QStringLiteral("dh"), c.number.trimmed()},
                 {QStringLiteral("kfh"), c.kfcode},
                 {QStringLiteral("pjh"), row.value.pjcode},
                 {QStringLiteral("pjm"), row.value.pjname},
                 {QStringLiteral("cd"), row.value.parea},
                 {QStringLiteral("xzq"), before.value},
                 {QStringLiteral("xzh"), QVariant::fromValue(*counted)},
                 {QStringLiteral("bz"), c.remark.trimmed()},
                 {QStringLiteral("cx"), row.value.chexi},
                 {QStringLiteral("cxing"), row.value.chexing},
                 {QStringLiteral("rq"), sqltext::dateTimeText(now)}});
        return Outcome::success();
    });
}

ListQuery correctionsQuery() {
    ListQuery q;
    q.from = QStringLiteral("select xz_no,kfcode,pjcode,pjname,parea,xzq_qty,xzh_qty,remark,chexi,chexing,xz_date "
                            "from kcxz");
    q.filters = {warehouse(), like("edtpjh", "配件编号：", "pjcode"), like("edtpjm", "配件名称：", "pjname"),
                 like("edtcd", "产地：", "parea"),
                 ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("起始日期："), QStringLiteral("derq2"),
                                       QStringLiteral("截至日期："), QStringLiteral("xz_date"))};
    q.keyColumns = {QStringLiteral("xz_no"), QStringLiteral("kfcode"), QStringLiteral("pjcode"),
                    QStringLiteral("parea")};
    q.defaultSort = {QStringLiteral("xz_date"), true};
    q.sortableColumns = {QStringLiteral("pjcode"),  QStringLiteral("pjname"),  QStringLiteral("parea"),
                         QStringLiteral("xzq_qty"), QStringLiteral("xzh_qty"), QStringLiteral("xz_date")};
    return q;
}

}  // namespace stocktaking
