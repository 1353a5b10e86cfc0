/*
 * Registers the three text-message screens by menu key and object name. Each is opened modally
 * through a factory that builds the dialog on the given parent.
 */
#include "app/ui/screen_registry.h"
#include "sms/ui/sms_screens.h"

// The text-message screens of the menu 短信管理, each opened modally.
void registerSmsScreens() {
    screens::registerScreen({QStringLiteral("dxsz"), QStringLiteral("TDX_dxszFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new SmsSettingsScreen(parent); }});
    screens::registerScreen({QStringLiteral("jhdx"), QStringLiteral("TDX_jhdxFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new SmsTemplateScreen(parent); }});
    screens::registerScreen({QStringLiteral("dxqf"), QStringLiteral("TDX_dxqfFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new BulkSmsScreen(parent); }});
}
