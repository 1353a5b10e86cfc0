#include "app/ui/screen_registry.h"

// Registers the repair dispatch and the repair ledger.
void registerDispatchAndLedgerScreens() {}
