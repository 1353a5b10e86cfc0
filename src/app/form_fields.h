#pragma once
// A field of a form described once, as a row of a table: the record's
// column (the key of the values read and of the draft), the entry's object
// name on the screen, its caption, the rule its text follows and the rule's
// parameter. Form dialogs and record editors lay their entries out from such
// a table, a typed draft is filled from the same rows and the posting binds
// the draft's texts to its statement's parameters through them, so a field
// is not described again in the draft or the posting under another name.
// The table of a record lives in the subsystem's logic, beside its posting:
//
//   const QList<DraftField<SupplierDraft>> fields{
//       {{"gcode", "edtbh", "编号：", FieldRule::ReadOnly}, &SupplierDraft::gcode, "gysh"},
//       {{"ywlx", "cbyw", "业务联系：", FieldRule::Choice, "存在|停止"}, &SupplierDraft::ywlx, "gyw"}};
//   addFields(fields);                                     // a record editor
//   SupplierDraft d = draftOf(fields, [&](const QString& c) { return value(c); });
//   SqlParams p = paramsOf(fields, d);                     // the posting
//   p.insert("py", pinyinInitials(d.gname.trimmed()));     // values that are no field's text
//
// A date member is described the same way, as a Date row naming it in
// `date` instead of `member` (its entry is a date editor the screen makes):
//   {{"cc_date", "deccrq", "出厂日期：", FieldRule::Date}, {}, "ccrq", &VehicleDraft::ccDate}

#include "data/money.h"
#include "data/outcome.h"
#include "data/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class FieldRule {
    Text,      // typed text
    ReadOnly,  // shown only
    Money,     // a typed amount of money: full-width digits, no exponent, within the money limit
    Choice,    // a list; parameter: its entries separated by "|", the first one chosen at first
    DateTime,  // a date and time, "yyyy-MM-dd HH:mm:ss"
    Date,      // a date, "yyyy-MM-dd", or empty when none is given; the screen makes its date editor
};

struct FormField {
    QString column;
    QString objectName;
    QString caption;  // as the label shows it, "实收金额："
    FieldRule rule = FieldRule::Text;
    QString parameter{};
};
using FormFields = QList<FormField>;

namespace formfields {
// The caption without its colon, as a refusal names the field ("实收金额").
QString name(const FormField& field);
// A Choice's entries from its parameter.
QStringList entries(const FormField& field);
// A Money field's typed text as an amount, refused naming the field.
Posted<Decimal> amount(const FormField& field, const QString& text);
}  // namespace formfields

// A field of a typed draft: the row of the table, the draft's member it
// fills and the name of the statement parameter the member's text is bound
// to (empty: not bound; the posting binds a value it converts, or names
// differently from one statement to the other, itself). A Date row fills a
// date member instead of a text one.
template <class Draft>
struct DraftField : FormField {
    QString Draft::*member = nullptr;
    QString bind{};
    QDate Draft::*date = nullptr;
};

// The draft filled from the fields' texts (`value` gives a column's text; a
// date member is read from "yyyy-MM-dd" and left invalid by any other text).
template <class Draft>
Draft draftOf(const QList<DraftField<Draft>>& fields, const std::function<QString(const QString& column)>& value,
              Draft draft = {}) {
    for (const DraftField<Draft>& f : fields) {
        if (f.member)
            draft.*(f.member) = value(f.column);
        else if (f.date)
            draft.*(f.date) = QDate::fromString(value(f.column).trimmed(), QStringLiteral("yyyy-MM-dd"));
    }
    return draft;
}

// The statement parameters of the bound fields: each bound member's text,
// trimmed (a record stores no leading or trailing blanks), under the field's
// parameter name; a bound date member as a date, null when it is invalid.
template <class Draft>
SqlParams paramsOf(const QList<DraftField<Draft>>& fields, const Draft& draft) {
    SqlParams params;
    for (const DraftField<Draft>& f : fields) {
        if (f.bind.isEmpty())
            continue;
        if (f.member)
            params.insert(f.bind, (draft.*(f.member)).trimmed());
        else if (f.date)
            params.insert(f.bind, (draft.*(f.date)).isValid() ? QVariant(draft.*(f.date)) : QVariant());
    }
    return params;
}
