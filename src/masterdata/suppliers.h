#pragma once
// Suppliers (gysinfo): the list query, new supplier codes and the create,
// update and delete rules the supplier list and editor use. The stock-in and
// purchase-order screens create suppliers through the same functions.

#include "app/form_fields.h"
#include "app/list_query.h"
#include "data/database.h"
#include "data/outcome.h"

#include <QDateTime>

namespace suppliers {

// A supplier as the editor gathers it; every text is trimmed before it is
// tested or stored.
struct SupplierDraft {
    QString gcode, gname, gcity, gpostalcode, gaddress, gfax, glxr, glxphone, ghandset, gbankcode, qqcode, gkhbank,
        gtax, gemail, gremark, gweb;
    QString ywlx = QStringLiteral("存在");
};

// The supplier's fields: the editor lays its entries out from them and fills
// its draft from them, and create and update bind the draft's texts through
// them.
const QList<DraftField<SupplierDraft>>& fields();

// "GYS_" + local date and time "yyyyMMddhhmmss".
QString newCode(const QDateTime& now);

// The list: name or mnemonic like edtgys, contact like edtlxr, address like edtdz.
ListQuery listQuery();

enum class NewCheck {
    Name,  // the list and stock-in: the name must be new
    Code   // the purchase order: only the code must be new
};
// Creates a supplier: code and name required ("编号，名称不能为空。"), the
// postcode, fax, phone, mobile, QQ and e-mail fields each holding what such
// a field can (a message naming the field otherwise), the check of the caller ("供应商名称已存在。"), a code already
// taken
// ("编号重复。"), checked under the write lock; "新增失败。" on a database
// failure. Payable starts at 0. Gives the code written.
Posted<QString> create(Database& db, const SupplierDraft& draft, NewCheck check = NewCheck::Name);
// Updates the supplier of draft.gcode: the same emptiness rule; another
// supplier with the name: "供应商名称已存在。"; "修改失败。" on failure or
// when the supplier is gone.
Posted<QString> update(Database& db, const SupplierDraft& draft);

// What still refers to a supplier: stock-ins, purchase orders, payable lines.
struct References {
    int documents = 0;         // stock-in / return and purchase-order documents
    bool openPayable = false;  // an unsettled payable line or a payable balance
    bool any() const { return documents > 0 || openPayable; }
};
References references(const Db& db, const QString& code);
inline const QString deleteQuestion = QStringLiteral("确定删除当前记录吗？");
inline const QString referencedDeleteQuestion =
    QStringLiteral("此供应商已有进货、采购单据或未结清的应付款，删除后将影响以往数据的查询，\r\r确定删除当前记录吗？");
// Deletes the supplier ("删除失败。" on failure; a supplier already gone is
// reported).
Outcome remove(Database& db, const QString& code);
}  // namespace suppliers
