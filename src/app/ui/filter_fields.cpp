/*
 * Turns each ListFilter into widgets in the shared row and flow layout, and records every field in
 * m_fields so that later lookups go by object name. add picks the widget by filter kind, puts its
 * caption on the same line and connects the change signal to `edited`, with a flag that tells
 * typed text from picked values. field, text and values read back from m_fields, and values builds
 * the map that the list query binds. clear, setDates and fillChoice reset or refill fields found
 * the same way.
 */
#include "app/ui/filter_fields.h"
#include "app/ui/date_range_fields.h"
#include "app/ui/elided_combo_box.h"
#include "app/ui/flow_layout.h"
#include "app/ui/guard.h"
#include "app/ui/window_placement.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

void FilterFields::addCaption(const QString& caption, QWidget* buddy) {
    // With no caption there is no label, and the field starts its own group in the layout.
    if (caption.isEmpty())
        return;
    auto* l = new QLabel(caption, m_row);
    l->setBuddy(buddy);
    m_layout->addWidget(l);
    // Marked labels are never split from the field that follows them when the row wraps.
    m_layout->keepWithNext(l);
}

void FilterFields::add(const ListFilter& f, std::function<void(bool typed)> edited, std::function<void()> submitted) {
    // Fixes the typed flag in advance: changed(true) gives a slot with no arguments that calls
    // edited(true), so each signal's own arguments are dropped.
    auto changed = [edited](bool typed) { return [edited, typed] { edited(typed); }; };
    switch (f.kind) {
    case ListFilter::Kind::Text: {
        auto* edit = new QLineEdit(m_row);
        edit->setObjectName(f.name);
        edit->setToolTip(f.toolTip);
        // However full the filter row, a search field keeps room to type in.
        edit->setMinimumWidth(placement::widthForCharacters(edit, 6));
        addCaption(f.caption, edit);
        m_layout->addWidget(edit);
        QObject::connect(edit, &QLineEdit::textChanged, m_row, changed(true));
        if (submitted)
            ui::on(edit, &QLineEdit::returnPressed, m_row, submitted);
        m_fields << edit;
        break;
    }
    case ListFilter::Kind::Choice:
    case ListFilter::Kind::TextChoice: {
        // Made five Chinese characters wide, so a long choice cannot widen the filter row.
        auto* box = new ElidedComboBox(m_row, 5);
        box->setObjectName(f.name);
        box->setToolTip(f.toolTip);
        box->setEditable(f.kind == ListFilter::Kind::TextChoice);
        box->addItems(f.choices);
        addCaption(f.caption, box);
        m_layout->addWidget(box);
        if (box->isEditable()) {
            // An editable list starts with nothing chosen and empty text, so the filter begins
            // unset. A fixed list keeps the first entry that QComboBox selects when items are
            // added.
            box->setCurrentIndex(-1);
            QObject::connect(box, &QComboBox::editTextChanged, m_row, changed(true));
        } else {
            // A fixed list reports a pick by index, so the change counts as picked, not typed, and
            // edited gets false.
            QObject::connect(box, &QComboBox::currentIndexChanged, m_row, changed(false));
        }
        m_fields << box;
        break;
    }
    case ListFilter::Kind::DateRange: {
        // The two dates and the list of spans stay on one line.
        QDateEdit* dates[2];
        // end is 0 for the start date (name, caption) and 1 for the end date (endName,
        // endCaption). keepWithNext on both dates joins the start date, the end caption, the end
        // date and the span list into one group.
        for (int end = 0; end < 2; ++end) {
            auto* date = new QDateEdit(m_row);
            date->setObjectName(end ? f.endName : f.name);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            date->setCalendarPopup(true);
            addCaption(end ? f.endCaption : f.caption, date);
            m_layout->addWidget(date);
            m_layout->keepWithNext(date);
            m_fields << date;
            dates[end] = date;
        }
        // The initial dates are set before dateChanged is connected, so setting them does not run
        // edited.
        daterangefields::showInitial(dates[0], dates[1]);
        for (QDateEdit* date : dates)
            QObject::connect(date, &QDateEdit::dateChanged, m_row, changed(false));
        m_layout->addWidget(daterangefields::makeSpanChoice(m_row, dates[0], dates[1]));
        break;
    }
    case ListFilter::Kind::Check: {
        // A check box carries its own caption, so no separate label is added for it.
        auto* box = new QCheckBox(f.caption, m_row);
        box->setObjectName(f.name);
        box->setToolTip(f.toolTip);
        box->setChecked(f.initiallyChecked);
        m_layout->addWidget(box);
        QObject::connect(box, &QCheckBox::toggled, m_row, changed(false));
        m_fields << box;
        break;
    }
    }
}

// Searches linearly by object name, and with duplicate names the first field added wins. The end
// date of a range has its own name, so it can be found too.
QWidget* FilterFields::field(const QString& objectName) const {
    for (QWidget* w : m_fields)
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

QString FilterFields::text(const QString& objectName) const {
    QWidget* w = field(objectName);
    // Date edits and check boxes give an empty string here.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    return {};
}

// A filter whose field is not found adds no entry. A date range becomes a two-element list [start,
// end]; when the end field is missing, the start date is also used as the end.
ListFilterValues FilterFields::values(const QList<ListFilter>& filters) const {
    ListFilterValues values;
    for (const ListFilter& f : filters) {
        QWidget* w = field(f.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            values.insert(f.name, edit->text());
        else if (auto* box = qobject_cast<QComboBox*>(w))
            values.insert(f.name, box->currentText());
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            values.insert(f.name, check->isChecked());
        else if (auto* start = qobject_cast<QDateEdit*>(w)) {
            auto* end = qobject_cast<QDateEdit*>(field(f.endName));
            values.insert(f.name, QVariantList{start->date(), end ? end->date() : start->date()});
        }
    }
    return values;
}

void FilterFields::clear() {
    // Date edits and check boxes keep their current values.
    for (QWidget* w : m_fields) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->clear();
        else if (auto* box = qobject_cast<QComboBox*>(w)) {
            if (box->isEditable()) {
                box->setCurrentIndex(-1);
                box->setEditText(QString());
            } else {
                // An empty fixed list gets index -1.
                box->setCurrentIndex(box->count() > 0 ? 0 : -1);
            }
        }
    }
}

bool FilterFields::setDates(const QList<ListFilter>& filters, const QString& startName, const QDate& from,
                            const QDate& to) {
    // Only the start field is looked up by name. The end date is found through the filter whose
    // name matches, so with no such filter only the start date changes, and the method still
    // returns true.
    auto* start = qobject_cast<QDateEdit*>(field(startName));
    if (!start)
        return false;
    start->setDate(from);
    for (const ListFilter& f : filters)
        if (f.name == startName)
            if (auto* end = qobject_cast<QDateEdit*>(field(f.endName)))
                end->setDate(to);
    return true;
}

void FilterFields::fillChoice(const QString& objectName, const QStringList& entries) {
    auto* box = qobject_cast<QComboBox*>(field(objectName));
    if (!box)
        return;
    // Signals are blocked so that clearing and refilling the list does not run edited for each
    // intermediate state.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    // Index -1 together with empty edit text leaves nothing chosen, even in an editable box.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
