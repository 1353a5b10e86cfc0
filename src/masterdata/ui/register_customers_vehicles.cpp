/*
 * Adds the customer list and vehicle list to the screen registry, each under a key and object
 * name, opened as a tab and built under the given parent.
 */
#include "app/ui/screen_registry.h"
#include "masterdata/ui/customer_screens.h"
#include "masterdata/ui/vehicle_screens.h"

void registerCustomerVehicleScreens() {
    screens::registerScreen({QStringLiteral("khgl"), QStringLiteral("TJB_khFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CustomerListScreen(parent); }});
    screens::registerScreen({QStringLiteral("clgl"), QStringLiteral("TJB_carFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new VehicleListScreen(parent); }});
}
