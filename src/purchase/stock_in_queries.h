#pragma once
// The stock-in and return query: the lines of posted stock-ins and returns
// to supplier (a return's lines carry negative quantities and amounts), with
// their header's supplier, date, purchaser, operator and warehouse. Pending
// stock-ins made from purchase orders (rkjd 1) are neither listed nor
// counted. Filters: document number (edtdh), warehouse (cbck), series
// (cbcx), model (cbcxing), supplier (edtgys), part code (edtpjh) and name
// (edtpjm), origin (cbcd), purchaser (edtcgy), operator (edtczy) as
// fragments, and the stock-in dates (derq1/derq2, both days included). A
// filter left empty adds no condition, so lines without a series are
// listed too.

#include "app/list_query.h"
#include "app/query_totals.h"

namespace stockin {

ListQuery lineQuery();
// "记录数：N 条，总金额：X。" over every listed line.
QueryTotals lineTotals();

}  // namespace stockin
