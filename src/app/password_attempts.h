#pragma once
// Slows the guessing of an operator's password. Every place that checks a
// password (the sign-in, the screen lock, the administrator's password
// question) counts the wrong ones per operator: after a few, each further
// attempt must wait longer, measured on the program's clock, and every wrong
// password is logged. A wait is not slept: an attempt made too early is
// refused without looking at the password, and does not count.

#include "data/outcome.h"

#include <QString>

namespace attempts {
// Wrong passwords allowed without a wait.
inline constexpr int freeFailures = 3;
// The longest wait between two attempts, in seconds.
inline constexpr int longestWait = 300;

// Success when the operator may try now; otherwise "密码错误次数过多，请N秒后再试。".
Outcome mayTry(const QString& xh);
// A wrong password for the operator at `where` ("登录", "解锁", ...).
void failed(const QString& xh, const QString& where);
// The right password: the count starts again.
void succeeded(const QString& xh);
// Forgets every count (a fresh program).
void reset();
}  // namespace attempts
