#pragma once
// Document<Header, Line, Totals>: the state of a business document while a
// person edits it - the header fields, the lines held in memory, the running
// totals and whether anything was changed - as a plain object without
// widgets. Stock-in, sale, sales return, requisition, return to supplier,
// purchase order, transfer and quotation each keep one; their screens only
// mirror it (a DocumentLineModel shows the lines in the grid) and tests
// drive it directly. Nothing of it is written before completion: the
// document's posting function takes header() and lines() and writes them in
// one transaction.
//
//   StockInDocument doc(stockin::totals, stockin::sameLine);
//   doc.addLine(line);                 // false: the part is already a line
//   doc.editHeader([](auto& h) { h.taxRate = Decimal::fromInt(0); });
//   doc.totals().amount;               // always the totals of the lines now held
//
// The totals are recomputed from the lines and the header after every
// change, so they can never go stale behind an import or an edit. Two lines
// with the same key (the rule given to the constructor: e.g. the same part
// code and origin) are never held at once.

#include <QList>
#include <QObject>
#include <functional>
#include <utility>

// The signals of every document, in a class of their own because a class
// template cannot declare signals.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isDirty() const { return m_dirty; }
    // After completion or discard: the document counts as unchanged.
    void markClean() { setDirty(false); }

signals:
    void headerChanged();
    // The whole line set was replaced (reset, import, discard).
    void linesReset();
    void lineInserted(int row);
    void lineUpdated(int row);
    void lineRemoved(int row);
    void totalsChanged();
    void dirtyChanged(bool dirty);

protected:
    void setDirty(bool dirty) {
        if (m_dirty == dirty)
            return;
        m_dirty = dirty;
        emit dirtyChanged(dirty);
    }

private:
    bool m_dirty = false;
};

template <class Header, class Line, class Totals>
class Document : public DocumentEvents {
public:
    using HeaderType = Header;
    using LineType = Line;
    using TotalsType = Totals;
    // The totals of a header and its lines.
    using TotalsRule = std::function<Totals(const Header&, const QList<Line>&)>;
    // Whether two lines stand for the same thing (one may be held only once).
    using SameLine = std::function<bool(const Line&, const Line&)>;

    Document(TotalsRule totals, SameLine same, QObject* parent = nullptr)
        : DocumentEvents(parent), m_totalsRule(std::move(totals)), m_same(std::move(same)) {
        m_totals = m_totalsRule(m_header, m_lines);
    }

    const Header& header() const { return m_header; }
    const QList<Line>& lines() const { return m_lines; }
    const Line& line(int row) const { return m_lines.at(row); }
    int lineCount() const { return int(m_lines.size()); }
    bool hasLines() const { return !m_lines.isEmpty(); }
    const Totals& totals() const { return m_totals; }

    // Index of the line the same as `line`, -1 when none is.
    int indexOf(const Line& line) const {
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_same(m_lines.at(i), line))
                return i;
        return -1;
    }

    template <class Edit>
    void editHeader(Edit&& edit) {
        edit(m_header);
        emit headerChanged();
        changed();
    }
    void setHeader(const Header& header) {
        editHeader([&](Header& h) { h = header; });
    }

    // Appends a line; false (nothing changed) when the same line is held.
    bool addLine(const Line& line) {
        if (indexOf(line) >= 0)
            return false;
        m_lines.append(line);
        emit lineInserted(int(m_lines.size()) - 1);
        changed();
        return true;
    }
    // Replaces a line; false when that would hold the same line twice.
    bool updateLine(int row, const Line& line) {
        const int other = indexOf(line);
        if (other >= 0 && other != row)
            return false;
        m_lines[row] = line;
        emit lineUpdated(row);
        changed();
        return true;
    }
    template <class Edit>
    void editLines(Edit&& edit) {
        for (int i = 0; i < m_lines.size(); ++i)
            edit(m_lines[i]);
        emit linesReset();
        changed();
    }
    void removeLine(int row) {
        m_lines.removeAt(row);
        emit lineRemoved(row);
        changed();
    }
    // Keeps only the lines `keep` accepts.
    template <class Keep>
    void keepLines(Keep&& keep) {
        QList<Line> kept;
        for (const Line& l : std::as_const(m_lines))
            if (keep(l))
                kept.append(l);
        if (kept.size() == m_lines.size())
            return;
        m_lines = kept;
        emit linesReset();
        changed();
    }
    // Replaces every line (an import); a later line the same as an earlier
    // one is dropped. Returns how many were dropped.
    int setLines(const QList<Line>& lines) {
        m_lines.clear();
        int dropped = 0;
        for (const Line& l : lines) {
            if (indexOf(l) >= 0)
                ++dropped;
            else
                m_lines.append(l);
        }
        emit linesReset();
        changed();
        return dropped;
    }
    // A fresh document: the given header, no lines, unchanged.
    void reset(const Header& header = {}) {
        m_header = header;
        m_lines.clear();
        m_totals = m_totalsRule(m_header, m_lines);
        emit headerChanged();
        emit linesReset();
        emit totalsChanged();
        setDirty(false);
    }

private:
    void changed() {
        m_totals = m_totalsRule(m_header, m_lines);
        emit totalsChanged();
        setDirty(true);
    }

    TotalsRule m_totalsRule;
    SameLine m_same;
    Header m_header{};
    QList<Line> m_lines;
    Totals m_totals{};
};
