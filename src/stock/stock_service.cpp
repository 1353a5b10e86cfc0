/*
 * Applies stock movements to pjkctabx rows: receiving, issuing, giving back, transfer arrivals and
 * recounts. Each movement finds the part's row in the warehouse by code, origin and warehouse
 * number, and in cost-layer mode also by cost price. It then updates exactly that row through the
 * engine's row key, or inserts a new row. Receipts and arrivals average the cost, except in
 * cost-layer mode, where each cost keeps its own row. costLayers and checkStillExist are separate
 * reads that callers run before moving stock.
 */
#include "stock/stock_service.h"
#include "data/costs.h"

namespace stock {

namespace {

// The where clause shared by the row lookups, binding pjh, cd and kf as keyParams names them.
const QString rowFilter = QStringLiteral(" from pjkctabx where pjcode=:pjh and parea=:cd and kfcode=:kf");

SqlParams keyParams(const QString& pjcode, const QString& parea, int kfcode) {
    return {{QStringLiteral("pjh"), pjcode.trimmed()},
            {QStringLiteral("cd"), parea.trimmed()},
            {QStringLiteral("kf"), kfcode}};
}

// The first stock row of the part in the warehouse (of the given cost in
// the cost-layer mode), with its address for the update that follows.
SqlTable findRow(const Db& db, const QString& pjcode, const QString& parea, int kfcode, bool byCost, double cost = 0) {
    SqlParams params = keyParams(pjcode, parea, kfcode);
    // The engine's row-key column is read back as row_key, and updateRow addresses exactly this
    // row by it.
    QString statement = QStringLiteral("select ") + db.rowKeyColumn() + QStringLiteral(",qty,costprice") + rowFilter;
    // Without byCost, every row of the key matches, and callers take the first one returned.
    if (byCost) {
        statement += QStringLiteral(" and costprice=:cb");
        params.insert(QStringLiteral("cb"), cost);
    }
    return db.select(statement, params);
}

SqlParams priceParams(const Prices& p) {
    return {{QStringLiteral("xs"), QVariant::fromValue(p.xsprice)},
            {QStringLiteral("pf"), QVariant::fromValue(p.pfprice)},
            {QStringLiteral("ll"), QVariant::fromValue(p.llprice)},
            {QStringLiteral("dl"), QVariant::fromValue(p.dlprice)}};
}

// Runs an update of one addressed row; a row that vanished in between is a
// database failure of the posting, never a silent success.
void updateRow(const Db& db, const QString& assignments, SqlParams params, const QVariant& rowKey) {
    // The update must report exactly one row. A row deleted in between, or a key matching more
    // than one row, throws SqlError, so the posting fails instead of passing quietly.
    params.insert(QStringLiteral("row_key"), rowKey);
    const QString statement =
        QStringLiteral("update pjkctabx set ") + assignments + QStringLiteral(" where ") + db.rowKeyCondition();
    if (db.exec(statement, params) != 1)
        throw SqlError(statement, QStringLiteral("stock row not found for update"));
}

void insertRow(const Db& db, const QString& pjcode, const QString& parea, int kfcode, Decimal qty, double cost,
               const Prices& prices, const QString& documentNo) {
    SqlParams params = keyParams(pjcode, parea, kfcode);
    params.insert(priceParams(prices));
    params.insert(QStringLiteral("qty"), QVariant::fromValue(qty));
    params.insert(QStringLiteral("cb"), cost);
    // The document number goes into rk_no; giveBack passes an empty one.
    params.insert(QStringLiteral("rk"), documentNo);
    db.exec(QStringLiteral("insert into pjkctabx(pjcode,parea,kfcode,qty,costprice,rk_no,xsprice,pfprice,llprice,"
                           "dlprice) values(:pjh,:cd,:kf,:qty,:cb,:rk,:xs,:pf,:ll,:dl)"),
            params);
}

}  // namespace

// A pjdatasetup of 1 means one stock row per cost price; any other value means one row per part
// and warehouse.
bool costLayers(const Db& db) { return db.scalar(QStringLiteral("select pjdatasetup from softsetup")).toInt() == 1; }

QString shortageMessage(const QString& pjcode, const QString& parea, const QString& tail) {
    return QStringLiteral("配件编号：") + pjcode.trimmed() + QStringLiteral("\r配件产地：") + parea.trimmed() +
           QStringLiteral("\r的配件，") + tail;
}

const QString warehouseGone = QStringLiteral("仓库已不存在，可能已被其他操作员删除，请重新选择。");

Outcome checkStillExist(const Db& db, const QString& pjcode, const QString& parea, int kfcode) {
    // The warehouse is checked before the part, so a missing warehouse is reported even when the
    // part is also gone.
    if (!db.exists(QStringLiteral("select kfcode from depot where kfcode=:kf"), {{QStringLiteral("kf"), kfcode}}))
        return Outcome::failure(warehouseGone);
    if (!db.exists(QStringLiteral("select pjcode from pjdata where pjcode=:pjh and parea=:cd"),
                   {{QStringLiteral("pjh"), pjcode.trimmed()}, {QStringLiteral("cd"), parea.trimmed()}}))
        return Outcome::failure(
            shortageMessage(pjcode, parea, QStringLiteral("已被其他操作员删除，请删除此配件后再保存。")));
    return Outcome::success();
}

Outcome receive(const Db& db, const Receipt& r) {
    // A quantity of zero or less is refused, as is a negative unit cost; a unit cost of 0 is
    // accepted.
    if (r.qty <= Decimal() || r.unitCost < Decimal())
        return Outcome::failure(QStringLiteral("入库数量必须大于0，入库单价不能小于0。"));
    // The cost is passed through costs::kept before it is searched for or stored, so the
    // cost-layer lookup compares the same value that an insert writes.
    const double unitCost = costs::kept(r.unitCost);
    const SqlTable row = findRow(db, r.pjcode, r.parea, r.kfcode, r.costLayers, unitCost);
    if (row.isEmpty()) {
        insertRow(db, r.pjcode, r.parea, r.kfcode, r.qty, unitCost, r.prices, r.documentNo);
        return Outcome::success();
    }
    const double held = row.number(0, QStringLiteral("qty"));
    // A row below zero is refused rather than averaged.
    if (held < 0)
        return Outcome::failure(shortageMessage(r.pjcode, r.parea, QStringLiteral("库存数<0，请修正后退库。")));
    // The moving average over what the row held and what came in; the
    // divisor is above 0 because the row holds 0 or more and qty is above 0.
    const double cost = r.costLayers ? unitCost
                                     : (held * row.number(0, QStringLiteral("costprice")) + costs::kept(r.amount)) /
                                           (held + costs::kept(r.qty));
    SqlParams params = priceParams(r.prices);
    params.insert(QStringLiteral("qty"), QVariant::fromValue(r.qty));
    params.insert(QStringLiteral("cb"), cost);
    updateRow(db, QStringLiteral("costprice=:cb,qty=qty+:qty,xsprice=:xs,pfprice=:pf,llprice=:ll,dlprice=:dl"), params,
              row.value(0, QStringLiteral("row_key")));
    return Outcome::success();
}

Posted<Issued> issue(const Db& db, const Issue& i) {
    if (i.qty <= Decimal())
        return Posted<Issued>::failure(QStringLiteral("出库数量必须大于0。"));
    // When a cost layer is named, only the row of that cost can be issued from; otherwise the
    // first row of the key is used.
    const SqlTable row = findRow(db, i.pjcode, i.parea, i.kfcode, i.costLayer.has_value(), i.costLayer.value_or(0));
    const double held = row.isEmpty() ? 0.0 : row.number(0, QStringLiteral("qty"));
    // Compared as decimals, so 0.3 in stock covers an issue of 0.1 + 0.2.
    if (row.isEmpty() || Decimal::fromDouble(held) < i.qty)
        return Posted<Issued>::failure(shortageMessage(i.pjcode, i.parea, i.shortageText));
    updateRow(db, QStringLiteral("qty=qty-:qty"), {{QStringLiteral("qty"), QVariant::fromValue(i.qty)}},
              row.value(0, QStringLiteral("row_key")));
    // The row's cost price is returned so the caller can value what was issued.
    return Posted<Issued>::success(Issued{row.number(0, QStringLiteral("costprice"))});
}

Outcome giveBack(const Db& db, const GiveBack& b) {
    if (b.qty <= Decimal())
        return Outcome::failure(QStringLiteral("退回数量必须大于0。"));
    const SqlTable row = findRow(db, b.pjcode, b.parea, b.kfcode, b.costLayers, b.costprice);
    if (row.isEmpty()) {
        // A missing row is recreated at the given cost, with the given prices or a default Prices.
        // An existing row only gains quantity, and its cost and prices stay unchanged.
        insertRow(db, b.pjcode, b.parea, b.kfcode, b.qty, b.costprice, b.prices.value_or(Prices{}), QString());
        return Outcome::success();
    }
    updateRow(db, QStringLiteral("qty=qty+:qty"), {{QStringLiteral("qty"), QVariant::fromValue(b.qty)}},
              row.value(0, QStringLiteral("row_key")));
    return Outcome::success();
}

Outcome arrive(const Db& db, const Arrival& a) {
    if (a.qty <= Decimal())
        return Outcome::failure(QStringLiteral("调入数量必须大于0。"));
    const SqlTable row = findRow(db, a.pjcode, a.parea, a.kfcode, a.costLayers, a.costprice);
    if (row.isEmpty()) {
        insertRow(db, a.pjcode, a.parea, a.kfcode, a.qty, a.costprice, a.prices, a.documentNo);
        return Outcome::success();
    }
    // A row holding nothing (or less) takes the incoming cost, so no average
    // is ever divided by a total of zero or less.
    const double held = row.number(0, QStringLiteral("qty"));
    // For example, a row holding 2 at 5 that takes an arrival of 3 at 10 gets (10 + 30) / 5 = 8.
    const double cost =
        a.costLayers || held <= 0
            ? a.costprice
            : (held * row.number(0, QStringLiteral("costprice")) + costs::keptProduct(a.qty, a.costprice)) /
                  (held + costs::kept(a.qty));
    updateRow(db, QStringLiteral("costprice=:cb,qty=qty+:qty"),
              {{QStringLiteral("cb"), cost}, {QStringLiteral("qty"), QVariant::fromValue(a.qty)}},
              row.value(0, QStringLiteral("row_key")));
    return Outcome::success();
}

Posted<double> recount(const Db& db, const QString& pjcode, const QString& parea, int kfcode, Decimal counted,
                       const QString& notSingle) {
    if (counted < Decimal())
        return Posted<double>::failure(QStringLiteral("修正库存不能小于0。"));
    // The lookup ignores cost, so a part that has several cost rows in the warehouse, or none, is
    // refused with the caller's notSingle text.
    const SqlTable rows = findRow(db, pjcode, parea, kfcode, false);
    if (rows.rowCount() != 1)
        return Posted<double>::failure(notSingle);
    updateRow(db, QStringLiteral("qty=:qty"), {{QStringLiteral("qty"), QVariant::fromValue(counted)}},
              rows.value(0, QStringLiteral("row_key")));
    // The quantity read before the update is returned, so the caller gets the count the row held
    // before the correction.
    return Posted<double>::success(rows.number(0, QStringLiteral("qty")));
}

}  // namespace stock
