#pragma once
// SalesReturnScreen (`TXH_pjthFrm`, "配件退货"): the tab where parts a
// customer brings back are entered. It stands on DocumentScreen and mirrors
// a sales::Document of return lines: the header (number shown until
// completion draws the real one, date, customer, invoice type and rate,
// salesman, remark), the chosen customer's own sale lines in a date range
// (optionally one warehouse, searched by part code or name) and the return
// lines with their totals.
//
// Only the chosen customer's sales are listed and returned from; the
// customer is locked while the return has lines. A line comes through
// ReturnLineEditor from a sale line (double click); completion posts through
// sales::completeReturn, which raises the stock rows again.

#include "app/ui/document_screen.h"
#include "app/ui/search_panel.h"
#include "sales/sales.h"

class QTableView;

class SalesReturnScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit SalesReturnScreen(QWidget* parent = nullptr);

    sales::Document* document() const { return m_doc; }
    ListModel* salesModel() const { return m_search->model(); }
    QTableView* salesGrid() const { return m_search->grid(); }

    // The customer's sale lines; without a customer "请选择要查询的客户和日期段。".
    void searchSales();
    void addLineFromGrid();

private:
    void customerChosen();

    sales::Document* m_doc;
    SearchPanel* m_search;
    PartyField* m_customer;
};
