/*
 * Gives the quotation grids their shared column sets and two kinds of helper. showTable loads a
 * result into a SqlTableModel, moves the listed columns to the front in list order and hides every
 * other column. The optional date helpers use 2000-01-01, which is also the field's minimum, as
 * the marker for "no date". lineColumns is built from lineColumnNames, so the plain-text pairs and
 * the QString pairs always hold the same columns and titles.
 */
#include "sales/ui/quotation_grid.h"

#include "data/table_model.h"

#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

namespace quotation_ui {

namespace {
// The date an optional field holds while it is empty; it shows as nothing.
const QDate emptyDate(2000, 1, 1);
}  // namespace

// Built on the first call and shared by every later call; the list order is the grid's column
// order.
const Columns& headerColumns() {
    static const Columns c{
        {QStringLiteral("bj_no"), QStringLiteral("报价单号")},    {QStringLiteral("khmc"), QStringLiteral("客户名称")},
        {QStringLiteral("bjdjine"), QStringLiteral("金额")},      {QStringLiteral("she"), QStringLiteral("税额")},
        {QStringLiteral("bjdjine_hs"), QStringLiteral("含税额")}, {QStringLiteral("bj_date"), QStringLiteral("日期")},
        {QStringLiteral("jbr"), QStringLiteral("业务员")},        {QStringLiteral("czy"), QStringLiteral("操作员")}};
    return c;
}

const QList<QPair<const char*, const char*>>& lineColumnNames() {
    static const QList<QPair<const char*, const char*>> c{
        {"pjcode", "配件编号"}, {"pjname", "配件名称"}, {"parea", "产地"}, {"bjprice", "单价"}, {"bjqty", "数量"},
        {"units", "单位"},      {"bjjine", "金额"},     {"chexi", "车系"}, {"chexing", "车型"}, {"hplace", "货位"}};
    return c;
}

const Columns& lineColumns() {
    // The lambda runs only once, when the static is first initialised, and turns each text pair
    // into QStrings.
    static const Columns c = [] {
        Columns titled;
        for (const auto& [column, title] : lineColumnNames())
            titled.append({QLatin1String(column), QString::fromUtf8(title)});
        return titled;
    }();
    return c;
}

// The captions are keyed by column name. The hide check below compares them with lower-cased table
// column names, so a listed name must be lower case to stay visible.
void showTable(QTableView* grid, SqlTableModel* model, const SqlTable& table, const Columns& columns) {
    QHash<QString, QString> captions;
    for (const auto& c : columns)
        captions.insert(c.first, c.second);
    model->setCaptions(captions);
    model->setTable(table);
    QHeaderView* header = grid->horizontalHeader();
    int visual = 0;
    // Each listed column found in the table is moved to the next visual slot. For table order [x,
    // pjname, pjcode] and columns {pjcode, pjname}, pjcode moves to slot 0 and pjname to slot 1. A
    // listed column the table lacks takes no slot.
    for (const auto& c : columns) {
        const int logical = table.columnIndex(c.first);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
    for (int logical = 0; logical < table.columns.size(); ++logical)
        grid->setColumnHidden(logical, !captions.contains(table.columns[logical].toLower()));
    // An empty result selects nothing, and an existing current index is kept.
    if (model->rowCount() > 0 && !grid->currentIndex().isValid())
        grid->selectRow(0);
}

QDateEdit* makeOptionalDate(QWidget* parent, const QString& objectName) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    // The minimum equals the empty marker, so a date before it cannot be chosen. Choosing
    // 2000-01-01 itself reads back as empty, because Qt shows the special value text only at the
    // minimum.
    edit->setMinimumDate(emptyDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(emptyDate);
    return edit;
}

std::optional<QDate> optionalDate(const QDateEdit* edit) {
    // A null edit also counts as empty.
    if (!edit || edit->date() == emptyDate)
        return std::nullopt;
    return edit->date();
}

void clearOptionalDate(QDateEdit* edit) { edit->setDate(emptyDate); }

}  // namespace quotation_ui
