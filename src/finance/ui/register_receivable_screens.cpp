/*
 * Registers the two settlement dialogs as modal screens and the query as a tab, each under the
 * object name its class sets.
 */
#include "app/ui/screen_registry.h"
#include "finance/ui/receivable_screens.h"

// Registers the receivable and payable settlements and their query.
void registerReceivableScreens() {
    // The receivables queries are defined before any of these screens is registered.
    receivables::defineQueries();
    screens::registerScreen({QStringLiteral("yskjs"), QStringLiteral("TCW_yskFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new ReceivableSettlementDialog(parent); }});
    screens::registerScreen({QStringLiteral("yfkjs"), QStringLiteral("TCW_yfkFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new PayableSettlementDialog(parent); }});
    screens::registerScreen({QStringLiteral("ysyfmxcx"), QStringLiteral("TCW_ysyfcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SettlementQueryScreen(parent); }});
}
