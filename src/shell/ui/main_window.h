#pragma once
// The main window (`TFrm`): the frame every screen lives in. It holds the main
// menu (items named by their permission keys), the side panel of tool
// buttons, the status bar (clock, operator, scrolling notice) and the page
// control whose tabs carry the open screens, and it opens every screen of
// the screen registry in its pattern (tab, modal, window).

#include "app/ui/screen_registry.h"
#include "shell/startup.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QWidget;
class MarqueeLabel;
class SplashWindow;

class MainWindow : public QMainWindow, public startup::StartupUi, public ScreenHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs an action: opens its registered screen in its pattern. Returns the
    // screen of a tab or window (nullptr for modal screens and unknown actions).
    QWidget* runAction(const QString& action) override;

    // Menu visibility from the signed-in operator's rights.
    void applyPermissions(const QSet<QString>& visibleItems);
    // A menu item is usable: visible for the operator and its screen exists.
    bool isMenuItemAvailable(const QString& item) const;
    void triggerMenuItem(const QString& item);
    // A menu item by its name; an item that opens a registered screen
    // carries the screen's action as its data.
    QAction* menuItem(const QString& name) const;

    // Tabs of the page control.
    QTabWidget* pageControl() const { return m_pages; }
    QWidget* openTab(const QString& key, QWidget* screen);
    QWidget* tabScreen(const QString& key) const override;
    void openWorkbench();

    // Steps of the start-up sequence.
    bool signIn() override;
    void showSplash() override;
    void closeSplash() override;
    void operatorSignedIn() override;
    void setNotice(const QString& text) override;
    void startTimers() override;

    // The one-shot timers' work: the subsystems' sign-in hooks (true when
    // one showed something), after the start-up explanation.
    bool runSignInHooks();
    void signInTimerFired();

    // Side panel and system menu.
    // The lock: while it asks for the password the window shows none of its
    // screens and the program's other windows are hidden.
    void lockScreen();
    void openCalculator();
    void openHelp();
    // The data initialisation: a question whose default is Cancel, the
    // administrator's password, a checked backup, then the initialisation.
    void initialiseData();
    // The exit procedure; true when the program ends.
    bool exitProgram(bool fromClose = false);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QWidget* buildSidePanel();
    void buildStatusBar();
    void updateTabPanel();
    void refreshWorkbench();
    QWidget* openModal(const QString& action);
    void showCentred(QWidget* window);

    QHash<QString, QAction*> m_items;
    QHash<QString, QString> m_itemActions;  // menu item -> registry action
    QHash<QString, QPointer<QWidget>> m_tabs;
    QHash<QString, QPointer<QWidget>> m_windows;
    QWidget* m_pelbq = nullptr;
    QWidget* m_background = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_clockPane = nullptr;
    QLabel* m_operatorPane = nullptr;
    MarqueeLabel* m_notice = nullptr;
    QTimer* m_clock = nullptr;
    QTimer* m_alarmTimer = nullptr;
    QTimer* m_workbenchTimer = nullptr;
    QPointer<SplashWindow> m_splash;
    bool m_ending = false;
};

// The main window of the running program (nullptr before it exists).
MainWindow* mainWindow();

// Registers every subsystem's screens and sign-in hooks, once
// (shell/ui/all_screens.cpp).
void registerAllScreens();
// The same registration again, each time it is called (a test that cleared
// the registry fills it anew).
void registerEverySubsystem();
