#pragma once
// StockInScreen (`TJH_rkFrm`, "配件入库"): the tab where parts received from a
// supplier are entered and posted into one warehouse. It stands on
// DocumentScreen and mirrors a stockin::Document: the header (number shown
// until completion draws the real one, date, supplier, invoice type and its
// rate, purchaser, remark, warehouse), the parts grid to choose from (every
// part in use with its stock in the warehouse, searched by code, name,
// mnemonic or origin) and the lines with their totals.
//
// The supplier is picked (the picker or a new supplier) and keeps its code;
// a name chosen from the list must belong to exactly one supplier. A line is
// added through StockInLineEditor from the parts grid (double click, Enter)
// or from a part just created in the part editor; the warehouse is fixed
// while lines are held and the invoice type can be chosen only then.
// Completion posts through stockin::complete and offers to print the stored
// document. "单据打开" opens a posted stock-in in the viewer.

#include "app/ui/document_screen.h"
#include "purchase/stock_in.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

class StockInScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit StockInScreen(QWidget* parent = nullptr);

    stockin::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_parts; }
    QTableView* partsGrid() const { return m_partsGrid; }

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
    void openIntroduction();    // a click on "入库单号：": demo/入库介绍.exe
    void contactByQQ();         // "QQ联系"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetDocument();
    void warehouseChosen();
    void supplierActivated(int index);
    void invoiceTypeChosen();
    void setSupplier(const std::optional<stockin::Supplier>& supplier);
    void followLines();
    void openLineEditor(const stockin::LineStart& opening);
    bool print(const QString& number);
    void locatePart(const QString& code, const QString& area);

    stockin::Document* m_doc;
    ListModel* m_parts;
    QTableView* m_partsGrid;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QComboBox* m_supplier;
    QLineEdit* m_contact;
    QLineEdit* m_mobile;
    QComboBox* m_invoiceType;
    QLineEdit* m_taxRate;
    QComboBox* m_purchaser;
    QLineEdit* m_remark;
    QComboBox* m_warehouse;
    QLineEdit* m_search;
    QLabel* m_numberCaption;
};
