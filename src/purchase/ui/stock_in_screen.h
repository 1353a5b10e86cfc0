#pragma once
// StockInScreen (`TJH_rkFrm`, "配件入库"): the tab where parts received from a
// supplier are entered and posted into one warehouse. It stands on
// DocumentScreen and mirrors a stockin::Document: the header (number shown
// until completion draws the real one, date, supplier, invoice type and its
// rate, purchaser, remark, warehouse), the parts grid to choose from (every
// part in use with its stock in the warehouse, searched by code, name,
// mnemonic or origin) and the lines with their totals.
//
// The supplier is the document's party (PartyField, with the "new" and
// "find" entries). A line is added through StockInLineEditor from the parts
// grid (double click, Enter) or from a part just created in the part editor;
// the warehouse is fixed while lines are held and the invoice type can be
// chosen only then. Completion posts through stockin::complete and offers to
// print the stored document. "单据打开" opens a posted stock-in in the viewer.

#include "app/ui/document_screen.h"
#include "app/ui/search_panel.h"
#include "purchase/stock_in.h"

class QComboBox;
class QTableView;

class StockInScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit StockInScreen(QWidget* parent = nullptr);

    stockin::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_search->model(); }
    QTableView* partsGrid() const { return m_search->grid(); }

    // The parts grid for the search text and the warehouse, from the top.
    void searchParts();
    // A supplier and a warehouse are chosen; otherwise "请选择供应商、仓库。"
    // and the focus goes to the warehouse.
    bool readyForLines();
    // The line editor for the current part of the parts grid.
    void addLineFromGrid();
    void newPart();             // "新增资料中不存在的配件"
    void changePart();          // "配件资料修改"
    void openStoredDocument();  // "单据打开"
    void importLines();         // "数据导入"

private:
    void warehouseChosen();
    void followLines();
    void openLineEditor(const stockin::LineStart& opening);
    void locatePart(const QString& code, const QString& area);
    QString warehouseName() const;

    stockin::Document* m_doc;
    SearchPanel* m_search;
    PartyField* m_supplier;
    QComboBox* m_invoiceType;
    QComboBox* m_warehouse;
};
