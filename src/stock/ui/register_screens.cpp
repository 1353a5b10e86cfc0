#include "app/ui/screen_registry.h"
#include "stock/ui/stock_alarm_window.h"
#include "stock/ui/stock_maintenance_screen.h"

void registerStockScreens() {
    screens::registerScreen({QStringLiteral("kcbj"), QStringLiteral("TKC_kcbjFrm"), ScreenPattern::Window,
                             [](QWidget* parent) { return new StockAlarmWindow(parent); }});
    screens::registerScreen({QStringLiteral("kcwh"), QStringLiteral("TKC_kcwhFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockMaintenanceScreen(parent); }});
}
