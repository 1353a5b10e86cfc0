#include "stock/ui/part_pages_model.h"

#include "data/log.h"

namespace {

// A read stops after this many pages without a row (a warehouse where few
// parts qualify) and goes on from the event loop, so the window is never
// held for long.
constexpr int pagesPerRead = 8;

}  // namespace

PartPagesModel::PartPagesModel(QObject* parent) : SqlTableModel(parent) {
    m_lookOn.setSingleShot(true);
    m_lookOn.setInterval(0);
    connect(&m_lookOn, &QTimer::timeout, this, [this] {
        if (m_looking)
            readOnOrReport();
    });
}

void PartPagesModel::start(Reader reader) {
    m_lookOn.stop();
    m_reader = std::move(reader);
    m_after.reset();
    m_more = true;
    m_looking = false;
    m_failed = false;
    m_fresh = true;
    try {
        readOn();
    } catch (...) {
        m_more = false;
        m_looking = false;
        throw;
    }
}

void PartPagesModel::setTrailingRow(const QVariantList& row) {
    if (m_trailing) {
        setTableRow(rowCount() - 1, row);
        return;
    }
    m_trailing = true;
    insertTableRows(rowCount(), {row});
}

bool PartPagesModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_more; }

void PartPagesModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more)
        return;
    readOnOrReport();
}

void PartPagesModel::readOnOrReport() {
    try {
        readOn();
    } catch (const SqlError& e) {
        m_more = false;
        m_looking = false;
        m_failed = true;
        applog::sqlFailure(QStringLiteral("part pages"), e);
        emit queryFailed(e.driverText());
    }
}

// Reads pages until one brings rows or the parts end. After pagesPerRead
// pages without a row it goes on from the event loop: the grid asks for
// more only when rows arrive.
void PartPagesModel::readOn() {
    bool found = false;
    for (int pages = 0; m_more && !found && pages < pagesPerRead; ++pages) {
        stocksummary::PartPage page = m_reader(m_after);
        m_after = page.last;
        m_more = page.last.has_value();
        found = !page.rows.rows.isEmpty();
        if (m_fresh) {  // the first page brings the columns
            m_fresh = false;
            m_trailing = false;
            setTable(page.rows);
        } else {
            insertTableRows(rowCount() - (m_trailing ? 1 : 0), page.rows.rows);
        }
    }
    m_looking = m_more && !found;
    emit pagesRead();
    if (m_looking)
        m_lookOn.start();
}
