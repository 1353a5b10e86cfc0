/*
 * Edits one quotation line. The constructor lays out the read-only part and stock fields, then the
 * quantity and price entries. setOpening fills them from a stock row and keeps that line, its
 * stock and the price floor. save parses the two entries, checks them with quotation::checkLine,
 * and builds the line from the kept one with the new quantity and price. It adds the line to the
 * document and records it in m_line only when every step passes; any refusal returns false.
 */
#include "sales/ui/quotation_line_editor.h"

#include "app/ui/input_rules.h"
#include "data/seams.h"

#include <QLineEdit>

QuotationLineEditor::QuotationLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXH_bjbjFrm"));
    setWindowTitle(QStringLiteral("报价编辑"));
    // Each row holds the column, the widget's object name and the caption of one display-only
    // field.
    const char* const shown[][3] = {{"kfname", "edtck", "配件仓库："},     {"chexi", "edtcx", "配件车系："},
                                    {"chexing", "edtcxing", "配件车型："}, {"pjcode", "edtpjh", "配件编号："},
                                    {"pjname", "edtpjm", "配件名称："},    {"parea", "edtcd", "配件产地："},
                                    {"units", "edtdw", "单位："},          {"qty", "edtkc", "当前库存："}};
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        // Read-only and NoFocus, so Tab moves only between the quantity and the price.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    inputrules::amountEntry(addText(QStringLiteral("edtxsl"), QStringLiteral("报价数量："), QStringLiteral("bjqty")),
                            inputrules::lineDecimals);
    QLineEdit* price = addText(QStringLiteral("edtxdj"), QStringLiteral("报价单价："), QStringLiteral("bjprice"));
    inputrules::amountEntry(price, inputrules::lineDecimals);
    setConfirmingField(QStringLiteral("bjprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void QuotationLineEditor::setOpening(const quotation::Line& line, double stockQty, const QString& warehouse,
                                     std::optional<Decimal> floor) {
    m_opening = line;
    m_stock = stockQty;
    m_floor = floor;
    setValue(QStringLiteral("kfname"), warehouse);
    setValue(QStringLiteral("chexi"), line.chexi);
    setValue(QStringLiteral("chexing"), line.chexing);
    setValue(QStringLiteral("pjcode"), line.pjcode);
    setValue(QStringLiteral("pjname"), line.pjname);
    setValue(QStringLiteral("parea"), line.parea);
    setValue(QStringLiteral("units"), line.units);
    setValue(QStringLiteral("qty"), numberText(stockQty));
    // The quantity always opens at 0, whatever quantity the given line holds.
    setValue(QStringLiteral("bjqty"), QStringLiteral("0"));
    // The line's price, taken from the tab's chosen price list, becomes the default price.
    setValue(QStringLiteral("bjprice"), line.price.toString());
}

void QuotationLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("bjqty"));
    quantity->setFocus();
    quantity->selectAll();
}

bool QuotationLineEditor::save() {
    QLineEdit* quantity = textField(QStringLiteral("bjqty"));
    auto refuse = [quantity](const QString& text) {
        seams::inform(text);
        quantity->setFocus();
        return false;
    };
    // An empty entry counts as 0; a text that is no number (a lone ".") adds nothing.
    auto number = [this](const char* column) -> std::optional<Decimal> {
        const QString t = value(QLatin1String(column)).trimmed();
        return t.isEmpty() ? Decimal() : Decimal::parse(t);
    };
    const std::optional<Decimal> qty = number("bjqty");
    const std::optional<Decimal> price = number("bjprice");
    // A quantity or price that fails to parse is refused here, before any check of its value.
    if (!qty || !price)
        return refuse(QStringLiteral("报价数量、报价单价须为数字。"));
    // checkLine judges the quantity against the stock shown and the price against the floor, and
    // its own message is shown on refusal.
    if (const Outcome check = quotation::checkLine(*qty, *price, m_stock, m_floor); !check)
        return refuse(check.message);
    // The copy keeps the warehouse, part, cost price and rk_no of the opening row; only the
    // quantity and price are replaced.
    quotation::Line line = m_opening;
    line.qty = *qty;
    line.price = *price;
    // With no document set, no duplicate check is made and no line is added, but the line is still
    // recorded below.
    if (m_document && !m_document->addLine(line))
        return refuse(quotation::alreadyQuoted);
    // m_line changes only after every check has passed.
    m_line = line;
    setSavedRecord(values());
    return true;
}
