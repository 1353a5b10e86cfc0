#pragma once
// The query tabs of the parts counter, on QueryScreen:
//   SalesQueryScreen (`TXH_xscxFrm`, "配件销售/退货查询", action pjxstkcx):
//     sale and sales-return lines with their headers; "单据查看" (or a double
//     click) opens the current line's document in SaleViewer (titled
//     "退 货 单" for a return).
//   RequisitionQueryScreen (`TXH_llcxFrm`, "维修领料查询", action lltlcx):
//     requisition and requisition-return lines; "单据查看" (or a double
//     click) opens the current line's document in RequisitionViewer
//     (titled "退 料 单" for a return).
// Both filter by warehouse, document, customer, people, part and a date
// range (refused without a valid one), list when "开始查询" is pressed, show
// "查询到记录数：N 条，总金额：X 元。" worked out beside the window, draw
// return lines red (lines of parts that did not pass through stock blue, or
// green when sold), sort by a column title and export the rows to a
// spreadsheet.

#include "app/ui/query_screen.h"

class SalesQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit SalesQueryScreen(QWidget* parent = nullptr);
    // "开始查询".
    void startQuery() { requery(); }
    // The totals line: the count and total amount of the rows found.
    QString resultText() const { return totalsText(); }
    // "单据查看".
    void viewDocument();
};

class RequisitionQueryScreen : public QueryScreen {
    Q_OBJECT
public:
    explicit RequisitionQueryScreen(QWidget* parent = nullptr);
    // "开始查询".
    void startQuery() { requery(); }
    // The totals line: the count and total amount of the rows found.
    QString resultText() const { return totalsText(); }
    // "单据查看".
    void viewDocument();
};
