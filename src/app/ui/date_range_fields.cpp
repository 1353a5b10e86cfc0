/*
 * Wires a pair of date edits to a list of spans from dateranges. Choosing a span sets both dates,
 * and any change of either date moves the list to the span the dates match. setRange changes both
 * dates with their signals held, then emits one dateChanged from the end field.
 */
#include "app/ui/date_range_fields.h"
#include "app/date_ranges.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>

namespace daterangefields {

namespace {

void setRange(QDateEdit* from, QDateEdit* to, const dateranges::Range& range) {
    // Compared before the change, so choosing 本月 while the month is already shown emits nothing.
    const bool changed = from->date() != range.from || to->date() != range.to;
    {
        const QSignalBlocker holdFrom(from);
        const QSignalBlocker holdTo(to);
        from->setDate(range.from);
        to->setDate(range.to);
    }
    // One signal from the end field stands for both dates; without the blockers each setDate would
    // emit, and a query following the dates would run twice.
    if (changed)
        emit to->dateChanged(to->date());
}

}  // namespace

void showInitial(QDateEdit* from, QDateEdit* to) { setRange(from, to, dateranges::initial()); }

QComboBox* makeSpanChoice(QWidget* parent, QDateEdit* from, QDateEdit* to) {
    auto* box = new QComboBox(parent);
    box->setObjectName(from->objectName() + QStringLiteral("fw"));
    box->setToolTip(QStringLiteral("快速选择日期范围"));
    for (const dateranges::SpanChoice& c : dateranges::choices())
        box->addItem(c.caption, int(c.span));
    // The list names the span the dates cover, and stays empty for a range of the person's own.
    auto follow = [box, from, to] {
        const QDate today = dateranges::today();
        int shown = -1;
        // The first span whose range for today equals both dates is shown; -1 clears the list for
        // any other range.
        for (int i = 0; i < box->count() && shown < 0; ++i) {
            const dateranges::Range r = dateranges::of(dateranges::Span(box->itemData(i).toInt()), today);
            if (r.from == from->date() && r.to == to->date())
                shown = i;
        }
        box->setCurrentIndex(shown);
    };
    follow();
    QObject::connect(from, &QDateEdit::dateChanged, box, follow);
    QObject::connect(to, &QDateEdit::dateChanged, box, follow);
    // activated fires only on a person's choice, not on follow's setCurrentIndex, so moving the
    // list never sets the dates again.
    QObject::connect(box, &QComboBox::activated, from, [box, from, to](int index) {
        const auto span = dateranges::Span(box->itemData(index).toInt());
        setRange(from, to, dateranges::of(span, dateranges::today()));
    });
    return box;
}

}  // namespace daterangefields
