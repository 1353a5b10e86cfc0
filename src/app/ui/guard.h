#pragma once
// The one place where a screen's action meets an error nobody caught: a
// database error (or any other exception) that escapes a button's handler is
// written to the log and shown as a short message, and the program goes on.
// The shared mechanisms (list screens, editors, dialogs, the main window's
// actions) run every handler through guarded(); the application object
// catches whatever still escapes an event handler.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {
// Runs `action`; an exception is logged and shown as "数据库操作失败。" (or
// `failureText`), a DecimalOverflow as decimalOverflowText(). Returns false
// when the action failed that way.
bool guarded(const std::function<void()>& action, const QString& failureText = {});
// Logs and shows an exception caught elsewhere (the application's last net).
void reportEscapedError(const std::exception& e);

// The one way a screen connects a handler to a signal: the handler runs
// under guarded(), with the signal's arguments when it takes them and
// without them otherwise. `context` ends the connection when it goes.
//   ui::on(button, &QPushButton::clicked, this, [this] { save(); });
//   ui::on(box, &QComboBox::activated, this, [this](int index) { chosen(index); });
template <class Sender, class Signal, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](const auto&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}
}  // namespace ui
