#include "app/ui/grid_export.h"
#include "app/list_model.h"
#include "data/biff_export.h"
#include "data/seams.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>

namespace {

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
        m_bar->setRange(0, std::max(1, maximum));
        m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
        if (const QScreen* screen = QApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    void setValue(int v) {
        m_bar->setValue(v);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar* m_bar;
};

}  // namespace

bool TDBGridToExcel(QTableView* view, const QString& fileName, bool showProgress) {
    if (!view || !view->model() || view->model()->rowCount() == 0 || fileName.trimmed().isEmpty())
        return false;
    const QString path = fileName.trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorGuard {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } cursorGuard;

    // A grid longer than a worksheet is refused before any question or file.
    const QList<GridColumn> columns = gridColumnsOf(view);
    const QString tooLong = biffRowLimitMessage(*view->model(), columns);
    if (!tooLong.isEmpty()) {
        seams::inform(tooLong);
        return false;
    }
    if (QFileInfo::exists(path)) {
        const bool overwrite = seams::askYesNo(QStringLiteral("export.overwrite"),
                                                QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？"));
        if (!overwrite)
            return false;
    }
    std::unique_ptr<ExportProgress> progress;
    BiffExportOptions options;
    if (showProgress) {
        progress = std::make_unique<ExportProgress>(view->model()->rowCount());
        progress->show();
        options.progress = [&](int record) { progress->setValue(record); };
    }
    QString error;
    const bool written = writeBiffWorksheet(*view->model(), columns, path, &error, options);
    progress.reset();
    if (!written) {
        seams::inform(QStringLiteral("导出失败：") + error, MessageIcon::Error);
        return false;
    }
    seams::shell().openDocument(path);
    return true;
}

bool exportGridWithDialog(QTableView* view, const QString& suggestedName) {
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return false;
    QString name = seams::fileDialogs().saveFileName(QStringLiteral("导出到Excel"), suggestedName,
                                                     QStringLiteral("Excel 文件 (*.xls)"));
    if (name.trimmed().isEmpty())
        return false;
    if (!name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        name += QStringLiteral(".xls");
    return TDBGridToExcel(view, name, true);
}

namespace {
// The rows of a whole list, read once for the export.
class FetchedRows : public QAbstractTableModel {
public:
    FetchedRows(const ListModel& source) : m_source(source) {
        source.forEachRow([this](const QVariantList& row) {
            m_rows << row;
            return true;
        });
    }
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_source.columnCount(); }
    QVariant data(const QModelIndex& i, int role) const override {
        return role == Qt::EditRole || role == Qt::DisplayRole ? m_rows[i.row()].value(i.column()) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        return m_source.headerData(section, o, role);
    }

private:
    const ListModel& m_source;
    QList<QVariantList> m_rows;
};
}  // namespace

bool exportListWithDialog(QTableView* view, const ListModel& rows, const QString& suggestedName) {
    if (!view || rows.rowCount() == 0)
        return false;
    QString name = seams::fileDialogs().saveFileName(QStringLiteral("导出到Excel"), suggestedName,
                                                     QStringLiteral("Excel 文件 (*.xls)"));
    if (name.trimmed().isEmpty())
        return false;
    if (!name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        name += QStringLiteral(".xls");
    FetchedRows all(rows);
    QTableView shadow;
    shadow.setModel(&all);
    for (int c = 0; c < all.columnCount(); ++c)
        shadow.setColumnHidden(c, view->isColumnHidden(c));
    for (int v = 0; v < view->horizontalHeader()->count(); ++v)
        shadow.horizontalHeader()->moveSection(shadow.horizontalHeader()->visualIndex(view->horizontalHeader()->logicalIndex(v)), v);
    return TDBGridToExcel(&shadow, name, true);
}
