#pragma once
// Warehouses and their price bands (table depot). A warehouse is one kfcode;
// each of its rows is an amount band [ks_je, js_je] with four mark-up factors
// (retail xsjjv, wholesale pfjjv, requisition lljjv, claim dljjv). The
// warehouse dialog WarehouseDialog gathers the texts and calls these rules.
// Rows with kfcode -1 are never listed or changed here.

#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <optional>

struct WarehouseBand {
    QString name;
    Decimal lower;
    Decimal upper = Decimal::fromInt(999999);
    Decimal retail;       // xsjjv
    Decimal wholesale;    // pfjjv
    Decimal requisition;  // lljjv
    Decimal claim;        // dljjv
};

// The warehouse dialog's texts of one band, before they are read as numbers.
struct WarehouseBandTexts {
    QString name, lower, upper, wholesale, retail, requisition, claim;
};

namespace warehouses {
// "select rowid, * from depot where kfcode<>-1 order by kfcode".
SqlTable load(const Db& db);

// Number a new band of this name gets: the number of an existing warehouse
// of the same (trimmed) name, or the last listed number + 1 (1 when none).
struct NameNumber {
    int kfcode = 1;
    bool existing = false;  // then the dialog shows the same-name notice
};
NameNumber numberForName(const SqlTable& loaded, const QString& name);
inline const QString sameNameNotice = QStringLiteral("存在同名仓库，请正确设置价格区间。");

// Reads the field texts; a text that is no number gives a failure naming
// the field and the text.
Posted<WarehouseBand> parseBand(const WarehouseBandTexts& texts);

// New band row with the given warehouse number. Refusals, each naming the
// field and the value: empty name ("仓库名称不能为空。"), an amount or factor
// below zero, lower above upper; then the same name and band already stored
// (looked up under the write lock).
Outcome addBand(Database& db, int kfcode, const WarehouseBand& band);

// Rewrites the remembered row (kfcode, lower amount when chosen). The
// remembered row itself does not count as a repetition, so its factors can
// change while name and band stay. A row that is gone (deleted or changed
// meanwhile by another workstation) changes nothing and is refused with
// bandMissing (changed=false).
inline const QString bandMissing = QStringLiteral("修改失败，此仓库设置已不存在，可能已被其他操作员删除。");
Outcome modifyBand(Database& db, int kfcode, Decimal rememberedLower, const WarehouseBand& band,
                   bool* changed = nullptr);

// "存在库存，不能删除。" when any part has quantity > 0 in the warehouse.
Outcome checkDeletable(const Db& db, int kfcode);
inline const QString deleteQuestion =
    QStringLiteral("如果此仓库存在过出入库记录，删除仓库后将影响以往数据的查询，\r\r确定删除吗？");
// Deletes one band row (by rowid), checking the stock again inside the transaction.
Outcome deleteBand(Database& db, int kfcode, qint64 rowId);
}  // namespace warehouses
