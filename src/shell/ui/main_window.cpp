/*
 * Builds and runs the program's main frame: a menu bar made from a fixed table, a side panel of
 * tool buttons, a status bar with clock, operator and scrolling notice, and a page control whose
 * tabs hold the open screens. Menu items, side buttons and the workbench all end in runAction,
 * which looks the action up in the screen registry and opens its screen as a tab, a modal or a
 * separate window, reusing a tab or window that is still open. Permissions decide which items are
 * visible, and the registry decides which are enabled. The start-up steps call signIn, showSplash,
 * closeSplash, operatorSignedIn and startTimers, and the timers then open the workbench and run
 * the sign-in hooks.
 */
#include "shell/ui/main_window.h"
#include "app/data_initialisation.h"
#include "app/desktop_tools.h"
#include "app/menu_access.h"
#include "app/parameters.h"
#include "app/session.h"
#include "app/ui/admin_password_dialog.h"
#include "app/ui/company_info_screen.h"
#include "app/ui/data_link_screen.h"
#include "app/ui/explanation_window.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "app/ui/parameters_screen.h"
#include "app/ui/permission_screen.h"
#include "app/ui/screen_registry.h"
#include "app/ui/window_placement.h"
#include "data/program_folder.h"
#include "data/seams.h"
#include "shell/ui/exit_procedure.h"
#include "shell/ui/login_window.h"
#include "shell/ui/screen_lock_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/workbench_screen.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that window,
// so a newer main window is not unset by an older one's destruction.
MainWindow* g_mainWindow = nullptr;
}  // namespace

// The scrolling notice of the status bar: the text moves one character to
// the left every few tenths of a second.
class MarqueeLabel : public QLabel {
public:
    // The timer stays idle until setNotice starts it, so a label that never gets a notice never
    // scrolls.
    explicit MarqueeLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        m_timer.setInterval(300);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_text.size() > 1) {
                // Rotates the padded text by one character: with "abc" plus the eight-space pad
                // (11 characters) the offset runs 0 to 10 and then wraps to 0, so the text
                // re-enters from the right after the gap. The size check keeps a one-character
                // text still.
                m_offset = (m_offset + 1) % m_text.size();
                QLabel::setText(m_text.mid(m_offset) + m_text.left(m_offset));
            }
        });
    }
    void setNotice(const QString& text) {
        // The spaces separate the end of the notice from its next start while it scrolls, and
        // restarting at offset 0 shows a new notice from its first character.
        m_text = text + QStringLiteral("        ");
        m_offset = 0;
        QLabel::setText(m_text);
        setToolTip(text);
        m_timer.start();
    }
    // Trimming strips the scroll padding, and also any leading or trailing spaces of the text that
    // was set.
    QString notice() const { return m_text.trimmed(); }

private:
    QTimer m_timer;
    QString m_text;
    int m_offset = 0;
};

namespace {

// The page control: reports every removed tab so the panel can hide itself
// when the last one closes.
class PageControl : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // Left empty, removals are only passed to the base class.
    std::function<void()> onTabRemoved;

protected:
    // Qt calls this after a tab has gone, whether it was closed or its screen was deleted, so the
    // page count read in the callback is already the new one.
    void tabRemoved(int index) override {
        QTabWidget::tabRemoved(index);
        if (onTabRemoved)
            onTabRemoved();
    }
};

// One item of a drop-down menu. Separators are not stored in the item table, so two of them may
// share a name.
struct MenuEntry {
    const char* name;  // object name and permission key; "-" + name for a separator
    const char* caption;
    const char* action;  // registry action, or empty
};

struct TopMenu {
    const char* name;
    const char* caption;
    // A top-level entry with no items goes straight onto the menu bar as an action, running its
    // own action if it has one.
    QList<MenuEntry> items;  // empty: the top-level entry is itself an item
    const char* action = "";
};

// The main menu. Items with a registry action are enabled once a screen is
// registered under it; the others are handled by the main window itself.
const QList<TopMenu>& mainMenu() {
    // Built once on first use and kept for the program's life. Every name here becomes a key of
    // m_items, and therefore of the permission check, and every non-empty action is a
    // screen-registry key.
    static const QList<TopMenu> menu = {
        {"A00",
         "进货管理",
         {{"A03", "配件入库", "pjrk"},
          {"A04", "配件退库", "pjtk"},
          {"-N1", "", ""},
          {"A06", "入库/退库查询", "rktkcx"},
          {"-N2", "", ""},
          {"cgdd", "采购订单", "cgdd"},
          {"cgdcx", "采购单查询及修改", "cgdcx"},
          {"zxrk", "执行入库", "zxrk"}}},
        {"B00",
         "销货管理",
         {{"B03", "配件销售", "pjxs"},
          {"B04", "配件退货", "pjth"},
          {"-N71", "", ""},
          {"B06", "配件销售/退货查询", "pjxstkcx"},
          {"B07", "配件领料/退料查询", "lltlcx"},
          {"-N72", "", ""},
          {"bjd", "报价单", "bjd"},
          {"bjdcx", "报价单查询", "bjdcx"}}},
        {"C00",
         "库存管理",
         {{"C03", "库存配件维护", "kcwh"},
          {"C08", "库存报警", "kcbj"},
          {"-N73", "", ""},
          {"pjdb", "配件调拨", "pjdb"},
          {"dbqr", "执行配件调拨", "dbqr"},
          {"pjdbcx", "配件调拨查询", "pjdbcx"},
          {"-N74", "", ""},
          {"C06", "库存盘点", "kcpd"},
          {"C07", "库存修正及查询", "pdcwxz"},
          {"-N76", "", ""},
          {"pjcrkhz", "配件出入库汇总", "pjcrkhz"},
          {"pjzxcxfx", "配件滞销/畅销分析", "pjzxcxfx"}}},
        {"D00", "维修台账", {}, "wxywcx"},
        {"L00",
         "客户关怀",
         {{"L01", "客户回访", "khhf"},
          {"L02", "客户回访查询", "khhfcx"},
          {"-N76", "", ""},
          {"L03", "客户预约管理", "khyy"},
          {"L04", "客户投诉管理", "khts"}}},
        {"K00",
         "财务管理",
         {{"K01", "维修结算收银", "wxjssy"},
          {"K02", "维修收银查询", "wxjssrcx"},
          {"K03", "维修单结算查询", "wxcxjs"},
          {"-N75", "", ""},
          {"K04", "应收款结算", "yskjs"},
          {"K05", "应付款结算", "yfkjs"},
          {"K06", "应收/应付结算情况查询", "ysyfmxcx"}}},
        {"F00",
         "报表管理",
         {{"F01", "配件经营报表", "jyrb"},
          {"F03", "维修单分类报表", "wxywflbb"},
          {"F09", "维修工报表", "wxgbb"},
          {"pjxsywy", "配件业务员销售报表", "pjxsywy"},
          {"pjfx", "配件汇总分析报表", "pjfx"},
          {"-N80", "", ""},
          {"E10", "车辆维修成本核对", "cbqd"},
          {"F05", "配件销售利润分析", "pjxslrfx"},
          {"F10", "进货/销货对帐", "jhxhdz"}}},
        {"G00",
         "基础信息",
         {{"G01", "员工信息管理", "yggl"},
          {"G02", "客户信息管理", "khgl"},
          {"G18", "会员卡管理", "hyxz"},
          {"xfcx", "会员卡消费查询", "xfcx"},
          {"bkgl", "会员卡补卡", "bkgl"},
          {"hybb", "会员卡汇总报表", "hybb"},
          {"G03", "供应商信息管理", "gysgl"},
          {"-N87", "", ""},
          {"G04", "仓库信息管理", "ckgl"},
          {"G05", "品牌信息管理", "ppgl"},
          {"G06", "车系信息管理", "chexigl"},
          {"G07", "车型信息管理", "chexinggl"},
          {"G08", "产地信息管理", "cdgl"},
          {"G09", "配件资料信息管理", "pjzlgl"},
          {"G10", "车辆信息管理", "clgl"},
          {"-N93", "", ""},
          {"G11", "工时收费标准", "gsbzsf"},
          {"G12", "维修派单分类", "wxdfl"},
          {"G14", "维修项目资料", "wxcmzl"},
          {"G15", "维修业务分类", "wxyefl"},
          {"-N94", "", ""},
          {"G13", "发票类型", "fplb"},
          {"G16", "结算方式类别", "jsfslb"},
          {"G17", "优惠管理", "zsgl"}}},
        {"J00", "短信管理", {{"J01", "短信群发", "dxqf"}, {"J03", "短信模板", "jhdx"}, {"J04", "短信设置", "dxsz"}}},
        {"H00",
         "系统管理",
         {{"N97", "修改密码", "xgmm"},
          {"-N4", "", ""},
          {"H01", "公司信息设置", "qyxxgl"},
          {"H02", "系统参数设置", "xtcs"},
          {"dysz", "打印模版", "dysz"},
          {"H03", "操作员信息管理", "czygl"},
          {"H04", "权限管理", "qxgl"},
          {"-N98", "", ""},
          {"H09", "自定义报表管理", ""},
          {"H10", "系统数据初始化", ""},
          {"H11", "数据连接设置", "dalink"}}},
        {"Y01", "帮助", {{"czys", "软件图文使用说明", ""}, {"-N105", "", ""}, {"bbxx", "关于Zorvane", ""}}},
        {"gxsm", "点击查看更新说明", {}, ""},
    };
    return menu;
}

}  // namespace

// Returns the pointer kept by the constructor, so callers get nullptr once that window has been
// destroyed.
MainWindow* mainWindow() { return g_mainWindow; }

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    g_mainWindow = this;
    // Makes this window the registry's host, so registered screens are opened through this
    // window's runAction and tabScreen.
    screens::setHost(this);
    setObjectName(QStringLiteral("TFrm"));
    setWindowTitle(QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）"));
    resize(1200, 760);

    // The panel that holds the page control. It is shown only while at least one tab is open, and
    // the background widget takes its place otherwise.
    m_pelbq = new QWidget(this);
    m_pelbq->setObjectName(QStringLiteral("pelbq"));
    auto* pages = new PageControl(m_pelbq);
    // Hides the panel as soon as the last tab goes, including when a screen deletes itself on
    // close.
    pages->onTabRemoved = [this] { updateTabPanel(); };
    m_pages = pages;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setTabsClosable(true);
    m_pages->setDocumentMode(true);
    // Closing goes through the screen's own close handling instead of removing the tab, so a
    // screen that ignores the close keeps its tab, and one that closes deletes itself and its tab
    // follows.
    connect(m_pages, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget* screen = m_pages->widget(index))
            screen->close();  // the screen may refuse (the workbench does)
    });
    auto* pelbqLayout = new QVBoxLayout(m_pelbq);
    pelbqLayout->setContentsMargins(0, 0, 0, 0);
    pelbqLayout->addWidget(m_pages);
    // The side panel of tool buttons sits to the left of the page control.
    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(2, 2, 2, 2);
    centralLayout->addWidget(buildSidePanel());
    centralLayout->addWidget(m_pelbq, 1);
    // Fills the place of the page control while no screen is open.
    m_background = new QWidget(central);
    m_background->setObjectName(QStringLiteral("background"));
    // Both the tab panel and the background take the stretch, and updateTabPanel keeps exactly one
    // of them visible.
    centralLayout->addWidget(m_background, 1);
    setCentralWidget(central);
    m_pelbq->hide();

    buildMenu();
    buildStatusBar();
    // With an empty set every item starts hidden until operatorSignedIn applies the operator's
    // real rights.
    applyPermissions({});
}

// As with the global pointer, the registry host is cleared only if it still names this window.
MainWindow::~MainWindow() {
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    if (screens::host() == this)
        screens::setHost(nullptr);
}

void MainWindow::buildMenu() {
    // Shared by every drop-down item. Separators get only an object name, while real items are
    // recorded under their name, and only those with an action carry it as data and run it.
    auto addItem = [this](QMenu* menu, const MenuEntry& entry) {
        const QString name = QString::fromLatin1(entry.name);
        if (name.startsWith(QLatin1Char('-'))) {
            menu->addSeparator()->setObjectName(name.mid(1));
            return;
        }
        QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
        item->setObjectName(name);
        m_items.insert(name, item);
        const QString action = QString::fromLatin1(entry.action);
        if (!action.isEmpty()) {
            m_itemActions.insert(name, action);
            item->setData(action);
            ui::on(item, &QAction::triggered, this, [this, action] { runAction(action); });
        }
    };

    // Alt+letter opens a menu: the pinyin initial of its title, another
    // letter of it where two titles share one; 帮助 keeps the usual H.
    static const QHash<QString, QChar> mnemonics{
        {QStringLiteral("A00"), u'J'}, {QStringLiteral("B00"), u'X'}, {QStringLiteral("C00"), u'K'},
        {QStringLiteral("D00"), u'W'}, {QStringLiteral("L00"), u'G'}, {QStringLiteral("K00"), u'C'},
        {QStringLiteral("F00"), u'B'}, {QStringLiteral("G00"), u'I'}, {QStringLiteral("J00"), u'D'},
        {QStringLiteral("H00"), u'S'}, {QStringLiteral("Y01"), u'H'}};
    // The table is walked in order, so the menu bar shows the top menus left to right in table
    // order.
    for (const TopMenu& top : mainMenu()) {
        const QString name = QString::fromLatin1(top.name);
        QString caption = QString::fromUtf8(top.caption);
        // Appends "(&J)" and so on to the title, which gives Alt+J; entries without a mnemonic,
        // such as the update-notes item, get none.
        if (mnemonics.contains(name))
            caption += QStringLiteral("(&%1)").arg(mnemonics.value(name));
        if (top.items.isEmpty()) {
            QAction* item = menuBar()->addAction(caption);
            item->setObjectName(name);
            m_items.insert(name, item);
            const QString action = QString::fromLatin1(top.action);
            if (!action.isEmpty()) {
                m_itemActions.insert(name, action);
                item->setData(action);
                ui::on(item, &QAction::triggered, this, [this, action] { runAction(action); });
            }
            continue;
        }
        // Both the menu and its menu-bar action carry the name, and the action is what is stored,
        // so hiding it by permission hides the whole drop-down.
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        m_items.insert(name, menu->menuAction());
        for (const MenuEntry& entry : top.items) {
            // The submenu is inserted just before the czys item is added, which is what puts it
            // first in the help menu.
            if (name == QStringLiteral("Y01") && QString::fromLatin1(entry.name) == QStringLiteral("czys")) {
                // The background-picture submenu comes first in the help menu.
                QMenu* background = menu->addMenu(QStringLiteral("设置背景图片"));
                background->setObjectName(QStringLiteral("rjzc"));
                background->menuAction()->setObjectName(QStringLiteral("rjzc"));
                m_items.insert(QStringLiteral("rjzc"), background->menuAction());
                addItem(background, {"ZX1", "自选图片", ""});
                addItem(background, {"ZX2", "适应窗体", ""});
                addItem(background, {"ZX3", "实际尺寸", ""});
                addItem(background, {"ZX4", "关闭背景", ""});
            }
            addItem(menu, entry);
        }
    }

    // Items the main window handles itself.
    connect(m_items[QStringLiteral("H10")], &QAction::triggered, this, &MainWindow::initialiseData);
    connect(m_items[QStringLiteral("czys")], &QAction::triggered, this, &MainWindow::openHelp);
    connect(m_items[QStringLiteral("gxsm")], &QAction::triggered, this, [] {
        const Outcome opened = desktop::openProgramDocument(desktop::releaseNotes);
        if (!opened)
            seams::inform(opened.message);
    });
    connect(m_items[QStringLiteral("bbxx")], &QAction::triggered, this, [this] {
        ExplanationWindow about(this);
        modal::run(about);
    });
    QAction* fit = m_items[QStringLiteral("ZX2")];
    QAction* actual = m_items[QStringLiteral("ZX3")];
    fit->setCheckable(true);
    actual->setCheckable(true);
    // The group is exclusive by default, so fit and actual size act as a pair of radio items.
    auto* sizes = new QActionGroup(this);
    sizes->addAction(fit);
    sizes->addAction(actual);
    connect(fit, &QAction::triggered, this, [] { desktop::setBackgroundFit(true); });
    connect(actual, &QAction::triggered, this, [] { desktop::setBackgroundFit(false); });
    // A cancelled file dialog returns an empty name and changes nothing. A chosen picture marks
    // "实际尺寸" as the checked size.
    connect(m_items[QStringLiteral("ZX1")], &QAction::triggered, this, [actual] {
        const QString picture = seams::fileDialogs().openFileName(
            QStringLiteral("自选图片"), programfolder::path(), QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.png *.gif)"));
        if (picture.isEmpty())
            return;
        desktop::setBackgroundPicture(picture);
        actual->setChecked(true);
    });
    // No background is drawn, so "关闭背景" has nothing to do.
    m_items[QStringLiteral("ZX4")]->setEnabled(false);
}

QWidget* MainWindow::buildSidePanel() {
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("xtbtpan"));
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideLayout = new QVBoxLayout(side);
    auto* buttons = new QWidget(side);
    buttons->setObjectName(QStringLiteral("pananiu"));
    auto* layout = new QVBoxLayout(buttons);
    // Each button stretches across the panel at a fixed minimum height, in the order added, with a
    // stretch below pushing them to the top.
    auto addButton = [&](const char* name, const QString& caption, auto handler) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(34);
        connect(button, &QToolButton::clicked, this, handler);
        layout->addWidget(button);
        return button;
    };
    addButton("toblock", QStringLiteral("系统锁定"), [this] { lockScreen(); });
    addButton("tobjsq", QStringLiteral("计算器"), [this] { openCalculator(); });
    // The same registry action as the "修改密码" menu item, so it opens nothing while no screen is
    // registered for xgmm.
    addButton("tobxgmm", QStringLiteral("修改密码"), [this] { runAction(QStringLiteral("xgmm")); });
    addButton("tobhelp", QStringLiteral("查看帮助"), [this] { openHelp(); });
    addButton("tobrjgy", QStringLiteral("关于软件"), [this] {
        ExplanationWindow about(this);
        modal::run(about);
    });
    // false marks an exit asked for from the program, as opposed to closing the window, which
    // closeEvent reports as true.
    addButton("tobtcxt", QStringLiteral("退出系统"), [this] { exitProgram(false); });
    layout->addStretch();
    sideLayout->addWidget(buttons);
    side->setFixedWidth(150);
    return side;
}

void MainWindow::buildStatusBar() {
    m_clockPane = new QLabel(this);
    m_clockPane->setObjectName(QStringLiteral("rzsj"));
    m_operatorPane = new QLabel(QStringLiteral("【操作员：】"), this);
    m_operatorPane->setObjectName(QStringLiteral("rzczy"));
    // The operator's name and the notice (which may come over the network)
    // are shown as written, never read as formatting.
    m_operatorPane->setTextFormat(Qt::PlainText);
    m_notice = new MarqueeLabel(this);
    m_notice->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    m_notice->setMinimumWidth(200);
    statusBar()->addWidget(m_clockPane);
    statusBar()->addWidget(m_operatorPane);
    statusBar()->addWidget(m_notice, 1);
    // The link state is shown only when a data module already exists at construction.
    if (hasDm())
        showLinkState(statusBar(), dm());

    auto showTime = [this] {
        m_clockPane->setText(QStringLiteral("【本机时间：") +
                             seams::clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                             QStringLiteral("】"));
    };
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, showTime);
    // Filling the pane once before starting the timer avoids an empty clock during the first
    // second.
    showTime();
    m_clock->start();

    // Both timers are single-shot and are started together by startTimers: the workbench opens
    // after about one second, and the explanation and sign-in hooks follow after about two.
    m_alarmTimer = new QTimer(this);
    m_alarmTimer->setObjectName(QStringLiteral("kcbjTimer"));
    m_alarmTimer->setSingleShot(true);
    m_alarmTimer->setInterval(2000);
    connect(m_alarmTimer, &QTimer::timeout, this, &MainWindow::signInTimerFired);

    m_workbenchTimer = new QTimer(this);
    m_workbenchTimer->setObjectName(QStringLiteral("yctimer"));
    m_workbenchTimer->setSingleShot(true);
    m_workbenchTimer->setInterval(1000);
    connect(m_workbenchTimer, &QTimer::timeout, this, &MainWindow::openWorkbench);
}

void MainWindow::applyPermissions(const QSet<QString>& visibleItems) {
    // The quotation items have no right of their own: an operator who may
    // sell parts may quote them, one who may query sales may query quotations.
    // The purchase-order items follow the stock-in's rights the same way;
    // likewise the transfers: who may correct stock may move it between
    // warehouses, who may take stock may query the transfers and read the
    // in/out summary and the slow/fast movers. The salesman and parts
    // summary reports follow the reports menu; the card movements query,
    // the card re-issue and the card summary follow the card screen.
    static const QHash<QString, QString> followers = {
        {QStringLiteral("bjd"), QStringLiteral("B03")},     {QStringLiteral("bjdcx"), QStringLiteral("B06")},
        {QStringLiteral("cgdd"), QStringLiteral("A03")},    {QStringLiteral("cgdcx"), QStringLiteral("A06")},
        {QStringLiteral("zxrk"), QStringLiteral("A03")},    {QStringLiteral("pjdb"), QStringLiteral("C07")},
        {QStringLiteral("dbqr"), QStringLiteral("C07")},    {QStringLiteral("pjdbcx"), QStringLiteral("C06")},
        {QStringLiteral("pjcrkhz"), QStringLiteral("C06")}, {QStringLiteral("pjzxcxfx"), QStringLiteral("C06")},
        {QStringLiteral("pjxsywy"), QStringLiteral("F00")}, {QStringLiteral("pjfx"), QStringLiteral("F00")},
        {QStringLiteral("xfcx"), QStringLiteral("G18")},    {QStringLiteral("bkgl"), QStringLiteral("G18")},
        {QStringLiteral("hybb"), QStringLiteral("G18")}};
    // Visibility is set for every stored item, but enabling is touched only for items with a
    // registry action, so an item disabled elsewhere, such as ZX4, stays as it is.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        QAction* item = it.value();
        // An item is shown when its own key is in the set, or when the key it follows is. For
        // example bjd becomes visible when B03 is granted, even if bjd itself is not.
        item->setVisible(visibleItems.contains(it.key()) || visibleItems.contains(followers.value(it.key())));
        const QString action = m_itemActions.value(it.key());
        // An action with no registered screen leaves its item visible but greyed out.
        if (!action.isEmpty())
            item->setEnabled(screens::find(action) != nullptr);
    }
    // The workbench's buttons depend on item availability, so they are refreshed after every
    // change of rights.
    refreshWorkbench();
}

bool MainWindow::isMenuItemAvailable(const QString& item) const {
    // An unknown name gives nullptr and so counts as unavailable.
    const QAction* action = m_items.value(item);
    return action && action->isVisible() && action->isEnabled();
}

void MainWindow::triggerMenuItem(const QString& item) {
    // Unavailable or unknown items are silently ignored, so the workbench cannot reach a screen
    // the menu would not allow.
    if (isMenuItemAvailable(item))
        m_items.value(item)->trigger();
}

QAction* MainWindow::menuItem(const QString& name) const { return m_items.value(name); }

void MainWindow::showCentred(QWidget* window) {
    // The Escape shortcut is parented to the window, so it is deleted along with it. Dialogs are
    // skipped here because QDialog already rejects on Escape.
    placement::keepOnScreen(window);
    // Esc closes it as it closes a dialog (the screen's own close question still asks).
    if (!qobject_cast<QDialog*>(window))
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window, &QWidget::close);
}

QWidget* MainWindow::runAction(const QString& action) {
    // Repair order, dispatch and settlement work on the order chosen in the
    // repair ledger, so the ledger opens first.
    static const QStringList needLedger = {QStringLiteral("wxd"), QStringLiteral("wxdpg"), QStringLiteral("wxdjs")};
    // Opens or raises the ledger tab before the requested screen, and only when a ledger screen is
    // registered. The ledger action is not in the list, so this recursion goes one level at most.
    if (needLedger.contains(action) && screens::find(QStringLiteral("wxywcx")))
        runAction(QStringLiteral("wxywcx"));

    // Unknown actions and entries without a factory return nullptr and open nothing.
    const ScreenEntry* entry = screens::find(action);
    if (!entry || !entry->create)
        return nullptr;
    switch (entry->pattern) {
    case ScreenPattern::Tab: {
        // The stored pointer becomes null once a tab's screen deletes itself on close, so a closed
        // screen is created fresh next time while an open one is just brought to the front.
        if (QWidget* open = m_tabs.value(action)) {
            m_pages->setCurrentWidget(open);
            return open;
        }
        QWidget* screen = entry->create(this);
        if (!screen)
            return nullptr;
        // A screen that named itself keeps its name, and others take the registry's class name.
        if (screen->objectName().isEmpty())
            screen->setObjectName(entry->className);
        return openTab(action, screen);
    }
    case ScreenPattern::Modal: return openModal(action);
    case ScreenPattern::Window: {
        if (QWidget* open = m_windows.value(action)) {
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
        QWidget* window = entry->create(this);
        if (!window)
            return nullptr;
        if (window->objectName().isEmpty())
            window->setObjectName(entry->className);
        // The window deletes itself on close, so its QPointer in m_windows goes null and the next
        // call creates a new one.
        window->setWindowFlag(Qt::Window, true);
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_windows.insert(action, window);
        showCentred(window);
        window->show();
        return window;
    }
    }
    return nullptr;
}

QWidget* MainWindow::openModal(const QString& action) {
    const ScreenEntry* entry = screens::find(action);
    // Called only from runAction after the entry and its factory have been checked.
    QWidget* screen = entry->create(this);
    if (!screen)
        return nullptr;
    if (screen->objectName().isEmpty())
        screen->setObjectName(entry->className);
    if (auto* dialog = qobject_cast<QDialog*>(screen)) {
        // The dialog must outlive modal::run so it can be deleted here exactly once. The guard
        // makes the delete a no-op if something destroyed the dialog during the run.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        QPointer<QDialog> guard(dialog);
        modal::run(*dialog);
        delete guard.data();
    } else {
        // A non-dialog screen blocks the whole program but is not waited for: this returns at
        // once, and the screen deletes itself when closed.
        screen->setWindowFlag(Qt::Window, true);
        screen->setWindowModality(Qt::ApplicationModal);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        showCentred(screen);
        screen->show();
    }
    // For a dialog this runs after it has closed; for a non-dialog modal it runs right after it
    // was shown.
    refreshWorkbench();
    // Modal screens are never handed back, as the header promises.
    return nullptr;
}

QWidget* MainWindow::openTab(const QString& key, QWidget* screen) {
    if (QWidget* open = m_tabs.value(key)) {
        m_pages->setCurrentWidget(open);
        return open;
    }
    // Screens may be built as top-level windows, and resetting the flags embeds them as a page.
    screen->setWindowFlags(Qt::Widget);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    m_tabs.insert(key, screen);
    const int index = m_pages->addTab(screen, screen->windowTitle());
    // Keeps the tab text equal to the screen's title. The index is looked up on each change
    // because earlier tabs may have closed in the meantime.
    connect(screen, &QWidget::windowTitleChanged, this, [this, screen](const QString& title) {
        const int i = m_pages->indexOf(screen);
        if (i >= 0)
            m_pages->setTabText(i, title);
    });
    // Shows the panel before switching to the new tab, so the first tab appears in place of the
    // background.
    updateTabPanel();
    m_pages->setCurrentIndex(index);
    screen->show();
    return screen;
}

QWidget* MainWindow::tabScreen(const QString& key) const { return m_tabs.value(key); }

// Called on every tab removal and after every opened tab, so the background and the tab panel are
// never shown together.
void MainWindow::updateTabPanel() {
    m_pelbq->setVisible(m_pages->count() > 0);
    m_background->setVisible(m_pages->count() == 0);
}

// Runs from the one-second start-up timer. The key wz keeps it to a single workbench tab.
void MainWindow::openWorkbench() {
    if (QWidget* open = m_tabs.value(QStringLiteral("wz"))) {
        m_pages->setCurrentWidget(open);
        return;
    }
    // The workbench decides its buttons through the window's own availability check and trigger,
    // so it obeys the same permissions as the menu.
    auto* bench = new WorkbenchScreen([this](const QString& item) { return isMenuItemAvailable(item); },
                                      [this](const QString& item) { triggerMenuItem(item); }, this);
    openTab(QStringLiteral("wz"), bench);
    // The workbench tab cannot be closed.
    const int index = m_pages->indexOf(bench);
    // Some styles put no close button on the right side, hence the null check. The tab can still
    // receive a close request from elsewhere, which the close handler passes to the workbench.
    if (QWidget* closeButton = m_pages->tabBar()->tabButton(index, QTabBar::RightSide))
        closeButton->hide();
}

void MainWindow::refreshWorkbench() {
    if (auto* bench = qobject_cast<WorkbenchScreen*>(m_tabs.value(QStringLiteral("wz"))))
        bench->refreshButtons();
}

bool MainWindow::signIn() {
    LoginWindow login(this);
    // The first-login hint check waits until the login window has been painted. A failed prepare
    // means a missing file, and the false return ends start-up.
    if (!login.prepare(LoginWindow::HintCheck::OncePainted))
        return false;
    // Accepting alone is not enough; the dialog must also report a successful login.
    return modal::run(login) == QDialog::Accepted && login.loginSucceeded();
}

void MainWindow::showSplash() {
    m_splash = new SplashWindow(this);
    showCentred(m_splash);
    m_splash->show();
    // The forced repaint and event processing put the splash on screen before the slow start-up
    // steps that follow block the event loop.
    m_splash->repaint();
    QApplication::processEvents();
}

void MainWindow::closeSplash() {
    if (m_splash)
        m_splash->deleteLater();
    // deleteLater defers the destruction to the event loop. Clearing the pointer makes a second
    // call do nothing.
    m_splash.clear();
}

void MainWindow::operatorSignedIn() {
    updateTabPanel();
    m_operatorPane->setText(QStringLiteral("【操作员：") + session::current().czy + QStringLiteral("】"));
    // Rights are looked up for the signed-in operator's xh, and the operator's name shows as plain
    // text because of the pane's text format.
    applyPermissions(menuaccess::visibleItems(dm(), session::current().xh));
}

void MainWindow::setNotice(const QString& text) { m_notice->setNotice(text); }

void MainWindow::startTimers() {
    m_alarmTimer->start();
    m_workbenchTimer->start();
}

bool MainWindow::runSignInHooks() { return screens::runSignInHooks(*this); }

// Runs once, two seconds after startTimers. The explanation appears only when the parameter asks
// for it.
void MainWindow::signInTimerFired() {
    // One window after the other: the explanation is modal, so what the
    // hooks open (the stock alarm) opens once it is closed, not underneath it.
    if (parameters::showExplanationAtStart(dm())) {
        ExplanationWindow explanation(this);
        modal::run(explanation);
    }
    // The hooks' return value, whether one showed something, is not used here.
    runSignInHooks();
}

void MainWindow::lockScreen() {
    // The lock stands alone, not as a child of the main window, so that the
    // main window can be disabled with everything in it.
    ScreenLockWindow lock(nullptr);
    // Centres the lock on the main window. For example, with the window at QRect(0, 0, 1200, 760)
    // the centre is (599, 379), so a 400×300 lock goes to (399, 229).
    lock.move(geometry().center() - QPoint(lock.width() / 2, lock.height() / 2));
    // A lock that cannot be prepared ends the program instead of locking. m_ending stops the close
    // that follows from running the exit procedure.
    if (!lock.prepare()) {
        m_ending = true;
        seams::shell().endProgram();
        return;
    }
    // While locked nothing of the open screens shows or answers: the main
    // window's side panel and tabs are hidden, every other window of the
    // program too, and all of them are disabled, so that no tool reading or
    // pressing the program's controls reaches them; they come back only
    // after the password.
    QList<QPointer<QWidget>> hidden, disabled;
    // Only windows that were visible, or enabled, are recorded, so after unlocking exactly those
    // are shown or re-enabled and windows that were already hidden or disabled stay that way. The
    // main window is disabled but stays visible behind the lock.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &lock)
            continue;
        if (window != this && window->isVisible()) {
            hidden << window;
            window->hide();
        }
        if (window->isEnabled()) {
            disabled << window;
            window->setEnabled(false);
        }
    }
    // Hiding the central widget removes the side panel, the open tabs and the background from view
    // in one step.
    centralWidget()->hide();
    menuBar()->setEnabled(false);
    modal::run(lock);
    // If the lock closes while still locked, the program ends instead of showing the screens
    // again.
    if (lock.isLocked()) {
        m_ending = true;
        seams::shell().endProgram();
        return;
    }
    menuBar()->setEnabled(true);
    centralWidget()->show();
    // QPointer skips windows that were destroyed while locked. Re-enabling comes before showing.
    for (const QPointer<QWidget>& window : disabled)
        if (window)
            window->setEnabled(true);
    for (const QPointer<QWidget>& window : hidden)
        if (window)
            window->show();
}

void MainWindow::openCalculator() {
    // A failure is only reported, with the message the desktop helper returns.
    const Outcome started = desktop::openCalculator();
    if (!started)
        seams::inform(started.message);
}

void MainWindow::openHelp() {
    const Outcome opened = desktop::openProgramDocument(desktop::helpDocument);
    if (!opened)
        seams::inform(opened.message);
}

void MainWindow::initialiseData() {
    // One Enter must not wipe a shop: Cancel is the default answer, the
    // administrator's password is asked, and a backup comes first.
    if (!seams::confirm(QStringLiteral("init.confirm"), QStringLiteral("系统初始化将清空所有业务数据，确定执行吗？"),
                        QStringLiteral("提示"), MessageIcon::Question, true))
        return;
    AdminPasswordDialog askPassword(
        QStringLiteral("系统初始化将清空客户、车辆、配件、供应商、员工、操作员和全部业务单据。\n"
                       "请输入管理员（100）的密码以继续；初始化前会先备份数据库。"),
        this);
    if (modal::run(askPassword) != QDialog::Accepted)
        return;
    // The block limits the wait panel's life to the initialisation, so it is gone before the
    // result message appears.
    Outcome done;
    {
        WaitPanel wait(this);
        showCentred(&wait);
        wait.show();
        wait.repaint();
        // Lets the panel paint before the long, blocking initialisation call.
        QApplication::processEvents();
        done = datainit::initialiseGuarded(dm(), askPassword.password(), seams::clock().now());
    }
    // The result's message is shown either way, with a warning icon when it failed.
    seams::inform(done.message, done ? MessageIcon::Information : MessageIcon::Warning);
}

bool MainWindow::exitProgram(bool fromClose) {
    // Once the program is ending, any further close, such as the one endProgram may cause, is
    // accepted without asking again.
    if (m_ending)
        return true;
    // The callback lets the exit procedure open the system parameters screen modally on top of
    // this window.
    const ExitDecision decision = runExitProcedure(this, fromClose, [this] {
        ParametersScreen settings(this);
        modal::run(settings);
    });
    if (decision == ExitDecision::End) {
        m_ending = true;
        seams::shell().endProgram();
        return true;
    }
    // Any decision other than End keeps the program running, and closeEvent then ignores the
    // close.
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the window goes through the same exit procedure as the side panel button, marked as
    // coming from a close.
    if (exitProgram(true))
        event->accept();
    else
        event->ignore();
}
