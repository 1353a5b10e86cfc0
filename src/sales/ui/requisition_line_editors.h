#pragma once
// The line editors of the workshop requisition, members of the record
// editor family:
//   RequisitionLineEditor (`TXH_llbjFrm`, "领料编辑"): a stock row of the
//     requisition's parts grid with its stock and the customer's last
//     requisition price; takes the quantity and the unit price. "确定"
//     refuses a quantity of 0 or above the stock, a price below the floor of
//     the operator's price deviation, and a part the requisition already
//     holds; otherwise the line joins the document.
//   RequisitionReturnLineEditor (`TXH_tlbjFrm`, "退料编辑"): a requisition
//     line of the order with what was issued of the part to the order net
//     of its returns (all warehouses, "领料总量"); takes the quantity and
//     price brought back. "确定" refuses a part the return already holds
//     from that warehouse, and a quantity of 0 or one that, with the
//     return's other lines of the part, exceeds what was issued.
// Enter moves from the quantity to the price and from the price presses
// "确定". An entry that is not a number stores nothing: the requisition
// editor says "录入有误，请检查。", the return editor stays silent.

#include "sales/requisitions.h"
#include "sales/ui/part_line_editor.h"

class RequisitionLineEditor : public IssuedPartLineEditor<requisition::Document, requisition::Line> {
    Q_OBJECT
public:
    explicit RequisitionLineEditor(QWidget* parent = nullptr);

protected:
    bool save() override;
};

class RequisitionReturnLineEditor : public ReturnedPartLineEditor<requisition::Document, requisition::Line> {
    Q_OBJECT
public:
    explicit RequisitionReturnLineEditor(QWidget* parent = nullptr);

protected:
    bool save() override;
};
