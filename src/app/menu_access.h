#pragma once
// Which main-menu items an operator sees: exactly the items whose keys the
// operator holds in czy_qx, plus the items every operator sees (system menu,
// password change, help, update notes). The custom-report item H09 is never
// shown; the print-template item follows the parameters right H02.

#include "data/sql.h"

#include <QSet>
#include <QStringList>

namespace menuaccess {
// Items shown at every sign-in whether granted or not.
const QStringList& alwaysVisible();
// Items never shown.
const QStringList& neverVisible();
// The visible menu items of an operator. When the rights cannot be read, only
// the items every operator sees.
QSet<QString> visibleItems(const Db& db, const QString& xh);
}  // namespace menuaccess
