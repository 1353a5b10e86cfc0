#pragma once
// QueryScreen: a list screen that only shows - filters, a read-only grid, a
// totals line under it and export; no record is added, changed or deleted
// here. The rows are listed when 开始查询 is pressed (or Enter in a text
// filter), never while the filters are being set, and not on opening: a
// query or report may be large. Before a query the filters are checked (a
// date range ending before it starts says "请选择日期段。"); after each
// query the totals line shows what the description's totals function
// computes over every matching row, worked out beside the window
// (BackgroundValue) so a large result never freezes it. A date range switched by a check box
// (ListFilter::switchedBy) is enabled while the box is ticked, and ticking
// sets it to the current month.
//
//   setObjectName("TCW_wxsycxFrm"); setWindowTitle("维修收银查询");
//   setQuery(cashier::receiptQuery());               // rows and filters
//   setGrid("DBGrid1", {{"sy_no", "收银单号"}, {"khssk", "实收金额"}});
//   setTotals(querytotals::sums(cashier::receiptQuery(), "收银单记录数：", {{"khssk", "实收金额"}}));
//   addStandardButton(ListButton::Query, "ToolButton1", "开始查询");
//   addButton("ToolButton4", "重新结算", [this] { resettle(); });   // the screen's own actions
//   addStandardButton(ListButton::Export, "ToolButton3", "数据导出");
//   addStandardButton(ListButton::Exit, "ToolButton2", "退出查询");

#include "app/query_totals.h"
#include "app/ui/list_screen.h"

class BackgroundValue;
class QLabel;

class QueryScreen : public ListScreen {
    Q_OBJECT
public:
    explicit QueryScreen(QWidget* parent = nullptr);

    // --- description ---
    // Rows and filters; the date ranges switched by a check box follow it.
    void setQuery(const ListQuery& query);
    void setTotals(QueryTotals totals);
    // A check of the screen's own, run before the standard one: a failure's
    // message is shown and nothing is queried (a query that needs its date
    // range given says so in its own words).
    using FilterCheck = std::function<Outcome(const ListFilterValues& values)>;
    void setFilterCheck(FilterCheck check) { m_check = std::move(check); }

    // --- use ---
    // Checks the filters, lists the rows and computes the totals line.
    void requery() override;
    QString totalsText() const;

protected:
    // Fills the list filters; queries nothing.
    void firstShow() override;

private:
    void followSwitch(const ListFilter& range);

    QLabel* m_totals;
    QueryTotals m_totalsOf;
    FilterCheck m_check;
    BackgroundValue* m_totalsRun;
};
