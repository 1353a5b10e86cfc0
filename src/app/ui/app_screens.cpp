/*
 * Registers six administration screens. Each gets a key, an object name, the modal pattern and a
 * factory that creates a new widget with the parent it is given.
 */
#include "app/ui/company_info_screen.h"
#include "app/ui/data_link_screen.h"
#include "app/ui/operator_screens.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "app/ui/screen_registry.h"

void registerAppScreens() {
    // The second field matches the object name that each screen sets on itself, as
    // CompanyInfoScreen does with TXT_qyxxFrm.
    screens::registerScreen({QStringLiteral("dalink"), QStringLiteral("TXT_dalinkFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new DataLinkScreen(parent); }});
    screens::registerScreen({QStringLiteral("czygl"), QStringLiteral("TXT_czyFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new OperatorListScreen(parent); }});
    screens::registerScreen({QStringLiteral("xgmm"), QStringLiteral("TXT_xgmmFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new PasswordChangeDialog(parent); }});
    screens::registerScreen({QStringLiteral("qxgl"), QStringLiteral("TXT_qxFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new PermissionScreen(parent); }});
    screens::registerScreen({QStringLiteral("xtcs"), QStringLiteral("TXT_csszFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new ParametersScreen(parent); }});
    screens::registerScreen({QStringLiteral("qyxxgl"), QStringLiteral("TXT_qyxxFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new CompanyInfoScreen(parent); }});
}
