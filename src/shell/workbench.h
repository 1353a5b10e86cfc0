#pragma once
// The workbench's buttons (each mirrors a main-menu item and is usable only
// when that item is) and the switch of its notes panel in upred.ini.

#include <QList>
#include <QString>

struct WorkbenchButton {
    QString name;  // object name of the button
    QString caption;
    QString menuItem;  // the main-menu item it mirrors
    int group;         // 0 基础信息, 1 业务流程, 2 相关报表, 3 短信功能
};

namespace workbench {
// The 38 buttons in their order.
const QList<WorkbenchButton>& buttons();
// upred.ini [red] gxsm = "1" hides the notes panel.
bool notesHidden();
void setNotesHidden(bool hidden);
}  // namespace workbench
