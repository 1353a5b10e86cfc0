/*
 * Registers four tab screens of the parts counter with the screen registry: the parts sale, the
 * sales return, the sales query and the requisition query. Each entry pairs a short key with an
 * object name, the tab pattern and a factory that builds a new screen for the given parent.
 */
#include "app/ui/screen_registry.h"
#include "sales/ui/parts_sale_screen.h"
#include "sales/ui/sales_query_screens.h"
#include "sales/ui/sales_return_screen.h"

// Registers the sale, the sales return and the sales and requisition queries.
void registerSaleScreens() {
    screens::registerScreen({QStringLiteral("pjxs"), QStringLiteral("TXH_pjxsFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new PartsSaleScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjth"), QStringLiteral("TXH_pjthFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SalesReturnScreen(parent); }});
    // The key pjxstkcx and the object name TXH_xscxFrm are separate strings, so a lookup by either
    // must use the exact one registered here.
    screens::registerScreen({QStringLiteral("pjxstkcx"), QStringLiteral("TXH_xscxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new SalesQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("lltlcx"), QStringLiteral("TXH_llcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new RequisitionQueryScreen(parent); }});
}
