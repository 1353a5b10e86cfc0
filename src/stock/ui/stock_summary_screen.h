#pragma once
// StockSummaryScreen (`TKC_crhzFrm`, "配件出入库汇总"), two pages:
//   "出入库明细": per part of one warehouse what came in, went out, was
//     transferred and corrected over a date range, the stock now and the
//     opening figures (shown only while the range ends today: the box
//     beside "至" ticked lets the end date be chosen and hides them);
//   "单一配件出入明细": the dated movements of one part in one warehouse
//     with the balance after each, ending at the stock row.
// "查询汇总" lists the visible page (the summary's first parts at once,
// then the row "合计" of all parts under them, then the whole of it, both
// worked out beside the screen), "数据导出" exports its grid, "退出维护"
// closes the tab. The figures come from stocksummary (stock_summaries.h).

#include <QWidget>

class BackgroundValue;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class SqlTableModel;

class StockSummaryScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockSummaryScreen(QWidget* parent = nullptr);

    // "查询汇总" on the visible page.
    void query();
    // "数据导出" of the visible page's grid.
    void exportGrid();
    // The lookup button of the part code: the warehouse's stock rows.
    void pickPart();

    SqlTableModel* summaryModel() const { return m_summaryModel; }
    SqlTableModel* movementModel() const { return m_movementModel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* summaryPage();
    QWidget* movementPage();
    void querySummary();
    void showWholeSummary(const QVariant& value, bool ok);
    void showTotals(const QVariant& value, bool ok);
    void queryMovements();
    void followEndBox();
    QTableView* visibleGrid() const;

    QTabWidget* m_pages;
    QComboBox* m_warehouse;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_endBox;
    QTableView* m_summaryGrid;
    SqlTableModel* m_summaryModel;
    QLabel* m_summaryState;
    BackgroundValue* m_whole;
    BackgroundValue* m_totals;
    // The whole summary of the latest query has not arrived yet.
    bool m_wholePending = false;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_origin;
    QComboBox* m_partWarehouse;
    QTableView* m_movementGrid;
    SqlTableModel* m_movementModel;
    bool m_filled = false;
};
