#pragma once
// Pieces the screens of the outgoing parts documents (parts sale, sales
// return, requisition, requisition return) build alike: read-only header
// fields, date fields, the row of search fields above a grid, and the grid
// of the document's lines.

#include "app/document_line_model.h"
#include "app/ui/date_range_fields.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/entry_limits.h"
#include "app/ui/flow_layout.h"
#include "data/money.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>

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

// A choice of the search row (warehouse, series, model).
inline ElidedComboBox* filterBox(QWidget* parent, const char* name) {
    auto* box = new ElidedComboBox(parent, 8);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The free-text condition of the search row, its tooltip saying what it matches.
inline QLineEdit* searchField(QWidget* parent, const char* name, const QString& tip) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(tip);
    return edit;
}

inline QCheckBox* checkBox(QWidget* parent, const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The row of search fields: each with its caption, then "查询" (spbcx). It
// wraps onto further lines on a narrow window; a caption stays with its field.
class SearchRow {
public:
    explicit SearchRow(QWidget* owner) : m_row(new QWidget(owner)), m_layout(new FlowLayout(m_row)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    void add(const QString& caption, QWidget* field) {
        auto* l = new QLabel(caption, m_row);
        l->setBuddy(field);
        m_layout->addWidget(l);
        m_layout->keepWithNext(l);
        m_layout->addWidget(field);
    }
    // A date range: both dates with their captions on one line, then the
    // list of spans that sets them in one step.
    void addDateRange(const QString& caption, QDateEdit* from, const QString& endCaption, QDateEdit* to) {
        add(caption, from);
        m_layout->keepWithNext(from);
        add(endCaption, to);
        m_layout->keepWithNext(to);
        m_layout->addWidget(daterangefields::makeSpanChoice(m_row, from, to));
    }
    QPushButton* addQueryButton() {
        auto* query = new QPushButton(QStringLiteral("查询"), m_row);
        query->setObjectName(QStringLiteral("spbcx"));
        query->setAutoDefault(false);
        m_layout->addWidget(query);
        return query;
    }
    // Fields without a caption (the check boxes).
    void addWidgets(std::initializer_list<QWidget*> fields) {
        for (QWidget* field : fields)
            m_layout->addWidget(field);
    }
    // The row placed into the screen's body.
    void placeIn(QBoxLayout* body) { body->addWidget(m_row); }
    FlowLayout* layout() const { return m_layout; }

private:
    QWidget* m_row;
    FlowLayout* m_layout;
};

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
