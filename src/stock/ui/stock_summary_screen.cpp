/*
 * Builds a two-tab widget. The first tab sums part movements for one warehouse over a date range:
 * a PartPagesModel reads the parts page by page, and a BackgroundValue works out the totals row at
 * the same time. The second tab lists the movements of one part picked through a
 * CorrectionPartPicker. The query and export buttons choose their action by the current tab index,
 * so tab 0 must stay the summary page. The warehouse lists are filled on the first show, not in
 * the constructor. The warehouse and dates of the last accepted query are kept so that export can
 * read the same summary again.
 */
#include "stock/ui/stock_summary_screen.h"

#include "app/background_value.h"
#include "app/date_ranges.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "stock/stock_summaries.h"
#include "stock/ui/correction_screens.h"
#include "stock/ui/part_pages_model.h"
#include "stock/ui/summary_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace summaryui;

namespace {

// The stocked parts of a page.
constexpr int pageParts = 200;

// The code field is editable; the name and origin fields are read-only and filled only by
// pickPart. Every field is capped at 180 pixels wide.
QLineEdit* partField(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    edit->setMaximumWidth(180);
    return edit;
}

}  // namespace

StockSummaryScreen::StockSummaryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TKC_crhzFrm"));
    setWindowTitle(QStringLiteral("配件出入库汇总"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(
        makeToolRow(this, {{QStringLiteral("ToolButton1"), QStringLiteral("查询汇总"), [this] { query(); }},
                           {QStringLiteral("ToolButton3"), QStringLiteral("数据导出"), [this] { exportGrid(); }},
                           {QStringLiteral("ToolButton4"), QStringLiteral("退出维护"), [this] { close(); }}}));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Added first so that it is index 0, which query() and visibleGrid() both test for.
    m_pages->addTab(summaryPage(), QStringLiteral("出入库明细"));
    m_pages->addTab(movementPage(), QStringLiteral("单一配件出入明细"));
    outer->addWidget(m_pages, 1);
}

// Hands out the paged model through its SqlTableModel base, the same type readOnlyGrid accepts.
SqlTableModel* StockSummaryScreen::summaryModel() const { return m_summaryModel; }

QWidget* StockSummaryScreen::summaryPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabcrmx"));
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("查询条件"), page);
    auto* row = new QHBoxLayout(box);
    m_warehouse = warehouseList(box, QStringLiteral("cbcrck"));
    // The box starts ticked (below), so this initial end date stays until the operator clears the
    // box.
    const dateranges::Range range = dateranges::initial();
    m_from = dateField(box, QStringLiteral("decrrq1"), range.from);
    m_to = dateField(box, QStringLiteral("decrrq2"), range.to);
    m_endBox = new QCheckBox(box);
    m_endBox->setObjectName(QStringLiteral("CheckBox1"));
    m_endBox->setToolTip(QStringLiteral("勾选时可选结束日期；不勾选时截至今天，并显示期初数和期初金额"));
    m_endBox->setChecked(true);
    row->addWidget(new QLabel(QStringLiteral("仓库："), box));
    row->addWidget(m_warehouse);
    row->addWidget(new QLabel(QStringLiteral("业务日期从："), box));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至"), box));
    row->addWidget(m_endBox);
    row->addWidget(m_to);
    row->addStretch(1);
    layout->addWidget(box);
    // The model starts with its caption columns and no rows, so followEndBox can already find the
    // "qcs" and "qcje" columns before any query.
    m_summaryModel = captionedPagesModel(this, stocksummary::summaryColumns());
    m_summaryGrid = readOnlyGrid(page, QStringLiteral("DBGrid1"), m_summaryModel);
    layout->addWidget(m_summaryGrid, 1);
    m_summaryState = new QLabel(page);
    m_summaryState->setObjectName(QStringLiteral("lbhzzt"));
    layout->addWidget(m_summaryState);
    // Reading pages and a failing page query both rewrite the state line, as does the totals
    // result below.
    ui::on(m_summaryModel, &PartPagesModel::pagesRead, this, [this] { showSummaryState(); });
    ui::on(m_summaryModel, &PartPagesModel::queryFailed, this, [this] { showSummaryState(); });
    m_totals = new BackgroundValue(this);
    m_totals->setObjectName(QStringLiteral("summaryTotals"));
    // The totals result and its success flag arrive together; showTotals uses the value only when
    // ok is true.
    ui::on(m_totals, &BackgroundValue::ready, this, [this](const QVariant& value, bool ok) { showTotals(value, ok); });
    ui::on(m_endBox, &QCheckBox::toggled, this, [this] { followEndBox(); });
    // Applies the box's starting state to the end date and the opening columns; it needs the grid
    // and the model made above.
    followEndBox();
    return page;
}

QWidget* StockSummaryScreen::movementPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabdypj"));
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    m_code = partField(page, "edtpjh", false);
    auto* lookup = new QPushButton(QStringLiteral("…"), page);
    lookup->setObjectName(QStringLiteral("edtpjhButton"));
    lookup->setFixedWidth(28);
    m_name = partField(page, "edtpjm", true);
    m_origin = partField(page, "edtcd", true);
    m_partWarehouse = warehouseList(page, QStringLiteral("cbdyck"));
    row->addWidget(new QLabel(QStringLiteral("仓库名称："), page));
    row->addWidget(m_partWarehouse);
    row->addWidget(new QLabel(QStringLiteral("配件编号："), page));
    row->addWidget(m_code);
    row->addWidget(lookup);
    row->addWidget(new QLabel(QStringLiteral("配件名称："), page));
    row->addWidget(m_name);
    row->addWidget(new QLabel(QStringLiteral("产地："), page));
    row->addWidget(m_origin);
    row->addStretch(1);
    layout->addLayout(row);
    // A plain model, not a paged one: queryMovements replaces its whole table in one step.
    m_movementModel = captionedModel(this, stocksummary::movementColumns());
    m_movementGrid = readOnlyGrid(page, QStringLiteral("dbgdy"), m_movementModel);
    layout->addWidget(m_movementGrid, 1);
    auto* note = new QLabel(stocksummary::movementsNote, page);
    note->setObjectName(QStringLiteral("StatusBar1"));
    note->setWordWrap(true);
    layout->addWidget(note);
    ui::on(lookup, &QPushButton::clicked, this, [this] { pickPart(); });
    // A typed code no longer matches the name and origin shown.
    ui::on(m_code, &QLineEdit::textEdited, this, [this] {
        // With the origin cleared, queryMovements refuses to run until a part is picked again.
        m_name->clear();
        m_origin->clear();
    });
    return page;
}

void StockSummaryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show reads the warehouses; later shows keep whatever the operator chose.
    if (m_filled)
        return;
    m_filled = true;
    // Both lists get the same names, each placed after an empty first entry.
    ui::guarded([this] { fillWarehouses({m_warehouse, m_partWarehouse}); });
}

// Ticked: the end date may be chosen and the opening figures, which count
// back from today's stock, are hidden; cleared: the range ends today and
// they are shown.
void StockSummaryScreen::followEndBox() {
    const bool ticked = m_endBox->isChecked();
    m_to->setEnabled(ticked);
    // Clearing the box pins the range's end to today's date.
    if (!ticked)
        m_to->setDate(dateranges::today());
    // The opening columns are found by name in the model's table, so they must stay in
    // summaryColumns.
    for (const char* column : {"qcs", "qcje"}) {
        const int index = m_summaryModel->table().columnIndex(QLatin1String(column));
        m_summaryGrid->setColumnHidden(index, ticked);
    }
}

void StockSummaryScreen::query() {
    // Index 0 is the summary tab added first in the constructor.
    if (m_pages->currentIndex() == 0)
        querySummary();
    else
        queryMovements();
}

void StockSummaryScreen::querySummary() {
    // None when the empty entry is chosen, or when the warehouse lookup gives no code.
    const std::optional<int> kfcode = chosenWarehouse(m_warehouse);
    if (!kfcode) {
        seams::inform(stocksummary::chooseWarehouseAndDates);
        return;
    }
    // Only a start after the end is refused; equal dates give a one-day range.
    if (m_from->date() > m_to->date()) {
        seams::inform(QStringLiteral("请选择日期段。"));
        return;
    }
    // The parts are read a page at a time as the grid is scrolled; the row
    // "合计" of all parts is worked out beside the screen and stands under
    // the rows read.
    const int kf = *kfcode;
    // The reader captures these values rather than the widgets, so pages read later while
    // scrolling keep the range first asked, even if the fields change.
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // The reader gets an optional part key and passes pageParts (200) to stocksummary as the size
    // of each page.
    m_summaryModel->start([kf, from, to](const std::optional<stocksummary::PartKey>& after) {
        return stocksummary::summaryPage(dm(), kf, from, to, after, pageParts);
    });
    // Set only after the checks pass, so export always reads the last accepted query.
    m_asked = Asked{kf, from, to};
    // Cleared so the state line does not carry the previous failure while the new totals are being
    // worked out.
    m_totalsFailed = false;
    // Applies the box again for the query just started: the end date is clamped and the opening
    // columns are hidden or shown.
    followEndBox();
    m_summaryGrid->resizeColumnsToContents();
    // The totals are worked out away from the page reads and arrive through ready at showTotals.
    m_totals->start(dm(), [kf, from, to](const Db& db) { return QVariant(stocksummary::totals(db, kf, from, to)); });
    // Shown at once so the line reads "正在汇总合计……" while the totals run, unless the page query has
    // already failed.
    showSummaryState();
}

void StockSummaryScreen::showTotals(const QVariant& value, bool ok) {
    // Only a successful result becomes the trailing row; a failure only sets the flag that the
    // state line reports.
    m_totalsFailed = !ok;
    if (ok)
        m_summaryModel->setTrailingRow(value.toList());
    showSummaryState();
}

// A failed page read comes first, then totals still running, then failed totals, then the pages
// state. For example, with more pages to come and the totals row present, the line reads
// "合计为全部配件；其余配件随滚动读出。"; once every part is read it is empty.
void StockSummaryScreen::showSummaryState() {
    const QString pages = pagesState(*m_summaryModel);
    if (m_summaryModel->hasFailed())
        m_summaryState->setText(pages);
    else if (m_totals->isRunning())
        m_summaryState->setText(QStringLiteral("正在汇总合计……"));
    else if (m_totalsFailed)
        m_summaryState->setText(QStringLiteral("合计汇总失败，请重新查询。"));
    else
        m_summaryState->setText(pages.isEmpty() || !m_summaryModel->hasTrailingRow()
                                    ? pages
                                    : QStringLiteral("合计为全部配件；") + pages);
}

void StockSummaryScreen::queryMovements() {
    const std::optional<int> kfcode = chosenWarehouse(m_partWarehouse);
    // A blank origin also means no part was picked, since typing a code clears it.
    if (!kfcode || m_origin->text().trimmed().isEmpty()) {
        seams::warn(stocksummary::chooseWarehouseAndPart);
        return;
    }
    // The code is passed as the field holds it; pickPart trims it when filling the field.
    m_movementModel->setTable(stocksummary::movements(dm(), *kfcode, m_code->text(), m_origin->text()));
    m_movementGrid->resizeColumnsToContents();
}

void StockSummaryScreen::pickPart() {
    const std::optional<int> kfcode = chosenWarehouse(m_partWarehouse);
    if (!kfcode) {
        seams::warn(stocksummary::chooseWarehouseAndPart);
        return;
    }
    // The picker is limited to the chosen warehouse and starts filtered by the code already typed.
    CorrectionPartPicker picker(*kfcode, this);
    picker.setSearchText(m_code->text().trimmed());
    if (modal::run(picker) != QDialog::Accepted)
        return;
    const QVariantMap row = picker.chosenRecord();
    // Code, name and origin are taken from the chosen record and trimmed before they are shown.
    m_code->setText(row.value(QStringLiteral("pjcode")).toString().trimmed());
    m_name->setText(row.value(QStringLiteral("pjname")).toString().trimmed());
    m_origin->setText(row.value(QStringLiteral("parea")).toString().trimmed());
}

QTableView* StockSummaryScreen::visibleGrid() const {
    return m_pages->currentIndex() == 0 ? m_summaryGrid : m_movementGrid;
}

void StockSummaryScreen::exportGrid() {
    // The summary grid holds only the pages scrolled so far, so it is exported by reading again;
    // the movement grid is exported as shown, and only when it has rows.
    if (visibleGrid() == m_summaryGrid) {
        exportSummary();
        return;
    }
    if (m_movementGrid->model()->rowCount() > 0)
        exportGridWithDialog(m_movementGrid);
}

// The whole summary of the query shown, read again a row at a time: the
// grid holds only the pages scrolled.
void StockSummaryScreen::exportSummary() {
    // Nothing is exported before a first accepted query or while the grid is still empty.
    if (!m_asked || m_summaryModel->rowCount() == 0)
        return;
    // A copy, so the export callback does not depend on the member if another query starts later.
    const Asked asked = *m_asked;
    exportRowsWithDialog(m_summaryGrid,
                         {m_summaryModel->columnCount(),
                          {},
                          [asked](const std::function<bool(const QVariantList&)>& row) {
                              // Reads the summary again row by row from the database and hands
                              // each row to the exporter's callback.
                              stocksummary::forEachSummaryRow(dm(), asked.kfcode, asked.from, asked.to, row);
                          }});
}
