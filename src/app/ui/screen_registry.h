#pragma once
// The screens the main window can open, keyed by action name ("pjrk",
// "gysgl", ...). Each subsystem registers its screens once at start (its
// register function is called from registerAllScreens); the main window
// enables the menu items and workbench buttons whose action is registered
// and opens the screen in the registered pattern:
//   Tab    - one instance, a tab of the main window; activating it again
//            brings it forward; closing it frees it.
//   Modal  - a dialog created afresh, centred and shown modally.
//   Window - created if needed, centred, shown without blocking.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

enum class ScreenPattern { Tab, Modal, Window };

struct ScreenEntry {
    QString action;     // action name of the menu item or button
    QString className;  // the screen's class and object name, e.g. "TJB_gysFrm"
    ScreenPattern pattern = ScreenPattern::Tab;
    // Creates the screen. For Modal the widget must be a QDialog.
    std::function<QWidget*(QWidget* parent)> create;
};

namespace screens {
void registerScreen(const ScreenEntry& entry);
const ScreenEntry* find(const QString& action);
QStringList actions();
void clear();  // for tests
}  // namespace screens

// Calls every subsystem's register function (defined in app/ui/all_screens.cpp).
void registerAllScreens();
