/*
 * Helpers for a form field's row: its caption as a message names it, a Choice's entries, and a
 * Money field's text parsed against the money limit.
 */
#include "app/form_fields.h"

#include "app/field_rules.h"

namespace formfields {

QString name(const FormField& field) {
    QString caption = field.caption.trimmed();
    // Removes trailing full-width or ASCII colons and then every blank, e.g. "实 收：" gives "实收".
    while (caption.endsWith(QChar(0xFF1A)) || caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.remove(QLatin1Char(' '));
}

QStringList entries(const FormField& field) {
    // Splitting an empty string would yield one empty entry, so an empty parameter gives no
    // entries.
    return field.parameter.isEmpty() ? QStringList() : field.parameter.split(QLatin1Char('|'));
}

Posted<Decimal> amount(const FormField& field, const QString& text) {
    return fieldrules::parseAmount(fieldrules::Measure::Money, name(field), text);
}

}  // namespace formfields
