/*
 * Builds the two list queries behind the sales and requisition screens. Each joins a line table to
 * its header table and adds the warehouse name of each line, then attaches the filters, the key
 * columns, the default sort and the columns a user may sort by. The filters come from three
 * helpers: a text fragment over one column, an exact warehouse-name choice bound to the parameter
 * kfm, and a date range over derq1/derq2. The series and model filters become text choices only
 * after the filter list is built, by their position in it, so adding or reordering filters must
 * move those indexes too.
 */
#include "sales/sales_queries.h"

#include "app/list_filters.h"
#include "masterdata/lookups.h"

namespace salesquery {

namespace {

// The name and column are plain ASCII and go through QLatin1String; the caption holds Chinese text
// and must be read as UTF-8.
ListFilter fragment(const char* name, const char* caption, const char* column) {
    return listfilters::fragment(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
}

// Compares kfname exactly against kfm, unlike the fragment filters, which match part of a column.
ListFilter warehouse() {
    return ListFilter::choice(QStringLiteral("cbck"), QStringLiteral("仓库："), QStringLiteral("kfname=:kfm"),
                              {QStringLiteral("kfm")}, {});
}

// The start is always derq1 captioned "起始日期："; only the end caption differs ("至" for sales,
// "结束日期：" for requisitions).
ListFilter dates(const char* column, const char* endCaption) {
    return ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("起始日期："), QStringLiteral("derq2"),
                                 QString::fromUtf8(endCaption), QLatin1String(column));
}

// The warehouse's name beside each line (none for kfcode -1).
QString depotName() { return lookups::warehouseNameColumn(QStringLiteral("a.kfcode")) + QStringLiteral(" as kfname"); }

}  // namespace

// The warehouse name column comes last in the select list, so the text reads "... a.costprice,
// <name expression> as kfname from pjxsmx a join pjxsmxsum b ...".
ListQuery salesQuery() {
    ListQuery q;
    q.from = QStringLiteral("select a.pjcode,a.pjname,a.parea,a.chexi,a.chexing,a.units,a.xsprice,a.xsqty,a.xsjine,"
                            "a.xs_no,b.khmc,b.xs_date,b.jbr,b.czy,b.lxr1,b.lxphone1,b.xsremark,b.khcode,b.shl,b.she,"
                            "b.xsdjine_hs,b.xsdjine,b.fplx,a.kfcode,a.costprice,") +
             depotName() + QStringLiteral(" from pjxsmx a join pjxsmxsum b on a.xs_no=b.xs_no");
    q.filters = {warehouse(),
                 fragment("edtdh", "销售单号：", "xs_no"),
                 fragment("edtkh", "客户名称：", "khmc"),
                 fragment("edtczy", "操作员：", "czy"),
                 fragment("edtywy", "业务员：", "jbr"),
                 fragment("edtpjh", "配件编号：", "pjcode"),
                 fragment("edtpjm", "配件名称：", "pjname"),
                 fragment("edtcd", "配件产地：", "parea"),
                 fragment("cbcx", "车系：", "chexi"),
                 fragment("cbcxing", "车型：", "chexing"),
                 dates("xs_date", "至")};
    // Index 8 is cbcx and index 9 is cbcxing, counting from the warehouse filter at 0.
    q.filters[8].kind = ListFilter::Kind::TextChoice;
    q.filters[9].kind = ListFilter::Kind::TextChoice;
    // A document may hold the same part once per warehouse and once per cost, so a row is
    // identified only with kfcode and costprice beside the number and the part.
    q.keyColumns = {QStringLiteral("xs_no"), QStringLiteral("kfcode"), QStringLiteral("pjcode"),
                    QStringLiteral("parea"), QStringLiteral("costprice")};
    q.defaultSort = {QStringLiteral("xs_date"), false};
    q.sortableColumns = {QStringLiteral("pjcode"),  QStringLiteral("pjname"), QStringLiteral("parea"),
                         QStringLiteral("xsprice"), QStringLiteral("xsqty"),  QStringLiteral("units"),
                         QStringLiteral("xsjine"),  QStringLiteral("xs_no"),  QStringLiteral("khmc"),
                         QStringLiteral("xs_date"), QStringLiteral("chexi"),  QStringLiteral("chexing"),
                         QStringLiteral("jbr"),     QStringLiteral("czy")};
    return q;
}

ListQuery requisitionQuery() {
    ListQuery q;
    q.from = QStringLiteral("select a.pjcode,a.pjname,a.parea,a.chexi,a.chexing,a.units,a.llprice,a.llqty,a.lljine,"
                            "a.ll_no,b.khmc,b.ll_date,b.jbr,b.czy,b.cpcode,b.llremark,b.khcode,b.lldjine,b.wx_no,"
                            "a.kfcode,a.costprice,") +
             depotName() + QStringLiteral(" from pjllmx a join pjllmxsum b on a.ll_no=b.ll_no");
    q.filters = {warehouse(),
                 fragment("edtlldh", "领料单号：", "ll_no"),
                 fragment("edtwxdh", "维修单号：", "wx_no"),
                 fragment("edtkhmc", "客户名称：", "khmc"),
                 fragment("edtcph", "车牌号：", "cpcode"),
                 fragment("edtczy", "操作员：", "czy"),
                 fragment("edtllr", "领料人：", "jbr"),
                 fragment("edtpjh", "配件编号：", "pjcode"),
                 fragment("edtpjm", "配件名称：", "pjname"),
                 fragment("edtcd", "配件产地：", "parea"),
                 fragment("cbcx", "车系：", "chexi"),
                 fragment("cbcxing", "车型：", "chexing"),
                 dates("ll_date", "结束日期：")};
    // Index 10 is cbcx and index 11 is cbcxing here, because the requisition list has two more
    // fragments before them than the sales list.
    q.filters[10].kind = ListFilter::Kind::TextChoice;
    q.filters[11].kind = ListFilter::Kind::TextChoice;
    q.keyColumns = {QStringLiteral("ll_no"), QStringLiteral("kfcode"), QStringLiteral("pjcode"),
                    QStringLiteral("parea"), QStringLiteral("costprice")};
    q.defaultSort = {QStringLiteral("ll_date"), false};
    q.sortableColumns = {QStringLiteral("pjcode"),  QStringLiteral("pjname"),  QStringLiteral("parea"),
                         QStringLiteral("llprice"), QStringLiteral("llqty"),   QStringLiteral("units"),
                         QStringLiteral("lljine"),  QStringLiteral("ll_no"),   QStringLiteral("wx_no"),
                         QStringLiteral("khmc"),    QStringLiteral("ll_date"), QStringLiteral("chexi"),
                         QStringLiteral("chexing"), QStringLiteral("jbr"),     QStringLiteral("czy")};
    return q;
}

// An unset date on either end, or a start after the end, gives false; equal dates pass as a
// one-day range.
bool validRange(const QDate& from, const QDate& to) { return from.isValid() && to.isValid() && from <= to; }

}  // namespace salesquery
