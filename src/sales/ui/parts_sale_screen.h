#pragma once
// PartsSaleScreen (`TXH_pjxsFrm`, "配件销售"): the counter sale tab. It stands
// on DocumentScreen and mirrors a sales::Document: the header (number shown
// until completion draws the real one, date, customer with contact and
// phone, invoice type and rate, salesman, remark), the parts grid of one
// warehouse to sell from (searched by series, model and code, name or
// mnemonic; the retail or the wholesale price as the default) and the lines
// with their totals.
//
// The customer is picked (the picker or a new customer) and keeps its code;
// a name chosen from the list must belong to exactly one customer, and the
// list's command entries are never taken as names. A line is added through
// SaleLineEditor from the parts grid (double click, Enter). "单据导入" brings
// in a stored quotation with its customer. Completion posts through
// sales::completeSale and offers to print; every reset forgets the customer.

#include "app/ui/document_screen.h"
#include "sales/sales.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;

class PartsSaleScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit PartsSaleScreen(QWidget* parent = nullptr);

    sales::Document* document() const { return m_doc; }
    ListModel* partsModel() const { return m_parts; }
    QTableView* partsGrid() const { return m_partsGrid; }

    void searchParts();
    // A customer and a warehouse are chosen; otherwise "请选择客户名称、仓库。".
    bool readyForLines();
    void addLineFromGrid();
    void importQuotation();      // "单据导入"
    void showPartInformation();  // "配件信息"
    void setCustomer(const std::optional<sales::Customer>& customer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetDocument();
    void warehouseChosen();
    void customerActivated(int index);
    void invoiceTypeChosen();
    void priceChoiceChanged();
    void costShownChanged();
    bool print(const QString& number);

    sales::Document* m_doc;
    ListModel* m_parts;
    QTableView* m_partsGrid;
    QLineEdit* m_number;
    QDateEdit* m_date;
    QComboBox* m_customer;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QComboBox* m_invoiceType;
    QLineEdit* m_taxRate;
    QLineEdit* m_remark;
    QComboBox* m_salesman;
    QComboBox* m_warehouse;
    QComboBox* m_series;
    QComboBox* m_model;
    QLineEdit* m_search;
    QComboBox* m_priceChoice;
    QCheckBox* m_withEmpty;
    QCheckBox* m_showCost;
};
