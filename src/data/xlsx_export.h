#pragma once
// Writes the rows of a grid to an Office Open XML workbook (.xlsx) of one
// sheet: bold title rows from the column titles (frozen above the data),
// then one row per record. Numbers stay numbers, texts keep every
// character (a phone number or a code stored as text stays text), dates
// and date-times (typed, or texts of the form "yyyy-MM-dd[ hh:mm[:ss]]")
// become date cells with a date format, empty values no cell at all.
// The sheet part streams to a temporary file as records come, so a long
// list needs little memory; the parts are zipped into a file beside the
// target, which replaces the target only when the whole workbook is in it.

#include "data/worksheet_file.h"

#include <memory>

// Rows of a sheet, title rows included.
inline constexpr int xlsxSheetRows = 1048576;

class XlsxWorksheetWriter : public WorksheetFile {
public:
    XlsxWorksheetWriter(const QList<GridColumn>& gridColumns, int fieldCount);
    ~XlsxWorksheetWriter() override;

    QString rowLimitMessage(qsizetype records) const override;
    qsizetype recordLimit() const override;
    bool open(const QString& fileName) override;
    bool writeRecord(const QVariantList& values) override;
    bool commit() override;
    void cancel() override;
    int recordsWritten() const override;
    QString errorString() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A workbook of one sheet: the titles in row 1, then the rows (values by
// column), as the samples of the imports are made.
bool writeTitledSheet(const QString& path, const QStringList& titles, const QList<QVariantList>& rows, QString* error);
