#include "sales/ui/sale_line_editors.h"

#include <QLineEdit>

// ---------------------------------------------------------------- sale

SaleLineEditor::SaleLineEditor(QWidget* parent)
    : PartLineEditor(QStringLiteral("xsqty"), QStringLiteral("xsprice"), parent) {
    setObjectName(QStringLiteral("TXH_xsbjFrm"));
    setWindowTitle(QStringLiteral("销售编辑"));
    addPartFields("edtkc", "当前库存：");
    addLastPrice("此客户最近销售价格参考：");
    addEntries("edtxsl", "销售数量：", "edtxdj", "销售单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void SaleLineEditor::setOpening(const sales::Line& line, double stockQty, const QString& warehouse, Decimal lastPrice,
                                std::optional<Decimal> floor) {
    m_line = line;
    m_stock = stockQty;
    m_floor = floor;
    showPart(line, warehouse);
    setValue(QStringLiteral("qty"), numberText(stockQty));
    setValue(QStringLiteral("lastprice"), lastPrice.toString());
}

bool SaleLineEditor::save() {
    return saveIssued(
        m_document, m_line,
        [this](Decimal qty, Decimal price) { return sales::checkSaleLine(qty, price, m_stock, m_floor); },
        sales::alreadySold);
}

// ---------------------------------------------------------------- return

ReturnLineEditor::ReturnLineEditor(QWidget* parent)
    : PartLineEditor(QStringLiteral("xsqty"), QStringLiteral("xsprice"), parent) {
    setObjectName(QStringLiteral("TXH_thbjFrm"));
    setWindowTitle(QStringLiteral("退货编辑"));
    addPartFields("edtkc", "购货总量：");
    addEntries("edtxsl", "退货数量：", "edtxdj", "退货单价：");
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void ReturnLineEditor::setOpening(const sales::Line& line, const QString& warehouse, Decimal bought) {
    m_line = line;
    m_bought = bought;
    showPart(line, warehouse);
    setValue(QStringLiteral("qty"), bought.toString());
}

bool ReturnLineEditor::save() {
    return saveReturned(
        m_document, m_line, sales::returnedInDocument,
        [this](Decimal qty, Decimal inDocument) { return sales::checkReturnLine(qty, inDocument, m_bought); },
        sales::alreadyReturned);
}
