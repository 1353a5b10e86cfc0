/*
 * Edits one line of a return to supplier on RecordEditor: six read-only facts about the part, plus
 * entries for the quantity and the price. setOpening keeps the LineStart and fills the fields from
 * it, and prepare puts the focus on the quantity. save parses both entries and builds the line
 * from the kept opening. It refuses a line already in the return or one that fails
 * supplierreturn::checkLine against the stock quantity. It then adds the line to the document when
 * one is set, and keeps the line and the saved values.
 */
#include "purchase/ui/supplier_return_line_editor.h"
#include "app/permissions.h"
#include "app/ui/input_rules.h"
#include "data/seams.h"

#include <QLineEdit>

namespace {

// Shown when either entry is not a number; checkLine's own message covers the rules it tests.
const QString refusal = QStringLiteral("退库数量、退库单价不能为零，且退库数量不能大于库存数。");

// An entry's number: empty counts as 0 (it shows "0" once left); nothing
// when the text is no number (a lone ".").
std::optional<Decimal> entryNumber(const QString& text) {
    const QString t = text.trimmed();
    // An empty or whitespace-only entry parses as Decimal() and a lone "." as nothing, so only the
    // second case refuses the line.
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

}  // namespace

SupplierReturnLineEditor::SupplierReturnLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TJH_tkbjFrm"));
    setWindowTitle(QStringLiteral("退库编辑"));
    // Each triple is the record column, the widget name and the caption.
    const char* const shown[][3] = {{"pjcode", "edtpjh", "配件编号："}, {"pjname", "edtpjm", "配件名称："},
                                    {"parea", "edtcd", "配件产地："},   {"wdprice", "edtwdj", "参 考 价："},
                                    {"qty", "edtkc", "当前库存："},     {"costprice", "edtcbj", "成 本 价："}};
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        edit->setReadOnly(true);
        // Only the entries take the focus, so Tab and Enter run through them.
        edit->setFocusPolicy(Qt::NoFocus);
    }
    QLineEdit* quantity = addText(QStringLiteral("edttks"), QStringLiteral("退库数量："), QStringLiteral("rkqty"));
    inputrules::amountEntry(quantity);
    QLineEdit* price = addText(QStringLiteral("edttkj"), QStringLiteral("退库单价："), QStringLiteral("rkdj"));
    inputrules::amountEntry(price);
    // Holders of "T11" return at the row's cost; Enter presses "确定" from
    // the last entry that takes input.
    setConfirmingField(QStringLiteral("rkdj"));
    // For holders of "T11" the price keeps the value set from the opening line and cannot be
    // entered, so Enter confirms from the quantity instead.
    if (permissions::currentHolds(QStringLiteral("T11"))) {
        price->setReadOnly(true);
        price->setFocusPolicy(Qt::NoFocus);
        setConfirmingField(QStringLiteral("rkqty"));
    }
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void SupplierReturnLineEditor::setOpening(const supplierreturn::LineStart& opening) {
    m_opening = opening;
    const supplierreturn::Line& l = opening.line;
    setRecord(purchase::columnsOf(l));
    setValue(QStringLiteral("wdprice"), opening.wdprice);
    setValue(QStringLiteral("qty"), numberText(opening.stockQty));
    setValue(QStringLiteral("costprice"), numberText(opening.costprice));
    // The quantity starts at "0" and the price at the opening line's price.
    setValue(QStringLiteral("rkqty"), QStringLiteral("0"));
    setValue(QStringLiteral("rkdj"), l.rkdj.toString());
}

void SupplierReturnLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("rkqty"));
    quantity->setFocus();
    quantity->selectAll();
}

bool SupplierReturnLineEditor::save() {
    QLineEdit* quantity = textField(QStringLiteral("rkqty"));
    // Every refusal shows its message, as a warning or a notice, puts the focus back on the
    // quantity and returns false.
    auto refuse = [quantity](const QString& text, bool warning) {
        warning ? seams::warn(text) : seams::inform(text);
        quantity->setFocus();
        return false;
    };
    const std::optional<Decimal> qty = entryNumber(value(QStringLiteral("rkqty")));
    const std::optional<Decimal> price = entryNumber(value(QStringLiteral("rkdj")));
    if (!qty || !price)
        return refuse(refusal, true);
    supplierreturn::Line line = m_opening.line;
    line.rkqty = *qty;
    line.rkdj = *price;
    // The duplicate test comes before checkLine and only informs.
    if (m_document && m_document->indexOf(line) >= 0)
        return refuse(supplierreturn::alreadyInReturn, false);
    // checkLine judges the line against the stock quantity from the opening; its message is shown
    // as a warning.
    if (const Outcome check = supplierreturn::checkLine(line, m_opening.stockQty); !check)
        return refuse(check.message, true);
    // Without a document the line is not added anywhere; it is only kept in m_line and the saved
    // record.
    if (m_document)
        m_document->addLine(line);
    m_line = line;
    setSavedRecord(values());
    return true;
}
