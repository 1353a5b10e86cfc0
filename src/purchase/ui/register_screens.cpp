#include "app/ui/screen_registry.h"
#include "purchase/ui/stock_in_screen.h"
#include "purchase/ui/supplier_return_screen.h"

void registerPurchaseScreens() {
    screens::registerScreen({QStringLiteral("pjrk"), QStringLiteral("TJH_rkFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockInScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjtk"), QStringLiteral("TJH_tkFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SupplierReturnScreen(parent); }});
}
