#pragma once
// Pieces the screens of the outgoing parts documents (parts sale, sales
// return, requisition, requisition return) build alike: read-only header
// fields, date fields, the warehouse list of the search, and the grid of
// the document's lines.

#include "app/document_line_model.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/list_screen.h"
#include "data/money.h"
#include "sales/outgoing.h"

#include <QDateEdit>
#include <QLineEdit>

namespace outgoingui {

inline QLineEdit* readOnlyField(QWidget* parent, const char* name, const QString& text = {}) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setText(text);
    return edit;
}

inline QDateEdit* dateField(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// The remark of a document's header (edtbz), as long as a remark may be.
inline QLineEdit* remarkField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtbz"));
    edit->setMaxLength(entrylimits::remark);
    return edit;
}

// A list of the search row (the warehouse, the default price).
inline ElidedComboBox* filterBox(QWidget* parent, const char* name) {
    auto* box = new ElidedComboBox(parent, 8);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The columns of a warehouse's parts grid: code, name, origin, quantity,
// unit and the cost (hidden until switched on), then the document's own.
inline QList<ListColumn> stockColumns(const QList<ListColumn>& own) {
    return QList<ListColumn>{{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                             {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                             {QStringLiteral("parea"), QStringLiteral("产地")},
                             {QStringLiteral("qty"), QStringLiteral("数量")},
                             {QStringLiteral("units"), QStringLiteral("单位")},
                             {QStringLiteral("costprice"), QStringLiteral("成本价"), true}} +
           own;
}

// The columns of stored document lines as the searches and queries list
// them: code, name, origin, price, quantity, unit and amount under the
// kind's column names, then the document number.
inline QList<ListColumn> storedLineColumns(const outgoing::Kind& k, const QString& numberCaption) {
    return {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
            {QStringLiteral("pjname"), QStringLiteral("配件名称")},
            {QStringLiteral("parea"), QStringLiteral("产地")},
            {k.priceColumn, QStringLiteral("单价")},
            {k.qtyColumn, QStringLiteral("数量")},
            {QStringLiteral("units"), QStringLiteral("单位")},
            {k.amountColumn, QStringLiteral("金额")},
            {k.numberColumn, numberCaption}};
}

// The columns of a document's lines: code, name, origin, price, quantity,
// unit, amount, then series and model (or model first) and location; the
// price, quantity and amount under the document's column names.
template <class Line>
QList<DocumentColumn<Line>> partLineColumns(const QString& priceColumn, const QString& qtyColumn,
                                            const QString& amountColumn, bool modelBeforeSeries = false) {
    using L = Line;
    auto text = [](QString L::*field) { return [field](const L& l) { return QVariant(l.*field); }; };
    auto dec = [](Decimal d) { return QVariant::fromValue(d); };
    DocumentColumn<L> series{QStringLiteral("chexi"), QStringLiteral("车系"), text(&L::chexi)};
    DocumentColumn<L> model{QStringLiteral("chexing"), QStringLiteral("车型"), text(&L::chexing)};
    return {
        {QStringLiteral("pjcode"), QStringLiteral("配件编号"), text(&L::pjcode)},
        {QStringLiteral("pjname"), QStringLiteral("配件名称"), text(&L::pjname)},
        {QStringLiteral("parea"), QStringLiteral("产地"), text(&L::parea)},
        {priceColumn, QStringLiteral("单价"), [dec](const L& l) { return dec(l.price); }},
        {qtyColumn, QStringLiteral("数量"), [dec](const L& l) { return dec(l.qty); }},
        {QStringLiteral("units"), QStringLiteral("单位"), text(&L::units)},
        {amountColumn, QStringLiteral("金额"), [dec](const L& l) { return dec(l.amount()); }},
        modelBeforeSeries ? model : series,
        modelBeforeSeries ? series : model,
        {QStringLiteral("hplace"), QStringLiteral("货位"), text(&L::hplace)},
    };
}

}  // namespace outgoingui
