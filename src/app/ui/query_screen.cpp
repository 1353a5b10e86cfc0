#include "app/ui/query_screen.h"

#include "app/background_value.h"
#include "app/ui/date_range_fields.h"
#include "app/ui/guard.h"
#include "data/database.h"
#include "data/log.h"
#include "data/seams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

QueryScreen::QueryScreen(QWidget* parent) : ListScreen(parent) {
    setQueryOnEdit(false);
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("lbTotals"));
    m_totals->setTextFormat(Qt::PlainText);
    m_totals->hide();  // shown once a totals function is described
    // Under the grid, above the status line.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertWidget(outer->count() - 1, m_totals);
    m_totalsRun = new BackgroundValue(this);
    connect(m_totalsRun, &BackgroundValue::ready, this, [this](const QVariant& text, bool ok) {
        // A failure was logged; the list said "查询失败。" already if the query failed.
        m_totals->setText(ok ? text.toString() : QString());
    });
}

void QueryScreen::setQuery(const ListQuery& query) {
    ListScreen::setQuery(query);
    for (const ListFilter& f : query.filters)
        if (f.kind == ListFilter::Kind::DateRange && !f.switchedBy.isEmpty())
            followSwitch(f);
}

// The two dates and their list of spans are enabled while the check box is
// ticked; ticking shows the current month.
void QueryScreen::followSwitch(const ListFilter& range) {
    auto* box = qobject_cast<QCheckBox*>(filterField(range.switchedBy));
    auto* from = qobject_cast<QDateEdit*>(filterField(range.name));
    auto* to = qobject_cast<QDateEdit*>(filterField(range.endName));
    auto* spans = findChild<QComboBox*>(range.name + QStringLiteral("fw"));
    if (!box || !from || !to)
        return;
    const QList<QWidget*> fields{from, to, spans};
    auto enable = [fields](bool on) {
        for (QWidget* w : fields)
            if (w)
                w->setEnabled(on);
    };
    enable(box->isChecked());
    ui::on(box, &QCheckBox::toggled, this, [from, to, enable](bool on) {
        if (on)
            daterangefields::showInitial(from, to);
        enable(on);
    });
}

void QueryScreen::setTotals(QueryTotals totals) {
    m_totalsOf = std::move(totals);
    m_totals->setVisible(bool(m_totalsOf));
}

void QueryScreen::requery() {
    const ListFilterValues values = filterValues();
    Outcome checked = m_check ? m_check(values) : Outcome::success();
    if (checked)
        checked = querytotals::checkFilters(model()->query(), values);
    if (!checked) {
        seams::inform(checked.message, MessageIcon::Question);
        return;
    }
    ListScreen::requery();
    if (!m_totalsOf)
        return;
    // The rows show at once; the totals, a pass over every matching row,
    // follow from beside the window, and a newer query stops an older pass.
    m_totals->setText(QStringLiteral("合计：正在计算…"));
    m_totalsRun->start(dm(), [totals = m_totalsOf, values](const Db& db) { return QVariant(totals(db, values)); });
}

QString QueryScreen::totalsText() const { return m_totals->text(); }

void QueryScreen::firstShow() { fillChoiceLists(); }
