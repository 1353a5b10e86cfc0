/*
 * Sets up the card reissue screen on CardListScreen, which supplies the card grid, the query and
 * the reader. It adds only query, read-card, reissue and exit buttons, with no issuing or top-up.
 */
#include "finance/ui/card_reissue_screen.h"

CardReissueScreen::CardReissueScreen(QWidget* parent) : CardListScreen(parent) {
    setObjectName(QStringLiteral("THY_bkglFrm"));
    setWindowTitle(QStringLiteral("会员卡补卡"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("刷卡查询"), [this] { readCard(); });
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("补卡"), [this] { reissue(); });
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton4"), QStringLiteral("退出"));
}
