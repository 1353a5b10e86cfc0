#pragma once
// ListScreen: the shape every list tab of the program shares - a row of tool
// buttons, filter fields, a read-only grid over a bound query, the record
// count in the status line, export of the grid to a spreadsheet and buttons
// that open the record's editor. A concrete screen is a subclass that
// describes itself in its constructor; it writes no layout or query code.
//
// Usage (in the subclass constructor):
//   setObjectName("TJB_gysFrm"); setWindowTitle("供应商信息管理");
//   addFilter("edtgys", "供应商：");                  // every edit reruns the query
//   ListQuery q; q.statement = "... like :gysm escape '\\' ..."; q.likeParams = {{"gysm", "edtgys"}};
//   setQuery(q);                                      // or setLoader([]{ return dm().select(...); })
//   setGrid("dbgGYS", {{"gcode", "供应商编号"}, {"gpinyin", "", true /*hidden*/}});
//   setCountText("供应商信息记录数：", " 条。");
//   addButton("ToolButton1", "新增", [this] { addRecord(); });
//   addStandardButton(ListButton::Export, "ToolButton5", "导出");   // runs exportGrid()
//   addStandardButton(ListButton::Import, "ToolButton8", "导入");   // created disabled
//   addStandardButton(ListButton::Exit,   "ToolButton6", "退出");   // closeScreen()
// Then, in handlers: hasRows(), currentRecord() (values of the selected row
// by column name, trimmed texts), requery(), locate("gcode", code).
//
// Signals for the main window: recordCountChanged(int) after every query or
// row removal, statusTextChanged(text) with the count text ("供应商信息记录数：
// 5 条。"), and closeRequested() when the screen's "退出" is pressed (the
// screen then closes; in a tab, which has delete-on-close, that frees it and
// removes the tab). The screen also shows
// the same texts in its own status line (objectName "StatusBar1"; panel 0
// the count, panel 1 a hint set with setHintText).
//
// Sorting: clicking a column title sorts by that column (SqlTableModel).

#include "app/list_query.h"
#include "data/table_model.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QLabel;
class QTableView;
class QToolButton;
class QHBoxLayout;

struct ListColumn {
    QString column;    // column name of the query's result
    QString caption;   // title in the grid
    bool hidden = false;
};

namespace ListButton {
enum Role { Query, Refresh, Export, Import, Exit };
}

class ListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListScreen(QWidget* parent = nullptr);

    // --- description (constructor of the subclass) ---
    QLineEdit* addFilter(const QString& objectName, const QString& caption);
    void setQuery(const ListQuery& query);
    // Alternative to setQuery for statements that need more than like-filters.
    void setLoader(std::function<SqlTable()> loader);
    // Grid name and visible columns in order; result columns not listed are hidden.
    void setGrid(const QString& objectName, const QList<ListColumn>& columns);
    void setCountText(const QString& prefix, const QString& suffix = QStringLiteral(" 条。"));
    void setHintText(const QString& text);
    QToolButton* addButton(const QString& objectName, const QString& caption, std::function<void()> handler);
    QToolButton* addStandardButton(ListButton::Role role, const QString& objectName, const QString& caption);
    // The tool bar the master-data lists share: 查询 新增 修改 详情 删除 刷新
    // 导出 导入 退出 (ToolButton9, 1, 2, 7, 3, 4, 5, 8, 6); 导入 stays disabled.
    struct RecordActions {
        std::function<void()> add, edit, details, remove;
    };
    void addRecordToolbar(const RecordActions& actions);
    // The row holding the filters (a subclass may add its own widgets to it).
    QHBoxLayout* filterLayout() const { return m_filterLayout; }

    // --- use ---
    // Runs the query with the filters' texts and shows the rows; a database
    // failure shows its text and leaves the grid empty.
    void requery();
    // Empties every filter field (with one query at the end).
    void clearFilters();
    bool hasRows() const;
    int rowCount() const;
    // Model row of the current grid row, -1 when none.
    int currentRow() const;
    QVariantMap currentRecord() const;
    QString currentText(const QString& column) const;
    // Makes the first row whose column equals value current; false when absent.
    bool locate(const QString& column, const QVariant& value);
    // Removes the current row from the grid only (after the caller deleted it)
    // and reports the new count.
    void removeCurrentRowFromGrid();
    bool exportGrid();
    void closeScreen();

    QTableView* grid() const { return m_grid; }
    SqlTableModel* model() const { return m_model; }
    QString filterText(const QString& objectName) const;
    QString statusText() const { return m_statusText; }
    QString hintText() const { return m_hintText; }

signals:
    void recordCountChanged(int count);
    void statusTextChanged(const QString& text);
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // Called once, the first time the screen is shown; by default clears the
    // filters, which runs the query.
    virtual void firstShow();
    void reportCount();

private:
    void applyColumns();

    QHBoxLayout* m_buttons;
    QWidget* m_filterRow;
    QHBoxLayout* m_filterLayout;
    QTableView* m_grid;
    SqlTableModel* m_model;
    QLabel* m_statusPane0;
    QLabel* m_statusPane1;
    QList<ListColumn> m_columns;
    QList<QLineEdit*> m_filters;
    ListQuery m_query;
    std::function<SqlTable()> m_loader;
    QString m_countPrefix;
    QString m_countSuffix = QStringLiteral(" 条。");
    QString m_statusText;
    QString m_hintText;
    bool m_shown = false;
    bool m_suspendQuery = false;
};
