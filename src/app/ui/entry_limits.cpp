/*
 * Counts entry text in Unicode code points and checks it against a limit; when the text is too
 * long it warns with a message naming the field by its cleaned caption and returns the focus to
 * the field.
 */
#include "app/ui/entry_limits.h"
#include "data/seams.h"

#include <QRegularExpression>
#include <QWidget>

namespace entrylimits {

QString fieldName(const QString& caption) {
    static const QRegularExpression noise(QStringLiteral("[\\s：:]"));
    return QString(caption).remove(noise);
}

int length(const QString& text) { return int(text.toUcs4().size()); }

QString tooLongMessage(const QString& caption, int limit, int length) {
    return QStringLiteral("“%1”太长：最多 %2 个字符，现有 %3 个。").arg(fieldName(caption)).arg(limit).arg(length);
}

bool fits(QWidget* field, const QString& caption, const QString& text, int limit) {
    const int n = length(text);
    // A zero or negative limit means no limit, and an empty text has length 0, so it always fits.
    if (limit <= 0 || n <= limit)
        return true;
    seams::warn(tooLongMessage(caption, limit, n));
    if (field)
        field->setFocus();
    return false;
}

}  // namespace entrylimits
