#pragma once
// Costs. The database keeps a unit cost as a double at full precision: a
// stock row's moving average (4/300 = 0.013333333333333334) holds more digits
// than a four-decimal Decimal could. Money computed from a cost (a line's
// cost of goods, a price floor) is a Decimal rounded once from the exact
// product; what is kept as a cost (a stock row's cost price, the unrounded
// cost total of a return or of a repair order's parts) is a double. These
// are the conversions between the two; no other code turns one into the other.

#include "data/money.h"

namespace costs {

// times × unit cost in cents, rounded once from the exact product, halves
// to even: 250 at 0.013333333333333334 cost 3.33.
inline Decimal amount(Decimal times, double unitCost) {
    return Decimal::productOfDouble(times, unitCost, 2, Decimal::Halves::ToEven);
}

// A Decimal (a received price, an amount, a quantity) as the double a cost
// is computed and kept in.
inline double kept(Decimal value) { return value.toDouble(); }

// qty × unit cost unrounded, as the database keeps it.
inline double keptProduct(Decimal qty, double unitCost) { return kept(qty) * unitCost; }

}  // namespace costs
