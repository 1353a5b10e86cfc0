#pragma once
// "维修成本对账": settled repair orders, and for the chosen one every part
// issued to it and returned from it with cost and charged amounts, the
// order's material fee against its material cost in the detail fields.

#include "reports/ui/report_screen.h"

class QLineEdit;

class CostCheckReport : public ReportScreen {
    Q_OBJECT
public:
    explicit CostCheckReport(QWidget* parent = nullptr);
    ReportPane* lines() const { return m_lines; }
    // Shows the issued parts and the detail fields of the order in that row.
    void showOrder(int row);

private:
    ReportPane* m_lines;
    QLineEdit* m_plate;
    QLineEdit* m_customer;
    QLineEdit* m_settled;
    QLineEdit* m_fee;
    QLineEdit* m_cost;
    SqlTable m_orders;  // the orders shown, every column the query gave
};
