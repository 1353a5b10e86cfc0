/*
 * Builds the fields shared by the outgoing parts line editors on RecordEditor: the read-only part
 * fields and the last price, then the quantity and price entries bound to the columns the subclass
 * named. It also reads those two entries back as numbers. The constructor must store both column
 * names before addEntries, enteredQuantity or quantityField run, since each of them looks its
 * field up by those columns.
 */
#include "sales/ui/part_line_editor.h"
#include "app/ui/input_rules.h"

#include <QLineEdit>

namespace {

// Blank or whitespace-only text gives a default Decimal; any other text goes to Decimal::parse,
// and its empty optional is what marks a non-number.
std::optional<Decimal> entryNumber(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

}  // namespace

PartLineEditor::PartLineEditor(const QString& qtyColumn, const QString& priceColumn, QWidget* parent)
    : RecordEditor(parent), m_qtyColumn(qtyColumn), m_priceColumn(priceColumn) {}

QLineEdit* PartLineEditor::addField(const char* name, const char* caption, const QString& column) {
    return addText(QLatin1String(name), QString::fromUtf8(caption), column);
}

void PartLineEditor::addPartFields(const char* stockField, const char* stockCaption) {
    // Each row is {column, object name, caption}; only the last row takes its name and caption
    // from the caller and binds them to column "qty".
    const char* const shown[][3] = {{"kfname", "edtck", "配件仓库："},     {"chexi", "edtcx", "配件车系："},
                                    {"chexing", "edtcxing", "配件车型："}, {"pjcode", "edtpjh", "配件编号："},
                                    {"pjname", "edtpjm", "配件名称："},    {"parea", "edtcd", "配件产地："},
                                    {"units", "edtdw", "单位："},          {"qty", stockField, stockCaption}};
    for (const auto& f : shown) {
        QLineEdit* edit = addField(f[1], f[2], QLatin1String(f[0]));
        edit->setReadOnly(true);
        // NoFocus keeps Tab and clicks off the shown values, so the cursor moves only between the
        // entries.
        edit->setFocusPolicy(Qt::NoFocus);
    }
}

void PartLineEditor::addLastPrice(const char* caption) {
    QLineEdit* last = addField("edtkhjg", caption, QStringLiteral("lastprice"));
    last->setReadOnly(true);
    last->setFocusPolicy(Qt::NoFocus);
}

void PartLineEditor::addEntries(const char* qtyField, const char* qtyCaption, const char* priceField,
                                const char* priceCaption) {
    inputrules::amountEntry(addField(qtyField, qtyCaption, m_qtyColumn), inputrules::lineDecimals);
    inputrules::amountEntry(addField(priceField, priceCaption, m_priceColumn), inputrules::lineDecimals);
    setConfirmingField(m_priceColumn);
}

std::optional<Decimal> PartLineEditor::enteredQuantity() const { return entryNumber(value(m_qtyColumn)); }

std::optional<Decimal> PartLineEditor::enteredPrice() const { return entryNumber(value(m_priceColumn)); }

QLineEdit* PartLineEditor::quantityField() const { return textField(m_qtyColumn); }

void PartLineEditor::prepare() {
    QLineEdit* quantity = quantityField();
    quantity->setFocus();
    // Selecting all lets the first keystroke replace the "0" that showPart puts there instead of
    // appending to it.
    quantity->selectAll();
}
