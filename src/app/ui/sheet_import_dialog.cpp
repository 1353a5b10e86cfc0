/*
 * Builds and runs the dialog every spreadsheet import uses, from a SheetImportSetup. The
 * constructor lays out the instruction labels, the sample link after the first instruction, the
 * read-only path with its chooser, a progress bar and text that start hidden, and the import and
 * cancel buttons. runImport drives one import: the optional confirmation, the path check, reading
 * the workbook, then the setup's run callback, which reports back through showProgress. runImport
 * and showProgress share m_lastShown to limit redraws, and runImport sets it to 0 before each run.
 */
#include "app/ui/sheet_import_dialog.h"

#include "app/ui/guard.h"
#include "data/program_folder.h"
#include "data/seams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lead of every read failure; runImport appends the reader's own reason after two carriage
// returns.
const QString failed = QStringLiteral("数据导入失败，请检查Excel文件格式是否符合要求。");

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

SheetImportDialog::SheetImportDialog(SheetImportSetup setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_setup(std::move(setup)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.title);
    m_body = new QVBoxLayout(this);
    // The dialog's own sample-link row goes in only after the first instruction (i == 0), so an
    // empty instruction list shows no sample link at all.
    for (int i = 0; i < m_setup.instructions.size(); ++i) {
        m_body->addWidget(new QLabel(m_setup.instructions[i], this));
        if (i != 0)
            continue;
        auto* second = new QHBoxLayout;
        second->addWidget(new QLabel(QStringLiteral("2、将要导入的Excel文件的列标题编辑为软件要求格式，"), this));
        auto* sample = new QLabel(QStringLiteral("<a href=\"#\">点击查看表格样式</a>"), this);
        sample->setObjectName(QStringLiteral("lbSample"));
        // Reached with Tab and opened with Enter as well as with the mouse.
        sample->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // Any activated link opens the sample; the href is ignored.
        ui::on(sample, &QLabel::linkActivated, this, [this] { openSample(); });
        second->addWidget(sample);
        second->addWidget(new QLabel(QStringLiteral("标题顺序与样本必须一致。"), this));
        second->addStretch();
        m_body->addLayout(second);
    }
    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Edit1"));
    // Read-only, so the path changes only through chooseFile; path() trims it before use.
    m_path->setReadOnly(true);
    QPushButton* choose = button(this, m_setup.chooseName, QStringLiteral("选择"));
    ui::on(choose, &QPushButton::clicked, this, [this] { chooseFile(); });
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(choose);
    m_body->addLayout(pathRow);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("labjs"));
    m_body->addWidget(m_bar);
    m_body->addWidget(m_progressText);
    // Both stay hidden until an import starts; runImport shows the text first and the bar only
    // once the file has been read.
    m_bar->hide();
    m_progressText->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_importButton = button(this, m_setup.importName, QStringLiteral("确定导入"));
    QPushButton* cancel = button(this, m_setup.cancelName, QStringLiteral("取消返回"));
    ui::on(m_importButton, &QPushButton::clicked, this, [this] { runImport(); });
    ui::on(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(m_importButton);
    buttons->addWidget(cancel);
    m_body->addLayout(buttons);
    setFixedSize(m_setup.width, m_setup.height);
}

QString SheetImportDialog::path() const { return m_path->text().trimmed(); }

void SheetImportDialog::chooseFile() {
    // An empty result means the file dialog was cancelled, and the previous path stays.
    const QString chosen = seams::fileDialogs().openFileName(QStringLiteral("请选择相应的Excel文件"), QString(),
                                                             QStringLiteral("Excel(*.xls *.xlsx)"));
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void SheetImportDialog::openSample() {
    const QString sample = programfolder::file(m_setup.sampleFile);
    // The empty-name test comes first and short-circuits, so no existence check or open is tried
    // for an unset sample; any of the three failures gives the same message.
    if (m_setup.sampleFile.isEmpty() || !QFileInfo::exists(sample) || !seams::shell().openDocument(sample))
        seams::inform(QStringLiteral("样本打开失败。"), MessageIcon::Error);
}

void SheetImportDialog::showProgress(int row, int rows) {
    // A few redraws a second keep the window alive without slowing the import.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Reports that arrive less than 100 ms after the last drawn one are skipped, unless row has
    // reached rows, so the last row is always drawn. Example: drawn at 1000 ms, row 40 of 200 at
    // 1050 ms is skipped, and at 1120 ms it is drawn. Only non-input events are processed, so
    // clicks made during the import are not handled in the middle of it.
    if (row < rows && now - m_lastShown < 100)
        return;
    m_lastShown = now;
    m_bar->setValue(row);
    m_progressText->setText(QStringLiteral("正在导入数据：%1 / %2").arg(row).arg(rows));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SheetImportDialog::runImport() {
    if (m_setup.confirm && !m_setup.confirm())
        return;
    if (path().isEmpty()) {
        seams::inform(QStringLiteral("请选择需导入文件路径。"), MessageIcon::Warning, QStringLiteral("警告"));
        return;
    }
    // Disabled while the import runs and enabled again whatever the outcome; the events are
    // processed so that "正在读取文件……" is painted before the blocking read.
    m_importButton->setEnabled(false);
    m_progressText->setText(QStringLiteral("正在读取文件……"));
    m_progressText->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto read = spreadsheet::read(path());
    // Starts as the read failure carrying the reader's reason and is replaced only when a sheet
    // was read.
    Outcome outcome = Outcome::failure(failed + QStringLiteral("\r\r") + read.error);
    if (read.sheet) {
        // The maximum is the row count less one, but never below 1, so a sheet of zero or one row
        // still has a usable range; 201 rows give 0 to 200.
        m_bar->setRange(0, std::max(1, read.sheet->rowCount() - 1));
        m_bar->setValue(0);
        m_bar->show();
        // Zeroed so that the first progress report of this run is always drawn.
        m_lastShown = 0;
        outcome = m_setup.run(*read.sheet, [this](int row, int rows) { showProgress(row, rows); });
    }
    m_importButton->setEnabled(true);
    // After a failure the bar and text are hidden again and the dialog stays open, so the operator
    // can pick another file and retry.
    if (!outcome) {
        m_bar->hide();
        m_progressText->hide();
        seams::inform(outcome.message, MessageIcon::Error);
        return;
    }
    m_progressText->setText(QStringLiteral("数据处理完成。"));
    // An empty success message falls back to the default text.
    seams::inform(outcome.message.isEmpty() ? QStringLiteral("数据导入成功!") : outcome.message);
    // With no closeAfterSuccess callback the dialog closes; with one, it closes only when the
    // callback returns true.
    if (!m_setup.closeAfterSuccess || m_setup.closeAfterSuccess())
        accept();
}
