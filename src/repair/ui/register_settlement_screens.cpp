#include "app/ui/screen_registry.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/settlement_screens.h"

namespace {

// The ledger's chosen order, or none when the ledger is closed or empty.
QString chosenOrder() {
    RepairLedgerScreen* ledger = openRepairLedger();
    return ledger ? ledger->selectedOrder().value(QStringLiteral("wx_no")).toString() : QString();
}

}  // namespace

// Registers the settlement bill and its viewer; both work on the order
// chosen in the repair ledger.
void registerSettlementScreens() {
    screens::registerScreen(
        {QStringLiteral("wxdjs"), QStringLiteral("TWX_jsdFrm"), ScreenPattern::Modal, [](QWidget* parent) -> QWidget* {
             auto* bill = new SettlementBill(parent);
             bill->setOrder(chosenOrder());
             return bill;
         }});
    screens::registerScreen({QStringLiteral("wxjsck"), QStringLiteral("TWX_jsdckFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* {
                                 auto* viewer = new SettlementViewer(parent);
                                 viewer->setOrder(chosenOrder());
                                 return viewer;
                             }});
}
