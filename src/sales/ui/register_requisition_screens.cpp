#include "app/ui/screen_registry.h"

// Registers the workshop requisition and its return.
void registerRequisitionScreens() {}
