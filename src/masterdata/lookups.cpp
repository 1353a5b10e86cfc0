/*
 * Reads the master-data lists that document screens offer, and the few values looked up from them.
 * columnTexts turns one column of a fixed statement into a list of texts. warehouseNames and
 * warehouseCode read the depot table in one of two orders. taxRate reads one invoice type's rate.
 * warehouseNameColumn builds a subquery text that other statements embed.
 */
#include "masterdata/lookups.h"

namespace lookups {

// Rows are taken in the order the statement returns them; duplicates and empty texts are kept.
QStringList columnTexts(const Db& db, const QString& statement, const QString& column) {
    QStringList values;
    const SqlTable rows = db.select(statement);
    for (int r = 0; r < rows.rowCount(); ++r)
        values << rows.text(r, column);
    return values;
}

namespace {

std::optional<int> codeOf(const QVariant& code) {
    // An invalid variant (no row) and a null one (min over no rows) both mean no warehouse.
    if (!code.isValid() || code.isNull())
        return std::nullopt;
    return code.toInt();
}

}  // namespace

QStringList warehouseNames(const Db& db, WarehouseOrder order) {
    const SqlTable rows = db.select(
        order == WarehouseOrder::AsEntered
            ? QStringLiteral("select kfname,kfcode from depot order by rowid")
            : QStringLiteral("select kfname,min(kfcode) as kfcode from depot where kfcode<>-1 group by kfname "
                             "order by min(kfcode),kfname"));
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString name = rows.text(r, QStringLiteral("kfname"));
        // AsEntered reads every row, so rows numbered -1, empty names and repeats are dropped
        // here; ByNumber already groups and excludes -1 in its statement. Example: rows (A,3),
        // (B,-1), (A,5) in AsEntered order give just [A].
        if (rows.value(r, QStringLiteral("kfcode")).toInt() != -1 && !name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

std::optional<int> warehouseCode(const Db& db, const QString& name, WarehouseOrder order) {
    const QString statement =
        order == WarehouseOrder::AsEntered
            ? QStringLiteral("select kfcode from depot where kfname=:kfm and kfcode<>-1 order by rowid")
            : QStringLiteral("select min(kfcode) from depot where trim(kfname)=:kfm and kfcode<>-1");
    // The argument is trimmed in both orders. Only ByNumber also trims the stored name, so
    // AsEntered matches only names stored without surrounding spaces.
    return codeOf(db.scalar(statement, {{QStringLiteral("kfm"), name.trimmed()}}));
}

QStringList invoiceTypes(const Db& db) {
    return columnTexts(db, QStringLiteral("select fplb from fplbxx order by rowid"), QStringLiteral("fplb"));
}

std::optional<Decimal> taxRate(const Db& db, const QString& invoiceType) {
    const SqlTable rows = db.select(QStringLiteral("select shl from fplbxx where fplb=:lb order by rowid"),
                                    {{QStringLiteral("lb"), invoiceType.trimmed()}});
    // No matching type gives nullopt, which is distinct from a stored rate of 0. When a type is
    // stored twice, the first row's rate is used.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.decimal(0, QStringLiteral("shl"));
}

QStringList employeeNames(const Db& db) {
    return columnTexts(db, QStringLiteral("select ryname from employee order by rycode"), QStringLiteral("ryname"));
}

QStringList paymentMethods(const Db& db) {
    return columnTexts(db, QStringLiteral("select jsfs from jsfsxx order by rowid"), QStringLiteral("jsfs"));
}

QString warehouseNameColumn(const QString& codeColumn) {
    // For "a.kfcode" this gives (select min(kfname) from depot where depot.kfcode=a.kfcode). min
    // picks one name when several rows share a number, and a number with no row gives null.
    return QStringLiteral("(select min(kfname) from depot where depot.kfcode=%1)").arg(codeColumn);
}

}  // namespace lookups
