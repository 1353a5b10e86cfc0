#pragma once
// Small pieces the shell's windows share: a named push button added to a
// row, a watcher that reports mouse presses on a widget, and the window
// flags of a dialog with a title but no title-bar buttons.

#include <QObject>
#include <QString>
#include <Qt>
#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace shellui {
QPushButton* addButton(QBoxLayout* layout, QWidget* parent, const char* name, const QString& caption);

// Reports every mouse press on the watched widget.
class PressWatcher : public QObject {
public:
    PressWatcher(std::function<void()> onPress, QObject* parent) : QObject(parent), m_onPress(std::move(onPress)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onPress;
};

inline constexpr Qt::WindowFlags noTitleButtons = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}  // namespace shellui
