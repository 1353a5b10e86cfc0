#pragma once
// The sales and requisition queries: one row per document line with its
// header, filtered by warehouse, document, customer, people, part and a date
// range (both ends included, the date part of the stored date compared). A
// line with a negative quantity belongs to a return. The count and the total
// amount of the rows found are the screens' totals line (querytotals::sums
// over the amount column). Neither query writes anything.
//
// The requisition side reads pjllmx/pjllmxsum; it lists nothing until
// requisitions are posted.

#include "app/list_query.h"
#include "data/database.h"

#include <QDate>

namespace salesquery {

// Sales and sales returns (pjxsmx/pjxsmxsum). Filters: cbck (warehouse
// name, exact), edtdh, edtkh, edtczy, edtywy, edtpjh, edtpjm, edtcd, cbcx,
// cbcxing (fragments), derq1/derq2 (dates).
ListQuery salesQuery();
// Requisitions and their returns (pjllmx/pjllmxsum). Filters: cbck,
// edtlldh, edtwxdh, edtkhmc, edtcph, edtczy, edtllr, edtpjh, edtpjm,
// edtcd, cbcx, cbcxing, derq1/derq2.
ListQuery requisitionQuery();

// The dates must both be given and the start not after the end.
bool validRange(const QDate& from, const QDate& to);
inline const QString missingRange = QStringLiteral("请选择要查询的日期段。");

}  // namespace salesquery
