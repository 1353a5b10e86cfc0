#pragma once
// The customer register (khinfo): codes, the unique-name rule, the list and
// picker searches, creating, editing and deleting a customer. Screens gather
// the fields into a CustomerDraft and show the Outcome's message.

#include "app/form_fields.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace customers {

// Every text is trimmed before it is tested or stored.
struct CustomerDraft {
    QString khcode, khmc, handset1, kaddress, lxphone1, kpostalcode, lxr1, bankcode, khbank, taxcode, kpaddress, email,
        khremark, qqcode;
    QString huiy = QStringLiteral("否");
};

// The customer's fields: the editor lays its entries out from them and fills
// its draft from them, and create and update bind the draft's texts through
// them.
const QList<DraftField<CustomerDraft>>& fields();

// Messages the customer screens show.
namespace msg {
inline QString emptyCodeOrName() { return QStringLiteral("编号，名称不能为空。"); }
inline QString nameExists() { return QStringLiteral("客户名称已存在。"); }
inline QString deleteFailed() { return QStringLiteral("删除失败。"); }
inline QString hasVehicles() { return QStringLiteral("此客户还有车辆信息，不能删除。请先删除或转移其车辆。"); }
inline QString hasCards() { return QStringLiteral("此客户还有会员卡，不能删除。"); }
inline QString hasDocuments() { return QStringLiteral("此客户存在业务单据，不能删除。"); }
inline QString hasBalance() { return QStringLiteral("此客户存在未结清的应收款，不能删除。"); }
inline QString notFound() { return QStringLiteral("客户编号不存在，此客户信息可能已被其他操作员删除。"); }
inline QString createFailed() { return QStringLiteral("新增失败。"); }
inline QString updateFailed() { return QStringLiteral("修改失败。"); }
}  // namespace msg

// The mobile, phone/fax, postcode, e-mail and QQ fields each hold what such
// a field can: the first one that does not gives a message naming it.
Outcome checkContactFields(const CustomerDraft& draft);

// "KH_" + local date and time "yyyymmddhhmmss" (17 characters).
QString newCustomerCode(const QDateTime& now);

// Mnemonic code stored in khpinyin: pinyin initials of the trimmed name.
QString mnemonicOf(const QString& name);

// True when another customer (not the one with excludeCode) has this trimmed name.
bool nameTaken(const Db& db, const QString& name, const QString& excludeCode = {});

// Creates the customer (creating modes) or updates it (editing modes), with
// the checks made under the write lock. register_date becomes `today`;
// khpinyin is recomputed; khysk is 0 on creation. Both give the customer's
// code as written.
Posted<QString> createCustomer(Database& db, const CustomerDraft& draft, const QDate& today);
Posted<QString> updateCustomer(Database& db, const CustomerDraft& draft, const QDate& today);

// Refuses while the customer still has vehicles, documents or an open
// receivable; otherwise deletes it.
Outcome deleteCustomer(Database& db, const QString& khcode);
// The reason a customer cannot be deleted, or an empty text when it can.
QString deleteRefusal(const Db& db, const QString& khcode);

// The customer list: name fragment (edtkhm, also matched against the pinyin
// initials), contact fragment (edtlxr), address fragment (edtdz); every
// fragment literal; in code order.
ListQuery listQuery();
SqlTable search(const Db& db, const QString& name, const QString& contact, const QString& address);
// The picker: the text (edttj) matched against code, name and initials.
ListQuery pickerQuery();
SqlTable pick(const Db& db, const QString& text);
// One customer by code (no rows when absent).
SqlTable byCode(const Db& db, const QString& khcode);
// Customers with exactly this trimmed name.
SqlTable byName(const Db& db, const QString& name);

}  // namespace customers
