/*
 * Implements the repair item grid, a table widget filled from a SqlTable of items. Each row is
 * coloured by its progress, and the mechanic column is edited through a combo box of names. When
 * the user edits a cell, the row is read back and checked by dispatch::typedWork. A valid row is
 * emitted as itemEdited with its item code; an invalid one is reported and the grid is restored
 * from the stored table. m_loading stops the grid's own filling from counting as an edit.
 */
#include "repair/ui/repair_item_grid.h"
#include "app/ui/guard.h"
#include "data/money.h"
#include "data/seams.h"
#include "data/table_model.h"
#include "repair/order_states.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

// Working items are blue and completed ones dark green; not-dispatched and stopped items are red.
QColor progressColour(const QString& dxwxjd) {
    switch (repair::itemStateFromText(dxwxjd)) {
    case repair::ItemState::Working: return QColor(Qt::blue);
    case repair::ItemState::Completed: return QColor(Qt::darkGreen);
    case repair::ItemState::NotDispatched:
    case repair::ItemState::Stopped: break;
    }
    return QColor(Qt::red);
}

}  // namespace

// The combo is editable, so a name missing from the list can still be typed; setModelData stores
// it trimmed.
QWidget* MechanicDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("wx_man_editor"));
    box->setEditable(true);
    box->addItems(m_names);
    return box;
}

void MechanicDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void MechanicDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
}

RepairItemGrid::RepairItemGrid(const QString& objectName, const QList<ItemGridColumn>& columns, QWidget* parent)
    : EnterMovesOnCells(parent), m_columns(columns) {
    setObjectName(objectName);
    setColumnCount(int(columns.size()));
    QStringList captions;
    for (const ItemGridColumn& c : columns)
        captions << c.caption;
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) {
        setColumnHidden(i, columns[i].hidden);
        // Only a column named wx_man gets the mechanic editor; without one, setMechanics does
        // nothing.
        if (columns[i].column == QStringLiteral("wx_man")) {
            m_mechanics = new MechanicDelegate(this);
            setItemDelegateForColumn(i, m_mechanics);
        }
    }
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    setToolTip(QStringLiteral("单击右键调出菜单"));
    ui::on(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        // Ignores changes made while loading, and any on rows past the stored items.
        if (m_loading || !cell || cell->row() >= m_items.rowCount())
            return;
        const Posted<dispatch::ItemWork> typed = work(cell->row());
        if (!typed) {
            // On a rejected row the cell is held and the message shown. The grid is then rebuilt
            // from a copy of the stored items, since setItems replaces m_items with its argument;
            // this drops the typed text.
            holdCell();
            seams::inform(typed.message);
            setItems(SqlTable(m_items));
            return;
        }
        emit itemEdited(m_items.text(cell->row(), QStringLiteral("xmdm")), typed.value);
    });
}

void RepairItemGrid::setMechanics(const QStringList& names) {
    if (m_mechanics)
        m_mechanics->setNames(names);
}

void RepairItemGrid::setItems(const SqlTable& items) {
    // Code and column are read before the cells are cleared, so the same item and cell can be made
    // current again afterwards.
    const QString current = currentCode();
    const int column = currentColumn();
    m_loading = true;
    m_items = items;
    clearContents();
    setRowCount(items.rowCount());
    for (int r = 0; r < items.rowCount(); ++r) {
        const QColor colour = progressColour(items.text(r, QStringLiteral("dxwxjd")));
        for (int c = 0; c < int(m_columns.size()); ++c) {
            const QVariant v = items.value(r, m_columns[c].column);
            // A null value shows as empty; any other goes through displayText.
            auto* cell = new QTableWidgetItem(v.isNull() ? QString() : displayText(v));
            if (!m_columns[c].editable)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            cell->setForeground(colour);
            setItem(r, c, cell);
        }
    }
    m_loading = false;
    // The previous item is selected again by code, otherwise the first row. For example, after a
    // reload that removes the chosen item, row 0 becomes current.
    if (!current.isEmpty())
        selectCode(current);
    if (currentRow() < 0 && rowCount() > 0)
        selectRow(0);
    // The cell worked in stays current, so Enter goes on from it.
    if (column >= 0 && currentRow() >= 0)
        setCurrentCell(currentRow(), column);
}

int RepairItemGrid::columnOf(const QString& name) const {
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i].column == name)
            return i;
    return -1;
}

// Columns shown in the grid are read, trimmed, from the visible cell, so typed text counts. Any
// other column, such as wxremark in work(), comes from the stored row.
QString RepairItemGrid::cellText(int row, const QString& column) const {
    const int c = columnOf(column);
    if (c < 0)
        return m_items.text(row, column);
    const QTableWidgetItem* cell = item(row, c);
    return cell ? cell->text().trimmed() : QString();
}

// -1 when no row is current or the row lies past the stored items.
int RepairItemGrid::currentItem() const {
    const int r = currentRow();
    return r >= 0 && r < m_items.rowCount() ? r : -1;
}

QString RepairItemGrid::currentCode() const {
    const int r = currentItem();
    return r < 0 ? QString() : m_items.text(r, QStringLiteral("xmdm"));
}

// A code not among the items leaves the selection as it is.
void RepairItemGrid::selectCode(const QString& code) {
    for (int r = 0; r < m_items.rowCount(); ++r)
        if (m_items.text(r, QStringLiteral("xmdm")) == code) {
            selectRow(r);
            return;
        }
}

// Reads name, hours, rate, mechanic and remark as text and passes the stored gsfl rate alongside;
// typedWork decides whether the row is valid.
Posted<dispatch::ItemWork> RepairItemGrid::work(int row) const {
    auto text = [&](const char* column) { return cellText(row, QLatin1String(column)); };
    return dispatch::typedWork({text("xmmc"), text("man_haur"), text("gsfl"), text("wx_man"), text("wxremark")},
                               m_items.decimal(row, QStringLiteral("gsfl")));
}
