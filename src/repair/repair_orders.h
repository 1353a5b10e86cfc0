#pragma once
// The repair order ("维修单"): the header of one vehicle's visit (wx_receive)
// and its repair items with labour hours, rate and mechanic (wx_xmtab).
//
// The reception screen edits a Draft in memory; nothing is written before
// saveNew() or saveModified(), each one posting. The order number of kind
// "WX" is drawn inside saveNew()'s transaction, so two workstations saving
// at the same moment get consecutive numbers instead of one failing on the
// other's number. A saved order starts 在修 with every item 正在修理.
//
// Labour: an item's amount is hours x rate rounded to cents, halves away
// from zero; "重置工时" alone keeps the unrounded product. Item codes on an
// order are line numbers from 1001; an order opened again continues after
// the greatest numeric code it holds.
//
// Voiding is refused while any part issued to the order has a net issued
// quantity (issues less returns) other than zero, whatever its amount.

#include "app/list_query.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "masterdata/vehicles.h"
#include "repair/order_states.h"
#include "reports/print_data.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace repairorder {

// One repair item as the order holds it.
struct Item {
    QString xmdm;                  // item code on the order; empty until coded
    QString xmmc;                  // name
    std::optional<Decimal> hours;  // man_haur; none while not typed
    std::optional<Decimal> rate;   // gsfl; none until the row takes the order's rate
    Decimal amount;                // wxgsjine
    QString mechanic;              // wx_man
    QString remark;                // wxremark
    QString dispatchTime;          // wxpg_date, "yyyy-MM-dd hh:mm:ss" or empty
    QString completionTime;        // wxwg_date
    QString progress;              // dxwxjd
};

// hours x rate, rounded to cents halves away from zero.
Decimal labourAmount(Decimal hours, Decimal rate);
// The row's amount after its hours or rate were changed: an empty rate takes
// the order's rate first. No hours: amount 0.
void recomputeLabour(Item& item, Decimal orderRate);
// "重置工时": every row gets the order's rate and the unrounded product.
void resetLabour(QList<Item>& items, Decimal orderRate);

struct Header {
    QString wx_no;    // shown while editing; a new order's number is drawn at saving
    QString wx_date;  // reception time "yyyy-MM-dd hh:mm:ss"
    QString cpcode, vincode, fdjcode, wxcolor, model, pinpai;
    QString khcode, khmc, kaddress, kpostalcode, lxr1, lxphone1;
    QString yxyl, motorman, papercode, flmc, ywflmc, sfbzmc;
    Decimal gsfl;  // the order's labour rate, from its charge standard
    QString recname, ywname;
    QString sclc;                  // last mileage, as shown
    QString bclc;                  // this mileage, as typed (a whole number to save)
    bool modifiedVehicle = false;  // gzbj
    bool rework = false;           // wxzt 返修 / 正常
    QString hy_no;                 // the member card the order is charged to; empty for none
};

struct Totals {
    int items = 0;
    Decimal hours;
    Decimal labour;
};
Totals totals(const QList<Item>& items);

// --- item codes ---

// The next code after the greatest numeric code of the list ("1002" -> 1003);
// 1001 when no code is a whole number. Codes with letters ("XM0012") or
// other text do not count.
int nextItemCode(const QStringList& codes);
// The same over the stored items of an order.
int nextItemCode(const Db& db, const QString& wxNo);

// Codes the items when the grid is left or the order saved. Rows without a
// name are dropped. Every remaining row must have a mechanic and hours,
// otherwise nothing changes and the result names the first such row. On a
// new order every row is numbered from 1001; on an order being modified only
// rows without a code get one, counting on from `next`.
struct CodeResult {
    bool ok = true;
    int failingRow = -1;  // index in the list as given
    QString message;
};
CodeResult assignItemCodes(QList<Item>& items, bool newOrder, int next = 1001);

// --- checks and saving ---

// Plate, customer name, this mileage, driver, category, charge standard and
// at least one item: "* 和维修项目信息为必填项。".
Outcome checkRequired(const Header& header, const QList<Item>& items);

// Stores a new order: the checks, the number drawn under the write lock, the
// header in 在修, the vehicle's mileage, every item 正在修理 with `now` as its
// dispatch time. Gives the number stored.
Posted<QString> saveNew(Database& db, const Header& header, const QList<Item>& items, const QDateTime& now);

// Stores an order opened for modify: header (not its mileage on the
// vehicle, card or progress) and its item set replacing the stored items;
// items that had a dispatch time get `now`, the others keep none. Refused
// unless the order is still 在修.
Outcome saveModified(Database& db, const Header& header, const QList<Item>& items, const QDateTime& now);

// Stores a changed item set of an order (hours, rates, items added or
// removed) without touching the header: allowed while the order is 在修 or
// 竣工 only.
Outcome storeItems(Database& db, const QString& wxNo, const QList<Item>& items);

// --- void ---

// Whether the operator holds the right to void orders (T04).
bool mayVoid(const Db& db, const QString& operatorNumber);
// The parts issued to the order whose net issued quantity is not zero, as
// "code（origin）" texts; empty when everything issued came back.
QStringList partsStillIssued(const Db& db, const QString& wxNo);

enum class VoidFrom {
    OrderScreen,  // the order must hold no items; the stored items stay
    Ledger,       // the order's items are deleted with it
};
// Voids an order in 在修: refused while parts are still issued (and, from
// the order screen, while the screen's item set holds rows).
Outcome voidOrder(Database& db, const QString& wxNo, VoidFrom from, bool screenHasItems = false);

// --- loading, lists and lookups ---

struct Loaded {
    Header header;
    QList<Item> items;
    QString wxjd;
    bool found = false;
};
// A stored order with its items (in stored order). The QQ number is the
// customer's current one.
Loaded load(const Db& db, const QString& wxNo);

// The charge standards, categories, business categories and employees the
// screen's lists offer, in table order.
QStringList chargeStandards(const Db& db);
QStringList categories(const Db& db);
QStringList businessCategories(const Db& db);
QStringList employees(const Db& db);
std::optional<Decimal> standardRate(const Db& db, const QString& sfbzmc);

// The phone shown for a vehicle's owner: the mobile behind one blank when
// there is no fixed line, else the mobile when there is one, else the line.
QString contactPhone(const QString& lxphone1, const QString& handset1);

struct VehicleFilter {
    QString cpcode, fdjcode, vincode, khcode, khmc, lxr1;
};
// Vehicles with their owners matching every filter as a fragment (the
// customer name also matches the owner's pinyin initials).
SqlTable lookupVehicles(const Db& db, const VehicleFilter& filter);
// Fills the header's vehicle and customer fields from a row of
// lookupVehicles(): last mileage = mileage, this mileage = mileage + 1.
void takeVehicle(Header& header, const QVariantMap& row);
// The same from a vehicle the vehicle editor hands over (added or changed
// there), its texts as they are.
void takeVehicle(Header& header, const vehicles::RepairOrderVehicle& vehicle);

// Gives a vehicle without plate (found by VIN and owner) its plate.
Outcome assignPlate(Database& db, const QString& vincode, const QString& khcode, const QString& plate);

// Orders in 在修 to open for modify; filter edttj matches number, plate,
// customer name or the customer's pinyin.
ListQuery openOrdersQuery();
// The same list for orders in any of `states`.
ListQuery ordersQuery(const QList<repair::OrderState>& states);
// Vehicles with their owners (the columns of lookupVehicles), one text
// filter each for plate, engine number, customer code, customer name or
// pinyin, VIN and contact, in plate and VIN order.
ListQuery vehicleQuery();
// The repair-item catalogue; filter edttj matches code, name or pinyin.
ListQuery catalogueQuery();
// Adds a catalogue item; refused for an empty code or name and a code in use.
Outcome addCatalogueItem(Database& db, const QString& code, const QString& name, Decimal hours);
// A catalogue row as an item of an order priced at the given rate.
Item itemFromCatalogue(const QVariantMap& row, Decimal rate);

// Settled orders of a plate, newest first; each with its settlement date
// (js_date from the bill, sy_date from the cashier).
SqlTable settledOrders(const Db& db, const QString& cpcode);
SqlTable storedItems(const Db& db, const QString& wxNo);
SqlTable settledParts(const Db& db, const QString& wxNo);

// The reception slip of a stored order: the template "接待单" with the order
// (frxwxz) and its items (frxwxxm); the labour total in words.
printing::PrintRequest receptionPrint(const Db& db, const QString& wxNo);

}  // namespace repairorder
