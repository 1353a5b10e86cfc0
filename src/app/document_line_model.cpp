/*
 * Shows a bound document's lines as a flat table whose cells come from the callbacks bind()
 * installs: m_rows gives the count, m_value reads a cell and m_set applies an edit.
 * connectDocument turns the document's signals into the model's reset, insert, remove and change
 * notifications, and disconnectDocument drops them before a rebind. When the document is destroyed
 * the row callback is cleared, so the model then reports no rows.
 */
#include "app/document_line_model.h"

// Children of a valid parent have no rows. Before bind, or after the document is gone, m_rows is
// empty and the count is 0.
int DocumentLineModel::rowCount(const QModelIndex& parent) const { return parent.isValid() || !m_rows ? 0 : m_rows(); }

int DocumentLineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QString DocumentLineModel::displayText(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString();
    if (value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    return value.toString();
}

QVariant DocumentLineModel::data(const QModelIndex& index, int role) const {
    // This check also keeps m_value from being called once the document is gone, because rowCount
    // is then 0.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QVariant value = m_value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return displayText(value);
    // An editor gets a Decimal as its text instead of the custom type; every other value is handed
    // over unchanged.
    case Qt::EditRole: return value.metaType() == QMetaType::fromType<Decimal>() ? QVariant(displayText(value)) : value;
    case Qt::TextAlignmentRole: {
        const bool number = value.metaType() == QMetaType::fromType<Decimal>() || value.typeId() == QMetaType::Double;
        // Numbers align right; other cells return no alignment and keep the view's default.
        return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    default: return {};
    }
}

QVariant DocumentLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // A section past the captions gets an empty string from value().
    return m_captions.value(section);
}

Qt::ItemFlags DocumentLineModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // value() gives false for a column out of range, so only columns bound with a setter become
    // editable.
    if (index.isValid() && m_editable.value(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DocumentLineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !m_editable.value(index.column()))
        return false;
    // The edit is not kept in the model. m_set copies the line, applies the column's setter and
    // writes the line back through the document's updateLine.
    return m_set(index.row(), index.column(), value);
}

void DocumentLineModel::disconnectDocument() {
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void DocumentLineModel::connectDocument(DocumentEvents* document) {
    m_document = document;
    m_connections << connect(document, &DocumentEvents::linesReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The line is already in the document when the signal comes, so the
    // insertion is announced and completed at once.
    m_connections << connect(document, &DocumentEvents::lineInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    m_connections << connect(document, &DocumentEvents::lineRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    m_connections << connect(document, &DocumentEvents::lineUpdated, this,
                             [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    m_connections << connect(document, &QObject::destroyed, this, [this] {
        beginResetModel();
        // m_rows is cleared inside the reset, so views re-reading the model see 0 rows and never
        // reach the dead document.
        m_rows = nullptr;
        m_connections.clear();
        m_document = nullptr;
        endResetModel();
    });
}
