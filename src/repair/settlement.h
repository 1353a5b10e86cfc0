#pragma once
// The settlement bill of a repair order (维修结算单): the labour of its
// items, the parts issued to it by requisitions (summed per part and
// origin), parts added on the bill, outsourced work, other charges and tax,
// less a discount. The bill either settles the order at once (收款, 已结),
// hands it to the cashier (收银, 待结) or sends it back to the workshop
// (返修, 在修). Every posting re-reads the order's progress under the write
// lock and asks the order's state table whether it may act.

#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace settlement {

// One labour item of the order (wx_xmtab).
struct ItemLine {
    QString xmdm;
    QString xmmc;
    Decimal hours;            // man_haur
    Decimal rate;             // gsfl
    Decimal amount;           // wxgsjine
    QString mechanic;         // wx_man
    QString remark;           // wxremark
    QString completedAt;      // wxwg_date
    bool hoursEmpty = false;  // the hours cell holds nothing
};

// One part line of the bill: the requisitions of a part and origin summed
// ("LL"), or a part added on the bill ("XZ", no stock, no cost).
struct PartLine {
    QString pjcode;
    QString parea;
    QString pjname;
    QString units;
    QString chexi;
    QString chexing;
    QString zt = QStringLiteral("LL");
    Decimal qty;      // llqty
    Decimal price;    // llprice
    Decimal amount;   // lljine
    double cost = 0;  // cbe: the cost of the pieces at the stock rows' cost prices
};

// The fees a person types, and the rate from the settings.
struct Fees {
    Decimal labour;      // 工时费: sum of the items
    Decimal material;    // 材料费: sum of the part lines
    Decimal outsourced;  // 外加工费
    Decimal other;       // 其它费用
    Decimal discount;    // 优惠金额
    Decimal rate;        // 税率, the factor applied to the fees
};

struct Totals {
    Decimal tax;
    Decimal total;
    Decimal due;  // 实收金额
};

// tax = Round2(rate × (labour + material + outsourced + other)); the total
// the fees and the tax, rounded as money; the amount due the total less
// the discount.
Totals compute(const Fees& fees);
// Fees are never negative and the discount lies between 0 and the total:
// the message names the field that is wrong.
Outcome checkFees(const Fees& fees);
// A typed fee: a number (an empty field counts 0), or a message naming the field.
struct ParsedFee {
    bool ok = false;
    Decimal value;
    QString message;
};
ParsedFee parseFee(const QString& text, const QString& fieldName);

// Round2(amount / quantity): the price of summed requisitions; 0 for no quantity.
Decimal averagePrice(Decimal amount, Decimal qty);
// Round2(quantity × price): the amount of a part line and of an item.
Decimal lineAmount(Decimal qty, Decimal price);

// The whole bill as loaded for one order.
struct Bill {
    QString wxNo;
    QVariantMap order;  // the order's wx_receive row
    QList<ItemLine> items;
    QList<PartLine> parts;
    Fees fees;
    QString reason;        // 优惠原因
    QString settledAt;     // 结算日期, "yyyy-MM-dd hh:mm:ss"
    double partsCost = 0;  // the cost of the requisitioned parts when loaded
    // The requisitions and returns of the order when the bill was loaded:
    // 收款 and 收银 refuse a bill that another workstation has since made
    // stale by issuing or taking back parts.
    QStringList requisitions;

    Decimal labourFee() const;
    Decimal materialFee() const;
    // The fees with labour and material summed from the lines.
    Fees currentFees() const;
    Totals totals() const { return compute(currentFees()); }
};

// The parts issued to an order less those given back, one line per part
// and origin, in part order: quantity and amount summed, the price the
// average Round2 (0 when the quantity sums to 0), the cost the pieces at
// their cost prices. Parts whose quantity sums to 0 are left out. Read on
// the caller's connection only.
QList<PartLine> requisitionedParts(const Db& db, const QString& wxNo);

// The numbers of the requisitions and returns of an order, in order.
QStringList requisitionNumbers(const Db& db, const QString& wxNo);
// The refusal of a bill whose requisitions changed after it was loaded.
inline const QString staleBill =
    QStringLiteral("此维修单在结算单打开后又有领料或退料，请点“取消”重新载入结算单后再结算。");

// Loads the bill of an order: none (empty wxNo) when the order is missing.
// Outsourced work, other charges and discount start at 0; the rate is
// softsetup.xtsl; the settlement time is `now`.
Bill load(const Db& db, const QString& wxNo, const QDateTime& now);

// The orders a bill may be opened for (在修 and 竣工), searched as the open
// orders' list is (number, plate, customer name or its pinyin initials).
ListQuery ordersToSettleQuery();

// The part line's price changed: only that line's amount is computed again.
void repriceLine(Bill& bill, int index, Decimal price);
// The hours of an item changed: its amount is hours × rate, Round2.
void rehourItem(Bill& bill, int index, Decimal hours);
// Leaving the item grid: every item's amount is computed again and gets
// the completion time `now`; an item without hours stops the walk with its
// index (-1 when all went through).
int completeItems(Bill& bill, const QString& now);
// 增加配件: refused when the part and origin are already on the bill
// ("数据重复。") or when number, name or origin is empty, or quantity or
// price is 0 ("编号、产地不能为空。").
Outcome addPart(Bill& bill, PartLine line);
void removePart(Bill& bill, int index);

// 收款: the order settled and paid (已结, follow-up due, modified-vehicle flag cleared).
Outcome settleAndPay(Database& db, const Bill& bill);
// 收银: the bill handed to the cashier (待结, the settlement row 未结).
Outcome handToCashier(Database& db, const Bill& bill);
// 返修: the order back to the workshop (在修), its part lines deleted, its items worked on again.
Outcome sendBackToWorkshop(Database& db, const QString& wxNo);

// The bill remark printed on every bill (softsetup.jsxxbz), and whether it
// is fixed (jsbzbj = 1: read-only on the bill).
struct Remark {
    bool fixed = false;
    QString text;
};
Remark remark(const Db& db);
// 保存为默认: stores the remark and whether it is fixed.
Outcome saveRemark(Database& db, const Remark& remark);
// The discount reasons offered (yhgl.yhmc).
QStringList discountReasons(const Db& db);

// A stored settlement as the viewer shows it.
struct StoredBill {
    QString wxNo;
    QVariantMap order;
    QVariantMap expense;  // the wx_expense row (empty when none)
    QString settledAt;
    SqlTable items;
    SqlTable parts;  // with llqty, llprice, lljine as the bill's columns
    Decimal due() const;
};
StoredBill loadStored(const Db& db, const QString& wxNo);

// The print of a stored settlement (after 收款, and the viewer's 打印): the
// amount in words is that of `due`.
printing::PrintRequest storedPrintRequest(const Db& db, const QString& wxNo, Decimal due);
// The print of the bill as it stands on the screen (预览, 打印).
printing::PrintRequest billPrintRequest(const Db& db, const Bill& bill);

}  // namespace settlement
