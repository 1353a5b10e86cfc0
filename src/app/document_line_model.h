#pragma once
// DocumentLineModel: the lines of a Document shown in a grid. The columns
// are described as data - a result column name (the grid's column object
// name, as the document's table calls it), a caption, and how the value is
// read from a line; a column with a setter can be edited in the grid, and
// the edit goes through the document (so its totals follow at once). The
// model follows the document's signals; it holds no copy of the lines.
//
//   auto* model = new DocumentLineModel(this);
//   model->bind(doc, QList<DocumentColumn<StockInLine>>{
//       {"pjcode", "配件编号", [](const StockInLine& l) { return l.pjcode; }},
//       {"rkqty", "入库数量", [](const StockInLine& l) { return l.rkqty; }}});
//
// Decimals show as their shortest text (5.85, 12); a double as a number of
// 15 significant digits, never 5.8500000000000005.

#include "app/document.h"
#include "data/money.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>

template <class Line>
struct DocumentColumn {
    QString name;
    QString caption;
    std::function<QVariant(const Line&)> value;
    bool hidden = false;
    // Edits the line from the grid; false refuses the value.
    std::function<bool(Line&, const QVariant&)> set{};
};

class DocumentLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    template <class Doc>
    void bind(Doc* document, const QList<DocumentColumn<typename Doc::LineType>>& columns) {
        using Line = typename Doc::LineType;
        beginResetModel();
        disconnectDocument();
        m_document = document;
        m_names.clear();
        m_captions.clear();
        m_hidden.clear();
        m_editable.clear();
        for (const auto& c : columns) {
            m_names.append(c.name);
            m_captions.append(c.caption);
            m_hidden.append(c.hidden);
            m_editable.append(bool(c.set));
        }
        m_rows = [document] { return document->lineCount(); };
        m_value = [document, columns](int row, int column) { return columns.at(column).value(document->line(row)); };
        m_set = [document, columns](int row, int column, const QVariant& value) {
            Line line = document->line(row);
            if (!columns.at(column).set || !columns.at(column).set(line, value))
                return false;
            return document->updateLine(row, line);
        };
        connectDocument(document);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int columnIndex(const QString& name) const { return int(m_names.indexOf(name)); }
    bool isHidden(int column) const { return m_hidden.value(column); }
    const QStringList& columnNames() const { return m_names; }
    // The value as the grid shows it.
    static QString displayText(const QVariant& value);

private:
    void connectDocument(DocumentEvents* document);
    void disconnectDocument();

    DocumentEvents* m_document = nullptr;
    QStringList m_names;
    QStringList m_captions;
    QList<bool> m_hidden;
    QList<bool> m_editable;
    std::function<int()> m_rows;
    std::function<QVariant(int, int)> m_value;
    std::function<bool(int, int, const QVariant&)> m_set;
    QList<QMetaObject::Connection> m_connections;
};
