/*
 * Keeps a count of wrong passwords for each operator in one table that lasts for the whole
 * process, keyed by the trimmed number. failed raises the count and, once past the free failures,
 * stores the time of the next allowed try. mayTry compares that time with the program's clock, and
 * succeeded drops the entry.
 */
#include "app/password_attempts.h"
#include "data/log.h"
#include "data/seams.h"

#include <QDateTime>
#include <QHash>

namespace {

struct Count {
    int failures = 0;
    QDateTime nextTry;  // invalid: at once
};

QHash<QString, Count>& counts() {
    static QHash<QString, Count> all;
    return all;
}

// 2, 4, 8, ... seconds after the free failures, at most longestWait.
int waitAfter(int failures) {
    const int over = failures - attempts::freeFailures;
    if (over < 0)
        return 0;
    // With freeFailures 3, a third failure waits 2 s, a fourth 4 s and a tenth 256 s; an eleventh
    // or later waits 300 s, and the over >= 8 branch keeps the shift small.
    return over >= 8 ? attempts::longestWait : qMin(attempts::longestWait, 2 << over);
}

}  // namespace

namespace attempts {

Outcome mayTry(const QString& xh) {
    const Count c = counts().value(xh.trimmed());
    const QDateTime now = seams::clock().now();
    if (!c.nextTry.isValid() || now >= c.nextTry)
        return Outcome::success();
    // Rounds the time left up to whole seconds, with at least 1: 1500 ms left gives
    // (1500+999)/1000 = 2.
    const qint64 seconds = qMax<qint64>(1, (now.msecsTo(c.nextTry) + 999) / 1000);
    return Outcome::failure(QStringLiteral("密码错误次数过多，请%1秒后再试。").arg(seconds));
}

void failed(const QString& xh, const QString& where) {
    Count& c = counts()[xh.trimmed()];
    ++c.failures;
    const int wait = waitAfter(c.failures);
    c.nextTry = wait > 0 ? seams::clock().now().addSecs(wait) : QDateTime();
    applog::warning(QStringLiteral("%1：操作员 %2 密码错误（连续第 %3 次）").arg(where, xh.trimmed()).arg(c.failures));
}

void succeeded(const QString& xh) { counts().remove(xh.trimmed()); }

void reset() { counts().clear(); }

}  // namespace attempts
