#pragma once
// Permission keys: the names of main-menu items an operator may use, and
// the special rights T01..T13 that screens test. An operator holds a key when
// czy_qx has the row (xh, qxh).

#include "data/database.h"

#include <QList>
#include <QSet>
#include <QString>

struct PermissionKey {
    QString key;
    QString group;  // set on group entries only
    QString name;
    QString description;
};

// The keys offered by the permission screen, in its order.
const QList<PermissionKey>& permissionKeys();

namespace permissions {
// Keys granted to an operator (trimmed).
QSet<QString> granted(const Db& db, const QString& xh);
// True when the operator holds the key.
bool holds(const Db& db, const QString& xh, const QString& key);
// The signed-in operator holds the special right (T01..T13).
bool currentHolds(const QString& key);
}  // namespace permissions
