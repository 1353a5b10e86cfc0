#pragma once
// Input rules for edit fields, shared by every screen: what a field lets the
// person type. A decimal field takes digits and at most one point, so it can
// hold only one well-formed number (or be empty).

class QLineEdit;

namespace inputrules {
void digitsOnly(QLineEdit* edit);
void decimalOnly(QLineEdit* edit);
// Like decimalOnly, with an optional leading minus sign.
void signedDecimalOnly(QLineEdit* edit);
}  // namespace inputrules
