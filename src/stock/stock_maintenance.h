#pragma once
// Stock maintenance: the list of stock rows (pjkctabx with the part's
// catalogue fields and the warehouse name) with its filters and its total
// value, and the only changes this screen makes to stock: the four selling
// prices of one row, the same prices for many rows at once from the cost or
// the catalogue's reference price times a factor, and deleting a row that
// holds nothing. Quantities and costs are never changed here.
//
// Every change is a posting: it takes the write lock, checks what it needs
// again under the lock and writes, or writes nothing and says why.

#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace stockmaintenance {

namespace msg {
inline QString hasStock() { return QStringLiteral("存在库存不能删除。"); }
inline QString negativeStock() { return QStringLiteral("库存数小于0，不能删除。"); }
inline QString rowGone() { return QStringLiteral("此库存记录已不存在，可能已被其他操作员删除。"); }
inline QString deleteFailed() { return QStringLiteral("删除失败。"); }
inline QString updateFailed() { return QStringLiteral("修改失败。"); }
inline QString chooseWarehouseAndWay() { return QStringLiteral("请选择仓库、价格调整方式。"); }
inline QString zeroFactor() { return QStringLiteral("加价率不能为0，请输入完整。"); }
inline QString bulkDone() { return QStringLiteral("调整完成。"); }
inline QString bulkFailed() { return QStringLiteral("提交失败，请检查录入是否有误。"); }
// "调整完成。" followed by how many rows were left alone for want of a
// reference price.
QString bulkDoneWithSkipped(int skipped);
}  // namespace msg

// ---------------------------------------------------------------- the list

// The stock rows: pjcode, pjname, parea, qty, costprice, xsprice, llprice,
// pfprice, wdprice, chexi, chexing, hplace, kfname, units, dlprice, kfcode;
// one per stock row whose part is in the catalogue and whose warehouse is
// known. Filters: warehouse cbck (the warehouse's name, exact; "" for every
// warehouse), series cbcx (exact), model cbcxing, code edtpjh, name edtpjm
// and origin cbcd (fragments), and chk0 "查询结果包含为零的": unticked, rows
// with quantity 0 are left out. In the order of code, origin, warehouse.
ListQuery listQuery();

// The sum of quantity x cost over the filtered rows, rounded to 2 decimals
// by the database's business rounding (halves to even); 0 without rows.
SqlStatement totalStatement(const ListFilterValues& values);
double totalValue(const Db& db, const ListFilterValues& values);  // raises SqlError

// Status line of the list: "查询到配件记录数：N 条，合计金额：X 元。" with the
// count as the list gives it ("57", "10000+") and the total as its shortest
// text; without a total (the statement failed) the total shows 0.
QString statusText(const QString& countText, std::optional<double> total);
QString statusSuffix(std::optional<double> total);  // the part after the count

// The lists name warehouses by number: lookups::warehouseNames and
// lookups::warehouseCode with WarehouseOrder::ByNumber (masterdata/lookups.h).

// ---------------------------------------------------------------- changes

// One part in one warehouse. In the cost-layer setting (one stock row per
// cost price) this names every row of the part in the warehouse.
struct StockRowKey {
    QString pjcode;
    QString parea;
    int kfcode = 0;
};

// Delete: a row with stock on hand, or below zero, stays. The refusal for the
// quantity the list shows (success when the row may go), asked before any
// question; deleteEmptyRows() decides again under the lock.
Outcome checkDelete(double listedQuantity);
// Deletes the key's rows whose quantity is 0. Nothing to delete: the row
// has stock now (hasStock), is below zero (negativeStock) or is gone.
Outcome deleteEmptyRows(Database& db, const StockRowKey& key);

// Single price change: the four selling prices of the part in the warehouse.
struct PriceTexts {
    QString retail;       // edtxs 零售价
    QString wholesale;    // edtpf 批发价
    QString requisition;  // edtll 领料价
    QString claim;        // edtdl 代理价
};
struct PriceChangeDraft {
    StockRowKey key;
    Decimal retail, wholesale, requisition, claim;
};
// Reads the texts: each must be one number, not below zero; the refusal
// names the field and its text.
Posted<PriceChangeDraft> priceChangeDraft(const StockRowKey& key, const PriceTexts& texts);
// Sets xsprice, pfprice, llprice, dlprice of every row of the key; a key
// without rows (deleted meanwhile) is refused with rowGone.
Outcome changePrices(Database& db, const PriceChangeDraft& draft);

// Bulk price change: every row of a warehouse whose cost is above 0 (and
// whose part is of the chosen series and model) gets base x factor for each
// price, unrounded. The base is the row's own cost, or the catalogue's
// reference price wdprice; by reference price, rows whose part has no
// reference price (0 or none) keep their prices and are counted.
enum class PriceBase { Cost, Reference };
inline const QStringList priceBaseEntries = {QStringLiteral("成本价基础上增加"), QStringLiteral("参考价基础上增加")};

struct FactorTexts {
    QString retail, wholesale, requisition, claim;
};
struct BulkPriceDraft {
    int kfcode = 0;
    PriceBase base = PriceBase::Cost;
    QString chexi;    // empty: every series
    QString chexing;  // empty: every model
    // A factor of 0 counts as 1 (the price becomes the base itself).
    Decimal retail, wholesale, requisition, claim;
};
// The dialog's choices and the chosen way's factor texts: a warehouse and a
// way must be chosen; an empty factor field counts as 0; the retail,
// wholesale and claim factors cannot be 0 (the requisition factor can);
// a text that is no number is refused naming the field.
Posted<BulkPriceDraft> bulkPriceDraft(std::optional<int> kfcode, std::optional<PriceBase> base, const QString& chexi,
                                      const QString& chexing, const FactorTexts& factors);

struct BulkPriceResult {
    int changed = 0;  // rows whose prices were set
    int skipped = 0;  // rows left alone for want of a reference price
};
// One update statement in one posting; its failure message is bulkFailed.
Posted<BulkPriceResult> changePricesInBulk(Database& db, const BulkPriceDraft& draft);

}  // namespace stockmaintenance
