/*
 * Runs screen actions and reports what they throw. A DecimalOverflow becomes a warning with no log
 * entry. A SqlError or any other std::exception is logged, then shown as an error with the given
 * text or the default one, and the program carries on.
 */
#include "app/ui/guard.h"
#include "data/log.h"
#include "data/money.h"
#include "data/seams.h"
#include "data/sql.h"

namespace {
QString defaultFailureText() { return QStringLiteral("数据库操作失败，请稍后重试。"); }
}  // namespace

namespace ui {

bool guarded(const std::function<void()>& action, const QString& failureText) {
    try {
        action();
        return true;
    } catch (const DecimalOverflow&) {
        // A number past what the program can hold, not a database fault.
        seams::inform(decimalOverflowText(), MessageIcon::Warning);
        return false;
    } catch (const SqlError& e) {
        applog::sqlFailure(QStringLiteral("screen action"), e);
    } catch (const std::exception& e) {
        applog::warning(QStringLiteral("screen action: ") + QString::fromUtf8(e.what()));
    }
    seams::inform(failureText.isEmpty() ? defaultFailureText() : failureText, MessageIcon::Error);
    return false;
}

void reportEscapedError(const std::exception& e) {
    // dynamic_cast picks out a DecimalOverflow, which gets the same unlogged warning that
    // guarded() gives it.
    if (dynamic_cast<const DecimalOverflow*>(&e)) {
        seams::inform(decimalOverflowText(), MessageIcon::Warning);
        return;
    }
    applog::warning(QStringLiteral("escaped error: ") + QString::fromUtf8(e.what()));
    seams::inform(defaultFailureText(), MessageIcon::Error);
}

}  // namespace ui
