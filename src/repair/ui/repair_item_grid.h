#pragma once
// The grid of a repair order's items that the dispatch screen and the ledger
// share: the stored items of one order, with hours, rate, mechanic (chosen
// from the employees or typed), name and remark editable in place where the
// screen allows it. An edited row is handed to the screen as a whole
// (itemEdited), which writes it at once and loads the items again; a typed
// number the item may not hold is refused with a message and the row shows
// its stored values again. Enter moves on as in every items grid
// (EnterMovesOnCells). Rows are drawn by their progress: not dispatched
// and stopped red, being worked on blue, completed green.

#include "data/sql.h"
#include "repair/dispatch.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <utility>

// The Enter of the items grids (the repair order's, the dispatch's and the
// ledger's): Enter moves on to the next shown cell that can be typed into,
// from a row's end into the next row, so the next value typed goes into the
// next field. Enter on a cell not being edited moves on; Enter in a cell
// being edited stores it and moves on, unless the grid refused the value
// (holdCell): then the cell at fault stays current. An editor closed
// because another cell was chosen (Down into a new row) stays where it was put.
template <class View>
class EnterMovesOnCells : public View {
public:
    using View::View;

protected:
    // Called while a typed value is refused: the editor's Enter leaves the
    // cell current instead of moving on.
    void holdCell() { m_hold = this->state() == View::EditingState; }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        View::closeEditor(editor, hint);
        if (m_changingCell)
            return;
        const bool hold = std::exchange(m_hold, false);
        if (hint == QAbstractItemDelegate::SubmitModelCache && !hold)
            moveOn();
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        m_changingCell = true;
        View::currentChanged(current, previous);
        m_changingCell = false;
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && this->state() != View::EditingState && this->currentIndex().isValid()) {
            moveOn();
            return;
        }
        View::keyPressEvent(event);
    }

private:
    void moveOn() {
        const QModelIndex at = this->currentIndex();
        if (!at.isValid())
            return;
        const QAbstractItemModel* m = this->model();
        for (int row = at.row(), column = at.column() + 1; row < m->rowCount(); ++row, column = 0)
            for (; column < m->columnCount(); ++column) {
                const QModelIndex next = m->index(row, column);
                if (!this->isColumnHidden(column) && (next.flags() & Qt::ItemIsEditable)) {
                    this->setCurrentIndex(next);
                    return;
                }
            }
    }
    bool m_changingCell = false;
    bool m_hold = false;
};

// The mechanic cell of an item grid (this one and the repair order's): an
// editable list of the employees' names; what is typed or chosen goes to
// the model trimmed.
class MechanicDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setNames(const QStringList& names) { m_names = names; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList m_names;
};

struct ItemGridColumn {
    QString column;  // wx_xmtab column
    QString caption;
    bool editable = false;
    bool hidden = false;
};

class RepairItemGrid : public EnterMovesOnCells<QTableWidget> {
    Q_OBJECT
public:
    RepairItemGrid(const QString& objectName, const QList<ItemGridColumn>& columns, QWidget* parent = nullptr);

    void setMechanics(const QStringList& names);
    void setItems(const SqlTable& items);
    const SqlTable& items() const { return m_items; }
    // The stored code of the current row; empty when there is none.
    QString currentCode() const;
    int currentItem() const;
    void selectCode(const QString& code);
    // The editable values of a row as the grid shows them; refused when a
    // typed number is not one a stored item may hold.
    Posted<dispatch::ItemWork> work(int row) const;

signals:
    // A cell of an item was changed by the person: the row's values now.
    void itemEdited(const QString& xmdm, const dispatch::ItemWork& work);

private:
    int columnOf(const QString& name) const;
    QString cellText(int row, const QString& column) const;

    QList<ItemGridColumn> m_columns;
    SqlTable m_items;
    MechanicDelegate* m_mechanics = nullptr;
    bool m_loading = false;
};
