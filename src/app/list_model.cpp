/*
 * Holds a list screen's rows as a Qt table model that is fed page by page from ListQuery
 * statements. reload resets the rows and fetches the first page through fetchPage. fetchPage
 * continues a keyset after the last held row, or falls back to an offset. After that, the grid
 * pulls further pages through canFetchMore/fetchMore, and findRow can pull pages on its own.
 * Counting follows one of three modes: in place on m_db, on a BackgroundValue whose ready signal
 * reaches countArrived, or not at all. The Beside mode is set only by countBeside, which also
 * creates the runner that startCount needs. m_more, m_count, m_capped and m_countPending are
 * shared by all these paths, and the arrival of the last page settles the count exactly.
 */
#include "app/list_model.h"
#include "app/background_value.h"
#include "data/database.h"
#include "data/log.h"
#include "data/table_model.h"

ListModel::ListModel(const Db& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

// A Check filter gets its initial tick as a value only when no value is already held under its
// name, so ticks set before a new query survive; all other values are left untouched.
void ListModel::setQuery(const ListQuery& query) {
    m_query = query;
    for (const ListFilter& f : m_query.filters)
        if (f.kind == ListFilter::Kind::Check && !m_values.contains(f.name))
            m_values.insert(f.name, f.initiallyChecked);
}

// Keys are lowered here and headerData lowers the column name before the lookup, so a caption
// matches its column whatever the case.
void ListModel::setCaptions(const QHash<QString, QString>& captions) {
    m_captions.clear();
    for (auto it = captions.constBegin(); it != captions.constEnd(); ++it)
        m_captions.insert(it.key().toLower(), it.value());
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// A repeated call only moves the source: the runner and its connection are made once, so ready is
// never connected twice.
void ListModel::countBeside(const Database& source) {
    m_counting = Counting::Beside;
    m_countSource = &source;
    if (m_countRun)
        return;
    m_countRun = new BackgroundValue(this);
    connect(m_countRun, &BackgroundValue::ready, this,
            [this](const QVariant& value, bool ok) { countArrived(value, ok); });
}

// While a count is pending, or when nothing is counted, the rows held stand in for the count.
int ListModel::totalCount() const {
    return m_countPending || m_counting == Counting::Nothing ? int(m_rows.size()) : m_count;
}

QString ListModel::countText() const {
    if (m_countPending)
        return QStringLiteral("…");
    if (m_counting == Counting::Nothing)
        return QString::number(m_rows.size()) + (m_more ? QStringLiteral("+") : QString());
    // The count query stops at cap + 1, so a capped count shows the cap: with cap 10000 and 10001
    // counted, the text is "10000+".
    return m_capped ? QString::number(m_countCap) + QLatin1Char('+') : QString::number(m_count);
}

// The count of the query now shown; a count still running for an earlier
// query is superseded (and stopped in the engine).
void ListModel::startCount() {
    // The flag is set first because countArrived ignores any answer while it is false. The
    // statement uses the filter values as they are at this call.
    m_countPending = true;
    m_countRun->start(*m_countSource, m_query.count(m_values, m_countCap));
}

void ListModel::countArrived(const QVariant& value, bool ok) {
    // Every row came in by scrolling before the count: the rows held are it.
    if (!m_countPending)
        return;
    m_countPending = false;
    if (!ok) {
        // The rows stay; the driver's words are in the log.
        m_count = int(m_rows.size());
        m_capped = false;
        emit countChanged();
        emit queryFailed(QString());
        return;
    }
    m_count = value.toInt();
    // A value above the cap only says "more than the cap"; it is not the true number of rows.
    m_capped = m_count > m_countCap;
    emit countChanged();
}

int ListModel::countUpTo(int cap) const {
    // When no page remains, the held rows are all the matching rows and no statement runs.
    // Otherwise the count runs synchronously on m_db.
    if (!m_more)
        return int(m_rows.size());
    const SqlStatement c = m_query.count(m_values, cap);
    return m_db.scalar(c.sql, c.params).toInt();
}

void ListModel::releaseRows() {
    // Assigning an empty list, rather than removing the rows, lets the held storage go.
    m_rows = {};
    m_columns.clear();
    m_count = 0;
    m_capped = false;
    m_more = false;
    m_countPending = false;
}

void ListModel::clear() {
    beginResetModel();
    releaseRows();
    endResetModel();
    // countChanged follows the closed reset, so listeners read the zero count together with the
    // empty grid.
    emit countChanged();
}

void ListModel::reload() {
    beginResetModel();
    // The rows of the last query go before the new ones are fetched, so a
    // large list is never held twice.
    releaseRows();
    try {
        fetchPage();
        // The in-place count runs only when a further page exists; otherwise fetchPage has already
        // set the exact count.
        if (m_more && m_counting == Counting::InPlace) {
            const SqlStatement c = m_query.count(m_values, m_countCap);
            m_count = m_db.scalar(c.sql, c.params).toInt();
            m_capped = m_count > m_countCap;
        }
    } catch (...) {
        // On failure the partial rows go too, and the reset is closed so that views stay
        // consistent. The error is then rethrown, leaving the grid empty.
        releaseRows();
        endResetModel();
        emit countChanged();
        throw;
    }
    endResetModel();
    // The pending flag is set after the reset, so countChanged already reports "…" before
    // startCount sends the statement.
    if (m_more && m_counting == Counting::Beside)
        m_countPending = true;
    emit countChanged();
    if (m_countPending)
        startCount();
}

bool ListModel::reloadOrReport() {
    try {
        reload();
        return true;
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("list"), e);
        emit queryFailed(e.driverText());
        return false;
    }
}

QVariantList ListModel::cursorOf(int row) const {
    QVariantList values;
    // The values come in cursorColumns order; a column the result lacks yields an invalid
    // QVariant.
    for (const QString& column : m_query.cursorColumns(sortOrder()))
        values << value(row, column);
    return values;
}

void ListModel::fetchPage() {
    const ListSort sort = sortOrder();
    const QStringList cursor = m_query.cursorColumns(sort);
    QVariantList after;
    int skip = 0;
    int offset = 0;
    if (!m_rows.isEmpty()) {
        if (!cursor.isEmpty()) {
            after = cursorOf(int(m_rows.size()) - 1);
            // firstKey is 1 when the sort column is not a key and leads the cursor. Its null is
            // then left to cursorCondition and only the key values are checked. When the sort
            // column is itself a key, every value is checked.
            const int firstKey = cursor.size() > m_query.keyColumns.size() ? 1 : 0;
            bool nullKey = false;
            for (int i = firstKey; i < after.size(); ++i)
                nullKey = nullKey || after[i].isNull() || !after[i].isValid();
            if (nullKey) {
                // A key without a value cannot continue a keyset; count instead.
                after.clear();
                offset = int(m_rows.size());
            } else {
                // The page starts with the rows equal to the last one held; skip those already here.
                for (int r = int(m_rows.size()) - 1; r >= 0 && cursorOf(r) == after; --r)
                    ++skip;
            }
        } else {
            offset = int(m_rows.size());
        }
    }
    // The page repeats the rows equal to the cursor, so it asks for extra rows to cover them: with
    // three such rows held and a page size of 200, the limit is 203.
    const SqlStatement st = m_query.page(m_values, sort, after, offset, m_pageSize + skip);
    SqlTable page = m_db.select(st.sql, st.params);
    if (m_columns.isEmpty())
        m_columns = page.columns;
    const int fetched = page.rowCount();
    int dropped = 0;
    // Only the first `skip` rows equal to the cursor are dropped. They lead the page because the
    // page is ordered by the same cursor columns.
    if (skip > 0) {
        QList<QVariantList> kept;
        kept.reserve(page.rows.size());
        for (const QVariantList& r : page.rows) {
            if (dropped < skip) {
                QVariantList values;
                for (const QString& column : cursor)
                    values << r.value(page.columnIndex(column));
                if (values == after) {
                    ++dropped;
                    continue;
                }
            }
            kept << r;
        }
        page.rows = kept;
    }
    // A full page judged before the drop, e.g. 203 fetched for a limit of 203, means more rows may
    // follow.
    m_more = fetched == m_pageSize + skip;
    if (!page.rows.isEmpty()) {
        const int first = int(m_rows.size());
        // During reload the model is already inside a reset, so no insert signals are sent.
        const bool resetting = m_rows.isEmpty();
        if (!resetting)
            beginInsertRows({}, first, first + int(page.rows.size()) - 1);
        m_rows.append(page.rows);
        if (!resetting)
            endInsertRows();
    }
    // The last page makes the count exact, and a count still running is no longer wanted.
    if (!m_more) {
        m_count = int(m_rows.size());
        m_capped = false;
        m_countPending = false;
    }
}

int ListModel::columnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ListModel::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    // An unknown column or a row out of range gives an invalid QVariant rather than an error.
    if (c < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][c];
}

QString ListModel::text(int row, const QString& column) const { return value(row, column).toString().trimmed(); }

QVariantMap ListModel::rowMap(int row) const {
    QVariantMap out;
    if (row < 0 || row >= m_rows.size())
        return out;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QVariant& v = m_rows[row][c];
        // Only QString values are trimmed; numbers, dates and nulls pass through unchanged.
        out.insert(m_columns[c], v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    return out;
}

int ListModel::findRow(const QVariantMap& values, int maxRows) {
    auto matches = [&](int row) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            if (text(row, it.key()) != it.value().toString().trimmed())
                return false;
        return true;
    };
    // The rows grow page by page; the count is reported once, at the end.
    const qsizetype held = m_rows.size();
    int found = -1;
    for (int from = 0; found < 0;) {
        for (int r = from; r < m_rows.size() && found < 0; ++r)
            if (matches(r))
                found = r;
        // `from` moves to the end of the held rows before each fetch, so rows already searched are
        // not compared again.
        from = int(m_rows.size());
        // Stops once a row is found, when no page remains, or when maxRows rows are held; maxRows
        // 0 therefore looks only at the rows held. A fetch may still go past maxRows by up to one
        // page.
        if (found >= 0 || !m_more || m_rows.size() >= maxRows)
            break;
        fetchPage();
    }
    if (m_rows.size() != held)
        emit countChanged();
    return found;
}

void ListModel::removeHeldRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // A pending count is restarted so that it excludes the removed row. A capped count stays as it
    // is, because it only states "more than the cap".
    if (m_countPending)
        startCount();  // counted again, without the row
    else if (!m_capped)
        m_count = std::max(0, m_count - 1);
    emit countChanged();
}

void ListModel::forEachRow(const std::function<bool(const QVariantList&)>& row) const {
    // m_sort passes through effectiveSort inside all(), just as it does for the pages, so the
    // export follows the grid's order.
    const SqlStatement st = m_query.all(m_values, m_sort);
    m_db.forEach(st.sql, st.params, row);
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const QVariant& v = m_rows[index.row()][index.column()];
    // The edit role returns the raw value; the display role goes through displayText. Only numeric
    // values are right-aligned.
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole)
        return displayText(v);
    if (role == Qt::TextAlignmentRole &&
        (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A column without a caption shows its own name.
    return m_captions.value(m_columns[section].toLower(), m_columns[section]);
}

bool ListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_more; }

void ListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more)
        return;
    try {
        fetchPage();
        emit countChanged();
    } catch (const SqlError& e) {
        // m_more goes false so the grid stops asking for pages after a failure; the rows held
        // stay.
        m_more = false;
        applog::sqlFailure(QStringLiteral("list page"), e);
        emit queryFailed(e.driverText());
    }
}

void ListModel::sort(int column, Qt::SortOrder order) {
    // A title click on a column that canSortBy rejects does nothing. An accepted one reloads from
    // the top, and a failure is reported instead of thrown.
    if (column < 0 || column >= m_columns.size() || !m_query.canSortBy(m_columns[column]))
        return;
    m_sort = {m_columns[column], order == Qt::DescendingOrder};
    reloadOrReport();
}
