#pragma once
// The stock service: every posting that moves goods changes the stock rows
// (pjkctabx) through these functions, so the rules live in one place:
// receiving raises a row or creates it and keeps its cost (the moving
// average, or one row per cost price in the cost-layer mode), issuing lowers
// a row only when it holds enough, and the two reversals put back what was
// taken or take back what was received. They run inside the caller's
// posting (posting::run), which holds the write lock, so a check made here
// cannot be overtaken by another workstation before the write.
//
// A stock row is one part (code and origin) in one warehouse; in the
// cost-layer mode (softsetup.pjdatasetup = 1) one part, warehouse and cost
// price. Costs are kept at the full precision the database stores; no cost
// is ever computed by dividing by a quantity of zero or less.

#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"

#include <optional>

namespace stock {

// softsetup.pjdatasetup = 1: one stock row per cost price.
bool costLayers(const Db& db);

// The four selling prices a stock row carries.
struct Prices {
    Decimal xsprice;  // retail
    Decimal pfprice;  // wholesale
    Decimal llprice;  // requisition
    Decimal dlprice;  // claim / agent
};

// One line received into a warehouse.
struct Receipt {
    QString pjcode;
    QString parea;
    int kfcode = 0;
    Decimal qty;         // received, above 0
    Decimal unitCost;    // without tax, 0 or above
    Decimal amount;      // qty x unitCost, the receipt's cost without tax
    Prices prices;       // the row's selling prices from now on
    QString documentNo;  // set on a row the receipt creates
    bool costLayers = false;
};

// Applies a receipt: a new row, or the first matching row raised with its
// cost the weighted average of what it held and what came in (in the
// cost-layer mode the row of the receipt's cost, whose cost stays). A row
// below 0 refuses every receipt ("配件编号：...的配件，库存数<0，请修正后退库。").
Outcome receive(const Db& db, const Receipt& receipt);

// Goods leaving a warehouse (a sale, a requisition, a return to supplier, a
// transfer's source).
struct Issue {
    QString pjcode;
    QString parea;
    int kfcode = 0;
    Decimal qty;                      // above 0
    std::optional<double> costLayer;  // in the cost-layer mode: the row of this cost
    // The end of the shortage message after the part: "库存数小于销售数，请修正后销售。".
    QString shortageText = QStringLiteral("库存数小于出库数，请修正后出库。");
};

// What an issue took: the row's cost price (the cost of the goods issued).
struct Issued {
    double costprice = 0;
};

// Lowers the row by the quantity when it holds at least that much;
// otherwise "配件编号：" + code + "\r配件产地：" + origin + "\r的配件，" +
// shortageText, nothing changed.
Posted<Issued> issue(const Db& db, const Issue& issue);

// Puts goods issued earlier back (a sales return, a requisition return): the
// row is raised; when it is gone it is made again with the cost and prices
// the goods left with, so nothing returned is lost.
struct GiveBack {
    QString pjcode;
    QString parea;
    int kfcode = 0;
    Decimal qty;  // above 0
    double costprice = 0;
    std::optional<Prices> prices;  // for a row made again; zero prices when absent
    bool costLayers = false;
};
Outcome giveBack(const Db& db, const GiveBack& back);

// Goods moved in from another warehouse (a transfer's target) at the cost
// they left with: a new row takes that cost, the prices given and the
// document number; an existing row (in the cost-layer mode the row of that
// cost) is raised, its cost the weighted average of what it held and what
// came in, so the warehouse's stock value grows by exactly what arrived, and
// its prices stay.
struct Arrival {
    QString pjcode;
    QString parea;
    int kfcode = 0;
    Decimal qty;  // above 0
    double costprice = 0;
    Prices prices;
    QString documentNo;
    bool costLayers = false;
};
Outcome arrive(const Db& db, const Arrival& arrival);

// A counted quantity replacing what the one stock row of the part in the
// warehouse holds (a stock correction); cost and prices stay. Gives the
// quantity replaced; refused with `notSingle` when the warehouse holds no
// row of the part, or several (cost layers), so a count never lands on a
// row the operator did not see.
Posted<double> recount(const Db& db, const QString& pjcode, const QString& parea, int kfcode, Decimal counted,
                       const QString& notSingle);

// The part (code and origin) and the warehouse of a line still exist; a
// posting asks under its write lock, before it moves stock. Another
// workstation may have deleted either since the line was typed, and stock
// kept of a deleted part or in a deleted warehouse is shown by no list and
// sold by nobody, so the posting is refused and writes nothing:
// "配件编号：...的配件，已被其他操作员删除，..." or warehouseGone.
Outcome checkStillExist(const Db& db, const QString& pjcode, const QString& parea, int kfcode);
extern const QString warehouseGone;

// The shortage message of an issue.
QString shortageMessage(const QString& pjcode, const QString& parea, const QString& tail);

}  // namespace stock
