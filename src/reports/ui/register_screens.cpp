/*
 * Registers the report screens with the screen registry. Each entry pairs a key and a form name
 * with a display pattern and a factory that builds the screen under the parent it is given. The
 * template screen is the one entry registered as Modal, and the eight report screens are
 * registered as Tab.
 */
#include "app/ui/screen_registry.h"
#include "reports/ui/business_report_screens.h"
#include "reports/ui/cost_check_report.h"
#include "reports/ui/reconciliation_report.h"
#include "reports/ui/template_screen.h"

// The factories are lambdas, so no screen is built here. Each call of a factory makes a new widget
// whose Qt parent is the parent passed to that call.
void registerReportScreens() {
    screens::registerScreen({QStringLiteral("dysz"), QStringLiteral("TXT_dyszFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TemplateScreen(parent); }});
    screens::registerScreen({QStringLiteral("pjxslrfx"), QStringLiteral("TBB_xslrFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new PartProfitReport(parent); }});
    screens::registerScreen({QStringLiteral("jyrb"), QStringLiteral("TBB_jybbFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new CustomerProfitReport(parent); }});
    screens::registerScreen({QStringLiteral("wxgbb"), QStringLiteral("TBB_wxgFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new MechanicReport(parent); }});
    screens::registerScreen({QStringLiteral("wxywflbb"), QStringLiteral("TBB_wxflFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new CategoryReport(parent); }});
    screens::registerScreen({QStringLiteral("pjxsywy"), QStringLiteral("TBB_ywyFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new SalesmanReport(parent); }});
    screens::registerScreen({QStringLiteral("pjfx"), QStringLiteral("TBB_pjfxFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new PartsSummaryReport(parent); }});
    screens::registerScreen({QStringLiteral("cbqd"), QStringLiteral("TCW_cbqdFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new CostCheckReport(parent); }});
    // The reconciliation report's constructor has a defaulted parent, but this factory passes one
    // explicitly, as the others do.
    screens::registerScreen({QStringLiteral("jhxhdz"), QStringLiteral("TCW_djdzFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) { return new ReconciliationReport(parent); }});
}
