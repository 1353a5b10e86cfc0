/*
 * Registers the parts list screen as a tab, built by a factory under the parent widget.
 */
#include "app/ui/screen_registry.h"
#include "masterdata/ui/part_screens.h"

void registerPartsScreens() {
    screens::registerScreen({QStringLiteral("pjzlgl"), QStringLiteral("TJB_pjzlFrm"), ScreenPattern::Tab,
                             [](QWidget* parent) -> QWidget* { return new PartListScreen(parent); }});
}
