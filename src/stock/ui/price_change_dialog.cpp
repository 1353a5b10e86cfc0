/*
 * Builds the price change dialog from one table of fields and writes the four selling prices of
 * one stock row. The constructor makes one line edit per entry of priceFields. setRecord fills
 * those edits from a list row and keeps the row's key: part code, origin and warehouse number.
 * save checks the edited prices with stockmaintenance::priceChangeDraft and writes them with
 * changePrices; on success it hands the key back as the saved record. A refused draft or a failed
 * write shows its message and returns false, so the dialog stays open.
 */
#include "stock/ui/price_change_dialog.h"
#include "app/ui/input_rules.h"
#include "data/database.h"
#include "data/seams.h"

#include <QLineEdit>

namespace sm = stockmaintenance;

namespace {
// Object name, caption and list column of each field, in the dialog's order.
struct PriceField {
    const char* name;
    const char* caption;
    const char* column;
    bool editable;
};
// The column of each entry is also the name that setValue and value use, so save reads the prices
// by these column names; only the last four entries are editable.
constexpr PriceField priceFields[] = {
    {"edtck", "仓库名称：", "kfname", false},     {"edtcx", "车系名称：", "chexi", false},
    {"edtcxing", "车型名称：", "chexing", false}, {"edtpjh", "配件编号：", "pjcode", false},
    {"edtpjm", "配件名称：", "pjname", false},    {"edtcd", "配件产地：", "parea", false},
    {"edtcb", "成本价：", "costprice", false},    {"edtxs", "零售价：", "xsprice", true},
    {"edtpf", "批发价：", "pfprice", true},       {"edtll", "领料价：", "llprice", true},
    {"edtdl", "代理价：", "dlprice", true},
};
}  // namespace

PriceChangeDialog::PriceChangeDialog(QWidget* parent) : RecordEditor(parent) {
    setObjectName(QStringLiteral("TKC_jgxgFrm"));
    setWindowTitle(QStringLiteral("价格修改"));
    setRole(EditorRole::Modify);
    for (const PriceField& f : priceFields) {
        QLineEdit* edit = addText(QLatin1String(f.name), QString::fromUtf8(f.caption), QLatin1String(f.column));
        // Fields not marked editable stay visible but read-only, and only the editable ones accept
        // decimal input alone.
        edit->setReadOnly(!f.editable);
        if (f.editable)
            inputrules::decimalOnly(edit);
    }
    addButtons(QStringLiteral("SpeedButton1"), QStringLiteral("确定"), QStringLiteral("SpeedButton2"),
               QStringLiteral("取消"));
}

void PriceChangeDialog::setRecord(const QVariantMap& row) {
    for (const PriceField& f : priceFields) {
        const QVariant v = row.value(QLatin1String(f.column));
        // Only doubles and integers go through numberText; any other value, such as a string or a
        // null, is shown by toString.
        const bool number =
            v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
        setValue(QLatin1String(f.column), number ? numberText(v.toDouble()) : v.toString());
    }
    // The key comes from the row, not the fields, and kfcode is no field at all, so save relies on
    // setRecord having run first.
    m_key = {row.value(QStringLiteral("pjcode")).toString().trimmed(),
             row.value(QStringLiteral("parea")).toString().trimmed(), row.value(QStringLiteral("kfcode")).toInt()};
}

bool PriceChangeDialog::save() {
    const Posted<sm::PriceChangeDraft> draft =
        sm::priceChangeDraft(m_key, {value(QStringLiteral("xsprice")), value(QStringLiteral("pfprice")),
                                     value(QStringLiteral("llprice")), value(QStringLiteral("dlprice"))});
    if (!draft) {
        seams::warn(draft.message);
        return false;
    }
    // draft.value is used only after the draft was accepted; a refusal never reaches the database.
    const Outcome written = sm::changePrices(dm(), draft.value);
    if (!written) {
        seams::warn(written.message);
        return false;
    }
    // The saved record is the same three key values that setRecord took, not the prices.
    setSavedRecord({{QStringLiteral("pjcode"), m_key.pjcode},
                    {QStringLiteral("parea"), m_key.parea},
                    {QStringLiteral("kfcode"), m_key.kfcode}});
    return true;
}
