#pragma once
// TransferLineEditor (`TKC_dbbjFrm`, "调拨编辑"): one line of a transfer,
// opened on a stock row of the source warehouse with quantity 0 and the
// cost as transfer price. "确定" (or Enter in the last price) adds the line
// and closes; a transfer price of 0 or below the cost, a quantity of 0 or
// above the stock, or a part the source already gives in this document is
// refused with the editor left open.
//   TransferLineEditor editor(this);
//   editor.setDocument(doc);
//   editor.setOpening(line, stockQty, warehouseName);
//   modal::run(editor);

#include "app/ui/record_editor.h"
#include "stock/transfers.h"

class TransferLineEditor : public RecordEditor {
    Q_OBJECT
public:
    explicit TransferLineEditor(QWidget* parent = nullptr);

    void setDocument(transfer::Document* document) { m_document = document; }
    void setOpening(const transfer::Line& line, double stockQty, const QString& warehouse);

protected:
    void prepare() override;
    bool save() override;

private:
    transfer::Document* m_document = nullptr;
    transfer::Line m_opening;
    double m_stock = 0;
};
