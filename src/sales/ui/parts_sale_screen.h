#pragma once
// PartsSaleScreen (`TXH_pjxsFrm`, "配件销售"): the counter sale tab. It stands
// on DocumentScreen and mirrors a sales::Document: the header (number shown
// until completion draws the real one, date, customer with contact and
// phone, invoice type and rate, salesman, remark), the parts grid of one
// warehouse to sell from (searched by series, model and code, name or
// mnemonic; the retail or the wholesale price as the default) and the lines
// with their totals.
//
// The customer is the document's party (PartyField, with the "new" and
// "find" entries). A line is added through SaleLineEditor from the parts
// grid (double click, Enter). "单据导入" brings in a stored quotation with
// its customer. Completion posts through sales::completeSale and offers to
// print; every reset forgets the customer.

#include "app/ui/document_screen.h"
#include "app/ui/search_panel.h"
#include "sales/sales.h"

class QComboBox;
class QTableView;

class PartsSaleScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit PartsSaleScreen(QWidget* parent = nullptr);

    sales::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_search->model(); }
    QTableView* partsGrid() const { return m_search->grid(); }

    void searchParts();
    // A customer and a warehouse are chosen; otherwise "请选择客户名称、仓库。".
    bool readyForLines();
    void addLineFromGrid();
    void importQuotation();  // "单据导入"

private:
    void warehouseChosen();
    bool print(const QString& number);

    sales::Document* m_doc;
    SearchPanel* m_search;
    PartyField* m_customer;
    QComboBox* m_warehouse;
    QComboBox* m_priceChoice;
};
