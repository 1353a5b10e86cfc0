/*
 * Implements the stock-in line editor. Read-only fields show the part, its stock, its warehouse
 * and the reference price, and six numeric entries take the quantity, the unit price and four
 * prices. setOpening fills the form from a LineStart, and prepare puts the focus on the quantity.
 * save parses and checks the entries, adds the line to the document and keeps it as the result.
 * startFromNewPart turns a part that has just been created into a LineStart with no stock.
 */
#include "purchase/ui/stock_in_line_editor.h"
#include "app/ui/input_rules.h"
#include "data/seams.h"

#include <QLineEdit>
#include <iterator>

namespace {

// The entries in their Enter order: column, field, caption.
const char* const inputs[][3] = {{"rkqty", "edtrks", "入库数量："},  {"rkdj", "edtrkj", "入库单价："},
                                 {"xsprice", "edtls", "零售价格："}, {"pfprice", "edtpf", "批发价格："},
                                 {"llprice", "edtll", "领料价格："}, {"dlprice", "edtdl", "索赔价格："}};

const QString zeroRefusal = QStringLiteral("入库数量、入库单价不能为0。");

// An entry's number: an empty entry counts as 0 (it shows "0" once left);
// nothing when the text is no number (a lone ".").
std::optional<Decimal> entryNumber(const QString& text) {
    const QString t = text.trimmed();
    // Worked cases: "  " gives Decimal(), read as 0; "12.5" parses; "." gives nothing, and save
    // refuses it.
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

// Unlike entryNumber, text that fails to parse also falls back to Decimal() here, so a new part's
// price texts never stop the editor from opening.
Decimal textNumber(const QString& text) { return Decimal::parse(text.trimmed()).value_or(Decimal()); }

}  // namespace

StockInLineEditor::StockInLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TJH_pjxzFrm"));
    setWindowTitle(QStringLiteral("入库配件编辑"));
    const char* const shown[][3] = {{"chexi", "edtcx", "配件车系："},   {"chexing", "edtcxing", "配件车型："},
                                    {"pjcode", "edtpjh", "配件编号："}, {"pjname", "edtpjm", "配件名称："},
                                    {"parea", "edtcd", "配件产地："},   {"units", "edtdw", "计量单位："},
                                    {"qty", "edtkc", "当前库存："},     {"tongyong", "edtty", "通用说明："},
                                    {"kfname", "edtck", "入库仓库："},  {"wdprice", "edtckj", "参 考 价："}};
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        edit->setReadOnly(true);
        // Only the entries take the focus, so Tab and Enter run through them.
        edit->setFocusPolicy(Qt::NoFocus);
    }
    for (const auto& f : inputs) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        inputrules::amountEntry(edit);
    }
    // The claim price is the last of the six entries, so Enter there confirms the editor instead
    // of moving on.
    setConfirmingField(QStringLiteral("dlprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void StockInLineEditor::setOpening(const stockin::LineStart& opening, const QString& warehouse) {
    m_opening = opening;
    const stockin::Line& l = opening.line;
    setRecord(purchase::columnsOf(l));
    setValue(QStringLiteral("qty"), numberText(opening.stockQty));
    setValue(QStringLiteral("tongyong"), opening.tongyong);
    setValue(QStringLiteral("kfname"), warehouse);
    setValue(QStringLiteral("wdprice"), opening.wdprice);
    // The quantity always starts at 0, whatever the opening line holds; the price entries take the
    // line's values.
    setValue(QStringLiteral("rkqty"), QStringLiteral("0"));
    setValue(QStringLiteral("rkdj"), l.rkdj.toString());
    setValue(QStringLiteral("xsprice"), l.prices.xsprice.toString());
    setValue(QStringLiteral("pfprice"), l.prices.pfprice.toString());
    setValue(QStringLiteral("llprice"), l.prices.llprice.toString());
    setValue(QStringLiteral("dlprice"), l.prices.dlprice.toString());
}

stockin::LineStart StockInLineEditor::startFromNewPart(const parts::NewPartLine& p) {
    stockin::LineStart s;
    s.line.chexi = p.chexi.trimmed();
    s.line.chexing = p.chexing.trimmed();
    s.line.pjcode = p.pjcode.trimmed();
    s.line.pjname = p.pjname.trimmed();
    s.line.parea = p.parea.trimmed();
    s.line.units = p.units.trimmed();
    s.line.rkdj = textNumber(p.price);
    s.line.prices = {textNumber(p.retail), textNumber(p.wholesale), textNumber(p.requisition), textNumber(p.claim)};
    // A part just created has no stock anywhere yet.
    s.stockQty = 0;
    s.tongyong = p.tongyong.trimmed();
    s.wdprice = p.wdprice.trimmed();
    return s;
}

void StockInLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("rkqty"));
    // Selecting the text lets the first keystroke replace the "0" that setOpening put there.
    quantity->setFocus();
    quantity->selectAll();
}

bool StockInLineEditor::save() {
    QLineEdit* quantity = textField(QStringLiteral("rkqty"));
    auto refuse = [quantity](const QString& text) {
        seams::inform(text);
        quantity->setFocus();
        return false;
    };
    // There is one slot per entry. The loop returns at the first entry that does not parse, so
    // every slot is filled by the time the values are read below.
    std::optional<Decimal> numbers[std::size(inputs)];
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        numbers[i] = entryNumber(value(QLatin1String(inputs[i][0])));
        if (numbers[i])
            continue;
        // The quantity and the unit price (indexes 0 and 1) get the fixed zero message even when
        // their text is simply not a number. The other four name their caption without the
        // trailing full-width colon, e.g. "零售价格：" becomes "零售价格".
        if (i < 2)
            return refuse(zeroRefusal);
        const QString caption = QString::fromUtf8(inputs[i][2]).chopped(1);
        return refuse(QStringLiteral("%1“%2”不是有效的数字。").arg(caption, value(QLatin1String(inputs[i][0]))));
    }
    // Copying the opening line keeps the part's texts; only the quantity and the prices are
    // replaced.
    stockin::Line line = m_opening.line;
    line.rkqty = *numbers[0];
    line.rkdj = *numbers[1];
    line.prices = {*numbers[2], *numbers[3], *numbers[4], *numbers[5]};
    if (const Outcome check = stockin::checkLine(line); !check)
        return refuse(check.message);
    // Without a document, the line is only checked. A refusal here, as with the other refusals,
    // leaves the editor open and m_line unchanged.
    if (m_document && !m_document->addLine(line))
        return refuse(stockin::alreadyInDocument);
    m_line = line;
    setSavedRecord(values());
    return true;
}
