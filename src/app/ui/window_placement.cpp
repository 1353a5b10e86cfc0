#include "app/ui/window_placement.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace placement {

namespace {

QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The frame a window will get: its own once shown, otherwise the anchor's
// (the window manager frames them alike), otherwise a usual title bar.
QMargins expectedFrame(const QWidget* window, const QWidget* anchor) {
    if (window->isVisible())
        return frameMargins(window);
    if (anchor && anchor->isVisible())
        return frameMargins(anchor);
    return {4, 30, 4, 4};
}

}  // namespace

QWidget* anchorWindow(const QWidget* widget) {
    QWidget* anchor = nullptr;
    for (QWidget* w = widget->parentWidget(); w; w = w->window()->parentWidget())
        anchor = w->window();
    if (anchor && anchor->isVisible())
        return anchor;
    // Without a visible parent the dialog belongs to the program's main window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible() && top != widget)
            return top;
    return anchor;
}

QRect availableArea(const QWidget* widget) {
    const QWidget* anchor = anchorWindow(widget);
    QScreen* screen = anchor ? anchor->screen() : widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 900);
}

namespace {

// The room a window of `frame` has in `area`.
QSize roomIn(const QRect& area, const QMargins& frame) {
    return {area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom()};
}

// Centres the window, at its size, on its anchor (on the area without one),
// kept inside the area; a window larger than the area shows its top left.
void centreInside(QWidget* window, const QWidget* anchor, const QRect& area, const QMargins& frame) {
    QRect outer(QPoint(0, 0), window->size().grownBy(frame));
    outer.moveCenter(anchor && anchor->isVisible() ? anchor->frameGeometry().center() : area.center());
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    window->move(outer.topLeft());
}

}  // namespace

void fitAndCentre(QWidget* window) {
    const QWidget* anchor = anchorWindow(window);
    const QRect area = availableArea(window);
    const QMargins frame = expectedFrame(window, anchor);
    if (QLayout* layout = window->layout())
        layout->activate();
    window->resize(window->sizeHint().expandedTo(window->minimumSizeHint()).boundedTo(roomIn(area, frame)));
    centreInside(window, anchor, area, frame);
}

void keepOnScreen(QWidget* window) {
    const QWidget* anchor = anchorWindow(window);
    const QRect area = availableArea(window);
    const QMargins frame = expectedFrame(window, anchor);
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    window->resize(window->size().boundedTo(roomIn(area, frame)));
    centreInside(window, anchor, area, frame);
}

namespace {

// The widest text of a kind: the widest letters and digits the kind allows.
QString widestSample(Content content) {
    switch (content) {
    case Content::DocumentNumber: return QStringLiteral("WM8888888888");
    case Content::Vin: return QStringLiteral("WMWMWMWM8MW888888");
    case Content::DateTime: return QStringLiteral("8888-88-88 88:88:88");
    }
    return {};
}

}  // namespace

int widthFor(const QWidget* field, Content content) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QFontMetrics metrics = field->fontMetrics();
    QMargins margins;
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        margins = edit->textMargins();
    // A line edit keeps 2 pixels beside its text on each side, and a cursor's width.
    const QSize text(metrics.horizontalAdvance(widestSample(content)) + 2 * 2 + 1 + margins.left() + margins.right(),
                     metrics.height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width();
}

void showWhole(QWidget* field, Content content) { field->setMinimumWidth(widthFor(field, content)); }

int widthForCharacters(const QWidget* widget, int characters) {
    return widget->fontMetrics().horizontalAdvance(QString(characters, QChar(0x6C49))) + 16;
}

}  // namespace placement
