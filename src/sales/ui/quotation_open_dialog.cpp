/*
 * Lists the stored quotations for choosing, as a PickerDialog. Its query is quotation::listQuery
 * without the text filters, and its columns are the shared header columns. The two optional date
 * fields feed filterValues on every requery. mayChoose lets only the quotation's author choose it.
 * Each time the dialog is shown, its result is reset and the list is read again, so chosenNumber
 * reflects only the current showing.
 */
#include "sales/ui/quotation_open_dialog.h"

#include "app/session.h"
#include "app/ui/guard.h"
#include "app/ui/list_screen.h"
#include "data/seams.h"
#include "sales/quotations.h"
#include "sales/ui/quotation_grid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace {

// The stored quotations with only their date range as filter: the dialog
// has no text search.
ListQuery datedQuotations() {
    ListQuery q = quotation::listQuery();
    // Drops every filter of Text kind and keeps the rest, such as the date filter.
    q.filters.removeIf([](const ListFilter& f) { return f.kind == ListFilter::Kind::Text; });
    return q;
}

QList<ListColumn> gridColumns() {
    QList<ListColumn> columns;
    for (const auto& [column, caption] : quotation_ui::headerColumns())
        columns.append({column, caption});
    return columns;
}

}  // namespace

QuotationOpenDialog::QuotationOpenDialog(QWidget* parent) : PickerDialog(parent) {
    setObjectName(QStringLiteral("TXH_bjddkFrm"));
    setWindowTitle(QStringLiteral("报价单打开"));
    m_from = quotation_ui::makeOptionalDate(this, QStringLiteral("derq1"));
    m_to = quotation_ui::makeOptionalDate(this, QStringLiteral("derq2"));
    auto* fromCaption = new QLabel(QStringLiteral("日期从："), this);
    fromCaption->setBuddy(m_from);
    auto* toCaption = new QLabel(QStringLiteral("至"), this);
    toCaption->setBuddy(m_to);
    searchRow()->addWidget(fromCaption);
    searchRow()->addWidget(m_from);
    searchRow()->addWidget(toCaption);
    searchRow()->addWidget(m_to);
    searchRow()->addStretch();
    // The list follows the dates once both are given (and again when one is
    // emptied, so it shows every quotation).
    ui::on(m_from, &QDateEdit::dateChanged, this, [this] { refresh(); });
    ui::on(m_to, &QDateEdit::dateChanged, this, [this] { refresh(); });

    // The query is given before the grid; the list is first run when the dialog is shown.
    setQuery(datedQuotations());
    setGrid(QStringLiteral("DBGrid1"), gridColumns());
    auto* hint = new QLabel(QStringLiteral("提示：双击 或 按回车 选定记录"), this);
    hint->setObjectName(QStringLiteral("Label3"));
    buttonRow()->insertWidget(0, hint);
    // "退出" rejects, so chosenNumber stays empty.
    addButton(QStringLiteral("SpeedButton1"), QStringLiteral("退出"), [this] { reject(); });
}

void QuotationOpenDialog::setMode(Mode mode) {
    m_mode = mode;
    // In this code the mode changes only the window title and what mode() reports.
    setWindowTitle(mode == Mode::Sale ? QStringLiteral("报价单导入") : QStringLiteral("报价单打开"));
}

QString QuotationOpenDialog::chosenNumber() const {
    return result() == QDialog::Accepted ? chosenRecord().value(QStringLiteral("bj_no")).toString() : QString();
}

ListFilterValues QuotationOpenDialog::filterValues() const {
    const std::optional<QDate> from = quotation_ui::optionalDate(m_from);
    const std::optional<QDate> to = quotation_ui::optionalDate(m_to);
    // rqbj is true only when both dates are given. With only the start date set, the values are
    // {rqbj: false} with no derq1, so no date limit applies.
    ListFilterValues values{{QStringLiteral("rqbj"), from && to}};
    if (from && to)
        values.insert(QStringLiteral("derq1"), QVariantList{*from, *to});
    return values;
}

void QuotationOpenDialog::chooseCurrent() {
    if (grid()->currentIndex().isValid())
        choose();
}

bool QuotationOpenDialog::mayChoose(const QVariantMap& record) {
    // Only the author may reopen or import a quotation.
    if (record.value(QStringLiteral("czy")).toString() != session::current().czy.trimmed()) {
        seams::inform(quotation::notAuthor);
        return false;
    }
    return true;
}

void QuotationOpenDialog::setVisible(bool visible) {
    // Each opening lists the quotations as they are now.
    if (visible && !isVisible()) {
        // Clears an acceptance left from an earlier showing, so chosenNumber cannot return a
        // number chosen before.
        setResult(QDialog::Rejected);
        refresh();
    }
    PickerDialog::setVisible(visible);
}
