#pragma once
// Customer care around the repair orders: follow-up visits of settled orders
// (ureturn), appointments (useryy) and complaints (userts), the lists they
// are made from, and the service reminder of vehicles due for their next
// service. A settled order waits for its follow-up while wx_receive.hfbj is
// 1; the follow-up sets it back to 0. Mileages are stored as text on the
// order (bclc) and are always compared here as whole numbers.

#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace care {

namespace msg {
inline QString satisfied() { return QStringLiteral("满意"); }
inline QString dissatisfied() { return QStringLiteral("不满意"); }
inline QString allMileages() { return QStringLiteral("全部"); }
inline QString followUpFailed() { return QStringLiteral("数据提交失败。"); }
inline QString complaintFailed() { return QStringLiteral("提交失败。"); }
inline QString handlingFailed() { return QStringLiteral("处理失败。"); }
inline QString visitorRequired() { return QStringLiteral("回访人不能为空。"); }
inline QString appointmentRequired() { return QStringLiteral("预约内容、预约人、预约来站日期不能空。"); }
inline QString complaintRequired() { return QStringLiteral("请选择车辆并输入投诉内容。"); }
inline QString planRequired() { return QStringLiteral("请输入处理方案。"); }
inline QString pickVehicle() { return QStringLiteral("请点击车牌号旁的按钮选择车辆。"); }
inline QString orderGone() { return QStringLiteral("该维修单已回访或不存在。"); }
inline QString alreadyHandled() { return QStringLiteral("该投诉已处理。"); }
}  // namespace msg

// ------------------------------------------------------------ follow-ups

// The service interval in kilometres (softcheck.bylc; 0 when unset).
int serviceInterval(const Db& db);
// The mileage entries of the follow-up list: "全部", then each service
// mileage (bylc.lc) as a whole number in the stored order.
QStringList mileageChoices(const Db& db);

// The band of mileages a mileage entry stands for: "全部" every mileage,
// a mileage m the band above m minus the service interval up to m (so the
// bands of neighbouring entries do not overlap).
struct MileageBand {
    qint64 from = 0;
    qint64 to = 999999999;
};
MileageBand bandOf(const QString& entry, int interval);

// Settled orders waiting for their follow-up (hfbj = 1) with their
// settlement date and amount; the mileage `lcs` as a number. Filters:
// edtcph plate, edtkhmc customer, edtdph VIN (fragments), derq1..derq2
// settlement date, cblc mileage entry (the band of bandOf with `interval`).
ListQuery followUpQuery(int interval);
// "需回访用户：n 个。"
QueryTotals followUpTotals(int interval);

// Whether a settled order's row is overdue for its call: settled more than
// three days before `now`.
bool followUpOverdue(const QVariant& settledAt, const QDateTime& now);

struct FollowUpDraft {
    QString wxNo;
    QString visitor;  // hfr
    QString opinion;  // khyj
    QString content;  // hfnr
    QString result;   // hfjg
    QString satisfaction;
    QDateTime openedAt;
};

// What a follow-up needs before it is stored: a visitor. The dialog asks it
// before its question, the posting again.
Outcome checkFollowUp(const FollowUpDraft& d);

// Stores the follow-up of an order waiting for one and takes the order off
// the follow-up list, in one posting; the vehicle and customer come from
// the stored order. Returns the follow-up number.
Posted<QString> completeFollowUp(Database& db, const FollowUpDraft& d);

// ---------------------------------------------------------- appointments

struct AppointmentDraft {
    QString khcode;  // from the picked vehicle or the followed-up order; required
    QString plate, model, customer, contact, phone;
    QString content;  // yynr
    QString booker;   // yyr
    QDate arrival;    // dz_date
    QDateTime openedAt;
    QString followUpNo;  // hf_no: an appointment made from a follow-up
    QString wxNo;        // its order
};

// What an appointment needs: its content, booker and a valid arrival date,
// then a vehicle picked with its customer.
Outcome checkAppointment(const AppointmentDraft& d);

// Stores the appointment; made from a follow-up, it marks that follow-up
// as answered (hfbj = 0, yy_no). Returns the appointment number.
Posted<QString> makeAppointment(Database& db, const AppointmentDraft& d);

// Appointments. Filters: edtyydh number, edtkhmc customer, edtcph plate,
// derq1..derq2 appointment date.
// An appointment counts as arrived (sjdz_date) with the first repair order
// of its vehicle received on or after the day it was booked.
ListQuery appointmentQuery();
// "预约客户：n 个，其中到站客户：a 个，未到站客户：b 个"
QueryTotals appointmentTotals();
// Vehicles with their owners, for the appointment picker; filter edtcph.
ListQuery vehiclePickerQuery();

// Vehicles due for their next service: the vehicle's mileage reached its
// last settled service's mileage plus `interval`, or that service was
// settled before `lastBefore`. Vehicles never serviced count from 0 km.
// Columns of the vehicle and owner, last_date, last_lc, next_lc, reason.
// Filters: edtcph plate, edtkhmc customer.
ListQuery serviceDueQuery(int interval, const QDate& lastBefore);

// ------------------------------------------------------------ complaints

struct ComplaintDraft {
    QString khcode;  // from the picked order; required
    QString wxNo;    // the picked order
    QString content;
    QString complainedAt;  // ts_date as typed
    QString plate;         // the plate shown; only the check reads it
};

// What a complaint needs: its content and a picked order. Without content,
// or with neither a plate nor an order, it asks for both; a plate typed but
// no order picked asks for the pick.
Outcome checkComplaint(const ComplaintDraft& d);

// Stores a complaint about a settled order, the vehicle, customer and
// order details copied from the stored order. Returns the complaint number.
Posted<QString> enterComplaint(Database& db, const ComplaintDraft& d);

struct HandlingDraft {
    QString tsNo;
    QString plan;
    QString remark;
    QDate handledOn;
};
// What a handling needs: its plan.
Outcome checkHandling(const HandlingDraft& d);
// Closes an open complaint with its handling; a handled complaint stays as it is.
Outcome handleComplaint(Database& db, const HandlingDraft& d);

// Complaints. Filters: edttsdh number, edtcph plate, edtkhmc customer,
// derq1..derq2 complaint date, chc only open complaints.
ListQuery complaintQuery();
// Settled orders of a vehicle, for the complaint picker; filter edtcph.
ListQuery complaintOrderQuery();
// "投诉客户：n 个，其中处理：a 个，未处理：b 个。"
QueryTotals complaintTotals();

// The labour items and the settled parts of an order, as the dialogs show them.
SqlTable orderItems(const Db& db, const QString& wxNo);
SqlTable orderParts(const Db& db, const QString& wxNo);

}  // namespace care
