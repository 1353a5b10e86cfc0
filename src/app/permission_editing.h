#pragma once
// Editing an operator's rights (the permission screen): group completion,
// the parts-clerk preset and saving the checked keys in one transaction.

#include "data/database.h"
#include "data/outcome.h"

#include <QSet>
#include <QStringList>

namespace permissionedit {

// Caption of the permission screen's messages.
inline const QString caption = QStringLiteral("    提示");

// The checked keys with their menu groups added: for each of the letters
// A B C D E F G H I J K X T, when any checked key contains the letter, the
// key of that letter followed by "00" is added when the key list has it (the
// finance and text-message menus included, so a cashier given only K01 sees
// the menu it sits in). Returns the keys in the order of the key list.
QStringList withGroups(const QSet<QString>& checked);

// The preset "配件权限": clears the repair-only keys, keeps every other check.
QSet<QString> partsPreset(QSet<QString> checked);

// Replaces the operator's rows of czy_qx with the checked keys (groups
// completed) in one transaction: "权限修改成功。" or "权限修改失败。".
Outcome save(Database& db, const QString& xh, const QSet<QString>& checked);

}  // namespace permissionedit
