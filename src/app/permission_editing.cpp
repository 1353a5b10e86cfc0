/*
 * Turns the permission screen's checks into the rows stored for an operator. withGroups adds the
 * menu group keys, first by the letter each checked key contains and then by the group entry it is
 * listed under. It returns only keys found in permissionKeys(), in that list's order. partsPreset
 * removes a fixed set of keys from a set of checks. save deletes the operator's czy_qx rows and
 * inserts withGroups' result inside posting::run.
 */
#include "app/permission_editing.h"
#include "app/permissions.h"
#include "data/posting.h"

namespace permissionedit {

QStringList withGroups(const QSet<QString>& checked) {
    QSet<QString> all;
    for (const QString& key : checked)
        all.insert(key.trimmed());
    // A snapshot of the trimmed checks, so that group keys added below never count as checked keys
    // themselves.
    const QSet<QString> collected = all;
    QSet<QString> offered;
    for (const PermissionKey& entry : permissionKeys())
        offered.insert(entry.key);
    // The letter may stand anywhere in a key. A group key missing from the key list is skipped, so
    // a check such as E10 adds no E00.
    for (const QChar letter : QStringLiteral("ABCDEFGHIJKLXT")) {
        const QString groupKey = QString(letter) + QStringLiteral("00");
        if (!offered.contains(groupKey))
            continue;
        for (const QString& key : collected) {
            if (key.contains(letter)) {
                all.insert(groupKey);
                break;
            }
        }
    }
    // A key listed under another letter's group (the repair cost check E10
    // under the reports F00) brings the group it is listed under as well, so
    // its menu shows.
    QString listedUnder;
    // listedUnder follows the latest group entry in list order. Each checked non-group entry adds
    // it: E10 sits after F00, so checking it adds F00.
    for (const PermissionKey& entry : permissionKeys()) {
        if (!entry.group.isEmpty())
            listedUnder = entry.key;
        else if (collected.contains(entry.key) && !listedUnder.isEmpty())
            all.insert(listedUnder);
    }
    // Checked keys that are not in permissionKeys() are dropped here, so save never stores them.
    QStringList ordered;
    for (const PermissionKey& entry : permissionKeys())
        if (all.contains(entry.key))
            ordered << entry.key;
    return ordered;
}

// The argument is taken by value; the removals act on the copy that is returned, and keys that
// were not checked are simply skipped.
QSet<QString> partsPreset(QSet<QString> checked) {
    // The repair business categories, the discounts and the rework right
    // belong to the workshop as well.
    static const QStringList repairOnly = {QStringLiteral("D00"), QStringLiteral("F03"), QStringLiteral("F09"),
                                           QStringLiteral("F11"), QStringLiteral("G10"), QStringLiteral("G11"),
                                           QStringLiteral("G12"), QStringLiteral("G14"), QStringLiteral("G15"),
                                           QStringLiteral("G17"), QStringLiteral("T03"), QStringLiteral("T04"),
                                           QStringLiteral("T06"), QStringLiteral("T10"), QStringLiteral("T13"),
                                           // customer care follows the repair orders
                                           QStringLiteral("L00"), QStringLiteral("L01"), QStringLiteral("L02"),
                                           QStringLiteral("L03"), QStringLiteral("L04")};
    for (const QString& key : repairOnly)
        checked.remove(key);
    return checked;
}

Outcome save(Database& db, const QString& xh, const QSet<QString>& checked) {
    const QString number = xh.trimmed();
    // A blank number is refused before any database statement runs.
    if (number.isEmpty())
        return Outcome::failure(QStringLiteral("权限修改失败。"));
    return posting::run(db, QStringLiteral("权限修改失败。"), [&]() -> Outcome {
        // Deleting first makes the insert replace the operator's rights: keys that are no longer
        // checked disappear.
        db.exec(QStringLiteral("delete from czy_qx where xh=:rydm"), {{QStringLiteral("rydm"), number}});
        for (const QString& key : withGroups(checked))
            db.exec(QStringLiteral("insert into czy_qx(xh,qxh) values(:rydm,:qxm)"),
                    {{QStringLiteral("rydm"), number}, {QStringLiteral("qxm"), key}});
        return Outcome::success(QStringLiteral("权限修改成功。"));
    });
}

}  // namespace permissionedit
