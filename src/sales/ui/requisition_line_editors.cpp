/*
 * Builds the requisition's two line editors on their issued and returned part editor bases. It
 * passes llqty and llprice as the quantity and price fields and ties each save to the requisition
 * rules.
 */
#include "sales/ui/requisition_line_editors.h"

#include <QLineEdit>

// ---------------------------------------------------------------- requisition

RequisitionLineEditor::RequisitionLineEditor(QWidget* parent)
    : IssuedPartLineEditor(QStringLiteral("llqty"), QStringLiteral("llprice"), parent) {
    setObjectName(QStringLiteral("TXH_llbjFrm"));
    setWindowTitle(QStringLiteral("领料编辑"));
    // The requisition editor shows the current stock under edtkc, which, with the price floor,
    // feeds the check in save.
    addPartFields("edtkc", "当前库存：");
    addLastPrice("此客户最近领料价格参考：");
    addEntries("edtxsl", "领料数量：", "edtxdj", "领料单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

// saveIssued gets the document, the line, a check of quantity and price against the stock m_stock
// and the floor m_floor, and the duplicate test requisition::alreadyInRequisition.
bool RequisitionLineEditor::save() {
    return saveIssued(
        m_document, m_line,
        [this](Decimal qty, Decimal price) { return requisition::checkRequisitionLine(qty, price, m_stock, m_floor); },
        requisition::alreadyInRequisition);
}

// ---------------------------------------------------------------- return

RequisitionReturnLineEditor::RequisitionReturnLineEditor(QWidget* parent)
    : ReturnedPartLineEditor(QStringLiteral("llqty"), QStringLiteral("llprice"), parent) {
    setObjectName(QStringLiteral("TXH_tlbjFrm"));
    setWindowTitle(QStringLiteral("退料编辑"));
    // The return editor shows the net total issued to the order under edtzll rather than a stock
    // figure.
    addPartFields("edtzll", "领料总量：");
    addEntries("edttls", "退料数量：", "edttlj", "退料单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

// returnedInDocument supplies what the document already returns of the part, so checkReturnLine
// weighs the new quantity with that amount against m_outNet; e.g. 2 already in the document plus 3
// entered against a net 4 issued is refused.
bool RequisitionReturnLineEditor::save() {
    return saveReturned(
        m_document, m_line, requisition::returnedInDocument,
        [this](Decimal qty, Decimal inDocument) { return requisition::checkReturnLine(qty, inDocument, m_outNet); },
        requisition::alreadyInReturn);
}
