#pragma once
// Writes the rows of a grid to a minimal Excel worksheet stream (BIFF):
// title rows from the column titles (a title "上|下" gives two title rows),
// then one row per record. Whole numbers become integer cells, other
// numbers floating cells, texts labels in GBK (the stream names its code
// page, so spreadsheet programs outside a Chinese system read them too),
// empty values blanks.
// The screens' export (question, progress window, opening the file)
// stands on this; this part needs no window.

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <functional>

struct GridColumn {
    int field = 0;        // column of the model
    QString title;        // grid title; "|" separates title rows
    bool visible = true;  // hidden grid columns are written as blanks
};

struct BiffExportOptions {
    // Called after each record with the record's number (1-based).
    std::function<void(int)> progress;
};

// Writes the model's rows to `fileName`. Grid columns come first in their
// order; model columns that are not grid columns follow without titles.
// Returns false with a reason when the file cannot be written.
bool writeBiffWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                        const QString& fileName, QString* error, const BiffExportOptions& options = {});

// The bytes alone (for tests and for writing elsewhere).
QByteArray biffWorksheetBytes(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns,
                              const BiffExportOptions& options = {});
