#pragma once
// ElidedComboBox: the drop-down list of the shared screens (editor choices,
// list filters, code-table fields). Its width follows a set number of
// characters, never its entries, so a long entry (a 300-character car model)
// cannot widen the window it sits in; a current entry too long for the box is
// shown elided ("…") with the whole text as its tool tip, and the list that
// drops down is at most about thirty characters wide, its entries elided.

#include <QComboBox>

class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    // `characters`: how many Chinese characters the box is made wide for.
    explicit ElidedComboBox(QWidget* parent = nullptr, int characters = 8);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textRect() const;
};
