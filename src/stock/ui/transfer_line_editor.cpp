/*
 * Edits one transfer line as a RecordEditor form: seven read-only fields show the source
 * warehouse, the part, its cost and its stock, and five typed fields take the quantity and the
 * prices. setOpening keeps the given line and stock figure and fills the fields. save reads the
 * typed texts into a copy of that line, checks the copy against the stock and adds it to the
 * document when one was set. Every refusal shows a message and puts the focus back on the
 * quantity.
 */
#include "stock/ui/transfer_line_editor.h"

#include "app/ui/input_rules.h"
#include "data/seams.h"

#include <QLineEdit>

TransferLineEditor::TransferLineEditor(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TKC_dbbjFrm"));
    setWindowTitle(QStringLiteral("调拨编辑"));
    // Each row holds the column name, the widget's object name and the label. With Qt::NoFocus
    // these fields never take keyboard focus, so Tab passes only through the typed fields.
    const char* const shown[][3] = {{"kfname", "edtck", "源仓库名："},  {"pjcode", "edtpjh", "配件编号："},
                                    {"pjname", "edtpjm", "配件名称："}, {"parea", "edtcd", "配件产地："},
                                    {"units", "edtdw", "计量单位："},   {"dbdj", "edtcbj", "成 本 价："},
                                    {"qty", "edtkc", "库存数："}};
    for (const auto& f : shown) {
        QLineEdit* edit = addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0]));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    const char* const typed[][3] = {{"dbqty", "edtsl", "调拨数量："},
                                    {"dbjg", "edtjg", "调拨价格："},
                                    {"xsprice", "edtls", "零售价："},
                                    {"pfprice", "edtpf", "批发价："},
                                    {"dlprice", "edtsp", "代理价："}};
    for (const auto& f : typed)
        inputrules::amountEntry(addText(QLatin1String(f[1]), QString::fromUtf8(f[2]), QLatin1String(f[0])),
                                inputrules::lineDecimals);
    setConfirmingField(QStringLiteral("dlprice"));
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

// The whole line is kept because save starts from it, so fields with no entry on the form (codes,
// series, model, place) pass through unchanged.
void TransferLineEditor::setOpening(const transfer::Line& line, double stockQty, const QString& warehouse) {
    m_opening = line;
    m_stock = stockQty;
    setValue(QStringLiteral("kfname"), warehouse);
    setValue(QStringLiteral("pjcode"), line.pjcode);
    setValue(QStringLiteral("pjname"), line.pjname);
    setValue(QStringLiteral("parea"), line.parea);
    setValue(QStringLiteral("units"), line.units);
    setValue(QStringLiteral("dbdj"), numberText(line.dbdj));
    setValue(QStringLiteral("qty"), numberText(stockQty));
    // The quantity always opens at "0", whatever the line carries, so the user has to type one.
    setValue(QStringLiteral("dbqty"), QStringLiteral("0"));
    setValue(QStringLiteral("dbjg"), line.dbjg.toString());
    setValue(QStringLiteral("xsprice"), line.prices.xsprice.toString());
    setValue(QStringLiteral("pfprice"), line.prices.pfprice.toString());
    setValue(QStringLiteral("dlprice"), line.prices.dlprice.toString());
}

// Selecting all lets the first keystroke replace the opening 0.
void TransferLineEditor::prepare() {
    QLineEdit* quantity = textField(QStringLiteral("dbqty"));
    quantity->setFocus();
    quantity->selectAll();
}

bool TransferLineEditor::save() {
    QLineEdit* quantity = textField(QStringLiteral("dbqty"));
    // Returning false from the lambda lets each refusal in save be a single return statement.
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
    // This is only a local copy: if a later field fails, the fields already parsed are dropped and
    // m_opening stays as it was.
    transfer::Line line = m_opening;
    const std::pair<const char*, Decimal*> fields[] = {{"dbqty", &line.dbqty},
                                                       {"dbjg", &line.dbjg},
                                                       {"xsprice", &line.prices.xsprice},
                                                       {"pfprice", &line.prices.pfprice},
                                                       {"dlprice", &line.prices.dlprice}};
    // Fields are read in order, and the first text that fails to parse stops the save. For
    // example, "12.5" in dbqty is accepted, and a lone "." in dbjg then refuses the whole line.
    for (const auto& [column, target] : fields) {
        const std::optional<Decimal> n = number(column);
        if (!n)
            return refuse(QStringLiteral("调拨数量、价格须为数字。"));
        *target = *n;
    }
    // The stock passed to checkLine is the figure given to setOpening, not a fresh read.
    if (const Outcome check = transfer::checkLine(line, m_stock); !check)
        return refuse(check.message);
    // Without a document the line is only checked. A false result from addLine is reported as the
    // part already being given by this document.
    if (m_document && !m_document->addLine(line))
        return refuse(transfer::alreadyInDocument);
    // The saved record holds the field texts as typed, not the parsed decimals.
    setSavedRecord(values());
    return true;
}
