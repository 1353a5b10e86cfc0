#include "app/ui/screen_registry.h"

void registerCodeTableScreens() {}
