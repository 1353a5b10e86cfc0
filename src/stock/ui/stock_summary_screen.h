#pragma once
// StockSummaryScreen (`TKC_crhzFrm`, "配件出入库汇总"), two pages:
//   "出入库明细": per part of one warehouse what came in, went out, was
//     transferred and corrected over a date range, the stock now and the
//     opening figures (shown only while the range ends today: the box
//     beside "至" ticked lets the end date be chosen and hides them);
//   "单一配件出入明细": the dated movements of one part in one warehouse
//     with the balance after each, ending at the stock row.
// "查询汇总" lists the visible page (the summary a page of parts at a time
// as the grid is scrolled, with the row "合计" of all parts, worked out
// beside the screen, under the rows read), "数据导出" exports it (the
// whole summary), "退出维护" closes the tab. The figures come from
// stocksummary (stock_summaries.h).

#include <QDate>
#include <QWidget>

#include <optional>

class BackgroundValue;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class PartPagesModel;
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

    SqlTableModel* summaryModel() const;
    SqlTableModel* movementModel() const { return m_movementModel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* summaryPage();
    QWidget* movementPage();
    void querySummary();
    void showTotals(const QVariant& value, bool ok);
    void showSummaryState();
    void exportSummary();
    void queryMovements();
    void followEndBox();
    QTableView* visibleGrid() const;

    QTabWidget* m_pages;
    QComboBox* m_warehouse;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_endBox;
    QTableView* m_summaryGrid;
    PartPagesModel* m_summaryModel;
    QLabel* m_summaryState;
    BackgroundValue* m_totals;
    bool m_totalsFailed = false;  // the latest query's row "合计" could not be worked out
    // The warehouse and dates of the summary shown (its export).
    struct Asked {
        int kfcode;
        QDate from, to;
    };
    std::optional<Asked> m_asked;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_origin;
    QComboBox* m_partWarehouse;
    QTableView* m_movementGrid;
    SqlTableModel* m_movementModel;
    bool m_filled = false;
};
