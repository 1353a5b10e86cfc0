#pragma once
// Named, parameterised statements that screens call by name (the database
// keeps no stored queries of its own). Each subsystem registers the
// statements it owns; a caller binds parameters by name, without the "@".

#include "data/money.h"
#include "data/sql.h"

namespace storedqueries {
void define(const QString& name, const QString& statement);
bool isDefined(const QString& name);
// Runs the statement registered under `name`; throws SqlError when unknown.
SqlTable call(const Db& db, const QString& name, const SqlParams& params = {});
}  // namespace storedqueries

// The rule of the two settlement lists (receivables and payables): a payment
// never settles more than the entry's open amount, so when settled-so-far plus
// this payment exceeds the amount owed, the payment becomes the open amount.
Decimal settlementPayment(Decimal owed, Decimal settledSoFar, Decimal payment);
