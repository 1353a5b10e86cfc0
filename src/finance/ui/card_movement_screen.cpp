/*
 * Builds the membership card movements query on QueryScreen: three standard buttons, a
 * twelve-column grid, and the query and totals both taken from cards. The screen itself holds no
 * query text and no state of its own.
 */
#include "finance/ui/card_movement_screen.h"

#include "finance/cards.h"

CardMovementScreen::CardMovementScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("THY_xfcxFrm"));
    setWindowTitle(QStringLiteral("会员卡消费查询"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton3"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton2"), QStringLiteral("退出查询"));
    // Each pair maps a column name of the movement rows to its caption, in the order the grid
    // shows them.
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("hy_no"), QStringLiteral("会员卡号")},
                                        {QStringLiteral("hylx"), QStringLiteral("卡类别")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("sk_date"), QStringLiteral("日期")},
                                        {QStringLiteral("xflx"), QStringLiteral("类别")},
                                        {QStringLiteral("ck_no"), QStringLiteral("单号")},
                                        {QStringLiteral("flmc"), QStringLiteral("分类")},
                                        {QStringLiteral("czje"), QStringLiteral("充值金额")},
                                        {QStringLiteral("kfje"), QStringLiteral("卡付金额")},
                                        {QStringLiteral("bcxfe"), QStringLiteral("消费金额")},
                                        {QStringLiteral("bcjf"), QStringLiteral("积分")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}});
    // Both the list and its totals come from cards, so a column added to the query needs its grid
    // entry here before it is shown.
    setQuery(cards::movementQuery());
    setTotals(cards::movementTotals());
}
