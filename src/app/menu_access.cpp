/*
 * Works out which main-menu keys an operator sees. It takes the keys that permissions::granted
 * reports for the operator, adds two items implied by other rights, adds the fixed always-visible
 * list and then strips the never-visible list. Both lists are function-local statics built once on
 * first use.
 */
#include "app/menu_access.h"
#include "app/permissions.h"

namespace menuaccess {

const QStringList& alwaysVisible() {
    static const QStringList items = {QStringLiteral("Y01"),  QStringLiteral("N97"),  QStringLiteral("H00"),
                                      QStringLiteral("rjzc"), QStringLiteral("bbxx"), QStringLiteral("gxsm"),
                                      QStringLiteral("ZX4"),  QStringLiteral("ZX1"),  QStringLiteral("czys"),
                                      QStringLiteral("ZX2"),  QStringLiteral("ZX3")};
    return items;
}

const QStringList& neverVisible() {
    static const QStringList items = {QStringLiteral("H09")};
    return items;
}

QSet<QString> visibleItems(const Db& db, const QString& xh) {
    QSet<QString> visible;
    try {
        visible = permissions::granted(db, xh);
    } catch (const SqlError&) {
        // A failed read leaves no granted keys, so only the always-visible items survive.
        visible.clear();
    }
    // The print templates belong to the system parameters.
    if (visible.contains(QStringLiteral("H02")))
        visible.insert(QStringLiteral("dysz"));
    // The data link goes with the right to initialise the data.
    if (visible.contains(QStringLiteral("H10")))
        visible.insert(QStringLiteral("H11"));
    for (const QString& item : alwaysVisible())
        visible.insert(item);
    // Removal runs after every insertion, so a never-visible key stays hidden even if granted or
    // listed as always visible.
    for (const QString& item : neverVisible())
        visible.remove(item);
    return visible;
}

}  // namespace menuaccess
