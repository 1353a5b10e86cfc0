#include "app/ui/screen_registry.h"
#include "stock/ui/stock_alarm_window.h"

void registerStockScreens() {
    screens::registerScreen({QStringLiteral("kcbj"), QStringLiteral("TKC_kcbjFrm"), ScreenPattern::Window,
                             [](QWidget* parent) { return new StockAlarmWindow(parent); }});
}
