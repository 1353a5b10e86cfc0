/*
 * Builds the main frame: a 系统管理 menu whose two items open registered screens by action name, and a
 * status-bar pane naming the signed-in operator. runAction looks the action up in the screen
 * registry and opens what the registry creates, either modally or as a plain window.
 */
#include "app/ui/main_window.h"
#include "app/session.h"
#include "app/ui/screen_registry.h"

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

TFrm::TFrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TFrm"));
    setWindowTitle(QStringLiteral("Zorvane汽车维修（含配件零售）管理系统 （免费版）"));
    resize(1024, 700);
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统管理"));
    system->setObjectName(QStringLiteral("H00"));
    QAction* operatorsItem = system->addAction(QStringLiteral("操作员信息管理"), this, [this] { runAction(QStringLiteral("czygl")); });
    operatorsItem->setObjectName(QStringLiteral("H03"));
    QAction* passwordItem = system->addAction(QStringLiteral("修改密码"), this, [this] { runAction(QStringLiteral("xgmm")); });
    passwordItem->setObjectName(QStringLiteral("N97"));
    // The operator name is read from the session once, here, so the pane keeps the name as it
    // stood when the window was built.
    m_operatorPane = new QLabel(QStringLiteral("【操作员：") + session::current().czy + QStringLiteral("】"), this);
    m_operatorPane->setObjectName(QStringLiteral("rzczy"));
    statusBar()->addWidget(m_operatorPane);
}

void TFrm::runAction(const QString& action) {
    const ScreenEntry* entry = screens::find(action);
    // An action name with no registered screen is ignored without any message.
    if (!entry)
        return;
    QWidget* screen = entry->create(this);
    // A screen that is a QDialog blocks here in its own event loop and is deleted once closed; any
    // other widget is only shown, and runAction returns at once.
    if (auto* dialog = qobject_cast<QDialog*>(screen)) {
        dialog->exec();
        delete dialog;
    } else {
        screen->show();
    }
}
