#include "sales/ui/sale_line_editors.h"
#include "app/ui/input_rules.h"
#include "data/seams.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An entry's number: empty counts as 0; nothing when the text is no number.
std::optional<Decimal> entryNumber(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

void addPartFields(RecordEditor* editor, const char* stockCaption,
                   const std::function<QLineEdit*(const char*, const char*, const char*)>& add) {
    const char* const shown[][3] = {{"kfname", "edtck", "配件仓库："},     {"chexi", "edtcx", "配件车系："},
                                    {"chexing", "edtcxing", "配件车型："}, {"pjcode", "edtpjh", "配件编号："},
                                    {"pjname", "edtpjm", "配件名称："},    {"parea", "edtcd", "配件产地："},
                                    {"units", "edtdw", "单位："}};
    for (const auto& f : shown) {
        QLineEdit* edit = add(f[1], f[2], f[0]);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    QLineEdit* stock = add("edtkc", stockCaption, "qty");
    stock->setReadOnly(true);
    stock->setFocusPolicy(Qt::NoFocus);
    Q_UNUSED(editor);
}

void showPart(RecordEditor* editor, const sales::Line& l, const QString& warehouse) {
    editor->setValue(QStringLiteral("kfname"), warehouse);
    editor->setValue(QStringLiteral("chexi"), l.chexi);
    editor->setValue(QStringLiteral("chexing"), l.chexing);
    editor->setValue(QStringLiteral("pjcode"), l.pjcode);
    editor->setValue(QStringLiteral("pjname"), l.pjname);
    editor->setValue(QStringLiteral("parea"), l.parea);
    editor->setValue(QStringLiteral("units"), l.units);
    editor->setValue(QStringLiteral("xsqty"), QStringLiteral("0"));
    editor->setValue(QStringLiteral("xsprice"), l.price.toString());
}

bool enterOnPrice(RecordEditor* editor, QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == editor->textField(QStringLiteral("xsprice"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editor->okButton()->click();
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- sale

SaleLineEditor::SaleLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXH_xsbjFrm"));
    setWindowTitle(QStringLiteral("销售编辑"));
    auto add = [this](const char* name, const char* caption, const char* column) {
        return addText(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
    };
    addPartFields(this, "当前库存：", add);
    QLineEdit* last = add("edtkhjg", "此客户最近销售价格参考：", "lastprice");
    last->setReadOnly(true);
    last->setFocusPolicy(Qt::NoFocus);
    inputrules::amountEntry(add("edtxsl", "销售数量：", "xsqty"));
    inputrules::amountEntry(add("edtxdj", "销售单价：", "xsprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void SaleLineEditor::setOpening(const sales::Line& line, double stockQty, const QString& warehouse, Decimal lastPrice,
                                std::optional<Decimal> floor) {
    m_line = line;
    m_stock = stockQty;
    m_floor = floor;
    showPart(this, line, warehouse);
    setValue(QStringLiteral("qty"), numberText(stockQty));
    setValue(QStringLiteral("lastprice"), lastPrice.toString());
}

void SaleLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("xsqty"));
    quantity->setFocus();
    quantity->selectAll();
}

bool SaleLineEditor::save() {
    const std::optional<Decimal> qty = entryNumber(value(QStringLiteral("xsqty")));
    const std::optional<Decimal> price = entryNumber(value(QStringLiteral("xsprice")));
    QLineEdit* quantity = textField(QStringLiteral("xsqty"));
    if (!qty || !price) {
        seams::inform(QStringLiteral("录入有误，请检查。"));
        quantity->setFocus();
        return false;
    }
    if (const Outcome o = sales::checkSaleLine(*qty, *price, m_stock, m_floor); !o) {
        seams::inform(o.message);
        quantity->setFocus();
        return false;
    }
    sales::Line line = m_line;
    line.qty = *qty;
    line.price = *price;
    if (m_document && !m_document->addLine(line)) {
        seams::inform(sales::alreadySold);
        return false;
    }
    m_line = line;
    setSavedRecord(values());
    return true;
}

bool SaleLineEditor::eventFilter(QObject* watched, QEvent* event) {
    if (enterOnPrice(this, watched, event))
        return true;
    return RecordEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- return

ReturnLineEditor::ReturnLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXH_thbjFrm"));
    setWindowTitle(QStringLiteral("退货编辑"));
    auto add = [this](const char* name, const char* caption, const char* column) {
        return addText(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
    };
    addPartFields(this, "购货总量：", add);
    inputrules::amountEntry(add("edtxsl", "退货数量：", "xsqty"));
    inputrules::amountEntry(add("edtxdj", "退货单价：", "xsprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void ReturnLineEditor::setOpening(const sales::Line& line, const QString& warehouse, Decimal bought) {
    m_line = line;
    m_bought = bought;
    showPart(this, line, warehouse);
    setValue(QStringLiteral("qty"), bought.toString());
}

void ReturnLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("xsqty"));
    quantity->setFocus();
    quantity->selectAll();
}

bool ReturnLineEditor::save() {
    if (m_document && m_document->indexOf(m_line) >= 0) {
        seams::inform(sales::alreadyReturned);
        return false;
    }
    const std::optional<Decimal> qty = entryNumber(value(QStringLiteral("xsqty")));
    const std::optional<Decimal> price = entryNumber(value(QStringLiteral("xsprice")));
    // An entry that is no number is not taken; nothing is said.
    if (!qty || !price)
        return false;
    const Decimal inDocument =
        m_document ? sales::returnedInDocument(m_document->lines(), m_line.pjcode, m_line.parea) : Decimal();
    if (const Outcome o = sales::checkReturnLine(*qty, inDocument, m_bought); !o) {
        seams::inform(o.message);
        textField(QStringLiteral("xsqty"))->setFocus();
        return false;
    }
    sales::Line line = m_line;
    line.qty = *qty;
    line.price = *price;
    if (m_document && !m_document->addLine(line)) {
        seams::inform(sales::alreadyReturned);
        return false;
    }
    m_line = line;
    setSavedRecord(values());
    return true;
}

bool ReturnLineEditor::eventFilter(QObject* watched, QEvent* event) {
    if (enterOnPrice(this, watched, event))
        return true;
    return RecordEditor::eventFilter(watched, event);
}
