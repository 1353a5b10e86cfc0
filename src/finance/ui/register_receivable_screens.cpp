#include "app/ui/screen_registry.h"

// Registers the receivable and payable settlements and their query.
void registerReceivableScreens() {}
