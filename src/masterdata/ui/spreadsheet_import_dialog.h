#pragma once
// The dialogs that import master data from a spreadsheet ("导入" of the
// vehicle, customer, supplier and parts lists), on the kit's sheet-import
// dialog; the parts dialog also lists the rows the catalogue already held,
// for checking and export. The reading and storing is sheetimport's.

#include "app/ui/sheet_import_dialog.h"
#include "masterdata/spreadsheet_import.h"

#include <functional>

class ListScreen;
class QGroupBox;
class QStandardItemModel;
class QTableView;

class SpreadsheetImportDialog : public SheetImportDialog {
    Q_OBJECT
public:
    // `imported` runs after a successful import (the calling list queries again).
    SpreadsheetImportDialog(sheetimport::Kind kind, std::function<void()> imported, QWidget* parent = nullptr);

    QTableView* duplicateGrid() const { return m_duplicateGrid; }

private:
    Outcome importSheet(const spreadsheet::Sheet& sheet, const SheetImportProgress& progress);
    bool showDuplicates();
    void exportDuplicates();

    sheetimport::Kind m_kind;
    std::function<void()> m_imported;
    QList<sheetimport::DuplicatePart> m_found;
    QGroupBox* m_duplicateGroup = nullptr;
    QTableView* m_duplicateGrid = nullptr;
    QStandardItemModel* m_duplicates = nullptr;
};

// Turns on a master-data list's "导入" (ToolButton8): it opens the import of
// `kind`, after `before` agreed when one is given, and queries the list
// again after a successful import.
void enableSpreadsheetImport(ListScreen* list, sheetimport::Kind kind, std::function<bool()> before = {});
