#include "app/ui/elided_combo_box.h"
#include "app/ui/window_placement.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

ElidedComboBox::ElidedComboBox(QWidget* parent, int characters) : QComboBox(parent) {
    // The contents length counts Latin characters; a Chinese one is two.
    setMinimumContentsLength(characters * 2);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    view()->setTextElideMode(Qt::ElideRight);
}

QRect ElidedComboBox::textRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void ElidedComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!isEditable())
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRect().width() - 4);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidedComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString text = currentText();
        const auto* help = static_cast<QHelpEvent*>(event);
        if (fontMetrics().horizontalAdvance(text) > textRect().width() - 4)
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QComboBox::event(event);
}

void ElidedComboBox::showPopup() {
    QComboBox::showPopup();
    // The list follows its longest entry up to the screen's width; a long
    // entry is elided in a list about thirty characters wide instead.
    QWidget* popup = view()->window();
    const int widest = qMax(width(), placement::widthForCharacters(this, 30));
    if (popup == window() || popup->width() <= widest)
        return;
    // Under the box again: the wide list had been moved to fit the screen.
    const QRect area = screen()->availableGeometry();
    int left = mapToGlobal(QPoint(0, 0)).x();
    if (left + widest > area.right())
        left = area.right() - widest;
    popup->setGeometry(qMax(left, area.left()), popup->y(), widest, popup->height());
}
