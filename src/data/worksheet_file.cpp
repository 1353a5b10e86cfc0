/*
 * Writes a model's rows to a spreadsheet file. SheetLayout puts the grid's columns in order and
 * appends the model's remaining fields untitled. worksheetFileFor picks the writer from the file
 * name. writeWorksheet checks the row limit, opens the file, writes each record's EditRole values,
 * reports progress and commits. It cancels after a failed open or write, so an existing file stays
 * in place.
 */
#include "data/worksheet_file.h"

#include "data/biff_export.h"
#include "data/xlsx_export.h"

SheetLayout::SheetLayout(const QList<GridColumn>& gridColumns, int fieldCount) {
    // A negative field count is treated as zero.
    QList<bool> inGrid(std::max(fieldCount, 0), false);
    for (GridColumn c : gridColumns) {
        // Grid columns that name a field outside the model are dropped.
        if (c.field < 0 || c.field >= fieldCount)
            continue;
        // `c` is a copy, so hiding a column here leaves the caller's list unchanged.
        if (c.title.contains(QStringLiteral("*****")))
            c.visible = false;
        inGrid[c.field] = true;
        fields << c;
        titled << c.visible;
    }
    // Fields the grid does not show follow in field order, without titles.
    for (int f = 0; f < fieldCount; ++f) {
        if (!inGrid[f]) {
            fields << GridColumn{f, QString(), true};
            titled << false;
        }
    }
    // Each visible grid column's title parts stand above its own data
    // column, so a hidden column never shifts the titles off their data.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        parts << (titled[i] ? fields[i].title.split(QLatin1Char('|')) : QStringList());
        // For example, titles "上|下" and "金额" give two title rows.
        titleRows = std::max(titleRows, int(parts.last().size()));
    }
}

namespace {

constexpr int progressStep = 256;

}  // namespace

bool isXlsxName(const QString& fileName) { return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive); }

std::unique_ptr<WorksheetFile> worksheetFileFor(const QString& fileName, const QList<GridColumn>& gridColumns,
                                                int fieldCount) {
    if (isXlsxName(fileName))
        return std::make_unique<XlsxWorksheetWriter>(gridColumns, fieldCount);
    return biffWorksheetFile(gridColumns, fieldCount);
}

bool writeWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns, const QString& fileName,
                    QString* error, const WorksheetOptions& options) {
    // The writer is built for the model's own column count and lives until this call returns.
    return writeWorksheet(model, *worksheetFileFor(fileName, gridColumns, model.columnCount()), fileName, error,
                          options);
}

bool writeWorksheet(const QAbstractItemModel& model, WorksheetFile& sheet, const QString& fileName, QString* error,
                    const WorksheetOptions& options) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int records = model.rowCount();
    // The limit is checked before opening, so an export that is too long writes nothing.
    const QString tooLong = sheet.rowLimitMessage(records);
    if (!tooLong.isEmpty())
        return fail(tooLong);
    if (!sheet.open(fileName)) {
        sheet.cancel();
        return fail(sheet.errorString());
    }
    const int fieldCount = model.columnCount();
    QVariantList values(fieldCount);
    for (int record = 0; record < records; ++record) {
        // Raw values are written rather than display text, so numbers and dates keep their types.
        for (int f = 0; f < fieldCount; ++f)
            values[f] = model.data(model.index(record, f), Qt::EditRole);
        if (!sheet.writeRecord(values)) {
            sheet.cancel();
            return fail(sheet.errorString());
        }
        if (options.progress && (record + 1) % progressStep == 0)
            options.progress(record + 1);
    }
    // With 600 records, progress reports 256, 512 and then 600. With 512 the loop's last report is
    // already the total, and with no records there is no report.
    if (options.progress && records % progressStep != 0)
        options.progress(records);
    if (!sheet.commit())
        return fail(sheet.errorString());
    return true;
}
