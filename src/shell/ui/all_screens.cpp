#include "shell/ui/main_window.h"

// Each subsystem registers its screens and its sign-in hooks in its own
// register function; the shell, above them all, calls each once.
void registerAppScreens();
void registerFinanceScreens();
void registerMasterdataScreens();
void registerPurchaseScreens();
void registerRepairScreens();
void registerReportScreens();
void registerSalesScreens();
void registerSmsScreens();
void registerStockScreens();

void registerAllScreens() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerEverySubsystem();
}

void registerEverySubsystem() {
    registerAppScreens();
    registerFinanceScreens();
    registerMasterdataScreens();
    registerPurchaseScreens();
    registerRepairScreens();
    registerReportScreens();
    registerSalesScreens();
    registerSmsScreens();
    registerStockScreens();
}
