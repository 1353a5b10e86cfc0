/*
 * Helpers that build the widgets of the stock summary tabs: models that carry captions over an
 * empty table, read-only grids, date fields, warehouse lists, and the state text of a paged model.
 * chosenWarehouse pairs with fillWarehouses, because the empty first entry that fillWarehouses
 * adds is the one that maps to no warehouse.
 */
#include "stock/ui/summary_widgets.h"

#include "data/database.h"
#include "data/table_model.h"
#include "masterdata/lookups.h"
#include "stock/ui/part_pages_model.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableView>

namespace summaryui {

namespace {

// Builds an empty table with the listed columns in the given order, plus a caption map, so a grid
// shows its headers before any query. If a name is listed twice, both columns are kept but the
// later caption wins in the hash.
template <class Model>
Model* captioned(Model* model, const QList<QPair<QString, QString>>& columns) {
    QHash<QString, QString> captions;
    SqlTable empty;
    for (const auto& [column, caption] : columns) {
        captions.insert(column, caption);
        empty.columns << column;
    }
    model->setCaptions(captions);
    model->setTable(empty);
    return model;
}

}  // namespace

SqlTableModel* captionedModel(QObject* parent, const QList<QPair<QString, QString>>& columns) {
    return captioned(new SqlTableModel(parent), columns);
}

PartPagesModel* captionedPagesModel(QObject* parent, const QList<QPair<QString, QString>>& columns) {
    return captioned(new PartPagesModel(parent), columns);
}

QTableView* readOnlyGrid(QWidget* parent, const QString& objectName, SqlTableModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setModel(model);
    return view;
}

QDateEdit* dateField(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QComboBox* warehouseList(QWidget* parent, const QString& objectName) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMinimumWidth(140);
    return box;
}

void fillWarehouses(const QList<QComboBox*>& lists) {
    const QStringList names = lookups::warehouseNames(dm());
    for (QComboBox* box : lists) {
        // Cleared first so that calling this again does not add the names twice.
        box->clear();
        box->addItem(QString());
        box->addItems(names);
    }
}

std::optional<int> chosenWarehouse(const QComboBox* list) {
    // Trimmed, so a blank entry returns none without asking the database; any other name returns
    // whatever the code lookup gives.
    const QString name = list->currentText().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return lookups::warehouseCode(dm(), name);
}

QString pagesState(const PartPagesModel& model) {
    // The checks run in order: a failed read first, then a search still running, then pages still
    // unread; an empty text means everything has been read.
    if (model.hasFailed())
        return QStringLiteral("查询失败，请重新查询。");
    if (model.isLooking())
        return QStringLiteral("正在查找其余配件……");
    if (!model.atEnd())
        return QStringLiteral("其余配件随滚动读出。");
    return {};
}

}  // namespace summaryui
