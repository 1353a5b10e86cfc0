/*
 * Builds the header pieces that the purchasing documents share. These are a fresh stockin::Header,
 * the invoice-type and supplier setters that the screen bindings call, the widgets of
 * HeaderFields, and the gate that readyForLines applies before the grid makes a line. The widgets
 * get their object names here, and HeaderFields::bind later ties them to a document.
 */
#include "purchase/ui/purchase_document_parts.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/window_placement.h"
#include "data/database.h"
#include "data/seams.h"

namespace purchaseui {

stockin::Header freshHeader() {
    stockin::Header header;
    header.date = seams::clock().now().date();
    header.number = DocumentScreen::drawNumber(QStringLiteral("RK"));
    return header;
}

void chooseInvoiceType(stockin::Header& h, const QString& type) {
    h.taxRate = lookups::taxRate(dm(), type);
    // The type is kept only when the lookup found a rate, so a type without one leaves both fplb
    // and taxRate empty.
    h.fplb = h.taxRate ? type : QString();
}

void storeSupplier(purchase::SupplierFields& h, const Party& p) { h = {p.code, p.name, p.contact, p.phone, p.qq}; }

ElidedComboBox* headerList(QWidget* parent, const char* name) {
    auto* box = new ElidedComboBox(parent, 9);
    box->setObjectName(QLatin1String(name));
    return box;
}

namespace {
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(placement::widthForCharacters(parent, 9));
    return edit;
}
}  // namespace

HeaderFields::HeaderFields(DocumentScreen* screen, const char* dateName)
    : number(readOnlyField(screen, "edtrkdh")), date(new QDateEdit(screen)), invoiceType(headerList(screen, "cbfplx")),
      taxRate(readOnlyField(screen, "edtsl")), purchaser(headerList(screen, "cbcgy")), remark(new QLineEdit(screen)) {
    date->setObjectName(QLatin1String(dateName));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    // The date edit is sized after the number field, which readOnlyField set to nine characters
    // wide, so the two line up.
    date->setMinimumWidth(number->minimumWidth());
    purchaser->setEditable(true);
    purchaser->lineEdit()->setMaxLength(entrylimits::standard);
    remark->setObjectName(QStringLiteral("edtbz"));
    remark->setMaxLength(entrylimits::remark);
}

bool readyForLines(const stockin::Header& h, QComboBox* warehouse) {
    // Both a supplier code and a non-blank warehouse text are needed; the header's kfcode is not
    // consulted here.
    if (!h.gcode.isEmpty() && !warehouse->currentText().trimmed().isEmpty())
        return true;
    // The focus moves first, so it does not come back to the grid afterwards.
    warehouse->setFocus(Qt::OtherFocusReason);
    seams::inform(QStringLiteral("请选择供应商、仓库。"));
    return false;
}

}  // namespace purchaseui
