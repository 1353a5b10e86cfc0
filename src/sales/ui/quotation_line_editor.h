#pragma once
// QuotationLineEditor (`TXH_bjbjFrm`, "报价编辑"): the line editor of the
// quotation tab, a member of the record editor family. It opens on a stock
// row of the chosen warehouse, showing the part and its stock, with the
// quantity 0 and the price of the price list chosen on the tab. "确定" (or
// Enter in the price) adds the line to the document and closes; a quantity
// not above 0 or above the stock shown, a price below the operator's floor,
// or a part the warehouse already offers in the quotation is refused with
// the editor left open and nothing added.
//   QuotationLineEditor editor(this);
//   editor.setDocument(doc);
//   editor.setOpening(line, stockQty, warehouseName, floor);
//   modal::run(editor);

#include "app/ui/record_editor.h"
#include "sales/quotations.h"

class QuotationLineEditor : public RecordEditor {
    Q_OBJECT
public:
    explicit QuotationLineEditor(QWidget* parent = nullptr);

    void setDocument(quotation::Document* document) { m_document = document; }
    // The line to start from (its price the default price, quantity ignored),
    // the stock shown, the warehouse's name and the operator's price floor.
    void setOpening(const quotation::Line& line, double stockQty, const QString& warehouse,
                    std::optional<Decimal> floor);
    const quotation::Line& line() const { return m_line; }

protected:
    void prepare() override;
    bool save() override;

private:
    quotation::Document* m_document = nullptr;
    quotation::Line m_opening;
    double m_stock = 0;
    std::optional<Decimal> m_floor;
    quotation::Line m_line;
};
