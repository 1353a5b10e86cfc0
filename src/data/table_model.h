#pragma once
// A read-only grid model over a fetched result. Columns carry their
// captions; the model sorts by any column (clicking a column title), and
// keeps the raw values for export and for reading the selected row.

#include "data/sql.h"

#include <QAbstractTableModel>

class SqlTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SqlTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows; captions by column name (columns without a caption
    // show their name).
    void setTable(const SqlTable& table);
    void setCaptions(const QHash<QString, QString>& captions);
    const SqlTable& table() const { return m_table; }
    // Inserts rows of the table's width before row `at` (a model that reads
    // its rows a page at a time).
    void insertTableRows(int at, const QList<QVariantList>& rows);
    // Replaces the values of one row.
    void setTableRow(int row, const QVariantList& values);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QVariant value(int row, const QString& column) const { return m_table.value(row, column); }
    QString text(int row, const QString& column) const { return m_table.text(row, column); }

private:
    SqlTable m_table;
    QHash<QString, QString> m_captions;
};

// Text shown in a grid cell: numbers in the general format, dates as
// "yyyy-mm-dd" (with the time when it is not midnight).
QString displayText(const QVariant& value);
