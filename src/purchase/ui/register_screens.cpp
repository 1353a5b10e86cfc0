/*
 * Registers the purchase module's six tab screens with the screen registry: stock-in,
 * stock-in/return query, supplier return, purchase order, purchase order query and pending
 * stock-in. Each entry pairs a short key and a form object name with a factory lambda that builds
 * the screen on the parent it is given, so a screen is only constructed when its factory is
 * called.
 */
#include "app/ui/screen_registry.h"
#include "purchase/ui/purchase_order_query.h"
#include "purchase/ui/purchase_order_screen.h"
#include "purchase/ui/stock_in_query_screen.h"
#include "purchase/ui/stock_in_screen.h"
#include "purchase/ui/supplier_return_screen.h"

// Until this runs, the registry knows none of these keys; each object name given here matches the
// one the screen sets for itself, e.g. TJH_rkcxFrm in StockInQueryScreen's constructor.
void registerPurchaseScreens() {
    screens::registerScreen({QStringLiteral("pjrk"), QStringLiteral("TJH_rkFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockInScreen(parent); }});
    screens::registerScreen({QStringLiteral("rktkcx"), QStringLiteral("TJH_rkcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockInQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjtk"), QStringLiteral("TJH_tkFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SupplierReturnScreen(parent); }});
    screens::registerScreen({QStringLiteral("cgdd"), QStringLiteral("TJH_cgFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new PurchaseOrderScreen(parent); }});
    screens::registerScreen({QStringLiteral("cgdcx"), QStringLiteral("TJH_cgcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new PurchaseOrderQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("zxrk"), QStringLiteral("TJH_zxrkFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new PendingStockInScreen(parent); }});
}
