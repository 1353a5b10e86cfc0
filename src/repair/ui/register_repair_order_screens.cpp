#include "app/ui/screen_registry.h"

// Registers the repair order and its dialogs.
void registerRepairOrderScreens() {}
