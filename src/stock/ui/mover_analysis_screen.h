#pragma once
// MoverAnalysisScreen (`TKC_zcxcxFrm`, "配件滞销/畅销分析"): two pages, each
// one sentence of fields - the warehouse, the range the parts were received
// in, the range their issues are counted in and a count - and a grid of the
// stock rows found: on "配件滞销分析" the parts issued fewer times than the
// count, on "配件畅销分析" more times. "开始查询" lists the visible page,
// "出入明细" shows the part information of the chosen row, "数据导出"
// exports the grid, "退出查询" closes the tab. The rows come from
// stocksummary (stock_summaries.h): the first parts' rows at once, the whole
// result when it is worked out beside the screen.

#include "stock/stock_summaries.h"

#include <QWidget>

class BackgroundValue;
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
        SqlTableModel* model = nullptr;
        QLabel* state = nullptr;  // says the whole result is on its way
        BackgroundValue* whole = nullptr;
    };
    QWidget* makePage(Page& page, stocksummary::Movers kind);
    Page& visiblePage();
    void showWholeResult(Page& page, const QVariant& value, bool ok);
    static void hideWarehouseCode(Page& page);

    QTabWidget* m_pages;
    Page m_slow, m_fast;
    bool m_filled = false;
};
