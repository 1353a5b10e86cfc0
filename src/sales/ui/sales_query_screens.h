#pragma once
// The query tabs of the parts counter, on ListScreen:
//   SalesQueryScreen (`TXH_xscxFrm`, "配件销售/退货查询", action pjxstkcx):
//     sale and sales-return lines with their headers; "单据查看" opens the
//     current line's document in SaleViewer (titled "退 货 单" for a return).
//   RequisitionQueryScreen (`TXH_llcxFrm`, "维修领料查询", action lltlcx):
//     requisition and requisition-return lines; "单据查看" opens the current
//     line's document in RequisitionViewer (titled "退 料 单" for a return).
// Both filter by warehouse, document, customer, people, part and a date
// range, show "查询到记录数：N 条，总金额：X 元。", draw return lines red (lines of
// parts that did not pass through stock blue, or green when sold), sort by
// a column title and export the rows to a spreadsheet.

#include "app/ui/list_screen.h"

class BackgroundValue;

// What both tabs share: the date range a query needs, and the total amount
// of the rows found, worked out once per result beside the window (a newer
// query stops the older sum) while the first rows show at once.
class LineQueryScreen : public ListScreen {
    Q_OBJECT
public:
    // "开始查询": refused without a valid date range.
    void startQuery();
    // The result text with the total amount of the rows found.
    QString resultText() const { return m_result; }

protected:
    LineQueryScreen(const QString& amountColumn, QWidget* parent);

private:
    void startTotal();
    void showResult(const QString& text);
    QString m_amountColumn;
    BackgroundValue* m_total;
    QString m_result;
};

class SalesQueryScreen : public LineQueryScreen {
    Q_OBJECT
public:
    explicit SalesQueryScreen(QWidget* parent = nullptr);
    // "单据查看".
    void viewDocument();
};

class RequisitionQueryScreen : public LineQueryScreen {
    Q_OBJECT
public:
    explicit RequisitionQueryScreen(QWidget* parent = nullptr);
};
