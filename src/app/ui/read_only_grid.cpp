#include "app/ui/read_only_grid.h"
#include "app/document_line_model.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

namespace {

// Shows a cell's whole text as its tool tip when the cell shows it elided.
class ElidedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty() && sizeHint(option, index).width() > view->visualRect(index).width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
            return true;
        }
        QToolTip::hideText();
        return true;
    }
};

// A grid of whole rows read, not edited: Tab and Shift+Tab leave it for the
// next or previous control (there is no cell to go to), the arrows move the
// current row, and Enter on a row does what a double click does on it.
class ReadOnlyGrid : public QTableView {
public:
    explicit ReadOnlyGrid(QWidget* parent) : QTableView(parent) { setTabKeyNavigation(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && currentIndex().isValid() &&
            isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked))) {
            emit doubleClicked(currentIndex());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

}  // namespace

QTableView* makeReadOnlyGrid(QWidget* parent, QAbstractItemModel* model, const QString& objectName) {
    auto* grid = new ReadOnlyGrid(parent);
    if (!objectName.isEmpty())
        grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideRight);
    grid->setItemDelegate(new ElidedCellDelegate(grid));
    return grid;
}

void fitColumns(QTableView* grid, int widest) {
    QHeaderView* header = grid->horizontalHeader();
    header->setMaximumSectionSize(widest);
    grid->resizeColumnsToContents();
    const int rowTitles = grid->verticalHeader()->isHidden() ? 0 : grid->verticalHeader()->sizeHint().width();
    grid->setMinimumWidth(rowTitles + header->length() + 2 * grid->frameWidth() +
                          grid->verticalScrollBar()->sizeHint().width());
}

void hideMarkedColumns(QTableView* grid, const DocumentLineModel* model) {
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, model->isHidden(c));
}

void sizeColumnsToContent(QTableView* grid, int widest) {
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const QAbstractItemView* view = grid;  // the view's own hint is public
        const int wanted = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        header->resizeSection(column, std::min(wanted, widest));
    }
}
