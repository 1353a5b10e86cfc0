/*
 * Registers every subsystem's screens with the screen registry through a single entry point.
 */
#include "app/ui/screen_registry.h"

// Each subsystem's screens register themselves here.
void registerAppScreens();
void registerFinanceScreens();
void registerMasterdataScreens();
void registerPurchaseScreens();
void registerRepairScreens();
void registerReportScreens();
void registerSalesScreens();
void registerStockScreens();

void registerAllScreens() {
    // The static flag makes every call after the first return at once, so no screen is registered
    // twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAppScreens();
    registerFinanceScreens();
    registerMasterdataScreens();
    registerPurchaseScreens();
    registerRepairScreens();
    registerReportScreens();
    registerSalesScreens();
    registerStockScreens();
}
