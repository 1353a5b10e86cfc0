/*
 * Exports a table view's rows to a spreadsheet file through the worksheet writer. exportGridToFile
 * writes what the view's model holds, and exportRowsWithDialog streams rows from an ExportRows
 * source, which exportListWithDialog builds from a ListModel. Both take the column order and
 * visibility from the view's header, refuse rows past the worksheet's limit before asking to
 * replace a file, and keep a wait cursor up until they return. Both show an ExportProgress window
 * while writing and open the finished file through the desktop shell.
 */
#include "app/ui/grid_export.h"
#include "app/file_questions.h"
#include "app/list_model.h"
#include "data/seams.h"
#include "data/worksheet_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTableView>

#include <limits>

namespace {

// Lists every column in the header's visual order, so a column the person dragged comes out where
// it is shown. Each entry keeps the logical model column, its header caption and whether it is
// shown; hidden columns are flagged rather than dropped.
QList<GridColumn> gridColumnsOf(const QTableView* view) {
    QList<GridColumn> columns;
    const QHeaderView* header = view->horizontalHeader();
    const QAbstractItemModel* model = view->model();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        columns << GridColumn{logical, model->headerData(logical, Qt::Horizontal).toString(),
                              !view->isColumnHidden(logical)};
    }
    return columns;
}

// The small borderless window "正在导出数据，请稍候......" with its gauge.
class ExportProgress : public QFrame {
public:
    // A frameless tool window with no parent, centred on the primary screen. A negative maximum is
    // clamped to 0, and a 0..0 range makes QProgressBar show a busy gauge.
    explicit ExportProgress(int maximum) : QFrame(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
        setObjectName(QStringLiteral("ExportProgress"));
        setFixedSize(300, 100);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        QFont f(QStringLiteral("宋体"));
        f.setPointSize(9);
        setFont(f);
        auto* label = new QLabel(QStringLiteral("正在导出数据，请稍候......"), this);
        label->move(25, 25);
        m_bar = new QProgressBar(this);
        m_bar->setGeometry(20, 50, 260, 13);
        m_bar->setTextVisible(false);
        m_bar->setRange(0, std::max(0, maximum));
        m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
        if (const QScreen* screen = QApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    void setValue(int v) {
        m_bar->setValue(v);
        // Lets the window repaint during a long write while keeping keyboard and mouse input out,
        // so nothing on the screen can be used mid-export.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar* m_bar;
};

}  // namespace

bool exportGridToFile(QTableView* view, const QString& fileName, bool showProgress) {
    // A missing view or model, an empty grid or a blank name ends here, before any cursor,
    // question or file.
    if (!view || !view->model() || view->model()->rowCount() == 0 || fileName.trimmed().isEmpty())
        return false;
    const QString path = fileName.trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return below, the early refusals included.
    struct CursorGuard {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } cursorGuard;

    // A grid longer than a worksheet is refused before any question or file.
    const QList<GridColumn> columns = gridColumnsOf(view);
    const QString tooLong =
        worksheetFileFor(path, columns, view->model()->columnCount())->rowLimitMessage(view->model()->rowCount());
    if (!tooLong.isEmpty()) {
        seams::inform(tooLong);
        return false;
    }
    if (!seams::mayReplaceFile(QStringLiteral("export.overwrite"), path))
        return false;
    std::unique_ptr<ExportProgress> progress;
    WorksheetOptions options;
    if (showProgress) {
        progress = std::make_unique<ExportProgress>(view->model()->rowCount());
        progress->show();
        // Captures progress by reference; it is reset only after writeWorksheet returns, so the
        // callback never reaches a closed window.
        options.progress = [&](int record) { progress->setValue(record); };
    }
    QString error;
    const bool written = writeWorksheet(*view->model(), columns, path, &error, options);
    // Closes the progress window before any message box appears.
    progress.reset();
    if (!written) {
        seams::inform(QStringLiteral("导出失败：") + error, MessageIcon::Error);
        return false;
    }
    seams::shell().openDocument(path);
    return true;
}

// An empty name means the dialog was cancelled and is passed back as is. A name matching neither
// isXlsxName nor a .xls ending gets ".xlsx", so "report" becomes "report.xlsx" while "old.XLS" is
// kept.
static QString askExportFileName(const QString& suggestedName) {
    QString name = seams::fileDialogs()
                       .saveFileName(QStringLiteral("导出到Excel"), suggestedName,
                                     QStringLiteral("Excel 工作簿 (*.xlsx);;Excel 97-2003 工作簿 (*.xls)"))
                       .trimmed();
    if (name.isEmpty())
        return name;
    if (!isXlsxName(name) && !name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    return name;
}

bool exportGridWithDialog(QTableView* view, const QString& suggestedName) {
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return false;
    const QString name = askExportFileName(suggestedName);
    return !name.isEmpty() && exportGridToFile(view, name, true);
}

bool exportListWithDialog(QTableView* view, const ListModel& rows, const QString& suggestedName) {
    if (rows.rowCount() == 0)
        return false;
    return exportRowsWithDialog(
        view,
        {rows.columnCount(), [&rows](int cap) { return rows.countUpTo(cap); },
         [&rows](const std::function<bool(const QVariantList&)>& row) { rows.forEachRow(row); }},
        suggestedName);
}

bool exportRowsWithDialog(QTableView* view, const ExportRows& rows, const QString& suggestedName) {
    if (!view)
        return false;
    const QList<GridColumn> columns = gridColumnsOf(view);
    const QString name = askExportFileName(suggestedName);
    if (name.isEmpty())
        return false;
    const auto sheet = worksheetFileFor(name, columns, rows.columnCount);
    // Every row goes out, not only the pages the grid holds; rows longer
    // than a worksheet are refused before the file is touched when they can
    // be counted first, else when the sheet is full (nothing replaces an
    // existing file then either).
    const int limit = int(std::min<qsizetype>(sheet->recordLimit(), std::numeric_limits<int>::max() - 2));
    int total = 0;
    if (rows.countUpTo) {
        // countUpTo stops at limit + 1, which is enough to tell a refusal. With a limit of 100 and
        // 150 rows it returns 101, and the recount below yields 150 for the message.
        total = rows.countUpTo(limit);
        if (total > limit)  // refused: the message gives the whole number
            total = rows.countUpTo(std::numeric_limits<int>::max() - 1);
        const QString tooLong = sheet->rowLimitMessage(total);
        if (!tooLong.isEmpty()) {
            seams::inform(tooLong);
            return false;
        }
    }
    if (!seams::mayReplaceFile(QStringLiteral("export.overwrite"), name))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorGuard {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } cursorGuard;
    ExportProgress progress(total);  // 0: a gauge without an end
    progress.show();
    bool written = sheet->open(name);
    int overflow = 0;  // the rows past a full sheet, counted for the message
    if (written) {
        // The gauge moves a few times a second; drawing it after every few
        // hundred rows would cost more than writing them.
        QElapsedTimer sinceShown;
        sinceShown.start();
        rows.forEachRow([&](const QVariantList& row) {
            // Past a full sheet each further row is only counted, and returning true keeps the
            // iteration going. With a limit of 100 and 130 rows, overflow ends at 30 and the
            // message is given 130.
            if (sheet->recordsWritten() >= limit) {
                ++overflow;
                return true;
            }
            written = sheet->writeRecord(row);
            // Both tests must hold: a multiple of 256 rows, and at least 200 ms since the last
            // update. The cheap modulo test runs first.
            if (sheet->recordsWritten() % 256 == 0 && sinceShown.elapsed() >= 200) {
                progress.setValue(sheet->recordsWritten());
                sinceShown.restart();
            }
            // A failed writeRecord returns false, which stops forEachRow and leaves written false
            // for the failure branch below.
            return written;
        });
    }
    if (overflow > 0) {
        // The partly written sheet is cancelled before the message is shown.
        sheet->cancel();
        seams::inform(sheet->rowLimitMessage(qsizetype(limit) + overflow));
        return false;
    }
    // commit runs only when every row was written. A write or commit failure cancels the sheet and
    // shows the writer's own error text.
    if (!written || !sheet->commit()) {
        sheet->cancel();
        seams::inform(QStringLiteral("导出失败：") + sheet->errorString(), MessageIcon::Error);
        return false;
    }
    seams::shell().openDocument(name);
    return true;
}
