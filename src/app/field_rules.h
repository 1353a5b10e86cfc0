#pragma once
// What a contact field of a master record can hold, checked by the postings
// of customers, suppliers, employees, vehicle owners and the company before
// anything is written, so every screen and import that saves through them
// refuses the same input with the same message. An empty field is always
// accepted: none of these fields is required.
//
//   if (Outcome o = fieldrules::check({{fieldrules::Kind::Mobile, "客户手机", d.handset1}}); !o)
//       return Posted<QString>::failure(o.message);
//
// The refusal names the field and the text that does not fit, e.g.
// "客户手机“1381234”不正确：手机号码是1开头的11位数字；固定电话请填在电话一栏。"

#include "data/money.h"
#include "data/outcome.h"

#include <QString>
#include <initializer_list>

namespace fieldrules {

enum class Kind {
    Phone,     // a field that may hold a landline (电话, 传真, 联系电话): digits, blanks,
               // + - ( ) /, 转 before an extension
    Mobile,    // a mobile (手机): 11 digits from 1, optionally +86 and blanks or hyphens
    Postcode,  // six digits
    QQ,        // digits
    Email,     // name@domain.tld: one @, a dot in the domain
    Mileage,   // a whole number of kilometres, digits only, at most maxMileage
    Name       // a name or code: no control or format character (U+0001, the
               // direction override U+202E, the zero-width space U+200B, ...)
               // and no line or paragraph separator
};

// The largest odometer reading a mileage column holds (a 32-bit integer).
inline constexpr qint64 maxMileage = 2147483647;

// The first character of the text that a name or code may not hold (a
// control or format character, a line or paragraph separator), or -1.
char32_t hiddenCharacter(const QString& text);
// The text as a person reads it, for telling names apart: without those
// characters and blanks, in its compatibility form (full-width letters as
// plain ones), in lower case.
QString visibleForm(const QString& text);

// True when the trimmed text is empty or fits the kind.
bool fits(Kind kind, const QString& text);

// The message for a text that does not fit: the field's caption (without
// its colon), the trimmed text, and what the field takes.
QString refusal(Kind kind, const QString& caption, const QString& text);

struct Field {
    Kind kind;
    QString caption;
    QString text;
};
// The first field that does not fit, as a failure with its refusal;
// success when every field fits.
Outcome check(std::initializer_list<Field> fields);

// An amount that cannot be below zero (a rate, a price, a band's amounts):
// "<caption>“-5”不能为负数。"
QString negativeRefusal(const QString& caption, const QString& text);
// An amount that can only be negative (the use of a credit), with why:
// "<caption>“30”不正确：<why>，只能填写负数。"
QString positiveRefusal(const QString& caption, const QString& text, const QString& why);
// A field whose text is no number: "<caption>“abc”不是有效的数字。"
QString notANumber(const QString& caption, const QString& text);

// Upper limits of what a document, bill or price can hold. A workshop's
// single price, fee or amount stays far below a hundred million yuan and a
// line's quantity below a million; with these the product of the largest
// quantity and price (about 10^14) and the sum of thousands of such lines
// still fit Decimal, so a line amount or a total never overflows silently.
// A typed value (or a line's amount) past them is refused by name before
// anything is written.
enum class Measure { Money, Quantity };
inline constexpr Decimal maxMoney = Decimal::fromUnits(9999999999 * 100);  // 99,999,999.99
inline constexpr Decimal maxQuantity = Decimal::fromUnits(999999 * Decimal::scale);
Decimal limitOf(Measure measure);
// "<caption>“<text>”超出上限：金额最大为 99999999.99。" (数量 … 999999), or
// for a text with a minus sign the lower limit, "…超出下限：金额最小为 -99999999.99。"
QString limitRefusal(Measure measure, const QString& caption, const QString& text);
struct Limited {
    Measure measure;
    QString caption;
    Decimal value;
};
// The first value past its limit, as a failure naming it; success when
// every value is within. Checked on the magnitude: a discount or a return
// may be negative.
Outcome checkLimits(std::initializer_list<Limited> fields);
// A typed money or quantity field (empty is no number): Decimal::parse's
// number (full-width digits taken, no exponent) within the measure's limit;
// else the message naming the field and the text: "实收金额“abc”不是有效的
// 数字。", "实收金额“1000000000”超出上限：金额最大为 99999999.99。".
Posted<Decimal> parseAmount(Measure measure, const QString& caption, const QString& text);
// A document line: its quantity, its unit price, then their product
// (rounded to cents) as the line's "金额", each within its limit.
Outcome checkLineLimits(const QString& qtyCaption, Decimal qty, const QString& priceCaption, Decimal price);

}  // namespace fieldrules
