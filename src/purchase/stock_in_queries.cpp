/*
 * Defines the stock-in line query. It joins each rkmx line with its rkmxsum header, keeps only
 * headers with rkjd 0, and adds the warehouse name through the lookups column. lineTotals counts
 * and sums over that same definition, so the listed lines and their totals always agree.
 */
#include "purchase/stock_in_queries.h"

#include "app/list_filters.h"
#include "masterdata/lookups.h"

namespace stockin {

namespace {

// Names and columns are ASCII literals taken as Latin-1; captions hold Chinese text and are
// decoded as UTF-8.
ListFilter fragment(const char* name, const char* caption, const char* column,
                    ListFilter::Kind kind = ListFilter::Kind::Text) {
    return listfilters::fragment(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column), kind);
}

}  // namespace

ListQuery lineQuery() {
    ListQuery q;
    // The computed column is aliased kfname because the cbck choice below compares kfname with its
    // bound :kfm.
    q.from = QStringLiteral(
                 "select a.rk_no,a.pjcode,a.pjname,a.parea,a.rkdj,a.rkqty,a.units,a.rkjine,b.gname,b.rk_date,a.chexi,"
                 "a.chexing,b.cg_name,b.czy,b.kfcode,b.hjjine,b.hjjine_hs,b.she,") +
             lookups::warehouseNameColumn(QStringLiteral("b.kfcode")) +
             QStringLiteral(" as kfname from rkmx a join rkmxsum b on a.rk_no=b.rk_no where b.rkjd=0");
    q.filters = {fragment("edtdh", "入库单号：", "rk_no"),
                 ListFilter::choice(QStringLiteral("cbck"), QStringLiteral("仓库："), QStringLiteral("kfname=:kfm"),
                                    {QStringLiteral("kfm")}, {}),
                 fragment("cbcx", "车系：", "chexi", ListFilter::Kind::TextChoice),
                 fragment("cbcxing", "车型：", "chexing", ListFilter::Kind::TextChoice),
                 fragment("edtgys", "供 应 商：", "gname"),
                 fragment("edtpjh", "配件编号：", "pjcode"),
                 fragment("edtpjm", "配件名称：", "pjname"),
                 fragment("cbcd", "配件产地：", "parea", ListFilter::Kind::TextChoice),
                 fragment("edtcgy", "采购员：", "cg_name"),
                 fragment("edtczy", "操作员：", "czy"),
                 ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("入库日期："), QStringLiteral("derq2"),
                                       QStringLiteral("至"), QStringLiteral("rk_date"))};
    // rkdj is part of the key because a return in the cost-layer mode may hold the same part twice
    // at different layer prices (see supplierreturn::sameLine).
    q.keyColumns = {QStringLiteral("rk_no"), QStringLiteral("pjcode"), QStringLiteral("parea"), QStringLiteral("rkdj")};
    q.defaultSort = {QStringLiteral("rk_date"), false};
    q.sortableColumns = {QStringLiteral("rk_no"),   QStringLiteral("pjcode"), QStringLiteral("pjname"),
                         QStringLiteral("parea"),   QStringLiteral("rkdj"),   QStringLiteral("rkqty"),
                         QStringLiteral("units"),   QStringLiteral("rkjine"), QStringLiteral("gname"),
                         QStringLiteral("rk_date"), QStringLiteral("chexi"),  QStringLiteral("chexing"),
                         QStringLiteral("cg_name"), QStringLiteral("czy")};
    return q;
}

QueryTotals lineTotals() {
    // Return lines carry negative rkjine, so they lower the 总金额 sum.
    return querytotals::sums(lineQuery(), QStringLiteral("记录数："),
                             {{QStringLiteral("rkjine"), QStringLiteral("总金额")}});
}

}  // namespace stockin
