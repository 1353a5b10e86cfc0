#pragma once
// The two date fields of a query's range, shared by every query screen: they
// open on the current month (dateranges::initial) and a short list beside
// them (今天 / 本月 / 上月 / 本年) sets both in one step.

class QComboBox;
class QDateEdit;
class QWidget;

namespace daterangefields {

// Sets the pair to the range a query opens with.
void showInitial(QDateEdit* from, QDateEdit* to);

// The list of spans for the pair, named after the start field with "fw"
// appended; choosing a span sets both dates, and the end field reports the
// change once (its dateChanged), so a query that follows the dates runs once.
// The list shows the span the dates cover (none for other ranges).
QComboBox* makeSpanChoice(QWidget* parent, QDateEdit* from, QDateEdit* to);

}  // namespace daterangefields
