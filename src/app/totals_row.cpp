/*
 * Builds, appends and recognises a report's totals row. Each summed column is added up exactly as
 * Decimal over every row and then stored as a double. Cells that are neither summed nor the
 * caption stay null.
 */
#include "app/totals_row.h"

namespace totalsrow {

QVariantList of(const SqlTable& table, const QStringList& summed, int captionColumn) {
    QVariantList totals(table.columns.size());
    totals[captionColumn] = caption;
    for (const QString& column : summed) {
        Decimal sum;
        for (int r = 0; r < table.rowCount(); ++r)
            sum += table.decimal(r, column);
        totals[table.columnIndex(column)] = sum.toDouble();
    }
    return totals;
}

void append(SqlTable& table, const QStringList& summed) { table.rows << of(table, summed); }

bool is(const SqlTable& table, int row, const QString& column) {
    // A row index outside the table gives false. An empty column name tests the first column.
    return row >= 0 && row < table.rowCount() &&
           table.text(row, column.isEmpty() ? table.columns.value(0) : column) == caption;
}

}  // namespace totalsrow
