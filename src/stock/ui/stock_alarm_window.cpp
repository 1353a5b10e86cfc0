/*
 * Shows the stock alarm list in a fixed-size non-modal dialog: a header, a sortable read-only
 * grid, and an export button, a summary line and a quit button along the bottom. Each time the
 * window is shown, reload puts a waiting text in the summary and starts stockalarm::rows through a
 * BackgroundValue. Its ready signal brings the rows to showRows. showRows copies the seven listed
 * columns, in their order, into a new table and sets it on the model. It then sizes the columns,
 * writes the summary from the row count and emits loaded.
 */
#include "stock/ui/stock_alarm_window.h"
#include "app/background_value.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/shell_helpers.h"
#include "data/database.h"
#include "data/table_model.h"
#include "stock/stock_alarm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace shellui;

StockAlarmWindow::StockAlarmWindow(QWidget* parent) : QDialog(parent, noTitleButtons) {
    setObjectName(QStringLiteral("TKC_kcbjFrm"));
    setWindowTitle(QStringLiteral("库存报警"));
    setModal(false);
    setFixedSize(760, 420);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("库 存 报 警"), this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAlignment(Qt::AlignCenter);
    QFont big = header->font();
    // The header font is six points larger than the label's default and bold; a default of 9
    // points becomes 15.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSortingEnabled(true);
    m_model = new SqlTableModel(this);
    // The captions are keyed by column name and cover exactly the seven columns that showRows puts
    // in the table.
    m_model->setCaptions({{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                          {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                          {QStringLiteral("parea"), QStringLiteral("产地")},
                          {QStringLiteral("qty"), QStringLiteral("当前数量")},
                          {QStringLiteral("chexing"), QStringLiteral("车型")},
                          {QStringLiteral("chexi"), QStringLiteral("车系")},
                          {QStringLiteral("kfname"), QStringLiteral("仓库")}});
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* exportButton = addButton(bottom, this, "spbqjbj", QStringLiteral("导出"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lbqjbj"));
    bottom->addWidget(m_summary, 1);
    auto* quit = addButton(bottom, this, "SpeedButton1", QStringLiteral("退出"));
    layout->addLayout(bottom);
    ui::on(exportButton, &QPushButton::clicked, this, [this] {
        // With no rows the button does nothing, so an empty list is never exported.
        if (m_model->rowCount() > 0)
            exportGridWithDialog(m_grid);
    });
    ui::on(quit, &QPushButton::clicked, this, [this] { close(); });
    m_run = new BackgroundValue(this);
    // A failed statement shows an empty list, as a list without rows.
    ui::on(m_run, &BackgroundValue::ready, this,
           [this](const QVariant& rows, bool ok) { showRows(ok ? rows.value<SqlTable>() : SqlTable()); });
}

void StockAlarmWindow::reload() {
    m_summary->setText(QStringLiteral("正在查询库存报警记录……"));
    // The statement runs on the given Db and its table travels as a QVariant; when ok is false,
    // the slot above shows an empty table instead.
    m_run->start(dm(), [](const Db& db) { return QVariant::fromValue(stockalarm::rows(db)); });
}

void StockAlarmWindow::showRows(const SqlTable& rows) {
    // Column order of the list: code, name, origin, quantity, model, series, warehouse.
    SqlTable shown;
    shown.columns = {QStringLiteral("pjcode"), QStringLiteral("pjname"),  QStringLiteral("parea"),
                     QStringLiteral("qty"),    QStringLiteral("chexing"), QStringLiteral("chexi"),
                     QStringLiteral("kfname")};
    // Each row is rebuilt column by column from the names in shown.columns, so the grid's order
    // never depends on the statement's column order.
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (const QString& column : shown.columns)
            row << rows.value(r, column);
        shown.rows << row;
    }
    m_model->setTable(shown);
    m_grid->resizeColumnsToContents();
    // The summary counts the rows just set, so a failed statement is reported as zero alarms.
    m_summary->setText(stockalarm::summary(shown.rowCount()));
    // loaded is emitted after every fill, including an empty one after a failure.
    emit loaded();
}

int StockAlarmWindow::rowCount() const { return m_model->rowCount(); }

void StockAlarmWindow::showEvent(QShowEvent* event) {
    // reload runs on every show, before the base handler, so reopening the window queries again.
    reload();
    QDialog::showEvent(event);
}
