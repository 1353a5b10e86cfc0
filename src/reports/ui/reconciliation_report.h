#pragma once
// "进货/销货对账": posted stock-ins and returns to suppliers (page
// "进货对账") or sales and sales returns (page "销货对账") with their invoice
// type, rate, amounts and tax, the totals row last and returns in red;
// "单据查看" opens the chosen document in its viewer.

#include "reports/ui/report_screen.h"

class ReconciliationReport : public ReportScreen {
    Q_OBJECT
public:
    explicit ReconciliationReport(QWidget* parent = nullptr);
    // Opens the current row's document (none on the totals row).
    void viewDocument();
};
