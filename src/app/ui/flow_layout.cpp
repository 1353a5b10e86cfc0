/*
 * Implements a wrapping layout. Items are first joined into groups that must share a line, where
 * each widget marked by keepWithNext joins the next non-empty item. arrange then places whole
 * groups left to right and starts a new line when a group would pass the right edge.
 * heightForWidth runs the same arrangement without placing anything to get the height for a given
 * width. minimumSize is the widest group, and sizeHint is everything on one line.
 */
#include "app/ui/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontal(horizontalSpacing), m_vertical(verticalSpacing) {}

// The layout owns its items. Deleting a QLayoutItem leaves its widget alive, and takeAt also drops
// the widget from m_keptWithNext.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::keepWithNext(QWidget* widget) { m_keptWithNext << widget; }

void FlowLayout::addItem(QLayoutItem* item) { m_items << item; }

int FlowLayout::count() const { return int(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    // Once removed, a widget no longer joins the item after it, and every listed copy of it is
    // dropped.
    m_keptWithNext.removeAll(item->widget());
    return item;
}

// The layout asks for no extra space in either direction; its height comes from heightForWidth.
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// As narrow as the widest group of items that must share a line.
QSize FlowLayout::minimumSize() const {
    QSize size;
    int group = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // Widths add up within a group, with spacing between them. For example, a caption of 40
        // and a field of 100 with spacing 6 give 146. The sum goes back to 0 after an item that is
        // not kept with the next.
        group += item->sizeHint().width();
        size = size.expandedTo(QSize(group, item->sizeHint().height()));
        group = m_keptWithNext.contains(item->widget()) ? group + m_horizontal : 0;
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Everything on one line.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_horizontal : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // The items in groups that share a line: a caption with its field.
    QList<QList<QLayoutItem*>> groups;
    bool joinNext = false;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // The first item cannot join anything, and keepWithNext on the last item has no effect.
        if (joinNext && !groups.isEmpty())
            groups.last() << item;
        else
            groups.append({item});
        joinNext = m_keptWithNext.contains(item->widget());
    }
    auto groupWidth = [this](const QList<QLayoutItem*>& group) {
        int width = 0;
        for (QLayoutItem* item : group)
            width += (width > 0 ? m_horizontal : 0) + item->sizeHint().width();
        return width;
    };
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    QList<QLayoutItem*> line;
    auto finishLine = [&] {
        // Items of a line are centred on its height, so captions stand level with their fields.
        if (place)
            for (QLayoutItem* item : line) {
                const QRect at = item->geometry();
                item->setGeometry(QRect(at.x(), y + (lineHeight - at.height()) / 2, at.width(), at.height()));
            }
        y += lineHeight + m_vertical;
        x = area.x();
        lineHeight = 0;
        line.clear();
    };
    for (const QList<QLayoutItem*>& group : groups) {
        const int width = groupWidth(group);
        // A group wider than the whole line still goes onto an empty line; it is never split.
        if (!line.isEmpty() && x + width > area.right() + 1)
            finishLine();
        for (QLayoutItem* item : group) {
            // Each item is clamped to the area width (at least 1), so an item that is too wide is
            // narrowed instead of running past the edge.
            const QSize size = item->sizeHint().boundedTo(QSize(std::max(area.width(), 1), QWIDGETSIZE_MAX));
            if (place)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + m_horizontal;
            lineHeight = std::max(lineHeight, size.height());
            line << item;
        }
    }
    if (!line.isEmpty())
        finishLine();
    // y has run one vertical spacing past the last line, so that spacing is taken off. With no
    // visible items, y stays at area.y(), used goes negative and is clamped to 0, which leaves
    // only the margins.
    const int used = y - m_vertical - area.y();
    return std::max(used, 0) + contentsMargins().top() + contentsMargins().bottom();
}
