/*
 * Registers each stock screen with the screen registry under an action name and a form name, with
 * a factory that builds it on the given parent. The stock alarm is the only Window; every other
 * screen opens as a Tab. A sign-in hook asks the database whether any part is below its safety
 * stock. With none, the hook returns false. Otherwise it runs the "kcbj" action when that screen
 * is found in the registry, and it returns true either way.
 */
#include "app/ui/screen_registry.h"
#include "data/database.h"
#include "stock/stock_alarm.h"
#include "stock/ui/correction_screens.h"
#include "stock/ui/mover_analysis_screen.h"
#include "stock/ui/stock_alarm_window.h"
#include "stock/ui/stock_maintenance_screen.h"
#include "stock/ui/stock_summary_screen.h"
#include "stock/ui/stocktaking_screen.h"
#include "stock/ui/transfer_execution_screen.h"
#include "stock/ui/transfer_query_screen.h"
#include "stock/ui/transfer_screen.h"

void registerStockScreens() {
    // The alarm is a non-modal dialog, so it is registered as a Window rather than a tab.
    screens::registerScreen({QStringLiteral("kcbj"), QStringLiteral("TKC_kcbjFrm"), ScreenPattern::Window,
                             [](QWidget* parent) { return new StockAlarmWindow(parent); }});
    screens::registerScreen({QStringLiteral("kcwh"), QStringLiteral("TKC_kcwhFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockMaintenanceScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjdb"), QStringLiteral("TKC_dbFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new TransferScreen(parent); }});
    screens::registerScreen({QStringLiteral("dbqr"), QStringLiteral("TKC_dbqrFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new TransferExecutionScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjdbcx"), QStringLiteral("TKC_dbcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new TransferQueryScreen(parent); }});
    screens::registerScreen({QStringLiteral("kcpd"), QStringLiteral("TKC_kcpdFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StocktakingScreen(parent); }});
    screens::registerScreen({QStringLiteral("pdcwxz"), QStringLiteral("TKC_xzcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new CorrectionScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjcrkhz"), QStringLiteral("TKC_crhzFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new StockSummaryScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjzxcxfx"), QStringLiteral("TKC_zcxcxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new MoverAnalysisScreen(parent); }});
    // After sign-in the alarm opens by itself when a part is below its safety stock.
    screens::addSignInHook(QStringLiteral("kcbj"), [](ScreenHost& host) {
        // This check runs on every sign-in and decides the hook's result before the registry is
        // consulted.
        if (!stockalarm::anyBelowSafetyStock(dm()))
            return false;
        // runAction is reached only when find returns an entry for "kcbj"; the hook still returns
        // true when it does not.
        if (screens::find(QStringLiteral("kcbj")))
            host.runAction(QStringLiteral("kcbj"));
        return true;
    });
}
