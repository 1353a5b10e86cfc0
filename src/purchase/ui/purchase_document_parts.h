#pragma once
// What the documents of purchasing (the stock-in, the return to supplier)
// do alike on their header, whose shape they share (stockin::Header): the
// warehouse and the invoice type chosen, the warehouse fixed while lines
// are held and the invoice type open only then, and the check before a
// line is made from the grid.

#include "app/ui/document_screen.h"
#include "masterdata/lookups.h"
#include "purchase/stock_in.h"

#include <QComboBox>

class ElidedComboBox;

namespace purchaseui {

// A fresh header: today, the next number of kind "RK" shown (completion
// draws its own), nothing chosen.
stockin::Header freshHeader();
// The invoice type with its rate; a type without a rate chooses none.
void chooseInvoiceType(stockin::Header& header, const QString& type);
// The chosen supplier (or nobody) into a purchasing header (a stock-in's,
// a return's, an order's).
void storeSupplier(purchase::SupplierFields& header, const Party& party);

// The warehouse of the name (code and name) into the header; none when no
// warehouse has the name.
template <class Doc>
void chooseWarehouse(Doc& doc, const QString& name) {
    const QString n = name.trimmed();
    const std::optional<int> code = n.isEmpty() ? std::nullopt : lookups::warehouseCode(dm(), n);
    doc.editHeader([&](stockin::Header& h) {
        h.kfcode = code;
        h.kfname = code ? n : QString();
    });
}

// Lines fix the warehouse and open the invoice type; without lines there is
// nothing to tax and the invoice type is chosen again.
template <class Doc>
void followLines(Doc& doc, QComboBox* warehouse, QComboBox* invoiceType) {
    const bool lines = doc.hasLines();
    warehouse->setEnabled(!lines);
    invoiceType->setEnabled(lines);
    if (lines)
        return;
    invoiceType->setCurrentIndex(-1);
    if (!doc.header().fplb.isEmpty() || doc.header().taxRate)
        doc.editHeader([](stockin::Header& h) {
            h.fplb.clear();
            h.taxRate.reset();
        });
}

// The header fields the stock-in and the return share, made under their
// names (the date's differs), then bound to the document with the supplier.
// The rate shows `noRate` while no invoice type is chosen.
struct HeaderFields {
    HeaderFields(DocumentScreen* screen, const char* dateName);
    template <class Doc>
    void bind(DocumentScreen* screen, Doc* doc, PartyField* supplier, const QString& noRate) const {
        using H = stockin::Header;
        screen->bindNumber(doc, number, &H::number);
        screen->bindDate(doc, date, &H::date);
        screen->bindParty(doc, supplier, storeSupplier);
        screen->bindChoice(
            doc, invoiceType, [] { return lookups::invoiceTypes(dm()); }, &H::fplb, chooseInvoiceType);
        screen->bindShown(doc, taxRate, [noRate](const H& h) { return h.taxRate ? h.taxRate->toString() : noRate; });
        screen->bindEditableList(doc, purchaser, &H::purchaser, [] { return lookups::employeeNames(dm()); });
        screen->bindText(doc, remark, &H::remark);
    }
    QLineEdit* number;  // edtrkdh
    QDateEdit* date;
    ElidedComboBox* invoiceType;  // cbfplx
    QLineEdit* taxRate;           // edtsl
    ElidedComboBox* purchaser;    // cbcgy, editable
    QLineEdit* remark;            // edtbz
};

// A list of the header (nine characters wide).
ElidedComboBox* headerList(QWidget* parent, const char* name);

// A supplier and a warehouse are chosen; otherwise "请选择供应商、仓库。" and
// the focus goes to the warehouse.
bool readyForLines(const stockin::Header& header, QComboBox* warehouse);

}  // namespace purchaseui
