#pragma once
// What a contact field of a master record can hold, checked by the postings
// of customers, suppliers, employees, vehicle owners and the company before
// anything is written, so every screen and import that saves through them
// refuses the same input with the same message. An empty field is always
// accepted: none of these fields is required.
//
//   if (Outcome o = fieldrules::check({{fieldrules::Kind::Phone, "客户手机", d.handset1}}); !o)
//       return Posted<QString>::failure(o.message);
//
// The refusal names the field and the text that does not fit, e.g.
// "客户手机“1390000555x”不正确：只能填写数字、空格及 + - ( ) /，分机号用“转”。"

#include "data/outcome.h"

#include <QString>
#include <initializer_list>

namespace fieldrules {

enum class Kind {
    Phone,     // phone, mobile, fax: digits, blanks, + - ( ) /, 转 before an extension
    Postcode,  // six digits
    QQ,        // digits
    Email      // name@domain.tld: one @, a dot in the domain
};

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
// A field whose text is no number: "<caption>“abc”不是有效的数字。"
QString notANumber(const QString& caption, const QString& text);

}  // namespace fieldrules
