#pragma once
// The grid of a repair order's items that the dispatch screen and the ledger
// share: the stored items of one order, with hours, rate, mechanic (chosen
// from the employees or typed), name and remark editable in place where the
// screen allows it. An edited row is handed to the screen as a whole
// (itemEdited), which writes it at once and loads the items again; a typed
// number the item may not hold is refused with a message and the row shows
// its stored values again. Enter
// moves to the next cell. Rows are drawn by their progress: not dispatched
// and stopped red, being worked on blue, completed green.

#include "data/sql.h"
#include "repair/dispatch.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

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

class RepairItemGrid : public QTableWidget {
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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int columnOf(const QString& name) const;
    QString cellText(int row, const QString& column) const;

    QList<ItemGridColumn> m_columns;
    SqlTable m_items;
    MechanicDelegate* m_mechanics = nullptr;
    bool m_loading = false;
};
