#pragma once
// The master data every document screen chooses from: warehouses, invoice
// types with their tax rate, employees (the purchasers and salesmen of the
// documents) and payment methods. Every subsystem reads them here, so a
// list is read one way wherever it is shown.

#include "data/database.h"
#include "data/money.h"

#include <QStringList>
#include <optional>

namespace lookups {

// The texts of one column of a fixed statement, in the order selected: the
// rows of a code table offered in a list.
QStringList columnTexts(const Db& db, const QString& statement, const QString& column);

// The order warehouse names are listed in: as entered (the depot table's
// order, for the documents) or by warehouse number (the stock lists).
enum class WarehouseOrder { AsEntered, ByNumber };

// Warehouse names to choose from, each once, never a row of kfcode -1.
QStringList warehouseNames(const Db& db, WarehouseOrder order = WarehouseOrder::AsEntered);
// The number of the warehouse of this name (kfcode -1 never): AsEntered
// the first depot row with the name, ByNumber the lowest number among the
// rows whose trimmed name it is.
std::optional<int> warehouseCode(const Db& db, const QString& name, WarehouseOrder order = WarehouseOrder::AsEntered);

// Invoice types (fplbxx.fplb) in their stored order, and the rate of one
// (none when no such type is stored).
QStringList invoiceTypes(const Db& db);
std::optional<Decimal> taxRate(const Db& db, const QString& invoiceType);

// Employees' names by number: the purchasers and salesmen of the documents.
QStringList employeeNames(const Db& db);

// Payment methods (jsfsxx.jsfs) in their stored order.
QStringList paymentMethods(const Db& db);

// A statement's expression for the name of the warehouse whose number is the
// column `codeColumn` (a program constant such as "a.kfcode"; null for -1).
// A query lists it as a column instead of joining the depot table: a count
// over the query then never reads the depot table at all.
QString warehouseNameColumn(const QString& codeColumn);

}  // namespace lookups
