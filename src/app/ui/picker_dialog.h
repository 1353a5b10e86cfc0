#pragma once
// PickerDialog: the shape of every picker - a search field, a read-only grid
// over a paged query that follows the search text, and buttons; the person
// chooses a row (double click, Enter, "确定") and the caller reads it back
// with chosenRecord() after modal::run() returned Accepted. A concrete
// picker describes itself in its constructor:
//   setObjectName("TJB_carkhcxFrm"); setWindowTitle("客户查询");
//   setQuery(customers::pickerQuery());          // its one text filter is the search field
//   setGrid("DBGrid1", {{"khcode", "客户编号"}, {"khmc", "客户名称"}});
//   addButton("SpeedButton3", "增加", [this] { ... chooseRecord(newRow); });
//   addChooseButtons("SpeedButton1", "确定", "SpeedButton2", "取消");
// The first time it is shown the grid's columns take the width of their
// titles and values (a long value elided); each time, the picker takes the
// size of its content within the screen and opens centred on the main window.
// It opens with the focus in its first search field (text selected); Down
// goes into the results and Enter, in a search field or the grid, picks.

#include "app/list_model.h"

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
struct ListColumn;

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickerDialog(QWidget* parent = nullptr);
    // Out of line: users need not see the column type.
    ~PickerDialog() override;

    // The query; each of its text filters is a search field (three to a row).
    void setQuery(const ListQuery& query);
    // Grid name and the visible columns in order; other columns are hidden.
    void setGrid(const QString& objectName, const QList<ListColumn>& columns);
    QPushButton* addButton(const QString& objectName, const QString& caption, std::function<void()> handler);
    void addChooseButtons(const QString& okName, const QString& okCaption, const QString& cancelName,
                          const QString& cancelCaption);

    // Sets the first search field.
    void setSearchText(const QString& text);
    QVariantMap chosenRecord() const { return m_chosen; }
    // The current row (or the first) becomes the choice; nothing when empty.
    void choose();
    // Ends the picker with a row the caller made (e.g. a record just added).
    void chooseRecord(const QVariantMap& record);
    QTableView* grid() const { return m_grid; }
    ListModel* model() const { return m_model; }
    // Runs the query again with the current filter values.
    void requery();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The row above the grid (the search fields) and the row of buttons (a
    // stretch first), for a picker's own filter fields and hints.
    QHBoxLayout* searchRow() const { return m_searchRow; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // The values the query runs with: by default the search fields' texts.
    virtual ListFilterValues filterValues() const;
    // Whether the row may be chosen; a picker that refuses one says why and
    // stays open.
    virtual bool mayChoose(const QVariantMap& record) {
        Q_UNUSED(record);
        return true;
    }

private:
    void applyColumns();

    QList<QLineEdit*> m_searchFields;
    QHBoxLayout* m_searchRow;
    QHBoxLayout* m_buttons;
    QTableView* m_grid;
    ListModel* m_model;
    QList<ListColumn> m_columns;
    QVariantMap m_chosen;
    bool m_columnsFitted = false;
};
