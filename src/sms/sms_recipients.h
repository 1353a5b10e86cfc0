#pragma once
// Who a bulk text goes to: customers with a vehicle, found by name and
// contact person, or numbers read from a file (a spreadsheet with the
// columns 客户名称/联系人/联系电话/联系手机, or plain text holding mobile
// numbers); and the pick-up reminder of a finished repair order.

#include "data/database.h"
#include "data/outcome.h"
#include "sms/sms_gateway.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace sms {

struct Recipient {
    QString khmc, lxr1, lxphone1, handset1;
};

// Customers with a vehicle whose name and contact contain the fragments;
// a customer is listed once per vehicle, as the workshop looks them up.
QList<Recipient> findRecipients(const Db& db, const QString& customer, const QString& contact);

// Recipients read from a file; a refusal says why and nothing is read.
Posted<QList<Recipient>> readRecipients(const QString& path);

// The numbers a send goes to: each recipient's number (mobileOf), each
// number once, in list order.
QStringList numbersOf(const QList<Recipient>& recipients);

// The reminder of an order to come and fetch the vehicle: the template
// (the system's when none is saved) filled with the order's customer and
// plate and signed; sent to the order's contact number through the
// notification product after a balance check; the order's dxdate set.
Outcome remindPickUp(Database& db, Gateway& gateway, const Settings& settings, const QString& wxNo,
                     const QDateTime& now);
// The reminder text of an order as it is sent.
QString pickUpText(const Settings& settings, const QString& customer, const QString& plate);

}  // namespace sms
