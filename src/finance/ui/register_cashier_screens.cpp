/*
 * Registers the cashier and membership-card screens with the screen registry, none of them built
 * here. Each registration pairs a short key with an object name and the Tab pattern, and gives a
 * factory that builds the screen under the parent it receives. registerFinanceScreens calls this
 * before the receivable registrations.
 */
#include "app/ui/screen_registry.h"
#include "finance/ui/card_movement_screen.h"
#include "finance/ui/card_reissue_screen.h"
#include "finance/ui/card_report_screen.h"
#include "finance/ui/card_screen.h"
#include "finance/ui/cashier_query_screens.h"
#include "finance/ui/cashier_screen.h"

// Registers the repair cashier, its receipt query, the settlement query and
// the membership-card screen with its movements query, the re-issue of a
// lost card and the card summary.
void registerCashierScreens() {
    // Each call of the factory makes a new widget, so every opening gets its own screen and state.
    screens::registerScreen({QStringLiteral("wxjssy"), QStringLiteral("TCW_wxsyFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CashierScreen(parent); }});
    screens::registerScreen({QStringLiteral("wxjssrcx"), QStringLiteral("TCW_wxsycxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new ReceiptQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("wxcxjs"), QStringLiteral("TCW_wxdjscxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new OrderSettlementQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("hyxz"), QStringLiteral("THY_hyglFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CardScreen(parent); }});
    screens::registerScreen({QStringLiteral("xfcx"), QStringLiteral("THY_xfcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CardMovementScreen(parent); }});
    screens::registerScreen({QStringLiteral("bkgl"), QStringLiteral("THY_bkglFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CardReissueScreen(parent); }});
    screens::registerScreen({QStringLiteral("hybb"), QStringLiteral("THY_hybbFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CardSummaryReport(parent); }});
}
