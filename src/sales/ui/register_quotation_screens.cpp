#include "app/ui/screen_registry.h"

// Registers the quotations and their query.
void registerQuotationScreens() {}
