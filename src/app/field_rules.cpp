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

bool isMobile(const QString& t) {
    // 11 digits from 1, grouped 3-4-4 by blanks or hyphens if at all, after
    // an optional country code.
    static const QRegularExpression mobile(QStringLiteral("^(\\+86[ -]?)?1[0-9]{2}[ -]?[0-9]{4}[ -]?[0-9]{4}$"));
    return mobile.match(t).hasMatch();
}

bool isMileage(const QString& t) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(t).hasMatch() && t.toLongLong() <= maxMileage;
}

// Control and format characters and line or paragraph separators: nothing a
// name shows, but they can hide or reorder what it does show.
bool isHidden(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

}  // namespace

char32_t hiddenCharacter(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (isHidden(c))
            return c;
    return char32_t(-1);
}

QString visibleForm(const QString& text) {
    QList<uint> kept;
    for (const char32_t c : text.normalized(QString::NormalizationForm_KC).toUcs4())
        if (!isHidden(c) && !QChar::isSpace(c))
            kept << c;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()).toCaseFolded();
}

bool fits(Kind kind, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    switch (kind) {
    case Kind::Phone: return isPhone(t);
    case Kind::Mobile: return isMobile(t);
    case Kind::Mileage: return isMileage(t);
    case Kind::Name: return hiddenCharacter(t) == char32_t(-1);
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
    if (kind == Kind::Name) {
        // The text itself is left out: the character could turn it around.
        const QString code = QStringLiteral("U+%1").arg(uint(hiddenCharacter(text.trimmed())), 4, 16, QLatin1Char('0'));
        return bareCaption(caption) +
               QStringLiteral("含有看不见的控制字符（%1），请删去后再保存。").arg(code.toUpper());
    }
    const QString head = bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不正确：");
    switch (kind) {
    case Kind::Phone: return head + QStringLiteral("只能填写数字、空格和 + - ( ) /，分机号前用“转”。");
    case Kind::Mobile: return head + QStringLiteral("手机号码是1开头的11位数字；固定电话请填在电话一栏。");
    case Kind::Mileage: return head + QStringLiteral("里程只能填写数字（整公里数，最大%1）。").arg(maxMileage);
    case Kind::Postcode: return head + QStringLiteral("邮政编码是6位数字。");
    case Kind::QQ: return head + QStringLiteral("QQ号只能是数字。");
    case Kind::Email: return head + QStringLiteral("应写成 名称@域名 的形式，例如 zhang@163.com。");
    case Kind::Name: break;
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

QString positiveRefusal(const QString& caption, const QString& text, const QString& why) {
    return bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不正确：") + why +
           QStringLiteral("，只能填写负数。");
}

QString notANumber(const QString& caption, const QString& text) {
    return bareCaption(caption) + QStringLiteral("“") + text.trimmed() + QStringLiteral("”不是有效的数字。");
}

Decimal limitOf(Measure measure) { return measure == Measure::Money ? maxMoney : maxQuantity; }

QString limitRefusal(Measure measure, const QString& caption, const QString& text) {
    const QString t = text.trimmed();
    const QString what = measure == Measure::Money ? QStringLiteral("金额") : QStringLiteral("数量");
    const QString head = bareCaption(caption) + QStringLiteral("“") + t + QStringLiteral("”");
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QStringLiteral("－")))
        return head + QStringLiteral("超出下限：%1最小为 %2。").arg(what, (-limitOf(measure)).toString());
    return head + QStringLiteral("超出上限：%1最大为 %2。").arg(what, limitOf(measure).toString());
}

Outcome checkLimits(std::initializer_list<Limited> fields) {
    for (const Limited& f : fields) {
        const Decimal limit = limitOf(f.measure);
        if (f.value > limit || f.value < -limit)
            return Outcome::failure(limitRefusal(f.measure, f.caption, f.value.toString()));
    }
    return Outcome::success();
}

Posted<Decimal> parseAmount(Measure measure, const QString& caption, const QString& text) {
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value) {
        // Well-formed digits that Decimal cannot hold are past the limit, not "no number".
        static const QRegularExpression digits(QStringLiteral("^\\s*[+\\-＋－]?[0-9０-９]+([.．][0-9０-９]*)?\\s*$"));
        if (digits.match(text).hasMatch())
            return Posted<Decimal>::failure(limitRefusal(measure, caption, text));
        return Posted<Decimal>::failure(notANumber(caption, text));
    }
    if (Outcome o = checkLimits({{measure, caption, *value}}); !o)
        return Posted<Decimal>::failure(limitRefusal(measure, caption, text));
    return Posted<Decimal>::success(*value);
}

Outcome checkLineLimits(const QString& qtyCaption, Decimal qty, const QString& priceCaption, Decimal price) {
    if (Outcome o = checkLimits({{Measure::Quantity, qtyCaption, qty}, {Measure::Money, priceCaption, price}}); !o)
        return o;
    // Both within their limits, the product fits Decimal and is checked as money.
    return checkLimits({{Measure::Money, QStringLiteral("金额"), Decimal::productRound2(qty, price)}});
}

}  // namespace fieldrules
