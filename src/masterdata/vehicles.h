#pragma once
// The vehicle register (carinfo) and each vehicle's owner in khinfo: the
// list search, the owner lookup by name, adding and changing a vehicle
// together with its owner in one transaction, deleting a vehicle (and,
// when asked, an owner nobody else needs) and changing a plate.

#include "app/form_fields.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/outcome.h"

#include <QDate>
#include <QString>

namespace vehicles {

// The owner fields of the vehicle editor (group "车辆所属用户").
struct OwnerDraft {
    QString khcode, khmc, kpostalcode, kaddress, lxr1, lxphone1, handset1, khremark;
    // "状态：新增": the owner is inserted with the vehicle; otherwise the
    // stored owner is updated from these fields.
    bool isNew = false;
};

struct VehicleDraft {
    QString cpcode, vincode, fdjcode, pinpai, model, wxcolor;
    QString mileage;  // digits ("" counts as 0)
    QString cccode;
    QDate ccDate;  // invalid = empty
    QString motorman, papercode;
    QDate checkDate;
    QString sbmi;  // digits ("" counts as 0)
    QDate sbDate;
    OwnerDraft owner;
};

// The vehicle's fields, in the editor's order, and the owner's: the editor
// lays its entries out from them and fills its draft from them, and adding
// and changing bind the draft's texts and dates through them. The mileages
// are bound as numbers by the posting itself.
const QList<DraftField<VehicleDraft>>& fields();
const QList<DraftField<OwnerDraft>>& ownerFields();

namespace msg {
inline QString emptyFields() { return QStringLiteral("车牌号，编号，名称不能为空。"); }
inline QString plateExists() { return QStringLiteral("此车牌号已存在。"); }
inline QString addFailed() { return QStringLiteral("新增失败。"); }
inline QString vehicleMissing() { return QStringLiteral("此车记录不存在。"); }
inline QString updateFailed() { return QStringLiteral("修改失败。"); }
inline QString deleteMissing() { return QStringLiteral("车牌号不存在，此信息可能已被其他操作员删除。"); }
inline QString deleteFailed() { return QStringLiteral("删除车辆信息 失败。"); }
inline QString ownerMissing() { return QStringLiteral("客户编号不存在，此客户信息可能已被其他操作员删除。"); }
inline QString ownerDeleteFailed() { return QStringLiteral("删除客户信息失败。"); }
inline QString ownerHasOtherVehicles() { return QStringLiteral("此客户还有其他车辆，客户信息未删除。"); }
inline QString emptyPlateForChange() { return QStringLiteral("车牌号为空，不能修改，可在维修接待时录入。"); }
inline QString newPlateEmpty() { return QStringLiteral("车牌号不能为空。"); }
inline QString changeFailed() { return QStringLiteral("更改失败。"); }
inline QString queryFailed() { return QStringLiteral("查询失败。"); }
}  // namespace msg

// A date field whose trimmed text has fewer than 9 characters is empty.
QDate dateFieldValue(const QString& text, const QDate& date);
// A mileage field's value as a number's text ("035000" is "35000"), "0"
// when empty. The save refuses anything but digits up to
// fieldrules::maxMileage first (Kind::Mileage).
QString mileageText(const QString& text);

// The vehicle list: plate, owner name (or its pinyin initials), VIN and
// driver fragments, each matched literally.
ListQuery listQuery();
SqlTable search(const Db& db, const QString& plate, const QString& owner, const QString& vin, const QString& driver);

// One vehicle with its owner's columns, by exact trimmed plate.
SqlTable withOwner(const Db& db, const QString& plate);

// Owner lookup by the trimmed name typed into edtkhmc.
enum class OwnerMatch { None, One, Many };
struct OwnerLookup {
    OwnerMatch match = OwnerMatch::None;
    SqlTable rows;
};
OwnerLookup lookupOwner(const Db& db, const QString& name);

// Adding and changing both refuse an owner postcode, phone or mobile that
// such a field cannot hold, with a message naming the field.
// Adds the vehicle (and a new owner) in one transaction. A stored owner
// that is no longer on file (another workstation deleted it) refuses the
// save: "新增失败。" + msg::ownerMissing().
Outcome addVehicle(Database& db, const VehicleDraft& draft);
// Changes the vehicle and updates (or, when new, inserts) its owner in one
// transaction (a database failure: msg::updateFailed(); its text goes to the log).
// A vehicle or stored owner no longer on file refuses the save and writes
// nothing (msg::vehicleMissing(), "修改失败。" + msg::ownerMissing()).
Outcome updateVehicle(Database& db, const VehicleDraft& draft);

// Deletes the vehicle with this plate.
Outcome deleteVehicle(Database& db, const QString& plate);
// Deletes the owner after its vehicle was deleted: refused while another
// vehicle, a document or an open receivable still needs the customer.
Outcome deleteOwner(Database& db, const QString& khcode);

// Re-plates the vehicle: the new plate must be non-empty and unused.
Outcome changePlate(Database& db, const QString& oldPlate, const QString& newPlate, const QString& ownerCode);

// The contact phone handed to a repair order: with an empty phone, a blank
// followed by the mobile; otherwise the mobile when there is one, else the phone.
QString repairContactPhone(const QString& phone, const QString& mobile);

// What the vehicle editor hands to the repair order it was opened from.
struct RepairOrderVehicle {
    QString cpcode, vincode, fdjcode, wxcolor, model, pinpai;
    QString khcode, khmc, kaddress, kpostalcode, lxr1, lxphone1;
    QString previousMileage;  // edtsclc
    QString currentMileage;   // edtbclc
};
// adding: after "增加" (modes WXD, WXDXZ); otherwise after "确定" (WXDXG).
RepairOrderVehicle handOverToRepairOrder(const VehicleDraft& draft, bool adding);

// The owner code stored with a vehicle (empty when the plate is unknown).
QString storedOwnerCode(const Db& db, const QString& plate);

}  // namespace vehicles
