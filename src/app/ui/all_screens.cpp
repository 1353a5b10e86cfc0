#include "app/ui/screen_registry.h"

// Each subsystem's screens register themselves here.
void registerAppScreens();
void registerMasterdataScreens();
void registerPurchaseScreens();
void registerRepairScreens();
void registerReportScreens();
void registerSalesScreens();
void registerStockScreens();

void registerAllScreens() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAppScreens();
    registerMasterdataScreens();
    registerPurchaseScreens();
    registerRepairScreens();
    registerReportScreens();
    registerSalesScreens();
    registerStockScreens();
}
