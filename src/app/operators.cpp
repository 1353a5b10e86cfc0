/*
 * Implements the operator actions on czytab: sign-in, add, edit, delete and the password change.
 * Sign-in and the password change first ask attempts::mayTry, then record each outcome with
 * attempts::failed or attempts::succeeded. Each write runs inside one posting::run or
 * WriteTransaction, so its checks and statements share a transaction. New rows get the digest of
 * the empty password, and old-style digests are replaced once they match.
 */
#include "app/operators.h"
#include "app/field_rules.h"
#include "app/password.h"
#include "app/password_attempts.h"
#include "data/posting.h"
#include "data/transaction.h"

#include <QRegularExpression>

namespace {

const QString selectByNumber = QStringLiteral("select * from czytab where xh=:xhh");

// Empty text counts as 0. Otherwise the text must be an optional sign and 1 to 9 digits, which
// always fits an int. For example " -12 " gives -12, while "1.5" and "1234567890" give nullopt.
std::optional<int> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,9}$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

// The price deviation is a whole percent; the message names the field and
// what was typed.
QString deviationRefusal(const QString& typed) {
    return QStringLiteral("价格浮动“%1”不正确：应为整数（百分比）。").arg(typed.trimmed());
}

// Every text field is trimmed here, so add and edit store the same trimmed values.
SqlParams draftParams(const operators::Draft& d, int pjfd) {
    return {{QStringLiteral("xh"), d.xh.trimmed()},        {QStringLiteral("czy"), d.czy.trimmed()},
            {QStringLiteral("bmmc"), d.bmmc.trimmed()},    {QStringLiteral("zwmc"), d.zwmc.trimmed()},
            {QStringLiteral("bz"), d.czyremark.trimmed()}, {QStringLiteral("fd"), pjfd}};
}

// The name must be readable as written and must not look like another
// operator's in the sign-in list: names equal once invisible characters and
// blanks are removed (管理员 and 管理员 with a zero-width space) are refused.
Outcome checkName(const Db& db, const QString& xh, const QString& name) {
    // fieldrules::check runs first, so an unreadable name is refused before any query.
    if (Outcome o = fieldrules::check({{fieldrules::Kind::Name, QStringLiteral("姓名"), name}}); !o)
        return o;
    const QString seen = fieldrules::visibleForm(name);
    // Compares against every other operator, excluding the row's own number, so an edit that keeps
    // its name is never refused as a look-alike of itself.
    const SqlTable others =
        db.select(QStringLiteral("select xh, czy from czytab where xh<>:h"), {{QStringLiteral("h"), xh}});
    for (int r = 0; r < others.rowCount(); ++r)
        if (fieldrules::visibleForm(others.text(r, QStringLiteral("czy"))) == seen)
            return Outcome::failure(QStringLiteral("姓名与操作员“%1”（编号%2）看起来相同，请换一个姓名。")
                                        .arg(others.text(r, QStringLiteral("czy")).trimmed(),
                                             others.text(r, QStringLiteral("xh")).trimmed()));
    return Outcome::success();
}

}  // namespace

namespace operators {

SignIn signIn(Database& db, const QString& xh, const QString& typed) {
    SignIn result;
    // A refusal from mayTry returns before any database work, so it is neither counted nor able to
    // reveal whether the number exists.
    if (Outcome may = attempts::mayTry(xh); !may) {
        result.outcome = may;
        return result;
    }
    try {
        // The read and a possible digest upgrade share one transaction. The early returns leave
        // without reaching commit().
        WriteTransaction tx(db);
        const SqlTable row = db.select(selectByNumber, {{QStringLiteral("xhh"), xh.trimmed()}});
        if (row.isEmpty()) {
            result.outcome = Outcome::failure(QStringLiteral("用户不存在。"));
            return result;
        }
        // The stored digest is passed to verify untouched. The number is trimmed for the query,
        // but the typed password is not.
        const password::Check check = password::verify(typed, row.text(0, QStringLiteral("czymm")));
        if (!check.matches) {
            attempts::failed(xh, QStringLiteral("登录"));
            result.outcome = Outcome::failure(QStringLiteral("密码错误。"));
            return result;
        }
        attempts::succeeded(xh);
        // needsUpgrade is set only for a match, so the rewrite never happens for a wrong password.
        if (check.needsUpgrade) {
            // Keep the old digest when the new one cannot be made: an empty
            // digest would lock the operator out.
            const QString upgraded = password::digest(typed);
            if (!upgraded.isEmpty())
                db.exec(QStringLiteral("update czytab set czymm=:m where xh=:h"),
                        {{QStringLiteral("m"), upgraded}, {QStringLiteral("h"), xh.trimmed()}});
        }
        tx.commit();
        // The operator is filled only after commit succeeds. Every failure leaves op
        // default-constructed.
        result.op = {row.text(0, QStringLiteral("xh")), row.text(0, QStringLiteral("czy"))};
        result.outcome = Outcome::success();
    } catch (const SqlError&) {
        result.outcome = Outcome::failure(QStringLiteral("登录失败。"));
    }
    return result;
}

Outcome add(Database& db, const Draft& d) {
    const QString xh = d.xh.trimmed();
    const QString name = d.czy.trimmed();
    // Checked before the transaction, on trimmed values. "0100" passes here but fails the
    // 1-to-3-digit rule further on.
    if (xh == administrator || name == QStringLiteral("管理员"))
        return Outcome::failure(QStringLiteral("编号不能为100，并且姓名不能为“管理员”。"));
    return posting::run(db, QStringLiteral("检查录入是否有误。"), [&]() -> Outcome {
        // The duplicate check comes first, so a taken number is reported as a repeat even when the
        // name is also empty.
        if (!xh.isEmpty() && db.exists(selectByNumber, {{QStringLiteral("xhh"), xh}}))
            return Outcome::failure(QStringLiteral("编号重复。"));
        if (xh.isEmpty() || name.isEmpty())
            return Outcome::failure(QStringLiteral("编号、姓名不能为空。"));
        // One to three digits, for example "7" or "042". Together with the check above, "100"
        // never gets in.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        if (!digits.match(xh).hasMatch())
            return Outcome::failure(QStringLiteral("编号“%1”不正确：应为1到3位数字。").arg(xh));
        if (Outcome o = checkName(db, xh, name); !o)
            return o;
        const std::optional<int> pjfd = wholeNumber(d.pjfd);
        if (!pjfd)
            return Outcome::failure(deviationRefusal(d.pjfd));
        // A new operator starts with the empty password's digest. If hashing cannot run, the
        // insert is refused rather than storing an empty digest.
        const QString emptyDigest = password::digest(QString());
        if (emptyDigest.isEmpty())
            return Outcome::failure(QStringLiteral("检查录入是否有误。"));
        SqlParams params = draftParams(d, *pjfd);
        params.insert(QStringLiteral("mm"), emptyDigest);
        db.exec(QStringLiteral("insert into czytab(xh,czy,czymm,bmmc,zwmc,pjfd,czyremark) "
                               "values(:xh,:czy,:mm,:bmmc,:zwmc,:fd,:bz)"),
                params);
        return Outcome::success();
    });
}

Outcome edit(Database& db, const Draft& d) {
    if (d.xh.trimmed() == administrator)
        return Outcome::failure(QStringLiteral("不能修改管理员。"));
    // The deviation is checked before the transaction opens, so bad input costs no database work.
    const std::optional<int> pjfd = wholeNumber(d.pjfd);
    if (!pjfd)
        return Outcome::failure(deviationRefusal(d.pjfd));
    return posting::run(db, QStringLiteral("检查录入是否有误。"), [&]() -> Outcome {
        if (Outcome o = checkName(db, d.xh.trimmed(), d.czy.trimmed()); !o)
            return o;
        // exec returns the number of rows changed. The operator's number is the key and is never
        // changed here.
        const int changed = db.exec(
            QStringLiteral("update czytab set czy=:czy,bmmc=:bmmc,zwmc=:zwmc,czyremark=:bz,pjfd=:fd where xh=:xh"),
            draftParams(d, *pjfd));
        // Another workstation may have deleted the operator meanwhile.
        if (changed == 0)
            return Outcome::failure(QStringLiteral("此操作员已不存在。"));
        return Outcome::success();
    });
}

Outcome remove(Database& db, const QString& xh) {
    const QString number = xh.trimmed();
    if (number.isEmpty() || number == administrator)
        return Outcome::failure(QStringLiteral("管理员不能删除。"));
    return posting::run(db, QStringLiteral("删除失败。"), [&]() -> Outcome {
        // The rights in czy_qx go first, then the operator row. Both deletes share one
        // transaction, so either both apply or neither does.
        db.exec(QStringLiteral("delete from czy_qx where xh=:czydm1"), {{QStringLiteral("czydm1"), number}});
        db.exec(QStringLiteral("delete from czytab where xh=:czydm2"), {{QStringLiteral("czydm2"), number}});
        return Outcome::success();
    });
}

bool administratorHasEmptyPassword(const Db& db) {
    // Looks up the administrator by the literal number '100'. A missing row gives false.
    const SqlTable row = db.select(QStringLiteral("select * from czytab where xh='100'"));
    return !row.isEmpty() && password::isEmptyPassword(row.text(0, QStringLiteral("czymm")));
}

Outcome changePassword(Database& db, const QString& xh, const QString& oldPassword, const QString& newPassword,
                       const QString& confirmation) {
    if (Outcome may = attempts::mayTry(xh); !may)
        return may;
    return posting::run(db, QStringLiteral("密码修改失败。"), [&]() -> Outcome {
        const SqlTable row =
            db.select(QStringLiteral("select * from czytab where xh=:h"), {{QStringLiteral("h"), xh.trimmed()}});
        // A missing operator and a wrong old password are answered alike and both count as a
        // failed attempt.
        if (row.isEmpty() || !password::verify(oldPassword.trimmed(), row.text(0, QStringLiteral("czymm"))).matches) {
            attempts::failed(xh, QStringLiteral("修改密码"));
            return Outcome::failure(QStringLiteral("原密码输入错误。"));
        }
        // Success is recorded once the old password matches. A later mismatch of the two new
        // entries therefore does not count against the operator.
        attempts::succeeded(xh);
        if (newPassword.trimmed() != confirmation.trimmed())
            return Outcome::failure(newPasswordsDiffer);
        // An empty digest (the hashing could not run) would lock the operator out.
        const QString newDigest = password::digest(newPassword.trimmed());
        if (newDigest.isEmpty())
            return Outcome::failure(QStringLiteral("密码修改失败。"));
        db.exec(QStringLiteral("update czytab set czymm=:m where xh=:h"),
                {{QStringLiteral("m"), newDigest}, {QStringLiteral("h"), xh.trimmed()}});
        return Outcome::success(QStringLiteral("密码修改成功。"));
    });
}

}  // namespace operators
