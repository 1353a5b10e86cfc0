#pragma once
// The business report tabs: profit by part "配件销售利润分析", business by
// customer "配件经营报表", the mechanics "维修工统计" (a row's item lines
// below it) and the repair categories "维修派单分类报表" (settled and open
// orders by dispatch category, settled orders by business category; a
// category's orders in a detail window), the salesmen
// "配件业务员销售报表" (a salesman's sales by series or model in a detail
// window) and the parts summary "配件汇总分析报表" (by warehouse, then one
// warehouse by series or model). Each shows its grid with
// a chart beside it; the figures come from bizreports.

#include "reports/ui/report_screen.h"

#include <QDialog>

class PartProfitReport : public ReportScreen {
    Q_OBJECT
public:
    explicit PartProfitReport(QWidget* parent = nullptr);
};

class CustomerProfitReport : public ReportScreen {
    Q_OBJECT
public:
    explicit CustomerProfitReport(QWidget* parent = nullptr);
};

class MechanicReport : public ReportScreen {
    Q_OBJECT
public:
    explicit MechanicReport(QWidget* parent = nullptr);
    ReportPane* items() const { return m_items; }
    // Fills the lower grid, beside the window, with the item lines of the
    // mechanic of that row; the totals row (or none) empties it.
    void showItems(int row);

private:
    ReportPane* m_items;
    ReportRange m_range;  // the range of the rows shown
};

class CategoryReport : public ReportScreen {
    Q_OBJECT
public:
    explicit CategoryReport(QWidget* parent = nullptr);
    // Opens the detail window on the current category of the current page.
    void showDetails();

private:
    ReportRange m_ranges[3];  // the range of each page's rows
};

// A report row's breakdown in a window of its own: a caption naming the
// row (a label), the breakdown's rows in a pane (its chart when it has one),
// 导出 (BitBtn1, nothing when only a totals row is shown) and 退出 (BitBtn2).
class ReportDetailDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName, title;
        QString captionName, caption;
        QString gridName;
        QList<ReportColumn> columns;
        std::optional<ReportChart::Setup> chart;
    };
    ReportPane* pane() const { return m_pane; }

protected:
    ReportDetailDialog(QWidget* parent, const Setup& setup, const SqlTable& rows);

private:
    void exportRows();
    ReportPane* m_pane;
};

// The orders behind one category row: "维修分类明细" of a settled or an
// open orders' category, "维修业务分类明细" of a business category (its
// totals row last).
class CategoryDetailDialog : public ReportDetailDialog {
    Q_OBJECT
public:
    // In the order of the category report's pages.
    enum class Kind { Settled, Open, Business };
    CategoryDetailDialog(QWidget* parent, const QString& category, const SqlTable& orders, Kind kind);
};

class SalesmanReport : public ReportScreen {
    Q_OBJECT
public:
    explicit SalesmanReport(QWidget* parent = nullptr);
    // Opens the breakdown of the current row's salesman by series or model
    // (nothing on the totals row or without rows).
    void showBreakdown(bool byModel);

private:
    ReportRange m_range;  // the range of the rows shown
};

// "配件业务员销售报表" detail: one salesman's sales by series or model.
class SalesmanDetailDialog : public ReportDetailDialog {
    Q_OBJECT
public:
    SalesmanDetailDialog(QWidget* parent, const QString& salesman, bool byModel, const SqlTable& rows);
};

class PartsSummaryReport : public ReportScreen {
    Q_OBJECT
public:
    explicit PartsSummaryReport(QWidget* parent = nullptr);
    // Fills the series or model page (1 or 2) from the warehouse row chosen
    // on the first page; without one goes back there with "请选择仓库。".
    void showPage(int page);

private:
    ReportRange m_range;    // the range of the warehouse rows shown
    SqlTable m_warehouses;  // those rows with their warehouse numbers
};
