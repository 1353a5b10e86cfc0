#pragma once
// FlowLayout: lays its items out left to right like a line of text and
// starts a new line where the next item would pass the right edge. The
// filter rows of the list screens and the tool rows of the document screens
// stand in one: on a narrow window they wrap onto further lines instead of
// widening the window. A caption and the field it names are kept on the same
// line (keepWithNext on the caption).

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 4);
    ~FlowLayout() override;

    // The next item added starts on the same line as `widget` (a caption
    // before its field, the two dates of a range).
    void keepWithNext(QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false) and
    // gives the height used.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    QList<QWidget*> m_keptWithNext;
    int m_horizontal;
    int m_vertical;
};
