#pragma once
// Read-only views of the stock's movements: the in/out summary of one
// warehouse over a date range, the dated movements of one part in one
// warehouse with a running balance, and the slow/fast-mover analysis.
//
// Only posted documents count: stock-ins that are still pending (rkjd 1)
// and transfers not yet executed (bj 1) moved no stock and are left out.
// Corrections (kcxz) are a movement of their own, so the figures account for
// every change of a stock row. Each statement is a single select with CTEs
// on the caller's connection: no work table is shared between workstations.

#include "data/outcome.h"
#include "data/sql.h"

#include <QDate>

#include <functional>
#include <optional>

namespace stocksummary {

// A part's key, in the order the results list parts: code, then origin.
struct PartKey {
    QVariant code, origin;
};
// A page of a result read a range of parts at a time: the rows of the
// parts after one key up to the page's last part, whose key the next page
// reads on from; none when the page reached the last part.
struct PartPage {
    SqlTable rows;
    std::optional<PartKey> last;
};

// --- the in/out summary ---

// One row per part (code and origin) of the warehouse that has a non-zero
// amount: pjcode, pjname, parea, qcs, qcje (opening), rks, rkje (received,
// returns to the supplier netted), cks, ckje (sold and requisitioned at
// cost, returns netted), dcs, dcje (transferred out), drs, drje
// (transferred in), xzs, xzje (corrected), jcs, jcje (the stock now, all
// cost layers of the part together); then the row "合计" with the amounts
// summed and the quantities empty. The opening figures are the stock now
// less every movement of the range, so they hold when the range ends today.
SqlTable summary(const Db& db, int kfcode, const QDate& from, const QDate& to);
// The same rows one at a time, without keeping them (an export); the
// column names first through `columns`, when given.
void forEachSummaryRow(const Db& db, int kfcode, const QDate& from, const QDate& to,
                       const std::function<bool(const QVariantList&)>& row,
                       const std::function<void(const QStringList&)>& columns = {});
// A page of the summary for a screen that reads it as it is scrolled: the
// part rows among the warehouse's next `parts` stocked parts after `after`
// (none: from the first) and the parts that moved among them, or among
// fewer when their document lines are many. Without the row "合计"; the
// pages one after another are the summary's part rows.
PartPage summaryPage(const Db& db, int kfcode, const QDate& from, const QDate& to,
                     const std::optional<PartKey>& after, int parts);
// The row "合计" that summary() ends with, worked out on its own: the
// amounts summed over every part of the warehouse, far sooner than the
// whole summary on a large warehouse, so a screen can show it under the
// pages it has read.
QVariantList totals(const Db& db, int kfcode, const QDate& from, const QDate& to);
// The columns of a summary row, in the grid's order, with their captions.
const QList<QPair<QString, QString>>& summaryColumns();
inline const QString chooseWarehouseAndDates = QStringLiteral("请选择仓库和日期段。");

// --- the movements of one part ---

// The part's posted movements in the warehouse by date: dh, zy (supplier,
// customer, "库存修正" or empty for a transfer), rsl (in), csl (out), jcs
// (the balance after the row), rq; then the row "当前库存数：" with the
// stock row's quantity. The balances are counted back from that quantity,
// so the last movement's balance is the stock row's.
SqlTable movements(const Db& db, int kfcode, const QString& pjcode, const QString& parea);
const QList<QPair<QString, QString>>& movementColumns();
inline const QString chooseWarehouseAndPart = QStringLiteral("请选择仓库、配件信息。");
// The line under the movements grid.
inline const QString movementsNote =
    QStringLiteral("       结存数由当前库存数倒推而来：最末结存数即当前库存数，期初之前的结存不在此列。");

// --- slow and fast movers ---

enum class Movers { Slow, Fast };
struct MoverFilter {
    int kfcode = 0;
    QDate receivedFrom, receivedTo;  // the parts received in this range
    QDate issuedFrom, issuedTo;      // whose issues are counted in this range
};
// The typed count must be a whole number above 0; a text that is no
// number is refused naming the field.
Posted<int> parseCount(const QString& text, const QString& field);
inline const QString moverInputRefused = QStringLiteral("请选择仓库，日期段，输入次数。");
// The stock rows of the warehouse of the parts received in the first range
// whose number of issue lines (sales and requisitions, returns not counted)
// in the second range is below (slow) or above (fast) the count: pjcode,
// pjname, parea, qty, costprice, chexing, chexi, hplace, kfname, kfcode; a
// part's stock rows (its cost layers) in one fixed order.
SqlTable movers(const Db& db, Movers kind, const MoverFilter& filter, int count);
// The same rows one at a time, without keeping them (an export).
void forEachMover(const Db& db, Movers kind, const MoverFilter& filter, int count,
                  const std::function<bool(const QVariantList&)>& row);
// A page of movers() for a screen that reads it as it is scrolled: the
// rows of the parts found among the warehouse's next `parts` stocked parts
// after `after` (none: from the first), or among fewer when their document
// lines are many; perhaps no row at all. The pages one after another are
// the whole result.
PartPage moverPage(const Db& db, Movers kind, const MoverFilter& filter, int count,
                   const std::optional<PartKey>& after, int parts);
const QList<QPair<QString, QString>>& moverColumns();

}  // namespace stocksummary
