/*
 * Builds the workbench page: four titled group boxes whose grids receive the buttons of
 * workbench::buttons() by group, a notes panel, and the dashboard above it. A click hands the
 * button's menu item to the run callback. refreshButtons enables each button through the
 * availability callback and shows the dashboard only when item F00 is available. Every show
 * re-reads the notes switch, refreshes the buttons, reloads a dashboard that was already shown and
 * sets the default focus. Closing is always refused.
 */
#include "shell/ui/workbench_screen.h"
#include "shell/ui/workbench_dashboard.h"
#include "shell/workbench.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

WorkbenchScreen::WorkbenchScreen(ItemTest available, ItemRun run, QWidget* parent)
    : QWidget(parent), m_available(std::move(available)), m_run(std::move(run)) {
    setObjectName(QStringLiteral("TXT_wzFrm"));
    setWindowTitle(QStringLiteral("工作台"));

    // Indexed by WorkbenchButton::group; an empty hint adds no label to its box.
    const QString titles[4] = {QStringLiteral("基础信息："), QStringLiteral("业务流程："), QStringLiteral("相关报表："),
                               QStringLiteral("短信功能如下：")};
    const QString hints[4] = {
        QStringLiteral("（仓库、产地、维修单分类、工时标准必须首先创建，其它信息可以在业务处理同时创建）"),
        QStringLiteral("配件退库：退回供货商　　配件退货：客户退货　　维修台账：（接待派工、领料/退料、维修结算）"),
        QString(), QString()};
    auto* pageLayout = new QVBoxLayout;
    QGridLayout* grids[4];
    // The grids are kept in an array so the button loop can reach them by group, which is why each
    // button's group must lie between 0 and 3.
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(titles[g], this);
        auto* boxLayout = new QVBoxLayout(box);
        grids[g] = new QGridLayout;
        boxLayout->addLayout(grids[g]);
        if (!hints[g].isEmpty()) {
            auto* hint = new QLabel(hints[g], box);
            hint->setStyleSheet(QStringLiteral("color: #555;"));
            hint->setWordWrap(true);
            boxLayout->addWidget(hint);
        }
        pageLayout->addWidget(box);
    }
    pageLayout->addStretch();
    int counts[4] = {0, 0, 0, 0};
    for (const WorkbenchButton& b : workbench::buttons()) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.name);
        button->setText(b.caption);
        button->setMinimumSize(104, 44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Each lambda holds a copy of its own menu item, so a click runs the item of the button
        // that was clicked.
        const QString item = b.menuItem;
        connect(button, &QToolButton::clicked, this, [this, item] { m_run(item); });
        // Seven buttons per row: position n goes to row n/7 and column n%7, e.g. the tenth button
        // of a group (n=9) lands in row 1, column 2.
        const int n = counts[b.group]++;
        grids[b.group]->addWidget(button, n / 7, n % 7);
    }

    m_notes = new QFrame(this);
    m_notes->setObjectName(QStringLiteral("pansm"));
    m_notes->setFrameShape(QFrame::StyledPanel);
    m_notes->setFixedWidth(288);
    auto* notesLayout = new QVBoxLayout(m_notes);
    auto* text = new QTextBrowser(m_notes);
    text->setObjectName(QStringLiteral("Memo1"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("更新说明\n\n"
                                      "· 工作台按钮随操作员权限启用。\n"
                                      "· 系统锁定需输入当前操作员的密码解锁。\n"
                                      "· 退出时的自动备份使用数据库在线备份，备份完成后自动校验；"
                                      "备份失败时可选择不备份退出或返回。\n"
                                      "· 备份文件以时间命名，同一秒内多次备份不会互相覆盖。\n"
                                      "· 系统数据初始化在一个事务中完成，失败时数据保持不变。"));
    notesLayout->addWidget(text);
    auto* notesButtons = new QHBoxLayout;
    m_neverShow = new QCheckBox(QStringLiteral("不再显示"), m_notes);
    m_neverShow->setObjectName(QStringLiteral("CheckBox1"));
    auto* close = new QPushButton(QStringLiteral("关闭"), m_notes);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    notesButtons->addWidget(m_neverShow);
    notesButtons->addStretch();
    notesButtons->addWidget(close);
    notesLayout->addLayout(notesButtons);
    // Hiding here lasts only until the next show, when showEvent applies the ini switch again.
    connect(close, &QPushButton::clicked, m_notes, &QWidget::hide);
    // clicked, not toggled: the setChecked call in showEvent does not emit clicked, so only the
    // operator's tick writes the ini.
    connect(m_neverShow, &QCheckBox::clicked, this, [](bool ticked) { workbench::setNotesHidden(ticked); });

    // The right column: the dashboard over the notes, as wide as the notes.
    m_dashboard = new WorkbenchDashboard(this);
    m_dashboard->setFixedWidth(288);
    m_dashboard->hide();
    auto* column = new QVBoxLayout;
    column->addWidget(m_dashboard);
    // The notes take any spare height; the dashboard keeps its own size.
    column->addWidget(m_notes, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pageLayout, 1);
    layout->addLayout(column);
    // Sets the first enabled state and hides or shows the dashboard before the page is ever shown.
    refreshButtons();
}

void WorkbenchScreen::refreshButtons() {
    for (const WorkbenchButton& b : workbench::buttons())
        if (auto* button = findChild<QToolButton*>(b.name))
            button->setEnabled(m_available && m_available(b.menuItem));
    // The dashboard is the reports' summary: only for holders of the reports menu.
    const bool dashboard = m_available && m_available(QStringLiteral("F00"));
    // isVisibleTo(this) checks the dashboard's own shown state even while the workbench is off
    // screen. Acting only on a change means a figures load starts only when the dashboard turns on
    // while the workbench is visible.
    if (dashboard != m_dashboard->isVisibleTo(this)) {
        m_dashboard->setVisible(dashboard);
        if (dashboard && isVisible())
            m_dashboard->load();
    }
}

void WorkbenchScreen::showEvent(QShowEvent* event) {
    const bool hidden = workbench::notesHidden();
    m_neverShow->setChecked(hidden);
    m_notes->setVisible(!hidden);
    // Fresh figures each time the workbench comes forward, read beside it
    // (refreshButtons starts the reading when it shows the dashboard).
    const bool dashboardShown = m_dashboard->isVisibleTo(this);
    refreshButtons();
    if (dashboardShown && m_dashboard->isVisibleTo(this))
        m_dashboard->load();
    QWidget::showEvent(event);
    focusDefaultButton();
}

// The workbench's default button is 维修台账, the workshop's daily start
// (or, without that right, the first button the operator may use): it
// takes the focus whenever the workbench comes forward with nothing of it
// focused, so Enter opens it straight away.
void WorkbenchScreen::focusDefaultButton() {
    // Focus is left where it is if the focused widget can still take input.
    if (QWidget* focused = focusWidget(); focused && focused->isEnabled() && focused->isVisible())
        return;
    QToolButton* chosen = nullptr;
    // The first enabled button is taken, and is replaced by the default button when that one is
    // enabled too.
    for (const WorkbenchButton& b : workbench::buttons())
        if (auto* button = findChild<QToolButton*>(b.name); button && button->isEnabled())
            if (!chosen || b.name == QLatin1String(defaultButton))
                chosen = button;
    if (chosen)
        chosen->setFocus(Qt::OtherFocusReason);
}

void WorkbenchScreen::closeEvent(QCloseEvent* event) {
    // The workbench stays for the life of the program.
    event->ignore();
}
