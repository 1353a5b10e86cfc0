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
// it stays open on a fresh document for the same order.

#include "app/ui/document_screen.h"
#include "sales/requisitions.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

class RequisitionScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit RequisitionScreen(const requisition::Order& order, QWidget* parent = nullptr);

    requisition::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_parts; }
    QTableView* partsGrid() const { return m_partsGrid; }

    // Without a warehouse "请选择仓库。".
    void searchParts();
    void addLineFromGrid();
    void showPartInformation();  // "配件信息"
    // Opened as a window of its own: sized to its content within the
    // screen and centred on the main window.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetDocument();
    void warehouseChosen();
    void claimChanged();
    void costShownChanged();
    void showUsage();
    void afterCompletion(const QString& number);

    requisition::Order m_order;
    std::optional<int> m_kfcode;
    QString m_kfname;
    bool m_completed = false;
    bool m_printFailed = false;
    requisition::Document* m_doc;
    ListModel* m_parts;
    QTableView* m_partsGrid;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QComboBox* m_person;
    QLineEdit* m_remark;
    QComboBox* m_warehouse;
    QComboBox* m_series;
    QComboBox* m_model;
    QLineEdit* m_search;
    QCheckBox* m_withEmpty;
    QCheckBox* m_claim;
    QCheckBox* m_showCost;
    QLabel* m_usage;
};

class RequisitionReturnScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit RequisitionReturnScreen(const requisition::Order& order, QWidget* parent = nullptr);

    requisition::Document* document() const { return m_doc; }
    ListModel* requisitionsModel() const { return m_rows; }
    QTableView* requisitionsGrid() const { return m_rowsGrid; }

    // Without a date range "请选择要查询的日期段。".
    void searchRequisitions();
    void addLineFromGrid();
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetDocument();

    requisition::Order m_order;
    bool m_completed = false;
    bool m_printFailed = false;
    requisition::Document* m_doc;
    ListModel* m_rows;
    QTableView* m_rowsGrid;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QComboBox* m_person;
    QLineEdit* m_remark;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_search;
};

// Prints a stored requisition or return on the 领料单 template; false when
// nothing was printed.
bool printRequisition(const QString& number, QWidget* parent);
