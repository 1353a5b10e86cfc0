#pragma once
// FilterFields: the fields of a query's filters in a wrapping row, made from
// the filters themselves (a line edit, a list, two dates with their list of
// spans, or a check box, named as the filters are). The list screens and the
// documents' search panels both build their filter rows with it; the owner
// says what an edit does (query at once, or after a pause for typing).

#include "app/list_query.h"

#include <QList>
#include <functional>

class FlowLayout;
class QDate;
class QWidget;

class FilterFields {
public:
    // The fields go into `row`, laid out by `layout`.
    FilterFields(QWidget* row, FlowLayout* layout) : m_row(row), m_layout(layout) {}

    // The field (or both dates) of a filter with its caption. `edited`
    // runs after every change, with true when text was typed;
    // `submitted` when Enter is pressed in a text field.
    void add(const ListFilter& filter, std::function<void(bool typed)> edited, std::function<void()> submitted);
    // The field of that object name (a date range: either date), or null.
    QWidget* field(const QString& objectName) const;
    // The text of a line edit or list, empty for other fields.
    QString text(const QString& objectName) const;
    // The value of each filter's field, as the list query binds them.
    ListFilterValues values(const QList<ListFilter>& filters) const;
    // Empties the texts and editable lists; a fixed list goes to its first entry.
    void clear();
    // Sets a date range (named by its start field); false when there is none.
    bool setDates(const QList<ListFilter>& filters, const QString& startName, const QDate& from, const QDate& to);
    // Refills a list filter with its entries, nothing chosen.
    void fillChoice(const QString& objectName, const QStringList& entries);

private:
    void addCaption(const QString& caption, QWidget* buddy);

    QWidget* m_row;
    FlowLayout* m_layout;
    QList<QWidget*> m_fields;
};
