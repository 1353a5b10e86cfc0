#pragma once
// What the counter sale and the sales return describe alike: the customer
// as the document's party, the fresh header (its number drawn, today, the
// first invoice type with its rate), the invoice type's choice, the tax rate
// shown, and the part information of a search grid's current part.

#include "app/ui/party_field.h"
#include "sales/sales.h"
#include "sales/ui/sale_customer_picker.h"

class DocumentScreen;
class SearchPanel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace saleui {

Party partyOf(const sales::Customer& customer);
// The customers as the party of a sale (with the "new" entry) or a return
// (the picker only).
PartyDescription customers(SaleCustomerPicker::Mode mode);
void storeCustomer(sales::Header& header, const Party& party);

// A fresh header: the number drawn under `prefix`, today, the first invoice
// type when it has a rate.
sales::Header freshHeader();
// The invoice type chosen with its rate (none when it has no rate).
void chooseInvoiceType(sales::Header& header, const QString& type);
QString taxRateText(const sales::Header& header);

// The header fields the sale and the return share: made (the number under
// its own name), then bound to the document with the customer.
struct HeaderFields {
    HeaderFields(DocumentScreen* screen, const char* numberName);
    void bind(DocumentScreen* screen, sales::Document* doc, PartyField* customer) const;
    QLineEdit* number;
    QDateEdit* date;
    QComboBox* invoiceType;
    QLineEdit* taxRate;
    QLineEdit* remark;
    QComboBox* salesman;
};

}  // namespace saleui

namespace outgoingui {
// "配件信息": the information of the search grid's current part.
void showPartInformation(QWidget* parent, const SearchPanel& search);
// The chosen row of a return search when it may be returned from: earlier
// returns (negative quantities in qtyColumn) are not returned again.
std::optional<QVariantMap> returnableRow(const SearchPanel& search, const QString& qtyColumn);
// A return search afresh: its fields emptied, the dates the last 30 days.
void startReturnSearch(SearchPanel& search, const QDate& today);
// The part search's filters (series, model, text, with empty stock) in the
// panel, the series and model listed afresh at every reset; every change
// searches.
void addPartFilters(SearchPanel& search, const QList<ListFilter>& filters, std::function<void()> run);
}  // namespace outgoingui
