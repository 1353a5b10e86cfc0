/*
 * Registers the supplier and employee list screens with the screen registry; each entry pairs a
 * key and an object name with a factory that builds the screen under the parent widget.
 */
#include "app/ui/screen_registry.h"
#include "masterdata/ui/employee_screens.h"
#include "masterdata/ui/supplier_screens.h"

// The supplier and employee lists open as tabs.
void registerSupplierEmployeeScreens() {
    screens::registerScreen({QStringLiteral("gysgl"), QStringLiteral("TJB_gysFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SupplierListScreen(parent); }});
    screens::registerScreen({QStringLiteral("yggl"), QStringLiteral("TJB_ygFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new EmployeeListScreen(parent); }});
}
