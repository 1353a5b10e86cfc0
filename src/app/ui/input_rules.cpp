#include "app/ui/input_rules.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
void applyPattern(QLineEdit* edit, const QString& pattern) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}
}  // namespace

namespace inputrules {
void digitsOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("\\d*")); }
void decimalOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("\\d*\\.?\\d*")); }
void signedDecimalOnly(QLineEdit* edit) { applyPattern(edit, QStringLiteral("-?\\d*\\.?\\d*")); }
}  // namespace inputrules
