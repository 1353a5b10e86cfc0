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

class SaleLineEditor : public IssuedPartLineEditor<sales::Document, sales::Line> {
    Q_OBJECT
public:
    explicit SaleLineEditor(QWidget* parent = nullptr);

protected:
    bool save() override;
};

class ReturnLineEditor : public ReturnedPartLineEditor<sales::Document, sales::Line> {
    Q_OBJECT
public:
    explicit ReturnLineEditor(QWidget* parent = nullptr);

protected:
    bool save() override;
};
