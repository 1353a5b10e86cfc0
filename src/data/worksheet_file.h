#pragma once
// A grid written to a spreadsheet file record by record. Two kinds of file
// stand behind one interface: the Office Open XML workbook (.xlsx), which
// holds a million rows, and the legacy worksheet stream (.xls), which holds
// 65536. The file's name chooses: ".xlsx" gives the first, anything else
// the second. Either file replaces an existing one only when every record
// reached it. The screens' export stands on this; it needs no window.

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct GridColumn {
    int field = 0;        // column of the model
    QString title;        // grid title; "|" separates title rows
    bool visible = true;  // hidden grid columns are written as blanks
};

// Fields in sheet order: the grid's columns in their order, then the other
// fields of the row (0 .. fieldCount-1) without titles. A title "上|下"
// gives two title rows; a column whose title holds "*****" is hidden.
struct SheetLayout {
    SheetLayout(const QList<GridColumn>& gridColumns, int fieldCount);
    QList<GridColumn> fields;
    QList<bool> titled;
    QList<QStringList> parts;
    int titleRows = 0;
};

struct WorksheetOptions {
    // Called every few hundred records and after the last one with the
    // number of records written so far.
    std::function<void(int)> progress;
};

class WorksheetFile {
public:
    virtual ~WorksheetFile() = default;
    // The message that refuses `records` records under these titles; the
    // empty text when they fit the sheet.
    virtual QString rowLimitMessage(qsizetype records) const = 0;
    // The most records a sheet takes under these titles.
    virtual qsizetype recordLimit() const = 0;
    // Starts the file (nothing replaces an existing one yet) and writes the
    // title rows.
    virtual bool open(const QString& fileName) = 0;
    // One record: its values by field. False when the sheet is full or the
    // file fails.
    virtual bool writeRecord(const QVariantList& values) = 0;
    // Ends the file and puts it in place of any existing one.
    virtual bool commit() = 0;
    // Drops what was written; an existing file stays.
    virtual void cancel() = 0;
    virtual int recordsWritten() const = 0;
    virtual QString errorString() const = 0;
};

bool isXlsxName(const QString& fileName);
std::unique_ptr<WorksheetFile> worksheetFileFor(const QString& fileName, const QList<GridColumn>& gridColumns,
                                                int fieldCount);

// The model's rows (EditRole) written to `fileName`, of the kind its name
// says. False with a reason when the rows do not fit a sheet (nothing is
// written then) or the file cannot be written (an existing file stays).
bool writeWorksheet(const QAbstractItemModel& model, const QList<GridColumn>& gridColumns, const QString& fileName,
                    QString* error, const WorksheetOptions& options = {});
// The same into a given kind of file.
bool writeWorksheet(const QAbstractItemModel& model, WorksheetFile& sheet, const QString& fileName, QString* error,
                    const WorksheetOptions& options = {});
