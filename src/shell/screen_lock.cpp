/*
 * Checks the screen lock's password against the operator table. Each try is counted through the
 * attempts module under the operator whose row was actually read.
 */
#include "shell/screen_lock.h"
#include "app/operators.h"
#include "app/password.h"
#include "app/password_attempts.h"

namespace screenlock {

Outcome checkUnlock(const Db& db, const QString& xh, const QString& typedPassword) {
    try {
        const QString select = QStringLiteral("select * from czytab where xh=:xhh");
        SqlTable row = db.select(select, {{QStringLiteral("xhh"), xh.trimmed()}});
        if (row.isEmpty())
            row = db.select(select, {{QStringLiteral("xhh"), operators::administrator}});
        if (row.isEmpty())
            return Outcome::failure(QStringLiteral("密码错误。"));
        // This is the row's own xh, not the argument, so after the administrator fallback the
        // tries count against the administrator.
        const QString whose = row.text(0, QStringLiteral("xh"));
        // A blocked operator gets the blocking outcome before the password is even compared.
        if (Outcome may = attempts::mayTry(whose); !may)
            return may;
        if (!password::verify(typedPassword.trimmed(), row.text(0, QStringLiteral("czymm"))).matches) {
            attempts::failed(whose, QStringLiteral("解锁"));
            return Outcome::failure(QStringLiteral("密码错误。"));
        }
        attempts::succeeded(whose);
        return Outcome::success();
    } catch (const SqlError&) {
        return Outcome::failure(QStringLiteral("解锁失败。"));
    }
}

}  // namespace screenlock
