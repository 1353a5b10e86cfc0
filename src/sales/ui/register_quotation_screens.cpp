/*
 * Registers two tab screens with the screen registry: the quotation tab under the key bjd and its
 * query under bjdcx.
 */
#include "app/ui/screen_registry.h"
#include "sales/ui/quotation_query_screen.h"
#include "sales/ui/quotation_screen.h"

// Registers the quotations and their query.
void registerQuotationScreens() {
    // Each factory builds a new screen for the given parent every time the registry calls it.
    screens::registerScreen({QStringLiteral("bjd"), QStringLiteral("TXH_bjFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new QuotationScreen(parent); }});
    screens::registerScreen({QStringLiteral("bjdcx"), QStringLiteral("TXH_bjdcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new QuotationQueryScreen(parent); }});
}
