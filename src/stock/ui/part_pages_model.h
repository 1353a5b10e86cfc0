#pragma once
// A grid model over a result read a range of parts at a time (the in/out
// summary, the slow and fast movers): the first page when the query
// starts, the next ones as the grid is scrolled to its end, so the rows
// held are the rows seen, whatever the size of the warehouse. A screen may
// set a row under the pages read (the row "合计" of all the parts).

#include "data/table_model.h"
#include "stock/stock_summaries.h"

#include <QTimer>

#include <functional>

class PartPagesModel : public SqlTableModel {
    Q_OBJECT
public:
    // Reads the page of parts after `after` (none: from the first part).
    using Reader = std::function<stocksummary::PartPage(const std::optional<stocksummary::PartKey>& after)>;

    explicit PartPagesModel(QObject* parent = nullptr);

    // Reads from the first part in place of the rows shown: pages until one
    // brings a row or the parts end. Raises SqlError (the rows shown stay).
    void start(Reader reader);
    // Puts `row` under the rows read, in place of an earlier one.
    void setTrailingRow(const QVariantList& row);
    bool hasTrailingRow() const { return m_trailing; }
    // Every part has been read.
    bool atEnd() const { return !m_more; }
    // Pages without a row were read and more are read from the event loop.
    bool isLooking() const { return m_looking; }
    // Reading a page failed since the query started.
    bool hasFailed() const { return m_failed; }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Pages were read (or the end was found).
    void pagesRead();
    // Reading a page the grid asked for failed; the rows read stay.
    void queryFailed(const QString& driverText);

private:
    void readOn();
    void readOnOrReport();

    Reader m_reader;
    std::optional<stocksummary::PartKey> m_after;
    bool m_more = false;
    bool m_trailing = false;
    bool m_looking = false;
    bool m_failed = false;
    // The next page read is the query's first: it brings the columns.
    bool m_fresh = false;
    // Reads on from the event loop while looking.
    QTimer m_lookOn;
};
