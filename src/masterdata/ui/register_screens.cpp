#include "app/ui/screen_registry.h"

// Each group of master-data screens registers itself in its own file.
void registerCodeTableScreens();
void registerSupplierEmployeeScreens();
void registerCustomerVehicleScreens();
void registerPartsScreens();

void registerMasterdataScreens() {
    registerCodeTableScreens();
    registerSupplierEmployeeScreens();
    registerCustomerVehicleScreens();
    registerPartsScreens();
}
