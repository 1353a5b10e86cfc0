#pragma once
// The repair ledger: the workshop's working list of repair orders by
// reception date and progress, with the items and the issued parts of the
// order chosen in it. Every order action starts from the ledger's chosen
// order; the actions themselves live with the order (repair_orders.h) and
// the dispatch (dispatch.h).

#include "app/list_query.h"
#include "data/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ledger {

namespace msg {
inline QString chooseDates() { return QStringLiteral("请选择查询的日期段。"); }
inline QString chooseInRepair() { return QStringLiteral("请选择维修状态为 在修 单据。"); }
inline QString chooseVehicle() { return QStringLiteral("请选择客户车辆。"); }
inline QString partsTotal() { return QStringLiteral("领料合计"); }
}  // namespace msg

// The orders: every wx_receive column and the customer's qqcode. Filters, by their field names:
// edtwxdh order number, edtcp plate, edtcx model, edtvin VIN, edtkhmc
// customer (fragments); cbwxfl order category (exact; the first, empty
// entry lists every category); Date1..Date2 reception date (both days
// included); and the three state boxes chkzx 在修, chkyj 已结, chkzf 作废:
// an unticked box leaves its orders out. Orders in 竣工 and 待结 are always
// listed. Oldest reception first.
ListQuery listQuery();

// Names of the state boxes, with the state each one stands for.
struct StateBox {
    QString name;
    QString state;
};
const QList<StateBox>& stateBoxes();

// How far back the default date range reaches (softsetup.tzts, days; 7 when unset).
int defaultDays(const Db& db);
// The start of the default date range on a given day.
QDate defaultStart(const Db& db, const QDate& today);

// The colours of the states 在修, 已结, 作废 (softsetup zx, yj, zf) as
// 0xRRGGBB; none where the setting names no colour.
struct StateColours {
    std::optional<unsigned> inRepair;
    std::optional<unsigned> settled;
    std::optional<unsigned> voided;
};
StateColours stateColours(const Db& db);
std::optional<unsigned> colourOf(const StateColours& colours, const QString& wxjd);

// The order categories for the category filter (wxdfl.flmc), after an
// empty entry for every category.
QStringList categoryChoices(const Db& db);

// The parts issued to an order and given back (negative quantities), each
// line with its requisition number, then one total line with "领料合计" in
// the ll_no column and the sum of the amounts (empty when nothing was issued).
// Columns: ll_no, pjcode, pjname, llqty, units, llprice, lljine, parea, jbr.
SqlTable issuedParts(const Db& db, const QString& wxNo);

// The stored row of an order (every wx_receive column); empty when gone.
QVariantMap order(const Db& db, const QString& wxNo);

// When the order's customer was last sent the pick-up reminder
// (wx_receive.dxdate, as stored, trimmed); empty when never or when the
// order is gone.
QString pickUpReminderSentAt(const Db& db, const QString& wxNo);

}  // namespace ledger
