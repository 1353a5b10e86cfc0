#pragma once
// The one place where a screen's action meets an error nobody caught: a
// database error (or any other exception) that escapes a button's handler is
// written to the log and shown as a short message, and the program goes on.
// The shared mechanisms (list screens, editors, dialogs, the main window's
// actions) run every handler through guarded(); the application object
// catches whatever still escapes an event handler.

#include <QString>
#include <exception>
#include <functional>

namespace ui {
// Runs `action`; an exception is logged and shown as "数据库操作失败。" (or
// `failureText`), a DecimalOverflow as decimalOverflowText(). Returns false
// when the action failed that way.
bool guarded(const std::function<void()>& action, const QString& failureText = {});
// Logs and shows an exception caught elsewhere (the application's last net).
void reportEscapedError(const std::exception& e);
}  // namespace ui
