/*
 * Attaches regular-expression validators, and for amounts a zero-placeholder filter, to line
 * edits. Each validator and filter is parented to its edit, so it is deleted along with it.
 */
#include "app/ui/input_rules.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
void applyPattern(QLineEdit* edit, const QString& pattern) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}
// "0" emptied on entry, empty set to "0" on leaving.
class ZeroPlaceholder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Read-only edits are left alone. Returning false lets the focus event still reach the
        // edit.
        if (edit && !edit->isReadOnly()) {
            if (event->type() == QEvent::FocusIn && edit->text() == QLatin1String("0"))
                edit->clear();
            else if (event->type() == QEvent::FocusOut && edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0"));
        }
        return false;
    }
};
}  // namespace

namespace inputrules {
void amountEntry(QLineEdit* edit, int decimals) {
    // With decimals 3 the pattern accepts "12.345" and refuses a fourth decimal or a second point.
    applyPattern(edit, QStringLiteral("\\d*\\.?\\d{0,%1}").arg(decimals));
    edit->installEventFilter(new ZeroPlaceholder(edit));
}
void digitsOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("\\d*")); }
void decimalOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("\\d*\\.?\\d*")); }
void signedDecimalOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("-?\\d*\\.?\\d*")); }
}  // namespace inputrules
