/*
 * Builds the card summary report: one ReportPane with a twelve-column grid, five filters and a
 * maker that turns the filter values and the chosen date range into one cardreport::summary call.
 * The card kinds offered are read from the database once, while the screen is built, so a kind
 * added later shows only in a screen opened afterwards.
 */
#include "finance/ui/card_report_screen.h"

#include "data/database.h"
#include "finance/card_report.h"

namespace {

// A choice filter over a fixed list of entries, with empty values for the two arguments between
// caption and entries. The caption is decoded as UTF-8 so it can hold Chinese text.
ListFilter entries(const char* name, const char* caption, const QStringList& entries) {
    return ListFilter::choice(QLatin1String(name), QString::fromUtf8(caption), {}, {}, entries);
}

}  // namespace

CardSummaryReport::CardSummaryReport(QWidget* parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("THY_hybbFrm"));
    setWindowTitle(QStringLiteral("会员卡汇总报表"));
    auto* pane = addPane(new ReportPane(this, QStringLiteral("DBGrid1"),
                                        {{QStringLiteral("hy_no"), QStringLiteral("会员卡号")},
                                         {QStringLiteral("hylx"), QStringLiteral("卡类别")},
                                         {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                         {QStringLiteral("hyzt"), QStringLiteral("状态")},
                                         {QStringLiteral("qcye"), QStringLiteral("期初余额")},
                                         {QStringLiteral("czje"), QStringLiteral("充值金额")},
                                         {QStringLiteral("kfje"), QStringLiteral("卡付金额")},
                                         {QStringLiteral("bkje"), QStringLiteral("补卡转入/出")},
                                         {QStringLiteral("qmye"), QStringLiteral("期末余额")},
                                         {QStringLiteral("xfje"), QStringLiteral("消费金额")},
                                         {QStringLiteral("bqjf"), QStringLiteral("本期积分")},
                                         {QStringLiteral("qmjf"), QStringLiteral("期末积分")}}));
    pane->addFilter(ListFilter::dateRange(QStringLiteral("derq1"), QStringLiteral("日期："), QStringLiteral("derq2"),
                                          QStringLiteral("至"), {}));
    pane->addFilter(ListFilter::text(QStringLiteral("edthyh"), QStringLiteral("会员卡号："), {}, {}));
    pane->addFilter(ListFilter::text(QStringLiteral("edtkhmc"), QStringLiteral("客户名称："), {}, {}));
    // "全部" is put first so the list starts with an all-kinds choice; the maker turns it back into
    // an empty kind.
    QStringList kinds = cardreport::kinds(dm());
    kinds.prepend(QStringLiteral("全部"));
    pane->addFilter(entries("cblx", "卡类别：", kinds));
    pane->addFilter(entries("cbzt", "状态：", cardreport::stateNames()));
    pane->setMaker(
        rangedMaker(QStringLiteral("derq1"), [](const Db& db, const ReportRange& range, const ListFilterValues& v) {
            const QString kind = v.value(QStringLiteral("cblx")).toString();
            // Card and customer are passed as typed, as fragments. The state name chosen in cbzt
            // is turned into the report's state by cardreport::stateOf.
            return cardreport::summary(db, {.from = range.from,
                                            .to = range.to,
                                            .card = v.value(QStringLiteral("edthyh")).toString(),
                                            .customer = v.value(QStringLiteral("edtkhmc")).toString(),
                                            .kind = kind == QStringLiteral("全部") ? QString() : kind,
                                            .state = cardreport::stateOf(v.value(QStringLiteral("cbzt")).toString())});
        }));
    addStandardTools({QStringLiteral("ToolButton3"), QStringLiteral("ToolButton6"), QStringLiteral("ToolButton2"),
                      QStringLiteral("退出查询")});
}
