#pragma once
// Writes the rows of a grid to a minimal Excel worksheet stream (BIFF):
// title rows from the column titles (a title "上|下" gives two title rows),
// then one row per record. Whole numbers become integer cells, other
// numbers floating cells, texts labels in GBK (the stream names its code
// page, so spreadsheet programs outside a Chinese system read them too),
// empty values blanks.
// Records go to the file as they are made, through one text converter per
// sheet, so a long list costs little more than a plain text dump.
// A worksheet holds 65536 rows, title rows included (row numbers are 16
// bits): a longer grid is refused, never wrapped onto its first rows.
// The screens' export (question, progress window, opening the file)
// stands on this; this part needs no window.

#include "data/worksheet_file.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QIODevice;

using BiffExportOptions = WorksheetOptions;

// Rows of a worksheet, title rows included.
inline constexpr int biffSheetRows = 65536;

// One worksheet written record by record. Fields are laid out as the grid
// shows them: the grid's columns in their order, then the other fields of
// the row (0 .. fieldCount-1) without titles.
class BiffWorksheetWriter {
public:
    BiffWorksheetWriter(const QList<GridColumn>& gridColumns, int fieldCount);
    ~BiffWorksheetWriter();
    BiffWorksheetWriter(const BiffWorksheetWriter&) = delete;
    BiffWorksheetWriter& operator=(const BiffWorksheetWriter&) = delete;

    int titleRows() const;
    // The message that refuses `records` records under these titles; the
    // empty text when they fit the sheet.
    QString rowLimitMessage(qsizetype records) const;

    // Writes the stream's head and the title rows to `out` (open for writing).
    bool begin(QIODevice* out);
    // One record: its values by field. False, writing nothing, when the
    // sheet is full; false when the device fails.
    bool writeRecord(const QVariantList& values);
    // The end record; everything reaches the device.
    bool finish();
    int recordsWritten() const;
    // Why the last call failed.
    QString errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The message that refuses the model's rows under the grid's titles (as
// writeBiffWorksheet gives it); empty when they fit. Screens ask before
// any question about the file.
QString biffRowLimitMessage(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns);

// Writes the model's rows to `fileName`. Grid columns come first in their
// order; model columns that are not grid columns follow without titles.
// Returns false with a reason when the rows do not fit a sheet (nothing is
// written then) or the file cannot be written (an existing file stays).
bool writeBiffWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns, const QString& fileName,
                        QString* error, const BiffExportOptions& options = {});

// The worksheet stream as a file of the shared interface.
std::unique_ptr<WorksheetFile> biffWorksheetFile(const QList<GridColumn>& gridColumns, int fieldCount);

// The bytes alone (for tests and for writing elsewhere); empty when the
// rows do not fit a sheet.
QByteArray biffWorksheetBytes(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                              const BiffExportOptions& options = {});
