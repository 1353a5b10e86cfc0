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
// The amount entry of the document and price screens: digits and one point
// with at most `decimals` decimals (one more is refused; the stock-in keeps
// two, the counter's sale, return and quotation lines take three); a field
// showing "0" is emptied when it takes the focus and an empty one shows "0"
// again when it loses it, so a number can be typed over the 0 at once.
void amountEntry(QLineEdit* edit, int decimals = 2);
// The decimals the quantity and price of an outgoing document's line (sale,
// return, requisition, quotation) take: a price of 3.335 stays 3.335.
inline constexpr int lineDecimals = 3;
}  // namespace inputrules
