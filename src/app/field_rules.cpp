#include "app/field_rules.h"

#include <QRegularExpression>

namespace fieldrules {

namespace {

// A field's caption as a message names it: "电话/传真：" -> "电话/传真",
// "纳 税 号：" -> "纳税号".
QString bareCaption(const QString& caption) {
    QString c = caption.trimmed();
    c.remove(QStringLiteral("："));
    c.remove(QLatin1Char(':'));
    c.remove(QLatin1Char(' '));
    return c;
}

bool isPhone(const QString& t) {
    // Digits with the usual separators; full-width brackets as a Chinese
    // input method types them; "/" between two numbers of one field
    // ("电话/传真"); "转" only in front of an extension's digits.
    static const QRegularExpression allowed(QStringLiteral("^[0-9 +\\-()（）/转]+$"));
    static const QRegularExpression extension(QStringLiteral("转(?! *[0-9])"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return allowed.match(t).hasMatch() && !extension.match(t).hasMatch() && !t.startsWith(QStringLiteral("转")) &&
           digit.match(t).hasMatch();
}

}  // namespace

bool fits(Kind kind, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    switch (kind) {
    case Kind::Phone: return isPhone(t);
    case Kind::Postcode: {
        static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
        return six.match(t).hasMatch();
    }
    case Kind::QQ: {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        return digits.match(t).hasMatch();
    }
    case Kind::Email: {
        // One @, something before it, and a domain of dot-separated parts
        // after it; no blanks anywhere.
        static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
        return mail.match(t).hasMatch();
    }
    }
    return false;
}

QString refusal(Kind kind, const QString& caption, const QString& text) {
    const QString head = bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不正确：");
    switch (kind) {
    case Kind::Phone: return head + QStringLiteral("只能填写数字、空格和 + - ( ) /，分机号前用“转”。");
    case Kind::Postcode: return head + QStringLiteral("邮政编码是6位数字。");
    case Kind::QQ: return head + QStringLiteral("QQ号只能是数字。");
    case Kind::Email: return head + QStringLiteral("应写成 名称@域名 的形式，例如 zhang@163.com。");
    }
    return head;
}

Outcome check(std::initializer_list<Field> fields) {
    for (const Field& f : fields)
        if (!fits(f.kind, f.text))
            return Outcome::failure(refusal(f.kind, f.caption, f.text));
    return Outcome::success();
}

QString negativeRefusal(const QString& caption, const QString& text) {
    return bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不能为负数。");
}

QString notANumber(const QString& caption, const QString& text) {
    return bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不是有效的数字。");
}

}  // namespace fieldrules
