/*
 * Registers the new repair order as a modal and installs the static hooks that join the order, the
 * ledger and the dispatch screen. The ledger opens an order through its opener, and the dispatch
 * screen opens a vehicle's history. A saved order refreshes any open ledger. The dispatch screen
 * reads its history hook when it is constructed, so this registration has to run before one is
 * built.
 */
#include "app/ui/modal.h"
#include "app/ui/screen_registry.h"
#include "repair/ui/repair_dispatch_screen.h"
#include "repair/ui/repair_ledger_screen.h"
#include "repair/ui/repair_order_dialogs.h"
#include "repair/ui/repair_order_screen.h"

// Registers the repair order and its dialogs, and hands the ledger and the
// dispatch screen the order's screens they open.
void registerRepairOrderScreens() {
    screens::registerScreen(
        {QStringLiteral("wxd"), QStringLiteral("TWX_wxdFrm"), ScreenPattern::Modal, [](QWidget* parent) -> QWidget* {
             auto* screen = new RepairOrderScreen(parent);
             screen->setMode(RepairOrderScreen::Mode::New);
             return screen;
         }});
    RepairLedgerScreen::setOrderOpener([](QWidget* parent, const QString& mode, const QVariantMap& order) {
        // The order runs as a dialog on the stack; a mode code that modeFromCode does not
        // recognise falls back to New.
        RepairOrderScreen screen(parent);
        screen.setMode(RepairOrderScreen::modeFromCode(mode).value_or(RepairOrderScreen::Mode::New),
                       order.value(QStringLiteral("wx_no")).toString());
        modal::run(screen);
    });
    RepairDispatchScreen::setHistoryOpener(openRepairHistory);
    // The ledger searches first and then selects the saved order, so a newly saved order is in the
    // list before showOrder looks for it.
    RepairOrderScreen::setAfterSave([](const QString& wxNo) {
        if (RepairLedgerScreen* ledger = openRepairLedger()) {
            ledger->search();
            ledger->showOrder(wxNo);
        }
    });
}
