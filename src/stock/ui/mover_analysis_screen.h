#pragma once
// MoverAnalysisScreen (`TKC_zcxcxFrm`, "配件滞销/畅销分析"): two pages, each
// one sentence of fields - the warehouse, the range the parts were received
// in, the range their issues are counted in and a count - and a grid of the
// stock rows found: on "配件滞销分析" the parts issued fewer times than the
// count, on "配件畅销分析" more times. "开始查询" lists the visible page,
// "出入明细" shows the part information of the chosen row, "数据导出"
// exports the whole result, "退出查询" closes the tab. The rows come from
// stocksummary (stock_summaries.h) a page of parts at a time as the grid is
// scrolled.

#include "stock/stock_summaries.h"

#include <QWidget>

#include <optional>

class PartPagesModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class SqlTableModel;

class MoverAnalysisScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoverAnalysisScreen(QWidget* parent = nullptr);

    void query();
    void showPartInformation();
    void exportGrid();

    SqlTableModel* model(stocksummary::Movers kind) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The fields and the grid of one page.
    struct Page {
        QComboBox* warehouse = nullptr;
        QDateEdit* dates[4] = {};
        QLineEdit* count = nullptr;
        QTableView* grid = nullptr;
        PartPagesModel* model = nullptr;
        QLabel* state = nullptr;  // says whether more rows are to come
        // What the rows shown were asked with (their export).
        struct Asked {
            stocksummary::Movers kind;
            stocksummary::MoverFilter filter;
            int count;
        };
        std::optional<Asked> asked;
    };
    QWidget* makePage(Page& page, stocksummary::Movers kind);
    Page& visiblePage();
    static void hideWarehouseCode(Page& page);

    QTabWidget* m_pages;
    Page m_slow, m_fast;
    bool m_filled = false;
};
