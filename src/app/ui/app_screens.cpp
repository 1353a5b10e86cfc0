#include "app/ui/operator_screens.h"
#include "app/ui/screen_registry.h"
#include "app/ui/shell_windows.h"

void registerAppScreens() {
    screens::registerScreen({QStringLiteral("czygl"), QStringLiteral("TXT_czyFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_czyFrm(parent); }});
    screens::registerScreen({QStringLiteral("xgmm"), QStringLiteral("TXT_xgmmFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_xgmmFrm(parent); }});
    screens::registerScreen({QStringLiteral("qxgl"), QStringLiteral("TXT_qxFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_qxFrm(parent); }});
    screens::registerScreen({QStringLiteral("xtcs"), QStringLiteral("TXT_csszFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_csszFrm(parent); }});
    screens::registerScreen({QStringLiteral("qyxxgl"), QStringLiteral("TXT_qyxxFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_qyxxFrm(parent); }});
    screens::registerScreen({QStringLiteral("kcbj"), QStringLiteral("TKC_kcbjFrm"), ScreenPattern::Window,
                             [](QWidget* parent) { return new TKC_kcbjFrm(parent); }});
}
