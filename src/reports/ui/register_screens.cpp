#include "app/ui/screen_registry.h"
#include "reports/ui/template_screen.h"

void registerReportScreens() {
    screens::registerScreen({QStringLiteral("dysz"), QStringLiteral("TXT_dyszFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) { return new TemplateScreen(parent); }});
}
