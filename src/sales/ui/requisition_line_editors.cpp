#include "sales/ui/requisition_line_editors.h"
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

using AddField = std::function<QLineEdit*(const char*, const char*, const char*)>;

void addPartFields(const char* stockField, const char* stockCaption, const AddField& add) {
    const char* const shown[][3] = {{"kfname", "edtck", "配件仓库："},     {"chexi", "edtcx", "配件车系："},
                                    {"chexing", "edtcxing", "配件车型："}, {"pjcode", "edtpjh", "配件编号："},
                                    {"pjname", "edtpjm", "配件名称："},    {"parea", "edtcd", "配件产地："},
                                    {"units", "edtdw", "单位："},          {"qty", stockField, stockCaption}};
    for (const auto& f : shown) {
        QLineEdit* edit = add(f[1], f[2], f[0]);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
}

void showPart(RecordEditor* editor, const requisition::Line& l, const QString& warehouse) {
    editor->setValue(QStringLiteral("kfname"), warehouse);
    editor->setValue(QStringLiteral("chexi"), l.chexi);
    editor->setValue(QStringLiteral("chexing"), l.chexing);
    editor->setValue(QStringLiteral("pjcode"), l.pjcode);
    editor->setValue(QStringLiteral("pjname"), l.pjname);
    editor->setValue(QStringLiteral("parea"), l.parea);
    editor->setValue(QStringLiteral("units"), l.units);
    editor->setValue(QStringLiteral("llqty"), QStringLiteral("0"));
    editor->setValue(QStringLiteral("llprice"), l.price.toString());
}

bool enterOnPrice(RecordEditor* editor, QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == editor->textField(QStringLiteral("llprice"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editor->okButton()->click();
            return true;
        }
    }
    return false;
}

void focusQuantity(RecordEditor* editor) {
    QLineEdit* quantity = editor->textField(QStringLiteral("llqty"));
    quantity->setFocus();
    quantity->selectAll();
}

}  // namespace

// ---------------------------------------------------------------- requisition

RequisitionLineEditor::RequisitionLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXH_llbjFrm"));
    setWindowTitle(QStringLiteral("领料编辑"));
    const AddField add = [this](const char* name, const char* caption, const char* column) {
        return addText(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
    };
    addPartFields("edtkc", "当前库存：", add);
    QLineEdit* last = add("edtkhjg", "此客户最近领料价格参考：", "lastprice");
    last->setReadOnly(true);
    last->setFocusPolicy(Qt::NoFocus);
    inputrules::amountEntry(add("edtxsl", "领料数量：", "llqty"));
    inputrules::amountEntry(add("edtxdj", "领料单价：", "llprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void RequisitionLineEditor::setOpening(const requisition::Line& line, double stockQty, const QString& warehouse,
                                       Decimal lastPrice, std::optional<Decimal> floor) {
    m_line = line;
    m_stock = stockQty;
    m_floor = floor;
    showPart(this, line, warehouse);
    setValue(QStringLiteral("qty"), numberText(stockQty));
    setValue(QStringLiteral("lastprice"), lastPrice.toString());
}

void RequisitionLineEditor::prepare() { focusQuantity(this); }

bool RequisitionLineEditor::save() {
    const std::optional<Decimal> qty = entryNumber(value(QStringLiteral("llqty")));
    const std::optional<Decimal> price = entryNumber(value(QStringLiteral("llprice")));
    QLineEdit* quantity = textField(QStringLiteral("llqty"));
    if (!qty || !price) {
        seams::inform(QStringLiteral("录入有误，请检查。"));
        quantity->setFocus();
        return false;
    }
    if (const Outcome o = requisition::checkRequisitionLine(*qty, *price, m_stock, m_floor); !o) {
        seams::inform(o.message);
        quantity->setFocus();
        return false;
    }
    requisition::Line line = m_line;
    line.qty = *qty;
    line.price = *price;
    if (m_document && !m_document->addLine(line)) {
        seams::inform(requisition::alreadyInRequisition);
        return false;
    }
    m_line = line;
    setSavedRecord(values());
    return true;
}

bool RequisitionLineEditor::eventFilter(QObject* watched, QEvent* event) {
    if (enterOnPrice(this, watched, event))
        return true;
    return RecordEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- return

RequisitionReturnLineEditor::RequisitionReturnLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TXH_tlbjFrm"));
    setWindowTitle(QStringLiteral("退料编辑"));
    const AddField add = [this](const char* name, const char* caption, const char* column) {
        return addText(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column));
    };
    addPartFields("edtzll", "领料总量：", add);
    inputrules::amountEntry(add("edttls", "退料数量：", "llqty"));
    inputrules::amountEntry(add("edttlj", "退料单价：", "llprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void RequisitionReturnLineEditor::setOpening(const requisition::Line& line, const QString& warehouse, Decimal issued) {
    m_line = line;
    m_issued = issued;
    showPart(this, line, warehouse);
    setValue(QStringLiteral("qty"), issued.toString());
}

void RequisitionReturnLineEditor::prepare() { focusQuantity(this); }

bool RequisitionReturnLineEditor::save() {
    if (m_document && m_document->indexOf(m_line) >= 0) {
        seams::inform(requisition::alreadyInReturn);
        return false;
    }
    const std::optional<Decimal> qty = entryNumber(value(QStringLiteral("llqty")));
    const std::optional<Decimal> price = entryNumber(value(QStringLiteral("llprice")));
    // An entry that is no number is not taken; nothing is said.
    if (!qty || !price)
        return false;
    const Decimal inDocument =
        m_document ? requisition::returnedInDocument(m_document->lines(), m_line.pjcode, m_line.parea) : Decimal();
    if (const Outcome o = requisition::checkReturnLine(*qty, inDocument, m_issued); !o) {
        seams::inform(o.message);
        textField(QStringLiteral("llqty"))->setFocus();
        return false;
    }
    requisition::Line line = m_line;
    line.qty = *qty;
    line.price = *price;
    if (m_document && !m_document->addLine(line)) {
        seams::inform(requisition::alreadyInReturn);
        return false;
    }
    m_line = line;
    setSavedRecord(values());
    return true;
}

bool RequisitionReturnLineEditor::eventFilter(QObject* watched, QEvent* event) {
    if (enterOnPrice(this, watched, event))
        return true;
    return RecordEditor::eventFilter(watched, event);
}
