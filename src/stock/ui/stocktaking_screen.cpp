/*
 * Sets up a QueryScreen that lists the count sheet of a warehouse, filtered by warehouse, series
 * and model. The choices for these filters are read from the database, and a print button is added
 * to the base screen's standard buttons. The first warehouse is chosen on first show, and a query
 * without a warehouse is refused. Printing runs the screen's query again with its current filters
 * and sort order, so it prints every matching row, not only those loaded in the grid.
 */
#include "stock/ui/stocktaking_screen.h"

#include "data/database.h"
#include "data/seams.h"
#include "masterdata/lookups.h"
#include "reports/ui/document_printer.h"
#include "stock/stocktaking.h"

#include <QComboBox>

namespace {

// Runs the fixed statement and collects the named column of each row as text, in the statement's
// order; no rows give an empty list.
QStringList names(const char* statement, const char* column) {
    const SqlTable rows = dm().select(QLatin1String(statement));
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << rows.text(i, QLatin1String(column));
    return values;
}

}  // namespace

// Only a combo box with at least one entry is changed; any other kind of field, or an empty list,
// is left alone.
void chooseFirstEntry(QWidget* filterField) {
    if (auto* box = qobject_cast<QComboBox*>(filterField); box && box->count() > 0)
        box->setCurrentIndex(0);
}

StocktakingScreen::StocktakingScreen(QWidget* parent) : QueryScreen(parent) {
    setObjectName(QStringLiteral("TKC_kcpdFrm"));
    setWindowTitle(QStringLiteral("库存盘点"));
    addStandardButton(ListButton::Query, QStringLiteral("ToolButton1"), QStringLiteral("开始查询"));
    addButton(QStringLiteral("ToolButton2"), QStringLiteral("数据打印"), [this] { printSheet(); });
    addStandardButton(ListButton::Export, QStringLiteral("ToolButton3"), QStringLiteral("数据导出"));
    addStandardButton(ListButton::Exit, QStringLiteral("ToolButton4"), QStringLiteral("退出盘点"));
    setGrid(QStringLiteral("DBGrid1"), {{QStringLiteral("pjcode"), QStringLiteral("配件编号")},
                                        {QStringLiteral("pjname"), QStringLiteral("配件名称")},
                                        {QStringLiteral("parea"), QStringLiteral("产地")},
                                        {QStringLiteral("qty"), QStringLiteral("当前数")},
                                        {QStringLiteral("pds"), QStringLiteral("盘点数")},
                                        {QStringLiteral("costprice"), QStringLiteral("成本价")},
                                        {QStringLiteral("chexing"), QStringLiteral("车型")},
                                        {QStringLiteral("chexi"), QStringLiteral("车系")},
                                        {QStringLiteral("hplace"), QStringLiteral("货位")}});
    setQuery(stocktaking::countSheetQuery());
    setTotals(stocktaking::countSheetTotals());
    // Warehouses are listed by number, so the entry chooseFirstEntry picks is the first by number.
    setChoiceSource(QStringLiteral("cbck"),
                    [] { return lookups::warehouseNames(dm(), lookups::WarehouseOrder::ByNumber); });
    setChoiceSource(QStringLiteral("cbcx"), [] { return names("select chexi from brandtab order by chexi", "chexi"); });
    setChoiceSource(QStringLiteral("cbcxing"),
                    [] { return names("select chexing from modeltab order by chexing", "chexing"); });
}

void StocktakingScreen::firstShow() {
    QueryScreen::firstShow();
    // Chooses the first warehouse after the base class has done its own first-show work.
    chooseFirstEntry(filterField(QStringLiteral("cbck")));
}

void StocktakingScreen::requery() {
    // Whitespace-only text counts as no warehouse.
    if (filterText(QStringLiteral("cbck")).trimmed().isEmpty()) {
        seams::warn(QStringLiteral("请选择仓库。"));
        return;
    }
    QueryScreen::requery();
}

bool StocktakingScreen::printSheet() {
    // With no rows listed, nothing is printed and false is returned.
    if (!hasRows())
        return false;
    // Builds the statement for all rows that match the current filters, in the grid's sort order.
    const SqlStatement all = model()->query().all(model()->filterValues(), model()->sortOrder());
    // The three filter texts go into the print request together with the selected rows.
    const printing::PrintRequest request =
        stocktaking::countSheetPrint(dm().select(all.sql, all.params), filterText(QStringLiteral("cbck")),
                                     filterText(QStringLiteral("cbcx")), filterText(QStringLiteral("cbcxing")));
    // The print procedure says itself why nothing was printed.
    return printing::printStored(dm(), request, this);
}
