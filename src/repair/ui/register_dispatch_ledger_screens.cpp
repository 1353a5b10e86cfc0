/*
 * Adds the repair ledger as a tab and the dispatch screen as a modal to the screen registry; each
 * factory builds a fresh screen on the given parent.
 */
#include "app/ui/screen_registry.h"
#include "repair/ui/repair_dispatch_screen.h"
#include "repair/ui/repair_ledger_screen.h"

// Registers the repair dispatch and the repair ledger.
void registerDispatchAndLedgerScreens() {
    screens::registerScreen({QStringLiteral("wxywcx"), QStringLiteral("TWX_ywcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new RepairLedgerScreen(parent); }});
    // The dispatch screen is a QDialog, so it is registered with the Modal pattern.
    screens::registerScreen({QStringLiteral("wxdpg"), QStringLiteral("TWX_wxpgFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new RepairDispatchScreen(parent); }});
}
