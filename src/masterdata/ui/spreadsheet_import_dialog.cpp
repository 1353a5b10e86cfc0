/*
 * Builds the master-data import dialogs on top of SheetImportDialog and wires each list's import
 * button to open one. setupOf picks the object name, title, instruction lines and, for every kind
 * but parts, a warning confirmation; the constructor adds the run and closeAfterSuccess callbacks.
 * importSheet hands the reading and storing to sheetimport, keeps the duplicate parts it reports
 * and calls the caller's imported callback. For parts, closeAfterSuccess asks showDuplicates,
 * which fills a hidden grid and makes the dialog taller when duplicates exist; exportDuplicates
 * saves that grid.
 */
#include "masterdata/ui/spreadsheet_import_dialog.h"

#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/seams.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using sheetimport::Kind;

namespace {

// Height of the dialog once the duplicates grid is shown; the width stays as it was.
constexpr int tallHeight = 508;

// Fills only the kind-specific part of the setup; the run and closeAfterSuccess callbacks are
// added by the constructor because they need the dialog itself.
SheetImportSetup setupOf(Kind kind) {
    SheetImportSetup s;
    s.sampleFile = sheetimport::sampleFileName(kind);
    const QString first = QStringLiteral("1、要导入的信息文件必须为Excel电子表格格式。");
    // The third line says how the rows are read.
    const QString third = QStringLiteral("3、第一行为列标题，不导入；从第二行起逐行导入，遇到关键列为空的行即停止。");
    const QString last = QStringLiteral("5、选择编辑完的Excel文件位置：");
    // Stays empty for parts, so that kind gets no confirm callback.
    QString question;
    switch (kind) {
    case Kind::Vehicles:
        s.objectName = QStringLiteral("TJB_cardrFrm");
        s.title = QStringLiteral("车辆信息导入");
        s.instructions = {first, third, QStringLiteral("4、除客户名称外，其它信息可为空。"), last};
        question = QStringLiteral(
            "车辆信息导入，编号为自编号方式，不进行重复记录验证，\r\r客户名称为空的信息不导入，确定导入吗？");
        break;
    case Kind::Customers:
        s.objectName = QStringLiteral("TJB_khdrFrm");
        s.title = QStringLiteral("客户信息导入");
        s.instructions = {first, third, QStringLiteral("4、除客户名称外，其它信息可为空。"), last};
        question = QStringLiteral(
            "客户信息导入，编号为自编号方式，不进行重复记录验证，\r\r客户名称为空的信息不导入，确定导入吗？");
        break;
    case Kind::Suppliers:
        s.objectName = QStringLiteral("TJB_gysdrFrm");
        s.title = QStringLiteral("供应商信息导入");
        s.instructions = {first, third, QStringLiteral("4、除供应商名称外，其它信息可为空。"), last};
        question = QStringLiteral(
            "供应商信息导入，编号为自编号方式，不进行重复记录验证，\r\r供应商名称为空的信息不导入，确定导入吗？");
        break;
    case Kind::Parts:
        s.objectName = QStringLiteral("TJB_pjdrFrm");
        s.title = QStringLiteral("配件资料导入");
        s.instructions = {QStringLiteral("1、要导入的配件信息文件必须为Excel电子表格格式。"), third,
                          QStringLiteral("4、选择编辑完的Excel文件位置：")};
        break;
    }
    if (!question.isEmpty())
        s.confirm = [question] {
            return seams::confirm(QStringLiteral("import.confirm"), question, QStringLiteral("警告"),
                                  MessageIcon::Warning);
        };
    return s;
}

}  // namespace

// The setup is built in an immediately invoked lambda because the base class needs it complete
// before m_kind and m_imported are set; the callbacks capture this but run only after construction
// has finished.
SpreadsheetImportDialog::SpreadsheetImportDialog(Kind kind, std::function<void()> imported, QWidget* parent)
    : SheetImportDialog(
          [&] {
              SheetImportSetup s = setupOf(kind);
              s.run = [this](const spreadsheet::Sheet& sheet, const SheetImportProgress& progress) {
                  return importSheet(sheet, progress);
              };
              // Returns false when duplicates were shown, so a parts import that found them keeps
              // the dialog open for checking.
              s.closeAfterSuccess = [this] { return !showDuplicates(); };
              return s;
          }(),
          parent),
      m_kind(kind), m_imported(std::move(imported)) {
    // Only the parts import gets the duplicates panel; for the other kinds m_duplicateGroup,
    // m_duplicateGrid and m_duplicates stay null, which showDuplicates and exportDuplicates check
    // before use.
    if (kind != Kind::Parts)
        return;
    m_duplicateGroup = new QGroupBox(QStringLiteral("资料列表"), this);
    m_duplicateGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(m_duplicateGroup);
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("以下配件资料与系统中资料重复，请核对："), this));
    auto* exportLink = new QLabel(QStringLiteral("<a href=\"#\">导出重复资料</a>"), this);
    exportLink->setObjectName(QStringLiteral("lbExportDuplicates"));
    ui::on(exportLink, &QLabel::linkActivated, this, [this] { exportDuplicates(); });
    note->addWidget(exportLink);
    note->addStretch();
    groupLayout->addLayout(note);
    // Three columns matching the code, name and origin that showDuplicates appends for each
    // duplicate.
    m_duplicates = new QStandardItemModel(0, 3, this);
    m_duplicates->setHorizontalHeaderLabels(
        {QStringLiteral("配件编号"), QStringLiteral("配件名称"), QStringLiteral("产地")});
    m_duplicateGrid = new QTableView(m_duplicateGroup);
    m_duplicateGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_duplicateGrid->setModel(m_duplicates);
    m_duplicateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_duplicateGrid->horizontalHeader()->setStretchLastSection(true);
    groupLayout->addWidget(m_duplicateGrid);
    body()->addWidget(m_duplicateGroup);
    body()->addStretch();
    // Hidden until an import reports duplicates.
    m_duplicateGroup->hide();
}

// A failed result is returned as the Outcome unchanged and leaves m_found and the calling list
// untouched; on success the duplicates are stored before the callback so showDuplicates can read
// them afterwards.
Outcome SpreadsheetImportDialog::importSheet(const spreadsheet::Sheet& sheet, const SheetImportProgress& progress) {
    const sheetimport::Result result = sheetimport::importSheet(dm(), m_kind, sheet, seams::clock().now(), progress);
    if (!result.ok)
        return result;
    m_found = result.duplicates;
    if (m_imported)
        m_imported();
    return Outcome::success(sheetimport::msg::done());
}

// Shows the parts left out, for checking and export; false when none were.
bool SpreadsheetImportDialog::showDuplicates() {
    if (m_kind != Kind::Parts || m_found.isEmpty())
        return false;
    // Cleared first, so a second import in the same dialog lists only its own duplicates.
    m_duplicates->removeRows(0, m_duplicates->rowCount());
    for (const auto& d : m_found)
        m_duplicates->appendRow({new QStandardItem(d.pjcode), new QStandardItem(d.pjname), new QStandardItem(d.parea)});
    m_duplicateGroup->show();
    setFixedSize(width(), tallHeight);
    return true;
}

void SpreadsheetImportDialog::exportDuplicates() {
    // Does nothing in a non-parts dialog, which has no model, or when the grid is empty.
    if (m_duplicates && m_duplicates->rowCount() > 0)
        exportGridWithDialog(m_duplicateGrid, QStringLiteral("重复配件资料"));
}

// Looks the import button up by object name; a list without one is left unchanged.
void enableSpreadsheetImport(ListScreen* list, Kind kind, std::function<bool()> before) {
    auto* button = list->findChild<QToolButton*>(QStringLiteral("ToolButton8"));
    if (!button)
        return;
    button->setEnabled(true);
    // The dialog lives only for this click and runs modally; a successful import queries the list
    // again through the imported callback.
    ui::on(button, &QToolButton::clicked, list, [list, kind, before] {
        // An empty before means no check; a before returning false cancels the import.
        if (before && !before())
            return;
        SpreadsheetImportDialog dialog(
            kind, [list] { list->requery(); }, list);
        modal::run(dialog);
    });
}
