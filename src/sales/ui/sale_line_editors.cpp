/*
 * Configures the sale and return line editors on their generic bases, using the quantity and price
 * columns xsqty and xsprice. Each constructor adds its captions and entries. Each save hands the
 * base the sales rules as function values: the sale's check also gets the stock and price floor
 * held in m_stock and m_floor. The return's check gets the quantity the document already holds
 * together with m_outNet.
 */
#include "sales/ui/sale_line_editors.h"

#include <QLineEdit>

// ---------------------------------------------------------------- sale

SaleLineEditor::SaleLineEditor(QWidget* parent)
    : IssuedPartLineEditor(QStringLiteral("xsqty"), QStringLiteral("xsprice"), parent) {
    setObjectName(QStringLiteral("TXH_xsbjFrm"));
    setWindowTitle(QStringLiteral("销售编辑"));
    addPartFields("edtkc", "当前库存：");
    addLastPrice("此客户最近销售价格参考：");
    addEntries("edtxsl", "销售数量：", "edtxdj", "销售单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

bool SaleLineEditor::save() {
    // saveIssued runs the quantity/price check and the sales::alreadySold test against m_document
    // before storing m_line.
    return saveIssued(
        m_document, m_line,
        [this](Decimal qty, Decimal price) { return sales::checkSaleLine(qty, price, m_stock, m_floor); },
        sales::alreadySold);
}

// ---------------------------------------------------------------- return

ReturnLineEditor::ReturnLineEditor(QWidget* parent)
    : ReturnedPartLineEditor(QStringLiteral("xsqty"), QStringLiteral("xsprice"), parent) {
    setObjectName(QStringLiteral("TXH_thbjFrm"));
    setWindowTitle(QStringLiteral("退货编辑"));
    addPartFields("edtkc", "购货总量：");
    addEntries("edtxsl", "退货数量：", "edtxdj", "退货单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

bool ReturnLineEditor::save() {
    // sales::returnedInDocument supplies the inDocument quantity that the check compares, together
    // with the quantity entered, against m_outNet.
    return saveReturned(
        m_document, m_line, sales::returnedInDocument,
        [this](Decimal qty, Decimal inDocument) { return sales::checkReturnLine(qty, inDocument, m_outNet); },
        sales::alreadyReturned);
}
