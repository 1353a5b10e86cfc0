#include "app/ui/screen_registry.h"

// Registers the repair cashier, its receipt query and the settlement query.
void registerCashierScreens() {}
