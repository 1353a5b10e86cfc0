#pragma once
// The dashboard on the workbench ("经营概况"): revenue of the last twelve
// months (repair and counter, as stacked bars), the orders in the workshop
// by state, the parts below their safety stock and what customers owe.
// The figures are read beside the screen on a connection of their own, so
// the workbench paints at once and fills the panel when they arrive.

#include "reports/dashboard.h"

#include <QDate>
#include <QGroupBox>

class BackgroundValue;
class QChartView;
class QLabel;

class WorkbenchDashboard : public QGroupBox {
    Q_OBJECT
public:
    explicit WorkbenchDashboard(QWidget* parent = nullptr);

    // Starts reading the figures up to `today` (a run still going is
    // superseded); nothing happens while no database is open.
    void load(const QDate& today = QDate::currentDate());
    void showFigures(const dashboard::Figures& figures);
    const dashboard::Figures& figures() const { return m_figures; }
    // The values drawn in the chart: the repair and counter bar of each month.
    QList<QPair<double, double>> chartValues() const;

signals:
    void loaded();

private:
    BackgroundValue* m_run;
    QChartView* m_chart;
    QLabel* m_orders;
    QLabel* m_stock;
    QLabel* m_receivables;
    QLabel* m_state;
    dashboard::Figures m_figures;
};
