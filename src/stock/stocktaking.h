#pragma once
// Stocktaking and stock correction. The count sheet lists the stock rows of
// one warehouse (those holding 0 as well) with an empty count column; it
// writes nothing. A difference found by counting is posted one stock row at
// a time as a correction: the row's quantity becomes the counted value
// through the stock service, and a record goes to kcxz (quantity before and
// after, the part's own name, series and model, the reason), which the
// correction list and the in/out summaries read.

#include "app/list_query.h"
#include "app/query_totals.h"
#include "data/database.h"
#include "data/money.h"
#include "data/outcome.h"
#include "reports/print_data.h"

#include <QDateTime>

namespace stocktaking {

// --- the count sheet ---

// The stock rows of a warehouse (filter cbck, by name; required) and the
// like-matched series (cbcx) and model (cbcxing), with an empty pds column.
ListQuery countSheetQuery();
QueryTotals countSheetTotals();  // "配件记录数共计：12 条。"
// The print of the count sheet: template "盘点表", the rows as the stocktaking
// data set, the warehouse, series and model as texts.
printing::PrintRequest countSheetPrint(const SqlTable& rows, const QString& warehouse, const QString& series,
                                       const QString& model);

// --- correction ---

// The one stock row of the part in the warehouse, with its catalogue texts.
struct StockRow {
    int kfcode = 0;
    QString pjcode, parea, pjname, chexi, chexing;
    double qty = 0;
};
// Refused unless exactly one row is found (a part with two cost layers in
// the warehouse cannot be corrected as one).
Posted<StockRow> stockRow(const Db& db, int kfcode, const QString& pjcode, const QString& parea);
inline const QString chooseFirst = QStringLiteral("请首先在配件编号处查询后，再进行此操作。");

// The rows the part picker offers: the warehouse's stock rows whose code
// holds the search text (edtpjh).
ListQuery partPickerQuery(int kfcode);

struct Correction {
    QString number;  // "yyyyMMddhhmmss" of the moment the dialog opened
    int kfcode = 0;
    QString pjcode, parea;
    QString counted;  // the new quantity as typed
    QString remark;
};
// Sets the stock row's quantity to the counted value and records the
// correction, in one posting. The quantity before is the one replaced
// (read under the lock), so the record always accounts for the change made.
// Refusals: "修正值、说明不能空。", a value that is no number or negative
// ("修正失败，请检查输入信息。"), a row no longer single (chooseFirst).
Outcome correct(Database& db, const Correction& correction, const QDateTime& now);

// Past corrections: warehouse cbck (by name; required), fragments of code
// (edtpjh), name (edtpjm) and origin (edtcd), the date range derq1-derq2
// (both days included).
ListQuery correctionsQuery();

}  // namespace stocktaking
