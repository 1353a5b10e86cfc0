#pragma once
// The line editors of the parts counter, members of the record editor family:
//   SaleLineEditor (`TXH_xsbjFrm`, "销售编辑"): a part of the sale's parts
//     grid with its stock and the customer's last price; takes the quantity
//     and the unit price. "确定" refuses a quantity of 0 or above the stock
//     and a price below the floor of the operator's price deviation, and a
//     part the sale already holds; otherwise the line joins the document.
//   ReturnLineEditor (`TXH_thbjFrm`, "退货编辑"): a line of the customer's
//     earlier sales with what he bought of the part net of his returns (all
//     warehouses); takes the quantity and price returned. "确定" refuses a
//     quantity of 0 or one that, with the return's other lines of the part,
//     exceeds what he bought, and a line the return already holds.
// Enter moves from the quantity to the price and from the price presses
// "确定"; an entry that is not a number stores nothing.

#include "sales/sales.h"
#include "sales/ui/part_line_editor.h"

class SaleLineEditor : public PartLineEditor {
    Q_OBJECT
public:
    explicit SaleLineEditor(QWidget* parent = nullptr);

    void setDocument(sales::Document* document) { m_document = document; }
    // The line to be (quantity 0, the default price), the stock shown, the
    // warehouse's name, the customer's last price and the price floor.
    void setOpening(const sales::Line& line, double stockQty, const QString& warehouse, Decimal lastPrice,
                    std::optional<Decimal> floor);
    const sales::Line& line() const { return m_line; }

protected:
    bool save() override;

private:
    sales::Document* m_document = nullptr;
    sales::Line m_line;
    double m_stock = 0;
    std::optional<Decimal> m_floor;
};

class ReturnLineEditor : public PartLineEditor {
    Q_OBJECT
public:
    explicit ReturnLineEditor(QWidget* parent = nullptr);

    void setDocument(sales::Document* document) { m_document = document; }
    // The sale line returned from (quantity 0, its price), the warehouse's
    // name and what the customer bought of the part net.
    void setOpening(const sales::Line& line, const QString& warehouse, Decimal bought);
    const sales::Line& line() const { return m_line; }

protected:
    bool save() override;

private:
    sales::Document* m_document = nullptr;
    sales::Line m_line;
    Decimal m_bought;
};
