#pragma once
// What the documents of purchasing (the stock-in, the return to supplier)
// do alike on their header, whose shape they share (stockin::Header): the
// warehouse and the invoice type chosen, the warehouse fixed while lines
// are held and the invoice type open only then, and the check before a
// line is made from the grid.

#include "masterdata/lookups.h"
#include "purchase/stock_in.h"

#include <QComboBox>

namespace purchaseui {

// The invoice type with its rate; a type without a rate chooses none.
void chooseInvoiceType(stockin::Header& header, const QString& type);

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

// A supplier and a warehouse are chosen; otherwise "请选择供应商、仓库。" and
// the focus goes to the warehouse.
bool readyForLines(const stockin::Header& header, QComboBox* warehouse);

}  // namespace purchaseui
