#pragma once
// The dialogs that import master data from a spreadsheet ("导入" of the
// vehicle, customer, supplier and parts lists): the path of the file, the
// sample, the import with its progress, and for parts the list of rows the
// catalogue already held, for checking and export. The reading and storing
// is sheetimport's; this gathers the file and shows the outcome.

#include "masterdata/spreadsheet_import.h"

#include <QDialog>
#include <functional>

class ListScreen;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

class SpreadsheetImportDialog : public QDialog {
    Q_OBJECT
public:
    // `imported` runs after a successful import (the calling list queries again).
    SpreadsheetImportDialog(sheetimport::Kind kind, std::function<void()> imported, QWidget* parent = nullptr);

    QTableView* duplicateGrid() const { return m_duplicateGrid; }

private:
    void chooseFile();
    void openSample();
    void runImport();
    void exportDuplicates();
    void showDuplicates(const QList<sheetimport::DuplicatePart>& duplicates);
    void showProgress(int row, int rows);
    QString question() const;

    sheetimport::Kind m_kind;
    std::function<void()> m_imported;
    QLineEdit* m_path = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_importButton = nullptr;
    QGroupBox* m_duplicateGroup = nullptr;
    QTableView* m_duplicateGrid = nullptr;
    QStandardItemModel* m_duplicates = nullptr;
    qint64 m_lastShown = 0;
};

// Turns on a master-data list's "导入" (ToolButton8): it opens the import of
// `kind`, after `before` agreed when one is given, and queries the list
// again after a successful import.
void enableSpreadsheetImport(ListScreen* list, sheetimport::Kind kind, std::function<bool()> before = {});
