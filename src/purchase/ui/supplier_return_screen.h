#pragma once
// SupplierReturnScreen (`TJH_tkFrm`, "配件退库"): the tab where parts going
// back to a supplier are entered and posted out of one warehouse. It stands
// on DocumentScreen and mirrors a supplierreturn::Document: the header
// (number shown until completion draws the real one, date, supplier,
// invoice type and its rate, purchaser, remark), the stock grid of the
// chosen warehouse to return from (rows holding something, by series, model
// and a text) and the lines with their totals.
//
// The supplier is the document's party (PartyField with the "find" entry
// only: the picker in mode "TK" offers no "新增"). A line is added through
// SupplierReturnLineEditor from the stock grid (double click, Enter); the
// warehouse is fixed while lines are held and the invoice type can be chosen
// only then. Completion posts through supplierreturn::complete and offers to
// print the stored return with the stock-in templates.

#include "app/ui/document_screen.h"
#include "app/ui/search_panel.h"
#include "purchase/supplier_return.h"

class QComboBox;
class QTableView;

class SupplierReturnScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit SupplierReturnScreen(QWidget* parent = nullptr);

    supplierreturn::Document* document() const { return m_doc; }
    ListModel* stockModel() const { return m_search->model(); }
    QTableView* stockGrid() const { return m_search->grid(); }

    // The stock grid for the warehouse and the search fields, from the top;
    // without a warehouse the grid is empty and, when `asked`, "请选择仓库。".
    void searchStock(bool asked);
    // A supplier and a warehouse are chosen; otherwise "请选择供应商、仓库。"
    // and the focus goes to the warehouse.
    bool readyForLines();
    // The line editor for the current row of the stock grid.
    void addLineFromGrid();

private:
    void warehouseChosen();
    void followLines();
    // What completion refuses; a missing supplier takes the focus to the supplier.
    Outcome checkCompletion();

    supplierreturn::Document* m_doc;
    SearchPanel* m_search;
    PartyField* m_supplier;
    QComboBox* m_invoiceType;
    QComboBox* m_warehouse;
};
