#include "purchase/ui/purchase_document_parts.h"
#include "data/database.h"
#include "data/seams.h"

namespace purchaseui {

void chooseInvoiceType(stockin::Header& h, const QString& type) {
    h.taxRate = lookups::taxRate(dm(), type);
    h.fplb = h.taxRate ? type : QString();
}

bool readyForLines(const stockin::Header& h, QComboBox* warehouse) {
    if (!h.gcode.isEmpty() && !warehouse->currentText().trimmed().isEmpty())
        return true;
    // The focus moves first, so it does not come back to the grid afterwards.
    warehouse->setFocus(Qt::OtherFocusReason);
    seams::inform(QStringLiteral("请选择供应商、仓库。"));
    return false;
}

}  // namespace purchaseui
