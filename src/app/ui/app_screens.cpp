#include "app/ui/operator_screens.h"
#include "app/ui/screen_registry.h"

void registerAppScreens() {
    screens::registerScreen({QStringLiteral("czygl"), QStringLiteral("TXT_czyFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_czyFrm(parent); }});
    screens::registerScreen({QStringLiteral("xgmm"), QStringLiteral("TXT_xgmmFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TXT_xgmmFrm(parent); }});
}
