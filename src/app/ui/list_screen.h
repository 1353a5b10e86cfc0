#pragma once
// ListScreen: the shape every list tab of the program shares - a row of tool
// buttons, filter fields, a read-only grid over a paged query, the record
// count in the status line, export of every matching row to a spreadsheet
// and the record actions that open the record's editor. A concrete screen
// describes itself in its constructor; it writes no layout, query or editor
// plumbing of its own.
//
//   setObjectName("TJB_gysFrm"); setWindowTitle("供应商信息管理");
//   setQuery(suppliers::listQuery());              // the rows, the filters, the key
//   setGrid("dbgGYS", {{"gcode", "供应商编号"}, {"gpinyin", "", true /*hidden*/}});
//   setCountText("供应商信息记录数：", " 条。");
//   setEditing({.editor = [](QWidget* p, ListAction a, const QVariantMap& row) { ... },
//               .remove = [](const QVariantMap& row) { return suppliers::remove(dm(), ...); },
//               .recordKind = "供应商", .recordName = nameFromColumn("gname")});  // "确定删除供应商“…”吗？"
//   addRecordToolbar();                            // 查询 新增 修改 详情 删除 刷新 导出 导入 退出
//   addContactMenu("qqcode");                      // QQ联系 / 拨打电话 / 发送短信
//
// The filter fields are made from the query's filters (a line edit, a list,
// two dates or a check box, named as the filters are). Typing in a text
// filter queries after a short pause; the other kinds query at once.
// A requery keeps the selected record selected when it still matches and
// lies on the first page of the new result.
// Clicking a column title sorts by that column, in the engine.
//
// Signals for the main window: recordCountChanged(int) after every query or
// row removal, statusTextChanged(text) with the count text ("供应商信息记录数：
// 5 条。"), and closeRequested() when the screen's "退出" is pressed (the
// screen then closes; in a tab, which has delete-on-close, that frees it and
// removes the tab). The screen shows the same texts in its own status line
// (objectName "StatusBar1"; panel 0 the count, panel 1 a hint).

#include "app/list_model.h"
#include "app/ui/filter_fields.h"
#include "app/ui/flow_layout.h"
#include "app/ui/record_editor.h"
#include "data/outcome.h"

#include <QWidget>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;

struct ListColumn {
    QString column;   // column name of the query's result
    QString caption;  // title in the grid
    bool hidden = false;
};

namespace ListButton {
enum Role { Query, Refresh, Export, Import, Exit };
}

enum class ListAction { Add, Edit, Details };

// How a list opens its record editor and deletes its records.
struct ListEditing {
    // Makes the editor for an action, already set to its mode; `row` is the
    // current record (empty for Add). After a save the list queries again
    // and selects the saved record by the query's key columns.
    std::function<std::unique_ptr<RecordEditor>(QWidget* parent, ListAction action, const QVariantMap& row)> editor{};
    // Deletes the record once the person agreed; a failure's message is shown.
    std::function<Outcome(const QVariantMap& row)> remove{};
    // A refusal decided before the question (empty message: go on).
    std::function<Outcome(const QVariantMap& row)> checkDelete{};
    // A question of the list's own for a record; empty: the standard one,
    // which names the record (below).
    std::function<QString(const QVariantMap& row)> deleteQuestion{};
    // After a delete (the vehicle list then asks about the owner).
    std::function<void(const QVariantMap& row)> afterDelete{};
    bool requeryAfterDelete = false;  // otherwise the row leaves the grid
    QString deletedCountPrefix{};     // count text shown after a delete, when it differs
    // Names the record in the standard question, question id "list.delete":
    // the kind of record and its name in the row ("客户" and the column khmc
    // ask "确定删除客户“张三汽修”吗？"). Without them, or for a record without
    // a name, the question is "确定删除当前记录吗？".
    QString recordKind{};
    std::function<QString(const QVariantMap& row)> recordName{};
};

// The record's name for ListEditing::recordName: the text of a column of the row.
std::function<QString(const QVariantMap& row)> nameFromColumn(const QString& column);
// The standard delete question for a record of a kind with a name.
QString deleteQuestionFor(const QString& kind, const QString& name);

// The editor factory of a list whose editor class E has a mode for each of
// the list's actions: the editor is set to the mode and, except for a new
// record, filled from the current row.
template <class E>
auto editorFor(typename E::Mode add, typename E::Mode edit, typename E::Mode details) {
    return [=](QWidget* parent, ListAction action, const QVariantMap& row) -> std::unique_ptr<RecordEditor> {
        auto editor = std::make_unique<E>(parent);
        editor->setMode(action == ListAction::Add ? add : action == ListAction::Edit ? edit : details);
        if (action != ListAction::Add)
            editor->setRecord(row);
        return editor;
    };
}

class ListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListScreen(QWidget* parent = nullptr);

    // --- description (constructor of the subclass) ---
    void setQuery(const ListQuery& query);
    // Entries of a list filter, read when the screen is first shown.
    void setChoiceSource(const QString& filter, std::function<QStringList()> entries);
    // Grid name and visible columns in order; result columns not listed are
    // hidden. The visible columns are the ones a title click may sort by.
    void setGrid(const QString& objectName, const QList<ListColumn>& columns);
    void setCountText(const QString& prefix, const QString& suffix = QStringLiteral(" 条。"));
    void setHintText(const QString& text);
    QToolButton* addButton(const QString& objectName, const QString& caption, std::function<void()> handler);
    QToolButton* addStandardButton(ListButton::Role role, const QString& objectName, const QString& caption);
    void setEditing(const ListEditing& editing);
    // The tool bar the master-data lists share: 查询 新增 修改 详情 删除 刷新
    // 导出 导入 退出 (ToolButton9, 1, 2, 7, 3, 4, 5, 8, 6); 导入 stays disabled
    // until the screen gives it an import (the master-data lists do).
    // A list without filters leaves out 查询 and 导入.
    enum class RecordToolbar { Full, WithoutQueryAndImport };
    void addRecordToolbar(RecordToolbar kind = RecordToolbar::Full);
    // The grid's popup menu: "QQ联系" (QQ1) with the QQ number of the column,
    // "拨打电话" (N1) and "发送短信" (N2), which need the maker's devices.
    void addContactMenu(const QString& qqColumn);
    // The filter row, which wraps onto further lines on a narrow window.
    FlowLayout* filterLayout() const { return m_filterLayout; }
    QWidget* filterField(const QString& objectName) const;

    // --- use ---
    // Runs the query with the filters' values now and shows the first rows;
    // a database failure says "查询失败。" and leaves the grid empty. Every
    // query of the screen (buttons, filters, Enter, after a save) runs here.
    virtual void requery();
    // Empties every filter field (with one query at the end).
    void clearFilters();
    // Sets a date range filter (named by its start field) without a query;
    // its list of spans follows.
    void setFilterDates(const QString& startName, const QDate& from, const QDate& to);
    bool hasRows() const;
    int rowCount() const;
    // Model row of the current grid row, -1 when none.
    int currentRow() const;
    QVariantMap currentRecord() const;
    QString currentText(const QString& column) const;
    // Makes the first row whose columns equal the values current (fetching
    // further pages up to `maxRows` as needed); false when absent.
    bool locate(const QVariantMap& values, int maxRows = 20000);
    bool locate(const QString& column, const QVariant& value) { return locate({{column, value}}); }
    // Removes the current row from the grid only (after the caller deleted
    // it) and reports the new count.
    void removeCurrentRowFromGrid();
    // Every matching row, in the grid's order and columns, to a spreadsheet.
    bool exportGrid();
    void closeScreen();
    // The record actions of the editing description.
    void addRecord();
    void editRecord();
    void showDetails();
    void deleteRecord();
    // The question deleteRecord() asks about a row.
    QString deleteQuestion(const QVariantMap& row) const;

    QTableView* grid() const { return m_grid; }
    ListModel* model() const { return m_model; }
    QString filterText(const QString& objectName) const;
    QString statusText() const { return m_statusText; }
    QString hintText() const { return m_hintText; }

    // The pause after typing before a query (ms); 0 queries at every change.
    static void setTypingDelay(int ms);

signals:
    void recordCountChanged(int count);
    void statusTextChanged(const QString& text);
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // Called once, the first time the screen is shown; by default fills the
    // list filters and clears the filters, which runs the query.
    virtual void firstShow();
    // Fills the list filters from their sources (part of firstShow()).
    void fillChoiceLists();
    void reportCount();
    // Whether changing a filter queries at once (the default), or only the
    // query button and Enter do.
    void setQueryOnEdit(bool on) { m_queryOnEdit = on; }
    // The filters' values as the query binds them.
    ListFilterValues filterValues() const;

private:
    void addFilterField(const ListFilter& filter);
    void filterEdited(bool typed);
    void applyColumns();
    void runEditor(ListAction action);
    QVariantMap keyOf(const QVariantMap& record) const;

    QHBoxLayout* m_buttons;
    QWidget* m_filterRow;
    FlowLayout* m_filterLayout;
    QTableView* m_grid;
    ListModel* m_model;
    QLabel* m_statusPane0;
    QLabel* m_statusPane1;
    QTimer* m_typing;
    QList<ListColumn> m_columns;
    FilterFields m_filters{nullptr, nullptr};
    QHash<QString, std::function<QStringList()>> m_choiceSources;
    ListEditing m_editing;
    QString m_countPrefix;
    QString m_countSuffix = QStringLiteral(" 条。");
    QString m_statusText;
    QString m_hintText;
    bool m_shown = false;
    bool m_suspendQuery = false;
    bool m_queryOnEdit = true;
};
