/*
 * Registers the code-table screens, each as a modal screen keyed by its main-window action name.
 * Eleven action and class-name pairs share the generic CodeTableDialog, built from the
 * codetables::description for that class name; the warehouse table gets its own WarehouseDialog.
 */
#include "app/ui/screen_registry.h"
#include "masterdata/ui/code_table_dialog.h"
#include "masterdata/ui/warehouse_dialog.h"

// The code-table dialogs, each opened modally by its main-window action.
void registerCodeTableScreens() {
    const std::pair<const char*, const char*> dialogs[] = {
        {"ppgl", "TJB_ppFrm"},     {"chexigl", "TJB_chexiFrm"}, {"chexinggl", "TJB_chexingFrm"},
        {"cdgl", "TJB_cdFrm"},     {"gsbzsf", "TJB_gssfFrm"},   {"wxdfl", "TJB_wxdflFrm"},
        {"wxyefl", "TJB_ywflFrm"}, {"wxcmzl", "TJB_wxxmFrm"},   {"fplb", "TJB_fplxFrm"},
        {"jsfslb", "TJB_jsfsFrm"}, {"zsgl", "TJB_yhglFrm"}};
    for (const auto& [action, cls] : dialogs) {
        const QString className = QString::fromLatin1(cls);
        screens::registerScreen(
            {QString::fromLatin1(action), className, ScreenPattern::Modal, [className](QWidget* parent) -> QWidget* {
                 return new CodeTableDialog(codetables::description(className), parent);
             }});
    }
    screens::registerScreen({QStringLiteral("ckgl"), QStringLiteral("TJB_ckFrm"), ScreenPattern::Modal,
                             [](QWidget* parent) -> QWidget* { return new WarehouseDialog(parent); }});
}
