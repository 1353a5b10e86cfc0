/*
 * Provides the shell's shared button maker, whose buttons never become the auto-default, and a
 * press watcher that calls its callback on each mouse press without consuming the event.
 */
#include "app/ui/shell_helpers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

namespace shellui {

QPushButton* addButton(QBoxLayout* layout, QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    if (name)
        button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

bool PressWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        m_onPress();
    return QObject::eventFilter(watched, event);
}

}  // namespace shellui
