#pragma once
// SearchPanel: what a document's lines are chosen from - a row of search
// fields over a read-only grid of a paged query. The row holds fields of the
// screen's own (the warehouse), the fields made from the query's own filters
// (FilterFields, as on a list screen), check boxes, "查询" (spbcx) and the
// column switches (retail or wholesale price, the claim price, the cost for
// holders of a right). A double click or Enter on the grid picks the current
// row; entering the grid may first check that the document is ready.
//
//   m_search = new SearchPanel(this, "DBGrid1", {{"pjcode", "配件编号"}, ...});
//   m_search->addField("仓库名称：", m_warehouse);
//   m_search->addFilters(sales::partSearchQuery(-1).filters, [this](bool) { searchParts(); });
//   m_search->setChoiceSource("cbcx", [] { return parts::seriesValues(dm()); });
//   m_search->addCostSwitch("查看成本价", "chccbj", "T01", "costprice");
//   m_search->addQueryButton([this] { searchParts(); });
//   m_search->setPick([this] { addLineFromGrid(); });
//   m_search->placeIn(bodyLayout());
//   ... m_search->run(sales::partSearchQuery(*kfcode));

#include "app/list_model.h"
#include "data/seams.h"

#include <QObject>
#include <functional>
#include <initializer_list>
#include <memory>

class FilterFields;
class FlowLayout;
class QBoxLayout;
class QCheckBox;
class QPushButton;
class QTableView;
struct ListColumn;

class SearchPanel : public QObject {
    Q_OBJECT
public:
    // The grid (named gridName) shows the listed columns in their order.
    SearchPanel(QWidget* owner, const QString& gridName, const QList<ListColumn>& columns);
    ~SearchPanel() override;

    // --- the row of search fields, in the order they are added ---
    void addField(const QString& caption, QWidget* field);
    // The fields of the query's filters; `edited(typed)` runs after each
    // change of one (typed: text was typed); Enter in a text field runs
    // `submitted`, by default edited(false).
    void addFilters(const QList<ListFilter>& filters, std::function<void(bool typed)> edited,
                    std::function<void()> submitted = {});
    // Entries of a list filter, read at every reset.
    void setChoiceSource(const QString& filter, std::function<QStringList()> entries);
    void addWidgets(std::initializer_list<QWidget*> fields);
    QPushButton* addQueryButton(std::function<void()> search);
    // A check box of the row, unticked at every reset (a check filter goes
    // back to its initial state).
    QCheckBox* addCheck(const QString& caption, const QString& objectName);
    // A switch between two columns: while `on()` the onColumn shows and the
    // offColumn is hidden, otherwise the other way round (either may be empty).
    // Followed after every change of `control` and every new result.
    void addColumnSwitch(QObject* control, std::function<bool()> on, const QString& onColumn,
                         const QString& offColumn = {});
    // "查看成本价": shown only to holders of the right (checked at every reset);
    // while ticked the cost column shows, `width` wide when given.
    QCheckBox* addCostSwitch(const QString& caption, const QString& objectName, const QString& right,
                             const QString& costColumn, int width = 0);
    // The row in the screen: into a box layout, or returned to be placed.
    void placeIn(QBoxLayout* layout);
    QWidget* row() const { return m_row; }

    // --- the grid ---
    // Double click or Enter on the grid.
    void setPick(std::function<void()> pick);
    // Run when the grid gets the focus from a click or a key (Tab, Shift+Tab,
    // a shortcut; not when the window comes back, a menu closes or its tab
    // is shown again). Whoever moves the focus into the grid for a key uses
    // Qt::TabFocusReason.
    void setEntryCheck(std::function<void()> check);
    // What a failed query says ("查询失败。" by default).
    void setFailureText(const QString& text, MessageIcon icon = MessageIcon::Information);

    // --- use ---
    // Refills the list filters, empties the fields, unticks the check boxes
    // and empties the grid, without a query.
    void reset();
    // Runs the query with the fields' values, from the top.
    void run(const ListQuery& query);
    void clearRows();
    QWidget* field(const QString& objectName) const;
    // The date range filter named by its start field, without a query.
    void setDates(const QString& startName, const QDate& from, const QDate& to);
    // Both dates of the date range filter named by its start field are valid.
    bool datesChosen(const QString& startName) const;
    // The current row of the grid, the first when none is current, -1 when empty.
    int currentRow() const;
    QVariantMap currentRecord() const;
    // The current row when one is current, -1 otherwise.
    int chosenRow() const;

    ListModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySwitches();
    QCheckBox* makeCheck(const QString& caption, const QString& objectName);

    struct Switch {
        std::function<bool()> on;
        QString onColumn;
        QString offColumn;
        int width = 0;
    };
    QWidget* m_owner;
    QWidget* m_row;
    FlowLayout* m_layout;
    std::unique_ptr<FilterFields> m_fields;
    QList<ListFilter> m_filters;
    QHash<QString, std::function<QStringList()>> m_choiceSources;
    QList<QCheckBox*> m_checks;
    QList<std::pair<QCheckBox*, QString>> m_rightSwitches;
    QList<Switch> m_switches;
    ListModel* m_model;
    QTableView* m_grid;
    std::function<void()> m_pick;
    std::function<void()> m_entryCheck;
    QString m_failureText = QStringLiteral("查询失败。");
    MessageIcon m_failureIcon = MessageIcon::Information;
};
