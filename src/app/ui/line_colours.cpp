/*
 * Gives a grid a delegate that recolours each row's text through a caller's function and hands
 * tool-tip requests to the delegate it replaced. colourLinesByQuantity builds that function from a
 * quantity column and the kfcode column, so the colour follows the row's values at each repaint.
 */
#include "app/ui/line_colours.h"

#include "app/list_model.h"
#include "app/ui/list_screen.h"

#include <QHelpEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

class RowColourDelegate : public QStyledItemDelegate {
public:
    RowColourDelegate(ui::RowColour colourOf, QAbstractItemDelegate* cells, QObject* parent)
        : QStyledItemDelegate(parent), m_colourOf(std::move(colourOf)), m_cells(cells) {}

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // While the replaced delegate exists, it answers tool tips; once it is gone, the QPointer
        // reads null and the base class answers.
        return m_cells ? m_cells->helpEvent(event, view, option, index)
                       : QStyledItemDelegate::helpEvent(event, view, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A model that is not a ListModel never reaches the colour function.
        const auto* rows = qobject_cast<const ListModel*>(index.model());
        if (!rows)
            return;
        if (const QColor colour = m_colourOf(*rows, index.row()); colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    ui::RowColour m_colourOf;
    QPointer<QAbstractItemDelegate> m_cells;
};

}  // namespace

namespace ui {

void colourRows(QTableView* grid, RowColour colourOf) {
    grid->setItemDelegate(new RowColourDelegate(std::move(colourOf), grid->itemDelegate(), grid));
}

void colourLinesByQuantity(ListScreen* screen, const QString& qtyColumn, bool colourDirect) {
    colourRows(screen->grid(), [qtyColumn, colourDirect](const ListModel& rows, int row) {
        const double qty = rows.value(row, qtyColumn).toDouble();
        const bool direct = rows.value(row, QStringLiteral("kfcode")).toInt() == -1;
        // Example: quantity -3 with kfcode 5 is red; quantity -3 with kfcode -1 is blue with
        // colourDirect and uncoloured without it.
        if (qty < 0)
            return direct && colourDirect ? QColor(Qt::blue) : (direct ? QColor() : QColor(Qt::red));
        return direct && colourDirect ? QColor(Qt::darkGreen) : QColor();
    });
}

}  // namespace ui
