#pragma once
// ListModel: the rows of a list screen, fetched a page at a time. A list
// over a large table (a supplier's parts catalogue, years of document lines)
// shows its first rows at once: reload() releases the rows held, fetches the
// first page and counts the matching rows up to a cap; the grid asks for the
// next page as it scrolls (canFetchMore/fetchMore). A screen's list counts
// beside the window (countBeside): the first rows show before the count,
// which on a large table costs more than the page, and countChanged() says
// when it has come. A click on a column
// title sorts in the engine and starts again from the top. Only the pages
// fetched so far are held; an export runs the whole query once and streams
// its rows (forEachRow), never through the grid.
//
// The database calls of reload() and sort() raise SqlError; the grid's own
// calls (fetchMore, sort from a title click) cannot, so their failures are
// reported through queryFailed() and the driver's text goes to the log.

#include "app/list_query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

class BackgroundValue;
class Database;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(const Db& db, QObject* parent = nullptr);

    void setQuery(const ListQuery& query);
    const ListQuery& query() const { return m_query; }
    void setFilterValues(const ListFilterValues& values) { m_values = values; }
    void setFilterValue(const QString& name, const QVariant& value) { m_values.insert(name, value); }
    const ListFilterValues& filterValues() const { return m_values; }
    // Captions by column name (a column without one shows its name).
    void setCaptions(const QHash<QString, QString>& captions);
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    void setCountCap(int rows) { m_countCap = std::max(1, rows); }
    // From now on the rows are counted on a connection of their own to
    // `source` (the database this model reads), beside the window.
    void countBeside(const Database& source);
    // From now on the rows are not counted: for a list that shows no count
    // (a picker, a search beside a document), whose count would only cost.
    // totalCount() is then the rows held.
    void countNothing() { m_counting = Counting::Nothing; }

    // Runs the query again from the top. Raises SqlError (the grid is then empty).
    void reload();
    // reload() for a screen: a failure is logged and reported through
    // queryFailed() (the grid is then empty); false when it failed.
    bool reloadOrReport();
    // Empties the model without querying.
    void clear();
    ListSort sortOrder() const { return m_query.effectiveSort(m_sort); }
    void setSortOrder(const ListSort& sort) { m_sort = sort; }

    // Matching rows: exact, or at least countCap+1 when capped; while the
    // count is on its way, the rows held.
    int totalCount() const;
    bool countCapped() const { return m_capped; }
    bool countPending() const { return m_countPending; }
    // "57", "10000+" when capped, "…" while the count is on its way (the
    // rows held, "+" while more remain, when nothing is counted).
    QString countText() const;
    // The number of matching rows, counted up to `cap` + 1 at most (an
    // export needs to know whether they fit a worksheet).
    int countUpTo(int cap) const;

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const;  // trimmed
    QVariantMap rowMap(int row) const;                   // texts trimmed
    // Fetches further pages (at most up to maxRows held) until a row whose
    // columns equal `values` (texts compared trimmed) is held; its row or -1.
    // maxRows 0 looks only at the rows held.
    int findRow(const QVariantMap& values, int maxRows = 20000);
    // Drops a row after the caller deleted it from the database.
    void removeHeldRow(int row);
    // Every matching row in the current order, one at a time.
    void forEachRow(const std::function<bool(const QVariantList&)>& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A query failed: a page or a sort the grid asked for (the rows held
    // stay), or reloadOrReport().
    void queryFailed(const QString& driverText);
    // The count or the rows changed (after reload, a fetch, a removal, the
    // count's arrival).
    void countChanged();

private:
    void releaseRows();
    void fetchPage();
    void startCount();
    void countArrived(const QVariant& value, bool ok);
    QVariantList cursorOf(int row) const;

    Db m_db;
    ListQuery m_query;
    ListFilterValues m_values;
    ListSort m_sort;
    QHash<QString, QString> m_captions;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_pageSize = 200;
    int m_countCap = 10000;
    int m_count = 0;
    bool m_capped = false;
    bool m_more = false;
    // How reload() counts: on the caller's thread, beside the window, or not.
    enum class Counting { InPlace, Beside, Nothing };
    Counting m_counting = Counting::InPlace;
    const Database* m_countSource = nullptr;
    BackgroundValue* m_countRun = nullptr;
    bool m_countPending = false;
};
