#include "masterdata/ui/spreadsheet_import_dialog.h"

#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "app/ui/modal.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using sheetimport::Kind;

namespace {

constexpr int shortHeight = 255;
constexpr int tallHeight = 508;

struct KindTexts {
    const char* objectName;
    const char* title;
    const char* first;   // the first instruction
    const char* fourth;  // the note about empty cells; empty for parts
    const char* last;    // the instruction before the path
};

KindTexts textsOf(Kind kind) {
    switch (kind) {
    case Kind::Vehicles:
        return {"TJB_cardrFrm", "车辆信息导入", "1、要导入的信息文件必须为Excel电子表格格式。",
                "4、除客户名称外，其它信息可为空。", "5、选择编辑完的Excel文件位置："};
    case Kind::Customers:
        return {"TJB_khdrFrm", "客户信息导入", "1、要导入的信息文件必须为Excel电子表格格式。",
                "4、除客户名称外，其它信息可为空。", "5、选择编辑完的Excel文件位置："};
    case Kind::Suppliers:
        return {"TJB_gysdrFrm", "供应商信息导入", "1、要导入的信息文件必须为Excel电子表格格式。",
                "4、除供应商名称外，其它信息可为空。", "5、选择编辑完的Excel文件位置："};
    case Kind::Parts:
        return {"TJB_pjdrFrm", "配件资料导入", "1、要导入的配件信息文件必须为Excel电子表格格式。", "",
                "4、选择编辑完的Excel文件位置："};
    }
    return {};
}

QLabel* link(QWidget* parent, const QString& name, const QString& text, std::function<void()> handler) {
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ui::on(label, &QLabel::linkActivated, parent, std::move(handler));
    return label;
}

}  // namespace

SpreadsheetImportDialog::SpreadsheetImportDialog(Kind kind, std::function<void()> imported, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_kind(kind),
      m_imported(std::move(imported)) {
    const KindTexts texts = textsOf(kind);
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(QString::fromUtf8(texts.title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(texts.first), this));
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("2、将要导入的Excel文件的列标题编辑为软件要求格式，"), this));
    second->addWidget(
        link(this, QStringLiteral("lbSample"), QStringLiteral("点击查看表格样式"), [this] { openSample(); }));
    second->addWidget(new QLabel(QStringLiteral("标题顺序与样本必须一致。"), this));
    second->addStretch();
    layout->addLayout(second);
    layout->addWidget(
        new QLabel(QStringLiteral("3、第一行为列标题，不导入；从第二行起逐行导入，遇到关键列为空的行即停止。"), this));
    if (*texts.fourth)
        layout->addWidget(new QLabel(QString::fromUtf8(texts.fourth), this));
    layout->addWidget(new QLabel(QString::fromUtf8(texts.last), this));

    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Edit1"));
    m_path->setReadOnly(true);
    auto* choose = new QPushButton(QStringLiteral("选择"), this);
    choose->setObjectName(QStringLiteral("btnChoose"));
    ui::on(choose, &QPushButton::clicked, this, [this] { chooseFile(); });
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(choose);
    layout->addLayout(pathRow);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("labjs"));
    layout->addWidget(m_bar);
    layout->addWidget(m_progressText);
    m_bar->hide();
    m_progressText->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_importButton = new QPushButton(QStringLiteral("确定导入"), this);
    m_importButton->setObjectName(QStringLiteral("btnImport"));
    auto* cancel = new QPushButton(QStringLiteral("取消返回"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ui::on(m_importButton, &QPushButton::clicked, this, [this] { runImport(); });
    ui::on(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(m_importButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    if (kind == Kind::Parts) {
        auto* note = new QHBoxLayout;
        note->addWidget(new QLabel(QStringLiteral("以下配件资料与系统中资料重复，请核对："), this));
        note->addWidget(link(this, QStringLiteral("lbExportDuplicates"), QStringLiteral("导出重复资料"),
                             [this] { exportDuplicates(); }));
        note->addStretch();
        m_duplicateGroup = new QGroupBox(QStringLiteral("资料列表"), this);
        m_duplicateGroup->setObjectName(QStringLiteral("GroupBox1"));
        auto* groupLayout = new QVBoxLayout(m_duplicateGroup);
        groupLayout->addLayout(note);
        m_duplicates = new QStandardItemModel(0, 3, this);
        m_duplicates->setHorizontalHeaderLabels(
            {QStringLiteral("配件编号"), QStringLiteral("配件名称"), QStringLiteral("产地")});
        m_duplicateGrid = new QTableView(m_duplicateGroup);
        m_duplicateGrid->setObjectName(QStringLiteral("DBGrid1"));
        m_duplicateGrid->setModel(m_duplicates);
        m_duplicateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_duplicateGrid->horizontalHeader()->setStretchLastSection(true);
        groupLayout->addWidget(m_duplicateGrid);
        layout->addWidget(m_duplicateGroup);
        m_duplicateGroup->hide();
    }
    layout->addStretch();
    setFixedSize(600, shortHeight);
}

QString SpreadsheetImportDialog::question() const {
    switch (m_kind) {
    case Kind::Vehicles:
        return QStringLiteral(
            "车辆信息导入，编号为自编号方式，不进行重复记录验证，\r\r客户名称为空的信息不导入，确定导入吗？");
    case Kind::Customers:
        return QStringLiteral(
            "客户信息导入，编号为自编号方式，不进行重复记录验证，\r\r客户名称为空的信息不导入，确定导入吗？");
    case Kind::Suppliers:
        return QStringLiteral(
            "供应商信息导入，编号为自编号方式，不进行重复记录验证，\r\r供应商名称为空的信息不导入，确定导入吗？");
    case Kind::Parts: return {};
    }
    return {};
}

void SpreadsheetImportDialog::chooseFile() {
    const QString path = seams::fileDialogs().openFileName(QStringLiteral("请选择相应的Excel文件"), QString(),
                                                           QStringLiteral("Excel(*.xls *.xlsx)"));
    if (!path.isEmpty())
        m_path->setText(path);
}

void SpreadsheetImportDialog::openSample() {
    const QString sample = programfolder::file(sheetimport::sampleFileName(m_kind));
    if (!QFileInfo::exists(sample) || !seams::shell().openDocument(sample))
        seams::inform(QStringLiteral("样本打开失败。"), MessageIcon::Error);
}

void SpreadsheetImportDialog::showProgress(int row, int rows) {
    // A few redraws a second keep the window alive without slowing the import.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (row < rows && now - m_lastShown < 100)
        return;
    m_lastShown = now;
    m_bar->setValue(row);
    m_progressText->setText(QStringLiteral("正在导入数据：%1 / %2").arg(row).arg(rows));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SpreadsheetImportDialog::runImport() {
    if (m_kind != Kind::Parts &&
        !seams::confirm(QStringLiteral("import.confirm"), question(), QStringLiteral("警告"), MessageIcon::Warning))
        return;
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        seams::inform(QStringLiteral("请选择需导入文件路径。"), MessageIcon::Warning, QStringLiteral("警告"));
        return;
    }
    m_importButton->setEnabled(false);
    m_progressText->setText(QStringLiteral("正在读取文件……"));
    m_progressText->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto read = spreadsheet::read(path);
    sheetimport::Result result;
    if (read.sheet) {
        m_bar->setRange(0, std::max(1, sheetimport::dataRows(*read.sheet)));
        m_bar->setValue(0);
        m_bar->show();
        m_lastShown = 0;
        result = sheetimport::importSheet(dm(), m_kind, *read.sheet, seams::clock().now(),
                                          [this](int row, int rows) { showProgress(row, rows); });
    }
    m_importButton->setEnabled(true);
    if (!read.sheet || !result.ok) {
        m_bar->hide();
        m_progressText->hide();
        const QString why =
            read.sheet ? result.message : sheetimport::msg::failed() + QStringLiteral("\r\r") + read.error;
        seams::inform(why, MessageIcon::Error);
        return;
    }
    seams::inform(sheetimport::msg::done());
    if (m_imported)
        m_imported();
    if (m_kind == Kind::Parts && !result.duplicates.isEmpty()) {
        showDuplicates(result.duplicates);
        return;
    }
    accept();
}

void SpreadsheetImportDialog::showDuplicates(const QList<sheetimport::DuplicatePart>& duplicates) {
    m_duplicates->removeRows(0, m_duplicates->rowCount());
    for (const auto& d : duplicates)
        m_duplicates->appendRow({new QStandardItem(d.pjcode), new QStandardItem(d.pjname), new QStandardItem(d.parea)});
    m_duplicateGroup->show();
    setFixedSize(width(), tallHeight);
}

void SpreadsheetImportDialog::exportDuplicates() {
    if (m_duplicates && m_duplicates->rowCount() > 0)
        exportGridWithDialog(m_duplicateGrid, QStringLiteral("重复配件资料"));
}

void enableSpreadsheetImport(ListScreen* list, Kind kind, std::function<bool()> before) {
    auto* button = list->findChild<QToolButton*>(QStringLiteral("ToolButton8"));
    if (!button)
        return;
    button->setEnabled(true);
    ui::on(button, &QToolButton::clicked, list, [list, kind, before] {
        if (before && !before())
            return;
        SpreadsheetImportDialog dialog(
            kind, [list] { list->requery(); }, list);
        modal::run(dialog);
    });
}
