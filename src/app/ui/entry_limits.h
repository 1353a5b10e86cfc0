#pragma once
// How long a text the entries of the shared screens take, and the message
// that refuses a longer one. A field names itself by its caption ("客户名称：")
// in the message, so the person knows which entry to shorten:
//   “客户名称”太长：最多 50 个字符，现有 300 个。
// The database keeps any length; the limits keep entries readable in lists,
// printed documents and the drop-down lists of other screens.

#include <QString>

class QWidget;

namespace entrylimits {

inline constexpr int standard = 50;  // names, codes, numbers, short texts
inline constexpr int address = 100;  // addresses, web addresses, general notes
inline constexpr int remark = 200;   // remarks

// The field's name in a message: its caption without the colon and the
// blanks that align captions ("纳 税 号：" -> "纳税号").
QString fieldName(const QString& caption);
// Characters of a text as a person counts them (a character outside the
// basic plane is one).
int length(const QString& text);
QString tooLongMessage(const QString& caption, int limit, int length);
// True when the text fits; otherwise tells the person, puts the focus on
// the field and gives false.
bool fits(QWidget* field, const QString& caption, const QString& text, int limit);

}  // namespace entrylimits
