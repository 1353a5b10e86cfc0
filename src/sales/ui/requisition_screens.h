#pragma once
// The workshop's requisition screens, both opened modally by the repair
// ledger for its chosen order (维修领料 / 维修退料), both standing on
// DocumentScreen and mirroring a requisition::Document:
//   RequisitionScreen (`TXH_pjllFrm`, "维修领料"): the order's header (plate,
//     customer, contact, order number, the number shown until completion
//     draws the real one, date, the person fetching, remark), the parts grid
//     of one warehouse (searched by series, model and code, name or
//     mnemonic; the requisition price, or the claim price for a claim
//     requisition; the cost column for operators holding T03) and the lines.
//     A line is added through RequisitionLineEditor (double click);
//     completion posts through requisition::completeRequisition.
//   RequisitionReturnScreen (`TXH_pjtlFrm`, "维修退料"): the order's
//     requisition lines in a date range (earlier returns drawn red) and the
//     return lines. A line comes through RequisitionReturnLineEditor from a
//     requisition line (double click); completion posts through
//     requisition::completeReturn.
// After a completion the ledger shows the order's issued parts again, the
// operator is asked "是否打印?" and the screen closes; when the print failed
// it stays open on a fresh document for the same order. Either closes
// without a question: an unfinished requisition is only on screen.

#include "app/ui/document_screen.h"
#include "app/ui/search_panel.h"
#include "sales/requisitions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

class RequisitionScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit RequisitionScreen(const requisition::Order& order, QWidget* parent = nullptr);

    requisition::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_search->model(); }
    QTableView* partsGrid() const { return m_search->grid(); }

    // Without a warehouse "请选择仓库。".
    void searchParts();
    void addLineFromGrid();
    // Opened as a window of its own: sized to its content within the
    // screen and centred on the main window.
    void setVisible(bool visible) override;

private:
    void warehouseChosen();
    void showUsage();

    requisition::Order m_order;
    std::optional<int> m_kfcode;
    QString m_kfname;
    requisition::Document* m_doc;
    SearchPanel* m_search;
    QComboBox* m_warehouse;
    QCheckBox* m_claim;
    QLabel* m_usage;
};

class RequisitionReturnScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit RequisitionReturnScreen(const requisition::Order& order, QWidget* parent = nullptr);

    requisition::Document* document() const { return m_doc; }
    ListModel* requisitionsModel() const { return m_search->model(); }
    QTableView* requisitionsGrid() const { return m_search->grid(); }

    // Without a date range "请选择要查询的日期段。".
    void searchRequisitions();
    void addLineFromGrid();
    void setVisible(bool visible) override;

private:
    requisition::Order m_order;
    requisition::Document* m_doc;
    SearchPanel* m_search;
};

// Prints a stored requisition or return on the 领料单 template; false when
// nothing was printed.
bool printRequisition(const QString& number, QWidget* parent);
