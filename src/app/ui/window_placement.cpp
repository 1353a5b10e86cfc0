#include "app/ui/window_placement.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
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

void fitAndCentre(QWidget* window) {
    const QWidget* anchor = anchorWindow(window);
    const QRect area = availableArea(window);
    const QMargins frame = expectedFrame(window, anchor);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).boundedTo(room);
    window->resize(size);

    QRect outer(QPoint(0, 0), window->size().grownBy(frame));
    outer.moveCenter(anchor && anchor->isVisible() ? anchor->frameGeometry().center() : area.center());
    // Kept inside the area; a window larger than the area shows its top left.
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

int widthForCharacters(const QWidget* widget, int characters) {
    return widget->fontMetrics().horizontalAdvance(QString(characters, QChar(0x6C49))) + 16;
}

}  // namespace placement
