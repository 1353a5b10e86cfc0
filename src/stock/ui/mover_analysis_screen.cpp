/*
 * Shows two pages of one analysis, slow movers and fast movers, built by the same code. The pages
 * differ only in their object names, their wording and their stocksummary::Movers kind. Each page
 * reads as a sentence made of a warehouse, an entry period, an outbound period and a count of
 * outbound movements. Querying the visible page checks these inputs, then gives its model a
 * function that fetches parts one page at a time as the grid scrolls. The filter is stored in the
 * page, so export repeats the same query even after the fields have been changed.
 */
#include "stock/ui/mover_analysis_screen.h"

#include "app/date_ranges.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/flow_layout.h"
#include "app/ui/grid_export.h"
#include "app/ui/guard.h"
#include "app/ui/modal.h"
#include "data/database.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "sales/ui/part_information_dialog.h"
#include "stock/ui/part_pages_model.h"
#include "stock/ui/summary_widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using stocksummary::Movers;

namespace {

// The object names of a page's fields, as the slow page, then the fast page.
struct PageNames {
    const char* page;
    const char* warehouse;
    // The entry period's start and end, then the outbound period's start and end, in the order
    // they appear in the sentence.
    const char* dates[4];
    const char* count;
    const char* grid;
    const char* state;
    // The words before the count and after it, which complete the page's sentence.
    const char* comparison;
    const char* tail;
};
const PageNames slowNames{"tabzx",          "cbzx",        {"zxd1", "zxd2", "zxd3", "zxd4"}, "edtzx", "dbgzx", "lbzxzt",
                          "内出库次数低于", "的滞销配件。"};
const PageNames fastNames{"tabcx",          "cbcx",        {"cxd1", "cxd2", "cxd3", "cxd4"}, "edtcx", "dbgcx", "lbcxzt",
                          "内出库次数高于", "的畅销配件。"};

// The stocked parts of a page.
constexpr int pageParts = 200;

}  // namespace

MoverAnalysisScreen::MoverAnalysisScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TKC_zcxcxFrm"));
    setWindowTitle(QStringLiteral("配件滞销/畅销分析"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(makeToolRow(
        this, {{QStringLiteral("ToolButton1"), QStringLiteral("开始查询"), [this] { query(); }},
               {QStringLiteral("ToolButton6"), QStringLiteral("出入明细"), [this] { showPartInformation(); }},
               {QStringLiteral("ToolButton2"), QStringLiteral("数据导出"), [this] { exportGrid(); }},
               {QStringLiteral("ToolButton4"), QStringLiteral("退出查询"), [this] { close(); }}}));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Tab 0 is the slow page; visiblePage relies on this order.
    m_pages->addTab(makePage(m_slow, Movers::Slow), QStringLiteral("        配件滞销分析        "));
    m_pages->addTab(makePage(m_fast, Movers::Fast), QStringLiteral("        配件畅销分析        "));
    outer->addWidget(m_pages, 1);
}

QWidget* MoverAnalysisScreen::makePage(Page& page, Movers kind) {
    const PageNames& names = kind == Movers::Slow ? slowNames : fastNames;
    auto* widget = new QWidget(this);
    widget->setObjectName(QLatin1String(names.page));
    auto* layout = new QVBoxLayout(widget);
    auto* sentence = new FlowLayout;
    const auto text = [&](const QString& words) { sentence->addWidget(new QLabel(words, widget)); };
    page.warehouse = summaryui::warehouseList(widget, QLatin1String(names.warehouse));
    const dateranges::Range range = dateranges::initial();
    // The first and third fields start at the initial range's start, the second and fourth at its
    // end, so both periods begin as the same range.
    for (int i = 0; i < 4; ++i) {
        page.dates[i] = summaryui::dateField(widget, QLatin1String(names.dates[i]), i % 2 == 0 ? range.from : range.to);
    }
    // The count starts as "0" and is parsed only when a query runs.
    page.count = new QLineEdit(QStringLiteral("0"), widget);
    page.count->setObjectName(QLatin1String(names.count));
    page.count->setMaximumWidth(60);
    text(QStringLiteral("仓库："));
    sentence->addWidget(page.warehouse);
    text(QStringLiteral("在区间："));
    sentence->addWidget(page.dates[0]);
    text(QStringLiteral("至"));
    sentence->addWidget(page.dates[1]);
    text(QStringLiteral("内入库，而在区间："));
    sentence->addWidget(page.dates[2]);
    text(QStringLiteral("至"));
    sentence->addWidget(page.dates[3]);
    text(QString::fromUtf8(names.comparison));
    sentence->addWidget(page.count);
    text(QString::fromUtf8(names.tail));
    layout->addLayout(sentence);
    page.model = summaryui::captionedPagesModel(this, stocksummary::moverColumns());
    page.grid = summaryui::readOnlyGrid(widget, QLatin1String(names.grid), page.model);
    layout->addWidget(page.grid, 1);
    page.state = new QLabel(widget);
    page.state->setObjectName(QLatin1String(names.state));
    layout->addWidget(page.state);
    ui::on(page.grid, &QTableView::doubleClicked, this, [this] { showPartInformation(); });
    // The lambda holds a reference to m_slow or m_fast, which live as long as the screen. It shows
    // the model's state after each page is read and after a failed query.
    const auto showState = [&page] { page.state->setText(summaryui::pagesState(*page.model)); };
    ui::on(page.model, &PartPagesModel::pagesRead, this, showState);
    ui::on(page.model, &PartPagesModel::queryFailed, this, showState);
    return widget;
}

void MoverAnalysisScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The warehouse lists are filled on the first show only; later shows keep the user's choices.
    if (m_filled)
        return;
    m_filled = true;
    ui::guarded([this] { summaryui::fillWarehouses({m_slow.warehouse, m_fast.warehouse}); });
}

// The warehouse code is kept with each row for the part information, not shown.
void MoverAnalysisScreen::hideWarehouseCode(Page& page) {
    // The column is found by name in the current table, so it is hidden wherever the query puts
    // it.
    page.grid->setColumnHidden(page.model->table().columnIndex(QStringLiteral("kfcode")), true);
}

MoverAnalysisScreen::Page& MoverAnalysisScreen::visiblePage() { return m_pages->currentIndex() == 0 ? m_slow : m_fast; }

SqlTableModel* MoverAnalysisScreen::model(Movers kind) const {
    return kind == Movers::Slow ? m_slow.model : m_fast.model;
}

void MoverAnalysisScreen::query() {
    Page& page = visiblePage();
    const std::optional<int> kfcode = summaryui::chosenWarehouse(page.warehouse);
    if (!kfcode) {
        seams::warn(stocksummary::moverInputRefused);
        return;
    }
    const Posted<int> count = stocksummary::parseCount(page.count->text(), QStringLiteral("出库次数"));
    if (!count) {
        seams::warn(count.message);
        return;
    }
    // Each period must run forwards; a period whose start equals its end passes.
    if (page.dates[0]->date() > page.dates[1]->date() || page.dates[2]->date() > page.dates[3]->date()) {
        seams::warn(QStringLiteral("请选择日期段。"));
        return;
    }
    const stocksummary::MoverFilter filter{*kfcode, page.dates[0]->date(), page.dates[1]->date(), page.dates[2]->date(),
                                           page.dates[3]->date()};
    // The parts are read a page at a time as the grid is scrolled.
    const Movers kind = &page == &m_slow ? Movers::Slow : Movers::Fast;
    const int cl = count.value;
    // The lambda copies kind, filter and count, so later edits to the fields do not change the
    // pages fetched while scrolling. Each call receives the part key to continue after and asks
    // for pageParts (200) parts.
    page.model->start([kind, filter, cl](const std::optional<stocksummary::PartKey>& after) {
        return stocksummary::moverPage(dm(), kind, filter, cl, after, pageParts);
    });
    // Stored for export, which runs this same query again.
    page.asked = Page::Asked{kind, filter, cl};
    hideWarehouseCode(page);
    page.grid->resizeColumnsToContents();
}

void MoverAnalysisScreen::showPartInformation() {
    Page& page = visiblePage();
    // An empty grid opens nothing; without a current cell the first row is used.
    if (page.model->rowCount() == 0)
        return;
    const int row = page.grid->currentIndex().isValid() ? page.grid->currentIndex().row() : 0;
    const SqlTable& rows = page.model->table();
    PartInformationDialog dialog(this);
    // The dialog is shown only when it loads the row's code and origin.
    if (dialog.load(rows.text(row, QStringLiteral("pjcode")), rows.text(row, QStringLiteral("parea"))))
        modal::run(dialog);
}

// The whole result of the query shown, read again a row at a time: the
// grid holds only the pages scrolled.
void MoverAnalysisScreen::exportGrid() {
    Page& page = visiblePage();
    // Nothing is exported before a query or when the result is empty.
    if (!page.asked || page.model->rowCount() == 0)
        return;
    const Page::Asked asked = *page.asked;
    exportRowsWithDialog(page.grid, {page.model->columnCount(),
                                     {},
                                     [asked](const std::function<bool(const QVariantList&)>& row) {
                                         // forEachMover passes each part of the stored query to
                                         // the row function; the column count is taken from the
                                         // model.
                                         stocksummary::forEachMover(dm(), asked.kind, asked.filter, asked.count, row);
                                     }});
}
