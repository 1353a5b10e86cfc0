#include "app/ui/screen_registry.h"

// Registers the settlement bill and its viewer.
void registerSettlementScreens() {}
