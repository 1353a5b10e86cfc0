#pragma once
// The dialog every spreadsheet import stands on: instructions with a link
// to the sample workbook in the program folder, the file's path (read-only)
// with "选择", "确定导入" and "取消返回", and a progress bar with its text
// while the import runs. The description says what is asked first, what
// the import does with the sheet, and whether the dialog closes after a
// success; the reading and storing are plain logic:
//
//   SheetImportSetup s;
//   s.objectName = "TJB_khdrFrm"; s.title = "客户信息导入";
//   s.instructions = {"1、...", "3、...", "4、...", "5、选择编辑完的Excel文件位置："};
//   s.sampleFile = "客户信息导入样式.xlsx";
//   s.confirm = [] { return seams::confirm("import.confirm", "...确定导入吗？", "警告", MessageIcon::Warning); };
//   s.run = [](const spreadsheet::Sheet& sheet, const SheetImportProgress& progress) {
//       return sheetimport::importSheet(dm(), ..., sheet, now, progress); };
//
// A file the reader refuses is reported with the reader's reason; the
// dialog stays open after a refusal.

#include "data/outcome.h"
#include "data/spreadsheet_reader.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

using SheetImportProgress = std::function<void(int row, int rows)>;

struct SheetImportSetup {
    QString objectName;
    QString title;
    // The instruction lines; the second line, with the sample link, is the
    // dialog's own and goes after the first.
    QStringList instructions;
    QString sampleFile;  // in the program folder
    QString chooseName = QStringLiteral("btnChoose");
    QString importName = QStringLiteral("btnImport");
    QString cancelName = QStringLiteral("btnCancel");
    // Asked before anything else; false ends the import. Empty: nothing asked.
    std::function<bool()> confirm;
    // Imports the sheet's rows; the outcome's message is shown.
    std::function<Outcome(const spreadsheet::Sheet& sheet, const SheetImportProgress& progress)> run;
    // After a success: whether the dialog closes (default: it does).
    std::function<bool()> closeAfterSuccess;
    int width = 600;
    int height = 255;
};

class SheetImportDialog : public QDialog {
    Q_OBJECT
public:
    SheetImportDialog(SheetImportSetup setup, QWidget* parent = nullptr);

    QString path() const;

protected:
    // Where a subclass adds what it shows under the buttons.
    QVBoxLayout* body() const { return m_body; }

private:
    void chooseFile();
    void openSample();
    void runImport();
    void showProgress(int row, int rows);

    SheetImportSetup m_setup;
    QVBoxLayout* m_body;
    QLineEdit* m_path;
    QProgressBar* m_bar;
    QLabel* m_progressText;
    QPushButton* m_importButton;
    qint64 m_lastShown = 0;
};
