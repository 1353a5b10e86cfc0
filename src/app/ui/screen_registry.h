#pragma once
// The screens the main window can open, keyed by action name ("pjrk",
// "gysgl", ...). Each subsystem registers its screens, and the work it wants
// done after sign-in, once at start (its register function is called by the
// shell, which stands above every subsystem); the main window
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

// The window that opens the registered screens (the main window). A screen
// or a hook opens another screen through it, so it needs no knowledge of the
// shell above it.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    // Opens the action's screen in its pattern: the screen of a tab or
    // window, nullptr for modal screens and unknown actions.
    virtual QWidget* runAction(const QString& action) = 0;
    // The screen open in the tab of this key, nullptr when none is.
    virtual QWidget* tabScreen(const QString& key) const = 0;
};

// Work a subsystem wants done once an operator has signed in (after the
// start-up explanation): it may open a screen through the host, and says
// whether it showed anything. The stock alarm is one.
using SignInHook = std::function<bool(ScreenHost& host)>;

namespace screens {
void registerScreen(const ScreenEntry& entry);
const ScreenEntry* find(const QString& action);
QStringList actions();

// A hook registered again under the same name replaces the earlier one.
void addSignInHook(const QString& name, SignInHook hook);
// Runs every hook in the order registered; true when one showed something.
bool runSignInHooks(ScreenHost& host);

// The running host; nullptr while there is none.
ScreenHost* host();
void setHost(ScreenHost* host);

void clear();  // every screen and hook; for tests
}  // namespace screens
