#pragma once
// The totals row a report table ends with: "合计" in its caption column
// (the first unless another is named) and, under each summed column, the
// sum of the rows above; the other cells stay empty. Builders that add a
// count or figures of their own set those cells in the row they get.

#include "data/sql.h"

namespace totalsrow {

inline const QString caption = QStringLiteral("合计");

// A row of the table's width: the caption in `captionColumn` and the sum of
// each of `summed` over the table's rows.
QVariantList of(const SqlTable& table, const QStringList& summed, int captionColumn = 0);
// Appends that row to the table.
void append(SqlTable& table, const QStringList& summed);
// Whether `row` is a totals row: the caption in `column` (the first column
// when none is named).
bool is(const SqlTable& table, int row, const QString& column = {});

}  // namespace totalsrow
