#include "app/ui/screen_registry.h"

// Registers the sale, the sales return and the sales and requisition queries.
void registerSaleScreens() {}
