/*
 * Presents a fetched result in a Qt grid view, keeping the raw values alongside the text shown for
 * them. setTable replaces everything, insertTableRows adds a page of rows, and setTableRow changes
 * one row in place; each sends the matching model signal so views refresh only what changed. data
 * gives the raw value for EditRole, which export reads, and displayText for DisplayRole. Captions
 * are stored by lower-case column name, so headerData finds them whatever case the result's
 * columns use. sort reorders m_table.rows itself, so table() and value() afterwards follow the
 * sorted order.
 */
#include "data/table_model.h"
#include "data/money.h"

#include <QCollator>
#include <algorithm>

void SqlTableModel::setTable(const SqlTable& table) {
    beginResetModel();
    m_table = table;
    endResetModel();
}

void SqlTableModel::insertTableRows(int at, const QList<QVariantList>& rows) {
    if (rows.isEmpty())
        return;
    // Rows go in before `at`: three rows at 10 announce rows 10 to 12. An empty list returns early
    // because the last row would fall before the first.
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        m_table.rows.insert(at + i, rows.at(i));
    endInsertRows();
}

void SqlTableModel::setTableRow(int row, const QVariantList& values) {
    // `row` must already exist. The whole row is announced as changed; max keeps the last column
    // at 0 when there are no columns.
    m_table.rows[row] = values;
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void SqlTableModel::setCaptions(const QHash<QString, QString>& captions) {
    m_captions.clear();
    for (auto it = captions.constBegin(); it != captions.constEnd(); ++it)
        m_captions.insert(it.key().toLower(), it.value());
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

int SqlTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_table.rowCount(); }

int SqlTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant SqlTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_table.rowCount())
        return {};
    // The column must lie within the row, so rows are expected to be as wide as the column list.
    const QVariant& v = m_table.rows[index.row()][index.column()];
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole)
        return displayText(v);
    // Only doubles and 64-bit integers are right-aligned; other types get no alignment.
    if (role == Qt::TextAlignmentRole && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SqlTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_table.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString name = m_table.columns[section];
    return m_captions.value(name.toLower(), name);
}

void SqlTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    // Numeric mode orders digit runs by value, so "A9" sorts before "A10".
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    emit layoutAboutToBeChanged();
    // Because the sort is stable, rows with equal keys keep their previous order. Sorting by one
    // column after another therefore keeps the earlier order within ties.
    std::stable_sort(m_table.rows.begin(), m_table.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        const QVariant& x = a[column];
        const QVariant& y = b[column];
        int c;
        // Two values are compared as numbers only when both are numeric. A null or text value
        // against a number is compared as text.
        if ((x.typeId() == QMetaType::Double || x.typeId() == QMetaType::LongLong) &&
            (y.typeId() == QMetaType::Double || y.typeId() == QMetaType::LongLong))
            c = x.toDouble() < y.toDouble() ? -1 : (x.toDouble() > y.toDouble() ? 1 : 0);
        else
            c = collator.compare(x.toString(), y.toString());
        // For descending order the comparison is flipped rather than the result reversed, so ties
        // still keep their order.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}

QString displayText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    const QString text = value.toString();
    // Stored dates "yyyy-mm-dd 00:00:00" show as the date alone.
    if (text.size() == 19 && text.endsWith(QLatin1String(" 00:00:00")) && text.at(4) == QLatin1Char('-'))
        return text.left(10);
    return text;
}
