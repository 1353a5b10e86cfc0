/*
 * Builds the two cashier query screens on QueryScreen. Each constructor names the screen, adds its
 * tools through addTools, defines the grid's columns and captions, and hands over the query and
 * totals line that cashier supplies. The settlement screen also adds 重新结算 among the tools and ties
 * its two receivable checkboxes so that they exclude each other. resettle() goes through
 * confirmResettle with cashier::reverse and lists again only when the reversal succeeds.
 */
#include "finance/ui/cashier_query_screens.h"

#include "app/ui/guard.h"
#include "data/database.h"
#include "finance/cashier.h"
#include "finance/ui/cashier_screen.h"

#include <QCheckBox>

namespace {

// 开始查询, the screen's own tools, 数据导出, 退出查询.
void addTools(QueryScreen* screen, const std::function<void()>& addOwn = {}) {
    // The order is fixed: 开始查询 first, then whatever addOwn adds, then 数据导出 and 退出查询, so a screen's
    // own tools always sit between query and export.
    screen->addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    // The default argument is an empty std::function, so a screen that passes nothing gets only
    // the three standard tools.
    if (addOwn)
        addOwn();
    screen->addStandardButton(ListButton::Export, QStringLiteral("ToolButton3"), QStringLiteral("数据导出"));
    screen->addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
}

}  // namespace

ReceiptQueryScreen::ReceiptQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TCW_wxsycxFrm"));
    setWindowTitle(QStringLiteral("维修收银查询"));
    addTools(this);
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("sy_no"), QStringLiteral("收银单号")},
                                        {QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("khysk"), QStringLiteral("应收金额")},
                                        {QStringLiteral("khssk"), QStringLiteral("实收金额")},
                                        {QStringLiteral("khqk"), QStringLiteral("欠款金额")},
                                        {QStringLiteral("khjbr"), QStringLiteral("客户经办人")},
                                        {QStringLiteral("sy_date"), QStringLiteral("结算日期")},
                                        {QStringLiteral("fplx"), QStringLiteral("发票类别")},
                                        {QStringLiteral("jsfs"), QStringLiteral("结算方式")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}});
    // The query and the totals line come from cashier, so the grid's column keys have to match the
    // columns that query returns.
    setQuery(cashier::receiptQuery());
    setTotals(cashier::receiptTotals());
}

OrderSettlementQueryScreen::OrderSettlementQueryScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TCW_wxdjscxFrm"));
    setWindowTitle(QStringLiteral("维修单结算查询"));
    // 重新结算 is added from inside addTools, so it lands after 开始查询 and before 数据导出.
    addTools(this,
             [this] { addButton(QStringLiteral("ToolButton4"), QStringLiteral("重新结算"), [this] { resettle(); }); });
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("wx_no"), QStringLiteral("维修单号")},
                                        {QStringLiteral("cpcode"), QStringLiteral("车牌号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("gsf"), QStringLiteral("工时费")},
                                        {QStringLiteral("llf"), QStringLiteral("材料费")},
                                        {QStringLiteral("wjgf"), QStringLiteral("外加工费")},
                                        {QStringLiteral("qtfy"), QStringLiteral("其它费用")},
                                        {QStringLiteral("she"), QStringLiteral("税额")},
                                        {QStringLiteral("yhjine"), QStringLiteral("优惠额")},
                                        {QStringLiteral("sjjine"), QStringLiteral("合计金额")},
                                        {QStringLiteral("khssk"), QStringLiteral("已结金额")},
                                        {QStringLiteral("khqk"), QStringLiteral("欠款金额")},
                                        {QStringLiteral("wx_date"), QStringLiteral("接待日期")},
                                        {QStringLiteral("recname"), QStringLiteral("接待员")},
                                        {QStringLiteral("sy_date"), QStringLiteral("结算日期")},
                                        {QStringLiteral("czy"), QStringLiteral("收银员")}});
    setQuery(cashier::settlementQuery());
    setTotals(cashier::settlementTotals());
    // The orders with and without an open receivable exclude each other;
    // with neither ticked every order is listed.
    auto* open = qobject_cast<QCheckBox*>(filterField(QStringLiteral("wj")));
    auto* closed = qobject_cast<QCheckBox*>(filterField(QStringLiteral("yj")));
    // Ticking one box unticks the other, because the other is set to its own state && false.
    // Unticking leaves the other as it was: closed->isChecked() && true keeps its state. Example:
    // with yj ticked, ticking wj sets yj to false. That emits yj's toggled(false), which sets wj
    // to true && true, its current value, so nothing further is emitted.
    ui::on(open, &QCheckBox::toggled, this, [closed](bool on) { closed->setChecked(closed->isChecked() && !on); });
    ui::on(closed, &QCheckBox::toggled, this, [open](bool on) { open->setChecked(open->isChecked() && !on); });
}

void OrderSettlementQueryScreen::resettle() {
    // With an empty list there is no order to reverse, and no prompt is shown.
    if (!hasRows())
        return;
    // The order number comes from the wx_no column of the grid's current row.
    const QString number = currentText(QStringLiteral("wx_no"));
    // confirmResettle asks first, runs cashier::reverse, shows its message on failure and
    // announces success. The list is queried again only when it returns true.
    if (confirmResettle(QStringLiteral("cashier.resettle"), number, [&] { return cashier::reverse(dm(), number); }))
        requery();
}
