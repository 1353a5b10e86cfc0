#pragma once
// Operators: sign-in, the operator list's add / edit / delete, and the
// password change. Operator "100" is the built-in administrator: it can be
// neither edited nor deleted nor created again.

#include "app/session.h"
#include "data/database.h"
#include "data/outcome.h"

#include <optional>

namespace operators {

inline const QString administrator = QStringLiteral("100");

struct SignIn {
    Outcome outcome;
    Operator op;
};
// Checks the number and the password exactly as typed (not trimmed). An
// old-style digest that matches is replaced by a new one in the same step.
SignIn signIn(Database& db, const QString& xh, const QString& password);

struct Draft {
    QString xh, czy, bmmc, zwmc, czyremark;
    QString pjfd;  // whole percent as typed; empty counts as 0
};

Outcome add(Database& db, const Draft& draft);
Outcome edit(Database& db, const Draft& draft);
// The caller has asked "确定删除此用户吗？" first.
Outcome remove(Database& db, const QString& xh);
// Whether the administrator still has the empty password (the login's hint).
bool administratorHasEmptyPassword(const Db& db);

// The refusal of a new password whose two entries differ (the screen then
// selects the new one for retyping).
inline const QString newPasswordsDiffer = QStringLiteral("新密码两次输入不一致。");

Outcome changePassword(Database& db, const QString& xh, const QString& oldPassword, const QString& newPassword,
                       const QString& confirmation);

}  // namespace operators
