#pragma once
// Key rules the screens share beyond what Qt does by itself.

class QCoreApplication;
class QWidget;

namespace ui {
// Enter on a focused push or tool button presses it, as Space does, on the
// workbench and in dialogs alike (Qt presses only a dialog's default button
// on Enter). Installed once on the application object.
void installEnterPressesButtons(QCoreApplication* application);
// Enter in the field moves the focus on to the next field (Tab's order)
// instead of going to the window (a dialog's default button).
void enterMovesOn(QWidget* field);
}  // namespace ui
